// The accounting stand-in's components registered with nvregsvr and created
// by ProgID, as the program creates them.

#include "app/accounting/AccountingDb.h"
#include "common/Components.h"
#include "common/NVRegistryParams.h"
#include "common/Registry.h"
#include "common/RegistryValue.h"
#include "common/XmlDom.h"
#include "norvikw/AccountingDatabaseFile.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace nv::norvikw {
namespace {

// Each test registers the component library with nvregsvr into a temporary registry and points
// DataBasePath at a new database. It then files every trader sample into that database in name
// order and makes an empty export folder.
class ProductComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registry and cache go under the test folder; TearDown unsets both so they do not carry
        // into later tests.
        qputenv("NV_REGISTRY_DIR", dir_.filePath(QStringLiteral("registry")).toUtf8());
        qputenv("XDG_CACHE_HOME", dir_.filePath(QStringLiteral("cache")).toUtf8());
        QProcess regsvr;
        // Registration must finish within 60 seconds and exit 0; otherwise its error output is
        // shown.
        regsvr.start(QStringLiteral(NVREGSVR_PATH), {QStringLiteral(NORVIKW_LIBRARY)});
        ASSERT_TRUE(regsvr.waitForFinished(60000));
        ASSERT_EQ(regsvr.exitCode(), 0) << regsvr.readAllStandardError().toStdString();
        folder_ = dir_.filePath(QStringLiteral("db"));
        // The database folder is written to the registry before the database exists; the
        // components created by ProgID in the tests are given no other path to it.
        RegSetValue(HKEY_LOCAL_MACHINE, mNVRegistryParams::kProductBranch + QStringLiteral("\\General"),
                    QStringLiteral("DataBasePath"), RegistryValue::FromString(folder_));
        AccountingDatabaseFile::Create(folder_);
        QStringList samples;
        QDirIterator it(QStringLiteral(SAMPLES_DIR "/trader"), {QStringLiteral("*.xml")}, QDir::Files);
        while (it.hasNext())
            samples << it.next();
        // Sorting fixes the filing order, so ids_[0], ids_[2], ids_[4] and ids_[5] name the same
        // samples on every run.
        samples.sort();
        ids_ = AccountingDatabaseFile(folder_).AddReports(samples);
        exportTo_ = dir_.filePath(QStringLiteral("out"));
        QDir().mkpath(exportTo_);
    }
    void TearDown() override {
        qunsetenv("NV_REGISTRY_DIR");
        qunsetenv("XDG_CACHE_HOME");
    }
    // Runs statements directly on the accounting database; an SQL error fails the test.
    void Sql(const QString& statements) {
        sqlite3* db = nullptr;
        sqlite3_open(QDir(folder_).filePath(QStringLiteral("norvik.db")).toUtf8().constData(), &db);
        ASSERT_EQ(sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    QTemporaryDir dir_;
    QString folder_, exportTo_;
    QList<qint64> ids_;
};

// A filed report exported through the components must be byte-for-byte the sample it came from,
// found again by the written file name.
TEST_F(ProductComponentsTest, ExportWritesTheFiledReportUnchanged) {
    ComponentRef document = CreateObject(QStringLiteral("NV_Records.NVDocument"));
    ComponentRef engine = CreateObject(QStringLiteral("NV_Export.NVExportEngine"));
    SetProperty(engine.get(), "silentmode", true);
    SetProperty(engine.get(), "ForFinan", true);
    // No top_doc_id links are set in this test, so the document is not a master.
    CallMember(document.get(), "SetID", {ids_[2]});
    EXPECT_FALSE(GetProperty(document.get(), "ispfrmaster").toBool());
    EXPECT_TRUE(CallMember(engine.get(), "ExportDocument", {QVariant::fromValue<QObject*>(document.get()), exportTo_}).toBool());
    const QStringList written = QDir(exportTo_).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    QDirIterator it(QStringLiteral(SAMPLES_DIR "/trader"), {written[0]}, QDir::Files);
    ASSERT_TRUE(it.hasNext());
    QFile a(it.next()), b(QDir(exportTo_).filePath(written[0]));
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    // A document that is not there.
    EXPECT_ANY_THROW(CallMember(document.get(), "SetID", {999999}));
}

TEST_F(ProductComponentsTest, MasterExportsItsWholeFamily) {
    // Setting top_doc_id of ids_[4] and ids_[5] to ids_[0] makes ids_[0] the master of a
    // three-document family; the arguments fill %1, %2 and %3 in order.
    Sql(QStringLiteral("UPDATE doc_registry SET top_doc_id=%1 WHERE document_id IN (%2,%3)").arg(ids_[0]).arg(ids_[4]).arg(ids_[5]));
    ComponentRef document = CreateObject(QStringLiteral("NV_Records.NVDocument"));
    ComponentRef engine = CreateObject(QStringLiteral("NV_Export.NVExportEngine"));
    CallMember(document.get(), "SetID", {ids_[0]});
    ASSERT_TRUE(GetProperty(document.get(), "ispfrmaster").toBool());
    // getpfrenddocs returns the master's family, which ExportDocuments writes out as three files.
    const QVariant family = CallMember(document.get(), "getpfrenddocs");
    EXPECT_TRUE(CallMember(engine.get(), "ExportDocuments", {family, exportTo_}).toBool());
    EXPECT_EQ(QDir(exportTo_).entryList(QDir::Files).size(), 3);
}

// A demo document has no stored body. Exporting it writes its sample with the demo taxpayer's
// name, INN and KPP put in, and the file name contains the INN followed by the KPP.
TEST_F(ProductComponentsTest, DemoDocumentIsItsSampleWithTheTaxpayerFilledIn) {
    AccountingDatabaseFile(folder_).AddDemoTaxpayers(1, {QDir(QStringLiteral(SAMPLES_DIR "/plant"))
                                                             .filePath(QDir(QStringLiteral(SAMPLES_DIR "/plant"))
                                                                           .entryList({QStringLiteral("NO_BUHOTCH*")})
                                                                           .first())});
    // The newest registry row and the last legalperson row are the ones AddDemoTaxpayers has just
    // added.
    sqlite3* db = nullptr;
    sqlite3_open(QDir(folder_).filePath(QStringLiteral("norvik.db")).toUtf8().constData(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT max(document_id) FROM doc_registry", -1, &s, nullptr);
    sqlite3_step(s);
    const qint64 id = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_prepare_v2(db, "SELECT shortname, inn, kpp FROM legalperson ORDER BY id DESC LIMIT 1", -1, &s, nullptr);
    sqlite3_step(s);
    const QString name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    const QString inn = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    const QString kpp = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s, 2)));
    sqlite3_finalize(s);
    sqlite3_close(db);

    ComponentRef document = CreateObject(QStringLiteral("NV_Records.NVDocument"));
    ComponentRef engine = CreateObject(QStringLiteral("NV_Export.NVExportEngine"));
    CallMember(document.get(), "SetID", {id});
    ASSERT_TRUE(CallMember(engine.get(), "ExportDocument", {QVariant::fromValue<QObject*>(document.get()), exportTo_}).toBool());
    const QStringList written = QDir(exportTo_).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(written[0].contains(inn + kpp)) << written[0].toStdString();
    XmlParseError error;
    const XmlDocumentRef report = XmlDocument::LoadFile(QDir(exportTo_).filePath(written[0]), &error);
    ASSERT_TRUE(report);
    const XmlNode org = report->SelectSingleNode(QStringLiteral("/Файл/Документ/СвНП/НПЮЛ"));
    EXPECT_EQ(org.Attribute(QStringLiteral("НаимОрг")).value_or(QString()), name);
    EXPECT_EQ(org.Attribute(QStringLiteral("ИННЮЛ")).value_or(QString()), inn);
    EXPECT_EQ(org.Attribute(QStringLiteral("КПП")).value_or(QString()), kpp);
}

