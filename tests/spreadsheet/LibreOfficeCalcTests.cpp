// End-to-end tests of the LibreOffice backend against a real office: a small
// template with formulas, a second sheet "Форма2", a text-formatted cell, an
// image and Basic macros in two libraries.
#include "app/spreadsheet/libreoffice/LoSpreadsheetApplication.h"
#include "common/ErrorInfo.h"
#include "common/TextCodec.h"

#include "CellAssignmentCases.h"
#include "QStringPrinter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <tuple>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>
#include <utime.h>

#include <QFileInfo>

using namespace nv;

namespace {

// Decodes the whole file with FromAnsi; a missing file yields a '<missing path>' text, so the
// comparison fails with the path in its message rather than with an empty string.
QString ReadAnsiFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("<missing ") + path + QStringLiteral(">");
    return FromAnsi(file.readAll());
}

// Reads the state field of /proc/<pid>/stat, which follows the command name in parentheses;
// lastIndexOf(')') copes with a name that itself holds ')', and close + 2 skips the ') ' to the
// state letter. A pid of zero or less, a process gone from /proc and a zombie all count as not
// alive.
bool ProcessAlive(long pid) {
    if (pid <= 0)
        return false;
    // A zombie is not alive: read the state from /proc.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close > 0 && text.mid(close + 2, 1) != "Z";
}

// Returns the Number of a VbError thrown by the action, or 0 when the action returns normally; any
// other exception passes on to the test.
int32_t ErrorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const VbError& e) {
        return e.Number();
    }
    return 0;
}

// Runs with cell writes batched into one call (the product's way) and,
// for the fallback, written cell by cell.
class LibreOfficeCalcTest : public ::testing::TestWithParam<bool> {
protected:
    // Works on a copy under a Cyrillic name with a blank, so the template itself stays untouched
    // and such names are exercised; the pid is kept so TearDown can check that the office is gone.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        workingCopy_ = folder_.filePath(QStringLiteral("копия шаблона.fods"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SPREADSHEET_TEST_DATA "/template.fods"), workingCopy_));
        LibreOfficeOptions options;
        options.BatchCellWrites = GetParam();
        app_ = StartLibreOfficeCalc(options);
        pid_ = OfficeProcessId(*app_);
        ASSERT_GT(pid_, 0);
    }

    // Destroying the application object must end the office process; if SetUp failed before the
    // pid was read, it stays -1 and ProcessAlive reports false.
    void TearDown() override {
        app_.reset();
        EXPECT_FALSE(ProcessAlive(pid_)) << "the office outlived its application object";
    }

    QString Out(const QString& name) const { return folder_.filePath(name); }

    QTemporaryDir folder_;
    QString workingCopy_;
    SpreadsheetApplicationRef app_;
    long pid_ = -1;
};

