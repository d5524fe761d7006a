// 2-НДФЛ files of one year from several branches, merged into one document
// in risk mode.

#include "IntakeFixture.h"

#include "app/intake/Ndfl2Merge.h"

#include <QDir>
#include <QFileInfo>

using namespace nv;

namespace {

const QString kD1 = QStringLiteral("NO_NDFL2_7701_7701_7701234567770101001_20210301_D1.xml");
const QString kD2 = QStringLiteral("NO_NDFL2_7701_7701_7701234567770102001_20210302_D2.xml");
const QString kD3 = QStringLiteral("NO_NDFL2_7701_7701_7701234567770101001_20210305_D3.xml");

QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class Ndfl2MergeTest : public IntakeTest {
protected:
    void SetUp() override {
        IntakeTest::SetUp();
        ASSERT_TRUE(intake.LoadDescriptor(QStringLiteral("_orn")));
        state.Mode = 1;
    }
    int DocumentCount(const clsFileXML& doc) const { return static_cast<int>(doc.DataXML->SelectNodes(QStringLiteral("Файл/Документ")).size()); }
};

TEST(Ndfl2SourcePrefix, IsTheNameUpToTheUnderscoreAfterTheInnKppGroup) {
    EXPECT_EQ(Ndfl2SourcePrefix(kD1), QStringLiteral("NO_NDFL2_7701_7701_7701234567770101001_"));
    EXPECT_EQ(Ndfl2SourcePrefix(kD2), QStringLiteral("NO_NDFL2_7701_7701_7701234567770102001_"));
    EXPECT_EQ(Ndfl2SourcePrefix(QStringLiteral("NO_NDFL2_short.xml")), QString());
}

TEST_F(Ndfl2MergeTest, ThreeFilesFromTwoBranchesGiveOneDocument) {
    Add(Data(kD1));
    ASSERT_TRUE(ui.Messages.isEmpty()) << MessageTexts().join(u'|').toStdString();
    ASSERT_EQ(state.Documents->Count(), 1);
    const clsFileXMLRef doc = state.Documents->Item(1);
    const QString workingCopy = doc->FilePathAndName;
    EXPECT_NE(workingCopy, Data(kD1));
    EXPECT_TRUE(workingCopy.endsWith(u'/' + kD1));
    EXPECT_EQ(ReadBytes(workingCopy), ReadBytes(Data(kD1)));

    Add(Data(kD2));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Данные из 2-го файла 2-НДФЛ добавлены."));
    EXPECT_EQ(ui.Messages[0].Flags, mb::Information);
    EXPECT_EQ(ui.Messages[0].Title, QStringLiteral("Norvik: Финансовый анализ"));

    Add(Data(kD3));
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_EQ(ui.Messages[1].Text, QStringLiteral("Этот файл 2-НДФЛ не будет добавлен, так как он уже загружен."));
    EXPECT_EQ(ui.Messages[1].Flags, mb::Information);

    EXPECT_EQ(state.Documents->Count(), 1);
    EXPECT_EQ(state.ListView1.Count(), 1);
    EXPECT_EQ(DocumentCount(*doc), 3);

    // The copy is the first file with the second's documents spliced in, byte for byte.
    const QByteArray first = ReadBytes(Data(kD1));
    const QByteArray second = ReadBytes(Data(kD2));
    const QByteArray fileEnd = ToAnsi(QStringLiteral("</Файл>"));
    const qsizetype from = second.indexOf(ToAnsi(QStringLiteral("<Документ КНД=")));
    const QByteArray expected = first.left(first.lastIndexOf(fileEnd)) + second.mid(from, second.lastIndexOf(fileEnd) - from) +
                                fileEnd + "\r\n";
    EXPECT_EQ(ReadBytes(workingCopy), expected);

    // Quiet intake merges the same way and says nothing.
    ui.Messages.clear();
    EXPECT_TRUE(intake.FileAddToList(Data(kD3), true));
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(Ndfl2MergeTest, ACopyWithOtherLineEndsOrTrailingBlanksIsCutAtItsLastRootEnd) {
    QByteArray first = ReadBytes(Data(kD1));
    first.replace("\r\n", "\n");
    first.replace(ToAnsi(QStringLiteral("</Файл>\n")), ToAnsi(QStringLiteral("</Файл>   \n\n")));
    const QString head = WriteBytes(kD1, first);
    Add(head);
    Add(Data(kD2));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Данные из 2-го файла 2-НДФЛ добавлены."));
    const clsFileXMLRef doc = state.Documents->Item(1);
    EXPECT_EQ(DocumentCount(*doc), 3);
    EXPECT_TRUE(ReadBytes(doc->FilePathAndName).endsWith(ToAnsi(QStringLiteral("</Файл>   \n\n"))));
}

TEST_F(Ndfl2MergeTest, AFileThatCannotBeMergedIsRefusedAndTheCopyStaysAsItWas) {
    Add(Data(kD1));
    const clsFileXMLRef doc = state.Documents->Item(1);
    const QByteArray before = ReadBytes(doc->FilePathAndName);
    const QString branch = QStringLiteral("NO_NDFL2_7701_7701_7701234567770102001_20210302_X%1.xml");

    QString text = FromAnsi(ReadBytes(Data(kD2)));
    const struct { const char* name; QString content; QByteArray bytes; } cases[] = {
        // Well-formed, but the root's end tag is written "</Файл >".
        {"no literal root end", QString(text).replace(QStringLiteral("</Файл>"), QStringLiteral("</Файл >")), {}},
        // The documents carry КНД not as their first attribute.
        {"no document start", QString(text).replace(QStringLiteral("<Документ КНД=\"1151078\" ДатаДок=\"02.03.2021\""),
                                                    QStringLiteral("<Документ ДатаДок=\"02.03.2021\" КНД=\"1151078\"")), {}},
        // UTF-8 bytes would become garbage inside a windows-1251 copy.
        {"other encoding", {}, QString(text).replace(QStringLiteral("windows-1251"), QStringLiteral("UTF-8")).toUtf8()},
        // Parses alone, but its documents use an entity only its own prolog
        // declares: the merged copy does not load and the previous one is put back.
        {"entity of its own", QString(text)
                                  .replace(QStringLiteral("?>\r\n<Файл"), QStringLiteral("?>\r\n<!DOCTYPE Файл [<!ENTITY br \"филиал\">]>\r\n<Файл"))
                                  .replace(QStringLiteral(" филиал\""), QStringLiteral(" &br;\"")), {}},
    };
    int n = 0;
    for (const auto& c : cases) {
        ui.Messages.clear();
        const QString path = c.bytes.isEmpty() ? Write(branch.arg(++n), c.content) : WriteBytes(branch.arg(++n), c.bytes);
        Add(path);
        ASSERT_EQ(ui.Messages.size(), 1) << c.name;
        EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Файл \"") + path + QStringLiteral("\" не формата ФНС вер.5.0x.")) << c.name;
        EXPECT_EQ(ReadBytes(doc->FilePathAndName), before) << c.name;
        EXPECT_EQ(DocumentCount(*doc), 1) << c.name;
    }
    // The branch was not taken in: its proper file still merges as the 2nd.
    ui.Messages.clear();
    Add(Data(kD2));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Данные из 2-го файла 2-НДФЛ добавлены."));
}

