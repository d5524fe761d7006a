/*
 * Reads a user's path through LocalPath and builds file and folder operations on raw POSIX calls.
 * Fd closes descriptors on every exit, and OpenNoIntr and WriteAll repeat calls a signal
 * interrupted. Each public function keeps a step number and passes any failure on through
 * ReRaiseError with kSource and its own name. CollectFileNamesInFolder walks folders through
 * ListFolder and CollectInFolder, filtering names with NameMatchesMask. CreateFolderWithAnyDeep
 * builds on SplitPathToRootFolderAndSubFolders and IsFolderExists, while CopyFile and DeleteFile
 * share ClearReadOnlyAttributeFromFile.
 */
#include "common/NVFiles.h"

#include "common/ErrorHandling.h"
#include "common/SystemError.h"
#include "common/TextCodec.h"
#include "common/TextPieces.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace nv::mNVFiles {

namespace {

// Source name every handler in this file gives to ReRaiseError.
const QString kSource = QStringLiteral("mNVFiles");
const QChar kSlash = QLatin1Char('/');

// The path as bytes in the file-name encoding Qt uses, the form the POSIX calls take.
QByteArray Native(const QString& path) {
    return QFile::encodeName(path);
}

// A file descriptor closed when it goes out of scope (unless released).
class Fd {
public:
    // Takes ownership of fd; -1 means there is nothing to close.
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports the result (a failing close may mean lost data).
    int close() {
        // fd_ becomes -1 so the destructor does not close the same number again, which by then may
        // belong to another open file.
        const int rc = ::close(fd_);
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Adds O_CLOEXEC to every open so descriptors do not pass to programs started with exec, and
// repeats the call while a signal interrupts it (EINTR).
int OpenNoIntr(const QByteArray& path, int flags, mode_t mode = 0) {
    int fd;
    do
        fd = ::open(path.constData(), flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// Writes all of data; false with errno set on failure.
bool WriteAll(int fd, const char* data, size_t size) {
    // write may take only part of the buffer: with 10000 bytes and a first write of 4096, data
    // moves forward and the loop writes the remaining 5904.
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Wildcard match of name against mask: "*" any run, "?" one character,
// letters compared without case.
}  // namespace

// On a mismatch after a "*", the star takes one more character of the name and matching resumes
// after it. For "Report.TXT" against "*.txt", the star grows over "Report" until "." meets ".";
// "txt" then matches "TXT" case-folded, and n reaches the end with m at 5, the mask size, so the
// result is true.
bool NameMatchesMask(const QString& name, const QString& mask) {
    if (mask == QLatin1String("*.*") || mask == QLatin1String("*"))
        return true;   // as on Windows, "*.*" also takes names without a point
    const auto same = [](QChar a, QChar b) { return a.toCaseFolded() == b.toCaseFolded(); };
    qsizetype n = 0, m = 0;
    qsizetype starMask = -1, starName = 0;
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == QLatin1Char('?') || (mask[m] != QLatin1Char('*') && same(mask[m], name[n])))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == QLatin1Char('*')) {
            starMask = m++;
            starName = n;
        } else if (starMask >= 0) {
            m = starMask + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // Stars left at the end of the mask match the empty rest, so "abc" against "abc*" is true.
    while (m < mask.size() && mask[m] == QLatin1Char('*'))
        ++m;
    return m == mask.size();
}

namespace {

// The entries of folder but "." and "..", in case-insensitive alphabetical
// order (the order readdir gives is arbitrary).
QStringList ListFolder(const QString& folder) {
    QStringList names;
    // A folder that cannot be opened gives an empty list, which CollectFileNamesInFolder returns
    // as no files.
    DIR* dir = ::opendir(Native(folder).constData());
    if (dir == nullptr)
        return names;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != QLatin1String(".") && name != QLatin1String(".."))
            names.append(name);
    }
    ::closedir(dir);
    // Names equal but for case fall back to the exact comparison, so "a" and "A" keep one fixed
    // order whatever readdir gave.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

// Appends depth first: files and subfolders come in sorted order, and a subfolder's contents go
// where its name sorts. The mask filters only non-folders; the walk goes into folders whatever
// their names.
void CollectInFolder(const QString& folder, const QString& prefix, const QString& mask, bool recurse,
                     bool fullPaths, QStringList& result) {
    for (const QString& name : ListFolder(folder)) {
        const QString path = folder + name;
        // A link counts as what it points to; a dangling link as a file.
        struct stat st {};
        // stat follows a link; when that fails, lstat still succeeds for a dangling link, which is
        // then treated as a file.
        if (::stat(Native(path).constData(), &st) != 0 && ::lstat(Native(path).constData(), &st) != 0)
            continue;   // vanished meanwhile
        if (S_ISDIR(st.st_mode)) {
            // Links to folders are not followed, so a link loop cannot trap the walk.
            struct stat lst {};
            if (recurse && ::lstat(Native(path).constData(), &lst) == 0 && !S_ISLNK(lst.st_mode)) {
                // Top-level names carry no prefix, so the first level down starts with "./":
                // folder "sub" gives "./sub/", and its subfolder "deep" gives "./sub/deep/", whose
                // files come out as "./sub/deep/f". With fullPaths the prefix stays empty because
                // path is appended instead.
                const QString subPrefix =
                    fullPaths ? QString() : (prefix.isEmpty() ? QStringLiteral("./") : prefix) + name + kSlash;
                CollectInFolder(path + kSlash, subPrefix, mask, recurse, fullPaths, result);
            }
        } else if (NameMatchesMask(name, mask)) {
            result.append(fullPaths ? path : prefix + name);
        }
    }
}

// "C:" followed by a separator or nothing: a drive of a path written on Windows.
bool StartsWithDrive(const QString& path) {
    // "C:" and "C:/x" qualify; "C:x" and "1:/x" do not. A "\" after the drive counts only once
    // LocalPath has turned it into "/".
    return path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter() &&
           (path.size() == 2 || path[2] == kSlash);
}

bool MakeFolder(const QString& path) {
    // The mode 0777 is reduced by the process umask.
    return ::mkdir(Native(path).constData(), 0777) == 0;
}

}  // namespace

QString LocalPath(const QString& path) {
    struct stat st {};
    // Example: "C:\dir\f" with no such file here becomes "C:/dir/f"; an existing "a\b" stays as
    // given.
    if (!path.contains(QLatin1Char('\\')) || ::stat(Native(path).constData(), &st) == 0)
        return path;
    QString slashed = path;
    slashed.replace(QLatin1Char('\\'), kSlash);
    return slashed;
}

bool IsFileExists(const QString& path) {
    int step = 0;
    try {
        step = 100;
        if (path.isEmpty())
            return false;
        step = 110;
        // Non-blocking, so that a named pipe does not hang the question.
        Fd fd(OpenNoIntr(Native(LocalPath(path)), O_RDONLY | O_NONBLOCK));
        if (!fd.valid())
            return false;
        // The type is checked on the descriptor itself, so on the very file just opened; an entry
        // that cannot be opened for reading, one without read permission for instance, already
        // gave false above.
        step = 120;
        struct stat st {};
        return ::fstat(fd.get(), &st) == 0 && !S_ISDIR(st.st_mode);
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("IsFileExists"));
    }
}

bool IsFolderExists(const QString& path) {
    int step = 0;
    try {
        step = 100;
        if (path.isEmpty())
            return false;
        struct stat st {};
        // stat follows links, so a link to a folder counts as a folder.
        return ::stat(Native(LocalPath(path)).constData(), &st) == 0 && S_ISDIR(st.st_mode);
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("IsFolderExists"));
    }
}

FileNameParts SplitFileName(const QString& path) {
    int step = 0;
    try {
        step = 100;
        FileNameParts parts;
        QString rest = LocalPath(path);
        step = 110;
        // Example: "/home/u/report.txt" has its point at 14, giving Extension "txt" and rest
        // "/home/u/report"; the last "/" is at 7, so Folder is "/home/u/", BaseName "report" and
        // FileName "report.txt".
        const qsizetype point = rest.lastIndexOf(QLatin1Char('.'));
        if (point >= 0) {
            parts.Extension = rest.mid(point + 1);
            rest.truncate(point);
        }
        step = 120;
        const qsizetype slash = rest.lastIndexOf(kSlash);
        // Without any "/", slash is -1, so Folder is empty and BaseName is all that remains.
        parts.Folder = rest.left(slash + 1);
        parts.BaseName = rest.mid(slash + 1);
        step = 130;
        parts.FileName = parts.Extension.isEmpty() ? parts.BaseName
                                                   : parts.BaseName + QLatin1Char('.') + parts.Extension;
        return parts;
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("SplitFileName"));
    }
}

