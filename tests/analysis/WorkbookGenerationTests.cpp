// Workbook generation and the analysis run on the in-memory spreadsheet:
// working-copy names, the three deliveries, the macro, failures and the
// indispensable-report check.
#include "AnalysisFixture.h"
#include "QStringPrinter.h"

#include "app/analysis/AnalysisRun.h"
#include "app/analysis/WorkbookGeneration.h"
#include "app/intake/IntakeState.h"
#include "common/ErrorInfo.h"
#include "common/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>
#include <QUrl>

using namespace nv;

namespace {

// Runs workbook generation and the whole analysis against a spreadsheet application kept in
// memory, with a temporary program folder and a fixed clock. SetUp points ATREVO_PROGRAM_DIR at
// that folder, writes the template and installs a factory that counts starts, can fail with error
// 429 and registers the Main macro on a fresh MemorySpreadsheetApplication. After each start, app
// holds that instance for the checks. Each test adjusts state or intake, calls PrepareWorkingCopy
// or Run, and then reads saves, macros, messages and files back. The WorkFolder tests instead
// redirect TMPDIR and check how PrepareWorkFolder creates, guards and empties the per-user working
// folder.
class GenerationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The program folder is read from ATREVO_PROGRAM_DIR, which TearDown removes again.
        qputenv("ATREVO_PROGRAM_DIR", folder.path().toUtf8());
        QDir().mkpath(folder.filePath(QStringLiteral("work")));
        Touch(QStringLiteral("шаблон.fods"));
        state.WorkFolder = folder.filePath(QStringLiteral("work"));
        state.NumberLocale = QLocale::c();
        // A fixed moment, so every working-copy name is known in advance.
        state.Now = [] { return QDateTime(QDate(2026, 12, 6), QTime(23, 5, 10)); };
        // Called once per spreadsheet start; starts counts the calls, and failStart turns the
        // start into error 429 before any application exists.
        state.CreateSpreadsheetApplication = [this](const AnalysisState&) -> SpreadsheetApplicationRef {
            ++starts;
            if (failStart)
                RaiseError(429, QStringLiteral("ActiveX component can't create object"));
            app = std::make_shared<MemorySpreadsheetApplication>();
            // The default workbook gets the sheets listed in sheets, which a test may shrink
            // before Run.
            app->RegisterDefaultWorkbook(MemoryWorkbookContent::WithSheets(sheets));
            // Main only makes the first sheet active, and the CSV delivery saves that active sheet
            // first.
            app->RegisterMacro(QStringLiteral("Main"), [](MemoryWorkbook& book) { book.Content().activeSheet = 0; });
            return app;
        };
        // Paths the run would open for the user are recorded instead.
        state.OpenWithDesktop = [this](const QString& path) { opened.append(path); };
        intake.Descriptor.TemplatePath = folder.filePath(QStringLiteral("шаблон.fods"));
        intake.Descriptor.SheetNames = {QStringLiteral("Форма1"), QStringLiteral("Форма2")};
        // Period columns start at column 3, letter C.
        intake.Descriptor.ColumnBegin = 3;
        intake.Descriptor.MacroName = QStringLiteral("Main");
        intake.CurrentInn = QStringLiteral("7701234567");
        intake.CurrentKpp = QStringLiteral("770101001");
        // Every test starts with one 2021 document whose rule copies З of Сумма to row 5 of the
        // first sheet.
        AddDocument(2021, 1, QStringLiteral("<value row=\"5\" list=\"1\" path=\"Файл/Документ/Сумма\" attr=\"З\"/>"));
    }
    void TearDown() override { qunsetenv("ATREVO_PROGRAM_DIR"); }

    void Touch(const QString& name) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("template");
    }

    // Adds a document under the key year followed by period key (20211 for the default one), both
    // to intake.Documents and as a ListView1 row with form code 1151006.
    void AddDocument(int year, int key, const QString& rules) {
        // Column 0 is passed because the run, not the document, picks the column.
        auto made = MakeDocument(QStringLiteral("<Сумма З=\"42\"/>"), rules, 0, year);
        made->PeriodKey = key;
        *intake.Documents->Add(QString::number(year) + QString::number(key)) = *made;
        intake.ListView1.AddRow(DocumentRow{QString::number(year) + QString::number(key), QString::number(year), {},
                                            QStringLiteral("1151006"), {}, {}, {}});
    }

    // Each Run builds a new AnalysisRun over the same state and intake.
    void Run() { AnalysisRun(state, intake).RunAnalysis(); }

    QTemporaryDir folder;
    ScriptedUi ui;
    // ui collects the messages the run shows; scope is declared after ui and is therefore
    // destroyed first.
    ScopedUi scope{ui};
    IntakeState intake;
    AnalysisState state;
    // Set by the factory on each start and null until the first one.
    std::shared_ptr<MemorySpreadsheetApplication> app;
    QStringList sheets{QStringLiteral("Форма1"), QStringLiteral("Форма2")};
    QStringList opened;
    bool failStart = false;
    int starts = 0;
};