// A branch is known by its name without regard to case, as document
// identities are: the same branch under a lower-cased name is not counted
// twice.
TEST_F(Ndfl2MergeTest, ABranchUnderALowerCasedNameIsNotMergedTwice) {
    Add(Data(kD1));
    Add(Data(kD2));
    ui.Messages.clear();
    Add(WriteBytes(kD2.toLower(), ReadBytes(Data(kD2))));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Этот файл 2-НДФЛ не будет добавлен, так как он уже загружен."));
    EXPECT_EQ(DocumentCount(*state.Documents->Item(1)), 3);
}

// Two names of one encoding are one encoding: a branch file declaring
// "cp1251" merges into a "windows-1251" copy.
TEST_F(Ndfl2MergeTest, AnotherNameOfTheSameEncodingMerges) {
    Add(Data(kD1));
    QByteArray second = ReadBytes(Data(kD2));
    second.replace("encoding=\"windows-1251\"", "encoding=\"CP1251\"");
    ASSERT_TRUE(second.contains("CP1251"));
    Add(WriteBytes(kD2, second));
    ASSERT_EQ(ui.Messages.size(), 1) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Данные из 2-го файла 2-НДФЛ добавлены."));
    EXPECT_EQ(DocumentCount(*state.Documents->Item(1)), 3);
}

TEST_F(Ndfl2MergeTest, FilesWithoutExtensionInAFolderWithAPointAreKnownByTheirNames) {
    ASSERT_TRUE(QDir(files_.path()).mkdir(QStringLiteral("reports.2021")));
    const auto withoutExtension = [this](const QString& name) {
        return WriteBytes(QStringLiteral("reports.2021/") + QFileInfo(name).completeBaseName(), ReadBytes(Data(name)));
    };
    Add(withoutExtension(kD1));
    Add(withoutExtension(kD2));   // a branch: another KPP, the same INN
    ASSERT_EQ(ui.Messages.size(), 1) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Данные из 2-го файла 2-НДФЛ добавлены."));
    ASSERT_EQ(state.Documents->Count(), 1);
    EXPECT_EQ(DocumentCount(*state.Documents->Item(1)), 3);
}

TEST_F(Ndfl2MergeTest, EachYearKeepsItsOwnWorkingCopy) {
    Add(Data(kD1));   // 2020, head office
    QString other = FromAnsi(ReadBytes(Data(kD1)));
    other.replace(QStringLiteral("ОтчетГод=\"2020\""), QStringLiteral("ОтчетГод=\"2019\""));
    Add(Write(QStringLiteral("NO_NDFL2_7701_7701_7701234567770101001_20200301_G1.xml"), other));   // 2019: a merge of its own
    ASSERT_EQ(state.Documents->Count(), 2) << MessageTexts().join(u'|').toStdString();

    Add(Data(kD2));   // 2020, branch: into the 2020 copy
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Данные из 2-го файла 2-НДФЛ добавлены."));
    const clsFileXMLRef y2020 = state.Documents->Item(QStringLiteral("1151078#2020#34"));
    const clsFileXMLRef y2019 = state.Documents->Item(QStringLiteral("1151078#2019#34"));
    EXPECT_EQ(DocumentCount(*y2020), 3);
    EXPECT_EQ(DocumentCount(*y2019), 1);
    EXPECT_TRUE(QFileInfo::exists(y2020->FilePathAndName));
    EXPECT_TRUE(QFileInfo::exists(y2019->FilePathAndName));
    EXPECT_NE(y2020->FilePathAndName, y2019->FilePathAndName);
}

TEST_F(Ndfl2MergeTest, RemovingTheMergedDocumentStartsTheNextMergeAfresh) {
    Add(Data(kD1));
    Add(Data(kD2));
    state.ListView1.SetSelectedRow(0);
    intake.FileRemoveFromList();
    EXPECT_EQ(state.Documents->Count(), 0);
    ui.Messages.clear();
    Add(Data(kD3));
    EXPECT_TRUE(ui.Messages.isEmpty()) << MessageTexts().join(u'|').toStdString();
    Add(Data(kD2));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Данные из 2-го файла 2-НДФЛ добавлены."));
}