// The CSV lines below are of the sheet active at each save: Форма1 after the macro, and Форма2
// after it is selected again.
TEST_P(LibreOfficeCalcTest, FillsRunsMacroAndSavesCsvOfActiveSheetAndForm2) {
    WorkbookRef book = app_->Workbooks().Open(workingCopy_);
    WorksheetRef form1 = book->Worksheets(QStringLiteral("Форма1"));
    form1->Cells(1, 2) = QStringLiteral("2021г. 9 месяцев");
    form1->Cells(2, 2) = QStringLiteral("150.5");          // a number in text
    form1->Cells(4, 2) = QStringLiteral("054101001");      // text-formatted cell keeps the zero
    form1->Cells(5, 1) = QStringLiteral("15.03.2021");     // a date
    form1->Cells(5, 2) = QStringLiteral("=B2+0.5");        // a formula
    form1->Cells(6, 1) = QStringLiteral("ООО \"Ромашка\", Москва");
    form1->Cells(6, 2) = 12.25;
    EXPECT_FALSE(book->saved());

    // Another sheet is active before the macro; the macro activates Форма1.
    app_->Sheets(QStringLiteral("Форма2")).Select();
    app_->Run(QStringLiteral("Main"));

    // A CSV save holds only the active sheet, so the selection before each save decides which
    // sheet each file gets.
    book->SaveAs(Out(QStringLiteral("NO_X_1.csv")), xl::xlCSV, false);
    app_->Sheets(QStringLiteral("Форма2")).Select();
    book->SaveAs(Out(QStringLiteral("NO_X_2.csv")), xl::xlCSV, false);
    book->setSaved(true);
    EXPECT_TRUE(book->saved());
    book->Close();
    // quit must end the office itself, before the fixture's TearDown releases the object.
    app_->quit();
    EXPECT_FALSE(ProcessAlive(pid_));

    const QStringList first = ReadAnsiFile(Out(QStringLiteral("NO_X_1.csv"))).split(QStringLiteral("\n"));
    ASSERT_GE(first.size(), 6) << first.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(first[0].trimmed(), QStringLiteral("Показатель,2021г. 9 месяцев,,"));
    EXPECT_EQ(first[1].trimmed(), QStringLiteral("Выручка,150.5,,макрос выполнен"));
    EXPECT_EQ(first[2].trimmed(), QStringLiteral("Удвоенная,301,,1301"));
    EXPECT_EQ(first[3].trimmed(), QStringLiteral("КПП,054101001,,"));
    EXPECT_EQ(first[4].trimmed(), QStringLiteral("15.03.2021,151,,"));
    // A field holding a comma is quoted, and the quotes inside it are doubled.
    EXPECT_EQ(first[5].trimmed(), QStringLiteral("\"ООО \"\"Ромашка\"\", Москва\",12.25,,"));
    // windows-1251 on disk
    QFile raw(Out(QStringLiteral("NO_X_1.csv")));
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // Checks the raw bytes rather than decoded text, so the test also pins down the encoding of
    // the file on disk.
    EXPECT_TRUE(raw.readAll().startsWith("\xcf\xee\xea\xe0\xe7\xe0\xf2\xe5\xeb\xfc,"));

    EXPECT_EQ(ReadAnsiFile(Out(QStringLiteral("NO_X_2.csv"))).trimmed(), QStringLiteral("Итог,451.5"));
    // Nothing but the two files is left in the folder.
    EXPECT_EQ(QDir(folder_.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).size(), 3);
}

// The assignment rule, against the one table all backends share
// (CellAssignmentCases.h): batched and direct writes store the same.
TEST_P(LibreOfficeCalcTest, AssignmentsStoreWhatTheSharedTableSays) {
    // Each case takes one row of the sheet Правило: column A is of general format and column B is
    // formatted as text.
    WorkbookRef book = app_->Workbooks().Open(workingCopy_);
    WorksheetRef sheet = book->Worksheets(QStringLiteral("Правило"));
    int row = 1;
    for (const cell_rule::Case& c : cell_rule::kCases) {
        sheet->Cells(row, 1) = QString::fromUtf8(c.input);
        sheet->Cells(row, 2) = QString::fromUtf8(c.input);
        ++row;
    }
    app_->Sheets(QStringLiteral("Правило")).Select();
    book->SaveAs(Out(QStringLiteral("rule.csv")), xl::xlCSV, false);
    // After the split, line i of the file is row i + 1 of the sheet; a line past the end of the
    // file compares as an empty text.
    const QStringList lines = ReadAnsiFile(Out(QStringLiteral("rule.csv"))).split(QLatin1Char('\n'));
    row = 0;
    for (const cell_rule::Case& c : cell_rule::kCases) {
        const QString line = row < lines.size() ? lines[row].trimmed() : QString();
        QString expected = QString::fromUtf8(c.shown) + QLatin1Char(',') + QString::fromUtf8(c.shownAsText);
        if (expected == QLatin1String(","))
            expected.clear();   // an empty last row is not written at all
        EXPECT_EQ(line, expected) << c.input;
        ++row;
    }
}

