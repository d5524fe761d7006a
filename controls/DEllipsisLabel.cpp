#include "controls/DEllipsisLabel.h"

#include "controls/DrawingTools.h"
#include "controls/PropertyBag.h"
#include "controls/TextEllipsis.h"

#include <QFontMetrics>
#include <QPainter>

namespace vx {

DEllipsisLabel::DEllipsisLabel(QWidget* parent) : QWidget(parent) {
    SetFontObject(std::make_shared<vx::FontObject>(GetDefaultFont()->Font()));
}

void DEllipsisLabel::Changed() {
    if (!updateLocked_)
        update();
}

void DEllipsisLabel::setCaption(const QString& caption) {
    const auto before = Caption();
    caption_ = caption; Changed();
    if (Caption() != before)
        emit captionChanged(Caption());
}
void DEllipsisLabel::setForeColor(uint color) {
    const auto before = ForeColor();
    foreColor_ = color; Changed();
    if (ForeColor() != before)
        emit foreColorChanged(ForeColor());
}
void DEllipsisLabel::setBackColor(uint color) {
    const auto before = BackColor();
    backColor_ = color; Changed();
    if (BackColor() != before)
        emit backColorChanged(BackColor());
}
void DEllipsisLabel::setEnabled(bool enabled) {
    const auto before = Enabled();
    enabled_ = enabled; Changed();
    if (Enabled() != before)
        emit enabledChanged(Enabled());
}
void DEllipsisLabel::setEngraveDisabled(bool engrave) {
    const auto before = EngraveDisabled();
    engraveDisabled_ = engrave; Changed();
    if (EngraveDisabled() != before)
        emit engraveDisabledChanged(EngraveDisabled());
}
void DEllipsisLabel::setBorderStyle(int style) {
    const auto before = BorderStyle();
    borderStyle_ = style; Changed();
    if (BorderStyle() != before)
        emit borderStyleChanged(BorderStyle());
}
void DEllipsisLabel::setAlignmentV(EnAlignmentV alignment) {
    const auto before = AlignmentV();
    alignmentV_ = alignment; Changed();
    if (AlignmentV() != before)
        emit alignmentVChanged(AlignmentV());
}
void DEllipsisLabel::setAlignmentH(EnAlignmentH alignment) {
    const auto before = AlignmentH();
    alignmentH_ = alignment; Changed();
    if (AlignmentH() != before)
        emit alignmentHChanged(AlignmentH());
}
void DEllipsisLabel::setEllipsis(EnEllipsisType type) {
    const auto before = Ellipsis();
    ellipsis_ = type; Changed();
    if (Ellipsis() != before)
        emit ellipsisChanged(Ellipsis());
}
void DEllipsisLabel::setTextMargin(int pixels) {
    const auto before = TextMargin();
    textMargin_ = pixels; Changed();
    if (TextMargin() != before)
        emit textMarginChanged(TextMargin());
}

void DEllipsisLabel::setFont(const QFont& font) {
    SetFontObject(std::make_shared<vx::FontObject>(font));
}

void DEllipsisLabel::SetFontObject(FontRef font) {
    // The font applies to the surface, repaints and notifies, now and on every change of the object.
    const auto apply = [this] {
        QWidget::setFont(font_.Font());
        Changed();
        if (font_.TakeValueChange())
            emit fontChanged(font_.Font());
    };
    if (font_.Bind(this, std::move(font), apply))
        apply();
}

void DEllipsisLabel::UnlockUpdate() {
    updateLocked_ = false;
    update();
}

void DEllipsisLabel::InitProperties() {
    LockUpdate();
    SetCaption(QString());
    SetForeColor(syscolor::ButtonText);
    SetBackColor(syscolor::ButtonFace);
    SetEnabled(true);
    SetEngraveDisabled(true);
    SetBorderStyle(0);
    SetFont(GetDefaultFont()->Font());   // a new font object of the default face
    SetAlignmentV(alMidpoint);
    SetAlignmentH(alLeftJustify);
    SetEllipsis(eltEndEllipsis);
    SetTextMargin(0);
    UnlockUpdate();
}

void DEllipsisLabel::ReadProperties(const PropertyBag& bag) {
    LockUpdate();
    SetCaption(bag.ReadProperty(QStringLiteral("Caption"), QString()).toString());
    SetForeColor(bag.ReadProperty(QStringLiteral("ForeColor"), syscolor::ButtonText).toUInt());
    SetBackColor(bag.ReadProperty(QStringLiteral("BackColor"), syscolor::ButtonFace).toUInt());
    SetEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
    SetEngraveDisabled(bag.ReadProperty(QStringLiteral("EngraveDisabled"), true).toBool());
    SetBorderStyle(bag.ReadProperty(QStringLiteral("BorderStyle"), 0).toInt());
    SetFont(ReadFontProperty(bag)->Font());   // a font object of its own, also of the default face
    SetAlignmentV(static_cast<EnAlignmentV>(bag.ReadProperty(QStringLiteral("AlignmentV"), 2).toInt()));
    SetAlignmentH(static_cast<EnAlignmentH>(bag.ReadProperty(QStringLiteral("AlignmentH"), 0).toInt()));
    SetEllipsis(static_cast<EnEllipsisType>(bag.ReadProperty(QStringLiteral("Ellipsis"), 1).toInt()));
    SetTextMargin(bag.ReadProperty(QStringLiteral("TextMargin"), 0).toInt());
    UnlockUpdate();
}

void DEllipsisLabel::WriteProperties(PropertyBag& bag) const {
    bag.WriteProperty(QStringLiteral("Caption"), caption_, QString());
    bag.WriteProperty(QStringLiteral("ForeColor"), foreColor_, syscolor::ButtonText);
    bag.WriteProperty(QStringLiteral("BackColor"), backColor_, syscolor::ButtonFace);
    bag.WriteProperty(QStringLiteral("Enabled"), enabled_, true);
    bag.WriteProperty(QStringLiteral("EngraveDisabled"), engraveDisabled_, true);
    bag.WriteProperty(QStringLiteral("BorderStyle"), borderStyle_, 0);
    WriteFontProperty(bag, font_.Object());
    bag.WriteProperty(QStringLiteral("AlignmentV"), alignmentV_, 2);
    bag.WriteProperty(QStringLiteral("AlignmentH"), alignmentH_, 0);
    bag.WriteProperty(QStringLiteral("Ellipsis"), ellipsis_, 1);
    bag.WriteProperty(QStringLiteral("TextMargin"), textMargin_, 0);
}

QString DEllipsisLabel::ShortenedCaption(int widthPixels) const {
    const QFontMetrics metrics(font_.Font());
    // One line: line breaks show as nothing more than blanks would.
    QString text = caption_;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    switch (ellipsis_) {
    case eltEndEllipsis:
        return EndEllipsis(text, metrics, widthPixels);
    case eltPathEllipsis:
        return PathEllipsis(text, metrics, widthPixels);
    default:
        return text;   // clipped by the rectangle
    }
}

void DEllipsisLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const int w = width();
    const int h = height();

