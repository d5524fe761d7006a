#pragma once
// Paths, files and folders (module mNVFiles).
//
// "/" is the separator. A path given to these functions comes from a user,
// a descriptor or the registry and may be written on Windows: every function
// takes it as LocalPath says (as given when something is there, else with
// "\" read as "/"), so all of them agree on which file a path names. Names
// read from a folder are not such paths: work on them through FolderEntries.h,
// which never re-reads a name. Folder results end with "/". Text files are
// read and written in the ANSI code page (windows-1251).
//
// Every operation but IsFileExists/IsFolderExists on a missing path passes its
// failures on through ReRaiseError with the source "mNVFiles" and its own name
// as extra text. Missing files are not errors where the result can say so.

#include <QString>
#include <QStringList>

namespace nv::mNVFiles {

// The path as this system names the file: path itself when something exists
// there, else, when it holds a "\" (a path written on Windows), the path with
// every "\" turned into "/". A name on this system may hold a "\", so the
// path as given is tried first. The one reading of a path from a user, a
// descriptor or the registry; never applied to names read from a folder.
QString LocalPath(const QString& path);

// Wildcard match of a name against mask: "*" any run, "?" one character,
// letters compared without case; "*.*" and "*" match every name.
bool NameMatchesMask(const QString& name, const QString& mask);

// True when path names an existing file that can be opened for reading; false
// for an empty path, a folder or a missing path.
bool IsFileExists(const QString& path);

// True when path names an existing folder.
bool IsFolderExists(const QString& path);

// The parts of a path as SplitFileName cuts it.
struct FileNameParts {
    QString Folder;      // up to and including the last "/"; empty when none
    QString BaseName;    // the name without folder and extension
    QString Extension;   // what follows the last "." of the whole path, without the point
    QString FileName;    // BaseName + "." + Extension, or BaseName when Extension is empty
};

// The extension is taken after the last "." of the whole path (so a point in a
// folder name counts when the file has none), then the folder is cut at the
// last "/" of what remains.
FileNameParts SplitFileName(const QString& path);
void SplitFileName(const QString& path, QString& folder, QString& baseName, QString& extension, QString& fileName);

// The full path resolved against the current folder ("." and ".." removed, a
// trailing "/" kept); empty for an empty path or when there is no current folder.
QString GetAbsoluteFileName(const QString& path);

// The user's temporary folder with a trailing "/": $TMPDIR, else "/tmp/".
QString GetTempPath();

// The long form of an existing path: the path itself (this system has no short
// names); empty when it does not exist.
QString GetLongPathName(const QString& path);

// Splits path (made absolute) into its root and the rest below the root:
// "/" and "a/b/c" for "/a/b/c". A path written with a Windows drive ("C:\x")
// gives the root "C:/" and the rest "x"; such a root never exists here.
// False when the path is empty or cannot be made absolute.
bool SplitPathToRootFolderAndSubFolders(const QString& path, QString& root, QString& rest);

// The whole file as text, its bytes taken as windows-1251; empty for an empty file.
QString ReadFileToString(const QString& path);

// Creates the file or cuts it to zero length, then writes text in windows-1251.
void WriteStringToFile(const QString& text, const QString& path);

// Names of the files in folder matching mask ("*" and "?", letters compared
// without case as on Windows; "*.*" matches every name). With recurse the walk
// goes down every subfolder. With fullPaths the names are absolute paths,
// otherwise relative to folder ("name", "./sub/name"). Within a folder, names
// come in case-insensitive alphabetical order. A missing folder gives none.
QStringList CollectFileNamesInFolder(const QString& folder, const QString& mask, bool recurse, bool fullPaths);

// Creates the folder and every missing folder above it. False with errorText
// set when the path is unusable, its root is missing or a level cannot be created.
bool CreateFolderWithAnyDeep(const QString& path, QString& errorText);

// When the file exists and has no write permission at all, gives its owner
// the write permission (only that).
void ClearReadOnlyAttributeFromFile(const QString& path);

// Deletes the file, read-only or not. On failure, unless ignoreErrors, raises
// the system error with "Ошибка при удалении файла "<path>":" and a line break.
void DeleteFile(const QString& path, bool ignoreErrors = false);

// Copies source to destination. With failIfExists an existing destination
// makes the copy fail; without it the destination is replaced (read-only or
// not). The copy gets the source's permissions and modification time. On
// failure raises the system error with
// "Ошибка при копировании файла "<source>" в файл "<destination>":".
void CopyFile(const QString& source, const QString& destination, bool failIfExists);

}  // namespace nv::mNVFiles
