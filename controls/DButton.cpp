/*
 * Wraps two inner push buttons: theButton_ shows a face image with picture and caption drawn
 * together as its icon, and theStdButton_ shows only text. IsButtonPicsAllowed decides which of
 * them is visible and takes focus. Each setter stores its value and redraws under a trap that
 * records the step reached, then emits its signal only if the getter's value changed.
 * RecalcButtonPicture converts sizes to twips, lets ComputeButtonLayout place the items and draws
 * them, while LockUpdate and UnlockUpdate bracket bulk loads so the face is drawn once. Default
 * and Cancel add Enter, Return and Esc shortcuts.
 */
#include "controls/DButton.h"

#include "controls/ButtonLayout.h"
#include "controls/ButtonPicsSetting.h"
#include "controls/ErrorTrap.h"
#include "controls/OleColor.h"
#include "controls/PropertyBag.h"
#include "controls/PropertyTable.h"
#include "controls/ScreenMetrics.h"
#include "controls/StandardPictures.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace vx {

namespace {
// Declared ahead because the constructor applies the defaults before the table's definition
// further down.
const PropertyTable<DButton>& DButtonProperties();
}

namespace {
constexpr const char* kModule = "DButton";

// Return, or Enter of the keypad, without Shift, Ctrl or Alt.
bool IsEnterKey(QEvent* event) {
    // Callers check for ShortcutOverride or KeyPress first, so the cast holds a key event.
    const auto* key = static_cast<QKeyEvent*>(event);
    // Masking out the keypad flag lets keypad Enter count; Shift, Ctrl or Alt with Return fails
    // the test.
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
           (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
}  // namespace

DButton::DButton(QWidget* parent) : QWidget(parent) {
    theButton_ = new QPushButton(this);
    theButton_->setObjectName(QStringLiteral("theButton"));
    theStdButton_ = new QPushButton(this);
    theStdButton_->setObjectName(QStringLiteral("theStdButton"));
    // The filter sees focus, Enter and paint events of both inner buttons; autoDefault off keeps
    // Qt from making a focused inner button default on its own, since RefreshDefaultCancel decides
    // that.
    for (QPushButton* inner : {theButton_, theStdButton_}) {
        inner->installEventFilter(this);
        inner->setAutoDefault(false);
    }
    connect(theButton_, &QPushButton::clicked, this, [this] { OnInnerClick("theButton_Click"); });
    connect(theStdButton_, &QPushButton::clicked, this, [this] { OnInnerClick("theStdButton_Click"); });
    setFocusPolicy(Qt::StrongFocus);

    // updateLocked_ is set directly, so any RecalcButtonPicture reached while the defaults are
    // applied returns early. A failure here is reported instead of thrown, and LayOutInnerButtons
    // then sizes the inner buttons and renders once.
    ReportingTrap(kModule, "UserControl_Initialize", [this](int& step) {
        step = 100;
        ShowButtonForSetting(IsButtonPicsAllowed());
        step = 110;
        updateLocked_ = true;
        ApplyDefaults(*this, DButtonProperties());
        updateLocked_ = false;
    });
    LayOutInnerButtons();
}

DButton::~DButton() = default;

QSize DButton::sizeHint() const {
    // A fixed 110 by 27 pixels, whatever the caption or picture.
    return QSize(110, 27);
}

// ---- properties ----------------------------------------------------------

void DButton::SetCaption(const QString& caption) {
    // Every setter follows this pattern: the getter's value before and after decides the signal,
    // so assigning the value already held emits nothing.
    const auto before = Caption();
    PropagatingTrap(kModule, "Let-Caption", [&](int& step) {
        step = 100;
        caption_ = caption;
        step = 110;
        // The text-only button's text depends on the caption and StandardPicture together, so both
        // setters rebuild it.
        theStdButton_->setText(GetStdCaption());
        step = 120;
        RecalcButtonPicture();
    });
    if (Caption() != before)
        emit captionChanged(Caption());
}

void DButton::SetEnabled(bool enabled) {
    const auto before = Enabled();
    PropagatingTrap(kModule, "Let-Enabled", [&](int& step) {
        step = 100;
        enabled_ = enabled;
        step = 110;
        theButton_->setEnabled(enabled);
        theStdButton_->setEnabled(enabled);
    });
    if (Enabled() != before)
        emit enabledChanged(Enabled());
}

void DButton::SetPicturePosition(EnButtonPicturePosition position) {
    const auto before = PicturePosition();
    PropagatingTrap(kModule, "Let-PicturePosition", [&](int& step) {
        step = 100;
        picturePosition_ = position;
        step = 110;
        RecalcButtonPicture();
    });
    if (PicturePosition() != before)
        emit picturePositionChanged(PicturePosition());
}

void DButton::SetCaptionPosition(EnButtonCaptionPosition position) {
    const auto before = CaptionPosition();
    PropagatingTrap(kModule, "Let-CaptionPosition", [&](int& step) {
        step = 100;
        captionPosition_ = position;
        step = 110;
        RecalcButtonPicture();
    });
    if (CaptionPosition() != before)
        emit captionPositionChanged(CaptionPosition());
}

void DButton::SetDistBeforePicture(int twips) {
    const auto before = DistBeforePicture();
    PropagatingTrap(kModule, "Let-DistBeforePicture", [&](int& step) {
        step = 100;
        distBeforePicture_ = twips;
        step = 110;
        RecalcButtonPicture();
    });
    if (DistBeforePicture() != before)
        emit distBeforePictureChanged(DistBeforePicture());
}

void DButton::SetDistAfterPicture(int twips) {
    const auto before = DistAfterPicture();
    PropagatingTrap(kModule, "Let-DistAfterPicture", [&](int& step) {
        step = 100;
        distAfterPicture_ = twips;
        step = 110;
        RecalcButtonPicture();
    });
    if (DistAfterPicture() != before)
        emit distAfterPictureChanged(DistAfterPicture());
}

void DButton::SetStandardPicture(EnButtonStandardPicture picture) {
    const auto before = StandardPicture();
    PropagatingTrap(kModule, "Let-StandardPicture", [&](int& step) {
        step = 100;
        standardPicture_ = picture;
        step = 110;
        theStdButton_->setText(GetStdCaption());
        step = 120;
        RecalcButtonPicture();
    });
    if (StandardPicture() != before)
        emit standardPictureChanged(StandardPicture());
}

void DButton::SetPicture(const QPixmap& picture) {
    // Pixmaps are compared by cache key: assigning a copy of the current pixmap emits nothing,
    // while a separately made pixmap of the same pixels counts as a change.
    const auto before = Picture().cacheKey();
    PropagatingTrap(kModule, "Set-Picture", [&](int& step) {
        step = 100;
        picture_ = picture;
        step = 110;
        RecalcButtonPicture();
    });
    if (Picture().cacheKey() != before)
        emit pictureChanged(Picture());
}

void DButton::SetPictureWidth(int width) {
    const auto before = PictureWidth();
    PropagatingTrap(kModule, "Let-PictureWidth", [&](int& step) {
        step = 100;
        // A negative width is ignored and the old one kept, though the face is still drawn again.
        if (width >= 0)
            pictureWidth_ = width;
        step = 110;
        RecalcButtonPicture();
    });
    if (PictureWidth() != before)
        emit pictureWidthChanged(PictureWidth());
}

void DButton::SetPictureHeight(int height) {
    const auto before = PictureHeight();
    PropagatingTrap(kModule, "Let-PictureHeight", [&](int& step) {
        step = 100;
        if (height >= 0)
            pictureHeight_ = height;
        step = 110;
        RecalcButtonPicture();
    });
    if (PictureHeight() != before)
        emit pictureHeightChanged(PictureHeight());
}

void DButton::SetDefault(bool isDefault) {
    // Unchanged: no shortcut work, no refresh and no signal.
    if (default_ == isDefault)
        return;
    default_ = isDefault;
    UpdateShortcuts();
    // The container's DisplayAsDefault follows its Default button.
    ReportingTrap(kModule, "UserControl_AmbientChanged", [this](int& step) {
        step = 100;
        RefreshDefaultCancel();
    });
    emit defaultChanged(default_);
}

void DButton::SetCancel(bool isCancel) {
    if (cancel_ == isCancel)
        return;
    cancel_ = isCancel;
    UpdateShortcuts();
    emit cancelChanged(cancel_);
}

// Runs a setter so that its failure is reported under the given procedure name rather than thrown
// to the caller.
void DButton::NonThrowing(const char* procedureName, const std::function<void()>& setter) {
    ReportingTrap(kModule, procedureName, [&](int& step) {
        step = 100;
        setter();
    });
}

// ---- property bag --------------------------------------------------------

// The defaults, in the order the properties are loaded.
namespace {
const PropertyTable<DButton>& DButtonProperties() {
    // Ten entries in load order; the PicturePosition, CaptionPosition and two distance defaults
    // match those of ButtonLayoutInput.
    static const PropertyTable<DButton> table = {
        Persisted<DButton>("Caption", QString(), &DButton::Caption, &DButton::SetCaption),
        Persisted<DButton>("Enabled", true, &DButton::Enabled, &DButton::SetEnabled),
        Persisted<DButton>("PicturePosition", ppOnLeft, &DButton::PicturePosition, &DButton::SetPicturePosition),
        Persisted<DButton>("CaptionPosition", cpAnchorWithPicture, &DButton::CaptionPosition,
                           &DButton::SetCaptionPosition),
        Persisted<DButton>("DistBeforePicture", 60, &DButton::DistBeforePicture, &DButton::SetDistBeforePicture),
        Persisted<DButton>("DistAfterPicture", 120, &DButton::DistAfterPicture, &DButton::SetDistAfterPicture),
        Persisted<DButton>("StandardPicture", spCustom, &DButton::StandardPicture, &DButton::SetStandardPicture),
        Persisted<DButton>("Picture", QPixmap(), &DButton::Picture, &DButton::SetPicture),
        Persisted<DButton>("PictureWidth", 0, &DButton::PictureWidth, &DButton::SetPictureWidth),
        Persisted<DButton>("PictureHeight", 0, &DButton::PictureHeight, &DButton::SetPictureHeight),
    };
    return table;
}
}  // namespace

void DButton::InitProperties() {
    PropagatingTrap(kModule, "UserControl_InitProperties", [this](int& step) {
        step = 100;
        // While locked, any rendering a setter triggers returns early; UnlockUpdate then draws the
        // face once, after RefreshDefaultCancel has set the default look and the inner buttons'
        // geometry.
        LockUpdate();
        step = 110;
        ApplyDefaults(*this, DButtonProperties());
        step = 120;
        RefreshDefaultCancel();
        step = 130;
        UnlockUpdate();
    });
}

void DButton::ReadProperties(const PropertyBag& bag) {
    PropagatingTrap(kModule, "UserControl_ReadProperties", [&](int& step) {
        step = 100;
        LockUpdate();
        ReadFromBag(*this, DButtonProperties(), bag, &step);   // steps 110 to 200
        step = 210;
        RefreshDefaultCancel();
        step = 220;
        UnlockUpdate();
    });
}

void DButton::WriteProperties(PropertyBag& bag) {
    PropagatingTrap(kModule, "UserControl_WriteProperties", [&](int& step) {
        step = 100;
        LockUpdate();
        step = 110;
        WriteToBag(*this, DButtonProperties(), bag);
        step = 120;
        UnlockUpdate();
    });
}

// ---- rendering -----------------------------------------------------------

int DButton::GetClientWidth() const {
    return PropagatingTrap(kModule, "GetClientWidth", [this](int& step) {
        step = 100;
        // Pixels times twips per pixel, less a two-pixel border on each side, never below zero:
        // 110 pixels at 15 twips per pixel give 1650 − 60 = 1590.
        const int w = width() * TwipsPerPixelX() - 4 * TwipsPerPixelX();
        return w < 0 ? 0 : w;
    });
}

int DButton::GetClientHeight() const {
    return PropagatingTrap(kModule, "GetClientHeight", [this](int& step) {
        step = 100;
        const int h = height() * TwipsPerPixelY() - 4 * TwipsPerPixelY();
        return h < 0 ? 0 : h;
    });
}

void DButton::RecalcButtonPicture() {
    PropagatingTrap(kModule, "RecalcButtonPicture", [this](int& step) {
        step = 100;
        // Nothing is drawn while the text-only button is shown or while properties are being
        // loaded.
        if (!IsButtonPicsAllowed() || updateLocked_)
            return;
        const int tx = TwipsPerPixelX();
        const int ty = TwipsPerPixelY();
        step = 110;
        ButtonLayoutInput in;
        in.Width = GetClientWidth();
        in.Height = GetClientHeight();
        int sw = kStandardPictureSize * tx;
        int sh = kStandardPictureSize * ty;

        step = 120;
        QString key;
        QImage picture;
        // Values from 1 up to kStandardPictureCount choose a standard picture at the fixed
        // kStandardPictureSize pixels, and spCustom chooses the Picture property at its own size;
        // any other value leaves the picture size at 0 with nothing to draw.
        if (standardPicture_ >= 1 && standardPicture_ <= kStandardPictureCount) {
            key = StandardPictureKey(standardPicture_);
        } else if (standardPicture_ == spCustom) {
            sw = sh = 0;
            if (!picture_.isNull())
                picture = picture_.toImage();
        }

        step = 130;
        if (!key.isEmpty()) {
            in.PictureWidth = sw;
            in.PictureHeight = sh;
        } else if (!picture.isNull()) {
            // The picture's pixel size goes to twips, the unit of every other layout input.
            in.PictureWidth = picture.width() * tx;
            in.PictureHeight = picture.height() * ty;
        }

        step = 140;
        // The face has the screen's resolution: at a device-pixel ratio of 2 it
        // holds twice the pixels each way, drawn in the same logical units.
        const qreal ratio = theButton_->devicePixelRatioF();
        // Logical pixels are twips divided by twips per pixel, and the size is then multiplied by
        // the ratio: 1590 by 345 twips at 15 twips per pixel and ratio 2 give a 212 by 46 image.
        QImage canvas(QSize(in.Width / tx, in.Height / ty) * ratio, QImage::Format_ARGB32_Premultiplied);
        canvas.setDevicePixelRatio(ratio);
        // The background takes the button-face colour from the current palette, which is why a
        // palette change needs a new face.
        canvas.fill(ToQColor(syscolor::ButtonFace, palette()));
        const QFontMetrics metrics(font());
        in.TextWidth = metrics.horizontalAdvance(caption_) * tx;
        in.TextHeight = metrics.height() * ty;

        step = 150;
        in.PicturePosition = picturePosition_;
        in.CaptionPosition = captionPosition_;
        in.DistBeforePicture = distBeforePicture_;
        in.DistAfterPicture = distAfterPicture_;
        const ButtonLayout layout = ComputeButtonLayout(in);

        step = 160;
        // An empty client area makes a null image: nothing is drawn, and the null face still
        // replaces the old one.
        if (!canvas.isNull()) {
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, ratio != 1.0);
            painter.setFont(font());
            if (layout.DrawCaption) {
                step = 170;
                painter.setPen(ToQColor(syscolor::ButtonText, palette()));
                // Twips go back to logical pixels, and drawText takes the baseline, so the ascent
                // is added to the layout's top.
                painter.drawText(layout.Caption.x() / tx, layout.Caption.y() / ty + metrics.ascent(), caption_);
            }
            if (layout.DrawPicture) {
                step = 180;
                // The standard image is loaded only when it will be drawn.
                if (!key.isEmpty())
                    picture = StandardPictureImage(key);
                if (!picture.isNull()) {
                    // The painter scales the image into the laid-out rectangle in logical pixels.
                    const QRect target(layout.Picture.x() / tx, layout.Picture.y() / ty, in.PictureWidth / tx,
                                       in.PictureHeight / ty);
                    painter.drawImage(target, picture);
                }
            }
        }

        step = 190;
        face_ = canvas;
        theButton_->setIcon(QIcon(QPixmap::fromImage(face_)));
        // The icon size is the face's pixel size divided by the ratio, so the 212 by 46 image at
        // ratio 2 gives a 106 by 23 icon.
        theButton_->setIconSize(face_.deviceIndependentSize().toSize());
    });
}

void DButton::LayOutInnerButtons() {
    IgnoringTrap([this] {
        const QRect whole = rect();
        // With the default look, a one-pixel margin is left for the frame paintEvent draws round
        // the inner buttons.
        const QRect inner = defaultLook_ ? whole.adjusted(1, 1, -1, -1) : whole;
        theButton_->setGeometry(inner);
        theStdButton_->setGeometry(inner);
        // Resizing changes the client size, so the face is drawn again when it is the one shown.
        if (IsButtonPicsAllowed())
            RecalcButtonPicture();
    });
}

void DButton::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    LayOutInnerButtons();
}

