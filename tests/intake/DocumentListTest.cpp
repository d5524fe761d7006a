// The document list: adding from the dialog, its order, removal and the
// command states.

#include "IntakeFixture.h"

#include "app/intake/DialogFolderSetting.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace nv;

namespace {
// Collects the display text of one column for every row, top to bottom.
QStringList ColumnOf(const DocumentListModel& list, int column) {
    QStringList values;
    for (int row = 0; row < list.rowCount(); ++row)
        values << list.data(list.index(row, column)).toString();
    return values;
}
}  // namespace

// Writes a report with the given period and year through the fixture and returns its path. The
// three reports are chosen out of period order on purpose.
TEST_F(IntakeTest, FilesChosenInTheDialogAreAddedInOrderAndListedByPeriod) {
    const auto report = [this](const char* name, const char* period, const char* year) {
        ReportFields fields;
        fields.Period = QString::fromUtf8(period);
        fields.Year = QString::fromUtf8(year);
        return WriteReport(QString::fromUtf8(name), fields);
    };
    const QStringList chosen{report("NO_PRIB_2021_21.xml", "21", "2021"), report("NO_PRIB_2020_34.xml", "34", "2020"),
                             report("NO_PRIB_2020_31.xml", "31", "2020")};
    // Queues the answer for the next file dialog the intake opens.
    ui.FileChoices.push_back(chosen);

    intake.AddFilesFromDialog();

    ASSERT_EQ(ui.FileRequests.size(), 1);
    const OpenFileRequest& request = ui.FileRequests[0];
    EXPECT_EQ(request.Title, QStringLiteral("Выбор файла"));
    EXPECT_EQ(request.Filter, QStringLiteral("Файлы баланса в формате XML (no_*.xml)|no_*.xml|Все файлы (*.*)|*.*"));
    EXPECT_TRUE(request.MultiSelect);
    EXPECT_EQ(request.InitialFolder, QString());
    EXPECT_TRUE(ui.Messages.isEmpty()) << MessageTexts().join(u'|').toStdString();

    // Added in the dialog's order, listed by year and quarter.
    QStringList added;
    // Documents keeps the dialog's order, keyed knd#year#period.
    for (const auto& doc : *state.Documents)
        added << doc->UniqueKey;
    EXPECT_EQ(added, (QStringList{QStringLiteral("1151006#2021#21"), QStringLiteral("1151006#2020#34"), QStringLiteral("1151006#2020#31")}));
    const DocumentListModel& list = state.ListView1;
    // The list orders rows by a sort key of year plus quarter digit. Period 31 maps to quarter 2
    // ("20202"), 34 to 4 and 21 to 1, giving 2020 II, 2020 IV, 2021 I.
    EXPECT_EQ(ColumnOf(list, DocumentListModel::ColYear), (QStringList{QStringLiteral("2020"), QStringLiteral("2020"), QStringLiteral("2021")}));
    EXPECT_EQ(ColumnOf(list, DocumentListModel::ColPeriod),
              (QStringList{QStringLiteral("II кв, полугодие"), QStringLiteral("IV кв, год"), QStringLiteral("I кв")}));
    EXPECT_EQ(ColumnOf(list, DocumentListModel::ColSortKey), (QStringList{QStringLiteral("20202"), QStringLiteral("20204"), QStringLiteral("20211")}));
    EXPECT_EQ(ColumnOf(list, DocumentListModel::ColKND), QStringList(3, QStringLiteral("1151006")));
    EXPECT_EQ(ColumnOf(list, DocumentListModel::ColDocName), QStringList(3, QStringLiteral("Декларация по налогу на прибыль")));
    EXPECT_EQ(list.headerData(4, Qt::Horizontal).toString(), QStringLiteral("№Уточ."));
    // KeyRole carries the document key of a row, here the period-31 report sorted to the top.
    EXPECT_EQ(list.data(list.index(0, 0), DocumentListModel::KeyRole).toString(), QStringLiteral("1151006#2020#31"));

    // Commands: a row is selected, the taxpayer list is empty.
    EXPECT_TRUE(state.RunEnabled());
    EXPECT_TRUE(state.RemoveEnabled());
    EXPECT_FALSE(state.PreviewEnabled());
    state.TaxpayerListCount = 1;
    intake.CommandEnable();
    EXPECT_TRUE(state.PreviewEnabled());

    // The dialog starts next time in the folder of this choice.
    EXPECT_EQ(LoadDialogFolder(), files_.path() + u'/');
    ui.FileChoices.push_back({});
    intake.AddFilesFromDialog();
    EXPECT_EQ(ui.FileRequests[1].InitialFolder, files_.path() + u'/');
    EXPECT_TRUE(ui.Messages.isEmpty());
}

