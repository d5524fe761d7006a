/*
 * Implements the label's setters, property-bag loading, measuring, painting and mouse events. Each
 * setter stores its value, repaints through Changed unless updates are locked, and emits its
 * change signal only when the getter's value differs from before. InitProperties and
 * ReadProperties apply the defaults table or a bag under the lock, then repaint once in
 * UnlockUpdate. Measuring and painting share BreakLines and LineHeight, so GetTextHeight matches
 * the block that paintEvent draws. Mouse handlers turn Qt events into button and shift codes with
 * twip coordinates, and track a double click so that one gesture yields a single Click.
 */
#include "controls/DLabel.h"

#include "controls/ClampedInt.h"
#include "controls/DrawingTools.h"
#include "controls/LabelLines.h"
#include "controls/PropertyBag.h"
#include "controls/PropertyTable.h"
#include "controls/ScreenMetrics.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <utility>

namespace vx {

namespace {
// Declared ahead so the constructor can apply the defaults table, which is defined further down.
const PropertyTable<DLabel>& DLabelProperties();
}

// Buttons become bits, so left and middle together give 1 | 4 = 5; any other button adds nothing.
short MouseButtonCode(Qt::MouseButtons buttons) {
    short code = 0;
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

// Modifiers become bits, so Ctrl and Alt together give 2 | 4 = 6.
short ShiftCode(Qt::KeyboardModifiers modifiers) {
    short code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

DLabel::DLabel(QWidget* parent) : QWidget(parent) {
    // Mouse tracking makes mouseMoveEvent, and so OnMouseMove, fire even while no button is held.
    setMouseTracking(true);
    // A label made has a font object of its own, of the surface's font.
    SetFontObject(std::make_shared<vx::FontObject>(QWidget::font()));
    // The lock stops each default's setter from scheduling its own repaint.
    LockUpdate();
    ApplyDefaults(*this, DLabelProperties(), false);
    // The flag is cleared directly rather than through UnlockUpdate, so construction adds no
    // update() call of its own.
    updateLocked_ = false;
}

// ---- properties ----------------------------------------------------------

void DLabel::Changed() {
    // While locked, a change only stores its value; the repaint is left to UnlockUpdate.
    if (!updateLocked_)
        update();
}

void DLabel::setCaption(const QString& caption) {
    // The before/after comparison goes through the getter. Setting the same caption again still
    // repaints but emits nothing, and every setter below follows this pattern.
    const auto before = Caption();
    caption_ = caption;
    Changed();
    if (Caption() != before)
        emit captionChanged(Caption());
}

void DLabel::setLineBreakChar(const QString& text) {
    const auto before = LineBreakChar();
    lineBreakChar_ = text;
    Changed();
    if (LineBreakChar() != before)
        emit lineBreakCharChanged(LineBreakChar());
}

void DLabel::setAlignmentH(EnAlignmentH alignment) {
    const auto before = AlignmentH();
    alignmentH_ = alignment;
    Changed();
    if (AlignmentH() != before)
        emit alignmentHChanged(AlignmentH());
}

void DLabel::setAlignmentV(EnAlignmentV alignment) {
    const auto before = AlignmentV();
    alignmentV_ = alignment;
    Changed();
    if (AlignmentV() != before)
        emit alignmentVChanged(AlignmentV());
}

void DLabel::setFont(const QFont& font) {
    SetFontObject(std::make_shared<vx::FontObject>(font));
}

void DLabel::SetFontObject(FontRef font) {
    // The font applies to the surface, repaints and notifies, now and on every change of the object.
    const auto apply = [this] {
        // QWidget::setFont is called by its qualified name, because DLabel::setFont hides it and
        // would wrap the font in a new object instead.
        QWidget::setFont(font_.Font());
        Changed();
        if (font_.TakeValueChange())
            emit fontChanged(font_.Font());
    };
    if (font_.Bind(this, std::move(font), apply))
        apply();
}

void DLabel::setForeColor(uint color) {
    const auto before = ForeColor();
    foreColor_ = color;
    Changed();
    if (ForeColor() != before)
        emit foreColorChanged(ForeColor());
}

void DLabel::setBackColor(uint color) {
    const auto before = BackColor();
    backColor_ = color;
    Changed();
    if (BackColor() != before)
        emit backColorChanged(BackColor());
}

void DLabel::setEnabled(bool enabled) {
    const auto before = Enabled();
    enabled_ = enabled;
    QWidget::setEnabled(enabled);   // a disabled label raises no mouse events
    Changed();
    if (Enabled() != before)
        emit enabledChanged(Enabled());
}

void DLabel::setEngraveDisabled(bool engrave) {
    const auto before = EngraveDisabled();
    engraveDisabled_ = engrave;
    Changed();
    if (EngraveDisabled() != before)
        emit engraveDisabledChanged(EngraveDisabled());
}

void DLabel::setDrawFocusedBar(bool draw) {
    const auto before = DrawFocusedBar();
    drawFocusedBar_ = draw;
    Changed();
    if (DrawFocusedBar() != before)
        emit drawFocusedBarChanged(DrawFocusedBar());
}

void DLabel::UnlockUpdate() {
    // The lock is a single flag, not a count, so the first UnlockUpdate ends any nested LockUpdate
    // calls. It always repaints, even when nothing changed.
    updateLocked_ = false;
    update();
}

// ---- measuring -----------------------------------------------------------

int DLabel::LineHeight() const {
    // Pixel metrics are scaled to twips, so a 16-pixel line at 15 twips per pixel is 240 twips.
    return QFontMetrics(font_.Font()).height() * TwipsPerPixelY();
}

int DLabel::TextWidth(const QString& text) const {
    return QFontMetrics(font_.Font()).horizontalAdvance(text) * TwipsPerPixelX();
}

QStringList DLabel::BreakLines(const QString& aText, int aWidth) const {
    // Widths come from floating-point metrics scaled to twips, so they are compared with aWidth in
    // the same unit; the extra break string is the LineBreakChar property, not a parameter.
    const QFontMetricsF metrics(font_.Font());
    const int tx = TwipsPerPixelX();
    return BreakLabelLines(aText, aWidth, lineBreakChar_,
                           [&](const QString& t) { return metrics.horizontalAdvance(t) * tx; });
}

int DLabel::GetTextLinesCount(const QString& aText, int aWidth) const {
    return static_cast<int>(BreakLines(aText, aWidth).size());
}

int DLabel::GetTextHeightEx(const QString& aText, int aWidth) const {
    // The product is taken in 64 bits and clamped, so a huge line count cannot overflow int; 3
    // lines of 240 twips give 720.
    return ClampToInt(int64_t(GetTextLinesCount(aText, aWidth)) * LineHeight());
}

int DLabel::GetTextHeight() const {
    // Measures the label's own caption at its current width in twips, the same width paintEvent
    // breaks lines at.
    return GetTextHeightEx(caption_, width() * TwipsPerPixelX());
}

// ---- property bag --------------------------------------------------------

// The defaults, in the order the properties are loaded.
namespace {
const PropertyTable<DLabel>& DLabelProperties() {
    // Unlike every other entry, DrawFocusedBar is given only a setter.
    static const PropertyTable<DLabel> table = {
        Persisted<DLabel>("Caption", QString(), &DLabel::Caption, &DLabel::SetCaption),
        Persisted<DLabel>("LineBreakChar", QString(), &DLabel::LineBreakChar, &DLabel::SetLineBreakChar),
        Persisted<DLabel>("AlignmentH", alLeftJustify, &DLabel::AlignmentH, &DLabel::SetAlignmentH),
        Persisted<DLabel>("AlignmentV", alTopJustify, &DLabel::AlignmentV, &DLabel::SetAlignmentV),
        FontProperty<DLabel>(false),
        Persisted<DLabel>("ForeColor", syscolor::ButtonText, &DLabel::ForeColor, &DLabel::SetForeColor),
        Persisted<DLabel>("BackColor", syscolor::ButtonFace, &DLabel::BackColor, &DLabel::SetBackColor),
        Persisted<DLabel>("Enabled", true, &DLabel::Enabled, &DLabel::SetEnabled),
        Persisted<DLabel>("EngraveDisabled", true, &DLabel::EngraveDisabled, &DLabel::SetEngraveDisabled),
        NotPersisted<DLabel>("DrawFocusedBar", false, &DLabel::SetDrawFocusedBar),
    };
    return table;
}
}  // namespace

void DLabel::InitProperties() {
    // All defaults land under the lock and cause a single repaint at UnlockUpdate.
    LockUpdate();
    ApplyDefaults(*this, DLabelProperties());
    UnlockUpdate();
}

void DLabel::ReadProperties(const PropertyBag& bag) {
    LockUpdate();
    ReadFromBag(*this, DLabelProperties(), bag);
    UnlockUpdate();
}

void DLabel::WriteProperties(PropertyBag& bag) const {
    // Only reads properties, so it needs no update lock.
    WriteToBag(*this, DLabelProperties(), bag);
}

// ---- painting ------------------------------------------------------------

void DLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    // The whole widget is filled first, so areas without text show BackColor.
    painter.fillRect(rect(), ToQColor(backColor_, pal));

    const int tx = TwipsPerPixelX();
    const int ty = TwipsPerPixelY();
    // Layout is computed in twips and converted to pixels only at the drawing calls.
    const int controlWidth = width() * tx;
    const int controlHeight = height() * ty;
    const QFont font = font_.Font();
    const QFontMetrics metrics(font);
    painter.setFont(font);

    const int lineHeight = LineHeight();
    const QStringList lines = BreakLines(caption_, controlWidth);
    const int blockHeight = ClampToInt(int64_t(lines.size()) * lineHeight);
    // With a control 600 twips high and a 480-twip block, bottom alignment gives top 120 and
    // middle gives 60; a block taller than the control gives a negative top, and its upper lines
    // fall outside the widget.
    int top = 0;
    if (alignmentV_ == alBottomJustify)
        top = ClampToInt(int64_t(controlHeight) - blockHeight);
    else if (alignmentV_ == alMidpoint)
        top = ClampToInt((int64_t(controlHeight) - blockHeight) / 2);

    int lastX = 0;
    int widest = 0;
    bool anyText = false;
    for (int i = 0; i < lines.size(); ++i) {
        // Only wrapped captions have their lines trimmed; a single line is drawn exactly as given.
        const QString text = lines.size() > 1 ? TrimLabelBlanks(lines[i]) : lines[i];
        const int textWidth = TextWidth(text);
        int x = 0;
        // With a width of 1800 and a 900-twip line, right alignment gives x 900 and centring gives
        // 450; a line wider than the control gives a negative x.
        if (alignmentH_ == alRightJustify)
            x = controlWidth - textWidth;
        else if (alignmentH_ == alCenter)
            x = (controlWidth - textWidth) / 2;
        const int y = ClampToInt(top + int64_t(i) * lineHeight);
        // The last line's x and the widest line's width set the focus rectangle below.
        lastX = x;
        widest = std::max(widest, textWidth);
        anyText = anyText || !text.isEmpty();

        // Integer division turns twips into pixels; the baseline is the line's top plus the font
        // ascent.
        const int px = x / tx;
        const int baseline = y / ty + metrics.ascent();
        if (enabled_) {
            painter.setPen(ToQColor(foreColor_, pal));
            painter.drawText(px, baseline, text);
        } else if (!engraveDisabled_) {
            painter.setPen(ToQColor(syscolor::GrayText, pal));
            painter.drawText(px, baseline, text);
        } else {
            // The engraved look draws a highlight copy one pixel down and right, then the
            // shadow-coloured text over it.
            painter.setPen(ToQColor(syscolor::Highlight3D, pal));
            painter.drawText(px + 1, baseline + 1, text);
            painter.setPen(ToQColor(syscolor::ButtonShadow, pal));
            painter.drawText(px, baseline, text);
        }
    }

    // The frame is drawn only if some line has text. It starts at the last line's x, spans the
    // widest line plus one pixel (tx twips), and covers the block plus one pixel.
    if (drawFocusedBar_ && anyText && blockHeight > 0) {
        DrawFocusRectTwips(painter, lastX, top, ClampToInt(int64_t(lastX) + widest + tx),
                           ClampToInt(int64_t(top) + blockHeight + ty),
                           ToQColor(foreColor_, pal));
    }
}

// ---- mouse ---------------------------------------------------------------

void DLabel::mousePressEvent(QMouseEvent* event) {
    // Each press clears the flag, so a double click whose release never came cannot swallow the
    // next click.
    inDoubleClick_ = false;
    // Press and release report the one button that changed (button()), while moves report all held
    // buttons (buttons()); positions are scaled to twips.
    emit OnMouseDown(MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                     float(event->position().x() * TwipsPerPixelX()), float(event->position().y() * TwipsPerPixelY()));
}

void DLabel::mouseMoveEvent(QMouseEvent* event) {
    emit OnMouseMove(MouseButtonCode(event->buttons()), ShiftCode(event->modifiers()),
                     float(event->position().x() * TwipsPerPixelX()), float(event->position().y() * TwipsPerPixelY()));
}

// A double click arrives as press, release, double-click, release; the
// events follow it as Down, Up, Click, DblClick, Up: the double-click is no
// second press, and the release that ends it is no second click.
void DLabel::mouseReleaseEvent(QMouseEvent* event) {
    emit OnMouseUp(MouseButtonCode(event->button()), ShiftCode(event->modifiers()),
                   float(event->position().x() * TwipsPerPixelX()), float(event->position().y() * TwipsPerPixelY()));
    // std::exchange reads and clears the flag in one step, so only the release straight after a
    // double click is skipped.
    const bool endsDoubleClick = std::exchange(inDoubleClick_, false);
    // A release outside the label raises OnMouseUp but no OnClick.
    if (!endsDoubleClick && rect().contains(event->position().toPoint()))
        emit OnClick();
}

void DLabel::mouseDoubleClickEvent(QMouseEvent*) {
    inDoubleClick_ = true;
    emit OnDblClick();
}

}  // namespace vx
