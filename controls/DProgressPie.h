#pragma once
// DProgressPie: a pie filling clockwise from twelve o'clock in proportion to
// Value, optionally with a second, smaller pie in its centre for a second
// quantity, and a caption centred on it.

#include "controls/FontBinding.h"
#include "controls/OleColor.h"
#include "controls/VXExport.h"

#include <QWidget>

namespace vx {

class PropertyBag;

class VX_EXPORT DProgressPie : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double Min READ Min WRITE SetMin)
    Q_PROPERTY(double Max READ Max WRITE SetMax)
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(double Min2 READ Min2 WRITE SetMin2)
    Q_PROPERTY(double Max2 READ Max2 WRITE SetMax2)
    Q_PROPERTY(double Value2 READ Value2 WRITE SetValue2)
    Q_PROPERTY(double Radius2Part READ Radius2Part WRITE SetRadius2Part)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(uint TextColor READ TextColor WRITE SetTextColor)
    Q_PROPERTY(uint PieColor READ PieColor WRITE SetPieColor)
    Q_PROPERTY(uint PieBackColor READ PieBackColor WRITE SetPieBackColor)
    Q_PROPERTY(uint PieColor2 READ PieColor2 WRITE SetPieColor2)
    Q_PROPERTY(uint PieBackColor2 READ PieBackColor2 WRITE SetPieBackColor2)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int BorderClearance READ BorderClearance WRITE SetBorderClearance)

public:
    explicit DProgressPie(QWidget* parent = nullptr);

    double Min() const { return min_; }
    void SetMin(double v);
    double Max() const { return max_; }
    void SetMax(double v);
    double Value() const { return value_; }
    void SetValue(double v);
    double Min2() const { return min2_; }
    void SetMin2(double v);
    double Max2() const { return max2_; }
    void SetMax2(double v);
    double Value2() const { return value2_; }
    void SetValue2(double v);
    double Radius2Part() const { return radius2Part_; }
    void SetRadius2Part(double part);
    QString Text() const { return text_; }
    void SetText(const QString& text);
    uint TextColor() const { return textColor_; }
    void SetTextColor(uint color);
    uint PieColor() const { return pieColor_; }
    void SetPieColor(uint color);
    uint PieBackColor() const { return pieBackColor_; }
    void SetPieBackColor(uint color);
    uint PieColor2() const { return pieColor2_; }
    void SetPieColor2(uint color);
    uint PieBackColor2() const { return pieBackColor2_; }
    void SetPieBackColor2(uint color);
    QFont Font() const { return font_.Font(); }
    void SetFont(const QFont& font);
    FontRef FontObject() const { return font_.Object(); }
    void SetFontObject(FontRef font);
    int BorderClearance() const { return borderClearance_; }
    void SetBorderClearance(int twips);

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void LockUpdate() { updateLocked_ = true; }
    void UnlockUpdate();

    QSize sizeHint() const override { return QSize(64, 64); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();

    double min_ = 0, max_ = 100, value_ = 0;
    double min2_ = 0, max2_ = 100, value2_ = 0;
    double radius2Part_ = 0;
    QString text_;
    OleColor textColor_ = 0x00FF00;
    OleColor pieColor_ = 0;
    OleColor pieBackColor_ = 0xFFFFFF;
    OleColor pieColor2_ = 0;
    OleColor pieBackColor2_ = 0xFFFFFF;
    FontBinding font_;
    int borderClearance_ = 0;
    bool updateLocked_ = false;
};

}  // namespace vx
