#pragma once
// Font objects and the library's shared default font.
//
// A control refers to a font object rather than holding a font value: two
// controls initialised with the default font share one object, and a change
// of that object reaches both (each control listens to FontChanged).

#include "controls/VXExport.h"

#include <QFont>
#include <QObject>
#include <memory>

namespace vx {

class VX_EXPORT FontObject : public QObject {
    Q_OBJECT
public:
    explicit FontObject(const QFont& font = QFont());

    QFont Font() const { return font_; }
    void SetFont(const QFont& font);

signals:
    void FontChanged();

private:
    QFont font_;
};

using FontRef = std::shared_ptr<FontObject>;

// The default font of this thread: the font of an unconfigured label, made on
// the first call; every call returns the same object.
VX_EXPORT FontRef GetDefaultFont();

}  // namespace vx
