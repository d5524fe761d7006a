/*
 * Holds one folder open as a descriptor and looks up, lists and removes entries with the *at calls
 * relative to it, never joining names into paths. The descriptor lives from constructor to
 * destructor; NonFolderNames reads through a duplicate, so closing its stream leaves fd_ open.
 */
#include "common/FolderEntries.h"

#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

FolderEntries::FolderEntries(const QString& folder) {
    // O_DIRECTORY and O_NOFOLLOW make open fail on a non-folder or a link, leaving fd_ at -1.
    fd_ = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

FolderEntries::~FolderEntries() {
    if (fd_ >= 0)
        ::close(fd_);
}

QStringList FolderEntries::NonFolderNames() const {
    QStringList names;
    if (fd_ < 0)
        return names;
    // fdopendir takes over the descriptor it gets: give it a copy.
    const int copy = ::dup(fd_);
    if (copy < 0)
        return names;
    DIR* dir = ::fdopendir(copy);
    if (dir == nullptr) {
        ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if ((name[0] == '.' && name[1] == '\0') || (name[0] == '.' && name[1] == '.' && name[2] == '\0'))
            continue;
        struct stat st {};
        // An entry gone since readdir is skipped; a link to a folder counts as a non-folder.
        if (::fstatat(fd_, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode))
            continue;
        names.append(QFile::decodeName(name));
    }
    ::closedir(dir);
    return names;
}

bool FolderEntries::IsRegularFile(const QString& name) const {
    struct stat st {};
    return fd_ >= 0 && ::fstatat(fd_, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISREG(st.st_mode);
}

bool FolderEntries::Remove(const QString& name) const {
    if (fd_ < 0 || name.isEmpty() || name.contains(QLatin1Char('/')))
        return false;
    const QByteArray native = QFile::encodeName(name);
    if (::unlinkat(fd_, native.constData(), 0) == 0)
        return true;
    struct stat st {};
    // unlinkat without AT_REMOVEDIR fails on a folder, which still exists, so false; an entry
    // already missing (ENOENT) counts as gone.
    return ::fstatat(fd_, native.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 && errno == ENOENT;
}

}  // namespace nv
