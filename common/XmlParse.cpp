#include "common/XmlParse.h"

#include "common/XmlEntityGuard.h"
#include "common/XmlErrorLocation.h"
#include "common/XmlParserErrors.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>

namespace nv {

namespace {

// Parser options: no network, no DTD loading, entities left as references
// (no XML_PARSE_NOENT), libxml2's default limits on depth, text and entity
// amplification (no XML_PARSE_HUGE).
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                              XML_PARSE_COMPACT | XML_PARSE_BIG_LINES;

// State of one parse, reachable from the parser context's _private.
struct ParseState {
    XmlChunkReader Read;
    qint64 BytesRead = 0;
    bool ReadFailed = false;

    xmlParserCtxtPtr Context = nullptr;
    XmlErrorCollector ContextErrors;   // raised with the parser context: carry line and column
    XmlErrorCollector ThreadErrors;    // raised without it
    bool Stopped = false;
    XmlEntityGuard Guard;

    // Counts text that references stand for; stops the parse past the allowance.
    void Expand(qint64 chars) {
        if (!Guard.Expand(chars, BytesRead) || Stopped)
            return;
        Stopped = true;
        xmlParserInputPtr input = Context->inputNr > 0 ? Context->inputTab[0] : Context->input;
        ContextErrors.TakeFatal(XML_ERR_ENTITY_LOOP, input ? input->line : 0, input ? input->col : 0,
                                QStringLiteral("Maximum entity amplification factor exceeded"));
        xmlStopParser(Context);
    }
};

ParseState* MainParseState(void* userData) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    auto* state = ctxt ? static_cast<ParseState*>(ctxt->_private) : nullptr;
    // Entity content is parsed with contexts of its own: only the document counts.
    return state != nullptr && state->Context == ctxt ? state : nullptr;
}

void OnParserError(void* userData, XmlErrorArg error) {
    // The SAX user data of a parser context is the context itself.
    auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
    if (ctxt != nullptr && ctxt->_private != nullptr)
        static_cast<ParseState*>(ctxt->_private)->ContextErrors.Take(error);
}

void OnReference(void* userData, const xmlChar* name) {
    xmlSAX2Reference(userData, name);
    if (ParseState* state = MainParseState(userData))
        state->Expand(state->Guard.EntityTextSize(xmlGetDocEntity(state->Context->myDoc, name)));
}

void OnStartElement(void* userData, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                    int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                    const xmlChar** attributes) {
    xmlSAX2StartElementNs(userData, localName, prefix, uri, namespaceCount, namespaces, attributeCount,
                          defaultedCount, attributes);
    ParseState* state = MainParseState(userData);
    if (state == nullptr || state->Context->node == nullptr || attributeCount == 0)
        return;
    qint64 chars = 0;   // entity references in attribute values
    for (const xmlAttr* attr = state->Context->node->properties; attr != nullptr; attr = attr->next)
        for (const xmlNode* part = attr->children; part != nullptr; part = part->next)
            if (part->type == XML_ENTITY_REF_NODE)
                chars += state->Guard.EntityTextSize(reinterpret_cast<const xmlEntity*>(part->children));
    if (chars > 0)
        state->Expand(chars);
}

xmlParserInputPtr RefuseEntity(void*, const xmlChar*, const xmlChar*) {
    return nullptr;
}

void SkipExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

QString EncodingOf(xmlParserCtxtPtr ctxt) {
    if (ctxt->input != nullptr && ctxt->input->encoding != nullptr)
        return QString::fromUtf8(reinterpret_cast<const char*>(ctxt->input->encoding));
    if (ctxt->encoding != nullptr)
        return QString::fromUtf8(reinterpret_cast<const char*>(ctxt->encoding));
    if (ctxt->input != nullptr && ctxt->input->buf != nullptr && ctxt->input->buf->encoder != nullptr &&
        ctxt->input->buf->encoder->name != nullptr)
        return QString::fromLatin1(ctxt->input->buf->encoder->name);
    return QStringLiteral("UTF-8");
}

// The parser pulls the source through these callbacks, a buffer at a time.
int PullRead(void* context, char* buffer, int size) {
    auto* state = static_cast<ParseState*>(context);
    const qint64 got = state->Read(buffer, size);
    if (got < 0) {
        state->ReadFailed = true;
        return -1;
    }
    state->BytesRead += got;
    return static_cast<int>(got);
}

int PullClose(void*) {
    return 0;
}

}  // namespace

xmlDocPtr ParseXmlSource(const std::function<XmlChunkReader()>& open, XmlParseError* error) {
    InitLibxmlOnce();
    ParseState state;
    state.ThreadErrors.Other = &state.ContextErrors;
    XmlThreadErrorRedirect redirect(&state.ThreadErrors);

    state.Read = open();
    xmlParserCtxtPtr ctxt =
        xmlCreateIOParserCtxt(nullptr, nullptr, PullRead, PullClose, &state, XML_CHAR_ENCODING_NONE);
    if (ctxt == nullptr) {
        if (error) {
            *error = XmlParseError{};
            error->ErrorCode = -XML_ERR_NO_MEMORY;
            error->Reason = QStringLiteral("Cannot create the XML parser");
        }
        return nullptr;
    }
    ctxt->_private = &state;
    state.Context = ctxt;
    xmlCtxtUseOptions(ctxt, kParseOptions);
    ctxt->sax->serror = OnParserError;
    ctxt->sax->reference = OnReference;
    ctxt->sax->startElementNs = OnStartElement;
    ctxt->sax->resolveEntity = RefuseEntity;
    ctxt->sax->externalSubset = SkipExternalSubset;
    xmlParseDocument(ctxt);
    const bool readFailed = state.ReadFailed;
    xmlDocPtr doc = ctxt->myDoc;
    const bool ok = doc != nullptr && ctxt->wellFormed && !readFailed && !state.Stopped;
    const QByteArray encoding = EncodingOf(ctxt).toLatin1();
    ctxt->myDoc = nullptr;
    ctxt->_private = nullptr;
    state.Context = nullptr;
    xmlFreeParserCtxt(ctxt);
    if (ok)
        return doc;
    if (doc != nullptr)
        xmlFreeDoc(doc);

    if (error) {
        *error = XmlParseError{};
        const XmlErrorCollector& placed = state.ContextErrors.HasError ? state.ContextErrors : state.ThreadErrors;
        // A byte the declared encoding cannot convert is the cause when it
        // comes first; the parser then only sees the input end early, at the
        // byte's place.
        const bool conversionFirst = state.ThreadErrors.HasError && !state.ThreadErrors.OtherWasFirst &&
                                     state.ThreadErrors.Domain == XML_FROM_I18N;
        const XmlErrorCollector& cause = conversionFirst ? state.ThreadErrors : placed;
        if (placed.HasError) {
            error->ErrorCode = -cause.Code;
            error->Line = placed.Line;
            error->LinePos = placed.Column;
            error->Reason = cause.Message;
        } else {
            error->ErrorCode = -XML_ERR_INTERNAL_ERROR;
            error->Reason = readFailed ? QStringLiteral("Read error") : QStringLiteral("The document is not well-formed");
        }
        if (error->Line > 0)
            LocateXmlError(open(), encoding.constData(), error->Line, error->LinePos, error->FilePos, error->SrcText);
    }
    return nullptr;
}

}  // namespace nv
