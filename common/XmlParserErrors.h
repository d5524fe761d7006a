#pragma once
// How libxml2's errors reach us: the first error of one parse or one XPath
// evaluation is collected, and errors raised without a parser context are
// routed to a collector instead of stderr for the time of one operation.
// Also the one-time set-up of libxml2 for this program.

#include <libxml/xmlerror.h>

#include <QString>

namespace nv {

#if LIBXML_VERSION >= 21200
using XmlErrorArg = const xmlError*;
#else
using XmlErrorArg = xmlError*;
#endif

// Initialises libxml2 once per process and refuses every external resource
// (external entity, external DTD subset, parameter entity) to its parsers:
// the program never resolves one through libxml2.
void InitLibxmlOnce();

// The first error of one parse or one XPath evaluation; a later fatal error
// replaces an earlier one that was not fatal (a namespace error, say), since
// the fatal one is why the document did not load.
struct XmlErrorCollector {
    bool HasError = false;
    bool Fatal = false;
    int Domain = 0;
    int Code = 0;
    int Line = 0;
    int Column = 0;
    QString Message;
    // Another collector of the same operation, and whether it already held an
    // error when this one took its first.
    const XmlErrorCollector* Other = nullptr;
    bool OtherWasFirst = false;

    void Take(XmlErrorArg error);
    void TakeFatal(int code, int line, int column, const QString& message);

    // libxml2 hands XPath errors to a context's handler without their text.
    static QString XPathMessage(int code);
};

// Errors libxml2 raises without a parser context (encoding conversion,
// memory) go to the thread's handlers; while this object lives they are
// routed to collector instead of stderr. libxml2 keeps these handlers per
// thread, so other threads are not affected.
class XmlThreadErrorRedirect {
public:
    explicit XmlThreadErrorRedirect(XmlErrorCollector* collector);
    ~XmlThreadErrorRedirect();
    XmlThreadErrorRedirect(const XmlThreadErrorRedirect&) = delete;
    XmlThreadErrorRedirect& operator=(const XmlThreadErrorRedirect&) = delete;

private:
    xmlStructuredErrorFunc previousStructured_;
    void* previousStructuredData_;
    xmlGenericErrorFunc previousGeneric_;
    void* previousGenericData_;
};

}  // namespace nv