// Each Run call uses another name form. Unknown names, a failing macro and a macro that asks the
// user must each end in an error or a return, never a hang.
TEST_P(LibreOfficeCalcTest, MacroNameForms) {
    WorkbookRef book = app_->Workbooks().Open(workingCopy_);
    app_->Run(QStringLiteral("Module2.ShowSecond"));   // leaves Форма2 active in the hidden document
    app_->Run(QStringLiteral("Extra.Tools.Mark"));     // writes 77 into Форма2.C1
    app_->Run(QStringLiteral("'копия шаблона.fods'!module2.showsecond"));   // book prefix, any case
    EXPECT_EQ(ErrorNumberOf([&] { app_->Run(QStringLiteral("NoSuchMacro")); }), err::SpreadsheetOperationFailed);
    // A macro that fails, and one that asks, neither hangs nor takes the office down.
    const auto started = std::chrono::steady_clock::now();
    try {
        app_->Run(QStringLiteral("Broken"));
        ADD_FAILURE() << "a failing macro was reported as success";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), err::SpreadsheetOperationFailed);
        // The description names the macro and begins with the Basic error number, here 91.
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("Ошибка в макросе \"Broken\": 91: "))) << e.Description().toStdString();
    }
    // AskUser must return with nobody answering, and the whole stretch from Broken onward must
    // stay under 30 seconds.
    app_->Run(QStringLiteral("AskUser"));
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(ErrorNumberOf([&] { app_->Run(QStringLiteral("Extra.Module1.Main")); }), err::SpreadsheetOperationFailed);
    book->SaveAs(Out(QStringLiteral("active.csv")), xl::xlCSV, false);
    // Форма2 is still active from ShowSecond, and its C1 holds the 77 written by Mark.
    EXPECT_EQ(ReadAnsiFile(Out(QStringLiteral("active.csv"))).trimmed(), QStringLiteral("Итог,0,77,5"));
}

TEST_P(LibreOfficeCalcTest, SavesMacroEnabledWorkbookAndWebArchive) {
    WorkbookRef book = app_->Workbooks().Open(workingCopy_);
    book->Worksheets(QStringLiteral("форма1"))->Cells(2, 2) = 10.0;   // sheet names compare without case
    const QString xlsm = Out(QStringLiteral("out dir/NO_X.xlsm"));
    QDir().mkpath(Out(QStringLiteral("out dir")));
    book->SaveAs(xlsm, xl::xlOpenXMLWorkbookMacroEnabled, false);
    book->SaveAs(Out(QStringLiteral("page.mht")), xl::xlWebArchive, false);
    // A name as long as the file system takes (252 bytes) is written too.
    const QString longName = QString(124, QChar(0x0436)) + QStringLiteral(".csv");
    book->SaveAs(Out(longName), xl::xlCSV, false);
    EXPECT_TRUE(QFileInfo::exists(Out(longName)));
    // So is a workbook or a web archive whose base name is 243 bytes: the
    // office's lock file ".~lock.<name>#" beside the written file would pass
    // the limit, so the file is written under a short name and then moved.
    const QString longBase = QString(121, QChar(0x0436)) + QLatin1Char('x');
    for (const auto& [extension, format] : {std::pair{QStringLiteral(".xlsm"), xl::xlOpenXMLWorkbookMacroEnabled},
                                            std::pair{QStringLiteral(".mht"), xl::xlWebArchive}}) {
        book->SaveAs(Out(longBase + extension), format, false);
        EXPECT_TRUE(QFileInfo::exists(Out(longBase + extension))) << extension.toStdString();
    }

    QProcess unzip;
    // unzip -p prints one member of the archive to standard output; both sheet names in
    // xl/workbook.xml show that both sheets were written.
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), xlsm, QStringLiteral("xl/workbook.xml")});
    ASSERT_TRUE(unzip.waitForFinished(20000));
    const QString workbookXml = QString::fromUtf8(unzip.readAllStandardOutput());
    EXPECT_TRUE(workbookXml.contains(QStringLiteral("Форма1")) && workbookXml.contains(QStringLiteral("Форма2")))
        << workbookXml.left(400).toStdString();

    QFile archive(Out(QStringLiteral("page.mht")));
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray mht = archive.readAll();
    EXPECT_TRUE(mht.contains("MIME-Version: 1.0"));
    EXPECT_TRUE(mht.contains("Content-Type: multipart/related;"));
    EXPECT_TRUE(mht.contains("Content-Type: text/html"));
    EXPECT_TRUE(mht.contains("Content-Type: image/")) << mht.left(2000).toStdString();
    // No hidden folder matching '.*parts*' may be left in the folder after the web archive save.
    EXPECT_FALSE(QDir(folder_.path()).entryList({QStringLiteral(".*parts*")}, QDir::Dirs | QDir::Hidden).size());
}

