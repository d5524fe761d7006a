// The accounting database through the main window with the real components:
// the plant's reports filed in a database, the product's library registered;
// the one taxpayer is chosen at start-up, "за год" ticks the year-end
// periods, "Заполнить документами из NorvikW" lists the exported reports,
// "Выполнить" computes them with the real LibreOffice, and "Просмотреть"
// shows the printed form of the selected report.
#include "../ui/WindowFixture.h"

#include "app/accounting/DatabaseSource.h"
#include "app/spreadsheet/libreoffice/LoSpreadsheetApplication.h"
#include "common/Components.h"
#include "common/NVRegistryParams.h"
#include "common/Registry.h"
#include "common/RegistryValue.h"
#include "norvikw/AccountingDatabaseFile.h"
#include "ui_frmMain.h"

#include <QPrintPreviewDialog>

using namespace nv;
using namespace nv::test;

class WindowDatabaseTest : public QObject {
    Q_OBJECT
private slots:
    void chooseTickFillRunPreview();
};

void WindowDatabaseTest::chooseTickFillRunPreview() {
    WindowFixture f;
    const QString folder = f.temp.filePath(QStringLiteral("db"));
    norvikw::AccountingDatabaseFile::Create(folder);
    norvikw::AccountingDatabaseFile(folder).AddReports(PlantReports());
    RegSetValue(HKEY_LOCAL_MACHINE, mNVRegistryParams::kProductBranch + QStringLiteral("\\General"),
                QStringLiteral("DataBasePath"), RegistryValue::FromString(folder));
    mNVRegistryParams::ResetDataBasePathCache();
    for (const QString& progId : {QStringLiteral("NV_Records.NVDocument"), QStringLiteral("NV_Records.NVDocuments"),
                                  QStringLiteral("NV_Export.NVExportEngine"), QStringLiteral("NV_Cooperation.NVCoopKeeper"),
                                  QStringLiteral("NV_Cooperation.NVPrinting")})
        QVERIFY(RegisterComponentClass(progId, QStringLiteral(NORVIKW_LIBRARY), false));
    f.shell.CreateSpreadsheet = [](const AnalysisState&) {
        LibreOfficeOptions options;
        options.Headless = true;
        return StartLibreOfficeCalc(options);
    };

    DatabaseSource source;
    QVERIFY(f.Start(QString(), &source));
    QVERIFY2(f.ui.Messages.isEmpty(), qPrintable(f.Texts().join(QLatin1Char('\n'))));
    ::Ui::frmMain& c = f.Controls();
    QCOMPARE(c.List2->model()->rowCount(), 1);
    QCOMPARE(c.List2->currentIndex().row(), 0);
    QCOMPARE(c.inn_lbl->text(), QStringLiteral("7799904177"));
    QCOMPARE(c.List1->model()->rowCount(), 12);

    ClickDButton(c.DButton7);   // "за год"
    QVERIFY(c.dbutton4->isEnabled());
    QTest::mouseClick(c.dbutton4, Qt::LeftButton);
    QVERIFY2(f.ui.Messages.isEmpty(), qPrintable(f.Texts().join(QLatin1Char('\n'))));
    // The statements, the fourth-quarter VAT return and the annual income-tax
    // return of each of the three years.
    QCOMPARE(c.ListView1->model()->rowCount(), 9);

    ClickDButton(c.DButton5_2);   // "Выполнить"
    QVERIFY2(f.shell.Analysis.LastRunSucceeded, qPrintable(f.Texts().join(QLatin1Char('\n'))));
    QVERIFY(QFileInfo(f.shell.Analysis.WorkingCopyPath).isFile());
    f.ui.Messages.clear();

    f.shell.Intake.ListView1.SetSelectedRow(0);
    ClickDButton(c.DButton8);   // "Просмотреть"
    QVERIFY2(f.ui.Messages.isEmpty(), qPrintable(f.Texts().join(QLatin1Char('\n'))));
    int previews = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<QPrintPreviewDialog*>(w); preview && preview->isVisible()) {
            ++previews;
            preview->close();
        }
    QCOMPARE(previews, 1);
}

QTEST_MAIN(WindowDatabaseTest)
#include "WindowDatabaseTest.moc"
