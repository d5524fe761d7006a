#pragma once
// DProgressBar: a horizontal bar filling from the left in proportion to Value
// between Min and Max, with a caption whose letters take one colour over the
// bar and another over the empty part, changing exactly at the bar end.

#include "controls/FontBinding.h"
#include "controls/OleColor.h"
#include "controls/VXExport.h"

#include <QWidget>

namespace vx {

class PropertyBag;

class VX_EXPORT DProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double Min READ Min WRITE setMin NOTIFY minChanged)
    Q_PROPERTY(double Max READ Max WRITE setMax NOTIFY maxChanged)
    Q_PROPERTY(double Value READ Value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QString Text READ Text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(int TextIndent READ TextIndent WRITE setTextIndent NOTIFY textIndentChanged)
    Q_PROPERTY(int TextAlignment READ TextAlignment WRITE setTextAlignment NOTIFY textAlignmentChanged)
    Q_PROPERTY(uint BarColor READ BarColor WRITE setBarColor NOTIFY barColorChanged)
    Q_PROPERTY(uint TextOverBarColor READ TextOverBarColor WRITE setTextOverBarColor NOTIFY textOverBarColorChanged)
    Q_PROPERTY(uint TextOverBackColor READ TextOverBackColor WRITE setTextOverBackColor NOTIFY textOverBackColorChanged)
    Q_PROPERTY(QFont Font READ Font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(int BorderClearance READ BorderClearance WRITE setBorderClearance NOTIFY borderClearanceChanged)

public:
    explicit DProgressBar(QWidget* parent = nullptr);

    double Min() const { return min_; }
    void setMin(double v);
    double Max() const { return max_; }
    void setMax(double v);
    double Value() const { return value_; }
    void setValue(double v);
    QString Text() const { return text_; }
    void setText(const QString& text);
    int TextIndent() const { return textIndent_; }
    void setTextIndent(int twips);
    int TextAlignment() const { return textAlignment_; }   // 0 left, 1 right, 2 centre
    void setTextAlignment(int alignment);
    uint BarColor() const { return barColor_; }
    void setBarColor(uint color);
    uint TextOverBarColor() const { return textOverBarColor_; }
    void setTextOverBarColor(uint color);
    uint TextOverBackColor() const { return textOverBackColor_; }
    void setTextOverBackColor(uint color);
    QFont Font() const { return font_.Font(); }
    void setFont(const QFont& font);   // hides QWidget::setFont, so that forms reach this one
    FontRef FontObject() const { return font_.Object(); }
    void SetFontObject(FontRef font);
    int BorderClearance() const { return borderClearance_; }
    void setBorderClearance(int twips);

    // The same setters under their VB-style names, for existing callers.
    void SetMin(double v) { setMin(v); }
    void SetMax(double v) { setMax(v); }
    void SetValue(double v) { setValue(v); }
    void SetText(const QString& text) { setText(text); }
    void SetTextIndent(int twips) { setTextIndent(twips); }
    void SetTextAlignment(int alignment) { setTextAlignment(alignment); }
    void SetBarColor(uint color) { setBarColor(color); }
    void SetTextOverBarColor(uint color) { setTextOverBarColor(color); }
    void SetTextOverBackColor(uint color) { setTextOverBackColor(color); }
    void SetFont(const QFont& font) { setFont(font); }
    void SetBorderClearance(int twips) { setBorderClearance(twips); }

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void LockUpdate() { updateLocked_ = true; }
    void UnlockUpdate();

    // The bar end in twips, snapped to whole pixels unless at either end.
    int BarEnd() const;

    QSize sizeHint() const override { return QSize(200, 21); }

signals:
    // Each property's change notification, raised when its value changed.
    void minChanged(double);
    void maxChanged(double);
    void valueChanged(double);
    void textChanged(const QString&);
    void textIndentChanged(int);
    void textAlignmentChanged(int);
    void barColorChanged(uint);
    void textOverBarColorChanged(uint);
    void textOverBackColorChanged(uint);
    void fontChanged(const QFont&);
    void borderClearanceChanged(int);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();

    // The properties; a new control's values are in the property table.
    double min_ = 0;
    double max_ = 0;
    double value_ = 0;
    QString text_;
    int textIndent_ = 0;
    int textAlignment_ = 0;
    OleColor barColor_ = 0;
    OleColor textOverBarColor_ = 0;
    OleColor textOverBackColor_ = 0;
    FontBinding font_;
    int borderClearance_ = 0;
    bool updateLocked_ = false;
};

}  // namespace vx
