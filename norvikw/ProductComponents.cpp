/*
 * Implements the product's script-callable components. Every database call opens a fresh ProductDb
 * on the path currently set. NVDocument::SetID checks that a document exists and records the
 * documents whose top_doc_id points to it. getpfrenddocs wraps the master and that family in an
 * NVDocuments, which NVExportEngine turns, id by id, into a file through ReportOf and WriteReport.
 * NVPrinting parses a report and opens a non-modal preview of PrintedFormHtml. The two message
 * components share ShowText, which falls back to stderr when no window can be shown.
 * CreateProductComponent maps ProgIDs case-insensitively to new objects.
 */
#include "norvikw/ProductComponents.h"

#include "app/accounting/AccountingDb.h"
#include "common/ErrorInfo.h"
#include "common/NVRegistryParams.h"
#include "common/TextCodec.h"
#include "common/XmlDom.h"
#include "norvikw/PrintedForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextDocument>
#include <cstdio>

namespace nv::norvikw {

namespace {

// The source name attached to every error this file raises.
const QString kSource = QStringLiteral("NorvikW");

// A connection to the product's database for one call.
struct ProductDb {
    AccountingDb db;
    ProductDb() {
        // The setting is read afresh: the product may have been pointed elsewhere.
        mNVRegistryParams::ResetDataBasePathCache();
        db.SetConnectionString(AccountingDb::ConnectionStringFor(mNVRegistryParams::GetDataBasePath()));
        db.Open();
    }
};

// Accepts only a value that converts to a positive integer. For example, "17" gives 17, while "0",
// "-3" and "abc" raise TypeMismatch with the offending text.
qlonglong IdOf(const QVariant& value) {
    bool ok = false;
    const qlonglong id = value.toLongLong(&ok);
    if (!ok || id <= 0)
        RaiseError(err::TypeMismatch, QStringLiteral("Неверный номер документа: %1").arg(value.toString()), kSource);
    return id;
}

QString XmlEscaped(const QString& text) {
    return text.toHtmlEscaped();   // & < > " as the attribute needs them
}

// The report of one document: its file name and the file's bytes.
std::pair<QString, QByteArray> ReportOf(AccountingDb& db, qlonglong id) {
    // The LEFT JOIN keeps documents that have no sample. If no nv_report row exists at all, the
    // document has no stored file and the call raises.
    Recordset r = db.Execute(QStringLiteral("SELECT r.file_name, r.body, s.body FROM nv_report r LEFT JOIN nv_report_sample s "
                                            "ON s.sample_id = r.sample_id WHERE r.document_id = %1").arg(id));
    if (r.IsEOF())
        RaiseError(err::FileNotFound, QStringLiteral("У документа %1 нет сохраненного файла отчетности").arg(id), kSource);
    QString name = r.Text(0);
    QByteArray body = r.Fields(1).toByteArray();
    // A stored body is returned unchanged, so a filed report is exported byte for byte.
    if (r.Fields(1).isValid())
        return {name, body};
    // A demo document: its sample with the taxpayer of the document.
    Recordset t = db.Execute(QStringLiteral("SELECT lp.shortname, lp.inn, lp.kpp FROM doc_registry d, accstream a, person p, legalperson lp "
                                            "WHERE d.document_id = %1 AND a.id = d.taxpayer_id AND p.id = a.personid "
                                            "AND p.type = 2 AND lp.id = p.personrealid").arg(id));
    // The taxpayer query requires a legal person (type 2). A demo document of a natural person, or
    // one whose sample body is null, therefore raises here.
    if (t.IsEOF() || !r.Fields(2).isValid())
        RaiseError(err::FileNotFound, QStringLiteral("У документа %1 нет сохраненного файла отчетности").arg(id), kSource);
    QString text;
    // The sample is windows-1251 text. It is decoded, its placeholders are filled, and it is
    // encoded back.
    if (!DecodeText(r.Fields(2).toByteArray(), "windows-1251", text))
        RaiseError(err::InternalError, QStringLiteral("Образец документа %1 поврежден").arg(id), kSource);
    const QString inn = t.Text(1), kpp = t.Text(2);
    // Only the name is escaped, since it lands inside XML. The INN and KPP are inserted as stored.
    text.replace(QStringLiteral("%%NAME%%"), XmlEscaped(t.Text(0)));
    text.replace(QStringLiteral("%%INNKPP%%"), inn + kpp);
    text.replace(QStringLiteral("%%INN%%"), inn);
    text.replace(QStringLiteral("%%KPP%%"), kpp);
    // The file name gets the same INN-plus-KPP substitution as the body.
    name.replace(QStringLiteral("%%INNKPP%%"), inn + kpp);
    QByteArray bytes;
    // Fails when the taxpayer's name contains a character that windows-1251 cannot encode.
    if (!EncodeText(text, "windows-1251", bytes))
        RaiseError(err::InternalError, QStringLiteral("Наименование налогоплательщика документа %1 не записывается в windows-1251").arg(id), kSource);
    return {name, bytes};
}

// Backslashes are turned into slashes first, so a Windows-style stored path is also cut down to
// its last part. For example, "..\\a\\NO_x.xml" becomes "NO_x.xml".
void WriteReport(const QString& folder, qlonglong id, QString name, const QByteArray& bytes) {
    // Only the name: a stored name cannot lead the file out of the folder.
    name = QFileInfo(name.replace(u'\\', u'/')).fileName();
    // An empty name, or one that is just a dot entry, is replaced by NO_<id>.xml.
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name = QStringLiteral("NO_%1.xml").arg(id);
    const QDir dir(folder);
    QString path = dir.filePath(name);
    // A file that already exists is not replaced. For example, NO_X.xml for id 42 is written as
    // NO_X_42.xml instead, since completeBaseName drops only the last suffix.
    if (QFileInfo::exists(path))
        path = dir.filePath(QFileInfo(name).completeBaseName() + QStringLiteral("_%1.xml").arg(id));
    // QSaveFile writes to a temporary file and renames it on commit, so a failed write leaves no
    // partial report behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        RaiseError(err::PathNotFound, QStringLiteral("Файл %1 не записан: %2").arg(path, file.errorString()), kSource);
}

// True only when the application object is a QApplication. With a bare QCoreApplication or
// QGuiApplication, or with no application object at all, the cast yields nullptr.
bool CanShowWindows() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

void ShowText(const QString& title, const QString& text, QMessageBox::Icon icon) {
    // The offscreen platform has an application but no visible screen, so its text also goes to
    // stderr.
    if (CanShowWindows() && QGuiApplication::platformName() != QStringLiteral("offscreen")) {
        QMessageBox box(icon, title, text, QMessageBox::Ok);
        // exec is modal: the call returns only after the user closes the box.
        box.exec();
    } else {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
}

}  // namespace

// id_ and family_ are assigned only after both queries succeed. A raise for a bad or unknown id
// therefore leaves the object as it was.
void NVDocument::SetID(const QVariant& documentId) {
    const qlonglong id = IdOf(documentId);
    ProductDb p;
    if (p.db.Execute(QStringLiteral("SELECT document_id FROM doc_registry WHERE document_id = %1").arg(id)).IsEOF())
        RaiseError(err::FileNotFound, QStringLiteral("Документ %1 не найден").arg(id), kSource);
    QList<qlonglong> family;
    for (Recordset r = p.db.Execute(QStringLiteral("SELECT document_id FROM doc_registry WHERE top_doc_id = %1 ORDER BY document_id").arg(id));
         !r.IsEOF(); r.MoveNext())
        family.append(r.Fields(0).toLongLong());
    id_ = id;
    family_ = family;
}

// The master comes first, then its family in ascending id order. Before SetID, the list is just
// {0}. The new NVDocuments has this document as its Qt parent and is deleted with it.
QVariant NVDocument::getpfrenddocs() {
    QList<qlonglong> ids{id_};
    ids += family_;
    return QVariant::fromValue<QObject*>(new NVDocuments(ids, this));
}

// The error text is cleared first, and one connection serves all ids. On a failure the loop stops,
// files already written stay in the folder, and the description of the raised error is kept for
// LastError. An empty list succeeds after only the folder check.
bool NVExportEngine::ExportIds(const QList<qlonglong>& ids, const QString& folder) {
    lastError_.clear();
    try {
        if (!QFileInfo(folder).isDir())
            RaiseError(err::PathNotFound, QStringLiteral("Папка %1 не найдена").arg(folder), kSource);
        ProductDb p;
        for (const qlonglong id : ids) {
            auto [name, bytes] = ReportOf(p.db, id);
            WriteReport(folder, id, name, bytes);
        }
        return true;
    } catch (...) {
        lastError_ = CurrentError().Description;
        return false;
    }
}

bool NVExportEngine::ExportDocument(const QVariant& document, const QString& folder) {
    // Any QObject is accepted, and its id is read through the Qt property "ID".
    auto* object = document.value<QObject*>();
    if (object == nullptr) {
        lastError_ = QStringLiteral("Документ не задан");
        return false;
    }
    return ExportIds({object->property("ID").toLongLong()}, folder);
}

bool NVExportEngine::ExportDocuments(const QVariant& family, const QString& folder) {
    // Only an NVDocuments object is accepted; any other object or value is refused.
    auto* documents = qobject_cast<NVDocuments*>(family.value<QObject*>());
    if (documents == nullptr) {
        lastError_ = QStringLiteral("Набор документов не задан");
        return false;
    }
    return ExportIds(documents->Ids(), folder);
}

// lastPreview_ is set before the window check, so LastPreview holds the HTML even when no window
// can be shown.
bool NVPrinting::ImportAndPreviewDocument(const QString& path) {
    errorText_.clear();
    XmlParseError parseError;
    const XmlDocumentRef report = XmlDocument::LoadFile(path, &parseError);
    if (!report) {
        errorText_ = QStringLiteral("файл %1 не прочитан (строка %2: %3)").arg(path).arg(parseError.Line).arg(parseError.Reason);
        return false;
    }
    lastPreview_ = PrintedFormHtml(report);
    if (!CanShowWindows()) {
        errorText_ = QStringLiteral("программа работает без окон, печатная форма не может быть показана");
        return false;
    }
    auto* dialog = new QPrintPreviewDialog();
    // The dialog has no parent and deletes itself when closed. The text document is its child, so
    // it goes with it.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral("Печатная форма: ") + QFileInfo(path).fileName());
    auto* document = new QTextDocument(dialog);
    document->setHtml(lastPreview_);
    // The preview asks for pages whenever it repaints or prints, and each time the document lays
    // itself out on the given printer.
    QObject::connect(dialog, &QPrintPreviewDialog::paintRequested, document,
                     [document](QPrinter* printer) { document->print(printer); });
    // show is non-modal, so the method returns true while the window stays open.
    dialog->show();
    return true;
}

// The fourth argument is ignored. The text is followed by a blank line and then "source (number)".
void NVErrorHandler::ErrorMsgBox(const QString& text, const QString& source, int number, const QString&) {
    ShowText(QStringLiteral("Сбой программы"), text + QStringLiteral("\n\n") + source + QStringLiteral(" (") +
                                                   QString::number(number) + u')',
             QMessageBox::Critical);
}

void NRW_CommonCls::Message(const QString& text, int style, const QString& details) {
    // Bit 16 of style selects the critical icon; any other style shows as information. Details
    // follow a blank line only when they are non-empty.
    ShowText(QStringLiteral("Norvik"), details.isEmpty() ? text : text + QStringLiteral("\n\n") + details,
             (style & 16) ? QMessageBox::Critical : QMessageBox::Information);
}

// These are the same eight ProgIDs that CreateProductComponent serves, so registration and
// creation stay in step.
QStringList ProductProgIds() {
    return {QStringLiteral("NV_Records.NVDocument"),    QStringLiteral("NV_Records.NVDocuments"),
            QStringLiteral("NV_Export.NVExportEngine"), QStringLiteral("NV_Cooperation.NVCoopKeeper"),
            QStringLiteral("NV_Cooperation.NVPrinting"), QStringLiteral("NV_SplashWindow.SplashWindow"),
            QStringLiteral("NV_Errors.NVErrorHandler"), QStringLiteral("NRW_Common.NRW_CommonCls")};
}

QObject* CreateProductComponent(const QString& progId) {
    // Case folding lets a caller write the ProgID in any case, such as NV_RECORDS.NVDOCUMENT.
    const QString id = progId.toCaseFolded();
    if (id == QStringLiteral("nv_records.nvdocument"))
        return new NVDocument;
    if (id == QStringLiteral("nv_records.nvdocuments"))
        return new NVDocuments({}, nullptr);
    if (id == QStringLiteral("nv_export.nvexportengine"))
        return new NVExportEngine;
    if (id == QStringLiteral("nv_cooperation.nvcoopkeeper"))
        return new NVCoopKeeper;
    if (id == QStringLiteral("nv_cooperation.nvprinting"))
        return new NVPrinting;
    if (id == QStringLiteral("nv_splashwindow.splashwindow"))
        return new SplashWindow;
    if (id == QStringLiteral("nv_errors.nverrorhandler"))
        return new NVErrorHandler;
    if (id == QStringLiteral("nrw_common.nrw_commoncls"))
        return new NRW_CommonCls;
    return nullptr;
}

}  // namespace nv::norvikw
