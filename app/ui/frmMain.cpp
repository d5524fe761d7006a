/*
 * The main window is a thin view over the shell's state. User actions go through Forward, which
 * calls the shell, then runs Sync to copy the shell's state back into every control. Two flags
 * guard this: handling_ marks a command in progress, and syncing_ marks changes the window makes
 * itself. Forward ignores control signals while either is set. An event filter takes over the
 * regime options, the search box and a few keys so the logic can decide first. closeEvent asks the
 * shell whether the window may close.
 */
#include "app/ui/frmMain.h"

#include "app/intake/DocumentListModel.h"
#include "app/ui/FrmChTab.h"
#include "controls/DButton.h"
#include "ui_frmMain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QStatusBar>
#include <QStringListModel>
#include <QTabBar>

// The form's pictures live in the static library of the window.
static void InitFormResources() { Q_INIT_RESOURCE(frmMain); }

namespace nv {

namespace {

// The keys of the window's key handling, as the logic numbers them.
int KeyCodeOf(int qtKey) {
    // Keys the logic does not handle map to 0, which eventFilter treats as not handled.
    switch (qtKey) {
    case Qt::Key_Escape:
        return key::Escape;
    case Qt::Key_Insert:
        return key::Insert;
    case Qt::Key_Delete:
        return key::Delete;
    case Qt::Key_F8:
        return key::F8;
    default:
        return 0;
    }
}

void SelectRow(QAbstractItemView* view, int row) {
    QItemSelectionModel* selection = view->selectionModel();
    if (!selection)
        return;
    const QModelIndex current = selection->currentIndex();
    // A negative row means no selection. Clearing happens only when something is selected or
    // current, to avoid needless selection signals.
    if (row < 0) {
        if (selection->hasSelection() || current.isValid())
            selection->clear();
        return;
    }
    const QModelIndex index = view->model()->index(row, 0);
    // If the row is already current and selected, nothing is set, so no extra currentRowChanged
    // signal reaches the shell.
    if (current.row() == row && selection->isRowSelected(row, QModelIndex()))
        return;
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

}  // namespace

// There are 1440 twips per inch. At 96 dpi, 1440 twips give 96 px and 2000 twips give 133 px,
// because the integer division truncates.
int frmMain::TwipsToPixels(int twips, int logicalDpi) { return twips * logicalDpi / 1440; }

frmMain::frmMain(AtrevoShell& shell, QWidget* parent)
    : QMainWindow(parent), shell_(shell), ui_(std::make_unique< ::Ui::frmMain>()) {
    InitFormResources();
    // The form is built before the status panel is added to its status bar.
    ui_->setupUi(this);
    setWindowTitle(ProgramCaption());
    statusPanel_ = new QLabel(this);
    statusPanel_->setObjectName(QStringLiteral("StatusBar1Panel1"));
    ui_->StatusBar1->addWidget(statusPanel_, 1);
    emptyList1_ = new QStringListModel(this);
    emptyList2_ = new QStringListModel(this);
    ui_->Picture1->hide();
    SetUpListView();
    ConnectControls();
    // The shell gets the window only at the end, once every control and connection exists.
    shell_.View = this;
}

frmMain::~frmMain() {
    // The pointer is cleared only if the shell still refers to this window.
    if (shell_.View == this)
        shell_.View = nullptr;
}

void frmMain::SetUpListView() {
    QTreeView* list = ui_->ListView1;
    list->setModel(&shell_.Intake.ListView1);
    // The selection stays visible (in the active colour) when the list loses the focus.
    QPalette palette = list->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    list->setPalette(palette);
    list->header()->setStretchLastSection(false);
    list->header()->setSectionsMovable(false);
    const int dpi = logicalDpiX();
    // Column widths come in twips from the model and are converted at the screen's logical dpi.
    // The sort-key column stays hidden.
    for (int column = 0; column < DocumentListModel::ColumnCount_; ++column)
        list->setColumnWidth(column, TwipsToPixels(DocumentListModel::ColumnWidthsTwips[column], dpi));
    list->setColumnHidden(DocumentListModel::ColSortKey, true);
}

template <typename F>
void frmMain::Forward(F&& handler) {
    // Signals that the logic's own changes raise in the controls (a row
    // removed, a tab set back) are not events of the user.
    if (syncing_ || handling_)
        return;
    // The handler runs with handling_ set, so signals it triggers in the controls are ignored.
    // Sync then shows the shell's resulting state.
    handling_ = true;
    handler();
    handling_ = false;
    Sync();
}

void frmMain::ConnectControls() {
    connect(ui_->SSTab1, &QTabWidget::currentChanged, this, [this](int tab) { Forward([&] { shell_.SetTab(tab); }); });

    // All commands go through Forward, so each one is followed by a Sync.
    connect(ui_->DButton5_0, &vx::DButton::Click, this, [this] { Forward([&] { shell_.AddFiles(); }); });
    connect(ui_->DButton5_1, &vx::DButton::Click, this, [this] { Forward([&] { shell_.RemoveDocument(); }); });
    connect(ui_->DButton5_2, &vx::DButton::Click, this, [this] { Forward([&] { shell_.Run(); }); });
    connect(ui_->dbutton4, &QPushButton::clicked, this, [this] { Forward([&] { shell_.Fill(); }); });
    connect(ui_->DButton8, &vx::DButton::Click, this, [this] { Forward([&] { shell_.Preview(); }); });
    connect(ui_->DButton9, &vx::DButton::Click, this, [this] { Forward([&] { shell_.DButton9Click(); }); });
    connect(ui_->DButton2, &vx::DButton::Click, this, [this] { Forward([&] { shell_.PeriodButton(2); }); });
    connect(ui_->DButton3, &vx::DButton::Click, this, [this] { Forward([&] { shell_.PeriodButton(3); }); });
    connect(ui_->DButton7, &vx::DButton::Click, this, [this] { Forward([&] { shell_.PeriodButton(7); }); });
    // Closing goes through closeEvent, where the shell is asked whether the window may close.
    connect(ui_->DButton1, &vx::DButton::Click, this, [this] { close(); });
    // The check box feeds the shell directly without Forward, so no Sync follows it.
    connect(ui_->html_chk, &QCheckBox::toggled, this, [this](bool on) { shell_.Analysis.html_chk = on; });

    // Mouse presses and keyboard moves both select a document.
    connect(ui_->ListView1, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { Forward([&] { shell_.SelectDocument(index.row()); }); });
    connect(ui_->ListView1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { Forward([&] { shell_.SelectDocument(current.row()); }); });
    connect(&shell_.Intake.ListView1, &DocumentListModel::SelectedRowChanged, this, [this](int row) {
        // The previous flag is restored rather than cleared, so this stays correct when it runs
        // inside Sync. With syncing_ set, the currentRowChanged signal that SelectRow causes is
        // dropped by Forward.
        const bool was = syncing_;
        syncing_ = true;
        SelectRow(ui_->ListView1, row);
        syncing_ = was;
    });
    connect(ui_->List2, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& index) { Forward([&] { shell_.ChooseTaxpayer(index.row()); }); });
    // The shell gets the opposite of the box's current state, so each click toggles the period.
    connect(ui_->List1, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        Forward([&] {
            const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            shell_.TickPeriod(index.row(), !ticked);
        });
    });

