/*
 * Ties a control to a possibly shared font object through a signal connection that is replaced on
 * each rebinding. Converts the property bag's Font entry to and from font objects.
 */
#include "controls/FontBinding.h"

#include "controls/PropertyBag.h"

namespace vx {

bool FontBinding::Bind(QObject* control, FontRef font, std::function<void()> onChange) {
    if (!font || font == font_)
        return false;
    // Dropping the old connection first keeps a former font's changes from still reaching the
    // control.
    QObject::disconnect(connection_);
    font_ = std::move(font);
    connection_ = QObject::connect(font_.get(), &FontObject::FontChanged, control, std::move(onChange));
    return true;
}

bool FontBinding::TakeValueChange() {
    const QFont current = Font();
    if (notified_ && *notified_ == current)
        return false;
    notified_ = current;
    return true;
}

FontRef ReadFontProperty(const PropertyBag& bag) {
    const QVariant font = bag.ReadProperty(QStringLiteral("Font"));
    return font.isValid() ? std::make_shared<FontObject>(font.value<QFont>()) : GetDefaultFont();
}

void WriteFontProperty(PropertyBag& bag, const FontRef& font) {
    bag.WriteProperty(QStringLiteral("Font"), font->Font(), GetDefaultFont()->Font());
}

}  // namespace vx
