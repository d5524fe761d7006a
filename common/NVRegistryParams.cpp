/*
 * Reads product and registry settings through RegistrySettingRules and keeps the database path in
 * a process-wide cache behind a mutex. Most readers keep a step number and pass failures on with
 * the module name, while ReadRegistryValue, ReadRegistryString and RegistryKeyExists forward their
 * call directly. GetDataBasePath fills the cache on first use, and ResetDataBasePathCache empties
 * it so the next call reads the setting again.
 */
#include "common/NVRegistryParams.h"

#include "common/ErrorHandling.h"
#include "common/RegistrySettingRules.h"

#include <mutex>

namespace nv::mNVRegistryParams {

namespace {

const QString kModule = QStringLiteral("mNVRegistryParams");

struct DataBasePathCache {
    std::mutex Mutex;
    QString Path;
};

DataBasePathCache& TheDataBasePathCache() {
    // Function-local static: built on the first call, with initialisation the language makes
    // thread-safe, one instance for the whole process.
    static DataBasePathCache cache;
    return cache;
}

}  // namespace

QString ConcatenateRegistryKeys(const QString& first, const QString& second) {
    int step = 0;
    try {
        step = 100;
        return JoinRegistryKeys(first, second);
    } catch (...) {
        ReRaiseError(CurrentError(step), kModule, QStringLiteral("ConcatenateRegistryKeys"));
    }
}

bool ReadRegistryValue(RegRoot root, const QString& key, const QString& valueName, QVariant& value,
                       uint32_t& valueType, int view) {
    return ReadSettingValue(root, key, valueName, value, valueType, view);
}

QString ReadRegistryString(RegRoot root, const QString& key, const QString& valueName, const QString& defaultValue,
                           int view) {
    return ReadSettingText(root, key, valueName, defaultValue, view);
}

bool ReadRegistryBoolean(RegRoot root, const QString& key, const QString& valueName, bool defaultValue) {
    int step = 0;
    try {
        step = 100;
        // kAbsentSettingText goes in as the default; RegistryTextAsBoolean settles the result from
        // the text read and defaultValue.
        const QString text = ReadRegistryString(root, key, valueName, kAbsentSettingText);
        step = 110;
        return RegistryTextAsBoolean(text, defaultValue);
    } catch (...) {
        ReRaiseError(CurrentError(step), kModule, QStringLiteral("ReadRegistryBoolean"));
    }
}

bool RegistryKeyExists(RegRoot root, const QString& key) {
    return RegOpenKey(root, key).has_value();
}

QString GetProductSetting_String(bool machine, const QString& section, const QString& name,
                                 const QString& defaultValue) {
    int step = 0;
    try {
        step = 100;
        const QString key = ConcatenateRegistryKeys(kProductBranch, section);
        step = 110;
        // machine selects HKEY_LOCAL_MACHINE, otherwise HKEY_CURRENT_USER; the key is the section
        // under kProductBranch.
        return ReadRegistryString(machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, key, name, defaultValue);
    } catch (...) {
        ReRaiseError(CurrentError(step), kModule, QStringLiteral("GetProductSetting_String"));
    }
}

QString GetDataBasePath() {
    int step = 0;
    try {
        step = 100;
        DataBasePathCache& cache = TheDataBasePathCache();
        // The lock is held over the read, so two first calls at once read the setting once and the
        // later one gets the cached value.
        std::lock_guard lock(cache.Mutex);
        if (!cache.Path.isEmpty())
            return cache.Path;
        step = 110;
        QString path = GetProductSetting_String(true, QStringLiteral("General"), QStringLiteral("DataBasePath"),
                                                QString());
        step = 120;
        // A "/" is added unless "/" or "\" already ends the path, so "D:\Data" gives "D:\Data/". A
        // missing setting yields "/", which is not empty and is cached like any path.
        if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
            path += QLatin1Char('/');
        cache.Path = path;
        return path;
    } catch (...) {
        ReRaiseError(CurrentError(step), kModule, QStringLiteral("GetDataBasePath"));
    }
}

void ResetDataBasePathCache() {
    DataBasePathCache& cache = TheDataBasePathCache();
    std::lock_guard lock(cache.Mutex);
    // After clearing, the next GetDataBasePath reads the setting again.
    cache.Path.clear();
}

}  // namespace nv::mNVRegistryParams
