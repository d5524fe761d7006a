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
    Q_PROPERTY(int StitchWidth READ StitchWidth WRITE SetStitchWidth)
    Q_PROPERTY(vx::EnStitchType StitchType READ StitchType WRITE SetStitchType)
    Q_PROPERTY(vx::EnStitchOrient StitchOrient READ StitchOrient WRITE SetStitchOrient)
    Q_PROPERTY(vx::EnStitchEnding StitchEnding READ StitchEnding WRITE SetStitchEnding)

public:
    explicit DStitch(QWidget* parent = nullptr);

    int StitchWidth() const { return stitchWidth_; }
    void SetStitchWidth(int pixels);
    EnStitchType StitchType() const { return static_cast<EnStitchType>(stitchType_); }
    void SetStitchType(EnStitchType type);
    EnStitchOrient StitchOrient() const { return static_cast<EnStitchOrient>(stitchOrient_); }
    void SetStitchOrient(EnStitchOrient orient);
    EnStitchEnding StitchEnding() const { return static_cast<EnStitchEnding>(stitchEnding_); }
    void SetStitchEnding(EnStitchEnding ending);

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    QSize sizeHint() const override;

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
