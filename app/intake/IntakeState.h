#pragma once
// The part of the main window's state that intake reads and writes, held
// without any widget so that every workflow runs in tests; the Qt window
// shows it and forwards its events.
//
//   Documents                the analysed documents; replaced (never emptied
//                            in place) by ReplaceDocuments()
//   Descriptor               the loaded analysis descriptor and its derived state
//   ListView1                the document list model (rows, selection)
//   name_lbl/inn_lbl/kpp_lbl the taxpayer labels (TaxpayerChanged on change)
//   TaxpayerFromNextDocument the next report that passes CheckOrg sets the labels
//   CurrentInn, CurrentKpp   INN and KPP read from the report being added
//   Mode                     the selected tab: 0 financial analysis, 1 risk assessment
//   Ndfl2Merges              the 2-НДФЛ merges of mode 1, one per merged
//                            document (by UniqueKey): its working copy, the
//                            source prefixes in it and the folder that holds it
//   TaxpayerListCount        entries of the taxpayer list List2 (set by the
//                            database layer; CommandEnable reads it)
//   RunEnabled / RemoveEnabled / PreviewEnabled  the document commands
//                            "Выполнить", "Удалить", "Просмотреть" (CommandsChanged)

#include "app/descriptor/AnalysisDescriptor.h"
#include "app/intake/DocumentListModel.h"
#include "app/intake/colFilesXML.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>

namespace nv {

class NVTempFolderKeeper;

class IntakeState : public QObject {
    Q_OBJECT
public:
    explicit IntakeState(QObject* parent = nullptr);
    ~IntakeState() override;

    colFilesXMLRef Documents;
    AnalysisDescriptor Descriptor;
    DocumentListModel ListView1;

    bool TaxpayerFromNextDocument = false;
    QString CurrentInn;
    QString CurrentKpp;
    int Mode = 0;

    struct Ndfl2Merge {
        QString MergeFile;                             // the working copy (the document's FilePathAndName)
        QStringList Sources;                           // Ndfl2SourcePrefix of every file in it; no entry twice (without regard to case)
        std::shared_ptr<NVTempFolderKeeper> Folder;    // owns the folder of MergeFile
    };
    std::map<QString, Ndfl2Merge> Ndfl2Merges;

    int TaxpayerListCount = 0;

    // Documents = a new, empty collection (and no merge is kept any more).
    void ReplaceDocuments();

    const QString& name_lbl() const { return name_; }
    const QString& inn_lbl() const { return inn_; }
    const QString& kpp_lbl() const { return kpp_; }
    void SetTaxpayerLabels(const QString& name, const QString& inn, const QString& kpp);
    void ClearTaxpayerLabels() { SetTaxpayerLabels({}, {}, {}); }

    bool RunEnabled() const { return runEnabled_; }
    bool RemoveEnabled() const { return removeEnabled_; }
    bool PreviewEnabled() const { return previewEnabled_; }
    void SetCommandStates(bool run, bool remove, bool preview);

signals:
    void TaxpayerChanged();
    void CommandsChanged();

private:
    QString name_, inn_, kpp_;
    bool runEnabled_ = false;
    bool removeEnabled_ = false;
    bool previewEnabled_ = false;
};

}  // namespace nv
