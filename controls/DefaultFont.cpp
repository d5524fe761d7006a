/*
 * Holds a font value in a QObject that emits FontChanged only on a real change. Hands out one
 * default font object per thread, made on first use and reported under its module and procedure
 * names if that fails.
 */
#include "controls/DefaultFont.h"

#include "common/ErrorHandling.h"

#include <QApplication>
#include <QLabel>

namespace vx {

FontObject::FontObject(const QFont& font) : font_(font) {}

void FontObject::SetFont(const QFont& font) {
    // An equal font emits nothing, so listeners never redraw for a no-op.
    if (font == font_)
        return;
    font_ = font;
    emit FontChanged();
}

namespace {
// thread_local, so each thread builds and keeps its own default object.
thread_local FontRef t_defaultFont;
}

FontRef GetDefaultFont() {
    int step = 0;
    try {
        step = 100;
        if (!t_defaultFont) {
            step = 110;
            // The font a label gets when nobody configures it.
            const QFont font = QApplication::font("QLabel");
            step = 120;
            t_defaultFont = std::make_shared<FontObject>(font);
        }
        return t_defaultFont;
    } catch (...) {
        nv::PropagateError(nv::CurrentError(step), QStringLiteral("miDefaultCtrl"), QStringLiteral("GetDefaultFont"));
    }
}

}  // namespace vx
