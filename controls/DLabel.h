#pragma once
// DLabel: a multi-line label that wraps its caption itself (word by word, with
// an optional extra line-break string), aligns the block, draws a disabled
// caption engraved, can frame its text with a focus rectangle, and forwards
// mouse events. Its measuring methods let containers size themselves to a text.

#include "controls/ControlEnums.h"
#include "controls/FontBinding.h"
#include "controls/OleColor.h"
#include "controls/VXExport.h"

#include <QStringList>
#include <QWidget>

namespace vx {

class PropertyBag;

class VX_EXPORT DLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(QString LineBreakChar READ LineBreakChar WRITE setLineBreakChar NOTIFY lineBreakCharChanged)
    Q_PROPERTY(vx::EnAlignmentH AlignmentH READ AlignmentH WRITE setAlignmentH NOTIFY alignmentHChanged)
    Q_PROPERTY(vx::EnAlignmentV AlignmentV READ AlignmentV WRITE setAlignmentV NOTIFY alignmentVChanged)
    Q_PROPERTY(QFont Font READ Font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor NOTIFY foreColorChanged)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool EngraveDisabled READ EngraveDisabled WRITE setEngraveDisabled NOTIFY engraveDisabledChanged)
    Q_PROPERTY(bool DrawFocusedBar READ DrawFocusedBar WRITE setDrawFocusedBar NOTIFY drawFocusedBarChanged STORED false)

public:
    explicit DLabel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    QString LineBreakChar() const { return lineBreakChar_; }
    void setLineBreakChar(const QString& text);
    EnAlignmentH AlignmentH() const { return static_cast<EnAlignmentH>(alignmentH_); }
    void setAlignmentH(EnAlignmentH alignment);
    EnAlignmentV AlignmentV() const { return static_cast<EnAlignmentV>(alignmentV_); }
    void setAlignmentV(EnAlignmentV alignment);
    QFont Font() const { return font_.Font(); }
    void setFont(const QFont& font);   // a font object of its own; hides QWidget::setFont for forms
    FontRef FontObject() const { return font_.Object(); }
    void SetFontObject(FontRef font);   // refers to font (shared)
    uint ForeColor() const { return foreColor_; }
    void setForeColor(uint color);
    uint BackColor() const { return backColor_; }
    void setBackColor(uint color);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);   // hides QWidget::setEnabled, so that forms reach this one
    bool EngraveDisabled() const { return engraveDisabled_; }
    void setEngraveDisabled(bool engrave);
    bool DrawFocusedBar() const { return drawFocusedBar_; }
    void setDrawFocusedBar(bool draw);

    // Text measuring, in twips.
    Q_INVOKABLE int GetTextHeight() const;
    Q_INVOKABLE int GetTextHeightEx(const QString& aText, int aWidth) const;
    Q_INVOKABLE int GetTextLinesCount(const QString& aText, int aWidth) const;
    // The lines the caption breaks into at aWidth twips.
    QStringList BreakLines(const QString& aText, int aWidth) const;

    // The same setters under their VB-style names, for existing callers.
    void SetCaption(const QString& caption) { setCaption(caption); }
    void SetLineBreakChar(const QString& text) { setLineBreakChar(text); }
    void SetAlignmentH(EnAlignmentH alignment) { setAlignmentH(alignment); }
    void SetAlignmentV(EnAlignmentV alignment) { setAlignmentV(alignment); }
    void SetFont(const QFont& font) { setFont(font); }
    void SetForeColor(uint color) { setForeColor(color); }
    void SetBackColor(uint color) { setBackColor(color); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    void SetEngraveDisabled(bool engrave) { setEngraveDisabled(engrave); }
    void SetDrawFocusedBar(bool draw) { setDrawFocusedBar(draw); }

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void LockUpdate() { updateLocked_ = true; }
    void UnlockUpdate();

    QSize sizeHint() const override { return QSize(120, 40); }

signals:
    // Each property's change notification, raised when its value changed.
    void captionChanged(const QString&);
    void lineBreakCharChanged(const QString&);
    void alignmentHChanged(vx::EnAlignmentH);
    void alignmentVChanged(vx::EnAlignmentV);
    void fontChanged(const QFont&);
    void foreColorChanged(uint);
    void backColorChanged(uint);
    void enabledChanged(bool);
    void engraveDisabledChanged(bool);
    void drawFocusedBarChanged(bool);

    void OnClick();
    void OnDblClick();
    void OnMouseDown(short Button, short Shift, float x, float y);
    void OnMouseMove(short Button, short Shift, float x, float y);
    void OnMouseUp(short Button, short Shift, float x, float y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Changed();
    int LineHeight() const;
    int TextWidth(const QString& text) const;

    // The properties; a new control's values are in the property table.
    QString caption_;
    QString lineBreakChar_;
    int alignmentH_ = 0;
    int alignmentV_ = 0;
    FontBinding font_;
    OleColor foreColor_ = 0;
    OleColor backColor_ = 0;
    bool enabled_ = false;
    bool engraveDisabled_ = false;
    bool drawFocusedBar_ = false;
    bool updateLocked_ = false;
    bool inDoubleClick_ = false;   // between a double-click and the release that ends it
};

// Mouse button and shift-key codes of the mouse events (1 left, 2 right,
// 4 middle; 1 Shift, 2 Ctrl, 4 Alt) and the point in twips.
short MouseButtonCode(Qt::MouseButtons buttons);
short ShiftCode(Qt::KeyboardModifiers modifiers);

}  // namespace vx
