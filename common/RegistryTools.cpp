/*
 * Reads and writes the program's settings and single registry values, reporting failure by result.
 * Each function records a step number before each stage, and any exception is re-raised through
 * PassOn with that step and the function's name. GetSetti and SaveSetti work under
 * HKEY_CURRENT_USER at kSettingsBranch plus a section, through QueryRegistry and SetRegistry.
 * QueryRegistry opens the key and hands it to QueryValueEx, which accepts only text values and
 * sized DWORD values.
 */
#include "common/RegistryTools.h"

#include "common/ErrorHandling.h"

namespace nv::modRegistryTools {

namespace {

[[noreturn]] void PassOn(int step, const char* procedure) {
    // The procedure name is appended straight after the module tag, with no separator.
    ReRaiseError(CurrentError(step), QStringLiteral("AtrevoXML:modRegistryTools") + QLatin1String(procedure));
}

QString SettingsKey(const QString& section) {
    // An empty section gives the branch itself; a section "Prefs" gives the branch followed by
    // "\Prefs".
    return section.isEmpty() ? kSettingsBranch : kSettingsBranch + QLatin1Char('\\') + section;
}

}  // namespace

QVariant GetSetti(const QString& section, const QString& name, const QVariant& defaultValue) {
    int step = 0;
    try {
        step = 100;
        QVariant value;
        // value is filled only on success; a missing key, missing value or unsupported type all
        // fall through to defaultValue.
        if (QueryRegistry(HKEY_CURRENT_USER, SettingsKey(section), name, value))
            return value;
        step = 110;
        return defaultValue;
    } catch (...) {
        PassOn(step, "GetSetti");
    }
}

bool SaveSetti(const QString& section, const QString& name, const QString& value) {
    int step = 0;
    try {
        step = 100;
        // The value is always stored as REG_SZ text, whatever the caller's meaning.
        return SetRegistry(HKEY_CURRENT_USER, SettingsKey(section), name, value, REG_SZ);
    } catch (...) {
        PassOn(step, "SaveSetti");
    }
}

bool QueryRegistry(RegRoot root, const QString& key, const QString& name, QVariant& value) {
    int step = 0;
    try {
        step = 100;
        const std::optional<RegKey> opened = RegOpenKey(root, key);
        if (!opened)
            return false;
        step = 110;
        return QueryValueEx(*opened, name, value);
    } catch (...) {
        PassOn(step, "QueryRegistry");
    }
}

bool SetRegistry(RegRoot root, const QString& key, const QString& name, const QVariant& value, uint32_t type) {
    int step = 0;
    try {
        step = 100;
        RegistryValue stored;
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            stored = RegistryValue::FromString(value.toString(), type);
        } else if (type == REG_DWORD) {
            bool ok = false;
            // A text that is not a number raises TypeMismatch, which the trap below re-raises at
            // step 100. Negative numbers keep their bit pattern, so -1 is stored as 0xFFFFFFFF.
            const qint32 number = value.toInt(&ok);
            if (!ok)
                RaiseError(err::TypeMismatch, QStringLiteral("Type mismatch"));
            stored = RegistryValue::FromDword(static_cast<quint32>(number));
        } else {
            return false;   // a type this writer does not handle: nothing written
        }
        step = 110;
        // The key is created only after the value converted, so a failed conversion or an
        // unhandled type leaves no new key behind.
        const std::optional<RegKey> opened = RegCreateKey(root, key);
        if (!opened)
            return false;
        step = 120;
        return RegSetValue(*opened, name, stored);
    } catch (...) {
        PassOn(step, "SetRegistry");
    }
}

bool QueryValueEx(const RegKey& key, const QString& name, QVariant& value) {
    int step = 0;
    try {
        step = 100;
        const std::optional<RegistryValue> stored = RegQueryValue(key, name);
        if (!stored)
            return false;
        step = 110;
        if (stored->IsText()) {
            value = stored->Text();
            return true;
        }
        // A DWORD is returned as a signed qint32, so 0xFFFFFFFF reads back as -1, matching
        // SetRegistry's cast. Any other type returns false and leaves value unchanged.
        if (stored->Type == REG_DWORD && stored->HasNumberSize()) {
            value = static_cast<qint32>(stored->Dword());
            return true;
        }
        return false;
    } catch (...) {
        PassOn(step, "QueryValueEx");
    }
}

}  // namespace nv::modRegistryTools
