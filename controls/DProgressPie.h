/*
 * Declares the progress pie widget, with fifteen properties, each having a Qt property entry, a
 * getter, a setter, a NOTIFY signal and a VB-style alias of the setter. The property table's
 * entries point to these aliases. The Init, Read and Write property methods load defaults, read a
 * bag and write a bag, and LockUpdate and UnlockUpdate bracket changes so that only one repaint
 * follows. Colours are held as OleColor and handed out as uint, and the font lives in a
 * FontBinding around a shared font object.
 */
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
    Q_PROPERTY(double Min READ Min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(double Max READ Max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(double Value READ Value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(double Min2 READ Min2 WRITE setMin2 NOTIFY min2Changed)
    Q_PROPERTY(double Max2 READ Max2 WRITE setMax2 NOTIFY max2Changed)
    Q_PROPERTY(double Value2 READ Value2 WRITE setValue2 NOTIFY value2Changed)
    Q_PROPERTY(double Radius2Part READ Radius2Part WRITE setRadius2Part NOTIFY radius2PartChanged)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(uint TextColor READ TextColor WRITE setTextColor NOTIFY textColorChanged)
    Q_PROPERTY(uint PieColor READ PieColor WRITE setPieColor NOTIFY pieColorChanged)
    Q_PROPERTY(uint PieBackColor READ PieBackColor WRITE setPieBackColor NOTIFY pieBackColorChanged)
    Q_PROPERTY(uint PieColor2 READ PieColor2 WRITE setPieColor2 NOTIFY pieColor2Changed)
    Q_PROPERTY(uint PieBackColor2 READ PieBackColor2 WRITE setPieBackColor2 NOTIFY pieBackColor2Changed)
    Q_PROPERTY(QFont Font READ Font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(int BorderClearance READ BorderClearance WRITE setBorderClearance NOTIFY borderClearanceChanged)

public:
    // Applies the property table's defaults, so the zero initialisers below are replaced at once;
    // Max and Max2, for example, become 100.
    explicit DProgressPie(QWidget* parent = nullptr);

    double Min() const { return min_; }
    void setMin(double v);
    double Max() const { return max_; }
    void setMax(double v);
    double Value() const { return value_; }
    void setValue(double v);
    double Min2() const { return min2_; }
    void setMin2(double v);
    double Max2() const { return max2_; }
    void setMax2(double v);
    double Value2() const { return value2_; }
    void setValue2(double v);
    // A fraction of the outer radius. Any value above 0 turns on the inner pie, which paintEvent
    // sizes as that fraction from 0 to 1 of the radius.
    double Radius2Part() const { return radius2Part_; }
    void setRadius2Part(double part);
    QString Text() const { return text_; }
    void setText(const QString& text);
    // Colours are stored as OleColor and returned as uint, and paintEvent turns them into QColor
    // with the widget's palette.
    uint TextColor() const { return textColor_; }
    void setTextColor(uint color);
    uint PieColor() const { return pieColor_; }
    void setPieColor(uint color);
    uint PieBackColor() const { return pieBackColor_; }
    void setPieBackColor(uint color);
    uint PieColor2() const { return pieColor2_; }
    void setPieColor2(uint color);
    uint PieBackColor2() const { return pieBackColor2_; }
    void setPieBackColor2(uint color);
    QFont Font() const { return font_.Font(); }
    void setFont(const QFont& font);   // hides QWidget::setFont, so that forms reach this one
    // The shared font object behind Font. SetFontObject binds another one, after which the control
    // repaints whenever that object changes.
    FontRef FontObject() const { return font_.Object(); }
    void SetFontObject(FontRef font);
    // In twips, kept free on each side of the pie; the diameter shrinks by twice this.
    int BorderClearance() const { return borderClearance_; }
    void setBorderClearance(int twips);

    // The same setters under their VB-style names, for existing callers.
    void SetMin(double v) { setMin(v); }
    void SetMax(double v) { setMax(v); }
    void SetValue(double v) { setValue(v); }
    void SetMin2(double v) { setMin2(v); }
    void SetMax2(double v) { setMax2(v); }
    void SetValue2(double v) { setValue2(v); }
    void SetRadius2Part(double part) { setRadius2Part(part); }
    void SetText(const QString& text) { setText(text); }
    void SetTextColor(uint color) { setTextColor(color); }
    void SetPieColor(uint color) { setPieColor(color); }
    void SetPieBackColor(uint color) { setPieBackColor(color); }
    void SetPieColor2(uint color) { setPieColor2(color); }
    void SetPieBackColor2(uint color) { setPieBackColor2(color); }
    void SetFont(const QFont& font) { setFont(font); }
    void SetBorderClearance(int twips) { setBorderClearance(twips); }

    // Loads the table's defaults under the update lock, then repaints once.
    void InitProperties();
    // Sets each table property from the bag under the update lock; WriteProperties stores them
    // back through the same table.
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    // Only repaints are held back while locked, and setters still emit their signals. Each lock
    // needs a matching UnlockUpdate, which always repaints.
    void LockUpdate() { updateLocked_ = true; }
    void UnlockUpdate();

    // In pixels.
    QSize sizeHint() const override { return QSize(64, 64); }

signals:
    // Each property's change notification, raised when its value changed.
    void minChanged(double);
    void maxChanged(double);
    void valueChanged(double);
    void min2Changed(double);
    void max2Changed(double);
    void value2Changed(double);
    void radius2PartChanged(double);
    void textChanged(const QString&);
    void textColorChanged(uint);
    void pieColorChanged(uint);
    void pieBackColorChanged(uint);
    void pieColor2Changed(uint);
    void pieBackColor2Changed(uint);
    void fontChanged(const QFont&);
    void borderClearanceChanged(int);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Schedules a repaint unless updates are locked.
    void Changed();

    // The properties; a new control's values are in the property table.
    double min_ = 0, max_ = 0, value_ = 0;
    // The second quantity, drawn by the inner pie.
    double min2_ = 0, max2_ = 0, value2_ = 0;
    double radius2Part_ = 0;
    QString text_;
    OleColor textColor_ = 0;
    OleColor pieColor_ = 0;
    OleColor pieBackColor_ = 0;
    OleColor pieColor2_ = 0;
    OleColor pieBackColor2_ = 0;
    // Holds the current font object and calls back when it changes.
    FontBinding font_;
    int borderClearance_ = 0;
    // Set by LockUpdate, and cleared by UnlockUpdate and at the end of the constructor.
    bool updateLocked_ = false;
};

}  // namespace vx
