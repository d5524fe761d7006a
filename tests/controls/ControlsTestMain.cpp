// Controls tests: a QApplication on the offscreen platform, a fixed 15 twips
// per pixel, a palette whose 3-D colours all differ, and an empty registry
// store of their own (no product setting switches pictures off).

#include "controls/ScreenMetrics.h"

#include <QApplication>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir registry;
    qputenv("NV_REGISTRY_DIR", registry.path().toLocal8Bit());

    QApplication app(argc, argv);
    QPalette palette = QApplication::palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Button, QColor(0xc0, 0xc0, 0xc0));
        palette.setColor(group, QPalette::Light, QColor(0xff, 0xff, 0xff));
        palette.setColor(group, QPalette::Midlight, QColor(0xe0, 0xe0, 0xe0));
        palette.setColor(group, QPalette::Dark, QColor(0x80, 0x80, 0x80));
        palette.setColor(group, QPalette::Shadow, QColor(0x20, 0x20, 0x20));
        palette.setColor(group, QPalette::ButtonText, QColor(0x00, 0x00, 0x00));
        palette.setColor(group, QPalette::Highlight, QColor(0x00, 0x00, 0xa0));
        palette.setColor(group, QPalette::HighlightedText, QColor(0xff, 0xff, 0xff));
    }
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x90, 0x60, 0x30));
    QApplication::setPalette(palette);
    vx::SetTwipsPerPixel(15, 15);

    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
