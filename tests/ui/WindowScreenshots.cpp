// Takes the README's pictures of the main window (run it under a virtual
// display, see scripts/screenshots.sh): both tabs with the plant's reports
// listed, and the window after a finished run with the office's result.
//
//   ui_screenshots <output folder>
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
    f.shell.Analysis.OpenWithDesktop = [](const QString&) {};
    if (!f.Start())
        return 1;
    f.window->resize(1180, 760);
    f.window->move(20, 20);
    ::Ui::frmMain& c = f.Controls();

    // Tab 0 with the plant's 27 reports.
    f.ui.FileChoices.push_back(PlantReports());
    ClickDButton(c.DButton5_0);
    f.shell.SelectDocument(0);
    f.window->Sync();
    failures += !SaveWindow(f.window.get(), out + QStringLiteral("/window-financial.png"));

    // Tab 1 (confirmed), general regime, the plant's reports again: the risk
    // descriptor takes those of its forms and years.
    ModeDialogAnswerer answerer;
    answerer.AnswerNext(true);
    c.SSTab1->setCurrentIndex(1);
    f.ui.FileChoices.push_back(PlantReports());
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
