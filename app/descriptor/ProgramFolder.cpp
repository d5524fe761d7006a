/*
 * Finds the program folder in a fixed order: the environment variable, then the executable's
 * folder when it holds the plain descriptor, then the installed share folder. File names in that
 * folder are matched without regard to case, and every folder returned ends with a slash.
 */
#include "app/descriptor/ProgramFolder.h"

#include "common/TextPieces.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <filesystem>
#include <system_error>

namespace nv {

namespace {

QString ExecutableFolder() {
    std::error_code ec;
    // On Linux this link names the running executable; when it cannot be read, the current folder
    // is used instead.
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return WithTrailingSlash(QDir::currentPath());
    return WithTrailingSlash(QString::fromStdString(exe.parent_path().string()));
}

bool HasEntryNoCase(const QString& folder, const QString& name) {
    return QFileInfo::exists(FindFileNoCase(folder, name));
}

}  // namespace

QString ProgramFolder() {
    const QString fromEnvironment = qEnvironmentVariable("ATREVO_PROGRAM_DIR");
    if (!fromEnvironment.isEmpty())
        return WithTrailingSlash(fromEnvironment);

    const QString exeFolder = ExecutableFolder();
    if (HasEntryNoCase(exeFolder, QStringLiteral("descload.xml")))
        return exeFolder;

    // cleanPath folds the "..": "/opt/app/bin/" gives "/opt/app/share/NV_Atrevo/".
    const QString installed = WithTrailingSlash(QDir::cleanPath(exeFolder + QStringLiteral("../share/NV_Atrevo")));
    if (QFileInfo(installed).isDir())
        return installed;
    return exeFolder;
}

QString FindFileNoCase(const QString& folder, const QString& name) {
    const QString base = WithTrailingSlash(folder);
    // An exact match, or an empty name, needs no listing of the folder.
    if (name.isEmpty() || QFileInfo::exists(base + name))
        return base + name;
    // Hidden and system entries are listed too, so that a name beginning with "." can still be
    // matched.
    const QStringList entries = QDir(base).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return base + entry;
    }
    // With no match the name is given as asked, so the path then names no existing entry.
    return base + name;
}

QString ProgramFilePath(const QString& name) {
    return FindFileNoCase(ProgramFolder(), name);
}

}  // namespace nv
