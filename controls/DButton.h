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
    void setCaption(const QString& caption);
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);   // hides QWidget::setEnabled, so that forms reach this one
    EnButtonPicturePosition PicturePosition() const { return static_cast<EnButtonPicturePosition>(picturePosition_); }
    void setPicturePosition(EnButtonPicturePosition position);
    EnButtonCaptionPosition CaptionPosition() const { return static_cast<EnButtonCaptionPosition>(captionPosition_); }
    void setCaptionPosition(EnButtonCaptionPosition position);
    int DistBeforePicture() const { return distBeforePicture_; }
    void setDistBeforePicture(int twips);
    int DistAfterPicture() const { return distAfterPicture_; }
    void setDistAfterPicture(int twips);
    EnButtonStandardPicture StandardPicture() const { return static_cast<EnButtonStandardPicture>(standardPicture_); }
    void setStandardPicture(EnButtonStandardPicture picture);
    QPixmap Picture() const { return picture_; }
    void setPicture(const QPixmap& picture);
    int PictureWidth() const { return pictureWidth_; }
    void setPictureWidth(int width);
    int PictureHeight() const { return pictureHeight_; }
    void setPictureHeight(int height);
    bool Default() const { return default_; }
    void setDefault(bool isDefault);
    bool Cancel() const { return cancel_; }
    void setCancel(bool isCancel);

    // The same setters under their VB-style names, for existing callers.
    void SetCaption(const QString& caption) { setCaption(caption); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }
    void SetPicturePosition(EnButtonPicturePosition position) { setPicturePosition(position); }
    void SetCaptionPosition(EnButtonCaptionPosition position) { setCaptionPosition(position); }
    void SetDistBeforePicture(int twips) { setDistBeforePicture(twips); }
    void SetDistAfterPicture(int twips) { setDistAfterPicture(twips); }
    void SetStandardPicture(EnButtonStandardPicture picture) { setStandardPicture(picture); }
    void SetPicture(const QPixmap& picture) { setPicture(picture); }
    void SetPictureWidth(int width) { setPictureWidth(width); }
    void SetPictureHeight(int height) { setPictureHeight(height); }
    void SetDefault(bool isDefault) { setDefault(isDefault); }
    void SetCancel(bool isCancel) { setCancel(isCancel); }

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

    // The last rendered face, and the two inner buttons.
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
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LayOutInnerButtons();
    void ShowButtonForSetting(bool picturesAllowed);
    void OnInnerClick(const char* handlerName);
    void OnAccessKey();
    void UpdateShortcuts();

    QPushButton* theButton_ = nullptr;
    QPushButton* theStdButton_ = nullptr;
    QShortcut* enterKey_ = nullptr;
    QShortcut* returnKey_ = nullptr;
    QShortcut* escapeKey_ = nullptr;
    QImage face_;

    QString caption_;
    bool enabled_ = true;
    int picturePosition_ = ppOnLeft;
    int captionPosition_ = cpAnchorWithPicture;
    int distBeforePicture_ = 60;
    int distAfterPicture_ = 120;
    int standardPicture_ = spCustom;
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