// Each failing call must throw the expected number, and the office must still accept work
// afterwards.
TEST_P(LibreOfficeCalcTest, FailuresRaiseErrorsAndKeepTheOfficeUsable) {
    EXPECT_EQ(ErrorNumberOf([&] { app_->Workbooks().Open(Out(QStringLiteral("нет такого.fods"))); }),
              err::SpreadsheetOperationFailed);
    WorkbookRef book = app_->Workbooks().Open(workingCopy_);
    EXPECT_EQ(ErrorNumberOf([&] { book->Worksheets(QStringLiteral("Форма3")); }), err::SubscriptOutOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { app_->Sheets(QStringLiteral("Форма3")).Select(); }), err::SubscriptOutOfRange);
    EXPECT_EQ(ErrorNumberOf([&] { book->SaveAs(Out(QStringLiteral("no/such/folder/x.csv")), xl::xlCSV, false); }),
              err::SpreadsheetOperationFailed);
    EXPECT_EQ(ErrorNumberOf([&] { book->SaveAs(Out(QStringLiteral("x.xls")), 56, false); }),
              err::SpreadsheetOperationFailed);
    // A cell the sheet does not have is refused in the assignment itself,
    // naming the sheet and the cell, and leaves nothing behind for later.
    for (const auto& [row, column, place] : {std::tuple{2000000, 3, "ячейка C2000000"}, std::tuple{5, 20000, "ячейка ACOF5"}}) {
        try {
            book->Worksheets(QStringLiteral("Форма2"))->Cells(row, column) = QStringLiteral("1");
            ADD_FAILURE() << place;
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number(), err::SpreadsheetOperationFailed);
            EXPECT_TRUE(e.Description().contains(QStringLiteral("лист \"Форма2\"")) &&
                        e.Description().contains(QString::fromUtf8(place)))
                << e.Description().toStdString();
        }
    }
    // A valid write after the refusals shows that the sheet still accepts cells.
    book->Worksheets(QStringLiteral("Форма2"))->Cells(1, 3) = QStringLiteral("ещё работает");
    app_->Workbooks().Close();
    // Once all workbooks are closed, Run must fail.
    EXPECT_EQ(ErrorNumberOf([&] { app_->Run(QStringLiteral("Main")); }), err::SpreadsheetOperationFailed);
}

// Every TEST_P runs twice, with BatchCellWrites true and then false, and the test names end in
// Batched and Direct.
INSTANTIATE_TEST_SUITE_P(CellWrites, LibreOfficeCalcTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Batched" : "Direct"; });

// With a 3-second MacroTimeout, running a macro that never returns must fail with
// SpreadsheetUnavailable well within 30 seconds, and the book must report the same afterwards;
// releasing the book and then the application must leave no office process.
TEST(LibreOfficeTimeLimit, AMacroThatNeverReturnsEndsTheOfficeInsteadOfHangingTheProgram) {
    QTemporaryDir folder;
    const QString copy = folder.filePath(QStringLiteral("book.fods"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SPREADSHEET_TEST_DATA "/template.fods"), copy));
    LibreOfficeOptions options;
    options.MacroTimeout = std::chrono::milliseconds(3000);
    SpreadsheetApplicationRef app = StartLibreOfficeCalc(options);
    const long pid = OfficeProcessId(*app);
    WorkbookRef book = app->Workbooks().Open(copy);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(ErrorNumberOf([&] { app->Run(QStringLiteral("Forever")); }), err::SpreadsheetUnavailable);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_EQ(ErrorNumberOf([&] { book->Worksheets(QStringLiteral("Форма1")); }), err::SpreadsheetUnavailable);
    book.reset();
    app.reset();
    EXPECT_FALSE(ProcessAlive(pid));
}