    // textEdited fires only for the user's typing and not for setText in Sync, so the shell is not
    // told about its own text.
    connect(ui_->Text1, &QLineEdit::textEdited, this, [this](const QString& text) { shell_.Text1Edited(text); });

    // Keys of the lists and the tab control; the search box; the regime options.
    for (QWidget* widget : {static_cast<QWidget*>(ui_->List1), static_cast<QWidget*>(ui_->List2),
                            static_cast<QWidget*>(ui_->ListView1), static_cast<QWidget*>(ui_->SSTab1),
                            static_cast<QWidget*>(ui_->SSTab1->tabBar())})
        widget->installEventFilter(this);
    ui_->Text1->installEventFilter(this);
    for (QRadioButton* option : {ui_->Option1, ui_->Option2, ui_->Option3})
        option->installEventFilter(this);
}

bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Regime options: the logic asks first and selects the option itself.
    for (int option = 1; option <= 3; ++option) {
        // The three options are handled the same way, each under its own number.
        QRadioButton* button = option == 1 ? ui_->Option1 : option == 2 ? ui_->Option2 : ui_->Option3;
        if (watched != button)
            continue;
        // The press is consumed so Qt does not check the option itself. The shell decides, and
        // Sync then shows its choice. Focus is set here because the press never reaches the
        // button.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                button->setFocus(Qt::MouseFocusReason);
                Forward([&] { shell_.OptionPressed(option); });
            }
            return true;
        }
        // The release is consumed too, so the option never emits a click of its own.
        if (type == QEvent::MouseButtonRelease)
            return true;
        // Space and Select press the focused option, just as a left click does.
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Select) {
                Forward([&] { shell_.OptionPressed(option); });
                return true;
            }
            // Arrow keys would select the neighbour without asking.
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right)
                return true;
        }
        // The space release is consumed as well, so the option does not check itself.
        if (type == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space)
            return true;
        return false;
    }

    if (watched == ui_->Text1) {
        if (type == QEvent::MouseButtonPress) {
            // The press is passed on (false below), so the field still places its caret.
            Forward([&] { shell_.Text1Click(); });
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Forward([&] { shell_.Text1KeyPress(key::Enter); });
                return true;
            }
            if (key == Qt::Key_Escape) {
                Forward([&] { shell_.Text1KeyPress(key::Escape); });
                return true;
            }
        } else if (type == QEvent::FocusOut) {
            // Also when the logic itself moves the focus away (Enter, Esc).
            shell_.Text1LostFocus();
            // Inside a command, Forward syncs afterwards. Otherwise the window syncs here.
            if (!handling_)
                Sync();
        }
        return false;
    }

    if (type == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const int code = KeyCodeOf(keyEvent->key());
        // Only unmodified keys are taken, so Shift+Delete, for example, reaches the control.
        if (code != 0 && keyEvent->modifiers() == Qt::NoModifier) {
            Forward([&] { shell_.KeyDown(code); });
            return true;
        }
        // Space ticks the current period of List1, as a click on its box does.
        if (watched == ui_->List1 && keyEvent->key() == Qt::Key_Space && ui_->List1->currentIndex().isValid()) {
            const QModelIndex index = ui_->List1->currentIndex();
            Forward([&] { shell_.TickPeriod(index.row(), index.data(Qt::CheckStateRole).toInt() != Qt::Checked); });
            return true;
        }
    }
    // Events not handled above go on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