void DButton::paintEvent(QPaintEvent*) {
    ReportingTrap(kModule, "UserControl_Paint", [this](int& step) {
        step = 100;
        // Without the default look the inner buttons cover the whole control and nothing of it
        // shows.
        if (!defaultLook_)
            return;
        step = 110;
        QPainter painter(this);
        painter.setPen(ToQColor(syscolor::DarkShadow3D, palette()));
        painter.setBrush(Qt::NoBrush);
        // The frame lies on the outermost ring of pixels, the margin LayOutInnerButtons leaves
        // free.
        painter.drawRect(0, 0, width() - 1, height() - 1);
    });
}

void DButton::SetDefaultLook(bool look) {
    if (look == defaultLook_)
        return;
    defaultLook_ = look;
    // The margin depends on the look, so the inner buttons are placed again and the frame
    // repainted.
    LayOutInnerButtons();
    update();
}

void DButton::RefreshDefaultCancel() {
    IgnoringTrap([this] {
        // SetDefaultLook returns at once when the look is unchanged, so each focus change re-lays
        // the inner buttons only when the look flips.
        SetDefaultLook(default_ && !hasFocus_);
        // The focused default button draws its own default look.
        theButton_->setDefault(default_ && hasFocus_);
        theStdButton_->setDefault(default_ && hasFocus_);
    });
}

