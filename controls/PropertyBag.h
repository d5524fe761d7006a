#pragma once
// The property bag a form keeps a control's settings in: values read and
// written by name, each with a default. A value equal to its default is not
// stored, so reading it back gives the default of the reader.

#include "controls/VXExport.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace vx {

class VX_EXPORT PropertyBag {
public:
    // The stored value, or defaultValue when nothing is stored under name.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue = {}) const;

    // Stores value under name, or removes the entry when value equals defaultValue.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue = {});

    bool Contains(const QString& name) const { return values_.contains(name); }
    QStringList Names() const { return values_.keys(); }
    bool IsEmpty() const { return values_.isEmpty(); }

private:
    QMap<QString, QVariant> values_;
};

}  // namespace vx
