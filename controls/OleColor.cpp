#include "controls/OleColor.h"

#include <QApplication>

namespace vx {

namespace {

struct SystemColourRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// System colour index → the palette role that plays the same part.
SystemColourRole RoleOfSystemColour(uint32_t index) {
    using P = QPalette;
    switch (index) {
    case 0:  return {P::Active, P::Window};           // scroll bar
    case 1:  return {P::Active, P::Window};           // desktop
    case 2:  return {P::Active, P::Highlight};        // active caption
    case 3:  return {P::Inactive, P::Highlight};      // inactive caption
    case 4:  return {P::Active, P::Window};           // menu
    case 5:  return {P::Active, P::Base};             // window background
    case 6:  return {P::Active, P::Shadow};           // window frame
    case 7:  return {P::Active, P::WindowText};       // menu text
    case 8:  return {P::Active, P::Text};             // window text
    case 9:  return {P::Active, P::HighlightedText};  // caption text
    case 10: return {P::Active, P::Mid};              // active border
    case 11: return {P::Inactive, P::Mid};            // inactive border
    case 12: return {P::Active, P::Dark};             // application workspace
    case 13: return {P::Active, P::Highlight};
    case 14: return {P::Active, P::HighlightedText};
    case 15: return {P::Active, P::Button};           // button face
    case 16: return {P::Active, P::Dark};             // button shadow
    case 17: return {P::Disabled, P::Text};           // grey text
    case 18: return {P::Active, P::ButtonText};
    case 19: return {P::Inactive, P::Text};           // inactive caption text
    case 20: return {P::Active, P::Light};            // 3-D highlight
    case 21: return {P::Active, P::Shadow};           // 3-D dark shadow
    case 22: return {P::Active, P::Midlight};         // 3-D light
    case 23: return {P::Active, P::ToolTipText};
    case 24: return {P::Active, P::ToolTipBase};
    case 26: return {P::Active, P::Link};             // hot-track
    case 27: return {P::Active, P::Highlight};        // gradient active caption
    case 28: return {P::Inactive, P::Highlight};      // gradient inactive caption
    case 29: return {P::Active, P::Highlight};        // menu highlight
    case 30: return {P::Active, P::Window};           // menu bar
    default: return {P::Active, P::Window};
    }
}

}  // namespace

QColor ToQColor(OleColor color, const QPalette& palette) {
    if (color & 0x80000000u) {
        const SystemColourRole r = RoleOfSystemColour(color & 0xFFu);
        return palette.color(r.group, r.role);
    }
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                  static_cast<int>((color >> 16) & 0xFF));
}

QColor ToQColor(OleColor color) {
    return ToQColor(color, QApplication::palette());
}

OleColor FromQColor(const QColor& color) {
    return static_cast<OleColor>(color.red()) | (static_cast<OleColor>(color.green()) << 8) |
           (static_cast<OleColor>(color.blue()) << 16);
}

}  // namespace vx
