// A Designer form with every control of the library, compiled by uic at build
// time: its property values reach the controls, every property of every
// control is in the form, and every property notifies its changes.

#include "ui_AllControlsForm.h"

#include "controls/DButton.h"
#include "controls/DEllipsisLabel.h"
#include "controls/DFrame.h"
#include "controls/DLabel.h"
#include "controls/DProgressBar.h"
#include "controls/DProgressPie.h"
#include "controls/DSSTabPage.h"
#include "controls/DStitch.h"
#include "controls/PropertyBag.h"

#include <QMetaProperty>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// One row of the form's values: the objectName the form gives a control, a property read through
// that control's meta-object, and the value it must hold. A picture is given as a QSize because
// Comparable reduces pixmaps to their size before comparing.
struct ExpectedValue {
    const char* object;
    const char* property;
    QVariant value;
};

// Returns a font with one family, a point size and one style setter switched on. For example,
// MakeFont("DejaVu Serif", 13, &QFont::setBold) gives a 13-point bold font. The Font properties
// are compared to it by QVariant equality, so every other attribute must stay at QFont's default.
QFont MakeFont(const char* family, int pointSize, void (QFont::*style)(bool)) {
    QFont font;
    font.setFamilies({QString::fromLatin1(family)});
    font.setPointSize(pointSize);
    (font.*style)(true);
    return font;
}

