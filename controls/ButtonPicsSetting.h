#pragma once
// Whether buttons may show pictures: the current user's product setting
// "NoPicsOnButtons" (subkey "Toolbars"), read once per thread and kept for the
// life of the thread.

#include "controls/VXExport.h"

namespace vx {

VX_EXPORT bool IsButtonPicsAllowed();

}  // namespace vx
