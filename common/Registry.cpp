/*
 * Keeps a registry in files. HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE are each one Version5 .reg
 * file in a store folder, and HKEY_CLASSES_ROOT is served from the Classes keys of those two. The
 * single Store keeps each root's keys in memory as a KeyMap, guarded by one mutex, and re-reads a
 * file when its stamp differs. Writes go through Commit or CommitAll: these lock the store folder,
 * re-read, let a change function edit a copy, and replace the file only when something changed.
 */
#include "common/Registry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtGlobal>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace nv {

namespace {

// Key paths are separated by backslashes, never by slashes.
const QLatin1Char kSeparator('\\');
// HKEY_CLASSES_ROOT is made of these two branches. Their spelling is what new keys under them are
// stored with.
const QString kUserClasses = QStringLiteral("Software\\Classes");
const QString kMachineClasses = QStringLiteral("SOFTWARE\\Classes");
const QString kStoreFolderName = QStringLiteral("nvregistry");

struct StoredValue {
    QString Name;
    RegistryValue Value;
};

struct StoredKey {
    QString Path;   // as created, components joined by one backslash; empty for the root itself
    QList<StoredValue> Values;
};

// Keys by their case-folded path with the separator replaced by \x01, so that
// a key's subkeys sort right after it and before its siblings.
using KeyMap = std::map<QString, StoredKey>;

// "Software\Ab" becomes "software" + \x01 + "ab". Since \x01 sorts below every printable
// character, "a\x01b" comes before "a b" and "ab", so each key's subtree is one run in the map,
// and lookups ignore case.
QString MapKey(const QString& path) {
    QString key = path.toCaseFolded();
    key.replace(kSeparator, QChar(1));
    return key;
}

// Collapses leading, trailing and doubled separators: "\A\\B\" gives "A\B".
QString NormalizedPath(const QString& path) {
    return path.split(kSeparator, Qt::SkipEmptyParts).join(kSeparator);
}

// A key or value name the store's lines can hold: no line break, no NUL.
bool IsStorableName(const QString& name) {
    return !name.contains(QLatin1Char('\r')) && !name.contains(QLatin1Char('\n')) && !name.contains(QChar(0));
}

// An empty side is dropped, so joining with the root's empty path gives the other side alone.
QString JoinPath(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    if (second.isEmpty())
        return first;
    return first + kSeparator + second;
}

// The parent of a top-level key is the root's empty path; the root itself has no parent either.
QString ParentPath(const QString& path) {
    const qsizetype cut = path.lastIndexOf(kSeparator);
    return cut < 0 ? QString() : path.left(cut);
}

// Value names compare without case, as key paths do, and the first match wins.
qsizetype IndexOfValue(const StoredKey& key, const QString& name) {
    for (qsizetype i = 0; i < key.Values.size(); ++i)
        if (key.Values[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const StoredKey* FindKey(const KeyMap& keys, const QString& path) {
    const auto it = keys.find(MapKey(path));
    return it == keys.end() ? nullptr : &it->second;
}

// Creates the root entry and every missing ancestor, each stored with its spelling as given here;
// keys that already exist keep their spelling. The final lookup uses path as given, so path must
// already be normalized, as the callers here pass it.
StoredKey& EnsureKey(KeyMap& keys, const QString& path) {
    if (keys.find(QString()) == keys.end())
        keys.emplace(QString(), StoredKey{});
    QString current;
    for (const QString& part : path.split(kSeparator, Qt::SkipEmptyParts)) {
        current = JoinPath(current, part);
        const QString mapKey = MapKey(current);
        if (keys.find(mapKey) == keys.end())
            keys.emplace(mapKey, StoredKey{current, {}});
    }
    return keys.find(MapKey(path))->second;
}

// An existing value is replaced in place and keeps its position and its stored name spelling; a
// new value is appended.
void SetValueIn(StoredKey& key, const QString& name, const RegistryValue& value) {
    const qsizetype index = IndexOfValue(key, name);
    if (index >= 0)
        key.Values[index].Value = value;
    else
        key.Values.append({name, value});
}

// Removes the key and every key below it; an empty path removes everything except the root entry.
// Adding \x01 to the prefix keeps "AB" from being taken for a subkey of "A". The result is true
// when anything was removed.
bool DeleteSubtree(KeyMap& keys, const QString& path) {
    const QString prefix = MapKey(path);
    bool removed = false;
    for (auto it = keys.begin(); it != keys.end();) {
        if (it->first == prefix || (prefix.isEmpty() && !it->first.isEmpty()) ||
            it->first.startsWith(prefix + QChar(1))) {
            it = keys.erase(it);
            removed = true;
        } else {
            ++it;
        }
    }
    return removed;
}

// Applies one key of a .reg file whose root has been taken off its path.
void ApplyKey(KeyMap& keys, const QString& path, const RegFileKey& key) {
    // The values listed under a deleted key are ignored.
    if (key.Delete) {
        if (!path.isEmpty())   // a root itself is never deleted
            DeleteSubtree(keys, path);
        return;
    }
    StoredKey& stored = EnsureKey(keys, path);
    for (const RegFileValue& value : key.Values) {
        if (value.Delete) {
            const qsizetype index = IndexOfValue(stored, value.Name);
            if (index >= 0)
                stored.Values.removeAt(index);
        } else {
            SetValueIn(stored, value.Name, value.Value);
        }
    }
}

// Splits "HKEY_CURRENT_USER\Software\X" into its root and "Software\X".
bool SplitRoot(const QString& fullPath, RegRoot& root, QString& path) {
    // The root is the first component, in any case and in long or short form (HKCU). A bare root
    // gives an empty path.
    const QString normalized = NormalizedPath(fullPath);
    const qsizetype cut = normalized.indexOf(kSeparator);
    const std::optional<RegRoot> found = RegRootFromName(cut < 0 ? normalized : normalized.left(cut));
    if (!found)
        return false;
    root = *found;
    path = cut < 0 ? QString() : normalized.mid(cut + 1);
    return true;
}

// Keys come out in map order, each followed by its subkeys; underPath selects one subtree, and an
// empty one selects all.
RegFileContent ContentOf(RegRoot root, const KeyMap& keys, const QString& underPath) {
    RegFileContent content;
    const QString prefix = MapKey(underPath);
    for (const auto& [mapKey, key] : keys) {
        if (!(prefix.isEmpty() || mapKey == prefix || mapKey.startsWith(prefix + QChar(1))))
            continue;
        if (key.Path.isEmpty() && key.Values.isEmpty())
            continue;   // the root itself, written only when it holds values
        RegFileKey out;
        out.Path = JoinPath(RegRootName(root), key.Path);
        for (const StoredValue& value : key.Values)
            out.Values.append({value.Name, false, value.Value});
        content.Keys.append(out);
    }
    return content;
}

// When NV_REGISTRY_DIR is set, it holds both roots' files. Otherwise the machine's file lives
// under /etc and the user's under XDG_CONFIG_HOME (only when that is absolute) or ~/.config.
QString StoreFolder(RegRoot root) {
    const QString relocated = qEnvironmentVariable("NV_REGISTRY_DIR");
    if (!relocated.isEmpty())
        return relocated;
    if (root == RegRoot::LocalMachine)
        return QStringLiteral("/etc/") + kStoreFolderName;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QLatin1Char('/') + kStoreFolderName;
}

// What tells that a file changed on disk.
struct FileStamp {
    bool Exists = false;
    dev_t Device = 0;
    ino_t Inode = 0;
    off_t Size = 0;
    timespec Modified{};

    // Device and inode catch a file replaced by a rename, while size and nanosecond time catch a
    // file rewritten in place.
    static FileStamp Of(const struct stat& st) {
        return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim};
    }
    bool operator==(const FileStamp& other) const {
        return Exists == other.Exists && Device == other.Device && Inode == other.Inode && Size == other.Size &&
               Modified.tv_sec == other.Modified.tv_sec && Modified.tv_nsec == other.Modified.tv_nsec;
    }
};

// A path that cannot be stat'ed gives a stamp with Exists false, and any two such stamps are
// equal.
FileStamp StampOfPath(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return FileStamp::Of(st);
}

// The contents of one root's file as last read.
struct RootFile {
    explicit RootFile(RegRoot root) : Root(root) {}
    RegRoot Root;
    QString Path;
    FileStamp Stamp;
    bool Loaded = false;
    bool Broken = false;   // unreadable or unparsable: reads see nothing, writes are refused
    KeyMap Keys;
};

// A change function's answer: None leaves the file as it is, Done writes it, and Refused fails the
// whole commit.
enum class Change { None, Done, Refused };

class Store {
public:
    // Never destroyed, so that code running at process exit can still read.
    static Store& Instance() {
        static Store* store = new Store;
        return *store;
    }

    std::mutex Mutex;

    // Every root but the machine maps to the user's file, HKEY_CLASSES_ROOT included.
    RootFile& File(RegRoot root) { return root == RegRoot::LocalMachine ? machine_ : user_; }

    // Re-reads the root's file when it moved (NV_REGISTRY_DIR changed) or
    // changed on disk. Called with Mutex held.
    RootFile& Fresh(RegRoot root) {
        RootFile& file = File(root);
        const QString path = RegStoreFilePath(root);
        const FileStamp stamp = StampOfPath(path);
        // When the path and the stamp are unchanged, the kept keys are used without reading the
        // file.
        if (file.Loaded && file.Path == path && file.Stamp == stamp)
            return file;
        file.Path = path;
        file.Stamp = stamp;
        file.Loaded = true;
        // The state is reset before reading. A missing file then gives an empty, writable root,
        // and a failed read leaves the root Broken with no keys.
        file.Broken = false;
        file.Keys.clear();
        if (!stamp.Exists)
            return file;

        QFile in(path);
        if (!in.open(QIODevice::ReadOnly)) {
            file.Broken = true;
            qWarning("Registry store %s cannot be read: %s", qPrintable(path), qPrintable(in.errorString()));
            return file;
        }
        struct stat st {};
        // The stamp is taken again from the opened file, so it describes the bytes actually read
        // even if the file was replaced after the stat.
        if (::fstat(in.handle(), &st) == 0)
            file.Stamp = FileStamp::Of(st);
        RegFileContent content;
        QString error;
        if (!ParseRegFile(in.readAll(), content, &error)) {
            file.Broken = true;
            qWarning("Registry store %s is damaged and is left as it is (%s)", qPrintable(path), qPrintable(error));
            return file;
        }
        // The root entry exists even when the file holds no key for it.
        EnsureKey(file.Keys, QString());
        for (const RegFileKey& key : content.Keys) {
            RegRoot keyRoot;
            QString keyPath;
            // A key of another root in this file is skipped with a warning and not applied.
            if (!SplitRoot(key.Path, keyRoot, keyPath) || keyRoot != root) {
                qWarning("Registry store %s: key [%s] does not belong to %s and is ignored", qPrintable(path),
                         qPrintable(key.Path), qPrintable(RegRootName(root)));
                continue;
            }
            ApplyKey(file.Keys, keyPath, key);
        }
        return file;
    }

    // Changes the root's file: under an exclusive lock on its folder, re-reads
    // it, lets change edit a copy of the keys and, when it changed anything,
    // replaces the file atomically. Called with Mutex held.
    bool Commit(RegRoot root, const std::function<Change(KeyMap&)>& change) {
        return CommitAll({{root, change}});
    }

    // Commit over several roots, all or nothing: every root is locked, read,
    // changed and written to its temporary file before the first file is
    // replaced; a root that is damaged, refuses the change or cannot be
    // written leaves every file as it was. Called with Mutex held.
    bool CommitAll(const QList<std::pair<RegRoot, std::function<Change(KeyMap&)>>>& changes,
                   RegRoot* failedRoot = nullptr) {
        // These are the descriptors of the locked folders; unlockAll releases them on every
        // return.
        QList<int> locks;
        QStringList lockedFolders;
        auto unlockAll = [&] {
            for (int fd : locks) {
                ::flock(fd, LOCK_UN);
                ::close(fd);
            }
        };
        auto fail = [&](RegRoot root) {
            if (failedRoot)
                *failedRoot = root;
            unlockAll();
            return false;
        };
        // Both roots may live in one folder (NV_REGISTRY_DIR): it is locked once.
        for (const auto& [root, change] : changes) {
            const QString folder = StoreFolder(root);
            if (lockedFolders.contains(folder))
                continue;
            // mkpath also creates missing parents. The lock is taken on the folder because
            // QSaveFile replaces the file, and a lock on the file itself would stay with the
            // replaced one.
            if (!QDir().mkpath(folder)) {
                qWarning("Registry store folder %s cannot be created", qPrintable(folder));
                return fail(root);
            }
            const int lockFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (lockFd < 0)
                return fail(root);
            // Blocks until the exclusive lock is held and retries when a signal interrupts the
            // wait.
            while (::flock(lockFd, LOCK_EX) != 0 && errno == EINTR) {
            }
            locks.append(lockFd);
            lockedFolders.append(folder);
        }

        struct Prepared {
            RootFile* file;
            KeyMap keys;
            std::unique_ptr<QSaveFile> out;
        };
        std::vector<Prepared> prepared;
        for (const auto& [root, change] : changes) {
            // Fresh runs after the lock is held, so the change sees the file as other processes
            // last committed it.
            RootFile& file = Fresh(root);
            if (file.Broken)
                return fail(root);
            KeyMap keys = file.Keys;
            // Makes sure the root entry exists, so that the change and ContentOf can rely on it.
            EnsureKey(keys, QString());
            const Change result = change(keys);
            if (result == Change::Refused)
                return fail(root);
            // With None, nothing is written for this root, and the other roots still go on.
            if (result == Change::None)
                continue;
            // The whole root is written again on every change, in Version5.
            const QByteArray bytes = WriteRegFile(ContentOf(root, keys, QString()), RegFileFormat::Version5);
            // The store is never written in a form it cannot read back.
            RegFileContent check;
            QString why;
            if (!ParseRegFile(bytes, check, &why)) {
                qWarning("Registry store %s: the change is refused, it would not read back (%s)",
                         qPrintable(file.Path), qPrintable(why));
                return fail(root);
            }
            // The bytes go to QSaveFile's temporary file; the real file is untouched until commit.
            auto out = std::make_unique<QSaveFile>(file.Path);
            if (!out->open(QIODevice::WriteOnly) || out->write(bytes) != bytes.size()) {
                qWarning("Registry store %s cannot be written: %s", qPrintable(file.Path), qPrintable(out->errorString()));
                return fail(root);
            }
            prepared.push_back({&file, std::move(keys), std::move(out)});
        }
        // The files are replaced in the order the changes were given. After each one, the kept
        // keys and stamp follow the new file, so the next Fresh does not re-read it.
        for (Prepared& p : prepared) {
            if (!p.out->commit()) {
                qWarning("Registry store %s cannot be written: %s", qPrintable(p.file->Path),
                         qPrintable(p.out->errorString()));
                return fail(p.file->Root);
            }
            p.file->Keys = std::move(p.keys);
            p.file->Stamp = StampOfPath(p.file->Path);
        }
        unlockAll();
        return true;
    }

    // The root's empty path opens unless the file is Broken. Any other path opens only when
    // stored, and the returned key carries the stored spelling of the path.
    std::optional<RegKey> OpenIn(RegRoot root, const QString& path) {
        const RootFile& file = Fresh(root);
        if (path.isEmpty() && !file.Broken)
            return RegKey{root, QString()};
        if (const StoredKey* key = FindKey(file.Keys, path))
            return RegKey{root, key->Path};
        return std::nullopt;
    }

    // Where a write through HKEY_CLASSES_ROOT goes: the user's classes when
    // the key or its nearest existing parent is there, else the machine's.
    RegKey ClassesTarget(const QString& path) {
        // Walks from the key up to its top-level ancestor. A user key found first wins; a machine
        // key found first, or reaching the top, chooses the machine. For "A\B" with only
        // Software\Classes\A in the user's file, the write goes to the user's
        // Software\Classes\A\B.
        for (QString probe = path; !probe.isEmpty(); probe = ParentPath(probe)) {
            if (FindKey(Fresh(RegRoot::CurrentUser).Keys, JoinPath(kUserClasses, probe)))
                return {RegRoot::CurrentUser, JoinPath(kUserClasses, path)};
            if (FindKey(Fresh(RegRoot::LocalMachine).Keys, JoinPath(kMachineClasses, probe)))
                break;
        }
        return {RegRoot::LocalMachine, JoinPath(kMachineClasses, path)};
    }

private:
    RootFile user_ = RootFile(RegRoot::CurrentUser);
    RootFile machine_ = RootFile(RegRoot::LocalMachine);
};

// The 32-bit programs' counterpart of a key of the machine's software branch.
std::optional<QString> Wow6432Path(const QString& path) {
    // "SOFTWARE\X" gives "SOFTWARE\WOW6432Node\X", keeping the given spelling of SOFTWARE. Keys
    // outside SOFTWARE, or already under WOW6432Node or Classes, have no counterpart.
    const QString software = QStringLiteral("SOFTWARE\\");
    if (!path.startsWith(software, Qt::CaseInsensitive))
        return std::nullopt;
    const QString rest = path.mid(software.size());
    if (rest.startsWith(QStringLiteral("WOW6432Node"), Qt::CaseInsensitive) ||
        rest.startsWith(QStringLiteral("Classes"), Qt::CaseInsensitive))
        return std::nullopt;
    return path.left(software.size()) + QStringLiteral("WOW6432Node\\") + rest;
}

}  // namespace

QString RegRootName(RegRoot root) {
    switch (root) {
    case RegRoot::ClassesRoot:
        return QStringLiteral("HKEY_CLASSES_ROOT");
    case RegRoot::CurrentUser:
        return QStringLiteral("HKEY_CURRENT_USER");
    case RegRoot::LocalMachine:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    }
    return {};
}

std::optional<RegRoot> RegRootFromName(const QString& name) {
    // Case and surrounding blanks do not matter: " hkcu " gives CurrentUser.
    const QString upper = name.trimmed().toUpper();
    if (upper == QLatin1String("HKEY_CLASSES_ROOT") || upper == QLatin1String("HKCR"))
        return RegRoot::ClassesRoot;
    if (upper == QLatin1String("HKEY_CURRENT_USER") || upper == QLatin1String("HKCU"))
        return RegRoot::CurrentUser;
    if (upper == QLatin1String("HKEY_LOCAL_MACHINE") || upper == QLatin1String("HKLM"))
        return RegRoot::LocalMachine;
    return std::nullopt;
}

QString RegStoreFilePath(RegRoot root) {
    // HKEY_CLASSES_ROOT maps to the user's file. Each file is named after its root, as in
    // HKEY_CURRENT_USER.reg.
    const RegRoot fileRoot = root == RegRoot::LocalMachine ? RegRoot::LocalMachine : RegRoot::CurrentUser;
    return StoreFolder(fileRoot) + QLatin1Char('/') + RegRootName(fileRoot) + QStringLiteral(".reg");
}

std::optional<RegKey> RegOpenKey(RegRoot root, const QString& path, int view) {
    const QString normalized = NormalizedPath(path);
    Store& store = Store::Instance();
    std::lock_guard lock(store.Mutex);
    // For HKEY_CLASSES_ROOT, the user's Classes key wins over the machine's.
    switch (root) {
    case RegRoot::ClassesRoot:
        if (auto key = store.OpenIn(RegRoot::CurrentUser, JoinPath(kUserClasses, normalized)))
            return key;
        return store.OpenIn(RegRoot::LocalMachine, JoinPath(kMachineClasses, normalized));
    case RegRoot::LocalMachine: {
        const std::optional<QString> wow = Wow6432Path(normalized);
        // View32 tries the WOW6432Node key before the plain one, and without View64 that key is
        // also the fallback. With neither bit set, a missing "SOFTWARE\X" next to a present
        // "SOFTWARE\WOW6432Node\X" opens the latter; with View64 alone it opens nothing.
        if (wow && (view & regview::View32))
            if (auto key = store.OpenIn(root, *wow))
                return key;
        if (auto key = store.OpenIn(root, normalized))
            return key;
        if (wow && !(view & regview::View64))
            return store.OpenIn(root, *wow);
        return std::nullopt;
    }
    case RegRoot::CurrentUser:
        return store.OpenIn(root, normalized);
    }
    return std::nullopt;
}

std::optional<RegKey> RegCreateKey(RegRoot root, const QString& path) {
    const QString normalized = NormalizedPath(path);
    // A path holding a line break or NUL is refused, because the store's lines could not hold it.
    if (!IsStorableName(normalized))
        return std::nullopt;
    Store& store = Store::Instance();
    std::lock_guard lock(store.Mutex);
    // A Classes key is created where ClassesTarget points.
    RegKey target = root == RegRoot::ClassesRoot ? store.ClassesTarget(normalized) : RegKey{root, normalized};
    const bool ok = store.Commit(target.Root, [&](KeyMap& keys) {
        // An existing key leaves the file unwritten, and the returned key carries its stored
        // spelling.
        if (const StoredKey* existing = FindKey(keys, target.Path)) {
            target.Path = existing->Path;
            return Change::None;
        }
        EnsureKey(keys, target.Path);
        return Change::Done;
    });
    if (!ok)
        return std::nullopt;
    return target;
}

std::optional<RegistryValue> RegQueryValue(const RegKey& key, const QString& name) {
    Store& store = Store::Instance();
    std::lock_guard lock(store.Mutex);
    // The value is read from the file that the key's root names. The key is not opened again, so a
    // key deleted in the meantime gives no value.
    const StoredKey* stored = FindKey(store.Fresh(key.Root).Keys, key.Path);
    if (!stored)
        return std::nullopt;
    const qsizetype index = IndexOfValue(*stored, name);
    if (index < 0)
        return std::nullopt;
    return stored->Values[index].Value;
}

std::optional<RegistryValue> RegQueryValue(RegRoot root, const QString& path, const QString& name, int view) {
    const std::optional<RegKey> key = RegOpenKey(root, path, view);
    if (!key)
        return std::nullopt;
    return RegQueryValue(*key, name);
}

bool RegSetValue(const RegKey& key, const QString& name, const RegistryValue& value) {
    // A value name must fit on one line of the store, just as key paths must.
    if (!IsStorableName(name))
        return false;
    Store& store = Store::Instance();
    std::lock_guard lock(store.Mutex);
    return store.Commit(key.Root, [&](KeyMap& keys) {
        auto it = keys.find(MapKey(key.Path));
        // Writing into a key deleted since it was opened fails rather than creating the key again.
        if (it == keys.end())
            return Change::Refused;
        const qsizetype index = IndexOfValue(it->second, name);
        // When an equal value is already stored, the file is left untouched.
        if (index >= 0 && it->second.Values[index].Value == value)
            return Change::None;
        SetValueIn(it->second, name, value);
        return Change::Done;
    });
}

bool RegSetValue(RegRoot root, const QString& path, const QString& name, const RegistryValue& value) {
    const std::optional<RegKey> key = RegCreateKey(root, path);
    // Creates the key and its parents first, then sets the value.
    return key && RegSetValue(*key, name, value);
}

bool RegDeleteValue(const RegKey& key, const QString& name) {
    Store& store = Store::Instance();
    std::lock_guard lock(store.Mutex);
    const StoredKey* current = FindKey(store.Fresh(key.Root).Keys, key.Path);
    // Nothing to delete counts as success, with no lock taken and nothing written. The same check
    // is repeated inside the commit, against the file as re-read under the lock.
    if (!current || IndexOfValue(*current, name) < 0)
        return true;
    return store.Commit(key.Root, [&](KeyMap& keys) {
        auto it = keys.find(MapKey(key.Path));
        if (it == keys.end())
            return Change::None;
        const qsizetype index = IndexOfValue(it->second, name);
        if (index < 0)
            return Change::None;
        it->second.Values.removeAt(index);
        return Change::Done;
    });
}

bool RegDeleteKey(RegRoot root, const QString& path) {
    const QString normalized = NormalizedPath(path);
    // A root itself cannot be deleted.
    if (normalized.isEmpty())
        return false;
    QList<RegKey> targets;
    // Under HKEY_CLASSES_ROOT, the key is deleted from both Classes branches.
    if (root == RegRoot::ClassesRoot)
        targets = {{RegRoot::CurrentUser, JoinPath(kUserClasses, normalized)},
                   {RegRoot::LocalMachine, JoinPath(kMachineClasses, normalized)}};
    else
        targets = {{root, normalized}};

    Store& store = Store::Instance();
    std::lock_guard lock(store.Mutex);
    bool ok = true;
    for (const RegKey& target : targets) {
        // A root that does not hold the key is not touched (the machine's file may not be writable).
        if (!FindKey(store.Fresh(target.Root).Keys, target.Path))
            continue;
        // ok stands to the right of &&, so every target is tried even after one has failed.
        ok = store.Commit(target.Root, [&](KeyMap& keys) {
            return DeleteSubtree(keys, target.Path) ? Change::Done : Change::None;
        }) && ok;
    }
    return ok;
}

QStringList RegSubKeyNames(const RegKey& key) {
    Store& store = Store::Instance();
    std::lock_guard lock(store.Mutex);
    QStringList names;
    // Only direct children are listed: keys whose parent path equals key.Path, compared without
    // case; the root entry is skipped.
    for (const auto& [mapKey, stored] : store.Fresh(key.Root).Keys)
        if (!mapKey.isEmpty() && ParentPath(stored.Path).compare(key.Path, Qt::CaseInsensitive) == 0)
            names.append(stored.Path.mid(stored.Path.lastIndexOf(kSeparator) + 1));
    return names;
}

QStringList RegValueNames(const RegKey& key) {
    Store& store = Store::Instance();
    std::lock_guard lock(store.Mutex);
    QStringList names;
    // Names come in stored order, and a missing key gives an empty list.
    if (const StoredKey* stored = FindKey(store.Fresh(key.Root).Keys, key.Path))
        for (const StoredValue& value : stored->Values)
            names.append(value.Name);
    return names;
}

bool RegImportFile(const QString& filePath, QString* error) {
    auto fail = [&](const QString& why) {
        // Every failure message starts with the file's path.
        if (error)
            *error = filePath + QStringLiteral(": ") + why;
        return false;
    };
    QFile in(filePath);
    if (!in.open(QIODevice::ReadOnly))
        return fail(in.errorString());
    RegFileContent content;
    QString why;
    if (!ParseRegFile(in.readAll(), content, &why))
        return fail(why);

    Store& store = Store::Instance();
    std::lock_guard lock(store.Mutex);
    QList<std::pair<QString, RegFileKey>> userKeys;
    QList<std::pair<QString, RegFileKey>> machineKeys;
    for (const RegFileKey& key : content.Keys) {
        RegRoot root;
        QString path;
        // Any key outside the three roots fails the whole import before anything is written.
        if (!SplitRoot(key.Path, root, path))
            return fail(QStringLiteral("key [%1] is not under HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or "
                                       "HKEY_CLASSES_ROOT")
                            .arg(key.Path));
        if (key.Delete && path.isEmpty())
            return fail(QStringLiteral("the root [-%1] cannot be deleted").arg(key.Path));
        RegKey target{root, path};
        if (root == RegRoot::ClassesRoot)
            target = store.ClassesTarget(path);
        (target.Root == RegRoot::LocalMachine ? machineKeys : userKeys).append({target.Path, key});
    }
    QList<std::pair<RegRoot, std::function<Change(KeyMap&)>>> changes;
    // The user's file comes first, then the machine's. A root with no keys is not committed, so
    // its file need not be writable.
    for (const auto& [root, keys] : {std::pair{RegRoot::CurrentUser, userKeys}, std::pair{RegRoot::LocalMachine, machineKeys}}) {
        if (keys.isEmpty())
            continue;
        // Copied by name: clang before 16 cannot capture a structured binding.
        changes.append({root, [keys = keys](KeyMap& stored) {
                            for (const auto& [path, key] : keys)
                                ApplyKey(stored, path, key);
                            // The answer is Done even when nothing changed, so each root with keys
                            // is rewritten.
                            return Change::Done;
                        }});
    }
    // CommitAll sets this to the root that failed, and the message names that root's file.
    RegRoot failed = RegRoot::CurrentUser;
    if (!store.CommitAll(changes, &failed))
        return fail(QStringLiteral("the registry store %1 cannot be written; nothing was imported")
                        .arg(RegStoreFilePath(failed)));
    return true;
}

bool RegExportKey(RegRoot root, const QString& path, const QString& filePath, RegFileFormat format) {
    // The key is opened with RegOpenKey's default view, and the export covers that key and its
    // subtree in the root that holds it.
    const std::optional<RegKey> key = RegOpenKey(root, path);
    if (!key)
        return false;
    QByteArray bytes;
    {
        Store& store = Store::Instance();
        std::lock_guard lock(store.Mutex);
        // The keys are gathered under the mutex, and the file is written after the mutex is
        // released.
        bytes = WriteRegFile(ContentOf(key->Root, store.Fresh(key->Root).Keys, key->Path), format);
    }
    QSaveFile out(filePath);
    // QSaveFile leaves an existing file as it was unless every step succeeds.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

}  // namespace nv
