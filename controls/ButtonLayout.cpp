/*
 * Places the picture and caption in 64-bit twips and clamps the results to int. The picture
 * position picks the main axis: width for left and right, height for top and bottom.
 * LayOutMainAxis places both items along that axis, while each item is centred on the other axis.
 * Positions 0 and 5 centre a single item and switch the other one off.
 */
#include "controls/ButtonLayout.h"

#include "controls/ClampedInt.h"

#include <cstdint>

namespace vx {

namespace {

// Integer halving that truncates toward zero, as the layout divides.
int64_t Half(int64_t v) { return v / 2; }

// Offsets of the two items from the start of one axis.
struct MainAxis {
    int64_t picture = 0;
    int64_t caption = 0;
};

// L is the axis length, P and T the picture and caption extents, DB and DA the gaps before and
// after the picture. With L 1000, P 240, T 400, DB 60, DA 120 and the picture first, case 1 gives
// picture 60 and caption 420, and case 0 gives picture 120 and caption 480.
MainAxis LayOutMainAxis(bool pictureFirst, int captionPosition, int64_t L, int64_t P, int64_t T, int64_t DB,
                        int64_t DA) {
    MainAxis m;
    switch (captionPosition) {
    case 0:   // centre picture, gap and caption as a group
        if (pictureFirst) {
            m.picture = Half(L - P - DA - T);
            m.caption = m.picture + P + DA;
        } else {
            m.caption = Half(L - P - DA - T);
            m.picture = m.caption + T + DA;
        }
        break;
    case 1:   // caption follows the anchored picture
        if (pictureFirst) {
            m.picture = DB;
            m.caption = DB + P + DA;
        } else {
            // With the picture second it is anchored DB from the far end and the caption lies
            // before it: with the numbers above, picture 700 and caption 180.
            m.picture = L - DB - P;
            m.caption = m.picture - DA - T;
        }
        break;
    case 2:   // picture anchored, caption centred in the room left
        if (pictureFirst) {
            m.picture = DB;
            m.caption = Half(L - DB - P - DA - T) + DB + P + DA;
        } else {
            m.picture = L - DB - P;
            m.caption = DA + Half(m.picture - DA - T);
        }
        break;
    case 3:   // caption anchored at the far edge
        if (pictureFirst) {
            m.picture = DB;
            m.caption = L - DA - T;
        } else {
            m.picture = L - DB - P;
            m.caption = DA;
        }
        break;
    default:
        break;
    }
    return m;
}

}  // namespace

ButtonLayout ComputeButtonLayout(const ButtonLayoutInput& in) {
    const int64_t W = in.Width, H = in.Height, pw = in.PictureWidth, ph = in.PictureHeight, tw = in.TextWidth,
                  th = in.TextHeight, DB = in.DistBeforePicture, DA = in.DistAfterPicture;
    ButtonLayout out;
    int64_t px = 0, py = 0, cx = 0, cy = 0;
    // 0 draws only the caption and 5 only the picture, each centred both ways.
    switch (in.PicturePosition) {
    case 0:
        cx = Half(W - tw);
        cy = Half(H - th);
        out.DrawPicture = false;
        break;
    case 5:
        px = Half(W - pw);
        py = Half(H - ph);
        out.DrawCaption = false;
        break;
    case 2:
    case 3: {
        const MainAxis m = LayOutMainAxis(in.PicturePosition == 2, in.CaptionPosition, W, pw, tw, DB, DA);
        px = m.picture;
        cx = m.caption;
        py = Half(H - ph);
        cy = Half(H - th);
        break;
    }
    case 1:
    case 4: {
        const MainAxis m = LayOutMainAxis(in.PicturePosition == 1, in.CaptionPosition, H, ph, th, DB, DA);
        py = m.picture;
        cy = m.caption;
        px = Half(W - pw);
        cx = Half(W - tw);
        break;
    }
    default:
        break;   // both stay at the top-left corner
    }
    // Extreme property values can give positions beyond the 32-bit range, which are clamped here
    // rather than wrapped.
    out.Picture = QPoint(ClampToInt(px), ClampToInt(py));
    out.Caption = QPoint(ClampToInt(cx), ClampToInt(cy));
    return out;
}

}  // namespace vx
