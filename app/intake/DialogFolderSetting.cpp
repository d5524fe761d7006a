#include "app/intake/DialogFolderSetting.h"

#include "common/Registry.h"

namespace nv {

namespace {
const QString kKey = QStringLiteral("Software\\Maradel\\AtrevoXML\\CommonData");
const QString kName = QStringLiteral("DirFilesXML");
}  // namespace

QString LoadDialogFolder() {
    const auto value = RegQueryValue(HKEY_CURRENT_USER, kKey, kName);
    return value && value->IsText() ? value->Text() : QString();
}

void SaveDialogFolder(const QString& folder) {
    RegSetValue(HKEY_CURRENT_USER, kKey, kName, RegistryValue::FromString(folder));
}

}  // namespace nv
