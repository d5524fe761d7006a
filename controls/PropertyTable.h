#pragma once
// One table per control of its properties' defaults: each property with its
// property-bag name, the value of a new control and the bag's default, and how
// it is set and read. The control's construction, InitProperties,
// ReadProperties and WriteProperties all go through the table, so each
// default is written once, in the order the control loads its properties.

#include "controls/FontBinding.h"
#include "controls/PropertyBag.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace vx {

template <class Control>
struct PropertyEntry {
    QString name;
    bool isFont = false;
    std::function<void(Control&)> applyDefault;                      // a new control's value
    std::function<void(Control&, const PropertyBag&)> read;          // empty: not persisted
    std::function<void(const Control&, PropertyBag&)> write;         // empty: not persisted
};

template <class Control>
using PropertyTable = std::vector<PropertyEntry<Control>>;

namespace property_table_detail {

// Enumerations go into the bag as their numbers.
template <class T>
QVariant ToBag(const T& value) {
    if constexpr (std::is_enum_v<T>)
        return QVariant(static_cast<int>(value));
    else
        return QVariant::fromValue(value);
}

template <class T>
T FromBag(const QVariant& value) {
    if constexpr (std::is_enum_v<T>)
        return static_cast<T>(value.toInt());
    else
        return value.value<T>();
}

}  // namespace property_table_detail

// A persisted property: value is a new control's, bagDefault (when it differs)
// the meaning of a missing bag entry.
template <class Control, class T, class Getter, class Setter>
PropertyEntry<Control> Persisted(const char* name, T value, Getter get, Setter set,
                                 std::type_identity_t<std::optional<T>> bagDefault = std::nullopt) {
    using namespace property_table_detail;
    const QVariant stored = ToBag(bagDefault.value_or(value));
    PropertyEntry<Control> entry;
    entry.name = QString::fromLatin1(name);
    entry.applyDefault = [value, set](Control& c) { (c.*set)(value); };
    entry.read = [name = entry.name, stored, set](Control& c, const PropertyBag& bag) {
        (c.*set)(FromBag<T>(bag.ReadProperty(name, stored)));
    };
    entry.write = [name = entry.name, stored, get](const Control& c, PropertyBag& bag) {
        bag.WriteProperty(name, ToBag(static_cast<T>((c.*get)())), stored);
    };
    return entry;
}

// A property with a default but not kept in the bag.
template <class Control, class T, class Setter>
PropertyEntry<Control> NotPersisted(const char* name, T value, Setter set) {
    PropertyEntry<Control> entry;
    entry.name = QString::fromLatin1(name);
    entry.applyDefault = [value, set](Control& c) { (c.*set)(value); };
    return entry;
}

// The "Font" entry. A new control refers to the library's shared default font,
// or, with ownObject, has a font object of its own of the default face; a
// loaded control shares the default font when the bag stores none, or has its
// own object likewise.
template <class Control>
PropertyEntry<Control> FontProperty(bool ownObject) {
    PropertyEntry<Control> entry;
    entry.name = QStringLiteral("Font");
    entry.isFont = true;
    entry.applyDefault = [ownObject](Control& c) {
        if (ownObject)
            c.SetFont(GetDefaultFont()->Font());
        else
            c.SetFontObject(GetDefaultFont());
    };
    entry.read = [ownObject](Control& c, const PropertyBag& bag) {
        if (ownObject)
            c.SetFont(ReadFontProperty(bag)->Font());
        else
            c.SetFontObject(ReadFontProperty(bag));
    };
    entry.write = [](const Control& c, PropertyBag& bag) { WriteFontProperty(bag, c.FontObject()); };
    return entry;
}

// A new control's values; with withFont false the font is left to the caller
// (a control made has a font of its own making, see its constructor).
template <class Control>
void ApplyDefaults(Control& control, const PropertyTable<Control>& table, bool withFont = true) {
    for (const PropertyEntry<Control>& entry : table)
        if (withFont || !entry.isFont)
            entry.applyDefault(control);
}

// Loads every persisted property from bag; step (when given) numbers the
// entries 110, 120, … for the error trap of the caller.
template <class Control>
void ReadFromBag(Control& control, const PropertyTable<Control>& table, const PropertyBag& bag,
                 int* step = nullptr) {
    int number = 100;
    for (const PropertyEntry<Control>& entry : table) {
        if (!entry.read)
            continue;
        number += 10;
        if (step)
            *step = number;
        entry.read(control, bag);
    }
}

// Stores every persisted property that differs from its bag default.
template <class Control>
void WriteToBag(const Control& control, const PropertyTable<Control>& table, PropertyBag& bag) {
    for (const PropertyEntry<Control>& entry : table)
        if (entry.write)
            entry.write(control, bag);
}

}  // namespace vx
