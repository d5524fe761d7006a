/*
 * Routes libxml2's error reporting into XmlErrorCollector objects. InitLibxmlOnce initializes the
 * library once per process and installs a loader that refuses every external entity. Take and
 * TakeFatal keep one error per collector, and a fatal error wins over an earlier non-fatal one.
 * XmlThreadErrorRedirect installs a collector as the structured error handler and silences generic
 * messages for its lifetime, then restores the previous handlers. XPathMessage supplies text for
 * XPath errors that arrive without a message.
 */
#include "common/XmlParserErrors.h"

#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <iterator>
#include <mutex>

namespace nv {

namespace {

xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

QString MessageText(const char* message) {
    QString text = QString::fromUtf8(message ? message : "");
    // libxml2 messages end with a line break. It is chopped so that Reason and the report line
    // stay on one line.
    while (!text.isEmpty() && (text.back() == QLatin1Char('\n') || text.back() == QLatin1Char('\r')))
        text.chop(1);
    return text;
}

void CollectError(void* data, XmlErrorArg error) {
    static_cast<XmlErrorCollector*>(data)->Take(error);
}

void IgnoreGenericError(void*, const char*, ...) {}

}  // namespace

void InitLibxmlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalEntity);
    });
}

void XmlErrorCollector::Take(XmlErrorArg error) {
    // Warnings are ignored; only the error and fatal levels are recorded.
    if (error == nullptr || error->level < XML_ERR_ERROR)
        return;
    // The first error stays unless a fatal error follows a non-fatal one. For example, an error
    // and then a fatal error keeps the fatal error, while two fatal errors keep the first.
    if (HasError && (Fatal || error->level != XML_ERR_FATAL))
        return;
    // OtherWasFirst is decided only on the first error taken. It records whether the linked
    // collector already held an error at that moment.
    if (!HasError)
        OtherWasFirst = Other != nullptr && Other->HasError;
    HasError = true;
    Fatal = error->level == XML_ERR_FATAL;
    Domain = error->domain;
    Code = error->code;
    Line = error->line;
    // In libxml2's xmlError, int2 carries the column.
    Column = error->int2;
    Message = MessageText(error->message);
    if (Message.isEmpty() && error->domain == XML_FROM_XPATH)
        Message = XPathMessage(error->code);
}

void XmlErrorCollector::TakeFatal(int code, int line, int column, const QString& message) {
    // A forced fatal error replaces anything except an earlier fatal error. It leaves
    // OtherWasFirst as it was.
    if (Fatal)
        return;
    HasError = Fatal = true;
    Domain = XML_FROM_PARSER;
    Code = code;
    Line = line;
    Column = column;
    Message = message;
}

QString XmlErrorCollector::XPathMessage(int code) {
    static const char* const messages[] = {
        "Ok", "Number encoding", "Unfinished literal", "Start of literal",
        "Expected $ for variable reference", "Undefined variable", "Invalid predicate",
        "Invalid expression", "Missing closing curly brace", "Unregistered function",
        "Invalid operand", "Invalid type", "Invalid number of arguments", "Invalid context size",
        "Invalid context position", "Memory allocation error", "Syntax error", "Resource error",
        "Sub resource error", "Undefined namespace prefix", "Encoding error",
        "Char out of XML range", "Invalid or incomplete context", "Stack usage error",
        "Forbidden variable"};
    // The table is indexed by the code's offset from XML_XPATH_EXPRESSION_OK. A code outside the
    // table gets a generic text that includes the number.
    const int index = code - XML_XPATH_EXPRESSION_OK;
    if (index >= 0 && index < int(std::size(messages)))
        return QString::fromLatin1(messages[index]);
    return QStringLiteral("XPath error %1").arg(code);
}

XmlThreadErrorRedirect::XmlThreadErrorRedirect(XmlErrorCollector* collector)
    : previousStructured_(xmlStructuredError), previousStructuredData_(xmlStructuredErrorContext),
      previousGeneric_(xmlGenericError), previousGenericData_(xmlGenericErrorContext) {
    xmlSetStructuredErrorFunc(collector, &CollectError);
    // A no-op generic handler keeps unstructured libxml2 messages from being printed during the
    // redirect.
    xmlSetGenericErrorFunc(nullptr, &IgnoreGenericError);
}

XmlThreadErrorRedirect::~XmlThreadErrorRedirect() {
    // Restores both handlers and their data in the form saved by the constructor.
    xmlSetStructuredErrorFunc(previousStructuredData_, previousStructured_);
    xmlSetGenericErrorFunc(previousGenericData_, previousGeneric_);
}

}  // namespace nv
