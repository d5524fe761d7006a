/*
 * Tests inform_make and FormCodeList, which read the descriptor of a taxpayer kind from a
 * temporary program folder. Both report problems as message boxes, which the ScriptedUi installed
 * by ScopedUi records in Messages instead of showing.
 */
#include "DescriptorFolder.h"

#include "app/descriptor/FormCodeList.h"
#include "app/descriptor/RequiredReports.h"
#include "tests/support/ScriptedUi.h"

#include <gtest/gtest.h>

using namespace nv;

namespace {
const QString kRoot = QStringLiteral("file_xls=\"Template.ods\" column_begin=\"2\" lists=\"Риски\"");
// years and priority are parallel lists: the nth priority belongs to the nth year index.
const QString kRiskFormats = QStringLiteral(
    "<format knd=\"1151006\" years=\"1,2,3\" priority=\"2,1,2\" note=\"Прибыль\"/>\r\n"
    "<format knd=\"1151020\" years=\"1,2\" priority=\"1,2\" note=\"3-НДФЛ\"/>\r\n"
    "<format knd=\"1151001\" years=\"1\" priority=\"1\" note=\"НДС\"/>\r\n");
}  // namespace

// Kind 1 reads DescLoad_orn.xml, and entries are appended after what the list already holds as
// knd, year and note run together. With a KPP, the Прибыль years whose priority is 2 (indexes 1
// and 3, giving 2021 and 2019) are taken. Without one, only the 3-НДФЛ year at index 2 (2020) is
// taken. The НДС entry, priority 1, is taken in neither.
TEST(inform_make, AppendsTheCriticalFormsOfTheTaxpayersKind) {
    DescriptorFolder folder;
    folder.WriteDescriptor(QStringLiteral("DescLoad_orn.xml"), kRoot, kRiskFormats);
    ScriptedUi ui;
    ScopedUi scoped(ui);

    QStringList withKpp{QStringLiteral("kept")};
    inform_make(1, QStringLiteral("770101001"), withKpp);
    EXPECT_EQ(withKpp, (QStringList{QStringLiteral("kept"), QStringLiteral("11510062021Прибыль"), QStringLiteral("11510062019Прибыль")}));

    QStringList withoutKpp;
    inform_make(1, QString(), withoutKpp);
    EXPECT_EQ(withoutKpp, (QStringList{QStringLiteral("115102020203-НДФЛ")}));
    EXPECT_TRUE(ui.Messages.isEmpty());
}

// Kind 2 reads the _usn descriptor. While it is missing, the message names the file in lower case
// and offers only OK.
TEST(inform_make, ReportsAMissingDescriptorAndAShortPriorityList) {
    DescriptorFolder folder;
    ScriptedUi ui;
    ScopedUi scoped(ui);
    QStringList required;

    inform_make(2, QStringLiteral("770101001"), required);
    ASSERT_EQ(ui.Messages.size(), 1);
    EXPECT_TRUE(ui.Messages[0].Text.startsWith(QStringLiteral("Ошибка загрузки XML! Файл: ") +
                                               folder.Path(QStringLiteral("descload_usn.xml")) + QStringLiteral(", ошибка: ")));
    EXPECT_EQ(ui.Messages[0].Flags, mb::OKOnly);

    // Two years but one priority: the first year is appended, then the missing second priority
    // raises the module error message, and the appended entry stays.
    folder.WriteDescriptor(QStringLiteral("DescLoad_usn.xml"), kRoot,
                           QStringLiteral("<format knd=\"1151006\" years=\"1,2\" priority=\"2\" note=\"Прибыль\"/>"));
    inform_make(2, QStringLiteral("770101001"), required);
    ASSERT_EQ(ui.Messages.size(), 2);
    EXPECT_TRUE(ui.Messages[1].Text.startsWith(QStringLiteral("Ощибка в модуле inform_make(")));
    EXPECT_EQ(required, (QStringList{QStringLiteral("11510062021Прибыль")}));   // appended before the error
}

// Kind 0 reads DescLoad.xml, 1 reads _orn and 3 reads _envd. Codes are quoted in document order.
// 1151006 and 1151001 each bring an extra alternative code, empty knd values are skipped and
// duplicates kept. No formats, or no descriptor at all, gives "(0)", and only the missing file
// shows a message.
TEST(FormCodeList, ListsTheCodesWithTheirAlternatives) {
    DescriptorFolder folder;
    folder.WriteDescriptor(QStringLiteral("DescLoad.xml"), kRoot,
                           QStringLiteral("<format knd=\"1151006\"/><format knd=\"1151020\"/>"));
    folder.WriteDescriptor(QStringLiteral("DescLoad_envd.xml"), kRoot,
                           QStringLiteral("<format knd=\"1151001\"/><format knd=\"\"/><format knd=\"1152016\"/><format knd=\"1152016\"/>"));
    folder.WriteDescriptor(QStringLiteral("DescLoad_orn.xml"), kRoot);
    ScriptedUi ui;
    ScopedUi scoped(ui);

    EXPECT_EQ(FormCodeList(0), QStringLiteral("('1151006','1151006.1','1151020')"));
    EXPECT_EQ(FormCodeList(3), QStringLiteral("('1151001','1151001/1','1152016','1152016')"));
    EXPECT_EQ(FormCodeList(1), QStringLiteral("(0)"));
    EXPECT_TRUE(ui.Messages.isEmpty());
    EXPECT_EQ(FormCodeList(2), QStringLiteral("(0)"));   // no such descriptor
    EXPECT_EQ(ui.Messages.size(), 1);
}
