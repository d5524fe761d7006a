#pragma once
// One parse of an XML source into a libxml2 document, as the DOM loads it:
// no network, no external resource, entities kept as references under a
// guard against amplification (XmlEntityGuard.h), and on failure the error
// with its place in the source (XmlErrorLocation.h).

#include "common/XmlDom.h"
#include "common/XmlErrorLocation.h"

#include <libxml/tree.h>

#include <functional>

namespace nv {

// Parses the source open() reads and returns the document (the caller owns
// it), or nullptr with error filled in. open() is called once to parse and,
// after a failure, once more to place the error.
xmlDocPtr ParseXmlSource(const std::function<XmlChunkReader()>& open, XmlParseError* error);

}  // namespace nv
