#pragma once
// DButton: a push button with a caption and an optional 16×16 picture laid out
// beside, above, below or under it. It holds two inner push buttons and shows
// one: theButton, whose face is an image rendered from caption and picture, or,
// when the user's setting forbids pictures on buttons, theStdButton with the
// caption alone. Either one's click is the control's Click.

#include "controls/ControlEnums.h"
#include "controls/VXExport.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QPushButton;
class QShortcut;

namespace vx {

class PropertyBag;

class VX_EXPORT DButton : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY captionChanged)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled NOTIFY enabledChanged)
    Q_PROPERTY(vx::EnButtonPicturePosition PicturePosition READ PicturePosition WRITE setPicturePosition NOTIFY picturePositionChanged)
    Q_PROPERTY(vx::EnButtonCaptionPosition CaptionPosition READ CaptionPosition WRITE setCaptionPosition NOTIFY captionPositionChanged)
    Q_PROPERTY(int DistBeforePicture READ DistBeforePicture WRITE setDistBeforePicture NOTIFY distBeforePictureChanged)
    Q_PROPERTY(int DistAfterPicture READ DistAfterPicture WRITE setDistAfterPicture NOTIFY distAfterPictureChanged)
    Q_PROPERTY(vx::EnButtonStandardPicture StandardPicture READ StandardPicture WRITE setStandardPicture NOTIFY standardPictureChanged)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE setPicture NOTIFY pictureChanged)
    Q_PROPERTY(int PictureWidth READ PictureWidth WRITE setPictureWidth NOTIFY pictureWidthChanged)
    Q_PROPERTY(int PictureHeight READ PictureHeight WRITE setPictureHeight NOTIFY pictureHeightChanged)
    // Extender properties the container keeps for its default and cancel buttons.
    Q_PROPERTY(bool Default READ Default WRITE setDefault NOTIFY defaultChanged)
    Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel NOTIFY cancelChanged)

