#pragma once
// Finds the Basic routine a macro name means, the way a workbook's macro
// names are looked up: "Macro" in any module (library "Standard" first, then
// the other libraries and modules in their order), "Module.Macro" in the first
// library holding that module, "Library.Module.Macro" exactly. Names compare
// without regard to case, as Basic compares them. A "Book!" prefix and
// surrounding quotes are ignored. Every part, and the library and module
// found, must be a plain Basic name (letters, digits, "_"): anything else
// is not found.

#include <QList>
#include <QString>
#include <optional>

namespace nv {

struct BasicModuleSource {
    QString name;
    QString source;
};

struct BasicLibrarySource {
    QString name;
    QList<BasicModuleSource> modules;
};

struct BasicMacroLocation {
    QString library;
    QString module;
    QString macro;
    // vnd.sun.star.script:Library.Module.Macro?language=Basic&location=document
    QString ScriptUri() const;
};

// The parts of a macro name: {macro}, {module, macro} or {library, module, macro}.
QStringList SplitMacroName(const QString& macroName);

// True when the module source declares a Sub or Function of that name.
bool BasicSourceDeclares(const QString& source, const QString& routine);

// The module that runs a located macro and reports its runtime error: a
// function of the module's own name returning "" or "<number>: <text> (line n)".
QString BasicMacroGuardModuleName();
QString BasicMacroGuardSource(const BasicMacroLocation& location);

std::optional<BasicMacroLocation> LocateBasicMacro(const QList<BasicLibrarySource>& libraries,
                                                   const QString& macroName);

}  // namespace nv
