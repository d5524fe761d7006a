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
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(uint ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(uint BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool EngraveDisabled READ EngraveDisabled WRITE SetEngraveDisabled)
    Q_PROPERTY(int BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QFont Font READ Font WRITE SetFont)
    Q_PROPERTY(vx::EnAlignmentV AlignmentV READ AlignmentV WRITE SetAlignmentV)
    Q_PROPERTY(vx::EnAlignmentH AlignmentH READ AlignmentH WRITE SetAlignmentH)
    Q_PROPERTY(vx::EnEllipsisType Ellipsis READ Ellipsis WRITE SetEllipsis)
    Q_PROPERTY(int TextMargin READ TextMargin WRITE SetTextMargin)

public:
    explicit DEllipsisLabel(QWidget* parent = nullptr);

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    uint ForeColor() const { return foreColor_; }
    void SetForeColor(uint color);
    uint BackColor() const { return backColor_; }
    void SetBackColor(uint color);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool EngraveDisabled() const { return engraveDisabled_; }
    void SetEngraveDisabled(bool engrave);
    int BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(int style);
    QFont Font() const { return font_.Font(); }
    void SetFont(const QFont& font);
    FontRef FontObject() const { return font_.Object(); }
    void SetFontObject(FontRef font);
    EnAlignmentV AlignmentV() const { return static_cast<EnAlignmentV>(alignmentV_); }
    void SetAlignmentV(EnAlignmentV alignment);
    EnAlignmentH AlignmentH() const { return static_cast<EnAlignmentH>(alignmentH_); }
    void SetAlignmentH(EnAlignmentH alignment);
    EnEllipsisType Ellipsis() const { return static_cast<EnEllipsisType>(ellipsis_); }
    void SetEllipsis(EnEllipsisType type);
    int TextMargin() const { return textMargin_; }
    void SetTextMargin(int pixels);

    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag) const;
    void LockUpdate() { updateLocked_ = true; }
    void UnlockUpdate();

    // The text as drawn into a rectangle of the given pixel width.
    QString ShortenedCaption(int widthPixels) const;

    QSize sizeHint() const override { return QSize(160, 21); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Changed();

    QString caption_;
    OleColor foreColor_ = syscolor::ButtonText;
    OleColor backColor_ = syscolor::ButtonFace;
    bool enabled_ = true;
    bool engraveDisabled_ = true;
    int borderStyle_ = 0;
    FontBinding font_;
    int alignmentV_ = alMidpoint;
    int alignmentH_ = alLeftJustify;
    int ellipsis_ = eltEndEllipsis;
    int textMargin_ = 0;
    bool updateLocked_ = false;
};

}  // namespace vx
