#pragma once
// DFrame: a container panel filled with a background colour and edged by a
// border of 1 to 4 pixels in one of four styles, drawn with four shadow
// colours. Repainting can be suspended while a form changes several
// properties in a row, and happens once when the suspension ends.

#include "controls/ControlEnums.h"
#include "controls/OleColor.h"
#include "controls/VXExport.h"

#include <QWidget>

namespace vx {

class PropertyBag;

class VX_EXPORT DFrame : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE setBorderWidth NOTIFY borderWidthChanged)
    Q_PROPERTY(vx::EnBorderType BorderType READ BorderType WRITE setBorderType NOTIFY borderTypeChanged)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(uint ShadowColor0 READ ShadowColor0 WRITE setShadowColor0 NOTIFY shadowColor0Changed)
    Q_PROPERTY(uint ShadowColor1 READ ShadowColor1 WRITE setShadowColor1 NOTIFY shadowColor1Changed)
    Q_PROPERTY(uint ShadowColor2 READ ShadowColor2 WRITE setShadowColor2 NOTIFY shadowColor2Changed)
    Q_PROPERTY(uint ShadowColor3 READ ShadowColor3 WRITE setShadowColor3 NOTIFY shadowColor3Changed)

public:
    explicit DFrame(QWidget* parent = nullptr);

    int BorderWidth() const { return borderWidth_; }
    void setBorderWidth(int width);
    EnBorderType BorderType() const { return static_cast<EnBorderType>(borderType_); }
    void setBorderType(EnBorderType type);
    uint BackColor() const { return backColor_; }
    void setBackColor(uint color);
    uint ShadowColor0() const { return shadow_[0]; }
    void setShadowColor0(uint color) { SetShadowColor(0, color); }
    uint ShadowColor1() const { return shadow_[1]; }
    void setShadowColor1(uint color) { SetShadowColor(1, color); }
    uint ShadowColor2() const { return shadow_[2]; }
    void setShadowColor2(uint color) { SetShadowColor(2, color); }
    uint ShadowColor3() const { return shadow_[3]; }
    void setShadowColor3(uint color) { SetShadowColor(3, color); }

    // The same setters under their VB-style names, for existing callers.
    void SetBorderWidth(int width) { setBorderWidth(width); }
    void SetBorderType(EnBorderType type) { setBorderType(type); }
    void SetBackColor(uint color) { setBackColor(color); }
    void SetShadowColor0(uint color) { SetShadowColor(0, color); }
    void SetShadowColor1(uint color) { SetShadowColor(1, color); }
    void SetShadowColor2(uint color) { SetShadowColor(2, color); }
    void SetShadowColor3(uint color) { SetShadowColor(3, color); }

    Q_INVOKABLE void SuspendUpdate();
    Q_INVOKABLE void UnsuspendUpdate(bool aForce = false);
    Q_INVOKABLE bool IsUpdateSuspended() const { return suspendCount_ > 0; }
    Q_INVOKABLE void Refresh();

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;

    QSize sizeHint() const override { return QSize(160, 100); }

    // How many repaints the panel has asked for (suspension bookkeeping).
    int RepaintsRequested() const { return repaintsRequested_; }

    // Paints the panel as its paint handler does, into painter (pixels).
    void PaintFrame(QPainter& painter) const;

signals:
    // Tells the container that a property changed, so the form counts as modified.
    void PropertyChanged(const QString& name);
    // Each property's change notification, raised when its value changed.
    void borderWidthChanged(int);
    void borderTypeChanged(vx::EnBorderType);
    void backColorChanged(uint);
    void shadowColor0Changed(uint);
    void shadowColor1Changed(uint);
    void shadowColor2Changed(uint);
    void shadowColor3Changed(uint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetShadowColor(int index, uint color);
    void RequestRepaint();
    void Repaint();

    // The properties; a new control's values are in the property table.
    int borderWidth_ = 0;
    int borderType_ = 0;
    OleColor backColor_ = 0;
    OleColor shadow_[4] = {};

    int suspendCount_ = 0;
    bool repaintPending_ = false;
    int repaintsRequested_ = 0;
};

}  // namespace vx
