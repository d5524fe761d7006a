// Files that are not reports, or are built to harm a parser: each ends in one
// message (the parse report or a refusal) and adds nothing.

#include "IntakeFixture.h"

#include <QFile>
#include <QRandomGenerator>

using namespace nv;

TEST_F(IntakeTest, BrokenAndHostileFilesEndInOneMessage) {
    QByteArray garbage(64 * 1024, '\0');
    QRandomGenerator rng(7);
    for (char& c : garbage)
        c = static_cast<char>(rng.bounded(256));

    QByteArray deep = "<?xml version=\"1.0\"?><Файл ИдФайл=\"NO_PRIB_x\">";
    for (int i = 0; i < 20000; ++i)
        deep += "<a>";

    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE Файл [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">"
        "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\"><!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">"
        "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\"><!ENTITY h \"&g;&g;&g;&g;&g;&g;&g;&g;&g;&g;\">]>"
        "<Файл ИдФайл=\"NO_PRIB_x\" ВерсФорм=\"5.08\"><Документ КНД=\"1151006\" Период=\"34\" ОтчетГод=\"2020\">"
        "<СвНП><НПЮЛ ИННЮЛ=\"7701234567\" КПП=\"770101001\"><НаимОрг>&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;</НаимОрг></НПЮЛ></СвНП>"
        "</Документ></Файл>";

    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE Файл [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<Файл ИдФайл=\"NO_PRIB_x\" ВерсФорм=\"5.08\"><Документ КНД=\"1151006\" Период=\"34\" ОтчетГод=\"2020\">"
        "<СвНП><НПЮЛ ИННЮЛ=\"7701234567\" КПП=\"770101001\"><НаимОрг>&x;</НаимОрг></НПЮЛ></СвНП></Документ></Файл>";

    // An external entity is never fetched: the report is taken in without it.
    const struct { const char* name; QByteArray bytes; int messages; } cases[] = {
        {"binary garbage", garbage, 1},
        {"empty file", QByteArray(), 1},
        {"deep nesting", deep, 1},
        {"entity expansion", laughs, 1},
        {"external entity", external, 0},
        {"truncated", ToAnsi(ReportFields().Xml()).left(150), 1},
    };
    for (const auto& c : cases) {
        ui.Messages.clear();
        const QString path = WriteBytes(QStringLiteral("NO_hostile.xml"), c.bytes);
        EXPECT_TRUE(Add(path)) << c.name;
        EXPECT_EQ(ui.Messages.size(), c.messages) << c.name << ": " << MessageTexts().join(u'|').toStdString();
        for (const auto& m : ui.Messages)
            EXPECT_FALSE(m.Text.contains(QStringLiteral("root:"))) << c.name;
        EXPECT_FALSE(state.name_lbl().contains(QStringLiteral("root:"))) << c.name;
        EXPECT_FALSE(state.name_lbl().size() > 100000) << c.name;
        EXPECT_EQ(state.Documents->Count(), 1 - c.messages) << c.name;
        intake.ClearDocumentList();
    }
}

TEST_F(IntakeTest, AFileThatDoesNotParseShowsTheParseReport) {
    const QString path = WriteBytes(QStringLiteral("NO_broken.xml"), "<?xml version=\"1.0\"?>\r\n<Файл ИдФайл=\"x\"><Документ");
    Add(path);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("Ошибка загрузки файла \"") + path + QStringLiteral("\"!\r\n")));
    EXPECT_EQ(ui.Messages[0].Flags, mb::Exclamation);
    EXPECT_EQ(ui.Messages[0].Title, QString());
    ui.Messages.clear();
    intake.FileAddToList(path, true);
    EXPECT_TRUE(ui.Messages.isEmpty());
}

TEST_F(IntakeTest, AnOversizedFileIsRefusedBeforeParsing) {
    const QString path = WriteBytes(QStringLiteral("NO_huge.xml"), "<");
    QFile file(path);
    ASSERT_TRUE(file.resize(MaxReportFileBytes + 1));   // sparse: no disk space taken
    Add(path);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Файл \"") + path + QStringLiteral("\" не формата ФНС вер.5.0x."));
    EXPECT_EQ(state.Documents->Count(), 0);

    // Named with "\" as on Windows, it is the same file and is refused the same way.
    ui.Messages.clear();
    const QString windowsStyle = QString(path).replace(u'/', u'\\');
    Add(windowsStyle);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Файл \"") + windowsStyle + QStringLiteral("\" не формата ФНС вер.5.0x."));
}
