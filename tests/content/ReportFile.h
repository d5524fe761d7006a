// A report or descriptor XML file loaded with libxml2, with the few XPath
// look-ups the content tests need. Texts are UTF-8.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace content_test {

class XmlFile {
public:
    // Loads the file with the encoding its prolog declares; throws on a parse error.
    explicit XmlFile(const std::string& path);

    const std::string& path() const { return path_; }
    xmlDocPtr doc() const { return doc_.get(); }

    // Elements selected by an XPath relative to the document node (as the
    // program evaluates descriptor paths: "Файл/Документ/...").
    std::vector<xmlNodePtr> select(const std::string& xpath) const;
    xmlNodePtr first(const std::string& xpath) const;

    // Attribute of the first selected element; nullopt when either is missing.
    std::optional<std::string> attribute(const std::string& xpath, const std::string& name) const;

    // The encoding the prolog declares ("windows-1251" for real report files).
    std::string declaredEncoding() const;

private:
    struct DocFree {
        void operator()(xmlDocPtr d) const { xmlFreeDoc(d); }
    };
    std::string path_;
    std::unique_ptr<xmlDoc, DocFree> doc_;
};

std::optional<std::string> attributeOf(xmlNodePtr node, const std::string& name);

// Every *.xml file under a folder, recursively, sorted.
std::vector<std::string> xmlFilesUnder(const std::string& folder);

}  // namespace content_test