TEST_F(GenerationTest, WorkingCopyIsNamedAfterTaxpayerAndMomentAndKeepsTheTemplateExtension) {
    WorkbookGeneration generation(state, intake);
    generation.PrepareWorkingCopy();
    // The name is INN-KPP-date-time with '_' in the time, plus the template's own .fods extension.
    EXPECT_EQ(state.WorkingCopyPath, state.WorkFolder + QStringLiteral("/7701234567-770101001-06.12.2026-23_05_10.fods"));
    EXPECT_TRUE(QFile::exists(state.WorkingCopyPath));
    intake.CurrentKpp.clear();   // a person: two dashes in a row
    intake.Descriptor.BatchTemplate = QStringLiteral("ШАБЛОН.FODS");   // the batch template, found without case
    generation.PrepareWorkingCopy();
    EXPECT_EQ(QFileInfo(state.WorkingCopyPath).fileName(), QStringLiteral("7701234567--06.12.2026-23_05_10.fods"));
    EXPECT_TRUE(intake.Descriptor.BatchTemplate.isEmpty());
}

TEST_F(GenerationTest, ATaxpayerIdentifierFromTheReportCannotLeadTheWorkingCopyOutOfTheWorkFolder) {
    // INN and KPP come from the report file as written there.
    intake.CurrentInn = QStringLiteral("../../escaped");
    intake.CurrentKpp = QStringLiteral("..\\..\\x");
    WorkbookGeneration generation(state, intake);
    generation.PrepareWorkingCopy();
    EXPECT_EQ(QFileInfo(state.WorkingCopyPath).absolutePath(), QFileInfo(state.WorkFolder).absoluteFilePath());
    // Each '/' and '\' in the identifiers becomes '_', so ../../escaped turns into .._.._escaped
    // and the copy stays directly in WorkFolder.
    EXPECT_EQ(QFileInfo(state.WorkingCopyPath).fileName(), QStringLiteral(".._.._escaped-.._.._x-06.12.2026-23_05_10.fods"));
    EXPECT_TRUE(QFile::exists(state.WorkingCopyPath));
    // Nothing is made in the parent folder under the name the unchanged identifiers would give.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("escaped-.._.._x-06.12.2026-23_05_10.fods"))));
}

TEST_F(GenerationTest, SecondRunInTheSameSecondGetsItsOwnWorkingCopy) {
    WorkbookGeneration first(state, intake);
    first.PrepareWorkingCopy();
    const QString firstCopy = state.WorkingCopyPath;
    QFile marker(firstCopy);
    ASSERT_TRUE(marker.open(QIODevice::Append));
    marker.write("being filled");
    marker.close();
    const qint64 firstSize = QFileInfo(firstCopy).size();

    WorkbookGeneration second(state, intake);
    second.PrepareWorkingCopy();
    // A name already taken in the same second gets _2 before the extension instead of overwriting
    // the first copy.
    EXPECT_EQ(QFileInfo(state.WorkingCopyPath).fileName(), QStringLiteral("7701234567-770101001-06.12.2026-23_05_10_2.fods"));
    EXPECT_TRUE(QFile::exists(state.WorkingCopyPath));
    EXPECT_EQ(QFileInfo(firstCopy).size(), firstSize);   // the first run's copy is untouched
}

