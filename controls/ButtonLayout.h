#pragma once
// Where DButton's face puts its picture and caption, all in twips.

#include "controls/VXExport.h"

#include <QPoint>

namespace vx {

struct ButtonLayoutInput {
    int Width = 0;    // face (canvas) width
    int Height = 0;   // face height
    int PictureWidth = 0;
    int PictureHeight = 0;
    int TextWidth = 0;
    int TextHeight = 0;
    int PicturePosition = 2;
    int CaptionPosition = 1;
    int DistBeforePicture = 60;
    int DistAfterPicture = 120;
};

struct ButtonLayout {
    QPoint Picture;   // top-left of the picture
    QPoint Caption;   // top-left of the caption
    bool DrawCaption = true;
    bool DrawPicture = true;
};

// Positions beyond the 32-bit range are clamped into it (see ClampedInt.h).
VX_EXPORT ButtonLayout ComputeButtonLayout(const ButtonLayoutInput& in);

}  // namespace vx
