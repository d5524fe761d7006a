/*
 * Renumbering a member changes the meaning of every stored form that holds it, and the layout and
 * drawing code tests these numbers directly.
 */
#pragma once
// The enumerations of the controls' properties, with the values the forms
// store. Declared in a Qt namespace so that Designer and the property bag
// know their member names.

#include "controls/VXExport.h"

#include <QObject>

namespace vx {
Q_NAMESPACE_EXPORT(VX_EXPORT)

enum EnButtonPicturePosition {
    // ComputeButtonLayout reads these numbers: 0 draws only the caption centred, 5 only the
    // picture centred, 1 and 4 stack the items along the height, and 2 and 3 along the width.
    ppNoPicture = 0,
    ppOnTop = 1,
    ppOnLeft = 2,
    ppOnRight = 3,
    ppOnBottom = 4,
    ppOnCenter = 5,
};
Q_ENUM_NS(EnButtonPicturePosition)

enum EnButtonCaptionPosition {
    // These numbers are the cases of LayOutMainAxis; any other value leaves both items at the
    // start of the main axis, still centred on the other.
    cpCenterWithPicture = 0,
    cpAnchorWithPicture = 1,
    cpAnchorPictureAndCenter = 2,
    cpAnchorOppositePicture = 3,
};
Q_ENUM_NS(EnButtonCaptionPosition)

enum EnButtonStandardPicture {
    // DButton treats 0 as its own Picture property and 1 up to kStandardPictureCount as a standard
    // picture; spBack, spLeft, spNext and spRight also add arrows to the text-only caption.
    spCustom = 0,
    spOK = 1,
    spCancel = 2,
    spOpen = 3,
    spClose = 4,
    spSave = 5,
    spRefresh = 6,
    spBack = 7,
    spNext = 8,
    spYes = 9,
    spNo = 10,
    spAdd = 11,
    spDelete = 12,
    spUp = 13,
    spDown = 14,
    spPrint = 15,
    spSearch = 16,
    spCheck = 17,
    spFirst = 18,
    spLast = 19,
    spLeft = 20,
    spRight = 21,
    spView = 22,
    spEdit = 23,
};
Q_ENUM_NS(EnButtonStandardPicture)

enum EnEllipsisType {
    eltNoEllipsis = 0,
    eltEndEllipsis = 1,
    eltPathEllipsis = 2,
};
Q_ENUM_NS(EnEllipsisType)

enum EnAlignmentH {
    alLeftJustify = 0,
    alRightJustify = 1,
    alCenter = 2,
};
Q_ENUM_NS(EnAlignmentH)

enum EnAlignmentV {
    alTopJustify = 0,
    alBottomJustify = 1,
    alMidpoint = 2,
};
Q_ENUM_NS(EnAlignmentV)

enum EnStitchType {
    stLoweredStitch = 0,
    stSharpenedStitch = 1,
};
Q_ENUM_NS(EnStitchType)

enum EnStitchOrient {
    soHorizontalStitch = 0,
    soVerticalStitch = 1,
};
Q_ENUM_NS(EnStitchOrient)

enum EnStitchEnding {
    seNoEndingStitch = 0,
    seFascaEnding = 1,
};
Q_ENUM_NS(EnStitchEnding)

enum EnBorderType {
    stLoweredBorder = 0,
    stSharpenedBorder = 1,
    stInner = 2,
    stOuter = 3,
};
Q_ENUM_NS(EnBorderType)

}  // namespace vx
