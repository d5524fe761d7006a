/*
 * Wraps libxml2 documents and nodes. XmlDocument owns one parsed xmlDoc and frees it on
 * destruction, and each XmlNode pairs a raw libxml node with the document reference, keeping the
 * tree alive while nodes are in use. Loading passes ParseXmlSource a reopenable reader over a file
 * or over bytes; a file that cannot be read is reported in XmlParseError without parsing. Nodes
 * answer names, text, attributes, children and parents from the libxml structures. Select runs
 * XPath with the node as context and raises errors for a null node or an expression that fails or
 * yields no node set.
 */
#include "common/XmlDom.h"

#include "common/ErrorInfo.h"
#include "common/NVFiles.h"
#include "common/XmlParse.h"
#include "common/XmlParserErrors.h"
#include "common/XmlXPathAxis.h"

#include <QFile>
#include <QFileInfo>

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

namespace nv {

namespace {

// Any errno other than the four listed maps to the generic load error.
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
        // Stored negated; every other field keeps its default from XmlParseError{}.
        error->ErrorCode = -code;
        error->Reason = reason;
    }
    return nullptr;
}

QString Utf8(const xmlChar* text) {
    // A null libxml string gives an empty QString.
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

// Collects the raw UTF-8 text of a node and its descendants in document order; comments,
// processing instructions and other node types add nothing.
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
        // The check on the node type guards against children that are not an entity declaration.
        if (entity != nullptr && entity->type == XML_ENTITY_DECL)
            AppendChildrenText(entity->children, out);
        break;
    }
    default:
        break;
    }
}

}  // namespace

// ---------------------------------------------------------------- XmlDocument

struct XmlDocument::Private {
    xmlDocPtr Doc = nullptr;
};

XmlDocument::XmlDocument(std::unique_ptr<Private> d) : d_(std::move(d)) {}

XmlDocumentRef XmlDocument::Wrap(xmlDocPtr doc) {
    // A failed parse (null doc) gives a null reference, not an empty document.
    if (doc == nullptr)
        return nullptr;
    auto d = std::make_unique<Private>();
    d->Doc = doc;
    return XmlDocumentRef(new XmlDocument(std::move(d)));
}

QString XmlDocument::Encoding() const {
    // A document whose declaration names no encoding reports UTF-8.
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
    // These checks run before opening, so a missing path, a folder or a device each gets its own
    // I/O code and message instead of a parser error.
    if (!info.exists())
        return FileNotRead(error, XML_IO_ENOENT, SystemMessage(ENOENT));
    if (info.isDir())
        return FileNotRead(error, XML_IO_EISDIR, SystemMessage(EISDIR));
    if (!info.isFile())   // a device or pipe could be read without end
        return FileNotRead(error, XML_IO_LOAD_ERROR, QStringLiteral("Not a regular file"));
    errno = 0;
    if (!file->open(QIODevice::ReadOnly)) {
        // When open sets no errno, the failure is reported as access denied.
        const int code = errno != 0 ? errno : EACCES;
        return FileNotRead(error, IoErrorCode(code), SystemMessage(code));
    }
    // Each call of open rewinds the shared file and returns a reader from the first byte. Both
    // lambdas hold the shared_ptr, so the file stays open as long as a reader exists.
    auto open = [file]() -> XmlChunkReader {
        file->seek(0);
        return [file](char* buffer, qint64 size) { return file->read(buffer, size); };
    };
    return Wrap(ParseXmlSource(open, error));
}

XmlDocumentRef XmlDocument::LoadBytes(const QByteArray& bytes, XmlParseError* error) {
    auto open = [&bytes]() -> XmlChunkReader {
        // Each call of open makes its own offset, starting again at 0. bytes is captured by
        // reference, so a reader must not be used after LoadBytes returns.
        auto offset = std::make_shared<qint64>(0);
        return [&bytes, offset](char* buffer, qint64 size) {
            // Once the offset reaches the end, n is 0 and nothing is copied.
            const qint64 n = qMin<qint64>(size, bytes.size() - *offset);
            std::memcpy(buffer, bytes.constData() + *offset, static_cast<size_t>(n));
            *offset += n;
            return n;
        };
    };
    return Wrap(ParseXmlSource(open, error));
}

XmlNode XmlDocument::DocumentNode() {
    // shared_from_this requires the document to be owned by a shared pointer, as Wrap creates it;
    // the xmlDoc itself is passed as the document node.
    return XmlNode(shared_from_this(), reinterpret_cast<xmlNode*>(d_->Doc));
}

XmlNode XmlDocument::DocumentElement() {
    // A document without a root element gives a node with a null pointer.
    return XmlNode(shared_from_this(), xmlDocGetRootElement(d_->Doc));
}

// -------------------------------------------------------------------- XmlNode

QString XmlNode::NodeName() const {
    if (!node_)
        return {};
    switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        // Elements and attributes show their namespace prefix, as in "xsi:type"; without a prefix
        // they show only the local name.
        return QualifiedName(node_->ns && node_->ns->prefix ? Utf8(node_->ns->prefix) : QString(), node_->name);
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    case XML_DOCUMENT_NODE: return QStringLiteral("#document");
    case XML_DOCUMENT_FRAG_NODE: return QStringLiteral("#document-fragment");
    // Other types, such as processing instructions, use their libxml name.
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
    // Whitespace is trimmed only at both ends: <a> x <b>y</b> </a> collects " x y " and returns "x
    // y".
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
        // A name without a prefix matches only attributes without a namespace prefix, so "type"
        // does not find "xsi:type".
        const bool prefixMatches = prefix.isEmpty() ? attrPrefix == nullptr
                                                    : xmlStrEqual(attrPrefix, BAD_CAST prefix.constData());
        if (!prefixMatches)
            continue;
        // Entity references in the value are replaced by their text, and the buffer libxml
        // allocates is freed after copying.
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

    XmlErrorCollector errors;
    // Errors libxml reports during compilation and evaluation go to the collector, and its message
    // becomes the raised reason.
    XmlThreadErrorRedirect redirect(&errors);
    xmlXPathContextPtr context = xmlXPathNewContext(node_->doc);
    if (context == nullptr)
        RaiseError(err::OutOfMemory, QStringLiteral("Out of memory"));
    context->node = node_;
    context->error = [](void* data, XmlErrorArg error) { static_cast<XmlErrorCollector*>(data)->Take(error); };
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
    // Expressions that yield a number, string or Boolean, such as count(x), are refused rather
    // than converted.
    if (object->type != XPATH_NODESET) {
        xmlXPathFreeObject(object);
        RaiseError(err::InvalidProcedureCall,
                   QStringLiteral("XPath expression \"%1\" does not select nodes").arg(xpath));
    }
    if (xmlNodeSetPtr nodes = object->nodesetval) {
        // limit caps the count: SelectSingleNode passes 1, so at most one node is kept even when
        // many match.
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
    // An attribute's children are its value text, never elements, so an attribute gives an empty
    // list.
    if (!node_ || node_->type == XML_ATTRIBUTE_NODE)
        return result;
    for (xmlNode* child = node_->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE)
            result.append(XmlNode(doc_, child));
    return result;
}

XmlNode XmlNode::Parent() const {
    // The document node and a null node have no parent and give an empty node.
    if (!node_ || node_->parent == nullptr)
        return {};
    return XmlNode(doc_, node_->parent);
}

}  // namespace nv
