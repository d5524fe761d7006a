#include "common/XmlDom.h"

#include "common/ErrorInfo.h"
#include "common/NVFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <libxml/entities.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iterator>
#include <iconv.h>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

namespace nv {

namespace {

#if LIBXML_VERSION >= 21200
using XmlErrorArg = const xmlError*;
#else
using XmlErrorArg = xmlError*;
#endif

// Parser options: no network, no DTD loading, entities left as references
// (no XML_PARSE_NOENT), libxml2's default limits on depth, text and entity
// amplification (no XML_PARSE_HUGE).
constexpr int kParseOptions = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING |
                              XML_PARSE_COMPACT | XML_PARSE_BIG_LINES;

constexpr qint64 kReadChunk = 64 * 1024;

// The program never resolves an external resource through libxml2: every
// external entity, external DTD subset or parameter entity is refused.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

void InitLibxmlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(RefuseExternalEntity);
    });
}

QString MessageText(const char* message) {
    QString text = QString::fromUtf8(message ? message : "");
    while (!text.isEmpty() && (text.back() == QLatin1Char('\n') || text.back() == QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// The first error of one parse or one XPath evaluation; a later fatal error
// replaces an earlier one that was not fatal (a namespace error, say), since
// the fatal one is why the document did not load.
struct ErrorCollector {
    bool HasError = false;
    bool Fatal = false;
    int Domain = 0;
    int Code = 0;
    int Line = 0;
    int Column = 0;
    QString Message;
    // Another collector of the same operation, and whether it already held an
    // error when this one took its first.
    const ErrorCollector* Other = nullptr;
    bool OtherWasFirst = false;

    void Take(XmlErrorArg error) {
        if (error == nullptr || error->level < XML_ERR_ERROR)
            return;
        if (HasError && (Fatal || error->level != XML_ERR_FATAL))
            return;
        if (!HasError)
            OtherWasFirst = Other != nullptr && Other->HasError;
        HasError = true;
        Fatal = error->level == XML_ERR_FATAL;
        Domain = error->domain;
        Code = error->code;
        Line = error->line;
        Column = error->int2;
        Message = MessageText(error->message);
        if (Message.isEmpty() && error->domain == XML_FROM_XPATH)
            Message = XPathMessage(error->code);
    }

    void TakeFatal(int code, int line, int column, const QString& message) {
        if (Fatal)
            return;
        HasError = Fatal = true;
        Domain = XML_FROM_PARSER;
        Code = code;
        Line = line;
        Column = column;
        Message = message;
    }

    // libxml2 hands XPath errors to a context's handler without their text.
    static QString XPathMessage(int code) {
        static const char* const messages[] = {
            "Ok", "Number encoding", "Unfinished literal", "Start of literal",
            "Expected $ for variable reference", "Undefined variable", "Invalid predicate",
            "Invalid expression", "Missing closing curly brace", "Unregistered function",
            "Invalid operand", "Invalid type", "Invalid number of arguments", "Invalid context size",
            "Invalid context position", "Memory allocation error", "Syntax error", "Resource error",
            "Sub resource error", "Undefined namespace prefix", "Encoding error",
            "Char out of XML range", "Invalid or incomplete context", "Stack usage error",
            "Forbidden variable"};
        const int index = code - XML_XPATH_EXPRESSION_OK;
        if (index >= 0 && index < int(std::size(messages)))
            return QString::fromLatin1(messages[index]);
        return QStringLiteral("XPath error %1").arg(code);
    }
};

// Errors libxml2 raises without a parser context (encoding conversion,
// memory) go to the thread's handlers; during one operation they are routed
// to that operation's collector instead of stderr. libxml2 keeps these
// handlers per thread, so other threads are not affected.
class ThreadErrorRedirect {
public:
    explicit ThreadErrorRedirect(ErrorCollector* collector)
        : previousStructured_(xmlStructuredError), previousStructuredData_(xmlStructuredErrorContext),
          previousGeneric_(xmlGenericError), previousGenericData_(xmlGenericErrorContext) {
        xmlSetStructuredErrorFunc(collector, &ThreadErrorRedirect::OnError);
        xmlSetGenericErrorFunc(nullptr, &ThreadErrorRedirect::Ignore);
    }
    ~ThreadErrorRedirect() {
        xmlSetStructuredErrorFunc(previousStructuredData_, previousStructured_);
        xmlSetGenericErrorFunc(previousGenericData_, previousGeneric_);
    }
    ThreadErrorRedirect(const ThreadErrorRedirect&) = delete;
    ThreadErrorRedirect& operator=(const ThreadErrorRedirect&) = delete;

private:
    static void OnError(void* data, XmlErrorArg error) { static_cast<ErrorCollector*>(data)->Take(error); }
    static void Ignore(void*, const char*, ...) {}

    xmlStructuredErrorFunc previousStructured_;
    void* previousStructuredData_;
    xmlGenericErrorFunc previousGeneric_;
    void* previousGenericData_;
};

// Reads the source of a parse chunk by chunk, so that a large file is never
// held in memory whole.
using ChunkReader = std::function<qint64(char* buffer, qint64 size)>;

// Entities stay references in the tree, and whoever reads the text expands
// them. The parser bounds nested expansion (a "billion laughs" file is
// refused) but not many references to one large entity, so the parse counts
// the text all references of the document stand for and stops when it
// exceeds this allowance plus this factor times the bytes read.
constexpr qint64 kFreeExpansion = 1000000;
constexpr qint64 kExpansionFactor = 5;
constexpr qint64 kSizeCeiling = qint64(1) << 50;   // keeps the sums from overflowing

// State of one parse, reachable from the parser context's _private.
struct ParseState {
    ChunkReader Read;
    qint64 BytesRead = 0;
    bool ReadFailed = false;

    xmlParserCtxtPtr Context = nullptr;
    ErrorCollector ContextErrors;   // raised with the parser context: carry line and column
    ErrorCollector ThreadErrors;    // raised without it
    bool Stopped = false;

    qint64 ExpandedChars = 0;
    QHash<const xmlEntity*, qint64> EntitySizes;

    qint64 EntityTextSize(const xmlEntity* entity) {
        if (entity == nullptr || entity->type != XML_ENTITY_DECL)
            return 0;
        if (auto known = EntitySizes.constFind(entity); known != EntitySizes.cend())
            return *known;
        EntitySizes.insert(entity, 0);   // a reference loop adds nothing
        const qint64 size = entity->children ? NodeListTextSize(entity->children) : entity->length;
        EntitySizes.insert(entity, size);
        return size;
    }

    qint64 NodeListTextSize(const xmlNode* first) {
        qint64 size = 0;
        for (const xmlNode* node = first; node != nullptr && size < kSizeCeiling; node = node->next) {
            switch (node->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE: size += xmlStrlen(node->content); break;
            case XML_ELEMENT_NODE: size += NodeListTextSize(node->children); break;
            case XML_ENTITY_REF_NODE: size += EntityTextSize(reinterpret_cast<const xmlEntity*>(node->children)); break;
            default: break;
            }
        }
        return qMin(size, kSizeCeiling);
    }

    // Counts text that references stand for; stops the parse past the allowance.
    void Expand(qint64 chars) {
        ExpandedChars = qMin(ExpandedChars + chars, kSizeCeiling);
        if (Stopped || ExpandedChars <= kFreeExpansion + kExpansionFactor * BytesRead)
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
        state->Expand(state->EntityTextSize(xmlGetDocEntity(state->Context->myDoc, name)));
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
                chars += state->EntityTextSize(reinterpret_cast<const xmlEntity*>(part->children));
    if (chars > 0)
        state->Expand(chars);
}

xmlParserInputPtr RefuseEntity(void*, const xmlChar*, const xmlChar*) {
    return nullptr;
}

void SkipExternalSubset(void*, const xmlChar*, const xmlChar*, const xmlChar*) {}

// How much of the error line after the error position is kept: a file that
// is one long line is not held in memory whole.
constexpr int64_t kLineTailChars = 1000;

// Decodes the source in the given encoding and finds the error's place:
// the absolute character position (1-based) and the text of the line (up to
// kLineTailChars characters after the error position).
// Lines end at LF, as the parser counts them; a byte order mark is not counted.
void LocateError(const ChunkReader& read, const char* encoding, int line, int column,
                 int64_t& filePos, QString& lineText) {
    filePos = 0;
    lineText.clear();
    if (line <= 0)
        return;
    iconv_t cd = iconv_open("UTF-32LE", encoding);
    if (cd == reinterpret_cast<iconv_t>(-1))
        cd = iconv_open("UTF-32LE", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return;

    int currentLine = 1;
    int64_t charsBefore = 0;   // characters before the current line
    int64_t charsInLine = 0;
    bool first = true;
    bool done = false;
    QByteArray pending;
    std::vector<char> inBuffer(kReadChunk);
    std::vector<char> outBuffer(4 * kReadChunk + 16);
    char* in = inBuffer.data();
    char* out = outBuffer.data();

    auto take = [&](char32_t c) {
        if (first) {
            first = false;
            if (c == 0xFEFF)
                return;
        }
        if (c == U'\n') {
            if (currentLine == line) {
                done = true;
                return;
            }
            ++currentLine;
            charsBefore += charsInLine + 1;
            charsInLine = 0;
            return;
        }
        ++charsInLine;
        if (currentLine != line)
            return;
        if (c != U'\r')
            lineText.append(QStringView(QChar::fromUcs4(c)));
        if (charsInLine >= column + kLineTailChars)
            done = true;
    };
    auto emitOutput = [&](const char* begin, const char* end) {
        for (const char* p = begin; p + 4 <= end && !done; p += 4) {
            const auto* u = reinterpret_cast<const unsigned char*>(p);
            take(char32_t(u[0]) | char32_t(u[1]) << 8 | char32_t(u[2]) << 16 | char32_t(u[3]) << 24);
        }
    };

    while (!done) {
        qint64 got = read(in, kReadChunk);
        if (got <= 0)
            break;
        pending.append(in, got);
        char* inPtr = pending.data();
        size_t inLeft = static_cast<size_t>(pending.size());
        while (inLeft > 0 && !done) {
            char* outPtr = out;
            size_t outLeft = outBuffer.size();
            size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
            emitOutput(out, outPtr);
            if (rc != static_cast<size_t>(-1) || errno == E2BIG)
                continue;
            if (errno == EINVAL)   // incomplete sequence: wait for the next chunk
                break;
            take(U'\uFFFD');        // invalid byte: one replacement character
            ++inPtr;
            --inLeft;
        }
        pending = QByteArray(inPtr, static_cast<qsizetype>(inLeft));
    }
    iconv_close(cd);

    if (currentLine == line)
        filePos = charsBefore + column;
    else
        lineText.clear();
}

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

// Parses the source. On failure fills error; the source is then read a
// second time to place the error.
xmlDocPtr Parse(const std::function<ChunkReader()>& open, XmlParseError* error) {
    InitLibxmlOnce();
    ParseState state;
    state.ThreadErrors.Other = &state.ContextErrors;
    ThreadErrorRedirect redirect(&state.ThreadErrors);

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
        const ErrorCollector& placed = state.ContextErrors.HasError ? state.ContextErrors : state.ThreadErrors;
        // A byte the declared encoding cannot convert is the cause when it
        // comes first; the parser then only sees the input end early, at the
        // byte's place.
        const bool conversionFirst = state.ThreadErrors.HasError && !state.ThreadErrors.OtherWasFirst &&
                                     state.ThreadErrors.Domain == XML_FROM_I18N;
        const ErrorCollector& cause = conversionFirst ? state.ThreadErrors : placed;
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
            LocateError(open(), encoding.constData(), error->Line, error->LinePos, error->FilePos, error->SrcText);
    }
    return nullptr;
}

int IoErrorCode(int errnoValue) {
    switch (errnoValue) {
    case ENOENT: return XML_IO_ENOENT;
    case EACCES: return XML_IO_EACCES;
    case EISDIR: return XML_IO_EISDIR;
    case ENOTDIR: return XML_IO_ENOTDIR;
    default: return XML_IO_LOAD_ERROR;
    }
}

QString SystemMessage(int errnoValue) {
    return QString::fromStdString(std::generic_category().message(errnoValue));
}

// A file that cannot be read at all: the parser's I/O error code, no position.
std::nullptr_t FileNotRead(XmlParseError* error, int code, const QString& reason) {
    if (error) {
        *error = XmlParseError{};
        error->ErrorCode = -code;
        error->Reason = reason;
    }
    return nullptr;
}

QString Utf8(const xmlChar* text) {
    return QString::fromUtf8(reinterpret_cast<const char*>(text ? text : BAD_CAST ""));
}

QString QualifiedName(const QString& prefix, const xmlChar* name) {
    return prefix.isEmpty() ? Utf8(name) : prefix + QLatin1Char(':') + Utf8(name);
}

void AppendText(const xmlNode* node, QByteArray& out);

void AppendChildrenText(const xmlNode* first, QByteArray& out) {
    for (const xmlNode* child = first; child != nullptr; child = child->next)
        AppendText(child, out);
}

void AppendText(const xmlNode* node, QByteArray& out) {
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        if (node->content)
            out.append(reinterpret_cast<const char*>(node->content));
        break;
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
    case XML_DOCUMENT_FRAG_NODE:
    case XML_ATTRIBUTE_NODE:
        AppendChildrenText(node->children, out);
        break;
    case XML_ENTITY_REF_NODE: {
        // An entity left as a reference: its parsed replacement text, if the
        // parser built one (never for refused external entities).
        const auto* entity = reinterpret_cast<const xmlEntity*>(node->children);
        if (entity != nullptr && entity->type == XML_ENTITY_DECL)
            AppendChildrenText(entity->children, out);
        break;
    }
    default:
        break;
    }
}

// libxml2's XPath compiler does not take a name that starts with a non-ASCII
// letter as the first step of an absolute path ("/Файл/@ВерсФорм" fails to
// compile). Spelling the step with its axis ("/child::Файл") means the same
// and compiles, so every "/" outside string literals that is followed by such
// a name gets the "child::" axis.
QString WithExplicitChildAxis(const QString& xpath) {
    QString result;
    result.reserve(xpath.size() + 16);
    QChar quote;
    for (qsizetype i = 0; i < xpath.size(); ++i) {
        const QChar c = xpath.at(i);
        result.append(c);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
            continue;
        }
        if (c != QLatin1Char('/'))
            continue;
        qsizetype next = i + 1;
        while (next < xpath.size() && xpath.at(next).isSpace())
            ++next;
        if (next < xpath.size() && xpath.at(next).unicode() >= 0x80 && xpath.at(next).isLetter())
            result.append(QStringLiteral("child::"));
    }
    return result;
}

}  // namespace

// ---------------------------------------------------------------- XmlDocument

struct XmlDocument::Private {
    xmlDocPtr Doc = nullptr;
};

XmlDocument::XmlDocument(std::unique_ptr<Private> d) : d_(std::move(d)) {}

XmlDocumentRef XmlDocument::Wrap(xmlDocPtr doc) {
    if (doc == nullptr)
        return nullptr;
    auto d = std::make_unique<Private>();
    d->Doc = doc;
    return XmlDocumentRef(new XmlDocument(std::move(d)));
}

QString XmlDocument::Encoding() const {
    if (d_->Doc == nullptr || d_->Doc->encoding == nullptr)
        return QStringLiteral("UTF-8");
    return QString::fromUtf8(reinterpret_cast<const char*>(d_->Doc->encoding));
}

XmlDocument::~XmlDocument() {
    if (d_ && d_->Doc)
        xmlFreeDoc(d_->Doc);
}

XmlDocumentRef XmlDocument::LoadFile(const QString& path, XmlParseError* error) {
    const QString localPath = mNVFiles::LocalPath(path);   // a path written on Windows too
    const QFileInfo info(localPath);
    auto file = std::make_shared<QFile>(localPath);
    if (!info.exists())
        return FileNotRead(error, XML_IO_ENOENT, SystemMessage(ENOENT));
    if (info.isDir())
        return FileNotRead(error, XML_IO_EISDIR, SystemMessage(EISDIR));
    if (!info.isFile())   // a device or pipe could be read without end
        return FileNotRead(error, XML_IO_LOAD_ERROR, QStringLiteral("Not a regular file"));
    errno = 0;
    if (!file->open(QIODevice::ReadOnly)) {
        const int code = errno != 0 ? errno : EACCES;
        return FileNotRead(error, IoErrorCode(code), SystemMessage(code));
    }
    auto open = [file]() -> ChunkReader {
        file->seek(0);
        return [file](char* buffer, qint64 size) { return file->read(buffer, size); };
    };
    return Wrap(Parse(open, error));
}

XmlDocumentRef XmlDocument::LoadBytes(const QByteArray& bytes, XmlParseError* error) {
    auto open = [&bytes]() -> ChunkReader {
        auto offset = std::make_shared<qint64>(0);
        return [&bytes, offset](char* buffer, qint64 size) {
            const qint64 n = qMin<qint64>(size, bytes.size() - *offset);
            std::memcpy(buffer, bytes.constData() + *offset, static_cast<size_t>(n));
            *offset += n;
            return n;
        };
    };
    return Wrap(Parse(open, error));
}

XmlNode XmlDocument::DocumentNode() {
    return XmlNode(shared_from_this(), reinterpret_cast<xmlNode*>(d_->Doc));
}

XmlNode XmlDocument::DocumentElement() {
    return XmlNode(shared_from_this(), xmlDocGetRootElement(d_->Doc));
}

// -------------------------------------------------------------------- XmlNode

QString XmlNode::NodeName() const {
    if (!node_)
        return {};
    switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        return QualifiedName(node_->ns && node_->ns->prefix ? Utf8(node_->ns->prefix) : QString(), node_->name);
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    case XML_DOCUMENT_FRAG_NODE: return QStringLiteral("#document-fragment");
    default: return Utf8(node_->name);
    }
}