bool frmMain::Startup(const QString& commandLine) {
    // Signals raised while the shell starts up are ignored, as they are during a command.
    handling_ = true;
    shell_.Startup(commandLine);
    handling_ = false;
    Sync();
    // If the shell asked to quit during startup, the window closes and the caller is told with
    // false.
    if (shell_.quit_) {
        close();
        return false;
    }
    return true;
}

void frmMain::SetButtonEnabled(vx::DButton* button, bool enabled) {
    // SetEnabled is called only when the state actually changes.
    if (button->Enabled() != enabled)
        button->SetEnabled(enabled);
}

void frmMain::SyncLists() {
    AccountingSource* source = shell_.AccountingAvailable ? shell_.Accounting : nullptr;
    // Empty models are shown when accounting is unavailable or the source has no model.
    QAbstractItemModel* taxpayers = source && source->Taxpayers() ? source->Taxpayers() : emptyList2_;
    QAbstractItemModel* periods = source && source->Periods() ? source->Periods() : emptyList1_;
    // Setting the model again would reset the view, so it is set only when it differs.
    if (ui_->List2->model() != taxpayers)
        ui_->List2->setModel(taxpayers);
    if (ui_->List1->model() != periods)
        ui_->List1->setModel(periods);
    SelectRow(ui_->List2, source ? source->SelectedTaxpayer() : -1);
    SelectRow(ui_->ListView1, shell_.Intake.ListView1.SelectedRow());
}

void frmMain::SyncBusyPanel() {
    const BusyPanel& busy = shell_.Analysis.Busy;
    ui_->Label3->setText(busy.Label3.isEmpty() ? QStringLiteral("Ждите, выполняется расчет..") : busy.Label3);
    // The maximum is raised to at least the minimum, which std::clamp needs. Minimum 0 and Maximum
    // -1 give a range of 0..0 and a value of 0.
    ui_->Pb1->setRange(busy.Minimum, std::max(busy.Minimum, busy.Maximum));
    ui_->Pb1->setValue(std::clamp(busy.Value, busy.Minimum, std::max(busy.Minimum, busy.Maximum)));
    ui_->Picture1->setVisible(busy.Visible);
}