// A missing file makes ImportAndPreviewDocument return false with an error text naming the file. A
// real statements sample opens exactly one preview dialog, which is closed here, and LastPreview
// holds the rendered form.
TEST_F(ProductComponentsTest, PrintingShowsAPreviewOrSaysWhyNot) {
    ComponentRef printing = CreateObject(QStringLiteral("NV_Cooperation.NVPrinting"));
    EXPECT_FALSE(CallMember(printing.get(), "ImportAndPreviewDocument", {dir_.filePath(QStringLiteral("none.xml"))}).toBool());
    EXPECT_TRUE(CallMember(printing.get(), "GetErrorText").toString().contains(QStringLiteral("none.xml")));

    QDirIterator it(QStringLiteral(SAMPLES_DIR "/trader"), {QStringLiteral("NO_BUHOTCH*")}, QDir::Files);
    ASSERT_TRUE(it.hasNext());
    EXPECT_TRUE(CallMember(printing.get(), "ImportAndPreviewDocument", {it.next()}).toBool());
    int previews = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QPrintPreviewDialog*>(w)) {
            ++previews;
            dialog->close();
        }
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(GetProperty(printing.get(), "LastPreview").toString().contains(QStringLiteral("Бухгалтерский баланс")));
}

// After nvregsvr -u removes the registration, creating the export engine by ProgID yields null.
TEST_F(ProductComponentsTest, UnregisteredProductCannotBeCreated) {
    QProcess regsvr;
    regsvr.start(QStringLiteral(NVREGSVR_PATH), {QStringLiteral("-u"), QStringLiteral(NORVIKW_LIBRARY)});
    ASSERT_TRUE(regsvr.waitForFinished(60000));
    EXPECT_EQ(TryCreateObject(QStringLiteral("NV_Export.NVExportEngine")), nullptr);
}

}  // namespace
}  // namespace nv::norvikw
