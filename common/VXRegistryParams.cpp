/*
 * Wraps the shared setting readers for the controls library, fixing the registry view to the
 * default one and reading Booleans from text. Each wrapper that can fail records a step number
 * before each call. On any exception it hands CurrentError(step), with the module name and its own
 * name, to PropagateError, so the step shows which call failed.
 */
#include "common/VXRegistryParams.h"

#include "common/ErrorHandling.h"
#include "common/RegistrySettingRules.h"

namespace nv::mVXRegistryParams {

namespace {
const QString kModule = QStringLiteral("mVXRegistryParams");
}

QString ConcatenateRegistryKeys(const QString& first, const QString& second) {
    int step = 0;
    try {
        step = 100;
        return JoinRegistryKeys(first, second);
    } catch (...) {
        PropagateError(CurrentError(step), kModule, QStringLiteral("ConcatenateRegistryKeys"));
    }
}

// The controls library always reads in the default view.
bool ReadRegistryValue(RegRoot root, const QString& key, const QString& valueName, QVariant& value,
                       uint32_t& valueType) {
    return ReadSettingValue(root, key, valueName, value, valueType, regview::Default);
}

QString ReadRegistryString(RegRoot root, const QString& key, const QString& valueName, const QString& defaultValue) {
    return ReadSettingText(root, key, valueName, defaultValue, regview::Default);
}

bool ReadRegistryBoolean(RegRoot root, const QString& key, const QString& valueName, bool defaultValue) {
    int step = 0;
    try {
        step = 100;
        // A missing or non-text value reaches RegistryTextAsBoolean as kAbsentSettingText,
        // together with the caller's defaultValue.
        const QString text = ReadRegistryString(root, key, valueName, kAbsentSettingText);
        step = 110;
        return RegistryTextAsBoolean(text, defaultValue);
    } catch (...) {
        PropagateError(CurrentError(step), kModule, QStringLiteral("ReadRegistryBoolean"));
    }
}

bool GetProductSetting_Boolean(bool machine, const QString& section, const QString& name, bool defaultValue) {
    int step = 0;
    try {
        step = 100;
        // The section is joined under kProductBranch; only the root differs between the machine
        // and the user reading.
        const QString key = ConcatenateRegistryKeys(kProductBranch, section);
        step = 110;
        return ReadRegistryBoolean(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, key, name, defaultValue);
    } catch (...) {
        PropagateError(CurrentError(step), kModule, QStringLiteral("GetProductSetting_Boolean"));
    }
}

}  // namespace nv::mVXRegistryParams
