// The Designer plugin loads and offers the eight controls, each creatable.

#include <QPluginLoader>
#include <QWidget>
#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <gtest/gtest.h>

TEST(DesignerPluginTest, OffersTheEightControls) {
    // VX_DESIGNER_PLUGIN_PATH is not defined in this file; the test takes the plugin's location
    // from it.
    QPluginLoader loader(QStringLiteral(VX_DESIGNER_PLUGIN_PATH));
    // instance() loads the library and returns nullptr on failure; errorString then explains why.
    QObject* instance = loader.instance();
    ASSERT_NE(instance, nullptr) << loader.errorString().toStdString();
    auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance);
    ASSERT_NE(collection, nullptr);

    QStringList names;
    for (QDesignerCustomWidgetInterface* entry : collection->customWidgets()) {
        names << entry->name();
        // Created with no parent, so the unique_ptr owns and deletes each widget.
        std::unique_ptr<QWidget> widget(entry->createWidget(nullptr));
        ASSERT_NE(widget, nullptr);
        // Each entry's name must equal its widget's meta-object class name, namespace included.
        EXPECT_EQ(QString::fromLatin1(widget->metaObject()->className()), entry->name());
        EXPECT_TRUE(entry->domXml().contains(entry->name()));
        EXPECT_FALSE(entry->icon().isNull());
    }
    // The order is checked too, and the container checks below rely on it.
    EXPECT_EQ(names, (QStringList{"vx::DButton", "vx::DFrame", "vx::DLabel", "vx::DEllipsisLabel",
                                  "vx::DProgressBar", "vx::DProgressPie", "vx::DStitch", "vx::DSSTabPage"}));
    // Indices 1 and 7 are vx::DFrame and vx::DSSTabPage in the order above; Designer must let
    // these two hold child widgets.
    EXPECT_TRUE(collection->customWidgets()[1]->isContainer());
    EXPECT_TRUE(collection->customWidgets()[7]->isContainer());
}