// The same cut as the struct form, handed out through the four references; failures come from that
// call.
void SplitFileName(const QString& path, QString& folder, QString& baseName, QString& extension, QString& fileName) {
    FileNameParts parts = SplitFileName(path);
    folder = std::move(parts.Folder);
    baseName = std::move(parts.BaseName);
    extension = std::move(parts.Extension);
    fileName = std::move(parts.FileName);
}

QString GetAbsoluteFileName(const QString& path) {
    int step = 0;
    try {
        step = 100;
        const QString slashed = LocalPath(path);
        if (slashed.isEmpty())
            return {};
        step = 110;
        std::error_code ec;
        // A relative path gets the current folder in front; an error such as a missing current
        // folder gives an empty result instead of raising.
        const std::filesystem::path absolute = std::filesystem::absolute(Native(slashed).toStdString(), ec);
        if (ec)
            return {};
        step = 120;
        // lexically_normal works on the text alone without touching the disk: "/a/b/../c/" becomes
        // "/a/c/", keeping the trailing separator, and links are not resolved.
        return QFile::decodeName(QByteArray::fromStdString(absolute.lexically_normal().native()));
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("GetAbsoluteFileName"));
    }
}

QString GetTempPath() {
    int step = 0;
    try {
        step = 100;
        // An unset or empty TMPDIR falls back to "/tmp/".
        QString folder = LocalPath(qEnvironmentVariable("TMPDIR"));
        if (folder.isEmpty())
            folder = QStringLiteral("/tmp/");
        return WithTrailingSlash(folder);
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("GetTempPath"));
    }
}