// The values AllControlsForm.ui gives, none of them a control's default.
const std::vector<ExpectedValue>& FormValues() {
    // Built once, on the first call. There are 70 entries: 12 for button, 7 for frame, 4 for
    // stitch, 10 for label, 11 for ellipsisLabel, 11 for progressBar and 15 for progressPie. That
    // count is the one EveryPropertyNotifiesItsChange expects. The unsigned numbers are OleColor
    // values, compared as stored.
    static const std::vector<ExpectedValue> values = {
        {"button", "Caption", QStringLiteral("Выполнить")},
        {"button", "Enabled", false},
        {"button", "PicturePosition", QVariant::fromValue(vx::ppOnRight)},
        {"button", "CaptionPosition", QVariant::fromValue(vx::cpAnchorOppositePicture)},
        {"button", "DistBeforePicture", 75},
        {"button", "DistAfterPicture", 135},
        {"button", "StandardPicture", QVariant::fromValue(vx::spNext)},
        {"button", "Picture", QSize(5, 7)},   // compared by size: the form's 5×7 picture
        {"button", "PictureWidth", 17},
        {"button", "PictureHeight", 19},
        {"button", "Default", true},
        {"button", "Cancel", true},
        {"frame", "BorderWidth", 3},
        {"frame", "BorderType", QVariant::fromValue(vx::stOuter)},
        {"frame", "BackColor", 1056816u},
        {"frame", "ShadowColor0", 66051u},
        {"frame", "ShadowColor1", 263430u},
        {"frame", "ShadowColor2", 460809u},
        {"frame", "ShadowColor3", 658188u},
        {"stitch", "StitchWidth", 5},
        {"stitch", "StitchType", QVariant::fromValue(vx::stLoweredStitch)},
        {"stitch", "StitchOrient", QVariant::fromValue(vx::soVerticalStitch)},
        {"stitch", "StitchEnding", QVariant::fromValue(vx::seNoEndingStitch)},
        {"label", "Caption", QStringLiteral("Налогоплательщик: ООО «Ромашка»|ИНН 7701234567")},
        {"label", "LineBreakChar", QStringLiteral("|")},
        {"label", "AlignmentH", QVariant::fromValue(vx::alCenter)},
        {"label", "AlignmentV", QVariant::fromValue(vx::alBottomJustify)},
        {"label", "Font", MakeFont("DejaVu Serif", 13, &QFont::setBold)},
        {"label", "ForeColor", 1122867u},
        {"label", "BackColor", 4478310u},
        {"label", "Enabled", false},
        {"label", "EngraveDisabled", false},
        {"label", "DrawFocusedBar", true},
        {"ellipsisLabel", "Caption", QStringLiteral("/data/Отчёты [2021]/NO_NDS.xml")},
        {"ellipsisLabel", "ForeColor", 7833753u},
        {"ellipsisLabel", "BackColor", 11189196u},
        {"ellipsisLabel", "Enabled", false},
        {"ellipsisLabel", "EngraveDisabled", false},
        {"ellipsisLabel", "BorderStyle", 1},
        {"ellipsisLabel", "Font", MakeFont("DejaVu Sans Mono", 11, &QFont::setItalic)},
        {"ellipsisLabel", "AlignmentV", QVariant::fromValue(vx::alTopJustify)},
        {"ellipsisLabel", "AlignmentH", QVariant::fromValue(vx::alRightJustify)},
        {"ellipsisLabel", "Ellipsis", QVariant::fromValue(vx::eltPathEllipsis)},
        {"ellipsisLabel", "TextMargin", 4},
        {"progressBar", "Min", 10.5},
        {"progressBar", "Max", 250.25},
        {"progressBar", "Value", 42.75},
        {"progressBar", "Text", QStringLiteral("Обработка отчётов")},
        {"progressBar", "TextIndent", 90},
        {"progressBar", "TextAlignment", 2},
        {"progressBar", "BarColor", 1193046u},
        {"progressBar", "TextOverBarColor", 6636321u},
        {"progressBar", "TextOverBackColor", 10597059u},
        {"progressBar", "Font", MakeFont("DejaVu Sans", 9, &QFont::setUnderline)},
        {"progressBar", "BorderClearance", 30},
        {"progressPie", "Min", 1.5},
        {"progressPie", "Max", 64.5},
        {"progressPie", "Value", 20.25},
        {"progressPie", "Min2", 2.5},
        {"progressPie", "Max2", 32.5},
        {"progressPie", "Value2", 8.125},
        {"progressPie", "Radius2Part", 0.375},
        {"progressPie", "Text", QStringLiteral("3 из 7")},
        {"progressPie", "TextColor", 2236962u},
        {"progressPie", "PieColor", 3355443u},
        {"progressPie", "PieBackColor", 4473924u},
        {"progressPie", "PieColor2", 5592405u},
        {"progressPie", "PieBackColor2", 6710886u},
        {"progressPie", "Font", MakeFont("DejaVu Sans", 15, &QFont::setStrikeOut)},
        {"progressPie", "BorderClearance", 45},
    };
    return values;
}

// A QPixmap becomes its QSize, so pictures compare by dimensions only; any other variant passes
// through unchanged.
QVariant Comparable(const QVariant& value) {
    if (value.metaType().id() == QMetaType::QPixmap)
        return value.value<QPixmap>().size();
    return value;
}

// The properties a control declares itself (not those of QWidget).
QStringList OwnProperties(const QMetaObject& meta) {
    QStringList names;
    // Qt numbers a class's properties after all of its base classes' properties. Starting at
    // QWidget's count therefore skips QWidget's own properties, but it keeps any declared by
    // classes between QWidget and the control.
    for (int i = QWidget::staticMetaObject.propertyCount(); i < meta.propertyCount(); ++i)
        names << QString::fromLatin1(meta.property(i).name());
    return names;
}

}  // namespace

