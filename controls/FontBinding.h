#pragma once
// A control's font: the font object it refers to (possibly shared with other
// controls, see GetDefaultFont), its subscription to that object's changes,
// and the "Font" entry of the property bag.

#include "controls/DefaultFont.h"

#include <functional>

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

private:
    FontRef font_;
    QMetaObject::Connection connection_;
};

// The font object the bag's "Font" entry stands for: a new object of the
// stored font, or the shared default font when none is stored.
FontRef ReadFontProperty(const PropertyBag& bag);
// Stores the font under "Font" unless it equals the default font.
void WriteFontProperty(PropertyBag& bag, const FontRef& font);

}  // namespace vx
