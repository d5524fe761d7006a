// Every refusal of a report file: its exact text, icon and title, that it
// adds nothing, and that quiet intake shows nothing.

#include "IntakeFixture.h"

#include "common/Ui.h"

using namespace nv;

namespace {

const QString T = QStringLiteral("Norvik: Финансовый анализ");

struct Expected {
    const char16_t* text;   // "{path}" stands for the file's path
    int flags;
    QString title;
};

struct RefusalCase {
    const char* name;
    std::function<void(ReportFields&)> change;
    std::vector<Expected> messages;
};

std::vector<RefusalCase> RefusalCases() {
    return {
        {"M1 no file identifier", [](ReportFields& r) { r.FileId.clear(); }, {{u"Код <ИдФайл> не определен!", mb::OKOnly, {}}}},
        {"M2 no document element", [](ReportFields& r) { r.WithDocument = false; },
         {{u"Файл \"{path}\" не подходит по формату.", mb::Information, T}}},
        {"C1 no taxpayer element", [](ReportFields& r) { r.Taxpayer.clear(); },
         {{u"В файле \"{path}\" не определены параметры организации.", mb::Information, T}}},
        {"M3 no period code", [](ReportFields& r) { r.Period.clear(); }, {{u"Код периода не определен!", mb::OKOnly, {}}}},
        {"M5 period not in the table", [](ReportFields& r) { r.Period = QStringLiteral("99"); },
         {{u"Период с кодом \"99\" не поддерживается.", mb::Information, T}}},
        {"M5 period without a name", [](ReportFields& r) { r.Period = QStringLiteral("50"); },
         {{u"Период с кодом \"50\" не поддерживается.", mb::Information, T}}},
        {"M6 no form code", [](ReportFields& r) { r.Knd.clear(); }, {{u"Код КНД не определен!", mb::OKOnly, {}}}},
        {"M7 no year", [](ReportFields& r) { r.Year.clear(); }, {{u"Код отчетного года не определен!", mb::OKOnly, {}}}},
        {"G1 and M8 unknown version", [](ReportFields& r) { r.Version = QStringLiteral("9.99"); },
         {{u"Формат файла КНД=\"1151006\", версия=\"9.99\" не поддерживается в данном режиме.", mb::Information, T},
          {u"Документ не соответствует требованиям, предъявляемым программой к формату файла на указанный в нем отчетный период.",
           mb::Critical, T}}},
        {"M12 period key not a number", [](ReportFields& r) { r.Period = QStringLiteral("77"); },
         {{u"Файл \"{path}\" не формата ФНС вер.5.0x.", mb::Information, T}}},
        {"M12 period code not a number", [](ReportFields& r) { r.Period = QStringLiteral("3x"); },
         {{u"Файл \"{path}\" не формата ФНС вер.5.0x.", mb::Information, T}}},
        {"M12 year not a number", [](ReportFields& r) { r.Year = QStringLiteral("20x0"); },
         {{u"Файл \"{path}\" не формата ФНС вер.5.0x.", mb::Information, T}}},
    };
}

}  // namespace

TEST_F(IntakeTest, EachRefusalShowsItsMessageAndAddsNothing) {
    int n = 0;
    for (const RefusalCase& c : RefusalCases()) {
        ReportFields fields;
        c.change(fields);
        const QString path = WriteReport(QStringLiteral("NO_PRIB_case%1.xml").arg(++n), fields);

        ui.Messages.clear();
        EXPECT_TRUE(Add(path)) << c.name;
        ASSERT_EQ(ui.Messages.size(), static_cast<qsizetype>(c.messages.size())) << c.name << ": " << MessageTexts().join(u'|').toStdString();
        for (size_t i = 0; i < c.messages.size(); ++i) {
            const Expected& e = c.messages[i];
            EXPECT_EQ(ui.Messages[i].Text, QString::fromUtf16(e.text).replace(QStringLiteral("{path}"), path)) << c.name;
            EXPECT_EQ(ui.Messages[i].Flags, e.flags) << c.name;
            EXPECT_EQ(ui.Messages[i].Title, e.title) << c.name;
        }
        EXPECT_EQ(state.Documents->Count(), 0) << c.name;
        EXPECT_EQ(state.ListView1.Count(), 0) << c.name;

        ui.Messages.clear();
        EXPECT_TRUE(intake.FileAddToList(path, true)) << c.name;
        EXPECT_TRUE(ui.Messages.isEmpty()) << c.name;
        EXPECT_EQ(state.Documents->Count(), 0) << c.name;
    }
}

