/*
 * Implements the mCommon helpers. xmlLoad wraps XmlDocument::LoadFile and turns a failed load's
 * XmlParseError into a multi-line report through ComposeParseReport and ParseErrorExcerpt.
 * getAttributeText reads an attribute with a fallback value, and fso hands out one static
 * FileSystemObject. Each public function records a step number before each stage. On any exception
 * it re-raises the current error for that step, with a source name built from kSourcePrefix and
 * the function's name.
 */
#include "common/XmlLoad.h"

#include "common/ErrorHandling.h"
#include "common/ErrorInfo.h"
#include "common/NVFiles.h"
#include "common/PublicLib.h"
#include "common/TextPieces.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace nv::mCommon {

namespace {

const QString kSourcePrefix = QStringLiteral("AtrevoXML:mCommon.");

bool IsRegularFile(const QString& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
}

}  // namespace

bool FileSystemObject::FileExists(const QString& path) const {
    return !path.isEmpty() && IsRegularFile(mNVFiles::LocalPath(path));   // a path written on Windows too
}

QString ParseErrorExcerpt(const QString& lineText, int32_t linePos) {
    // Backwards from the character before the error position (1-based; a
    // position past the end of the line searches from the line's end).
    qsizetype found = 0;
    if (linePos > 1 && !lineText.isEmpty()) {
        // Example: lineText "ab<cd>" and linePos 6. Here from = min(5, 6) - 1 = 4, and the
        // backward search finds '<' at index 2, so found = 3. The result is mid(2, 3) = "<cd",
        // which starts at the '<'.
        const qsizetype from = qMin<qsizetype>(linePos - 1, lineText.size()) - 1;
        found = lineText.lastIndexOf(QLatin1Char('<'), from) + 1;
    }
    // When no '<' is found, found is 0 and the excerpt starts at the beginning of the line. A
    // linePos at or before start gives an empty excerpt.
    const qsizetype start = mPublicLib::MaxOf(found, qsizetype(1));
    if (linePos > start)
        return lineText.mid(start - 1, linePos - start);
    return {};
}

QString ComposeParseReport(const QString& path, const XmlParseError& error) {
    const QString& crlf = kCrLf;
    return QStringLiteral("Ошибка загрузки файла ") + Quoted(path) + QLatin1Char('!') + crlf +
           QStringLiteral("      Код ошибки=") + Quoted(QString::number(error.ErrorCode)) + crlf +
           QStringLiteral(" Позиция в файле=") + Quoted(QString::number(error.FilePos)) + crlf +
           QStringLiteral("          Строка=") + Quoted(QString::number(error.Line)) + crlf +
           QStringLiteral("Позиция в строке=") + Quoted(QString::number(error.LinePos)) + crlf +
           QStringLiteral("         Причина=") + Quoted(error.Reason) + crlf +
           QStringLiteral("    Текст ошибки=") + Quoted(ParseErrorExcerpt(error.SrcText, error.LinePos));
}

bool xmlLoad(const QString& path, XmlDocumentRef& document, QString& report) {
    // step marks the stage reached and is handed to CurrentError if an exception is re-raised.
    int32_t step = 0;
    try {
        step = 100;
        // Reset first, so that a failure at any stage leaves no earlier document in the caller's
        // reference.
        document.reset();
        XmlParseError error;
        step = 110;
        XmlDocumentRef loaded = XmlDocument::LoadFile(path, &error);
        if (loaded) {
            document = std::move(loaded);
            return true;
        }
        step = 120;
        report = ComposeParseReport(path, error);
        step = 130;
        document.reset();
        return false;
    } catch (...) {
        ReRaiseError(CurrentError(step), kSourcePrefix + QStringLiteral("xmlLoad"));
    }
}

QString getAttributeText(const QString& name, const XmlNode& node, const QString& defaultValue) {
    int32_t step = 0;
    try {
        step = 100;
        QString result = defaultValue;
        if (!name.isEmpty() && !node.IsNull()) {
            step = 110;
            // Checked before the lookup because Attribute returns nothing for a non-element.
            // Without this check, such a node would quietly yield defaultValue instead of error
            // 438.
            if (!node.IsElement())
                RaiseError(err::ObjectDoesntSupportMember,
                           QStringLiteral("Object doesn't support this property or method"));
            step = 120;
            if (std::optional<QString> value = node.Attribute(name))
                result = *value;
        }
        return result;
    } catch (...) {
        ReRaiseError(CurrentError(step), kSourcePrefix + QStringLiteral("getAttributeText"));
    }
}

FileSystemObject& fso() {
    int32_t step = 0;
    try {
        step = 100;
        // Created on first use and kept until the program ends.
        static FileSystemObject shared;
        return shared;
    } catch (...) {
        ReRaiseError(CurrentError(step), kSourcePrefix + QStringLiteral("fso(Get)"));
    }
}

}  // namespace nv::mCommon
