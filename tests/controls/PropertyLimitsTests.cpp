// Integer properties at the ends of the 32-bit range: written as Qt's property
// system writes them (Designer, forms) and painted, no error escapes, and the
// geometry they enter is clamped into range instead of wrapping round.

#include "ControlsTestSupport.h"

#include "controls/DButton.h"
#include "controls/DEllipsisLabel.h"
#include "controls/DFrame.h"
#include "controls/DProgressBar.h"
#include "controls/DProgressPie.h"
#include "controls/DStitch.h"

#include <QMetaProperty>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

using namespace vx;

namespace {
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
}  // namespace

TEST(PropertyLimitsTest, EveryIntegerPropertyTakesBothEndsOfTheRangeWithoutAnError) {
    const std::function<QWidget*()> makers[] = {
        [] { return new DButton; },       [] { return new DFrame; },      [] { return new DEllipsisLabel; },
        [] { return new DProgressBar; }, [] { return new DProgressPie; }, [] { return new DStitch; },
    };
    int written = 0;
    for (const auto& make : makers) {
        const std::unique_ptr<QWidget> control(make());
        control->resize(120, 40);
        const QMetaObject* meta = control->metaObject();
        for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.metaType().id() != QMetaType::Int)
                continue;
            for (int value : {kMax, kMax - 1, kMin, kMin + 1}) {
                SCOPED_TRACE(std::string(meta->className()) + "." + property.name() + " = " + std::to_string(value));
                EXPECT_NO_THROW(control->setProperty(property.name(), value));
                EXPECT_NO_THROW(vxtest::Render(*control));
                ++written;
            }
            control->setProperty(property.name(), 1);
        }
    }
    EXPECT_EQ(written, 4 * 12);
}

TEST(PropertyLimitsTest, SumsWithAPropertyAtTheLimitAreClamped) {
    DProgressBar bar;
    bar.resize(100, 20);
    bar.SetBorderClearance(kMin);   // the bar runs from the far left to the far right
    bar.SetValue(100);
    EXPECT_EQ(bar.BarEnd(), kMax);
    bar.SetValue(0);
    EXPECT_EQ(bar.BarEnd(), kMin);

    DStitch stitch;
    stitch.SetStitchWidth(kMax);   // StitchWidth + 1 across: as thick as a widget can be
    EXPECT_EQ(stitch.height(), QWIDGETSIZE_MAX);
    stitch.SetStitchWidth(kMin);
    EXPECT_EQ(stitch.height(), 0);
}