// One chosen file comes back as its path. Several come back as the folder, then each bare name,
// all separated by NUL characters.
TEST_F(IntakeTest, FindFileGivesOnePathOrTheFolderAndNamesSeparatedByNul) {
    const QString one = files_.path() + QStringLiteral("/NO_a.xml");
    ui.FileChoices.push_back({one});
    EXPECT_EQ(intake.FindFile(), one);
    ui.FileChoices.push_back({one, files_.path() + QStringLiteral("/NO_b.xml")});
    EXPECT_EQ(intake.FindFile(), files_.path() + QChar(u'\0') + QStringLiteral("NO_a.xml") + QChar(u'\0') + QStringLiteral("NO_b.xml"));
    // A point in the folder's name stays in the folder, also before names without an extension.
    const QString dotted = files_.path() + QStringLiteral("/v1.2");
    // The split happens at the last slash, so a dot in the folder name is not taken for an
    // extension.
    ui.FileChoices.push_back({dotted + QStringLiteral("/NO_a"), dotted + QStringLiteral("/NO_b")});
    EXPECT_EQ(intake.FindFile(), dotted + QChar(u'\0') + QStringLiteral("NO_a") + QChar(u'\0') + QStringLiteral("NO_b"));
}

// 400 long names are refused as too many. One information box with no title appears, nothing is
// added and the dialog folder is not saved.
TEST_F(IntakeTest, TooManyChosenFilesAddNothing) {
    QStringList chosen;
    for (int i = 0; i < 400; ++i)
        chosen << files_.path() + QStringLiteral("/NO_PRIB_%1_").arg(i) + QString(90, u'x') + QStringLiteral(".xml");
    ui.FileChoices.push_back(chosen);
    intake.AddFilesFromDialog();
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Выбрано слишком много файлов.\r\nПовторите выбор в несколько приемов,\r\n"
                                                  "отмечая меньшее количество файлов"));
    EXPECT_EQ(ui.Messages[0].Flags, mb::Information);
    EXPECT_EQ(ui.Messages[0].Title, QString());
    EXPECT_EQ(state.Documents->Count(), 0);
    EXPECT_EQ(LoadDialogFolder(), QString());
}