TEST_F(IntakeTest, WithoutADescriptorEveryReportIsRefused) {
    state.Descriptor.DescriptorDom.reset();
    Add(Data(QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210325_A1.xml")));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Файл схемы не загружен при добавлении файла"));
    EXPECT_EQ(ui.Messages[0].Flags, mb::Critical);
    EXPECT_EQ(ui.Messages[0].Title, QString());
    EXPECT_EQ(state.Documents->Count(), 0);
}

TEST_F(IntakeTest, ASecondReportOfTheSameIdentityIsRefusedWhateverItsCorrection) {
    const QString first = Data(QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210325_A1.xml"));
    const QString corrected = Data(QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210415_A2.xml"));
    Add(first);
    ASSERT_TRUE(ui.Messages.isEmpty()) << MessageTexts().join(u'|').toStdString();
    Add(corrected);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Документ КНД \"1151006\" за период 2020 IV кв уже есть."));
    EXPECT_EQ(ui.Messages[0].Flags, mb::Information);
    EXPECT_EQ(ui.Messages[0].Title, T);
    ASSERT_EQ(state.Documents->Count(), 1);
    EXPECT_EQ(state.Documents->Item(1)->FilePathAndName, first);
    EXPECT_EQ(state.Documents->Item(1)->Utoch, QString());
}

TEST_F(IntakeTest, AReportOfAnotherTaxpayerIsRefused) {
    Add(Data(QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210325_A1.xml")));
    const QString other = Data(QStringLiteral("NO_PRIB_7703_7703_7703765432770301001_20210325_F1.xml"));
    Add(other);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Файл \"") + other +
                                       QStringLiteral("\" принадлежит другой организации ИНН=\"7703765432\", КПП=\"770301001\"АО "
                                                      "\"Василек\"."));
    EXPECT_EQ(ui.Messages[0].Flags, mb::Information);
    EXPECT_EQ(ui.Messages[0].Title, T);
    EXPECT_EQ(state.Documents->Count(), 1);
    EXPECT_EQ(state.inn_lbl(), QStringLiteral("7701234567"));
}

// A legal entity's INN and KPP given as attributes stay when its name is
// missing or empty: the child elements only fill in what the attributes lack.
TEST_F(IntakeTest, AttributeInnAndKppStayWhenTheNameIsMissing) {
    Add(Data(QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210325_A1.xml")));
    const struct {
        const char* name;
        const char* taxpayer;
    } cases[] = {
        {"NO_NDS_name_absent.xml", "<СвНП><НПЮЛ ИННЮЛ=\"7701234567\" КПП=\"770101001\"/></СвНП>"},
        {"NO_NDS_name_empty.xml", "<СвНП><НПЮЛ НаимОрг=\"\" ИННЮЛ=\"7701234567\" КПП=\"770101001\"/></СвНП>"},
        {"NO_NDS_children.xml",
         "<СвНП><НПЮЛ><НаимОрг>ООО Ромашка</НаимОрг><ИННЮЛ>7701234567</ИННЮЛ><КПП>770101001</КПП></НПЮЛ></СвНП>"},
    };
    int32_t year = 2018;
    for (const auto& c : cases) {
        ui.Messages.clear();
        ReportFields fields;
        fields.Year = QString::number(++year);
        fields.Taxpayer = QString::fromUtf8(c.taxpayer);
        const QString path = WriteReport(QString::fromUtf8(c.name), fields);
        EXPECT_TRUE(intake.CheckOrg(XmlDocument::LoadFile(path, nullptr)->SelectSingleNode(QStringLiteral("Файл/Документ/СвНП/НПЮЛ")),
                                    path, false))
            << c.name << " " << MessageTexts().join(u'|').toStdString();
        EXPECT_EQ(state.CurrentInn, QStringLiteral("7701234567")) << c.name;
        EXPECT_EQ(state.CurrentKpp, QStringLiteral("770101001")) << c.name;
        EXPECT_TRUE(ui.Messages.isEmpty()) << c.name;
    }
}

TEST_F(IntakeTest, RiskModeRefusesAReportNoFormatAcceptsWithoutAskingAboutTheVersion) {
    ASSERT_TRUE(intake.LoadDescriptor(QStringLiteral("_orn")));
    state.Mode = 1;
    ReportFields fields;
    fields.Year = QStringLiteral("2018");
    Add(WriteReport(QStringLiteral("NO_PRIB_2018.xml"), fields));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Flags, mb::Critical);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("Документ не соответствует требованиям")));
    EXPECT_EQ(state.Documents->Count(), 0);
}

TEST_F(IntakeTest, AFileThatDoesNotExistIsNotAddedAndNotReported) {
    EXPECT_FALSE(Add(files_.path() + QStringLiteral("/NO_missing.xml")));
    EXPECT_TRUE(ui.Messages.isEmpty());
}
