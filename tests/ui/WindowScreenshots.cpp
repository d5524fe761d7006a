// Takes the README's pictures of the main window (run it under a virtual
// display, see scripts/screenshots.sh): both tabs with the plant's reports
// listed, and the window after a finished run with the office's result.
//
//   ui_screenshots <output folder> [<settings folder of an accounting database>]
//
// With the second argument (scripts/demo_database.sh prepares one) and the
// database module in the build, the window lists the database's taxpayers
// and the financial tab's reports come from the database.
#include "WindowFixture.h"

#include "app/ui/QtUi.h"
#include "ui_frmMain.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

using namespace nv;
using namespace nv::test;

namespace {

void Settle() {
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(10);
    }
}

bool SaveWindow(QWidget* window, const QString& path) {
    Settle();
    const QRect frame = window->frameGeometry();
    const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    return shot.save(path);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: ui_screenshots <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    int failures = 0;

    WindowFixture f;
    std::unique_ptr<AccountingSource> database;
#ifdef ATREVO_HAS_ACCOUNTING
    if (argc > 2) {
        qputenv("NV_REGISTRY_DIR", QFile::encodeName(QString::fromLocal8Bit(argv[2])));
        database = CreateAccountingSource();
    }
#endif
    // The shipped descriptors and templates of the risk tab replace the test ones.
    for (const char* regime : {"orn", "usn", "envd"})
        QFile::remove(f.ProgramFolder + QStringLiteral("/descload_") + QLatin1String(regime) + QStringLiteral(".xml"));
    const QDir data(SourceFile(QStringLiteral("data")));
    for (const QString& name : data.entryList({QStringLiteral("DescLoad_*.xml"), QStringLiteral("Risk*.fods")}, QDir::Files))
        QFile::copy(data.filePath(name), f.ProgramFolder + QLatin1Char('/') + name);
    f.shell.Analysis.OpenWithDesktop = [](const QString&) {};
    if (!f.Start(QString(), database.get()))
        return 1;
    f.window->resize(1180, 760);
    f.window->move(20, 20);
    ::Ui::frmMain& c = f.Controls();

    // Tab 0 with the plant's 27 reports: from the database (the plant
    // chosen in the taxpayer list, every period ticked, "Заполнить
    // документами из NorvikW"), or else from its files.
    bool filled = false;
    if (database) {
        QAbstractItemModel* taxpayers = c.List2->model();
        for (int row = 0; row < taxpayers->rowCount() && !filled; ++row) {
            if (!taxpayers->index(row, 0).data().toString().contains(QStringLiteral("станкостроительный")))
                continue;
            QTest::mouseClick(c.List2->viewport(), Qt::LeftButton, {}, c.List2->visualRect(taxpayers->index(row, 0)).center());
            ClickDButton(c.DButton2);
            c.dbutton4->click();
            filled = f.shell.Intake.ListView1.Count() > 0;
        }
    }
    if (!filled) {
        f.ui.FileChoices.push_back(PlantReports());
        ClickDButton(c.DButton5_0);
    }
    f.shell.SelectDocument(0);
    f.window->Sync();
    failures += !SaveWindow(f.window.get(), out + QStringLiteral("/window-financial.png"));

    // Tab 1 (confirmed), general regime, the reports of the sample taxpayer
    // of that regime.
    ModeDialogAnswerer answerer;
    answerer.AnswerNext(true);
    c.SSTab1->setCurrentIndex(1);
    QStringList risk;
    const QDir riskFolder(SourceFile(QStringLiteral("data/samples/risk-orn-clean")));
    for (const QString& name : riskFolder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        risk.append(riskFolder.filePath(name));
    f.ui.FileChoices.push_back(risk);
    ClickDButton(c.DButton5_0);
    f.window->Sync();
    failures += !SaveWindow(f.window.get(), out + QStringLiteral("/window-risk.png"));

    // Back to tab 0, the reports, "Выполнить" with the real office; the
    // window as the user sees it when the run is over.
    answerer.AnswerNext(true);
    c.SSTab1->setCurrentIndex(0);
    f.ui.FileChoices.push_back(PlantReports());
    ClickDButton(c.DButton5_0);
    QtUi screen(f.window.get());
    SetCurrentUi(&screen);
    std::function<void(int)> waitForTheMessage = [&](int attempt) {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            if (attempt < 3000)
                QTimer::singleShot(100, [&, attempt] { waitForTheMessage(attempt + 1); });
            return;
        }
        Settle();
        const QPixmap shot = f.window->screen()->grabWindow(0, 0, 0, 1240, 820);
        failures += !shot.save(out + QStringLiteral("/window-run-finished.png"));
        box->accept();
    };
    QTimer::singleShot(0, [&] { waitForTheMessage(0); });
    ClickDButton(c.DButton5_2);
    SetCurrentUi(&f.ui);
    std::printf("workbook: %s\n", qPrintable(f.shell.Analysis.WorkingCopyPath));
    return failures == 0 && f.shell.Analysis.LastRunSucceeded ? 0 : 1;
}
