// The main window on the offscreen platform, driven through its controls:
// start-up, the exit question, tab and regime changes, adding and removing
// reports through the Ui seam, the search box keys, the window's keys, and
// (WindowRunTest, separately) "Выполнить" with the real LibreOffice.
#include "WindowFixture.h"

#include "app/intake/DocumentListModel.h"
#include "app/shell/StartupMessages.h"
#include "ui_frmMain.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QStringListModel>

using namespace nv;
using namespace nv::test;

namespace {

// A database side that answers from memory: enough to see what the window
// hands to it (search texts, clicks, ticks).
class RecordingSource : public AccountingSource {
public:
    // Keeps the host for ChooseTaxpayer and runs one empty search, so Searches already holds a
    // single empty string when the window first shows. Start returns Ready in every case.
    AccountingStart Start(AccountingHost& host) override {
        host_ = &host;
        SearchTaxpayers(QString());
        return AccountingStart::Ready;
    }
    // Hands out the owned string model itself, so the window sees the rows that SearchTaxpayers
    // sets. The model lives exactly as long as this source.
    QAbstractItemModel* Taxpayers() override { return &taxpayers_; }
    int SelectedTaxpayer() const override { return selected_; }
    QAbstractItemModel* Periods() override { return &periods_; }
    // Whatever the text, every search yields the same two fixed taxpayers and drops the selection.
    // Only the recorded text differs from call to call, and that text is what the tests compare.
    void SearchTaxpayers(const QString& text) override {
        Searches.append(text);
        taxpayers_.setStringList({QStringLiteral("ООО \"Альфа\": Альфа"), QStringLiteral("ООО \"Бета\": Бета")});
        selected_ = -1;
    }
    // Start must have run first, because host_ is set only there. A chosen row therefore always
    // turns the period controls on.
    void ChooseTaxpayer(int row) override {
        selected_ = row;
        host_->SetPeriodControlsEnabled(true);
    }
    // Records the id and always reports failure, so a lookup by account id never selects a
    // taxpayer from this source.
    bool ChooseTaxpayerByAccountId(const QString& id) override {
        ChosenAccountIds.append(id);
        return false;
    }
    // The two period rows are created lazily on the first tick, both unchecked, and only then is
    // the requested row set. The row must be 0 or 1, because item() has nothing beyond them.
    void TickPeriod(int row, bool ticked) override {
        if (periods_.rowCount() == 0) {
            for (const char* text : {"2021 IV кв, год", "2021 III кв, 9 месяцев"}) {
                auto* item = new QStandardItem(QString::fromUtf8(text));
                item->setCheckState(Qt::Unchecked);
                periods_.appendRow(item);
            }
        }
        periods_.item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    // These three calls do nothing, so the period model's ticks stay as they were.
    void TickAllPeriods() override {}
    void ClearPeriodTicks() override {}
    void TickYearPeriods() override {}
    // Counts each call and forgets the chosen taxpayer. It unticks every existing period row but
    // keeps the rows themselves.
    void ResetChoice() override {
        ++Resets;
        selected_ = -1;
        for (int row = 0; row < periods_.rowCount(); ++row)
            periods_.item(row)->setCheckState(Qt::Unchecked);
    }
    // Both only count or record, so a test can tell that F8 and "Просмотреть" reached this side
    // and with which file.
    void FillFromDatabase() override { ++Fills; }
    void PreviewPrintedForm(const QString& path) override { Previews.append(path); }

    // Public records of what the window handed over, in call order; the tests read them directly.
    QStringList Searches;
    QStringList ChosenAccountIds;
    QStringList Previews;
    int Fills = 0;
    int Resets = 0;

private:
    // host_ stays null until Start. A selected_ of -1 means no taxpayer is chosen, and
    // SearchTaxpayers and ResetChoice both return it to that value.
    AccountingHost* host_ = nullptr;
    QStringListModel taxpayers_;
    QStandardItemModel periods_;
    int selected_ = -1;
};

// Collects one column as strings through data(), row by row from the top. With ColSortKey this
// lets a test compare the displayed order with a sorted copy.
QStringList ColumnOf(const DocumentListModel& model, int column) {
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.append(model.data(model.index(row, column)).toString());
    return values;
}

}  // namespace

// Every slot builds its own WindowFixture, so each check starts from a fresh window. Each slot
// ending in _data supplies rows that the slot of the same name reads with QFETCH, and that slot
// runs once per row.
class WindowTest : public QObject {
    Q_OBJECT
private slots:
    void startupShowsEveryControlAsDesigned();
    void startupWithoutDescriptorEndsTheProgram_data();
    void startupWithoutDescriptorEndsTheProgram();
    void commandLineOpensAReportOrRefusesIt_data();
    void commandLineOpensAReportOrRefusesIt();
    void exitQuestion_data();
    void exitQuestion();
    void addingAndRemovingReports();
    void tabChangeAsksFirst_data();
    void tabChangeAsksFirst();
    void tabChangeWithoutDataAsksNothing();
    void regimeChangeAsksFirst_data();
    void regimeChangeAsksFirst();
    void regimeWhoseDescriptorIsMissingReturnsToTabZero();
    void searchBoxKeys();
    void windowKeys();
};

void WindowTest::startupShowsEveryControlAsDesigned() {
    WindowFixture f;
    QVERIFY(f.Start());
    ::Ui::frmMain& c = f.Controls();

    // The caption is compared whole with ProgramCaption() and then only by its fixed prefix and
    // the build marker, so any build number passes.
    QCOMPARE(f.window->windowTitle(), ProgramCaption());
    QVERIFY(f.window->windowTitle().startsWith(QStringLiteral("Norvik: Финансовый Анализ. Версия 2.")));
    QVERIFY(f.window->windowTitle().contains(QStringLiteral(". Сборка ")));
    // No database: D3 once, files only.
    QCOMPARE(f.Texts(), QStringList{startup_msg::DatabaseNotOpened()});
    // Exactly one message appears at start-up, and it carries the critical icon.
    QCOMPARE(f.ui.Messages.front().Icon(), mb::Critical);
    // With no database side, the fill button, the search box and "Искать" are off. Of the document
    // buttons only "Добавить из файла" is on while the list is empty.
    QVERIFY(!c.dbutton4->isEnabled());
    QVERIFY(!c.Text1->isEnabled());
    QVERIFY(!c.DButton9->Enabled());
    QVERIFY(c.DButton5_0->Enabled());
    QVERIFY(!c.DButton5_1->Enabled());
    QVERIFY(!c.DButton5_2->Enabled());
    QVERIFY(!c.DButton8->Enabled());
    QVERIFY(!c.DButton2->Enabled() && !c.DButton3->Enabled() && !c.DButton7->Enabled());
    QVERIFY(c.Picture1->isHidden());
    // The status panel starts with the hint text.
    QCOMPARE(f.window->StatusPanel()->text(), startup_msg::StatusHint());

    // Captions and containers.
    QCOMPARE(c.SSTab1->count(), 2);
    QCOMPARE(c.SSTab1->tabText(0), QStringLiteral("Финансовый анализ"));
    QCOMPARE(c.SSTab1->tabText(1), QStringLiteral("Оценка рисков ВНП"));
    QCOMPARE(c.SSTab1->currentIndex(), 0);
    QVERIFY(c.List1->parentWidget() == c.Frame1 && c.Frame1->title() == QStringLiteral("Периоды отчетности"));
    QCOMPARE(c.Label4->text(), QStringLiteral("По данным отчетности за 2019 - 2021 гг."));
    QVERIFY(c.Option1->isChecked() && !c.Option2->isChecked() && !c.Option3->isChecked());
    QCOMPARE(c.Frame5->title(), QStringLiteral("Режим налогообложения"));
    QCOMPARE(c.Frame4->title(), QStringLiteral("Налогоплательщики из программы NorvikW"));
    QCOMPARE(c.Frame6->title(), QStringLiteral("Список анализируемых документов:"));
    QCOMPARE(c.dbutton4->text(), QStringLiteral("Заполнить документами из NorvikW"));
    QCOMPARE(c.html_chk->text(), QStringLiteral("Выгрузка в HTML"));
    QCOMPARE(c.Label3->text(), QStringLiteral("Ждите, выполняется расчет.."));

    // The library's buttons with their stored settings.
    struct Expected {
        // One row per library button: the caption is kept as UTF-8 bytes, and the three layout
        // settings are compared through the button's own getters.
        vx::DButton* button;
        const char* caption;
        vx::EnButtonStandardPicture picture;
        vx::EnButtonPicturePosition picturePosition;
        vx::EnButtonCaptionPosition captionPosition;
    };
    const Expected buttons[] = {
        {c.DButton5_0, "Добавить из файла", vx::spOpen, vx::ppOnLeft, vx::cpAnchorWithPicture},
        {c.DButton5_1, "Удалить", vx::spCustom, vx::ppOnLeft, vx::cpAnchorWithPicture},
        {c.DButton5_2, "Выполнить", vx::spNext, vx::ppOnLeft, vx::cpCenterWithPicture},
        {c.DButton1, "Выход", vx::spClose, vx::ppOnLeft, vx::cpCenterWithPicture},
        {c.DButton8, "Просмотреть", vx::spView, vx::ppOnRight, vx::cpAnchorWithPicture},
        {c.DButton9, "Искать", vx::spSearch, vx::ppOnRight, vx::cpCenterWithPicture},
        {c.DButton3, "Отмена", vx::spDelete, vx::ppOnLeft, vx::cpAnchorWithPicture},
        {c.DButton2, "Все", vx::spAdd, vx::ppOnLeft, vx::cpAnchorOppositePicture},
        {c.DButton7, "за год", vx::spCustom, vx::ppOnLeft, vx::cpAnchorOppositePicture},
    };
    // Each button is checked against its row field by field.
    for (const Expected& e : buttons) {
        QCOMPARE(e.button->Caption(), QString::fromUtf8(e.caption));
        QCOMPARE(e.button->StandardPicture(), e.picture);
        QCOMPARE(e.button->PicturePosition(), e.picturePosition);
        QCOMPARE(e.button->CaptionPosition(), e.captionPosition);
    }
    // "Удалить" and "за год" are both spCustom, yet only the first carries a loaded picture.
    QVERIFY(!c.DButton5_1->Picture().isNull());
    QVERIFY(c.DButton7->Picture().isNull());

    // The document list: six columns of their twips widths, the sixth hidden,
    // whole rows selected, the selection kept visible without the focus.
    QTreeView* list = c.ListView1;
    QCOMPARE(list->model()->columnCount(), 6);
    const QStringList headers{QStringLiteral("Год"), QStringLiteral("Период"), QStringLiteral("КНД"),
                              QStringLiteral("Документ"), QStringLiteral("№Уточ."), QString()};
    // Only five widths are listed because the sixth column is hidden. Each expected width goes
    // through the same TwipsToPixels with the list's horizontal DPI, so the check proves the
    // widths were set this way rather than testing the arithmetic.
    const int twips[] = {600, 1900, 1000, 6000, 3000};
    for (int column = 0; column < 6; ++column)
        QCOMPARE(list->model()->headerData(column, Qt::Horizontal).toString(), headers[column]);
    for (int column = 0; column < 5; ++column)
        QCOMPARE(list->columnWidth(column), frmMain::TwipsToPixels(twips[column], list->logicalDpiX()));
    QVERIFY(list->isColumnHidden(5));
    QCOMPARE(list->selectionBehavior(), QAbstractItemView::SelectRows);
    QCOMPARE(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    // Matching inactive and active highlight colours keep the selected row painted the same when
    // the focus is elsewhere.
    QCOMPARE(list->palette().color(QPalette::Inactive, QPalette::Highlight),
             list->palette().color(QPalette::Active, QPalette::Highlight));
}

// "missing" leaves DescLoad.xml absent. "broken" writes an unterminated XML start, so the file
// exists but cannot load, and each case expects its own start-up message.
void WindowTest::startupWithoutDescriptorEndsTheProgram_data() {
    QTest::addColumn<QString>("fileToBreak");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing") << QString() << startup_msg::NoSchemaFile();
    QTest::newRow("broken") << QStringLiteral("<desc_load") << startup_msg::SchemaNotLoaded();
}

void WindowTest::startupWithoutDescriptorEndsTheProgram() {
    QFETCH(QString, fileToBreak);
    QFETCH(QString, message);
    WindowFixture f;
    const QString descriptor = f.ProgramFolder + QStringLiteral("/DescLoad.xml");
    // The file is removed first so both rows start from the same state; only the "broken" row
    // writes the fragment back.
    QFile::remove(descriptor);
    if (!fileToBreak.isEmpty()) {
        QFile file(descriptor);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fileToBreak.toUtf8());
    }
    // Start fails, the window is never shown, and the shell records NoDescriptor. The last message
    // is the critical one for that row.
    QVERIFY(!f.Start());
    QVERIFY(!f.window->isVisible());
    QCOMPARE(f.Texts().last(), message);
    QCOMPARE(f.ui.Messages.last().Icon(), mb::Critical);
    QCOMPARE(f.shell.Status(), ExitStatus::NoDescriptor);
    // Closed by the program: no exit question.
    QVERIFY(!f.Texts().contains(QStringLiteral("Вы уверены, что хотите выйти из программы?")));
}

void WindowTest::commandLineOpensAReportOrRefusesIt_data() {
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<bool>("stays");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("message");
    // One sample report serves both path rows. The quoted row shows that surrounding double quotes
    // are stripped before the file is loaded.
    const QString report = PlantReports().at(1);
    QTest::newRow("plain path") << report << true << 1 << QString();
    QTest::newRow("quoted path") << QLatin1Char('"') + report + QLatin1Char('"') << true << 1 << QString();
    QTest::newRow("missing file") << QStringLiteral("/no/such/NO_X.xml") << false << 0
                                  << startup_msg::FileNotLoaded(QStringLiteral("/no/such/NO_X.xml"));
    // "/f" with nothing after it is taken as a file name rather than a switch, so it fails like
    // any missing file and the window does not stay.
    QTest::newRow("/f without blank is a path") << QStringLiteral("/f") << false << 0
                                                << startup_msg::FileNotLoaded(QStringLiteral("/f"));
    // "/a 17" without a database keeps the window open with an empty list and adds no message of
    // its own.
    QTest::newRow("/a with no database") << QStringLiteral("/a 17") << true << 0 << QString();
}

void WindowTest::commandLineOpensAReportOrRefusesIt() {
    QFETCH(QString, commandLine);
    QFETCH(bool, stays);
    QFETCH(int, rows);
    QFETCH(QString, message);
    WindowFixture f;
    QCOMPARE(f.Start(commandLine), stays);
    QCOMPARE(f.Controls().ListView1->model()->rowCount(), rows);
    if (!message.isEmpty())
        QCOMPARE(f.Texts().last(), message);
    if (stays) {
        // When the window stays, D3 is the only message, so a report taken from the command line
        // adds none. "Удалить" and the inn_lbl text follow whether a row was taken.
        QCOMPARE(f.Texts().size(), 1);   // D3 alone
        QCOMPARE(f.Controls().DButton5_1->Enabled(), rows > 0);
        QCOMPARE(f.Controls().inn_lbl->text(), rows > 0 ? QStringLiteral("7799904177") : QString());
    }
}

void WindowTest::exitQuestion_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Выход, No") << mb::AnswerNo << false;
    QTest::newRow("Выход, Yes") << mb::AnswerYes << false;
    QTest::newRow("Esc in the list, No") << mb::AnswerNo << true;
    QTest::newRow("Esc in the list, Yes") << mb::AnswerYes << true;
}