TEST_F(GenerationTest, BatchCsvSavesActiveSheetAndForm2AndQuits) {
    // A 2020 document with period key 4 writes row 6 of the second sheet, so together with the
    // default one there are two documents.
    AddDocument(2020, 4, QStringLiteral("<value row=\"6\" list=\"2\" path=\"Файл/Документ/Сумма\" attr=\"З\"/>"));
    // OutputKind 2 is the CSV delivery, with one file for each saved sheet.
    state.OutputKind = 2;
    state.BatchInputFile = QStringLiteral("/in/NO_X.xml");
    // The nested out/deeper/ folder does not exist yet, and the run must create it.
    state.BatchOutputFolder = folder.filePath(QStringLiteral("out/deeper/"));
    Run();
    ASSERT_TRUE(state.LastRunSucceeded) << (ui.Messages.isEmpty() ? "" : ui.Messages[0].Text.toStdString());
    ASSERT_EQ(app->Saves.size(), 2);
    // Files are named after the report's base name NO_X, with _1 for the active sheet and _2 for
    // Форма2.
    EXPECT_EQ(app->Saves[0].FileName, state.BatchOutputFolder + QStringLiteral("NO_X_1.csv"));
    EXPECT_EQ(app->Saves[0].FileFormat, xl::xlCSV);
    EXPECT_EQ(app->Saves[0].ActiveSheet, QStringLiteral("Форма1"));
    EXPECT_EQ(app->Saves[1].FileName, state.BatchOutputFolder + QStringLiteral("NO_X_2.csv"));
    EXPECT_EQ(app->Saves[1].ActiveSheet, QStringLiteral("Форма2"));
    EXPECT_TRUE(QDir(state.BatchOutputFolder).exists());
    EXPECT_EQ(app->MacrosRun, QStringList{QStringLiteral("Main")});
    EXPECT_TRUE(app->Quit);
    EXPECT_EQ(state.DeliveredFiles.size(), 2);
    // Columns by period, earliest first from ColumnBegin: 2020 in C, 2021 in D.
    const auto& book = *app->Opened().front();
    // Keys are row then column: 2020 lands in column C (3), 2021 in column D (4), and 2021's
    // header in row 1.
    EXPECT_EQ(const_cast<MemoryWorkbook&>(book).Content().sheets[1].cells.at({6, 3}).number, 42.0);
    EXPECT_EQ(const_cast<MemoryWorkbook&>(book).Content().sheets[0].cells.at({5, 4}).number, 42.0);
    EXPECT_EQ(const_cast<MemoryWorkbook&>(book).Content().sheets[0].cells.at({1, 4}).text, QStringLiteral("2021г. 9 месяцев"));
    EXPECT_FALSE(state.Busy.Visible);
    // Busy ends hidden with value 2, and the application reference is dropped after Quit.
    EXPECT_EQ(state.Busy.Value, 2);
    EXPECT_EQ(state.SpreadsheetApp, nullptr);
}

TEST_F(GenerationTest, BatchXlsSavesTheMacroEnabledWorkbookWithoutMacroWhenNoneIsNamed) {
    intake.Descriptor.MacroName.clear();
    // OutputKind 1 saves one macro-enabled workbook named from the base of a Windows-style path;
    // with MacroName empty no macro runs.
    state.OutputKind = 1;
    state.BatchInputFile = QStringLiteral("C:\\in\\NO_X.xml");
    state.BatchOutputFolder = folder.filePath(QStringLiteral("out/"));
    Run();
    ASSERT_EQ(app->Saves.size(), 1);
    EXPECT_EQ(app->Saves[0].FileName, state.BatchOutputFolder + QStringLiteral("NO_X.xlsm"));
    EXPECT_EQ(app->Saves[0].FileFormat, xl::xlOpenXMLWorkbookMacroEnabled);
    EXPECT_TRUE(app->MacrosRun.isEmpty());
}

