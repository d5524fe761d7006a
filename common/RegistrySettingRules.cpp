/*
 * Turns stored registry values into setting values. ReadSettingValue fetches one through
 * RegQueryValue and converts it with ToVariant. ReadSettingText chains that read with
 * RegistryValueAsText and falls back to a default. RegistryTextAsBoolean interprets text such a
 * read produced, and JoinRegistryKeys builds the key paths these reads take.
 */
#include "common/RegistrySettingRules.h"

#include <QStringList>

namespace nv {

QString JoinRegistryKeys(const QString& first, const QString& second) {
    if (first.isEmpty())
        return second;
    const QLatin1Char backslash('\\');
    // Only one backslash is dropped from each side: "A\" + "\B" gives "A\B", but "A\\" + "B" keeps
    // both of first's backslashes and gives "A\\\B".
    const QString head = first.endsWith(backslash) ? first.left(first.size() - 1) : first;
    const QString tail = second.startsWith(backslash) ? second.mid(1) : second;
    return head + backslash + tail;
}

bool ReadSettingValue(RegRoot root, const QString& key, const QString& valueName, QVariant& value,
                      uint32_t& valueType, int view) {
    const std::optional<RegistryValue> stored = RegQueryValue(root, key, valueName, view);
    if (!stored)
        return false;
    value = stored->ToVariant();
    valueType = stored->Type;
    return true;
}

QString ReadSettingText(RegRoot root, const QString& key, const QString& valueName, const QString& defaultValue,
                        int view) {
    // Any exception from the read or the conversion is swallowed, so the caller always gets a
    // text: the stored one or the default.
    try {
        QVariant value;
        uint32_t type = REG_NONE;
        QString text;
        // Both steps must succeed; a value whose variant is neither text nor an integer type makes
        // the conversion fail and yields defaultValue.
        if (ReadSettingValue(root, key, valueName, value, type, view) && RegistryValueAsText(value, text))
            return text;
    } catch (...) {
    }
    return defaultValue;
}

bool RegistryValueAsText(const QVariant& value, QString& text) {
    switch (value.typeId()) {
    // An invalid QVariant counts as a present but empty text, not as a failure, so it does not
    // fall back to the default.
    case QMetaType::UnknownType:
        text.clear();
        return true;
    case QMetaType::QString:
        text = value.toString();
        return true;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        text = value.toString();
        return true;
    default:
        return false;
    }
}

bool RegistryTextAsBoolean(const QString& text, bool defaultValue) {
    static const QStringList trueTexts = {QStringLiteral("true"), QStringLiteral("1"), QStringLiteral("-1"),
                                          QStringLiteral("yes"), QStringLiteral("y")};
    static const QStringList falseTexts = {QStringLiteral("false"), QStringLiteral("0"), QString(),
                                           QStringLiteral("no"), QStringLiteral("n")};
    // The absent marker is matched exactly, before lowering, so it is never mistaken for an
    // ordinary text.
    if (text == kAbsentSettingText)
        return defaultValue;
    const QString lower = text.toLower();
    // The empty QString in falseTexts makes an empty stored text read as false rather than as
    // defaultValue.
    if (trueTexts.contains(lower))
        return true;
    if (falseTexts.contains(lower))
        return false;
    return defaultValue;
}

}  // namespace nv
