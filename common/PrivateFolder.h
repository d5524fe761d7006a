#pragma once
// A folder of this user's own in a place others share (the temporary folder).
//
// Another user of a shared /tmp could have made the folder first (then every
// run of ours fails or works in a folder they control) or put a link there
// (then our clean-up works in the folder the link points to). A private
// folder is therefore a real folder, not a link, owned by this user, that
// nobody else may enter.

#include <QString>

namespace nv {

// Creates folder (mode 0700; the folder above it must exist) unless it is
// there, and makes sure it is private: a link, something that is no folder,
// or a folder owned by another user is refused; a folder of ours that others
// may enter is closed to them. Returns an empty text when the folder is fit
// for use, else why it is not (in the user's language).
QString EnsurePrivateFolder(const QString& folder);

}  // namespace nv
