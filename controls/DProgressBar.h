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
    Q_PROPERTY(double Min READ Min WRITE SetMin)
    Q_PROPERTY(double Max READ Max WRITE SetMax)
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(QString Text READ Text WRITE SetText)
    Q_PROPERTY(int TextIndent READ TextIndent WRITE SetTextIndent)
    Q_PROPERTY(int TextAlignment READ TextAlignment WRITE SetTextAlignment)
    Q_PROPERTY(uint BarColor READ BarColor WRITE SetBarColor)
    Q_PROPERTY(uint TextOverBarColor READ TextOverBarColor WRITE SetTextOverBarColor)
    Q_PROPERTY(uint TextOverBackColor READ TextOverBackColor WRITE SetTextOverBackColor)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(int BorderClearance READ BorderClearance WRITE SetBorderClearance)

public:
    explicit DProgressBar(QWidget* parent = nullptr);

    double Min() const { return min_; }
    void SetMin(double v);
    double Max() const { return max_; }
    void SetMax(double v);
    double Value() const { return value_; }
    void SetValue(double v);
    QString Text() const { return text_; }
    void SetText(const QString& text);
    int TextIndent() const { return textIndent_; }
    void SetTextIndent(int twips);
    int TextAlignment() const { return textAlignment_; }   // 0 left, 1 right, 2 centre
    void SetTextAlignment(int alignment);
    uint BarColor() const { return barColor_; }
    void SetBarColor(uint color);
    uint TextOverBarColor() const { return textOverBarColor_; }
    void SetTextOverBarColor(uint color);
    uint TextOverBackColor() const { return textOverBackColor_; }
    void SetTextOverBackColor(uint color);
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

    // The bar end in twips, snapped to whole pixels unless at either end.
    int BarEnd() const;

    QSize sizeHint() const override { return QSize(200, 21); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();

    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
    QString text_;
    int textIndent_ = 60;
    int textAlignment_ = 0;
    OleColor barColor_ = syscolor::Highlight;
    OleColor textOverBarColor_ = syscolor::HighlightText;
    OleColor textOverBackColor_ = syscolor::ButtonText;
    FontBinding font_;
    int borderClearance_ = 0;
    bool updateLocked_ = false;
};

}  // namespace vx
