#pragma once
// A small DOM over libxml2 with the operations the program uses: load a file
// (in the encoding its prolog declares), XPath 1.0 selection, attributes and
// node text. Loading is safe against hostile files: no DTD is loaded, no
// external entity or network resource is fetched (external entities stay
// unexpanded references), internal entities stay references whose total
// text is bounded (a file that would expand far beyond its size is refused),
// nesting deeper than libxml2's limit (256) is refused, and parse errors are
// reported with line, column and the parser's reason.
//
// Nodes keep their document alive: an XmlNode may outlive the XmlDocumentRef
// it came from.
//
// The parts: XmlParse.h (one parse), XmlEntityGuard.h (the bound on entity
// text), XmlErrorLocation.h (an error's place in the source),
// XmlParserErrors.h (collecting libxml2's errors), XmlXPathAxis.h (a
// workaround of the XPath compiler); this file is the DOM wrapper.

#include <QList>
#include <QString>
#include <memory>
#include <optional>

typedef struct _xmlNode xmlNode;
typedef struct _xmlDoc xmlDoc;

namespace nv {

class XmlDocument;
using XmlDocumentRef = std::shared_ptr<XmlDocument>;

class XmlNode {
public:
    XmlNode() = default;   // the absent node

    bool IsNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }

    // Qualified name of an element or attribute ("Документ"), "#text" for text,
    // "#document" for the document node.
    QString NodeName() const;
    bool IsElement() const;

    // The text of the node and all its descendants, leading and trailing
    // white space trimmed (as a DOM that does not preserve white space gives it).
    QString Text() const;

    // The attribute's value, or nothing when the node has no such attribute
    // (or is not an element). An attribute present with an empty value gives "".
    std::optional<QString> Attribute(const QString& name) const;
    // The number of attributes of an element (namespace declarations not
    // counted); 0 for other nodes.
    int AttributeCount() const;

    // XPath 1.0 relative to this node. An invalid expression, or one whose
    // value is not a node set ("count(x)"), raises error 5 with a description
    // naming the expression.
    XmlNode SelectSingleNode(const QString& xpath) const;
    QList<XmlNode> SelectNodes(const QString& xpath) const;

    QList<XmlNode> ChildElements() const;
    XmlNode Parent() const;
    XmlDocumentRef OwnerDocument() const { return doc_; }

    bool operator==(const XmlNode& other) const { return node_ == other.node_; }

    xmlNode* Raw() const { return node_; }

private:
    friend class XmlDocument;
    XmlNode(XmlDocumentRef doc, xmlNode* node) : doc_(std::move(doc)), node_(node) {}
    QList<XmlNode> Select(const QString& xpath, qsizetype limit) const;

    XmlDocumentRef doc_;
    xmlNode* node_ = nullptr;
};

// What the parser reports about a file that did not load.
struct XmlParseError {
    int32_t ErrorCode = 0;   // nonzero; libxml2's error code, negated as DOM error codes are
    int64_t FilePos = 0;     // absolute character position of the error in the file (1-based)
    int32_t Line = 0;        // 1-based
    int32_t LinePos = 0;     // 1-based character position in the line
    QString Reason;          // the parser's message, without trailing line break
    QString SrcText;         // the text of the line where the error is
};

class XmlDocument : public std::enable_shared_from_this<XmlDocument> {
public:
    ~XmlDocument();
    XmlDocument(const XmlDocument&) = delete;
    XmlDocument& operator=(const XmlDocument&) = delete;

    // Parses a file; nullptr and the error filled in when it does not load
    // (a missing file is a load failure too).
    static XmlDocumentRef LoadFile(const QString& path, XmlParseError* error);
    static XmlDocumentRef LoadBytes(const QByteArray& bytes, XmlParseError* error);

    // The encoding the document was read in, as the parser reports it: the
    // name its declaration gives (as written), "UTF-8" when it declares none.
    QString Encoding() const;

    XmlNode DocumentNode();       // the "#document" node; absolute XPath starts here
    XmlNode DocumentElement();    // the root element

    XmlNode SelectSingleNode(const QString& xpath) { return DocumentNode().SelectSingleNode(xpath); }
    QList<XmlNode> SelectNodes(const QString& xpath) { return DocumentNode().SelectNodes(xpath); }

private:
    struct Private;
    explicit XmlDocument(std::unique_ptr<Private> d);
    // Takes ownership of a parsed document; nullptr for nullptr.
    static XmlDocumentRef Wrap(xmlDoc* doc);
    std::unique_ptr<Private> d_;
};

}  // namespace nv
