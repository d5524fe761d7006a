#include "app/intake/DialogFolderSetting.h"

#include "common/RegistryTools.h"

namespace nv {

namespace {
const QString kSection = QStringLiteral("CommonData");
const QString kName = QStringLiteral("DirFilesXML");
}  // namespace

QString LoadDialogFolder() {
    // A number stored by hand (REG_DWORD) still names a folder as text.
    return modRegistryTools::GetSetti(kSection, kName, QString()).toString();
}

void SaveDialogFolder(const QString& folder) {
    modRegistryTools::SaveSetti(kSection, kName, folder);
}

}  // namespace nv
