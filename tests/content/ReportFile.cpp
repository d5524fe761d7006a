/*
 * Loads an XML file into a libxml2 document owned by XmlFile, then answers XPath queries against
 * it. select evaluates an expression from the document node and collects the matched node
 * pointers; first and attribute build on select, and attributeOf copies one property value into a
 * std::string. The node pointers returned point into the document, so they are usable only while
 * their XmlFile lives. xmlFilesUnder gathers .xml paths under a folder for the tests to load.
 */
#include "ReportFile.h"

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace content_test {

XmlFile::XmlFile(const std::string& path) : path_(path) {
    // Read from memory: a process that also runs the program's own XML layer
    // refuses every external resource, the document file included.
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened leaves the stream false and d null, so it ends in the same
    // exception as a parse failure. NONET blocks network fetches, and the two silencing flags keep
    // libxml2 from printing diagnostics.
    xmlDocPtr d = in ? xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), path.c_str(), nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_HUGE)
                     : nullptr;
    if (!d) throw std::runtime_error("cannot parse " + path);
    doc_.reset(d);
}

std::vector<xmlNodePtr> XmlFile::select(const std::string& xpath) const {
    std::vector<xmlNodePtr> nodes;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc_.get());
    if (!ctx) return nodes;
    // Starting at the document node lets relative paths such as "Файл/Документ" match from the
    // root element down.
    ctx->node = reinterpret_cast<xmlNodePtr>(doc_.get());
    xmlXPathObjectPtr result = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath.c_str()), ctx);
    if (result && result->type == XPATH_NODESET && result->nodesetval) {
        // Only node-set results are copied; an expression yielding a number, string or nothing
        // gives an empty vector.
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) nodes.push_back(result->nodesetval->nodeTab[i]);
    }
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(ctx);
    return nodes;
}

xmlNodePtr XmlFile::first(const std::string& xpath) const {
    auto nodes = select(xpath);
    return nodes.empty() ? nullptr : nodes.front();
}

std::optional<std::string> attributeOf(xmlNodePtr node, const std::string& name) {
    if (!node) return std::nullopt;
    xmlChar* v = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name.c_str()));
    if (!v) return std::nullopt;
    // The value is copied before xmlFree releases libxml2's buffer.
    std::string s(reinterpret_cast<const char*>(v));
    xmlFree(v);
    return s;
}

std::optional<std::string> XmlFile::attribute(const std::string& xpath, const std::string& name) const {
    return attributeOf(first(xpath), name);
}

std::string XmlFile::declaredEncoding() const {
    return doc_->encoding ? reinterpret_cast<const char*>(doc_->encoding) : "";
}

std::vector<std::string> xmlFilesUnder(const std::string& folder) {
    std::vector<std::string> files;
    // A missing folder yields an empty list instead of letting the directory iterator throw.
    if (!std::filesystem::exists(folder)) return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder)) {
        if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path().string());
    }
    // Sorting makes the result independent of the file system's directory order.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace content_test
