#pragma once
// The library's creatable classes by name: the eight controls and the
// self-test class, as "VX_BasicControlsEx.<Class>" ProgIDs.

#include "controls/VXExport.h"

#include <QObject>
#include <QStringList>

namespace vx {

// "DButton", "DFrame", …, "STVXBasicControlsEx".
VX_EXPORT QStringList CreatableClassNames();

// "VX_BasicControlsEx." + class name.
VX_EXPORT QString ProgIdOfClass(const QString& className);

// A new object of the class the ProgID names, or nullptr for another ProgID.
VX_EXPORT QObject* CreateByProgId(const QString& progId);

}  // namespace vx