TEST_F(GenerationTest, BatchPdfSavesThePrintableReportAloneAfterTheMacro) {
    // OutputKind 3 saves one PDF after Main runs, and that PDF is the only delivered file.
    state.OutputKind = 3;
    state.BatchInputFile = QStringLiteral("/in/NO_X.xml");
    state.BatchOutputFolder = folder.filePath(QStringLiteral("out/"));
    Run();
    ASSERT_EQ(app->Saves.size(), 1);
    EXPECT_EQ(app->Saves[0].FileName, state.BatchOutputFolder + QStringLiteral("NO_X.pdf"));
    EXPECT_EQ(app->Saves[0].FileFormat, xl::xlPDF);
    EXPECT_EQ(app->MacrosRun.size(), 1);
    EXPECT_EQ(state.DeliveredFiles, QStringList{state.BatchOutputFolder + QStringLiteral("NO_X.pdf")});
}

TEST_F(GenerationTest, BatchOutputIsNamedAfterTheReportFileAloneNotItsFolder) {
    state.OutputKind = 1;
    // The base name is taken after the last separator, so the point in v1.2 does not start an
    // extension, and NO_X, which has none, keeps its whole name.
    state.BatchInputFile = QStringLiteral("/in/v1.2/NO_X");   // no extension, a point in the folder
    state.BatchOutputFolder = folder.filePath(QStringLiteral("out/"));
    Run();
    ASSERT_EQ(app->Saves.size(), 1);
    EXPECT_EQ(app->Saves[0].FileName, state.BatchOutputFolder + QStringLiteral("NO_X.xlsm"));
}

TEST_F(GenerationTest, WebArchiveWinsOverTheBatchFolderAndIsOpened) {
    // With html_chk set, the web archive goes next to the working copy under the same base name
    // with .mht instead of the CSV output, and is handed to OpenWithDesktop.
    state.html_chk = true;
    state.OutputKind = 2;
    state.BatchOutputFolder = folder.filePath(QStringLiteral("out/"));
    Run();
    const QString archive = state.WorkFolder + QStringLiteral("/7701234567-770101001-06.12.2026-23_05_10.mht");
    ASSERT_EQ(app->Saves.size(), 1);
    EXPECT_EQ(app->Saves[0].FileName, archive);
    EXPECT_EQ(app->Saves[0].FileFormat, xl::xlWebArchive);
    EXPECT_EQ(opened, QStringList{archive});
    // The application is left running in this case.
    EXPECT_FALSE(app->Quit);
}

TEST_F(GenerationTest, InteractiveDeliveryShowsTheWorkbook) {
    // Without batch settings the workbook is shown, brought to the front once and marked saved,
    // with no file save.
    Run();
    EXPECT_TRUE(app->Visible());
    EXPECT_EQ(app->BroughtToFront, 1);
    EXPECT_TRUE(app->ActiveWorkbook()->saved());
    EXPECT_TRUE(app->Saves.isEmpty());
}

TEST_F(GenerationTest, NoSpreadsheetApplicationIsReportedAndNothingIsWritten) {
    // The start fails inside the factory; the run shows one exclamation message with an empty
    // title and leaves no file in the work folder.
    failStart = true;
    Run();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Не найден Microsoft Excel!"));
    EXPECT_EQ(ui.Messages[0].Icon(), mb::Exclamation);
    EXPECT_TRUE(ui.Messages[0].Title.isEmpty());
    EXPECT_TRUE(QDir(state.WorkFolder).entryList(QDir::Files).isEmpty());
}

