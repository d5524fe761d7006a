#pragma once
// DEllipsisLabel: a single-line label that shortens a caption that does not
// fit, at its end or in the middle of a path, with an optional sunken border
// and an inner margin.

#include "controls/ControlEnums.h"
#include "controls/FontBinding.h"
#include "controls/OleColor.h"
#include "controls/VXExport.h"

#include <QWidget>

namespace vx {

class PropertyBag;

class VX_EXPORT DEllipsisLabel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE setForeColor NOTIFY foreColorChanged)
    Q_PROPERTY(uint BackColor READ BackColor WRITE setBackColor NOTIFY backColorChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(bool EngraveDisabled READ EngraveDisabled WRITE setEngraveDisabled NOTIFY engraveDisabledChanged)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE setBorderStyle NOTIFY borderStyleChanged)
    Q_PROPERTY(QFont Font READ Font WRITE setFont NOTIFY fontChanged)
    Q_PROPERTY(vx::EnAlignmentV AlignmentV READ AlignmentV WRITE setAlignmentV NOTIFY alignmentVChanged)
    Q_PROPERTY(vx::EnAlignmentH AlignmentH READ AlignmentH WRITE setAlignmentH NOTIFY alignmentHChanged)
    Q_PROPERTY(vx::EnEllipsisType Ellipsis READ Ellipsis WRITE setEllipsis NOTIFY ellipsisChanged)
    Q_PROPERTY(int TextMargin READ TextMargin WRITE setTextMargin NOTIFY textMarginChanged)

public:
    explicit DEllipsisLabel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void setCaption(const QString& caption);
    uint ForeColor() const { return foreColor_; }
    void setForeColor(uint color);
    uint BackColor() const { return backColor_; }
    void setBackColor(uint color);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);   // hides QWidget::setEnabled, so that forms reach this one
    bool EngraveDisabled() const { return engraveDisabled_; }
    void setEngraveDisabled(bool engrave);
    int BorderStyle() const { return borderStyle_; }
    void setBorderStyle(int style);
    QFont Font() const { return font_.Font(); }
    void setFont(const QFont& font);   // hides QWidget::setFont, so that forms reach this one
    FontRef FontObject() const { return font_.Object(); }
    void SetFontObject(FontRef font);
    EnAlignmentV AlignmentV() const { return static_cast<EnAlignmentV>(alignmentV_); }
    void setAlignmentV(EnAlignmentV alignment);
    EnAlignmentH AlignmentH() const { return static_cast<EnAlignmentH>(alignmentH_); }
    void setAlignmentH(EnAlignmentH alignment);
    EnEllipsisType Ellipsis() const { return static_cast<EnEllipsisType>(ellipsis_); }
    void setEllipsis(EnEllipsisType type);
    int TextMargin() const { return textMargin_; }
    void setTextMargin(int pixels);

    // The same setters under their VB-style names, for existing callers.
    void SetCaption(const QString& caption) { setCaption(caption); }
    void SetForeColor(uint color) { setForeColor(color); }
    void SetBackColor(uint color) { setBackColor(color); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    void SetEngraveDisabled(bool engrave) { setEngraveDisabled(engrave); }
    void SetBorderStyle(int style) { setBorderStyle(style); }
    void SetFont(const QFont& font) { setFont(font); }
    void SetAlignmentV(EnAlignmentV alignment) { setAlignmentV(alignment); }
    void SetAlignmentH(EnAlignmentH alignment) { setAlignmentH(alignment); }
    void SetEllipsis(EnEllipsisType type) { setEllipsis(type); }
    void SetTextMargin(int pixels) { setTextMargin(pixels); }

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void LockUpdate() { updateLocked_ = true; }
    void UnlockUpdate();

    // The text as drawn into a rectangle of the given pixel width.
    QString ShortenedCaption(int widthPixels) const;

    QSize sizeHint() const override { return QSize(160, 21); }

signals:
    // Each property's change notification, raised when its value changed.
    void captionChanged(const QString&);
    void foreColorChanged(uint);
    void backColorChanged(uint);
    void enabledChanged(bool);
    void engraveDisabledChanged(bool);
    void borderStyleChanged(int);
    void fontChanged(const QFont&);
    void alignmentVChanged(vx::EnAlignmentV);
    void alignmentHChanged(vx::EnAlignmentH);
    void ellipsisChanged(vx::EnEllipsisType);
    void textMarginChanged(int);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();

    // The properties; a new control's values are in the property table.
    QString caption_;
    OleColor foreColor_ = 0;
    OleColor backColor_ = 0;
    bool enabled_ = false;
    bool engraveDisabled_ = false;
    int borderStyle_ = 0;
    FontBinding font_;
    int alignmentV_ = 0;
    int alignmentH_ = 0;
    int ellipsis_ = 0;
    int textMargin_ = 0;
    bool updateLocked_ = false;
};

}  // namespace vx