    QRect area(0, 0, w, h);
    if (borderStyle_ == 1)
        area = QRect(2, 2, w - 4, h - 4);
    if (area.width() > 0 && area.height() > 0)
        painter.fillRect(area, ToQColor(backColor_, pal));
    area.adjust(textMargin_, textMargin_, -textMargin_, -textMargin_);

    if (area.width() > 0 && area.height() > 0) {
        int flags = Qt::TextSingleLine;
        flags |= alignmentH_ == alRightJustify ? Qt::AlignRight : alignmentH_ == alCenter ? Qt::AlignHCenter : Qt::AlignLeft;
        flags |= alignmentV_ == alBottomJustify ? Qt::AlignBottom : alignmentV_ == alMidpoint ? Qt::AlignVCenter : Qt::AlignTop;
        painter.setFont(font_.Font());
        const QString text = ShortenedCaption(area.width());
        auto drawInto = [&](const QRect& r, const QColor& color) {
            painter.save();
            painter.setClipRect(r);
            painter.setPen(color);
            painter.drawText(r, flags, text);
            painter.restore();
        };
        if (enabled_) {
            drawInto(area, ToQColor(foreColor_, pal));
        } else if (engraveDisabled_) {
            drawInto(area.adjusted(1, 1, 0, 0), ToQColor(syscolor::Highlight3D, pal));
            drawInto(area.adjusted(0, 0, -1, -1), ToQColor(syscolor::ButtonShadow, pal));
        } else {
            drawInto(area, ToQColor(syscolor::GrayText, pal));
        }
    }

    if (borderStyle_ == 1) {
        DrawPixelLine(painter, 0, 0, w - 1, 0, ToQColor(syscolor::ButtonShadow, pal));
        DrawPixelLine(painter, 0, 0, 0, h - 1, ToQColor(syscolor::ButtonShadow, pal));
        DrawPixelLine(painter, 1, 1, w - 2, 1, ToQColor(syscolor::DarkShadow3D, pal));
        DrawPixelLine(painter, 1, 1, 1, h - 2, ToQColor(syscolor::DarkShadow3D, pal));
        DrawPixelLine(painter, 0, h - 1, w - 1, h - 1, ToQColor(syscolor::Highlight3D, pal));
        DrawPixelLine(painter, w - 1, 0, w - 1, h - 1, ToQColor(syscolor::Highlight3D, pal));
        DrawPixelLine(painter, 1, h - 2, w - 2, h - 2, ToQColor(syscolor::Light3D, pal));
        DrawPixelLine(painter, w - 2, 1, w - 2, h - 2, ToQColor(syscolor::Light3D, pal));
    }
}

}  // namespace vx