TEST_F(GenerationTest, MissingSheetEndsTheRunWithOneReportAndClosesTheWorkbooks) {
    // The template workbook has only Форма1, while the descriptor also asks for Форма2.
    sheets = {QStringLiteral("Форма1")};
    state.OutputKind = 2;
    state.BatchOutputFolder = folder.filePath(QStringLiteral("out/"));
    Run();
    EXPECT_FALSE(state.LastRunSucceeded);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("В шаблоне нет листа \"Форма2\"!")));
    // The single message carries the sheet text plus the source tag of each level the error passed
    // through.
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("[AtrevoXML:frmMain.DButton5_Click]")));
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("[AtrevoXML:frmMain.Run]")));
    EXPECT_TRUE(app->Saves.isEmpty());
    EXPECT_FALSE(app->ActiveWorkbook());   // all workbooks closed
    EXPECT_FALSE(state.Busy.Visible);
    EXPECT_TRUE(state.DeliveredFiles.isEmpty());
}

TEST_F(GenerationTest, RiskRunNamesTheMissingIndispensableReportsAndStartsNothing) {
    QFile descriptor(folder.filePath(QStringLiteral("DescLoad_orn.xml")));
    ASSERT_TRUE(descriptor.open(QIODevice::WriteOnly));
    // The descriptor declares windows-1251, so ToAnsi converts the text before it is written.
    descriptor.write(ToAnsi(QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?><desc_load>"
        "<format knd=\"1151006\" years=\"1,2\" priority=\"2,2\" note=\"Декларация по налогу на прибыль\"/>"
        "<format knd=\"0710099\" years=\"1\" priority=\"2\" note=\"Бухгалтерская отчетность\"/></desc_load>")));
    descriptor.close();
    // Mode 1 is the risk tab, which checks the listed documents against the forms and years in
    // DescLoad_orn.xml.
    intake.Mode = 1;
    intake.SetTaxpayerLabels(QStringLiteral("ООО"), intake.CurrentInn, intake.CurrentKpp);
    Run();
    EXPECT_EQ(starts, 0);
    ASSERT_EQ(ui.Messages.size(), 1);
    // With only a 2021 form 1151006 listed, the check names that form for 2020 and form 0710099
    // for 2021, and starts stays 0 because no application was started.
    EXPECT_EQ(ui.Messages[0].Text,
              QStringLiteral("Анализ рисков не может быть произведен, так как в списке анализируемых документов "
                             "отсутствуют следующие критически необходимые для анализа отчеты: \r\n"
                             "Декларация по налогу на прибыль за 2020 год\r\nБухгалтерская отчетность за 2021 год\r\n"));
    EXPECT_EQ(ui.Messages[0].Icon(), mb::Critical);
    // On the financial tab the same list runs at once.
    intake.Mode = 0;
    // The same missing reports do not stop Mode 0, and the application starts once.
    Run();
    EXPECT_EQ(starts, 1);
}