// Both "Выход" and Esc in the document list lead to the same question. Yes hides the window and
// empties Documents, while No leaves them as they were.
void WindowTest::exitQuestion() {
    QFETCH(int, answer);
    QFETCH(bool, byEscape);
    WindowFixture f;
    QVERIFY(f.Start(PlantReports().at(0)));
    // Messages is cleared so that Texts() holds only the question. The answer is queued before the
    // trigger so that it is ready when the question is put.
    f.ui.Messages.clear();
    f.ui.Answers.push_back(answer);
    if (byEscape) {
        f.Controls().ListView1->setFocus();
        QTest::keyClick(f.Controls().ListView1, Qt::Key_Escape);
    } else {
        ClickDButton(f.Controls().DButton1);
    }
    QCOMPARE(f.Texts(), QStringList{QStringLiteral("Вы уверены, что хотите выйти из программы?")});
    QCOMPARE(f.ui.Messages.front().Buttons(), mb::YesNo);
    // The question carries no icon, only Yes and No.
    QCOMPARE(f.ui.Messages.front().Icon(), 0);
    const bool closed = answer == mb::AnswerYes;
    QCOMPARE(f.window->isVisible(), !closed);
    // No keeps everything as it was.
    QCOMPARE(f.shell.Intake.Documents->Count(), closed ? 0 : 1);
    // The view still shows one row even after Yes, so closing empties Documents but not the
    // displayed list.
    QCOMPARE(f.Controls().ListView1->model()->rowCount(), 1);
}