bool XmlNode::IsElement() const {
    return node_ && node_->type == XML_ELEMENT_NODE;
}

QString XmlNode::Text() const {
    if (!node_)
        return {};
    QByteArray text;
    switch (node_->type) {
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        if (node_->content)
            text = reinterpret_cast<const char*>(node_->content);
        break;
    default:
        AppendText(node_, text);
        break;
    }
    return QString::fromUtf8(text).trimmed();
}

std::optional<QString> XmlNode::Attribute(const QString& name) const {
    if (!IsElement() || name.isEmpty())
        return std::nullopt;
    // A qualified name ("xsi:type") matches the attribute with that prefix.
    const qsizetype colon = name.indexOf(QLatin1Char(':'));
    const QByteArray prefix = colon > 0 ? name.left(colon).toUtf8() : QByteArray();
    const QByteArray local = (colon > 0 ? name.mid(colon + 1) : name).toUtf8();
    for (xmlAttr* attr = node_->properties; attr != nullptr; attr = attr->next) {
        if (!xmlStrEqual(attr->name, BAD_CAST local.constData()))
            continue;
        const xmlChar* attrPrefix = attr->ns ? attr->ns->prefix : nullptr;
        const bool prefixMatches = prefix.isEmpty() ? attrPrefix == nullptr
                                                    : xmlStrEqual(attrPrefix, BAD_CAST prefix.constData());
        if (!prefixMatches)
            continue;
        xmlChar* value = xmlNodeListGetString(node_->doc, attr->children, 1);
        QString result = Utf8(value);
        xmlFree(value);
        return result;
    }
    return std::nullopt;
}