TEST(WorkFolder, StartUpCleanUpRemovesOldWorkingCopiesButKeepsWebArchives) {
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    // The work folder is NV_Analyze_temp_excel- plus the effective user id, under TMPDIR.
    const QString work = temp.path() + QStringLiteral("/NV_Analyze_temp_excel-%1").arg(::geteuid());
    QDir().mkpath(work + QStringLiteral("/sub"));
    // Top-level .xls, .fods and .ODS files are removed regardless of extension case; the .mht file
    // and the file in sub are kept.
    for (const char* name : {"a.xls", "b.fods", "c.ODS", "d.mht", "sub/e.xls"}) {
        QFile file(work + QLatin1Char('/') + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    AnalysisState state;
    IntakeState intake;
    AnalysisRun(state, intake).PrepareWorkFolder();
    EXPECT_EQ(state.WorkFolder, work);
    EXPECT_EQ(QDir(work).entryList(QDir::Files), QStringList{QStringLiteral("d.mht")});
    EXPECT_TRUE(QFile::exists(work + QStringLiteral("/sub/e.xls")));
    // A missing folder is created.
    QDir(work).removeRecursively();
    // A second call after the folder is removed creates it again.
    AnalysisRun(state, intake).PrepareWorkFolder();
    EXPECT_TRUE(QDir(work).exists());
    // TMPDIR is put back as it was, or unset when it had no value.
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

// In a temporary folder all users share, the working folder is this user's
// own: a link planted in its place, or a folder another user made, is
// refused, and the clean-up never reaches through a link.
TEST(WorkFolder, ALinkOrAnotherUsersFolderIsRefusedAndLinksAreNeverFollowed) {
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    const QString work = temp.path() + QStringLiteral("/NV_Analyze_temp_excel-%1").arg(::geteuid());
    const QString victim = temp.path() + QStringLiteral("/victim");
    QDir().mkpath(victim);
    for (const char* name : {"/precious.xls", "/precious.ods"}) {
        QFile file(victim + QString::fromUtf8(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    AnalysisState state;
    IntakeState intake;
    const auto prepareFails = [&] {
        try {
            AnalysisRun(state, intake).PrepareWorkFolder();
        } catch (const VbError& e) {
            return e.Number() == err::PathNotFound;
        }
        return false;
    };

    // With the work path a link to another folder, preparation fails with PathNotFound and the
    // linked folder's files stay.
    ASSERT_TRUE(QFile::link(victim, work));
    EXPECT_TRUE(prepareFails());
    EXPECT_TRUE(QFile::exists(victim + QStringLiteral("/precious.xls")));
    EXPECT_TRUE(QFile::exists(victim + QStringLiteral("/precious.ods")));

    // Our own folder: links inside it are not followed, and others are shut out.
    ASSERT_TRUE(QFile::remove(work));
    ASSERT_TRUE(QDir().mkpath(work));
    // Opened to everyone first, so the permission check below shows that preparation narrows the
    // mode.
    ASSERT_EQ(::chmod(QFile::encodeName(work).constData(), 0777), 0);
    ASSERT_TRUE(QFile::link(victim + QStringLiteral("/precious.xls"), work + QStringLiteral("/link.xls")));
    AnalysisRun(state, intake).PrepareWorkFolder();
    EXPECT_EQ(state.WorkFolder, work);
    EXPECT_TRUE(QFile::exists(victim + QStringLiteral("/precious.xls")));
    // The group read bit and the other write and execute bits must be cleared after preparation.
    EXPECT_EQ(QFileInfo(work).permissions() & (QFile::ReadGroup | QFile::WriteOther | QFile::ExeOther), 0);

    // A folder of that name owned by someone else (only root can make one).
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(work).constData(), 65534, 65534), 0);
        EXPECT_TRUE(prepareFails());
    }
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

TEST(WorkFolder, StartUpCleanUpKeepsWorkingCopiesAnOfficeStillHolds) {
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    const QString work = temp.path() + QStringLiteral("/NV_Analyze_temp_excel-%1").arg(::geteuid());
    // The profile folder name has a space and Cyrillic letters, so the lock's file URL is fully
    // percent-encoded and must be decoded to find the folder.
    const QString liveProfile = temp.path() + QStringLiteral("/офис профиль");
    QDir().mkpath(work);
    QDir().mkpath(liveProfile);
    const auto write = [](const QString& path, const QByteArray& content) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    };
    // Open in a running office (another run, or the result the user looks at).
    write(work + QStringLiteral("/held.fods"), "copy");
    // This lock names an existing profile folder, so held.fods counts as open and both it and its
    // lock stay.
    write(work + QStringLiteral("/.~lock.held.fods#"),
          ",user,host,12.12.2026 15:44," + QUrl::fromLocalFile(liveProfile).toString(QUrl::FullyEncoded).toUtf8() + ";");
    // Left by an office that was killed: its profile is gone.
    write(work + QStringLiteral("/stale.fods"), "copy");
    // This lock names a profile path that does not exist, so stale.fods and its lock are removed,
    // like the unlocked free.xls.
    write(work + QStringLiteral("/.~lock.stale.fods#"), ",user,host,12.12.2026 15:44,file:///nonexistent/NV_Atrevo-office-x;");
    write(work + QStringLiteral("/free.xls"), "copy");

    AnalysisState state;
    IntakeState intake;
    AnalysisRun(state, intake).PrepareWorkFolder();
    // Hidden is included so the lock files appear in the listing.
    EXPECT_EQ(QDir(work).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral(".~lock.held.fods#"), QStringLiteral("held.fods")}));
    if (previous.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

}  // namespace
