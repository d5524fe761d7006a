#include "app/spreadsheet/libreoffice/ScratchSave.h"

#include "app/spreadsheet/SpreadsheetApplication.h"
#include "common/ErrorInfo.h"

#include <QFileInfo>

#include <cstdlib>
#include <filesystem>

namespace nv {

namespace {

// A private folder beside target for the office to write into. Its name is
// short whatever the target's, which may already be as long as a name can be.
QString MakeScratchFolder(const QString& target) {
    QByteArray pattern = (QFileInfo(target).absolutePath() + QStringLiteral("/.NV_Atrevo.parts-XXXXXX")).toLocal8Bit();
    if (!mkdtemp(pattern.data()))
        RaiseError(err::SpreadsheetOperationFailed,
                   QStringLiteral("Не удалось записать файл ") + target + QStringLiteral(": папка недоступна"));
    return QString::fromLocal8Bit(pattern);
}

void RemoveFolder(const QString& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(folder.toStdString()), ignored);
}

// Moves source over target (replacing it).
void MoveOver(const QString& source, const QString& target) {
    std::error_code error;
    std::filesystem::rename(source.toStdString(), target.toStdString(), error);
    if (error)
        RaiseError(err::SpreadsheetOperationFailed,
                   QStringLiteral("Не удалось записать файл ") + target + QStringLiteral(": ") +
                       QString::fromLocal8Bit(error.message().c_str()));
}

}  // namespace

void StoreThroughScratch(const QString& target, const std::function<QString(const QString& scratch)>& write) {
    const QString scratch = MakeScratchFolder(target);
    try {
        MoveOver(write(scratch), target);
    } catch (...) {
        RemoveFolder(scratch);
        throw;
    }
    RemoveFolder(scratch);
}

}  // namespace nv
