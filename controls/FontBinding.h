#pragma once
// A control's font: the font object it refers to (possibly shared with other
// controls, see GetDefaultFont), its subscription to that object's changes,
// and the "Font" entry of the property bag.

#include "controls/DefaultFont.h"

#include <functional>
#include <optional>

namespace vx {

class PropertyBag;

class FontBinding {
public:
    // Refers to font from now on and calls onChange after each change of it
    // (while control lives). False, changing nothing, for a null font or the
    // object already referred to.
    bool Bind(QObject* control, FontRef font, std::function<void()> onChange);

    const FontRef& Object() const { return font_; }
    QFont Font() const { return font_->Font(); }

    // True once for each new font value: the font differs from the one of the
    // previous call (a change notification is due). Rebinding to an equal font
    // gives false.
    bool TakeValueChange();

private:
    FontRef font_;
    QMetaObject::Connection connection_;
    std::optional<QFont> notified_;
};

// The font object the bag's "Font" entry stands for: a new object of the
// stored font, or the shared default font when none is stored.
FontRef ReadFontProperty(const PropertyBag& bag);
// Stores the font under "Font" unless it equals the default font.
void WriteFontProperty(PropertyBag& bag, const FontRef& font);

}  // namespace vx
