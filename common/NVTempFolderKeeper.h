#pragma once
// Owns one uniquely named temporary folder for its lifetime: creating a
// keeper creates the folder "<temp>/nv<six characters>/", destroying it
// removes the files in the folder and the folder itself. Holders that share a
// keeper share it by std::shared_ptr; the folder goes with the last one.

#include <QString>

namespace nv {

class NVTempFolderKeeper {
public:
    // Creates the folder; raises (source "NVTempFolderKeeper") when it cannot.
    NVTempFolderKeeper();
    // Removes the folder's files and the folder; every failure is ignored, and
    // a folder that still holds a subfolder stays.
    ~NVTempFolderKeeper();

    NVTempFolderKeeper(const NVTempFolderKeeper&) = delete;
    NVTempFolderKeeper& operator=(const NVTempFolderKeeper&) = delete;

    // The folder's full path with a trailing "/".
    const QString& FolderName() const { return folderName_; }

    // count characters drawn from "0123456789abcdefghijklmnopqrstuvwxyz".
    static QString GetRandomString(int count);
    // Creates a new folder under the user's temporary folder and returns its
    // path: five tries with fresh names, then a sixth whose failure is raised.
    static QString CreateTempFolder();
    // Deletes the files in folder, then the folder; ignores every failure.
    static void RemoveTempFolder(const QString& folder) noexcept;

private:
    QString folderName_;
};

}  // namespace nv
