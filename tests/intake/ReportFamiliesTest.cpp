// How each family of report files is identified, and whose report it is.

#include "IntakeFixture.h"

using namespace nv;

// For one sample of each report family, the intake must accept the file silently and list exactly
// one document. Every row expects the same period name "IV кв" and key 4. It also expects a
// UniqueKey built from the form code, the year and the period code joined by '#'.
TEST_F(IntakeTest, EachFamilyIsIdentifiedAndListed) {
    // Only the first row expects a non-empty Utoch; the last row, with a twelve-digit INN, expects
    // the name "Физ.лицо" and an empty KPP, and the DOHOD row takes its year 2019 from the file
    // name.
    const struct {
        const char16_t* file;
        const char16_t* key;
        int year;
        int periodCode;
        const char16_t* version;
        const char16_t* utoch;
        const char16_t* name;
        const char16_t* inn;
        const char16_t* kpp;
    } cases[] = {
        {u"NO_PRIB_7701_7701_7701234567770101001_20210415_A2.xml", u"1151006#2020#34", 2020, 34, u"5.08", u"1",
         u"ООО \"Ромашка\"", u"7701234567", u"770101001"},
        {u"NO_SRCHIS_7701_7701_7701234567770101001_20210115_B1.xml", u"1110018#2020#34", 2020, 34, u"5.01", u"",
         u"ООО \"Ромашка\"", u"7701234567", u"770101001"},
        {u"NO_TRAND_7701_7701_7701234567770101001_20210201_C1.xml", u"1152004#2020#34", 2020, 34, u"5.05", u"",
         u"ООО \"Ромашка\"", u"7701234567", u"770101001"},
        {u"DOHOD_2NDFL_7701234567_2019.xml", u"1151078#2019#34", 2019, 34, u"4.00001", u"", u"ООО \"Ромашка\"",
         u"7701234567", u"770101001"},
        {u"NO_NDFL2_7701_7701_7701234567770101001_20210301_D1.xml", u"1151078#2020#34", 2020, 34, u"5.04", u"",
         u"ООО \"Ромашка\"", u"7701234567", u"770101001"},
        {u"NO_NDFL3_7702_7702_770212345678_20210420_E1.xml", u"1151020#2020#34", 2020, 34, u"5.05", u"", u"Физ.лицо",
         u"770212345678", u""},
    };
    for (const auto& c : cases) {
        const QString file = QString::fromUtf16(c.file);
        // Reloading the descriptor and clearing the list and messages gives each row a fresh
        // intake, so the last row's different INN is not refused as another taxpayer's report.
        ASSERT_TRUE(intake.LoadDescriptor(QString()));
        intake.ClearDocumentList();
        ui.Messages.clear();

        EXPECT_TRUE(Add(Data(file)));
        EXPECT_TRUE(ui.Messages.isEmpty()) << file.toStdString() << ": " << MessageTexts().join(u'|').toStdString();
        ASSERT_EQ(state.Documents->Count(), 1) << file.toStdString();
        const clsFileXML& doc = *state.Documents->Item(1);
        EXPECT_EQ(doc.UniqueKey, QString::fromUtf16(c.key)) << file.toStdString();
        // The same document must be reachable both by position 1 and by its UniqueKey.
        EXPECT_TRUE(state.Documents->Item(doc.UniqueKey)) << file.toStdString();
        EXPECT_EQ(doc.theYear, c.year) << file.toStdString();
        EXPECT_EQ(doc.PeriodCode, c.periodCode) << file.toStdString();
        EXPECT_EQ(doc.PeriodName, QStringLiteral("IV кв")) << file.toStdString();
        EXPECT_EQ(doc.PeriodKey, 4) << file.toStdString();
        EXPECT_EQ(doc.FormatMNS, QString::fromUtf16(c.version)) << file.toStdString();
        EXPECT_EQ(doc.Utoch, QString::fromUtf16(c.utoch)) << file.toStdString();
        EXPECT_EQ(doc.FilePathAndName, Data(file));
        // The accepted document keeps both its parsed XML and its descriptor node.
        EXPECT_TRUE(doc.DataXML);
        EXPECT_TRUE(doc.nodeDesc);
        EXPECT_FALSE(doc.DocName.isEmpty());
        // The labels show the taxpayer read from the report, and the flag checked next being false
        // means that taxpayer is now fixed for later files.
        EXPECT_EQ(state.name_lbl(), QString::fromUtf16(c.name)) << file.toStdString();
        EXPECT_EQ(state.inn_lbl(), QString::fromUtf16(c.inn)) << file.toStdString();
        EXPECT_EQ(state.kpp_lbl(), QString::fromUtf16(c.kpp)) << file.toStdString();
        EXPECT_FALSE(state.TaxpayerFromNextDocument);
    }
}

