#pragma once
// A workaround for libxml2's XPath compiler.

#include <QString>

namespace nv {

// libxml2's XPath compiler does not take a name that starts with a non-ASCII
// letter as the first step of an absolute path ("/Файл/@ВерсФорм" fails to
// compile). Spelling the step with its axis ("/child::Файл") means the same
// and compiles, so every "/" outside string literals that is followed by such
// a name gets the "child::" axis.
QString WithExplicitChildAxis(const QString& xpath);

}  // namespace nv
