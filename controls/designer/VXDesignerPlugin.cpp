/*
 * Implements the Designer plugin classes. VXDesignerPlugins builds one VXControlPlugin per
 * control, passing the qualified class name, a tool tip, a container flag and a lambda that
 * constructs the widget under the parent Designer supplies. Each VXControlPlugin derives its
 * header path, its DOM snippet and its widget-box icon from that class name; the icon is one of
 * the library's standard pictures.
 */
#include "VXDesignerPlugin.h"

#include "controls/DButton.h"
#include "controls/DEllipsisLabel.h"
#include "controls/DFrame.h"
#include "controls/DLabel.h"
#include "controls/DProgressBar.h"
#include "controls/DProgressPie.h"
#include "controls/DSSTabPage.h"
#include "controls/DStitch.h"
#include "controls/StandardPictures.h"

#include <QIcon>
#include <QPixmap>

namespace {

// The widget box shows each control with one of the library's own pictures.
int PictureOfClass(const QString& className) {
    if (className == QLatin1String("vx::DButton")) return vx::spOK;
    if (className == QLatin1String("vx::DFrame")) return vx::spCheck;
    if (className == QLatin1String("vx::DLabel")) return vx::spEdit;
    if (className == QLatin1String("vx::DEllipsisLabel")) return vx::spView;
    if (className == QLatin1String("vx::DProgressBar")) return vx::spRight;
    if (className == QLatin1String("vx::DProgressPie")) return vx::spRefresh;
    if (className == QLatin1String("vx::DStitch")) return vx::spDelete;
    // Classes not listed above, such as vx::DSSTabPage, fall back to the open-folder picture.
    return vx::spOpen;
}

}  // namespace

VXControlPlugin::VXControlPlugin(const QString& className, const QString& toolTip, bool isContainer, Factory factory,
                                 QObject* parent)
    : QObject(parent), className_(className), toolTip_(toolTip), isContainer_(isContainer),
      factory_(std::move(factory)) {}

QString VXControlPlugin::includeFile() const {
    // Keeps what follows "::", so "vx::DButton" becomes "controls/DButton.h". A name without "::"
    // gives indexOf −1, so mid(1) drops only the first character.
    return QStringLiteral("controls/") + className_.mid(className_.indexOf(QLatin1String("::")) + 2) +
           QStringLiteral(".h");
}

QIcon VXControlPlugin::icon() const {
    // Class name to picture number, to key, to image, to pixmap. The first call in a thread
    // renders the whole picture list.
    return QIcon(QPixmap::fromImage(vx::StandardPictureImage(vx::StandardPictureKey(PictureOfClass(className_)))));
}

QString VXControlPlugin::domXml() const {
    const QString objectName = className_.mid(className_.indexOf(QLatin1String("::")) + 2);
    // For "vx::DLabel" this yields a widget of class vx::DLabel named DLabel, the object name
    // Designer starts new instances from.
    return QStringLiteral("<ui language=\"c++\"><widget class=\"%1\" name=\"%2\"/></ui>").arg(className_, objectName);
}

VXDesignerPlugins::VXDesignerPlugins(QObject* parent) : QObject(parent) {
    // Each plugin gets this collection as its QObject parent, so the collection deletes them when
    // it is destroyed.
    auto add = [this](const char* name, const char* tip, bool container, VXControlPlugin::Factory factory) {
        widgets_.append(new VXControlPlugin(QString::fromLatin1(name), QString::fromLatin1(tip), container,
                                            std::move(factory), this));
    };
    add("vx::DButton", "Push button with a caption and a 16x16 picture", false,
        [](QWidget* p) { return new vx::DButton(p); });
    add("vx::DFrame", "Panel with a 3-D border", true, [](QWidget* p) { return new vx::DFrame(p); });
    add("vx::DLabel", "Multi-line label with its own line breaking", false,
        [](QWidget* p) { return new vx::DLabel(p); });
    add("vx::DEllipsisLabel", "Single-line label that shortens its caption", false,
        [](QWidget* p) { return new vx::DEllipsisLabel(p); });
    add("vx::DProgressBar", "Progress bar whose caption changes colour at the bar end", false,
        [](QWidget* p) { return new vx::DProgressBar(p); });
    add("vx::DProgressPie", "Progress pie with an optional inner pie", false,
        [](QWidget* p) { return new vx::DProgressPie(p); });
    add("vx::DStitch", "3-D separator line", false, [](QWidget* p) { return new vx::DStitch(p); });
    add("vx::DSSTabPage", "Page that covers its whole container", true,
        [](QWidget* p) { return new vx::DSSTabPage(p); });
}