// A report with the same INN but another KPP is accepted for the 2-НДФЛ and IMUD families. A
// profit report carrying that foreign KPP is refused, and the KPP label keeps the first report's
// value.
TEST_F(IntakeTest, NdflAndImudFilesMatchTheTaxpayerByInnAlone) {
    Add(Data(QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210325_A1.xml")));
    // A branch's 2-НДФЛ: same INN, another KPP.
    Add(Data(QStringLiteral("NO_NDFL2_7701_7701_7701234567770102001_20210302_D2.xml")));
    EXPECT_TRUE(ui.Messages.isEmpty()) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(state.Documents->Count(), 2);

    // The same taxpayer block serves two reports: period 21 in an IMUD file, then period 31 in a
    // NO_PRIB file.
    ReportFields branch;
    branch.Period = QStringLiteral("21");
    branch.Taxpayer = QStringLiteral("<СвНП><НПЮЛ НаимОрг=\"Филиал\" ИННЮЛ=\"7701234567\" КПП=\"770199999\"/></СвНП>");
    Add(WriteReport(QStringLiteral("no_imud_7701_branch.xml"), branch));
    EXPECT_TRUE(ui.Messages.isEmpty()) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(state.Documents->Count(), 3);

    branch.Period = QStringLiteral("31");
    Add(WriteReport(QStringLiteral("NO_PRIB_7701_branch.xml"), branch));
    ASSERT_EQ(ui.Messages.size(), 1);
    // The refusal text quotes the report's INN and KPP, with the organisation name appended
    // straight after the closing quote.
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("принадлежит другой организации ИНН=\"7701234567\", КПП=\"770199999\"Филиал.")));
    EXPECT_EQ(state.Documents->Count(), 3);
    EXPECT_EQ(state.kpp_lbl(), QStringLiteral("770101001"));
}

// A report refused for its period still sets the taxpayer labels first, so a later report with
// another INN is refused. A report refused for an unknown format version while the list is empty
// sets TaxpayerFromNextDocument again, and the next report chooses the taxpayer.
TEST_F(IntakeTest, TheFirstReportThatPassesTheTaxpayerCheckFixesTheTaxpayerEvenIfRefusedLater) {
    ReportFields unsupported;
    unsupported.Period = QStringLiteral("99");
    Add(WriteReport(QStringLiteral("NO_PRIB_p99.xml"), unsupported));   // M5, but the labels are set
    EXPECT_EQ(state.inn_lbl(), QStringLiteral("7701234567"));
    EXPECT_FALSE(state.TaxpayerFromNextDocument);

    ui.Messages.clear();
    Add(Data(QStringLiteral("NO_PRIB_7703_7703_7703765432770301001_20210325_F1.xml")));
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.contains(QStringLiteral("принадлежит другой организации")));

    // An unknown format version while the list is empty lets the next report choose again.
    ReportFields unknownVersion;
    unknownVersion.Version = QStringLiteral("1.00");
    Add(WriteReport(QStringLiteral("NO_PRIB_v100.xml"), unknownVersion));
    // With the flag set again, the same F1 report that was refused above is now accepted, and its
    // INN replaces the label.
    EXPECT_TRUE(state.TaxpayerFromNextDocument);
    ui.Messages.clear();
    Add(Data(QStringLiteral("NO_PRIB_7703_7703_7703765432770301001_20210325_F1.xml")));
    EXPECT_TRUE(ui.Messages.isEmpty()) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(state.inn_lbl(), QStringLiteral("7703765432"));
}

// A headcount report carries no year or period fields of its own. Its key's year, 2020, is one
// less than the year of its date 01.01.2021.
TEST_F(IntakeTest, AHeadcountReportTakesTheYearBeforeItsDate) {
    ReportFields fields;
    fields.FileId = QStringLiteral("NO_SRCHIS_7701_x");
    // Clearing the form code, year and period, then adding ОписПерСвед with КНД=1110018, leaves
    // the date as the only source of the year.
    fields.Knd.clear();
    fields.Year.clear();
    fields.Period.clear();
    fields.Version = QStringLiteral("5.01");
    fields.Taxpayer += QStringLiteral("<ОписПерСвед КНД=\"1110018\"/><СодПерСвед ДатаСредСпЧисл=\"01.01.2021\"/>");
    Add(WriteReport(QStringLiteral("NO_SRCHIS_a.xml"), fields));
    ASSERT_EQ(state.Documents->Count(), 1) << MessageTexts().join(u'|').toStdString();
    EXPECT_EQ(state.Documents->Item(1)->UniqueKey, QStringLiteral("1110018#2020#34"));

    // A date whose year is not a number: refused whole, nothing half-filled.
    intake.ClearDocumentList();
    ui.Messages.clear();
    // Letters in place of the year digits make the year unparseable; the file gets the generic
    // format message and the list stays empty.
    fields.Taxpayer.replace(QStringLiteral("01.01.2021"), QStringLiteral("01.01.20ХХ"));
    const QString broken = WriteReport(QStringLiteral("NO_SRCHIS_b.xml"), fields);
    Add(broken);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_EQ(ui.Messages[0].Text, QStringLiteral("Файл \"") + broken + QStringLiteral("\" не формата ФНС вер.5.0x."));
    EXPECT_EQ(state.Documents->Count(), 0);
}
