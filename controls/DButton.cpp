#include "controls/DButton.h"

#include "controls/ButtonLayout.h"
#include "controls/ButtonPicsSetting.h"
#include "controls/ErrorTrap.h"
#include "controls/OleColor.h"
#include "controls/PropertyBag.h"
#include "controls/ScreenMetrics.h"
#include "controls/StandardPictures.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>

namespace vx {

namespace {
constexpr const char* kModule = "DButton";
}

DButton::DButton(QWidget* parent) : QWidget(parent) {
    theButton_ = new QPushButton(this);
    theButton_->setObjectName(QStringLiteral("theButton"));
    theStdButton_ = new QPushButton(this);
    theStdButton_->setObjectName(QStringLiteral("theStdButton"));
    for (QPushButton* inner : {theButton_, theStdButton_}) {
        inner->installEventFilter(this);
        inner->setAutoDefault(false);
    }
    connect(theButton_, &QPushButton::clicked, this, [this] { OnInnerClick("theButton_Click"); });
    connect(theStdButton_, &QPushButton::clicked, this, [this] { OnInnerClick("theStdButton_Click"); });
    setFocusPolicy(Qt::StrongFocus);

    ReportingTrap(kModule, "UserControl_Initialize", [this](int& step) {
        step = 100;
        ShowButtonForSetting(IsButtonPicsAllowed());
    });
    LayOutInnerButtons();
}

DButton::~DButton() = default;

QSize DButton::sizeHint() const {
    return QSize(110, 27);
}

// ---- properties ----------------------------------------------------------

void DButton::setCaption(const QString& caption) {
    const auto before = Caption();
    PropagatingTrap(kModule, "Let-Caption", [&](int& step) {
        step = 100;
        caption_ = caption;
        step = 110;
        theStdButton_->setText(GetStdCaption());
        step = 120;
        RecalcButtonPicture();
    });
    if (Caption() != before)
        emit captionChanged(Caption());
}

void DButton::setEnabled(bool enabled) {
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

void DButton::setPicturePosition(EnButtonPicturePosition position) {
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

void DButton::setCaptionPosition(EnButtonCaptionPosition position) {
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

void DButton::setDistBeforePicture(int twips) {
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

void DButton::setDistAfterPicture(int twips) {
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

void DButton::setStandardPicture(EnButtonStandardPicture picture) {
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

void DButton::setPicture(const QPixmap& picture) {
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

void DButton::setPictureWidth(int width) {
    const auto before = PictureWidth();
    PropagatingTrap(kModule, "Let-PictureWidth", [&](int& step) {
        step = 100;
        if (width >= 0)
            pictureWidth_ = width;
        step = 110;
        RecalcButtonPicture();
    });
    if (PictureWidth() != before)
        emit pictureWidthChanged(PictureWidth());
}

void DButton::setPictureHeight(int height) {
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

void DButton::setDefault(bool isDefault) {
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

void DButton::setCancel(bool isCancel) {
    if (cancel_ == isCancel)
        return;
    cancel_ = isCancel;
    UpdateShortcuts();
    emit cancelChanged(cancel_);
}

// ---- property bag --------------------------------------------------------

void DButton::InitProperties() {
    PropagatingTrap(kModule, "UserControl_InitProperties", [this](int& step) {
        step = 100;
        LockUpdate();
        step = 110;
        SetCaption(QString());
        SetEnabled(true);
        SetPicturePosition(ppOnLeft);
        SetCaptionPosition(cpAnchorWithPicture);
        SetDistBeforePicture(60);
        SetDistAfterPicture(120);
        SetPictureWidth(0);
        SetPictureHeight(0);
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
        step = 110;
        SetCaption(bag.ReadProperty(QStringLiteral("Caption"), QString()).toString());
        step = 120;
        SetEnabled(bag.ReadProperty(QStringLiteral("Enabled"), true).toBool());
        step = 130;
        SetPicturePosition(static_cast<EnButtonPicturePosition>(
            bag.ReadProperty(QStringLiteral("PicturePosition"), int(ppOnLeft)).toInt()));
        step = 140;
        SetCaptionPosition(static_cast<EnButtonCaptionPosition>(
            bag.ReadProperty(QStringLiteral("CaptionPosition"), int(cpAnchorWithPicture)).toInt()));
        step = 150;
        SetDistBeforePicture(bag.ReadProperty(QStringLiteral("DistBeforePicture"), 60).toInt());
        step = 160;
        SetDistAfterPicture(bag.ReadProperty(QStringLiteral("DistAfterPicture"), 120).toInt());
        step = 170;
        SetStandardPicture(static_cast<EnButtonStandardPicture>(
            bag.ReadProperty(QStringLiteral("StandardPicture"), int(spCustom)).toInt()));
        step = 180;
        SetPicture(bag.ReadProperty(QStringLiteral("Picture"), QPixmap()).value<QPixmap>());
        step = 190;
        SetPictureWidth(bag.ReadProperty(QStringLiteral("PictureWidth"), 0).toInt());
        step = 200;
        SetPictureHeight(bag.ReadProperty(QStringLiteral("PictureHeight"), 0).toInt());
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
        bag.WriteProperty(QStringLiteral("Caption"), caption_, QString());
        bag.WriteProperty(QStringLiteral("Enabled"), enabled_, true);
        bag.WriteProperty(QStringLiteral("PicturePosition"), picturePosition_, int(ppOnLeft));
        bag.WriteProperty(QStringLiteral("CaptionPosition"), captionPosition_, int(cpAnchorWithPicture));
        bag.WriteProperty(QStringLiteral("DistBeforePicture"), distBeforePicture_, 60);
        bag.WriteProperty(QStringLiteral("DistAfterPicture"), distAfterPicture_, 120);
        bag.WriteProperty(QStringLiteral("StandardPicture"), standardPicture_, int(spCustom));
        bag.WriteProperty(QStringLiteral("Picture"), picture_, QPixmap());
        bag.WriteProperty(QStringLiteral("PictureWidth"), pictureWidth_, 0);
        bag.WriteProperty(QStringLiteral("PictureHeight"), pictureHeight_, 0);
        step = 120;
        UnlockUpdate();
    });
}

// ---- rendering -----------------------------------------------------------

int DButton::GetClientWidth() const {
    return PropagatingTrap(kModule, "GetClientWidth", [this](int& step) {
        step = 100;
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
            in.PictureWidth = picture.width() * tx;
            in.PictureHeight = picture.height() * ty;
        }

        step = 140;
        QImage canvas(in.Width / tx, in.Height / ty, QImage::Format_ARGB32_Premultiplied);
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
        if (!canvas.isNull()) {
            QPainter painter(&canvas);
            painter.setFont(font());
            if (layout.DrawCaption) {
                step = 170;
                painter.setPen(ToQColor(syscolor::ButtonText, palette()));
                painter.drawText(layout.Caption.x() / tx, layout.Caption.y() / ty + metrics.ascent(), caption_);
            }
            if (layout.DrawPicture) {
                step = 180;
                if (!key.isEmpty())
                    picture = StandardPictureImage(key);
                if (!picture.isNull()) {
                    const QRect target(layout.Picture.x() / tx, layout.Picture.y() / ty, in.PictureWidth / tx,
                                       in.PictureHeight / ty);
                    painter.drawImage(target, picture);
                }
            }
        }

        step = 190;
        face_ = canvas;
        theButton_->setIcon(QIcon(QPixmap::fromImage(face_)));
        theButton_->setIconSize(face_.size());
    });
}

void DButton::LayOutInnerButtons() {
    IgnoringTrap([this] {
        const QRect whole = rect();
        const QRect inner = defaultLook_ ? whole.adjusted(1, 1, -1, -1) : whole;
        theButton_->setGeometry(inner);
        theStdButton_->setGeometry(inner);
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
        if (!defaultLook_)
            return;
        step = 110;
        QPainter painter(this);
        painter.setPen(ToQColor(syscolor::DarkShadow3D, palette()));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width() - 1, height() - 1);
    });
}

void DButton::SetDefaultLook(bool look) {
    if (look == defaultLook_)
        return;
    defaultLook_ = look;
    LayOutInnerButtons();
    update();
}

void DButton::RefreshDefaultCancel() {
    IgnoringTrap([this] {
        SetDefaultLook(default_ && !hasFocus_);
        // The focused default button draws its own default look.
        theButton_->setDefault(default_ && hasFocus_);
        theStdButton_->setDefault(default_ && hasFocus_);
    });
}

void DButton::ShowButtonForSetting(bool picturesAllowed) {
    theButton_->setVisible(picturesAllowed);
    theStdButton_->setVisible(!picturesAllowed);
    setFocusProxy(picturesAllowed ? theButton_ : theStdButton_);
}

void DButton::RefreshIsButtonPicsAllowed() {
    PropagatingTrap(kModule, "RefreshIsButtonPicsAllowed", [this](int& step) {
        step = 100;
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
    updateLocked_ = true;
}

void DButton::UnlockUpdate() {
    PropagatingTrap(kModule, "UnlockUpdate", [this](int& step) {
        step = 100;
        updateLocked_ = false;
        step = 110;
        RecalcButtonPicture();
    });
}

// ---- events --------------------------------------------------------------

void DButton::OnInnerClick(const char* handlerName) {
    ReportingTrap(kModule, handlerName, [this](int& step) {
        step = 100;
        emit Click();
    });
}

void DButton::OnAccessKey() {
    ReportingTrap(kModule, "UserControl_AccessKeyPress", [this](int& step) {
        step = 100;
        if (enabled_ && isEnabled())
            emit Click();
    });
}

void DButton::UpdateShortcuts() {
    // Enter and Return click the container's default button, Esc its cancel button.
    if (default_ && !returnKey_) {
        returnKey_ = new QShortcut(QKeySequence(Qt::Key_Return), this);
        enterKey_ = new QShortcut(QKeySequence(Qt::Key_Enter), this);
        connect(returnKey_, &QShortcut::activated, this, &DButton::OnAccessKey);
        connect(enterKey_, &QShortcut::activated, this, &DButton::OnAccessKey);
    }
    if (returnKey_) {
        returnKey_->setEnabled(default_);
        enterKey_->setEnabled(default_);
    }
    if (cancel_ && !escapeKey_) {
        escapeKey_ = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        connect(escapeKey_, &QShortcut::activated, this, &DButton::OnAccessKey);
    }
    if (escapeKey_)
        escapeKey_->setEnabled(cancel_);
}

bool DButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == theButton_ || watched == theStdButton_) {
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
    return QWidget::eventFilter(watched, event);
}

}  // namespace vx