void DButton::ShowButtonForSetting(bool picturesAllowed) {
    theButton_->setVisible(picturesAllowed);
    theStdButton_->setVisible(!picturesAllowed);
    // The focus proxy passes focus to the shown inner button, whose FocusIn and FocusOut reach
    // eventFilter.
    setFocusProxy(picturesAllowed ? theButton_ : theStdButton_);
}

void DButton::RefreshIsButtonPicsAllowed() {
    PropagatingTrap(kModule, "RefreshIsButtonPicsAllowed", [this](int& step) {
        step = 100;
        // This reads the per-thread cached value, so a setting changed after the thread's first
        // read is not picked up here.
        const bool allowed = IsButtonPicsAllowed();
        step = 110;
        ShowButtonForSetting(allowed);
        if (allowed) {
            step = 120;
            RecalcButtonPicture();
        }
    });
}

QString DButton::GetStdCaption() const {
    return PropagatingTrap(kModule, "GetStdCaption", [this](int& step) {
        step = 100;
        switch (standardPicture_) {
        case spBack:
        case spLeft:
            // Caption "Back" with spBack gives "<  Back"; caption "Next" with spNext gives "Next
            // >".
            return QStringLiteral("<  ") + caption_;
        case spNext:
        case spRight:
            return caption_ + QStringLiteral("  >");
        default:
            return caption_;
        }
    });
}

