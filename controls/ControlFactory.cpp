/*
 * Maps class names to creator lambdas in one table, whose order is the order CreatableClassNames
 * returns. A ProgID is the library name, a dot and the class name.
 */
#include "controls/ControlFactory.h"

#include "controls/DButton.h"
#include "controls/DEllipsisLabel.h"
#include "controls/DFrame.h"
#include "controls/DLabel.h"
#include "controls/DProgressBar.h"
#include "controls/DProgressPie.h"
#include "controls/DSSTabPage.h"
#include "controls/DStitch.h"
#include "controls/STVXBasicControlsEx.h"

#include <functional>
#include <utility>

namespace vx {

namespace {

const QString kLibraryName = QStringLiteral("VX_BasicControlsEx");

// Each lambda constructs a fresh object with no constructor arguments on every call.
const std::pair<const char*, std::function<QObject*()>> kClasses[] = {
    {"DButton", [] { return new DButton; }},
    {"DLabel", [] { return new DLabel; }},
    {"DEllipsisLabel", [] { return new DEllipsisLabel; }},
    {"DFrame", [] { return new DFrame; }},
    {"DProgressBar", [] { return new DProgressBar; }},
    {"DProgressPie", [] { return new DProgressPie; }},
    {"DStitch", [] { return new DStitch; }},
    {"DSSTabPage", [] { return new DSSTabPage; }},
    {"STVXBasicControlsEx", [] { return new STVXBasicControlsEx; }},
};

}  // namespace

QStringList CreatableClassNames() {
    QStringList names;
    for (const auto& entry : kClasses)
        names << QString::fromLatin1(entry.first);
    return names;
}

QString ProgIdOfClass(const QString& className) {
    return kLibraryName + QLatin1Char('.') + className;
}

// Builds each entry's ProgID and compares ignoring case, so "vx_basiccontrolsex.dbutton" creates a
// DButton; the first match wins, and no match gives nullptr.
QObject* CreateByProgId(const QString& progId) {
    for (const auto& entry : kClasses) {
        if (progId.compare(ProgIdOfClass(QString::fromLatin1(entry.first)), Qt::CaseInsensitive) == 0)
            return entry.second();
    }
    return nullptr;
}

}  // namespace vx
