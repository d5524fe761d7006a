#pragma once
// The registry store: the keys and typed values the program's settings and
// component registrations live in, kept in .reg files (RegFile.h), one per root:
//
//   HKEY_CURRENT_USER    $XDG_CONFIG_HOME/nvregistry/HKEY_CURRENT_USER.reg (~/.config when unset)
//   HKEY_LOCAL_MACHINE   /etc/nvregistry/HKEY_LOCAL_MACHINE.reg
//   HKEY_CLASSES_ROOT    the user's Software\Classes laid over the machine's
//                        SOFTWARE\Classes: a key the user has wins; writes go to
//                        the user's key when it exists, else to the machine's.
//
// NV_REGISTRY_DIR, when set, holds both files instead (tests, the demo).
//
// Key and value names are case-insensitive and keep the case they were created
// with. Every write re-reads the file under a lock on its folder, changes it
// and replaces it atomically (temporary file + rename); every read first checks
// whether the file changed on disk, so another process's writes are seen. A
// store file that cannot be parsed is left untouched: its root reads as empty
// and refuses writes (a warning says why).
//
// The machine's software branch has one view here: a key that exists only
// under SOFTWARE\WOW6432Node (as a file exported on a 64-bit system holds the
// settings of 32-bit programs) is found through its plain path unless the
// 64-bit view is asked for.

#include "common/RegFile.h"
#include "common/RegistryValue.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace nv {

enum class RegRoot { ClassesRoot, CurrentUser, LocalMachine };

inline constexpr RegRoot HKEY_CLASSES_ROOT = RegRoot::ClassesRoot;
inline constexpr RegRoot HKEY_CURRENT_USER = RegRoot::CurrentUser;
inline constexpr RegRoot HKEY_LOCAL_MACHINE = RegRoot::LocalMachine;

// The view argument of the reading functions: bit 1 asks for the 64-bit view,
// bit 2 for the 32-bit view, none for the default view.
namespace regview {
constexpr int Default = 0;
constexpr int View64 = 1;
constexpr int View32 = 2;
}  // namespace regview

// An opened key: the root whose file holds it (CurrentUser or LocalMachine,
// never ClassesRoot) and its path in that root, as created.
struct RegKey {
    RegRoot Root = RegRoot::CurrentUser;
    QString Path;
};

// "HKEY_CURRENT_USER" and so on.
QString RegRootName(RegRoot root);
// The root a name stands for, long or short ("HKLM"); nullopt for others.
std::optional<RegRoot> RegRootFromName(const QString& name);

// The store file of CurrentUser or LocalMachine.
QString RegStoreFilePath(RegRoot root);

// Opens an existing key for reading; nullopt when it does not exist.
std::optional<RegKey> RegOpenKey(RegRoot root, const QString& path, int view = regview::Default);

// Opens the key, creating it and its missing parents; nullopt when the store
// cannot be written.
std::optional<RegKey> RegCreateKey(RegRoot root, const QString& path);

// The value of that name (empty: the default value); nullopt when the key or
// the value is missing.
std::optional<RegistryValue> RegQueryValue(const RegKey& key, const QString& name);
std::optional<RegistryValue> RegQueryValue(RegRoot root, const QString& path, const QString& name,
                                           int view = regview::Default);

// Writes the value into the key, which must exist; false when the key is gone
// or the store cannot be written.
bool RegSetValue(const RegKey& key, const QString& name, const RegistryValue& value);
// Creates the key when needed and writes the value.
bool RegSetValue(RegRoot root, const QString& path, const QString& name, const RegistryValue& value);

// Deletes a value; true when it is gone afterwards.
bool RegDeleteValue(const RegKey& key, const QString& name);
// Deletes a key with all its subkeys; true when it is gone afterwards. Through
// ClassesRoot it deletes the key from the user's and the machine's classes.
bool RegDeleteKey(RegRoot root, const QString& path);

// Names of the key's subkeys (sorted, ignoring case) and values (in the order they were created).
QStringList RegSubKeyNames(const RegKey& key);
QStringList RegValueNames(const RegKey& key);

// Applies a .reg file (either syntax; keys under HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE or HKEY_CLASSES_ROOT, long or short names) to the store,
// deletion lines included. Nothing is applied when the file cannot be read or
// parsed, or names another root; false and a reason then.
bool RegImportFile(const QString& filePath, QString* error = nullptr);

// Writes the key and its subkeys (the whole root when path is empty) as a .reg
// file. False when the key is missing or the file cannot be written.
bool RegExportKey(RegRoot root, const QString& path, const QString& filePath,
                  RegFileFormat format = RegFileFormat::Version5);

}  // namespace nv
