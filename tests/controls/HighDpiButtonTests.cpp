// Run in a process on a screen of device-pixel ratio 2: a DButton's face has
// the screen's resolution (twice the pixels each way), so its caption and
// picture are drawn sharp instead of scaled up from a face of half the pixels.

#include "controls/DButton.h"
#include "controls/ScreenMetrics.h"

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vx;

TEST(HighDpiButtonTest, FaceHasTheScreensResolution) {
    DButton button;
    button.resize(110, 27);
    button.SetCaption(QStringLiteral("Выполнить"));
    button.SetStandardPicture(spNext);
    button.show();
    ASSERT_EQ(button.devicePixelRatioF(), 2.0);

    const QImage face = button.FaceImage();
    EXPECT_EQ(face.devicePixelRatio(), 2.0);
    EXPECT_EQ(face.size(), QSize(2 * 106, 2 * 23));   // the control less 4 pixels, each pixel 2 × 2
    EXPECT_EQ(button.GraphicalButton()->iconSize(), QSize(106, 23));
    const QPixmap shown = button.GraphicalButton()->icon().pixmap(QSize(106, 23), 2.0);
    EXPECT_EQ(shown.size(), QSize(2 * 106, 2 * 23));

    // Edges of the caption fall on half pixels of the logical grid: ink that a
    // face of 106 × 23 scaled up could not have.
    int oddEdges = 0;
    const QRgb background = face.pixel(0, 0);
    for (int y = 0; y < face.height(); ++y)
        for (int x = 1; x < face.width(); x += 2)
            if ((face.pixel(x, y) == background) != (face.pixel(x - 1, y) == background))
                ++oddEdges;
    EXPECT_GT(oddEdges, 0);
}

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QTemporaryDir registry;
    qputenv("NV_REGISTRY_DIR", registry.path().toLocal8Bit());
    QApplication app(argc, argv);
    vx::SetTwipsPerPixel(15, 15);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