void frmMain::Sync() {
    const bool was = syncing_;
    // The previous flag is saved and restored, so a nested Sync does not end the outer one's
    // guard.
    syncing_ = true;
    setWindowTitle(shell_.Caption.isEmpty() ? ProgramCaption() : shell_.Caption);

    // With syncing_ set, the currentChanged signal this causes is ignored by Forward.
    if (ui_->SSTab1->currentIndex() != shell_.SSTab1)
        ui_->SSTab1->setCurrentIndex(shell_.SSTab1);
    const RegimeOptions& regime = shell_.Analysis.Regime;
    ui_->Option1->setChecked(regime.Option1);
    ui_->Option2->setChecked(regime.Option2);
    ui_->Option3->setChecked(regime.Option3);
    ui_->Label4->setText(shell_.Label4);

    // The search box: grey hint or black text.
    const SearchBox& box = shell_.Text1;
    if (ui_->Text1->text() != box.Text)
        ui_->Text1->setText(box.Text);
    QPalette palette = ui_->Text1->palette();
    const QColor colour = box.Grey ? QColor(SearchBox::HintRed, SearchBox::HintGreen, SearchBox::HintBlue) : QColor(Qt::black);
    // The palette is replaced only when the colour differs.
    if (palette.color(QPalette::Text) != colour) {
        palette.setColor(QPalette::Text, colour);
        ui_->Text1->setPalette(palette);
    }
    ui_->Text1->setEnabled(box.Enabled);
    SetButtonEnabled(ui_->DButton9, shell_.DButton9Enabled);

    ui_->name_lbl->setText(shell_.Intake.name_lbl());
    ui_->inn_lbl->setText(shell_.Intake.inn_lbl());
    ui_->kpp_lbl->setText(shell_.Intake.kpp_lbl());

    ui_->dbutton4->setEnabled(shell_.dbutton4Enabled);
    SetButtonEnabled(ui_->DButton8, shell_.Intake.PreviewEnabled());
    SetButtonEnabled(ui_->DButton5_1, shell_.Intake.RemoveEnabled());
    SetButtonEnabled(ui_->DButton5_2, shell_.Intake.RunEnabled());
    ui_->Frame1->setEnabled(shell_.PeriodControlsEnabled);
    SetButtonEnabled(ui_->DButton2, shell_.PeriodControlsEnabled);
    SetButtonEnabled(ui_->DButton3, shell_.PeriodControlsEnabled);
    SetButtonEnabled(ui_->DButton7, shell_.PeriodControlsEnabled);
    if (ui_->html_chk->isChecked() != shell_.Analysis.html_chk)
        ui_->html_chk->setChecked(shell_.Analysis.html_chk);

    SyncLists();
    SyncBusyPanel();
    statusPanel_->setText(shell_.StatusText);
    syncing_ = was;
}

bool frmMain::AskModeChange() {
    FrmChTab dialog(this);
    // The answer is also stored in the shell's res_form.
    shell_.res_form = dialog.Ask();
    return shell_.res_form;
}

void frmMain::CloseWindow() {
    // Lets closeEvent accept a close the logic requests in the middle of a command.
    closingForTheLogic_ = true;
    close();
    closingForTheLogic_ = false;
}

void frmMain::Focus(FocusTarget target) {
    switch (target) {
    case FocusTarget::SSTab1:
        // Focus goes to the tab bar itself, where the tab keys act.
        ui_->SSTab1->tabBar()->setFocus();
        break;
    case FocusTarget::DButton9:
        ui_->DButton9->setFocus();
        break;
    }
}

void frmMain::ShowProgress() {
    // The panel is updated first, so the repaint below shows the new progress.
    SyncBusyPanel();
    // The run holds the user-interface thread: let the window repaint, but
    // take no input meanwhile (no second command can start inside the run).
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmMain::BringToFront() {
    // A minimized window is restored before it is raised and activated.
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void frmMain::CloseForLaterCopy() {
    // quit_ is set first, so closeEvent accepts even if a command is in progress.
    shell_.quit_ = true;
    // A message or question still open would keep the program alive.
    for (int i = 0; i < 10; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == this)
            break;
        modal->close();
    }
    close();
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Not in the middle of a command (a run repaints the window while it
    // works; its close box must not end the window under the run).
    if (handling_ && !shell_.quit_ && !closingForTheLogic_) {
        event->ignore();
        return;
    }
    // The shell decides, for example by asking about unsaved data, whether the window may close.
    if (shell_.QueryUnload())
        event->accept();
    else
        event->ignore();
}

}  // namespace nv
