#pragma once
// DStitch: a 3-D separator line several pixels thick, horizontal or vertical,
// raised or sunk, with optional bevelled ends. Whatever thickness the form
// gives it, it keeps StitchWidth + 1 pixels across.

#include "controls/ControlEnums.h"
#include "controls/VXExport.h"

#include <QWidget>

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

    int stitchWidth_ = 2;
    int stitchType_ = stSharpenedStitch;
    int stitchOrient_ = soHorizontalStitch;
    int stitchEnding_ = seFascaEnding;
    bool updateLocked_ = false;
};

}  // namespace vx