void DButton::LockUpdate() {
    // Not counted: one UnlockUpdate clears the lock however many LockUpdate calls came before.
    updateLocked_ = true;
}

void DButton::UnlockUpdate() {
    PropagatingTrap(kModule, "UnlockUpdate", [this](int& step) {
        step = 100;
        updateLocked_ = false;
        step = 110;
        // The face is always drawn again, even if no property changed while locked.
        RecalcButtonPicture();
    });
}

// ---- events --------------------------------------------------------------

void DButton::OnInnerClick(const char* handlerName) {
    // Clicks of both inner buttons become the control's one Click, reported under a per-button
    // procedure name.
    ReportingTrap(kModule, handlerName, [this](int& step) {
        step = 100;
        emit Click();
    });
}

void DButton::OnAccessKey() {
    ReportingTrap(kModule, "UserControl_AccessKeyPress", [this](int& step) {
        step = 100;
        // Both the control's own Enabled property and Qt's effective enabled state, which includes
        // disabled parents, must allow the click.
        if (enabled_ && isEnabled())
            emit Click();
    });
}

// The shortcuts are made the first time the role is set and only enabled or disabled afterwards;
// as children of this control they go with it.
void DButton::UpdateShortcuts() {
    // Enter and Return click the container's default button, Esc its cancel button.
    if (default_ && !returnKey_) {
        returnKey_ = new QShortcut(QKeySequence(Qt::Key_Return), this);
        enterKey_ = new QShortcut(QKeySequence(Qt::Key_Enter), this);
        for (QShortcut* key : {returnKey_, enterKey_}) {
            connect(key, &QShortcut::activated, this, &DButton::OnAccessKey);
            // Qt signals an ambiguous activation when several shortcuts of the window share the
            // key, and then none of them is activated alone.
            connect(key, &QShortcut::activatedAmbiguously, this, [this] { ClickFirstOfWindow(&DButton::Default); });
        }
    }
    if (returnKey_) {
        returnKey_->setEnabled(default_);
        enterKey_->setEnabled(default_);
    }
    if (cancel_ && !escapeKey_) {
        escapeKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escapeKey_, &QShortcut::activated, this, &DButton::OnAccessKey);
        connect(escapeKey_, &QShortcut::activatedAmbiguously, this,
                [this] { ClickFirstOfWindow(&DButton::Cancel); });
    }
    if (escapeKey_)
        escapeKey_->setEnabled(cancel_);
}