void WindowTest::addingAndRemovingReports() {
    WindowFixture f;
    QVERIFY(f.Start());
    ::Ui::frmMain& c = f.Controls();
    // The queued choice makes the file dialog return every planted report at once.
    f.ui.FileChoices.push_back(PlantReports());
    ClickDButton(c.DButton5_0);

    // The file dialog of "Добавить из файла".
    QCOMPARE(f.ui.FileRequests.size(), 1);
    // The request is checked for its title, multi-select, and a filter written as label|pattern
    // pairs.
    QCOMPARE(f.ui.FileRequests.front().Title, QStringLiteral("Выбор файла"));
    QVERIFY(f.ui.FileRequests.front().MultiSelect);
    QCOMPARE(f.ui.FileRequests.front().Filter,
             QStringLiteral("Файлы баланса в формате XML (no_*.xml)|no_*.xml|Все файлы (*.*)|*.*"));

    // All 27 listed, in period order, the taxpayer set from the first.
    const DocumentListModel& model = f.shell.Intake.ListView1;
    QCOMPARE(model.rowCount(), 27);
    QCOMPARE(c.ListView1->model()->rowCount(), 27);
    // Keys are compared as strings, so matching a sorted copy proves the rows are ordered. The
    // first and last keys pin the ends of the range.
    const QStringList keys = ColumnOf(model, DocumentListModel::ColSortKey);
    QStringList sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    QCOMPARE(keys, sorted);
    QCOMPARE(keys.front(), QStringLiteral("20191"));
    QCOMPARE(keys.back(), QStringLiteral("20214"));
    QCOMPARE(c.inn_lbl->text(), QStringLiteral("7799904177"));
    QCOMPARE(c.kpp_lbl->text(), QStringLiteral("779901001"));
    QVERIFY(!c.name_lbl->text().isEmpty());
    QVERIFY(c.DButton5_1->Enabled());
    // "Выполнить" is on only because a row is selected after the load.
    QVERIFY(c.DButton5_2->Enabled());   // the first row is selected
    QVERIFY(f.Texts().size() == 1);     // nothing refused
    // The folder of the choice is kept for the next dialog.
    f.ui.FileChoices.push_back({});
    ClickDButton(c.DButton5_0);
    QCOMPARE(f.ui.FileRequests.last().InitialFolder + QStringLiteral("x"),
             SourceFile(QStringLiteral("data/samples/plant/x")));

    // Removal: the row below takes the selection; the list stays sorted.
    QTest::mouseClick(c.ListView1->viewport(), Qt::LeftButton, {},
                      c.ListView1->visualRect(c.ListView1->model()->index(3, 0)).center());
    // A click at the centre of row 3 selects it in the model as well as in the view.
    QCOMPARE(model.SelectedRow(), 3);
    // Both keys are read before removal, because afterwards row 3 holds what was row 4.
    const QString removed = model.Row(3).Key;
    const QString below = model.Row(4).Key;
    ClickDButton(c.DButton5_1);
    QCOMPARE(model.rowCount(), 26);
    QCOMPARE(f.shell.Intake.Documents->Count(), 26);
    QVERIFY(!f.shell.Intake.Documents->Item(removed));
    // The selection moves to the former row 4, and the view's current row follows the model.
    QCOMPARE(model.SelectedKey(), below);
    QCOMPARE(c.ListView1->selectionModel()->currentIndex().row(), model.SelectedRow());

    // Removing every document clears the taxpayer.
    while (model.rowCount() > 0) {
        f.shell.SelectDocument(0);
        ClickDButton(c.DButton5_1);
    }
    QVERIFY(c.inn_lbl->text().isEmpty() && c.kpp_lbl->text().isEmpty() && c.name_lbl->text().isEmpty());
    QVERIFY(!c.DButton5_1->Enabled());
    QVERIFY(!c.DButton5_2->Enabled());
}