TEST(DesignerFormTest, EveryValueOfTheFormReachesItsControl) {
    QWidget form;
    Ui::AllControlsForm ui;
    // setupUi builds every control and applies the values the form gives them, in the form's
    // order.
    ui.setupUi(&form);

    for (const ExpectedValue& expected : FormValues()) {
        SCOPED_TRACE(std::string(expected.object) + "." + expected.property);
        // uic sets each widget's objectName from its name in the form, so the object names in
        // FormValues must match the .ui file.
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(expected.object));
        ASSERT_NE(control, nullptr);
        // The streamed text shows the actual value when the comparison fails; an enum or pixmap
        // value may print as an empty string.
        EXPECT_EQ(Comparable(control->property(expected.property)), expected.value)
            << control->property(expected.property).toString().toStdString();
    }
    // What the values mean on screen, for a few that the controls act on.
    EXPECT_FALSE(ui.button->GraphicalButton()->isEnabled());
    EXPECT_EQ(ui.button->StandardButton()->text(), QStringLiteral("Выполнить  >"));
    EXPECT_EQ(ui.stitch->size(), QSize(6, 70));   // vertical: StitchWidth + 1 across, the form's length
    // The label's Font property must reach the widget's own QWidget font, not just be stored.
    EXPECT_EQ(ui.label->font().family(), QStringLiteral("DejaVu Serif"));
}

TEST(DesignerFormTest, TheFormSetsEveryPropertyOfEveryControl) {
    std::map<std::string, QStringList> inForm;
    // Groups the property names the form sets by object name, so each control's list can be
    // compared with the properties it declares.
    for (const ExpectedValue& expected : FormValues())
        inForm[expected.object] << QString::fromLatin1(expected.property);
    const std::vector<std::pair<const char*, const QMetaObject*>> controls = {
        {"button", &vx::DButton::staticMetaObject},        {"frame", &vx::DFrame::staticMetaObject},
        {"stitch", &vx::DStitch::staticMetaObject},        {"label", &vx::DLabel::staticMetaObject},
        {"ellipsisLabel", &vx::DEllipsisLabel::staticMetaObject},
        {"progressBar", &vx::DProgressBar::staticMetaObject}, {"progressPie", &vx::DProgressPie::staticMetaObject},
        {"tabPage", &vx::DSSTabPage::staticMetaObject},
    };
    // Sorting both lists makes the check ignore order. Equal lists mean the form neither misses a
    // property nor sets one the control lacks.
    for (const auto& [object, meta] : controls) {
        SCOPED_TRACE(object);
        QStringList own = OwnProperties(*meta);
        // operator[] gives an empty list for tabPage, which has no FormValues entries. So
        // DSSTabPage passes only while it declares no properties of its own.
        QStringList set = inForm[object];
        own.sort();
        set.sort();
        EXPECT_EQ(set, own);
    }
}

// Each property has a change signal; it fires once for a new value and not for
// the value the control already has.
TEST(DesignerFormTest, EveryPropertyNotifiesItsChange) {
    QWidget form;
    Ui::AllControlsForm ui;
    ui.setupUi(&form);
    // One factory per control that has values in the form; DSSTabPage is not among them.
    const std::vector<std::function<QWidget*()>> makeFresh = {
        [] { return new vx::DButton; },      [] { return new vx::DFrame; },
        [] { return new vx::DStitch; },      [] { return new vx::DLabel; },
        [] { return new vx::DEllipsisLabel; }, [] { return new vx::DProgressBar; },
        [] { return new vx::DProgressPie; },
    };
    int checked = 0;
    for (const auto& make : makeFresh) {
        std::unique_ptr<QWidget> fresh(make());
        const QMetaObject* meta = fresh->metaObject();
        QWidget* fromForm = nullptr;
        // Matches by exact meta-object, not by inheritance. If the form held two controls of one
        // class, the last one found would be used.
        for (QWidget* child : form.findChildren<QWidget*>())
            if (child->metaObject() == meta)
                fromForm = child;
        ASSERT_NE(fromForm, nullptr) << meta->className();
        for (int i = QWidget::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            SCOPED_TRACE(std::string(meta->className()) + "." + property.name());
            // Each control property must have a notify signal, or the spy below has nothing to
            // watch.
            ASSERT_TRUE(property.hasNotifySignal());
            QSignalSpy spy(fresh.get(), property.notifySignal());
            // The value comes from the form's control, and the form sets no control's default. So
            // writing it to a fresh, default-valued control is a real change and should emit
            // exactly once.
            const QVariant newValue = property.read(fromForm);
            // write returns false if the property is read-only or the value cannot be converted to
            // the property's type.
            ASSERT_TRUE(property.write(fresh.get(), newValue));
            EXPECT_EQ(spy.count(), 1);
            // Writing the same value again must leave the count at 1; a setter that emits
            // unconditionally fails here.
            ASSERT_TRUE(property.write(fresh.get(), newValue));
            EXPECT_EQ(spy.count(), 1) << "a second write of the same value notifies again";
            ++checked;
        }
    }
    // 70 is the number of FormValues entries, so every property set by the form was checked.
    EXPECT_EQ(checked, 70);
}