int XmlNode::AttributeCount() const {
    if (!IsElement())
        return 0;
    int count = 0;
    for (xmlAttr* attr = node_->properties; attr != nullptr; attr = attr->next)
        ++count;
    return count;
}

QList<XmlNode> XmlNode::SelectNodes(const QString& xpath) const {
    return Select(xpath, -1);
}

XmlNode XmlNode::SelectSingleNode(const QString& xpath) const {
    QList<XmlNode> nodes = Select(xpath, 1);
    return nodes.isEmpty() ? XmlNode() : nodes.first();
}

// The nodes xpath selects, in document order; at most limit of them unless
// limit is negative.
QList<XmlNode> XmlNode::Select(const QString& xpath, qsizetype limit) const {
    QList<XmlNode> result;
    if (!node_)
        RaiseError(err::ObjectRequired, QStringLiteral("Object required: no node to select \"%1\" from").arg(xpath));
    InitLibxmlOnce();

    ErrorCollector errors;
    ThreadErrorRedirect redirect(&errors);
    xmlXPathContextPtr context = xmlXPathNewContext(node_->doc);
    if (context == nullptr)
        RaiseError(err::OutOfMemory, QStringLiteral("Out of memory"));
    context->node = node_;
    context->error = [](void* data, XmlErrorArg error) { static_cast<ErrorCollector*>(data)->Take(error); };
    context->userData = &errors;

    // The prefixes declared in scope of the node may be used in the expression.
    if (node_->type == XML_ELEMENT_NODE) {
        if (xmlNsPtr* list = xmlGetNsList(node_->doc, node_)) {
            for (xmlNsPtr* ns = list; *ns != nullptr; ++ns)
                if ((*ns)->prefix)
                    xmlXPathRegisterNs(context, (*ns)->prefix, (*ns)->href);
            xmlFree(list);
        }
    }

    const QByteArray expression = WithExplicitChildAxis(xpath).toUtf8();
    xmlXPathObjectPtr object = nullptr;
    if (xmlXPathCompExprPtr compiled = xmlXPathCtxtCompile(context, BAD_CAST expression.constData())) {
        object = xmlXPathCompiledEval(compiled, context);
        xmlXPathFreeCompExpr(compiled);
    }
    xmlXPathFreeContext(context);

    if (object == nullptr) {
        QString reason = errors.HasError ? errors.Message : QStringLiteral("Invalid expression");
        RaiseError(err::InvalidProcedureCall,
                   QStringLiteral("Invalid XPath expression \"%1\": %2").arg(xpath, reason));
    }
    if (object->type != XPATH_NODESET) {
        xmlXPathFreeObject(object);
        RaiseError(err::InvalidProcedureCall,
                   QStringLiteral("XPath expression \"%1\" does not select nodes").arg(xpath));
    }
    if (xmlNodeSetPtr nodes = object->nodesetval) {
        result.reserve(limit < 0 ? nodes->nodeNr : qMin<qsizetype>(limit, nodes->nodeNr));
        for (int i = 0; i < nodes->nodeNr && (limit < 0 || result.size() < limit); ++i) {
            xmlNodePtr found = nodes->nodeTab[i];
            if (found != nullptr && found->type != XML_NAMESPACE_DECL)   // namespace nodes are temporary copies
                result.append(XmlNode(doc_, found));
        }
    }
    xmlXPathFreeObject(object);
    return result;
}

QList<XmlNode> XmlNode::ChildElements() const {
    QList<XmlNode> result;
    if (!node_ || node_->type == XML_ATTRIBUTE_NODE)
        return result;
    for (xmlNode* child = node_->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            result.append(XmlNode(doc_, child));
    return result;
}

XmlNode XmlNode::Parent() const {
    if (!node_ || node_->parent == nullptr)
        return {};
    return XmlNode(doc_, node_->parent);
}

}  // namespace nv