public:
    explicit DButton(QWidget* parent = nullptr);
    ~DButton() override;

    QString Caption() const { return caption_; }
    bool Enabled() const { return enabled_; }
    EnButtonPicturePosition PicturePosition() const { return static_cast<EnButtonPicturePosition>(picturePosition_); }
    EnButtonCaptionPosition CaptionPosition() const { return static_cast<EnButtonCaptionPosition>(captionPosition_); }
    int DistBeforePicture() const { return distBeforePicture_; }
    int DistAfterPicture() const { return distAfterPicture_; }
    EnButtonStandardPicture StandardPicture() const { return static_cast<EnButtonStandardPicture>(standardPicture_); }
    QPixmap Picture() const { return picture_; }
    int PictureWidth() const { return pictureWidth_; }
    int PictureHeight() const { return pictureHeight_; }
    bool Default() const { return default_; }
    bool Cancel() const { return cancel_; }
    // The setters; a failure inside is raised to the caller.
    void SetCaption(const QString& caption);
    void SetEnabled(bool enabled);
    void SetPicturePosition(EnButtonPicturePosition position);
    void SetCaptionPosition(EnButtonCaptionPosition position);
    void SetDistBeforePicture(int twips);
    void SetDistAfterPicture(int twips);
    void SetStandardPicture(EnButtonStandardPicture picture);
    void SetPicture(const QPixmap& picture);
    void SetPictureWidth(int width);
    void SetPictureHeight(int height);
    void SetDefault(bool isDefault);
    void SetCancel(bool isCancel);

    // The same setters as Qt's property system, the code uic writes and
    // Designer call them: they cannot take an exception, so a failure is
    // shown as an event handler's is, and the call returns. setEnabled hides
    // QWidget::setEnabled, so that a form's Enabled reaches this one.
    void setCaption(const QString& caption) { NonThrowing("Let-Caption", [&] { SetCaption(caption); }); }
    void setEnabled(bool enabled) { NonThrowing("Let-Enabled", [&] { SetEnabled(enabled); }); }
    void setPicturePosition(EnButtonPicturePosition position) {
        NonThrowing("Let-PicturePosition", [&] { SetPicturePosition(position); });
    }
    void setCaptionPosition(EnButtonCaptionPosition position) {
        NonThrowing("Let-CaptionPosition", [&] { SetCaptionPosition(position); });
    }
    void setDistBeforePicture(int twips) { NonThrowing("Let-DistBeforePicture", [&] { SetDistBeforePicture(twips); }); }
    void setDistAfterPicture(int twips) { NonThrowing("Let-DistAfterPicture", [&] { SetDistAfterPicture(twips); }); }
    void setStandardPicture(EnButtonStandardPicture picture) {
        NonThrowing("Let-StandardPicture", [&] { SetStandardPicture(picture); });
    }
    void setPicture(const QPixmap& picture) { NonThrowing("Set-Picture", [&] { SetPicture(picture); }); }
    void setPictureWidth(int width) { NonThrowing("Let-PictureWidth", [&] { SetPictureWidth(width); }); }
    void setPictureHeight(int height) { NonThrowing("Let-PictureHeight", [&] { SetPictureHeight(height); }); }
    void setDefault(bool isDefault) { NonThrowing("Let-Default", [&] { SetDefault(isDefault); }); }
    void setCancel(bool isCancel) { NonThrowing("Let-Cancel", [&] { SetCancel(isCancel); }); }

    // Property bag: a new control on a form, loading and saving.
    void InitProperties();
    void ReadProperties(const PropertyBag& bag);
    void WriteProperties(PropertyBag& bag);

    // Renders theButton's face from caption and picture.
    void RecalcButtonPicture();
    void RefreshDefaultCancel();
    // Applies a changed pictures-allowed setting to this live control.
    void RefreshIsButtonPicsAllowed();
    // The standard button's text: the caption with its arrow mark.
    QString GetStdCaption() const;
    // Face size in twips: the control's size less 4 pixels, at least 0.
    int GetClientWidth() const;
    int GetClientHeight() const;
    void LockUpdate();
    void UnlockUpdate();
    bool DefaultLook() const { return defaultLook_; }
    void SetDefaultLook(bool look);

    // The last rendered face (at the screen's device-pixel ratio), and the
    // two inner buttons.
    QImage FaceImage() const { return face_; }
    QPushButton* GraphicalButton() const { return theButton_; }
    QPushButton* StandardButton() const { return theStdButton_; }

    QSize sizeHint() const override;

signals:
    // Each property's change notification, raised when its value changed.
    void captionChanged(const QString&);
    void enabledChanged(bool);
    void picturePositionChanged(vx::EnButtonPicturePosition);
    void captionPositionChanged(vx::EnButtonCaptionPosition);
    void distBeforePictureChanged(int);
    void distAfterPictureChanged(int);
    void standardPictureChanged(vx::EnButtonStandardPicture);
    void pictureChanged(const QPixmap&);
    void pictureWidthChanged(int);
    void pictureHeightChanged(int);
    void defaultChanged(bool);
    void cancelChanged(bool);

    void Click();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void NonThrowing(const char* procedureName, const std::function<void()>& setter);
    void LayOutInnerButtons();
    void ShowButtonForSetting(bool picturesAllowed);
    void OnInnerClick(const char* handlerName);
    void OnAccessKey();
    void UpdateShortcuts();
    bool CanBeClicked() const;
    void ClickFirstOfWindow(bool (DButton::*role)() const);

    QPushButton* theButton_ = nullptr;
    QPushButton* theStdButton_ = nullptr;
    QShortcut* enterKey_ = nullptr;
    QShortcut* returnKey_ = nullptr;
    QShortcut* escapeKey_ = nullptr;
    QImage face_;

    // The properties; a new control's values are in the property table.
    QString caption_;
    bool enabled_ = false;
    int picturePosition_ = 0;
    int captionPosition_ = 0;
    int distBeforePicture_ = 0;
    int distAfterPicture_ = 0;
    int standardPicture_ = 0;
    QPixmap picture_;
    int pictureWidth_ = 0;
    int pictureHeight_ = 0;
    bool default_ = false;
    bool cancel_ = false;

    bool updateLocked_ = false;
    bool hasFocus_ = false;
    bool defaultLook_ = false;
};

}  // namespace vx