void WindowTest::tabChangeAsksFirst_data() {
    QTest::addColumn<bool>("proceed");
    QTest::newRow("Продолжить") << true;
    QTest::newRow("Отказаться") << false;
}

void WindowTest::tabChangeAsksFirst() {
    QFETCH(bool, proceed);
    WindowFixture f;
    QVERIFY(f.Start(PlantReports().at(0)));
    ::Ui::frmMain& c = f.Controls();
    // ModeDialogAnswerer answers the mode dialog with the queued choice, and Shown counts how
    // often that dialog appeared.
    ModeDialogAnswerer answerer;
    answerer.AnswerNext(proceed);
    // A real click on the second tab goes through the same path a user takes.
    QTest::mouseClick(c.SSTab1->tabBar(), Qt::LeftButton, {}, c.SSTab1->tabBar()->tabRect(1).center());
    QCOMPARE(answerer.Shown, 1);
    QCOMPARE(answerer.Title, QStringLiteral("Norvik: Финансовый анализ"));
    QCOMPARE(answerer.Text, QStringLiteral("При переходе в другой режим работы все данные текущего режима будут потеряны."));
    // Proceeding switches the tab and Mode to 1 and drops the report and the taxpayer. Refusing
    // keeps all of them, and the descriptor path stays set in both cases.
    QCOMPARE(c.SSTab1->currentIndex(), proceed ? 1 : 0);
    QCOMPARE(f.shell.SSTab1, proceed ? 1 : 0);
    QCOMPARE(c.ListView1->model()->rowCount(), proceed ? 0 : 1);
    QCOMPARE(f.shell.Intake.Documents->Count(), proceed ? 0 : 1);
    QCOMPARE(c.inn_lbl->text(), proceed ? QString() : QStringLiteral("7799904177"));
    QCOMPARE(f.shell.Intake.Descriptor.TemplatePath.isEmpty(), false);
    // The in-progress flag is cleared once the change is settled, whichever answer was given.
    QVERIFY(!f.shell.TabChangeInProgress);
    QCOMPARE(f.window->StatusPanel()->text(), startup_msg::StatusHint());
    QCOMPARE(f.shell.Intake.Mode, proceed ? 1 : 0);
}

