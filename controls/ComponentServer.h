#pragma once
// The standard exports of an in-process component library (see
// common/Components.h for their contract).

#include "controls/VXExport.h"

class QObject;

extern "C" {
VX_EXPORT int DllGetClassObject(const char* progIdUtf8, QObject** object);
VX_EXPORT int DllRegisterServer(void);
VX_EXPORT int DllUnregisterServer(void);
VX_EXPORT int DllCanUnloadNow(void);
}

namespace vx {
// Objects made through DllGetClassObject that are still alive.
VX_EXPORT int LiveObjectCount();
}  // namespace vx