QString GetLongPathName(const QString& path) {
    int step = 0;
    try {
        step = 100;
        const QString slashed = LocalPath(path);
        if (slashed.isEmpty())
            return {};
        struct stat st {};
        // The only work is the existence check; the path comes back as LocalPath gave it.
        return ::stat(Native(slashed).constData(), &st) == 0 ? slashed : QString();
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("GetLongPathName"));
    }
}

bool SplitPathToRootFolderAndSubFolders(const QString& path, QString& root, QString& rest) {
    int step = 0;
    try {
        step = 100;
        QString full = LocalPath(path);
        if (full.isEmpty())
            return false;
        step = 110;
        // Checked before making the path absolute, because absolute would take "C:/x" as relative
        // and put the current folder in front of it.
        if (StartsWithDrive(full)) {
            // A path written on Windows: keep its drive as the root, so that
            // the caller learns the drive is missing instead of the path being
            // taken as relative to the current folder.
            root = full.left(2) + kSlash;
            // "C:/x" gives root "C:/" and rest "x"; "C:" alone gives an empty rest, since mid past
            // the end is empty.
            rest = full.mid(3);
            return true;
        }
        step = 120;
        // A relative path becomes absolute here: "x/y" with current folder "/home" gives root "/"
        // and rest "home/x/y".
        full = GetAbsoluteFileName(full);
        if (full.isEmpty() || !full.startsWith(kSlash))
            return false;
        step = 130;
        root = QString(kSlash);
        rest = full.mid(1);
        return true;
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("SplitPathToRootFolderAndSubFolders"));
    }
}

QString ReadFileToString(const QString& path) {
    int step = 0;
    try {
        step = 100;
        Fd fd(OpenNoIntr(Native(LocalPath(path)), O_RDONLY));
        if (!fd.valid())
            RaiseSystemError(errno, QString());
        step = 110;
        QByteArray bytes;
        // Reads in 64 KiB pieces until read returns 0. An interrupted read is repeated, any other
        // error is raised with its errno, and Fd closes the descriptor on every exit.
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                RaiseSystemError(errno, QString());
            }
            if (n == 0)
                break;
            bytes.append(buffer, n);
        }
        step = 120;
        // An empty file skips the conversion and gives an empty string.
        return bytes.isEmpty() ? QString() : FromAnsi(bytes);
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("ReadFileToString"));
    }
}

