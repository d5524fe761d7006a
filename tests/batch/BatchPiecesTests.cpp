// The pieces of a folder run that need no office: which files a folder or
// list gives and where their output goes, the worker lines, and the log.
#include "app/batch/BatchLog.h"
#include "app/batch/ReportCollection.h"
#include "app/batch/WorkerProtocol.h"
#include "app/shell/CommandLine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace nv;
using namespace nv::batch;

namespace {

// Makes parent folders first, then creates or truncates an empty file; the ASSERT only leaves
// Touch, so the calling test goes on after a failed open.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// The expected order is by character code, so upper case sorts first and "." sorts before "a":
// "NO_b.xml" < "NO_back\slash.xml" < "no_a.XML". Subfolder files follow the top-level ones, and
// only names starting with NO_ and ending in .xml (any case) are taken.
TEST(ReportCollectionTest, FolderGivesItsReportsSortedAndRecursionMirrorsSubfoldersInTheOutput) {
    QTemporaryDir temp;
    const QString in = temp.filePath(QStringLiteral("in"));
    Touch(in + QStringLiteral("/NO_b.xml"));
    Touch(in + QStringLiteral("/no_a.XML"));                  // letter case ignored
    Touch(in + QStringLiteral("/NO_c.xml.bak"));               // not a report name
    Touch(in + QStringLiteral("/other.xml"));
    Touch(in + QStringLiteral("/год 2021/NO_b.xml"));          // same name, other folder
    Touch(in + QStringLiteral("/NO_back\\slash.xml"));         // "\" is a character of the name
    // One run of CollectReports: the input paths relative to the input folder and the output
    // folder of each job, in the order they are returned.
    struct Case {
        bool recursive;
        QStringList inputs;
        QStringList outputs;
    } cases[] = {
        {false,
         {QStringLiteral("/NO_b.xml"), QStringLiteral("/NO_back\\slash.xml"), QStringLiteral("/no_a.XML")},
         {QStringLiteral("out/"), QStringLiteral("out/"), QStringLiteral("out/")}},
        {true,
         {QStringLiteral("/NO_b.xml"), QStringLiteral("/NO_back\\slash.xml"), QStringLiteral("/no_a.XML"), QStringLiteral("/год 2021/NO_b.xml")},
         {QStringLiteral("out/"), QStringLiteral("out/"), QStringLiteral("out/"), QStringLiteral("out/год 2021/")}},
    };
    for (const Case& c : cases) {
        QString error;
        // {c.recursive} fills the options struct from its first member. A job from a subfolder
        // gets that subfolder's name appended to "out/", as in "out/год 2021/".
        const std::vector<ReportJob> jobs = CollectReports(in, QStringLiteral("out/"), {c.recursive}, error);
        EXPECT_TRUE(error.isEmpty());
        QStringList inputs, outputs;
        for (const ReportJob& job : jobs) {
            // Stripping the input folder's length leaves each expected path starting with "/".
            inputs.append(job.Input.mid(in.size()));
            outputs.append(job.OutputFolder);
            // None of these files is refused at collection time, so every job's Refusal stays
            // empty.
            EXPECT_TRUE(job.Refusal.isEmpty()) << job.Input.toStdString();
        }
        EXPECT_EQ(inputs, c.inputs) << c.recursive;
        EXPECT_EQ(outputs, c.outputs) << c.recursive;
    }
}

// A folder, or an existing file ending in .lst or .txt in any letter case, counts as a collection;
// a single .xml or a missing list does not.
TEST(ReportCollectionTest, WhatCountsAsACollectionOnTheCommandLine) {
    QTemporaryDir temp;
    Touch(temp.filePath(QStringLiteral("district.lst")));
    Touch(temp.filePath(QStringLiteral("district.TXT")));
    Touch(temp.filePath(QStringLiteral("NO_report.xml")));
    EXPECT_TRUE(IsReportCollection(temp.path()));
    EXPECT_TRUE(IsReportCollection(temp.filePath(QStringLiteral("district.lst"))));
    EXPECT_TRUE(IsReportCollection(temp.filePath(QStringLiteral("district.TXT"))));
    EXPECT_FALSE(IsReportCollection(temp.filePath(QStringLiteral("NO_report.xml"))));   // one report: as always
    EXPECT_FALSE(IsReportCollection(temp.filePath(QStringLiteral("missing.lst"))));     // refused as a report would be
}

TEST(WorkerProtocolTest, NamesWithTabsNewlinesAndPercentSignsSurviveTheLine) {
    // The input name holds a tab, a newline, a percent sequence and Cyrillic letters, all of which
    // must pass through a one-line, tab-separated format unchanged.
    const WorkerRequest request{QStringLiteral("/in/NO_a\tb\nc%41 д.xml"), QStringLiteral("/out/год 2021/")};
    QByteArray line = EncodeRequest(request);
    // The terminating newline is the only one, so the newline inside the name must have been
    // encoded.
    ASSERT_TRUE(line.endsWith('\n'));
    ASSERT_EQ(line.count('\n'), 1);
    // The decoders take the line without its terminator.
    line.chop(1);
    WorkerRequest decoded;
    ASSERT_TRUE(DecodeRequest(line, decoded));
    EXPECT_EQ(decoded.Input, request.Input);
    EXPECT_EQ(decoded.OutputFolder, request.OutputFolder);

    // The reason holds a tab of its own, so a separator inside a field has to survive too.
    QByteArray answerLine = EncodeAnswer({3, QStringLiteral("Не удалось загрузить файл:\t/in/x")});
    answerLine.chop(1);
    WorkerAnswer answer;
    ASSERT_TRUE(DecodeAnswer(answerLine, answer));
    EXPECT_EQ(answer.Status, 3);
    EXPECT_EQ(answer.Reason, QStringLiteral("Не удалось загрузить файл:\t/in/x"));
    // A malformed line, here with x where the status stands, makes DecodeAnswer return false.
    EXPECT_FALSE(DecodeAnswer("x\ty", answer));
}

TEST(BatchLogTest, LogQuotesWhatNeedsQuotingAndExitStatusFollowsTheWorstOutcome) {
    QTemporaryDir temp;
    const std::vector<ReportOutcome> outcomes{
        {QStringLiteral("/in/NO_a,1.xml"), ReportStatus::Done, QString(), 1.24},
        {QStringLiteral("/in/NO_b.xml"), ReportStatus::Refused, QStringLiteral("файл \"b\"\nне отчёт"), 0.06},
        {QStringLiteral("/in/NO_c.xml"), ReportStatus::Failed, QStringLiteral("ошибка 462"), 31.0},
    };
    QString error;
    ASSERT_TRUE(WriteBatchLog(temp.filePath(QStringLiteral("batch-log.csv")), outcomes, error));
    QFile log(temp.filePath(QStringLiteral("batch-log.csv")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // A field with a comma, quote or newline is wrapped in quotes with inner quotes doubled; an
    // empty reason gives an empty field; seconds get one decimal, so 1.24 becomes 1.2, 0.06
    // becomes 0.1 and 31.0 stays 31.0.
    EXPECT_EQ(QString::fromUtf8(log.readAll()),
              QStringLiteral("file,status,reason,seconds\n"
                             "\"/in/NO_a,1.xml\",done,,1.2\n"
                             "/in/NO_b.xml,refused,\"файл \"\"b\"\"\nне отчёт\",0.1\n"
                             "/in/NO_c.xml,failed,ошибка 462,31.0\n"));

    // The exit status follows the worst outcome: all done gives 0, any refusal without a failure
    // gives 3, and any failure gives 1 even next to refused and done reports.
    struct Case {
        std::vector<ReportStatus> statuses;
        int exit;
    } cases[] = {
        {{ReportStatus::Done, ReportStatus::Done}, 0},
        {{ReportStatus::Done, ReportStatus::Refused}, 3},
        {{ReportStatus::Refused, ReportStatus::Failed, ReportStatus::Done}, 1},
        {{}, 3},   // nothing found
    };
    for (const Case& c : cases) {
        std::vector<ReportOutcome> run;
        for (ReportStatus status : c.statuses)
            run.push_back({QStringLiteral("f"), status, QString(), 0});
        EXPECT_EQ(BatchExitStatus(run), c.exit);
    }
}

}  // namespace
