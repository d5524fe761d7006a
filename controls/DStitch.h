#pragma once
// DStitch: a 3-D separator line several pixels thick, horizontal or vertical,
// raised or sunk, with optional bevelled ends. Whatever thickness the form
// gives it, it keeps StitchWidth + 1 pixels across; turned, it keeps its length.

#include "controls/ControlEnums.h"
#include "controls/VXExport.h"

#include <QWidget>
#include <optional>

namespace vx {

class PropertyBag;

class VX_EXPORT DStitch : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int StitchWidth READ StitchWidth WRITE setStitchWidth NOTIFY stitchWidthChanged)
    Q_PROPERTY(vx::EnStitchType StitchType READ StitchType WRITE setStitchType NOTIFY stitchTypeChanged)
    Q_PROPERTY(vx::EnStitchOrient StitchOrient READ StitchOrient WRITE setStitchOrient NOTIFY stitchOrientChanged)
    Q_PROPERTY(vx::EnStitchEnding StitchEnding READ StitchEnding WRITE setStitchEnding NOTIFY stitchEndingChanged)

public:
    explicit DStitch(QWidget* parent = nullptr);

    int StitchWidth() const { return stitchWidth_; }
    void setStitchWidth(int pixels);
    EnStitchType StitchType() const { return static_cast<EnStitchType>(stitchType_); }
    void setStitchType(EnStitchType type);
    EnStitchOrient StitchOrient() const { return static_cast<EnStitchOrient>(stitchOrient_); }
    void setStitchOrient(EnStitchOrient orient);
    EnStitchEnding StitchEnding() const { return static_cast<EnStitchEnding>(stitchEnding_); }
    void setStitchEnding(EnStitchEnding ending);

    // The same setters under their VB-style names, for existing callers.
    void SetStitchWidth(int pixels) { setStitchWidth(pixels); }
    void SetStitchType(EnStitchType type) { setStitchType(type); }
    void SetStitchOrient(EnStitchOrient orient) { setStitchOrient(orient); }
    void SetStitchEnding(EnStitchEnding ending) { setStitchEnding(ending); }

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    QSize sizeHint() const override;

    // The size a program or a form asks for, kept before the thickness is
    // imposed: a form sets the geometry of a vertical stitch before its
    // orientation, and the orientation then takes the length from it.
    void resize(const QSize& size);
    void resize(int w, int h) { resize(QSize(w, h)); }
    void setGeometry(const QRect& geometry);
    void setGeometry(int x, int y, int w, int h) { setGeometry(QRect(x, y, w, h)); }

signals:
    // Each property's change notification, raised when its value changed.
    void stitchWidthChanged(int);
    void stitchTypeChanged(vx::EnStitchType);
    void stitchOrientChanged(vx::EnStitchOrient);
    void stitchEndingChanged(vx::EnStitchEnding);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplySize();
    void Changed();

    // The properties; a new control's values are in the property table.
    int stitchWidth_ = 0;
    int stitchType_ = 0;
    int stitchOrient_ = 0;
    int stitchEnding_ = 0;
    bool updateLocked_ = false;
    QSize askedSize_;                   // the last size asked for through resize or setGeometry
    std::optional<int> lengthToKeep_;   // set by an orientation change until the size is applied
};

}  // namespace vx