void WriteStringToFile(const QString& text, const QString& path) {
    int step = 0;
    try {
        step = 100;
        // O_TRUNC empties an existing file first, so empty text leaves a zero-length file; a new
        // file gets 0666 less the umask.
        Fd fd(OpenNoIntr(Native(LocalPath(path)), O_WRONLY | O_CREAT | O_TRUNC, 0666));
        if (!fd.valid())
            RaiseSystemError(errno, QString());
        step = 110;
        if (!text.isEmpty()) {
            const QByteArray bytes = ToAnsi(text);
            if (!WriteAll(fd.get(), bytes.constData(), static_cast<size_t>(bytes.size())))
                RaiseSystemError(errno, QString());
        }
        step = 120;
        // Closing here lets a failing close be raised; on earlier exits Fd closes without a
        // report.
        if (fd.close() != 0)
            RaiseSystemError(errno, QString());
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("WriteStringToFile"));
    }
}

QStringList CollectFileNamesInFolder(const QString& folder, const QString& mask, bool recurse, bool fullPaths) {
    int step = 0;
    try {
        step = 100;
        // With fullPaths the start is made absolute first, so every path CollectInFolder appends
        // is absolute too.
        QString start = LocalPath(folder);
        if (fullPaths)
            start = GetAbsoluteFileName(start);
        step = 110;
        // CollectInFolder forms each path as folder + name, so the start has to end with "/".
        start = WithTrailingSlash(start);
        QStringList result;
        step = 120;
        CollectInFolder(start, QString(), mask, recurse, fullPaths, result);
        return result;
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("CollectFileNamesInFolder"));
    }
}

bool CreateFolderWithAnyDeep(const QString& path, QString& errorText) {
    int step = 0;
    try {
        step = 100;
        errorText.clear();
        const QString slashed = LocalPath(path);
        if (IsFolderExists(slashed))
            return true;
        step = 110;
        QString root, rest;
        // Fails for an empty path or one that cannot be made absolute; the message quotes the
        // path.
        if (!SplitPathToRootFolderAndSubFolders(slashed, root, rest)) {
            errorText = QStringLiteral("Ошибка в имени каталога") + QStringLiteral(" (") + Quoted(slashed) +
                        QStringLiteral(").");
            return false;
        }
        step = 120;
        // Only "/" is a root here; a Windows drive root ("C:/") never exists.
        if (!root.startsWith(kSlash) || !IsFolderExists(root)) {
            errorText = QStringLiteral("Ошибочно задан или не существует диск или корневой каталог") +
                        QStringLiteral(" (") + Quoted(slashed) + QStringLiteral(").");
            return false;
        }
        step = 130;
        // Example: "/a/b/c" with only "/a" present gives root "/" and rest "a/b/c"; current then
        // goes "/a/" (exists, skipped), "/a/b/" (made), "/a/b/c/" (made).
        QString current = WithTrailingSlash(root);
        if (rest.startsWith(kSlash))
            rest.remove(0, 1);
        if (rest.endsWith(kSlash))
            rest.chop(1);
        step = 140;
        for (const QString& part : rest.split(kSlash)) {
            current += part + kSlash;
            if (IsFolderExists(current))
                continue;
            step = 150;
            if (!MakeFolder(current)) {
                // errno is saved first, since IsFolderExists below can change it.
                const int code = errno;
                // A level made by someone else since the check is there all the same.
                if (code != EEXIST || !IsFolderExists(current)) {
                    errorText = QStringLiteral("Ошибка создания каталога") + QLatin1Char(' ') + Quoted(current) +
                                QStringLiteral(": ") + kCrLf + SystemErrorMessage(code);
                    return false;
                }
            }
            // Back to the loop's step, so a failure in the next level's check is reported under
            // 140, not 150.
            step = 140;
        }
        return true;
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("CreateFolderWithAnyDeep"));
    }
}

void ClearReadOnlyAttributeFromFile(const QString& path) {
    int step = 0;
    try {
        step = 100;
        // The bytes are made once, so lstat and chmod name the same path.
        const QByteArray native = Native(LocalPath(path));
        // lstat: a link has no attribute of its own, and the file it points
        // to is not this path's business.
        struct stat st {};
        // A missing path returns without error.
        if (::lstat(native.constData(), &st) != 0 || S_ISLNK(st.st_mode))
            return;
        // Example: mode 0444 has no write bit and becomes 0644, while 0640 already has the owner's
        // and stays. Masking with 07777 drops the file-type bits and keeps setuid, setgid and
        // sticky.
        step = 110;
        // Read-only is a file nobody may write to; the owner alone gets the
        // permission back, nothing else changes. A failure shows in what follows.
        if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
            ::chmod(native.constData(), (st.st_mode & 07777) | S_IWUSR);
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("ClearReadOnlyAttributeFromFile"));
    }
}

