#pragma once
// The lock an office keeps beside a document it has open for editing: the
// file ".~lock.<file name>#" in the document's folder, whose last field is the
// URL of the holding office's user profile. The office removes it when it
// closes the document; an office that was killed leaves it behind.

#include <QString>

namespace nv {

// The lock file that belongs to the document at path.
QString OfficeLockFilePath(const QString& path);

// True while an office holds the document: its lock file is there and names
// a user profile that still exists (the profile of every office this program
// starts is removed when that office ends, so a lock naming a removed profile
// is stale). A lock that names no profile counts as held.
bool OfficeHoldsDocument(const QString& path);

}  // namespace nv
