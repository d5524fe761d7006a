#pragma once
// The main window frmMain: a thin view of the window logic (AtrevoShell).
// Every event of a control is forwarded to the logic; after each one the
// window shows the logic's state again (Sync). The layout is frmMain.ui.
//
// Keys of the lists and the tab control (Esc, Insert, Delete, F8) and of the
// search box (Enter, Esc) go to the logic; the regime options ask the logic
// before they change; closing the window asks the logic's exit question.

#include "app/shell/AtrevoShell.h"
#include "app/shell/WindowView.h"

#include <QMainWindow>
#include <memory>

class QLabel;
class QStringListModel;

namespace Ui {
class frmMain;
}

namespace vx {
class DButton;
}

namespace nv {

class frmMain : public QMainWindow, public WindowView {
    Q_OBJECT
public:
    explicit frmMain(AtrevoShell& shell, QWidget* parent = nullptr);
    ~frmMain() override;

    // Runs the start-up of the logic for the command line with this window
    // shown; closes the window (without the exit question) when start-up
    // ends the program. Returns whether the window stays.
    bool Startup(const QString& commandLine);

    // Shows the logic's state in every control.
    void Sync();

    // The controls, by their names, for tests and screenshots.
    ::Ui::frmMain& Controls() { return *ui_; }
    QLabel* StatusPanel() const { return statusPanel_; }

    // A width given in twips (1/1440 inch) in pixels of a screen with that many dots per inch.
    static int TwipsToPixels(int twips, int logicalDpi);

    // WindowView
    bool AskModeChange() override;
    void CloseWindow() override;
    void Focus(FocusTarget target) override;
    void ShowProgress() override;

    // The single-instance rule: a later start asks this window to come
    // forward, or to close without the exit question.
    void BringToFront();
    void CloseForLaterCopy();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ConnectControls();
    void SetUpListView();
    void SyncBusyPanel();
    void SyncLists();
    void SetButtonEnabled(vx::DButton* button, bool enabled);
    template <typename F>
    void Forward(F&& handler);

    AtrevoShell& shell_;
    std::unique_ptr< ::Ui::frmMain> ui_;
    QLabel* statusPanel_ = nullptr;
    QStringListModel* emptyList1_ = nullptr;
    QStringListModel* emptyList2_ = nullptr;
    bool syncing_ = false;    // the window is being set from the logic's state
    bool handling_ = false;   // an event is being handled by the logic
    bool closingForTheLogic_ = false;   // the logic itself asked to close (Esc)
};

}  // namespace nv