// TMPDIR points into a fresh folder, so the seed profile, named with the user id, is made there; a
// plain file named 'user' stands where the profile folder belongs.
TEST(LibreOfficeStart, ABrokenSeedProfileIsDroppedAndAGoodOneIsKeptForTheNextStart) {
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    const QString seed = temp.path() + QStringLiteral("/NV_Atrevo-office-seed-%1").arg(getuid());
    ASSERT_TRUE(QDir().mkpath(seed));
    QFile::setPermissions(seed, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile broken(seed + QStringLiteral("/user"));   // a file where the office wants its folder
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a profile");
    broken.close();

    // There are two starts: the first must replace the broken seed, and the second must start from
    // the profile the first one left.
    for (int start = 0; start < 2; ++start) {
        SpreadsheetApplicationRef app = StartLibreOfficeCalc(LibreOfficeOptions{});
        const QString copy = temp.filePath(QStringLiteral("book%1.fods").arg(start));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SPREADSHEET_TEST_DATA "/template.fods"), copy));
        WorkbookRef book = app->Workbooks().Open(copy);
        book->Worksheets(QStringLiteral("Форма1"))->Cells(2, 2) = 1.0;
        book->SaveAs(temp.filePath(QStringLiteral("out.csv")), xl::xlCSV, false);
        book->Close();
        app->quit();
        // After the first start the seed is a real profile of a cleanly ended office.
        EXPECT_TRUE(QFileInfo(seed + QStringLiteral("/user")).isDir()) << start;
    }
    // Every per-run profile folder is gone after quit, so only the seed matches.
    EXPECT_EQ(QDir(temp.path()).entryList({QStringLiteral("NV_Atrevo-office-*")}, QDir::Dirs).size(), 1)
        << "only the seed stays";
    // isNull tells an unset TMPDIR from an empty one, so the variable is restored exactly as it
    // was.
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

// The blank, the Cyrillic letters and '#' must all survive being put into the profile's URL. The
// try block turns a VbError into a failure, so the process check and the TMPDIR restore still run.
TEST(LibreOfficeStart, ATemporaryFolderWithBlanksAndCyrillicLettersServesTheOfficeProfile) {
    QTemporaryDir temp;
    const QString tmp = temp.path() + QStringLiteral("/временная папка #1");
    ASSERT_TRUE(QDir().mkpath(tmp));
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp.toUtf8());
    long pid = -1;
    try {
        SpreadsheetApplicationRef app = StartLibreOfficeCalc(LibreOfficeOptions{});
        pid = OfficeProcessId(*app);
        const QString copy = temp.filePath(QStringLiteral("book.fods"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(SPREADSHEET_TEST_DATA "/template.fods"), copy));
        WorkbookRef book = app->Workbooks().Open(copy);
        book->Worksheets(QStringLiteral("Форма2"))->Cells(1, 2) = 5.0;
        app->Sheets(QStringLiteral("Форма2")).Select();
        book->SaveAs(temp.filePath(QStringLiteral("out.csv")), xl::xlCSV, false);
        app->quit();
        EXPECT_EQ(ReadAnsiFile(temp.filePath(QStringLiteral("out.csv"))).trimmed(), QStringLiteral("Итог,5"));
        // The profile was made where it was asked for, and nothing but the seed is left.
        EXPECT_EQ(QDir(tmp).entryList({QStringLiteral("NV_Atrevo-office-*")}, QDir::Dirs).size(), 1);
    } catch (const VbError& e) {
        ADD_FAILURE() << e.Description().toStdString();
    }
    EXPECT_FALSE(ProcessAlive(pid));
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

// Three profile folders are prepared. The old unused one must be removed, while the fresh one and
// the old one that an office still uses must stay.
TEST(LibreOfficeStart, ProfilesNoOfficeUsesAnyMoreAreRemovedAtTheNextStart) {
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", temp.path().toUtf8());
    // Makes the folder with its 'user' subfolder and owner-only permissions; when old is set,
    // utime moves its times two hours back.
    const auto profile = [&](const char* name, bool old) {
        const QString path = temp.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QDir().mkpath(path + QStringLiteral("/user")));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (old) {
            const time_t twoHoursAgo = time(nullptr) - 7200;
            const struct utimbuf times{twoHoursAgo, twoHoursAgo};
            EXPECT_EQ(utime(path.toUtf8().constData(), &times), 0);
        }
        return path;
    };
    const QString abandoned = profile("NV_Atrevo-office-Aband1", true);   // its office is gone (a window the user closed)
    const QString fresh = profile("NV_Atrevo-office-Fresh1", false);      // another run about to start its office
    const QString used = profile("NV_Atrevo-office-InUse1", true);        // an office handed to the user still runs on it
    QProcess holder;
    // sh -c takes 'office' as $0 and the -env argument as $1, so this process's command line names
    // the profile URL as an office's would. The trailing ':' keeps sh from replacing itself with
    // sleep, which would drop those arguments.
    holder.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30; :"), QStringLiteral("office"),
                                             QStringLiteral("-env:UserInstallation=") +
                                                 QUrl::fromLocalFile(used).toString(QUrl::FullyEncoded)});
    ASSERT_TRUE(holder.waitForStarted());

    // Starting and quitting one office is what triggers the cleanup checked below.
    SpreadsheetApplicationRef app = StartLibreOfficeCalc(LibreOfficeOptions{});
    app->quit();
    app.reset();
    EXPECT_FALSE(QFileInfo::exists(abandoned));
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(used));
    holder.kill();
    holder.waitForFinished();
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