namespace {

// Writes control into a bag, reads the bag into a new control of its class,
// and compares every property but those the bag does not keep.
template <class Control>
void ExpectTravelsThroughTheBag(Control& control, const QStringList& notPersisted) {
    vx::PropertyBag bag;
    // The written bag is read into a control built with its defaults. A property the bag does not
    // keep would stay at its default there, which is why notPersisted exempts it.
    control.WriteProperties(bag);
    Control loaded;
    loaded.ReadProperties(bag);
    for (const QString& name : OwnProperties(Control::staticMetaObject)) {
        if (notPersisted.contains(name))
            continue;
        SCOPED_TRACE(std::string(Control::staticMetaObject.className()) + "." + name.toStdString());
        // Comparable is applied to both sides, so a picture matches by its size.
        EXPECT_EQ(Comparable(loaded.property(name.toLatin1())), Comparable(control.property(name.toLatin1())));
    }
}

// A control as made and one given InitProperties have the same values.
template <class Control>
void ExpectMadeAsInitialised() {
    Control made;
    Control initialised;
    // InitProperties is called on a control that was just constructed. Any difference from the
    // untouched control means construction and InitProperties disagree about a default.
    initialised.InitProperties();
    for (const QString& name : OwnProperties(Control::staticMetaObject)) {
        SCOPED_TRACE(std::string(Control::staticMetaObject.className()) + "." + name.toStdString());
        EXPECT_EQ(Comparable(made.property(name.toLatin1())), Comparable(initialised.property(name.toLatin1())));
    }
}

}  // namespace

// Each control's defaults live in one table that construction, InitProperties,
// ReadProperties and WriteProperties share: a control with every property
// changed comes back whole from its bag, and a control made equals a new one.
TEST(DesignerFormTest, EveryValueOfTheFormTravelsThroughThePropertyBag) {
    QWidget form;
    Ui::AllControlsForm ui;
    ui.setupUi(&form);
    // Default and Cancel, and the label's DrawFocusedBar below, are not expected back from the
    // bag, so they are exempt.
    ExpectTravelsThroughTheBag(*ui.button, {"Default", "Cancel"});
    ExpectTravelsThroughTheBag(*ui.frame, {});
    ExpectTravelsThroughTheBag(*ui.stitch, {});
    ExpectTravelsThroughTheBag(*ui.label, {"DrawFocusedBar"});
    ExpectTravelsThroughTheBag(*ui.ellipsisLabel, {});
    ExpectTravelsThroughTheBag(*ui.progressBar, {});
    ExpectTravelsThroughTheBag(*ui.progressPie, {});

    // Each class's constructed state is compared with its InitProperties state, property by
    // property.
    ExpectMadeAsInitialised<vx::DButton>();
    ExpectMadeAsInitialised<vx::DFrame>();
    ExpectMadeAsInitialised<vx::DStitch>();
    ExpectMadeAsInitialised<vx::DEllipsisLabel>();
    ExpectMadeAsInitialised<vx::DProgressBar>();
    ExpectMadeAsInitialised<vx::DProgressPie>();
}
