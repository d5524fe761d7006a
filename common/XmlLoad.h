#pragma once
// Module mCommon: loading XML files with a readable parse report, reading
// attributes with a default, and the shared file-system object.

#include "common/XmlDom.h"

#include <QString>

namespace nv::mCommon {

// The file-system services the program asks of the shared object.
class FileSystemObject {
public:
    // True for an existing regular file (a link to one counts); false for a
    // folder, a missing path or an empty text. "\" is accepted as a separator.
    bool FileExists(const QString& path) const;
};

// Loads path into a new document. True: document holds it, report is left
// alone. False (missing or malformed file): document is reset and report
// holds the parse report. Other failures are raised with the source
// "AtrevoXML:mCommon.xmlLoad".
bool xmlLoad(const QString& path, XmlDocumentRef& document, QString& report);

// The text of the attribute name of node; defaultValue when name is empty,
// node is absent or has no such attribute. An attribute present with an empty
// value gives "". A node that cannot have attributes raises error 438 with the
// source "AtrevoXML:mCommon.getAttributeText".
QString getAttributeText(const QString& name, const XmlNode& node, const QString& defaultValue);

// The one file-system object of the program, created on first use.
FileSystemObject& fso();

// The lines of the parse report of xmlLoad, joined by CR LF.
QString ComposeParseReport(const QString& path, const XmlParseError& error);

// The part of the error line from the last "<" before the error position up
// to the error position: the unfinished tag in which the parser stopped.
QString ParseErrorExcerpt(const QString& lineText, int32_t linePos);

}  // namespace nv::mCommon
