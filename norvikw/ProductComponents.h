#pragma once
// The accounting product's components, as outside programs create them by
// ProgID (CreateObject) and call them by member name. They work on the
// accounting database of the product settings (GetDataBasePath: norvik.db, or
// a Jet norvik.mdb read through its converted copy).
//
//   NV_Records.NVDocument
//     SetID(document_id)        the object now stands for that document of
//                               doc_registry; raises when there is none
//     ID                        (property) the document_id, 0 before SetID
//     ispfrmaster               (property) true when other documents name it
//                               as their top_doc_id: a master whose family
//                               is exported together
//     getpfrenddocs()           an NV_Records.NVDocuments object: the master
//                               and every document under it, master first
//   NV_Records.NVDocuments      Count, Item(i) (document ids), owned by the
//                               document that gave it
//   NV_Export.NVExportEngine
//     silentmode, ForFinan      (properties) kept; the engine never asks anything
//     ExportDocument(doc, folder)     writes the document's report file, as it
//                               was filed ("NO_….xml", bytes unchanged; a demo
//                               document gets its taxpayer filled into its
//                               sample), into folder; false on failure, with
//                               the reason in LastError
//     ExportDocuments(family, folder) the same for every document of a family
//   NV_Cooperation.NVCoopKeeper
//     InitializeCooperation()   true; nothing more is needed on this system
//   NV_Cooperation.NVPrinting
//     ImportAndPreviewDocument(path)  reads the report and shows its printed
//                               form (PrintedForm.h) in a print-preview window,
//                               from which it can be printed or saved as PDF;
//                               false when the file does not read or no window
//                               can be shown (GetErrorText tells why)
//     GetErrorText()            the reason of the last failure
//     LastPreview               (property) the document last shown, as HTML
//   NV_SplashWindow.SplashWindow  CloseSplashImmediately(): no splash is shown here
//   NV_Errors.NVErrorHandler    ErrorMsgBox(text, source, number, extra)
//   NRW_Common.NRW_CommonCls    Message(text, style, details)
//     both show a message box when a window can be shown, else write to stderr.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace nv::norvikw {

class NVDocument : public QObject {
    Q_OBJECT
    Q_PROPERTY(qlonglong ID READ ID)
    Q_PROPERTY(bool ispfrmaster READ ispfrmaster)
public:
    Q_INVOKABLE void SetID(const QVariant& documentId);
    Q_INVOKABLE QVariant getpfrenddocs();
    qlonglong ID() const { return id_; }
    bool ispfrmaster() const { return !family_.isEmpty(); }

private:
    qlonglong id_ = 0;
    QList<qlonglong> family_;   // documents under this one
};

class NVDocuments : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count)
public:
    explicit NVDocuments(QList<qlonglong> ids, QObject* parent) : QObject(parent), ids_(std::move(ids)) {}
    int Count() const { return static_cast<int>(ids_.size()); }
    Q_INVOKABLE qlonglong Item(int index) const { return ids_.value(index); }
    const QList<qlonglong>& Ids() const { return ids_; }

private:
    QList<qlonglong> ids_;
};

class NVExportEngine : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool silentmode MEMBER silentmode_)
    Q_PROPERTY(bool ForFinan MEMBER forFinan_)
    Q_PROPERTY(QString LastError READ LastError)
public:
    Q_INVOKABLE bool ExportDocument(const QVariant& document, const QString& folder);
    Q_INVOKABLE bool ExportDocuments(const QVariant& family, const QString& folder);
    QString LastError() const { return lastError_; }

private:
    bool ExportIds(const QList<qlonglong>& ids, const QString& folder);
    bool silentmode_ = false;
    bool forFinan_ = false;
    QString lastError_;
};

class NVCoopKeeper : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE bool InitializeCooperation() { return true; }
};

class NVPrinting : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString LastPreview READ LastPreview)
public:
    Q_INVOKABLE bool ImportAndPreviewDocument(const QString& path);
    Q_INVOKABLE QString GetErrorText() const { return errorText_; }
    QString LastPreview() const { return lastPreview_; }

private:
    QString errorText_;
    QString lastPreview_;
};

class SplashWindow : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void CloseSplashImmediately() {}
};

class NVErrorHandler : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void ErrorMsgBox(const QString& text, const QString& source, int number, const QString& extra);
};

class NRW_CommonCls : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE void Message(const QString& text, int style, const QString& details);
};

// ProgID → object; nullptr for a ProgID the library does not serve.
QObject* CreateProductComponent(const QString& progId);
QStringList ProductProgIds();

}  // namespace nv::norvikw