bool DButton::CanBeClicked() const {
    // This also requires the control to be visible, so a hidden default or cancel button is passed
    // over.
    return enabled_ && isEnabled() && isVisible();
}

// Several default (or cancel) buttons in one window share the key: the first
// of them in the window's tab order that can be clicked is clicked.
void DButton::ClickFirstOfWindow(bool (DButton::*role)() const) {
    QWidget* top = window();
    // Follows the focus chain from the window round until it comes back to the window, so each
    // widget is visited once.
    for (QWidget* w = top->nextInFocusChain(); w && w != top; w = w->nextInFocusChain()) {
        auto* candidate = qobject_cast<DButton*>(w);
        if (candidate && (candidate->*role)() && candidate->CanBeClicked()) {
            candidate->OnAccessKey();
            return;
        }
    }
}


// The face is an image of the palette's colours, the font and the screen's
// resolution: it is rendered again when any of them changes (a dark theme, a
// larger font, a window moved to a screen of another device-pixel ratio).
void DButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        ReportingTrap(kModule, "UserControl_AmbientChanged", [this](int& step) {
            step = 100;
            RecalcButtonPicture();
        });
        break;
    default:
        break;
    }
}

bool DButton::eventFilter(QObject* watched, QEvent* event) {
    // A face drawn at another ratio than the button now has, after a move to another screen, is
    // drawn again before the button paints.
    if (watched == theButton_ && event->type() == QEvent::Paint && !face_.isNull() &&
        face_.devicePixelRatio() != theButton_->devicePixelRatioF()) {
        ReportingTrap(kModule, "UserControl_Paint", [this](int& step) {
            step = 100;
            RecalcButtonPicture();
        });
    }
    if (watched == theButton_ || watched == theStdButton_) {
        // Enter on a focused button clicks that button, before any default
        // button of the window takes the key as its shortcut.
        if (event->type() == QEvent::ShortcutOverride && IsEnterKey(event)) {
            // Accepting ShortcutOverride makes Qt deliver Enter to the focused inner button as a
            // key press rather than firing a shortcut.
            event->accept();
            return true;
        }
        if (event->type() == QEvent::KeyPress && IsEnterKey(event)) {
            // A held key clicks once; the press is consumed either way, so the inner QPushButton
            // never acts on Enter itself.
            if (!static_cast<QKeyEvent*>(event)->isAutoRepeat())
                OnAccessKey();
            return true;
        }
        // Focus changes of either inner button update hasFocus_, which decides between the outer
        // frame and the inner default state.
        if (event->type() == QEvent::FocusIn) {
            ReportingTrap(kModule, "UserControl_EnterFocus", [this](int& step) {
                step = 100;
                hasFocus_ = true;
                RefreshDefaultCancel();
            });
        } else if (event->type() == QEvent::FocusOut) {
            ReportingTrap(kModule, "UserControl_ExitFocus", [this](int& step) {
                step = 100;
                hasFocus_ = false;
                RefreshDefaultCancel();
            });
        }
    }
    // Other events, and a paint event after any re-render, continue to their targets.
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx
