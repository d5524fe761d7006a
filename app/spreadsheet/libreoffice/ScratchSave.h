#pragma once
// Saving through a scratch folder: the office writes into a private folder
// beside the target, and the file it made is moved over the target. A save
// that fails leaves an earlier file of that name as it was, and no reader
// ever sees a half-written one.

#include <QString>
#include <functional>

namespace nv {

// write gets the scratch folder (short name, made fresh, removed afterwards
// whatever happens) and returns the path of the file it made there, which
// then replaces target. Failures raise a VbError (1004).
void StoreThroughScratch(const QString& target, const std::function<QString(const QString& scratch)>& write);

}  // namespace nv
