// Run in a process whose user has switched pictures on buttons off
// ("NoPicsOnButtons" = "Yes" before the first button is made): every DButton
// shows its standard text button, with the arrow marks.

#include "common/Registry.h"
#include "controls/ButtonPicsSetting.h"
#include "controls/DButton.h"
#include "controls/ScreenMetrics.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx;

// This relies on main having written "Yes" before this thread first asked for the setting.
TEST(NoPicsOnButtonsTest, ButtonsShowTheStandardTextButtonOnly) {
    ASSERT_FALSE(IsButtonPicsAllowed());
    DButton button;
    button.resize(120, 27);
    button.SetCaption(QStringLiteral("Далее"));
    button.SetStandardPicture(spNext);
    // Only the standard text button is shown. Its text is the caption with "  >" appended for
    // spNext, or "<  " prefixed for spLeft.
    EXPECT_TRUE(button.StandardButton()->isVisibleTo(&button));
    EXPECT_FALSE(button.GraphicalButton()->isVisibleTo(&button));
    EXPECT_EQ(button.StandardButton()->text(), QStringLiteral("Далее  >"));
    EXPECT_TRUE(button.FaceImage().isNull()) << "no face is rendered";

    button.SetStandardPicture(spLeft);
    EXPECT_EQ(button.StandardButton()->text(), QStringLiteral("<  Далее"));

    button.SetEnabled(false);
    // Enabling or disabling the DButton is passed on to the standard button.
    EXPECT_FALSE(button.StandardButton()->isEnabled());
    button.SetEnabled(true);
    QSignalSpy clicks(&button, &DButton::Click);
    // A click on the standard button is raised as DButton::Click.
    button.StandardButton()->click();
    EXPECT_EQ(clicks.count(), 1);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir registry;
    qputenv("NV_REGISTRY_DIR", registry.path().toLocal8Bit());
    // The value is written before QApplication exists and before any button is made, so the first
    // read of the setting sees it.
    nv::RegSetValue(nv::HKEY_CURRENT_USER, QStringLiteral("SOFTWARE\\Maradel\\Travix\\Toolbars"),
                    QStringLiteral("NoPicsOnButtons"), nv::RegistryValue::FromString(QStringLiteral("Yes")));
    QApplication app(argc, argv);
    // Button sizes are set in pixels, and the twips scale is fixed at 15 per pixel each way.
    vx::SetTwipsPerPixel(15, 15);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
