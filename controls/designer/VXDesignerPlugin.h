/*
 * Declares two classes. VXControlPlugin answers Designer's per-widget queries from values fixed in
 * its constructor. VXDesignerPlugins is the exported collection, registered through
 * Q_PLUGIN_METADATA, that owns those objects and lists them to Designer.
 */
#pragma once
// Qt Designer plugin: puts the eight controls of VX_BasicControlsEx into the
// widget box, so forms can place them and set their properties.

#include <QtUiPlugin/QDesignerCustomWidgetCollectionInterface>
#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QObject>
#include <functional>

class VXControlPlugin : public QObject, public QDesignerCustomWidgetInterface {
    Q_OBJECT
    Q_INTERFACES(QDesignerCustomWidgetInterface)
public:
    using Factory = std::function<QWidget*(QWidget*)>;
    VXControlPlugin(const QString& className, const QString& toolTip, bool isContainer, Factory factory,
                    QObject* parent);

    QString name() const override { return className_; }
    QString group() const override { return QStringLiteral("VX_BasicControlsEx"); }
    QString toolTip() const override { return toolTip_; }
    QString whatsThis() const override { return toolTip_; }
    QString includeFile() const override;
    QIcon icon() const override;
    bool isContainer() const override { return isContainer_; }
    // Each call runs the stored factory, so every widget Designer places is a fresh control
    // parented to the given widget.
    QWidget* createWidget(QWidget* parent) override { return factory_(parent); }
    bool isInitialized() const override { return initialized_; }
    // Records only that Designer called initialize; the form editor interface is not kept.
    void initialize(QDesignerFormEditorInterface*) override { initialized_ = true; }
    QString domXml() const override;

private:
    QString className_;
    QString toolTip_;
    bool isContainer_;
    Factory factory_;
    bool initialized_ = false;
};

class VXDesignerPlugins : public QObject, public QDesignerCustomWidgetCollectionInterface {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.qt-project.Qt.QDesignerCustomWidgetCollectionInterface")
    Q_INTERFACES(QDesignerCustomWidgetCollectionInterface)
public:
    explicit VXDesignerPlugins(QObject* parent = nullptr);
    // Returns a copy of the pointer list; the objects themselves stay owned by this collection as
    // their QObject parent.
    QList<QDesignerCustomWidgetInterface*> customWidgets() const override { return widgets_; }

private:
    QList<QDesignerCustomWidgetInterface*> widgets_;
};
