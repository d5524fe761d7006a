/*
 * Keeps named QVariant settings in a map and leaves out any value equal to its default. Invalid
 * values and null pixmaps count as absent, and other values are compared after converting the
 * default to the value's type.
 */
#include "controls/PropertyBag.h"

#include <QFont>
#include <QPixmap>

namespace vx {

namespace {

bool IsNone(const QVariant& v) {
    if (!v.isValid())
        return true;
    if (v.metaType().id() == QMetaType::QPixmap)
        return v.value<QPixmap>().isNull();
    return false;
}

bool EqualsDefault(const QVariant& value, const QVariant& defaultValue) {
    if (IsNone(value) || IsNone(defaultValue))
        return IsNone(value) && IsNone(defaultValue);
    if (value.metaType().id() == QMetaType::QPixmap)
        return false;   // pictures are compared by being present or not
    if (value.metaType() == defaultValue.metaType())
        return value == defaultValue;
    // With differing types the default is converted to the value's type, so an int 3 against the
    // string "3" counts as equal; a failed conversion keeps the value stored.
    QVariant converted = defaultValue;
    if (!converted.convert(value.metaType()))
        return false;
    return value == converted;
}

}  // namespace

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    const auto it = values_.constFind(name);
    return it == values_.constEnd() ? defaultValue : it.value();
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue) {
    if (EqualsDefault(value, defaultValue))
        values_.remove(name);
    else
        values_.insert(name, value);
}

}  // namespace vx
