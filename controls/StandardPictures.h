#pragma once
// The 23 built-in 16×16 button pictures, each under its key ("sp_OK" …
// "sp_Edit"), drawn once per thread and kept in that thread's picture list.

#include "controls/VXExport.h"

#include <QImage>
#include <QString>

namespace vx {

constexpr int kStandardPictureCount = 23;
constexpr int kStandardPictureSize = 16;

// The key of a StandardPicture value 1–23; empty for 0 and any other value.
VX_EXPORT QString StandardPictureKey(int standardPicture);

// The picture under key; a null image for an unknown key.
VX_EXPORT QImage StandardPictureImage(const QString& key);

}  // namespace vx