void DeleteFile(const QString& path, bool ignoreErrors) {
    int step = 0;
    try {
        step = 100;
        const QString slashed = LocalPath(path);
        ClearReadOnlyAttributeFromFile(slashed);
        step = 110;
        // unlink removes a link itself, never what it points to; with ignoreErrors any failure
        // passes silently, a missing file included.
        if (::unlink(Native(slashed).constData()) != 0 && !ignoreErrors) {
            // errno is read at once because building the message below may change it.
            const int code = errno;
            step = 120;
            RaiseSystemError(code, QStringLiteral("Ошибка при удалении файла") + QLatin1Char(' ') + Quoted(slashed) +
                                       QLatin1Char(':') + kCrLf);
        }
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("DeleteFile"));
    }
}

void CopyFile(const QString& source, const QString& destination, bool failIfExists) {
    int step = 0;
    try {
        step = 100;
        const QString from = LocalPath(source);
        const QString to = LocalPath(destination);
        const QByteArray nativeFrom = Native(from);
        const QByteArray nativeTo = Native(to);
        // Every failure below is raised through this message with the system code, under the step
        // reached.
        const auto fail = [&](int code) {
            RaiseSystemError(code, QStringLiteral("Ошибка при копировании файла") + QLatin1Char(' ') + Quoted(from) +
                                       QStringLiteral(" в файл ") + Quoted(to) + QLatin1Char(':'));
        };

        step = 110;
        // The source is opened before anything happens to the destination, so
        // a copy that cannot take place leaves an existing destination alone.
        Fd in(OpenNoIntr(nativeFrom, O_RDONLY));
        if (!in.valid())
            fail(errno);
        struct stat sourceStat {};
        if (::fstat(in.get(), &sourceStat) != 0)
            fail(errno);
        // A folder can be opened read-only, so it is refused here by its type, with EISDIR.
        if (S_ISDIR(sourceStat.st_mode))
            fail(EISDIR);

        step = 120;
        // With failIfExists nothing is deleted; O_EXCL below makes the open fail with EEXIST when
        // the destination exists.
        if (failIfExists) {
            ClearReadOnlyAttributeFromFile(to);
        } else {
            struct stat destinationStat {};
            // stat follows links, so a destination that is a link to the source, or another hard
            // link of it, shows the same device and inode.
            if (::stat(nativeTo.constData(), &destinationStat) == 0) {
                // Deleting the destination when it is the source itself would
                // lose the file.
                if (destinationStat.st_dev == sourceStat.st_dev && destinationStat.st_ino == sourceStat.st_ino)
                    fail(EINVAL);
                step = 130;
                // Errors are ignored here; if the old file stays, the O_TRUNC open below truncates
                // and reuses it or fails.
                DeleteFile(to, true);
            }
        }

        step = 140;
        const int createFlags = O_WRONLY | O_CREAT | (failIfExists ? O_EXCL : O_TRUNC);
        // Created with 0600, so only the owner can open the copy while it is being written; the
        // source's permissions are applied after the data.
        Fd out(OpenNoIntr(nativeTo, createFlags, 0600));
        if (!out.valid())
            fail(errno);

        step = 150;
        // A partial copy is closed and unlinked before the error is raised.
        const auto failAndRemove = [&](int code) {
            out.close();
            ::unlink(nativeTo.constData());
            fail(code);
        };
        char buffer[65536];
        for (;;) {
            const ssize_t n = ::read(in.get(), buffer, sizeof buffer);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                failAndRemove(errno);
            }
            if (n == 0)
                break;
            if (!WriteAll(out.get(), buffer, static_cast<size_t>(n)))
                failAndRemove(errno);
        }

        step = 160;
        // The copy carries the source's permissions and modification time, as
        // a copy on Windows carries its attributes and write time.
        const timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
        ::futimens(out.get(), times);
        ::fchmod(out.get(), sourceStat.st_mode & 0777);
        // A failing close can mean data did not reach the file, so the copy is unlinked and the
        // error raised.
        if (out.close() != 0) {
            const int code = errno;
            ::unlink(nativeTo.constData());
            fail(code);
        }
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("CopyFile"));
    }
}

}  // namespace nv::mNVFiles