void WindowTest::tabChangeWithoutDataAsksNothing() {
    WindowFixture f;
    QVERIFY(f.Start());
    ::Ui::frmMain& c = f.Controls();
    ModeDialogAnswerer answerer;
    // Even a change made in code reaches the shell. With no documents loaded, no dialog is shown.
    c.SSTab1->setCurrentIndex(1);
    QCOMPARE(f.shell.SSTab1, 1);
    QCOMPARE(answerer.Shown, 0);
    // Back to tab 0 with "УСН" chosen: that counts as data.
    f.ui.Answers.clear();
    QTest::mouseClick(c.Option2, Qt::LeftButton);
    QVERIFY(c.Option2->isChecked());
    answerer.AnswerNext(true);
    c.SSTab1->setCurrentIndex(0);
    QCOMPARE(answerer.Shown, 1);
    QCOMPARE(f.shell.SSTab1, 0);
    QVERIFY(c.Option1->isChecked());
}

void WindowTest::regimeChangeAsksFirst_data() {
    QTest::addColumn<int>("answer");
    QTest::newRow("No") << mb::AnswerNo;
    QTest::newRow("Yes") << mb::AnswerYes;
}

void WindowTest::regimeChangeAsksFirst() {
    QFETCH(int, answer);
    WindowFixture f;
    QVERIFY(f.Start());
    ::Ui::frmMain& c = f.Controls();
    // The switch happens while nothing is loaded, so it asks nothing.
    c.SSTab1->setCurrentIndex(1);
    // Two reports on the risk tab (the risk descriptor takes profit-tax returns of 2019..2021).
    QStringList two;
    // Takes at most two NO_PRIB reports and skips any with "_2022" in the path.
    for (const QString& path : PlantReports())
        if (path.contains(QStringLiteral("NO_PRIB")) && two.size() < 2 && !path.contains(QStringLiteral("_2022")))
            two.append(path);
    f.ui.FileChoices.push_back(two);
    // On tab 1, Insert in the list opens the same file dialog as "Добавить из файла".
    QTest::keyClick(c.ListView1, Qt::Key_Insert);   // Insert on tab 1: as "Добавить из файла"
    const int listed = c.ListView1->model()->rowCount();
    // If nothing was taken, the failure prints every message shown, so a refused report shows the
    // reason.
    QVERIFY2(listed > 0, qPrintable(f.Texts().join(QLatin1Char('\n'))));
    f.ui.Messages.clear();
    f.ui.Answers.push_back(answer);
    // Changing the regime with documents listed asks first, with the exclamation icon. No puts the
    // check back on Option1 and keeps the list, while Yes empties it.
    QTest::mouseClick(c.Option2, Qt::LeftButton);
    QCOMPARE(f.Texts(), QStringList{QStringLiteral("При изменении налогоплательщика или режима налогообложения список "
                                                   "анализируемых документов будет очищен. Продолжить?")});
    QCOMPARE(f.ui.Messages.front().Icon(), mb::Exclamation);
    QCOMPARE(f.ui.Messages.front().Title, QStringLiteral("Norvik: Финансовый анализ"));
    const bool yes = answer == mb::AnswerYes;
    QCOMPARE(c.Option2->isChecked(), yes);
    QCOMPARE(c.Option1->isChecked(), !yes);
    QCOMPARE(c.ListView1->model()->rowCount(), yes ? 0 : listed);
    QCOMPARE(f.shell.Intake.Documents->Count(), yes ? 0 : listed);
    // Passes when the answer was No or when "Выполнить" is off, so after Yes the button must be
    // disabled.
    QVERIFY(!c.DButton5_2->Enabled() || !yes);
}

