#pragma once
// The entries of one folder, worked on by name relative to the folder itself.
//
// The folder is opened without following a link, and entries are looked at
// and removed relative to that open folder: a name read from the folder is
// never read again as a path (a file named "..\..\x" is one file of this
// folder, on this system "\" is a character like any other), and a link is
// removed itself, never what it points to.

#include <QString>
#include <QStringList>

namespace nv {

class FolderEntries {
public:
    // Opens folder; a link, a missing folder or one that cannot be read
    // leaves it closed (IsOpen false, no entries).
    explicit FolderEntries(const QString& folder);
    ~FolderEntries();
    FolderEntries(const FolderEntries&) = delete;
    FolderEntries& operator=(const FolderEntries&) = delete;

    bool IsOpen() const { return fd_ >= 0; }

    // Names of the entries that are not folders (files, links, pipes...),
    // "." and ".." left out, in no particular order.
    QStringList NonFolderNames() const;

    // True when the entry exists and is a regular file (a link is not).
    bool IsRegularFile(const QString& name) const;

    // Removes the entry, unless it is a folder; true when it is gone.
    bool Remove(const QString& name) const;

private:
    int fd_ = -1;
};

}  // namespace nv
