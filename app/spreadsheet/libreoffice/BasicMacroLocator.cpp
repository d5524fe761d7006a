/*
 * Splits a macro name into library, module and macro parts and searches the document's Basic
 * sources for a module that declares it. It also builds the script URL and the guard module source
 * that calls the routine and reports its runtime error as text. Every name that goes into that
 * source or URL must first pass a strict name check.
 */
#include "app/spreadsheet/libreoffice/BasicMacroLocator.h"

#include <QRegularExpression>

#include <algorithm>

namespace nv {

QString BasicMacroLocation::ScriptUri() const {
    return QStringLiteral("vnd.sun.star.script:") + library + QLatin1Char('.') + module + QLatin1Char('.') + macro +
           QStringLiteral("?language=Basic&location=document");
}

QString BasicMacroGuardModuleName() { return QStringLiteral("NV_Atrevo_RunGuard"); }

QString BasicMacroGuardSource(const BasicMacroLocation& location) {
    const QString name = BasicMacroGuardModuleName();
    // %2.%3 calls Module.Macro. The function returns through its own name: "" on success, or the
    // Err, Error$ and Erl text on failure.
    return QStringLiteral("Function %1() As String\n"
                          "  On Error GoTo Failed\n"
                          "  %2.%3\n"
                          "  %1 = \"\"\n"
                          "  Exit Function\n"
                          "Failed:\n"
                          "  %1 = Err & \": \" & Error$ & \" (line \" & Erl & \")\"\n"
                          "End Function\n")
        .arg(name, location.module, location.macro);
}

QStringList SplitMacroName(const QString& macroName) {
    QString name = macroName.trimmed();
    // Keeps only what follows the last '!', so "Book!'Mod.Run'" becomes "'Mod.Run'", and the quote
    // strip below then leaves "Mod.Run".
    const qsizetype bang = name.lastIndexOf(QLatin1Char('!'));
    if (bang >= 0)
        name = name.mid(bang + 1);
    if (name.size() >= 2 && name.front() == QLatin1Char('\'') && name.back() == QLatin1Char('\''))
        name = name.mid(1, name.size() - 2);
    // A leading, trailing or doubled dot leaves an empty part, which then fails the name check in
    // LocateBasicMacro.
    return name.split(QLatin1Char('.'));
}

bool BasicSourceDeclares(const QString& source, const QString& routine) {
    // Matches at a line start after optional Public, Private or Static words. The \b keeps "Run"
    // from matching "Sub RunAll", and escaping keeps the routine name literal.
    const QRegularExpression declaration(
        QStringLiteral("^\\s*(?:(?:public|private|static)\\s+)*(?:sub|function)\\s+") +
            QRegularExpression::escape(routine) + QStringLiteral("\\b"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption |
            QRegularExpression::UseUnicodePropertiesOption);
    return declaration.match(source).hasMatch();
}

namespace {

// Library "Standard" first, the others in their order.
QList<const BasicLibrarySource*> SearchOrder(const QList<BasicLibrarySource>& libraries) {
    QList<const BasicLibrarySource*> order;
    for (const auto& library : libraries)
        if (library.name.compare(QLatin1String("Standard"), Qt::CaseInsensitive) == 0)
            order.append(&library);
    for (const auto& library : libraries)
        if (library.name.compare(QLatin1String("Standard"), Qt::CaseInsensitive) != 0)
            order.append(&library);
    return order;
}

bool Same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// A Basic name: a letter or "_", then letters, digits and "_". Located names
// are put into the source of the guard routine and into a script URL, so
// nothing else may pass.
bool IsBasicName(const QString& name) {
    static const QRegularExpression pattern(QStringLiteral("^[\\p{L}_][\\p{L}\\p{N}_]*$"));
    return pattern.match(name).hasMatch();
}

}  // namespace

std::optional<BasicMacroLocation> LocateBasicMacro(const QList<BasicLibrarySource>& libraries,
                                                   const QString& macroName) {
    const QStringList parts = SplitMacroName(macroName);
    // More than three parts, or any part that is not a plain name, yields not found rather than an
    // error.
    if (parts.size() > 3 || !std::all_of(parts.cbegin(), parts.cend(), IsBasicName))
        return std::nullopt;
    const QString macro = parts.back();
    const QString module = parts.size() >= 2 ? parts[parts.size() - 2] : QString();
    const QString library = parts.size() == 3 ? parts[0] : QString();
    for (const BasicLibrarySource* lib : SearchOrder(libraries)) {
        // Without a library part every library is tried. Libraries and modules whose names are not
        // plain Basic names are skipped, since those names would enter the guard source.
        if ((!library.isEmpty() && !Same(lib->name, library)) || !IsBasicName(lib->name))
            continue;
        for (const BasicModuleSource& mod : lib->modules) {
            if ((!module.isEmpty() && !Same(mod.name, module)) || !IsBasicName(mod.name))
                continue;
            // The first declaring module in search order wins, so a macro of the same name in a
            // later library is never reached.
            if (BasicSourceDeclares(mod.source, macro))
                return BasicMacroLocation{lib->name, mod.name, macro};
        }
    }
    return std::nullopt;
}

}  // namespace nv
