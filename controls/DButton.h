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
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(vx::EnButtonPicturePosition PicturePosition READ PicturePosition WRITE SetPicturePosition)
    Q_PROPERTY(vx::EnButtonCaptionPosition CaptionPosition READ CaptionPosition WRITE SetCaptionPosition)
    Q_PROPERTY(int DistBeforePicture READ DistBeforePicture WRITE SetDistBeforePicture)
    Q_PROPERTY(int DistAfterPicture READ DistAfterPicture WRITE SetDistAfterPicture)
    Q_PROPERTY(vx::EnButtonStandardPicture StandardPicture READ StandardPicture WRITE SetStandardPicture)
    Q_PROPERTY(QPixmap Picture READ Picture WRITE SetPicture)
    Q_PROPERTY(int PictureWidth READ PictureWidth WRITE SetPictureWidth)
    Q_PROPERTY(int PictureHeight READ PictureHeight WRITE SetPictureHeight)
    // Extender properties the container keeps for its default and cancel buttons.
    Q_PROPERTY(bool Default READ Default WRITE SetDefault)
    Q_PROPERTY(bool Cancel READ Cancel WRITE SetCancel)

public:
    explicit DButton(QWidget* parent = nullptr);
    ~DButton() override;

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    EnButtonPicturePosition PicturePosition() const { return static_cast<EnButtonPicturePosition>(picturePosition_); }
    void SetPicturePosition(EnButtonPicturePosition position);
    EnButtonCaptionPosition CaptionPosition() const { return static_cast<EnButtonCaptionPosition>(captionPosition_); }
    void SetCaptionPosition(EnButtonCaptionPosition position);
    int DistBeforePicture() const { return distBeforePicture_; }
    void SetDistBeforePicture(int twips);
    int DistAfterPicture() const { return distAfterPicture_; }
    void SetDistAfterPicture(int twips);
    EnButtonStandardPicture StandardPicture() const { return static_cast<EnButtonStandardPicture>(standardPicture_); }
    void SetStandardPicture(EnButtonStandardPicture picture);
    QPixmap Picture() const { return picture_; }
    void SetPicture(const QPixmap& picture);
    int PictureWidth() const { return pictureWidth_; }
    void SetPictureWidth(int width);
    int PictureHeight() const { return pictureHeight_; }
    void SetPictureHeight(int height);
    bool Default() const { return default_; }
    void SetDefault(bool isDefault);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool isCancel);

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