TEST_F(IntakeTest, RemovingTheLastDocumentLetsTheNextReportChooseTheTaxpayer) {
    Add(Data(QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210325_A1.xml")));
    Add(Data(QStringLiteral("NO_SRCHIS_7701_7701_7701234567770101001_20210115_B1.xml")));
    intake.SortDocumentList();
    ASSERT_EQ(state.ListView1.Count(), 2);

    // No row selected: nothing happens.
    state.ListView1.SetSelectedRow(-1);
    intake.FileRemoveFromList();
    EXPECT_EQ(state.Documents->Count(), 2);

    // Removing one of two reports from the same taxpayer keeps the taxpayer labels.
    state.ListView1.SetSelectedRow(state.ListView1.RowOfKey(QStringLiteral("1110018#2020#34")));
    intake.FileRemoveFromList();
    EXPECT_EQ(state.Documents->Count(), 1);
    EXPECT_EQ(state.ListView1.Count(), 1);
    EXPECT_FALSE(state.Documents->Item(QStringLiteral("1110018#2020#34")));
    EXPECT_EQ(state.inn_lbl(), QStringLiteral("7701234567"));

    // Removing the last document clears the labels, marks the next report as the one that sets the
    // taxpayer, and disables Run and Remove.
    state.ListView1.SetSelectedRow(0);
    intake.FileRemoveFromList();
    EXPECT_EQ(state.Documents->Count(), 0);
    EXPECT_EQ(state.name_lbl(), QString());
    EXPECT_EQ(state.inn_lbl(), QString());
    EXPECT_EQ(state.kpp_lbl(), QString());
    EXPECT_TRUE(state.TaxpayerFromNextDocument);
    EXPECT_FALSE(state.RunEnabled());
    EXPECT_FALSE(state.RemoveEnabled());

    // A report from a different taxpayer is then accepted without a message and fills the labels.
    Add(Data(QStringLiteral("NO_PRIB_7703_7703_7703765432770301001_20210325_F1.xml")));
    EXPECT_TRUE(ui.Messages.isEmpty()) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(state.inn_lbl(), QStringLiteral("7703765432"));
    EXPECT_EQ(state.name_lbl(), QStringLiteral("АО \"Василек\""));
}

// Loading a descriptor swaps in a new, empty collection; the old object keeps its record. Clearing
// the list empties the rows and disables Run, but leaves the labels as they were.
TEST_F(IntakeTest, ReloadingTheDescriptorEmptiesTheDocumentsAndClearingTheListKeepsTheLabels) {
    Add(Data(QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210325_A1.xml")));
    const colFilesXMLRef before = state.Documents;
    ASSERT_TRUE(intake.LoadDescriptor(QStringLiteral("_orn")));
    EXPECT_NE(state.Documents, before);
    EXPECT_EQ(state.Documents->Count(), 0);
    EXPECT_TRUE(state.TaxpayerFromNextDocument);
    EXPECT_EQ(before->Count(), 1);   // replaced, not emptied in place

    state.TaxpayerFromNextDocument = false;
    intake.ClearDocumentList();
    EXPECT_EQ(state.ListView1.Count(), 0);
    EXPECT_TRUE(state.TaxpayerFromNextDocument);
    EXPECT_FALSE(state.RunEnabled());
    EXPECT_EQ(state.inn_lbl(), QStringLiteral("7701234567"));
}

TEST_F(IntakeTest, TheListIsAWellBehavedQtModel) {
    // The tester checks every signal and index of the model as rows come and go.
    QAbstractItemModelTester tester(&state.ListView1, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Holds the period-34 row, added first at row 0, to show that a persistent index follows its
    // row through the sort.
    QPersistentModelIndex first;
    for (const char* period : {"34", "21", "31"}) {
        ReportFields fields;
        fields.Period = QString::fromUtf8(period);
        Add(WriteReport(QStringLiteral("NO_PRIB_%1.xml").arg(QString::fromUtf8(period)), fields));
        if (!first.isValid())
            first = state.ListView1.index(0, DocumentListModel::ColPeriod);
    }
    intake.SortDocumentList();
    EXPECT_EQ(first.row(), 2);   // the "IV кв" row moved to the end and the index followed it
    EXPECT_EQ(first.data().toString(), QStringLiteral("IV кв, год"));
    EXPECT_EQ(state.ListView1.SelectedKey(), QStringLiteral("1151006#2020#34"));
    // After the sort, row 1 is the period-31 report. Removing it moves the period-34 report into
    // row 1, and that row is selected.
    state.ListView1.SetSelectedRow(1);
    QSignalSpy selection(&state.ListView1, &DocumentListModel::SelectedRowChanged);
    intake.FileRemoveFromList();
    EXPECT_EQ(state.ListView1.Count(), 2);
    // The row that takes the removed one's place is selected, and a view hears of it.
    ASSERT_EQ(selection.count(), 1);
    EXPECT_EQ(selection[0][0].toInt(), 1);
    EXPECT_EQ(state.ListView1.SelectedKey(), QStringLiteral("1151006#2020#34"));
    intake.ClearDocumentList();
    EXPECT_EQ(state.ListView1.rowCount(), 0);
}