TEST(LibreOfficeStart, MissingOrHungOfficeFailsInTimeAndLeavesNothingRunning) {
    QTemporaryDir folder;
    const QString hung = folder.filePath(QStringLiteral("hung-office"));
    QFile script(hung);
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\nexec sleep 60\n");
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Each failure says why: the hung office is waited for up to the time
    // limit, no shorter (a stand-in outside the office's folder must not
    // fail for a reason of its own first), the missing one fails at once.
    const struct {
        QString executable;
        const char* reason;
        bool waitsForTheLimit;
    } cases[] = {
        {folder.filePath(QStringLiteral("missing")), "нет программы", false},
        {hung, "нет ответа за отведённое время", true},
    };
    for (const auto& c : cases) {
        // ATREVO_SOFFICE names the executable to start: here either a path with no file or a
        // script that only sleeps.
        qputenv("ATREVO_SOFFICE", c.executable.toLocal8Bit());
        LibreOfficeOptions options;
        // 1.5 seconds keeps the hung case short, and the 20-second bound below still catches a
        // start that ignores the limit.
        options.StartTimeout = std::chrono::milliseconds(1500);
        const auto started = std::chrono::steady_clock::now();
        try {
            StartLibreOfficeCalc(options);
            ADD_FAILURE() << "no office can have started";
        } catch (const VbError& e) {
            EXPECT_EQ(e.Number(), err::SpreadsheetUnavailable);
            EXPECT_TRUE(e.Description().contains(QString::fromUtf8(c.reason))) << e.Description().toStdString();
        }
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (c.waitsForTheLimit)
            EXPECT_GE(elapsed, options.StartTimeout);
        EXPECT_LT(elapsed, std::chrono::seconds(20));
        // waitpid(-1, ..., WNOHANG) returns -1 only when no child is left at all, whether running
        // or unreaped.
        EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1) << "a child process was left behind";
    }
    qunsetenv("ATREVO_SOFFICE");
}

// An office that is killed leaves none of its own temporary folders
// ("lu<pid>….tmp") behind: they live in its private profile.
TEST(LibreOfficeStart, AKilledOfficeLeavesNoTemporaryFoldersBehind) {
    QTemporaryDir temp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    const QString copy = temp.filePath(QStringLiteral("work/book.fods"));
    QDir().mkpath(temp.filePath(QStringLiteral("work")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(SPREADSHEET_TEST_DATA "/template.fods"), copy));
    {
        SpreadsheetApplicationRef app = StartLibreOfficeCalc(LibreOfficeOptions{});
        WorkbookRef book = app->Workbooks().Open(copy);
        book->Worksheets(QStringLiteral("Форма1"))->Cells(2, 2) = 5.0;
        book->SaveAs(temp.filePath(QStringLiteral("work/page.mht")), xl::xlWebArchive, false);
        const long pid = OfficeProcessId(*app);
        ASSERT_GT(pid, 0);
        ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    // Only the top level of TMPDIR is listed, as that is where a 'lu…tmp' folder would be left.
    const QStringList left = QDir(temp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    EXPECT_EQ(left.filter(QRegularExpression(QStringLiteral("^lu.*\\.tmp$"))), QStringList()) << left.join(u' ').toStdString();
    if (previous.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previous);
}

}  // namespace