void WindowTest::regimeWhoseDescriptorIsMissingReturnsToTabZero() {
    WindowFixture f;
    QVERIFY(f.Start());
    ::Ui::frmMain& c = f.Controls();
    c.SSTab1->setCurrentIndex(1);
    f.ui.Messages.clear();
    ModeDialogAnswerer answerer;
    // The third regime on tab 1 has no descriptor, so its message appears without the mode dialog.
    // The window returns to tab 0 with Option1 checked.
    QTest::mouseClick(c.Option3, Qt::LeftButton);   // no descload_envd.xml
    QCOMPARE(f.Texts(), QStringList{QStringLiteral(
                            "Не удалось загрузить файл схемы анализа рисков. Попробуйте переустановить программу")});
    QCOMPARE(answerer.Shown, 0);
    QCOMPARE(c.SSTab1->currentIndex(), 0);
    QVERIFY(c.Option1->isChecked());
    // The plain descriptor works: a report is taken.
    f.ui.FileChoices.push_back({PlantReports().at(0)});
    ClickDButton(c.DButton5_0);
    QCOMPARE(c.ListView1->model()->rowCount(), 1);
}

void WindowTest::searchBoxKeys() {
    WindowFixture f;
    RecordingSource source;
    // With a source given, the search box and "Искать" are enabled. The box shows the grey hint.
    QVERIFY(f.Start(QString(), &source));
    ::Ui::frmMain& c = f.Controls();
    QLineEdit* box = c.Text1;
    const QString hint = QStringLiteral("Введите ИНН или фрагмент наименования налогоплательщика");
    const QColor grey(150, 150, 150);
    QVERIFY(box->isEnabled() && c.DButton9->Enabled());
    QCOMPARE(box->text(), hint);
    QCOMPARE(box->palette().color(QPalette::Text), grey);
    QCOMPARE(source.Searches, QStringList{QString()});   // start-up lists everyone

    // Reached by Tab: the hint stays, typing appends to it, and "Искать"
    // still searches for everyone.
    box->setFocus(Qt::TabFocusReason);
    // Focus by Tab keeps the hint, and the cursor goes to its end. While the hint is up, "Искать"
    // sends an empty text even though the box now holds the hint followed by "77".
    box->end(false);
    QTest::keyClicks(box, QStringLiteral("77"));
    QCOMPARE(box->text(), hint + QStringLiteral("77"));
    ClickDButton(c.DButton9);
    QCOMPARE(source.Searches.last(), QString());

    // A click clears the hint; Enter searches with the trimmed text and
    // moves the focus to "Искать".
    QTest::mouseClick(box, Qt::LeftButton);
    QCOMPARE(box->text(), QString());
    QCOMPARE(box->palette().color(QPalette::Text), QColor(Qt::black));
    QTest::keyClicks(box, QStringLiteral("  Alfa "));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(source.Searches.last(), QStringLiteral("Alfa"));
    // The focus may sit on "Искать" itself or on a widget inside it.
    QVERIFY(c.DButton9->hasFocus() || c.DButton9->isAncestorOf(QApplication::focusWidget()));

    // Esc empties the box and moves the focus; leaving it empty brings the hint back.
    box->setFocus(Qt::MouseFocusReason);
    // Esc in the box clears it and gives up focus without closing the window, unlike Esc in the
    // document list. The empty box then shows the grey hint again.
    QTest::keyClick(box, Qt::Key_Escape);
    QVERIFY(f.window->isVisible());   // Esc in the box does not close the window
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->text(), hint);
    QCOMPARE(box->palette().color(QPalette::Text), grey);

    // A taxpayer clicked in List2 goes to the database side.
    QTest::mouseClick(c.List2->viewport(), Qt::LeftButton, {}, c.List2->visualRect(c.List2->model()->index(1, 0)).center());
    QCOMPARE(source.SelectedTaxpayer(), 1);
    QVERIFY(c.DButton2->Enabled());
    QCOMPARE(c.List2->selectionModel()->currentIndex().row(), 1);
}

void WindowTest::windowKeys() {
    WindowFixture f;
    RecordingSource source;
    QVERIFY(f.Start(PlantReports().at(0), &source));
    ::Ui::frmMain& c = f.Controls();
    // Messages from start-up are cleared so the final check sees only what these keys produce.
    f.ui.Messages.clear();

    // Tab 0: Insert and Delete do nothing, F8 fills from the database even
    // with the fill button disabled.
    QVERIFY(!c.dbutton4->isEnabled());
    // On tab 0, Insert and Delete ask for no file and leave the single row in place. F8 from the
    // period list still reaches FillFromDatabase.
    QTest::keyClick(c.ListView1, Qt::Key_Insert);
    QTest::keyClick(c.ListView1, Qt::Key_Delete);
    QVERIFY(f.ui.FileRequests.isEmpty());
    QCOMPARE(c.ListView1->model()->rowCount(), 1);
    QTest::keyClick(c.List1, Qt::Key_F8);
    QCOMPARE(source.Fills, 1);

    // "Просмотреть" hands the selected report's file to the database side.
    QVERIFY(c.DButton8->Enabled());
    // "Просмотреть" passes the selected report's path unchanged.
    ClickDButton(c.DButton8);
    QCOMPARE(source.Previews, QStringList{PlantReports().at(0)});

    // Tab 1 (the dialog confirmed; the list is emptied): Insert adds, Delete removes.
    ModeDialogAnswerer answerer;
    answerer.AnswerNext(true);
    c.SSTab1->setCurrentIndex(1);
    QCOMPARE(answerer.Shown, 1);
    QCOMPARE(source.Resets, 1);
    QCOMPARE(c.ListView1->model()->rowCount(), 0);
    QTest::keyClick(c.ListView1, Qt::Key_Delete);   // nothing to remove: nothing happens
    QVERIFY(f.ui.Messages.isEmpty());
}

QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
