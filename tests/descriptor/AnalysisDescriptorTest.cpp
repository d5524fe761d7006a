/*
 * Tests AnalysisDescriptor against descriptors written into a temporary program folder:
 * DescLoad.xml for an empty suffix, or DescLoad plus the suffix, such as DescLoad_usn.xml.
 * LoadDescriptor(suffix) parses that file, checks the root attributes and fills the descriptor's
 * fields. FindPeriod and FindFormat then query the loaded document. A load also sets the global
 * ascending-columns flag, and the folder's file lookup ignores case.
 */
#include "DescriptorFolder.h"

#include "app/descriptor/AnalysisDescriptor.h"
#include "app/descriptor/ProgramFolder.h"
#include "app/descriptor/SortDirection.h"

#include <gtest/gtest.h>

using namespace nv;

namespace {

// A root that passes every check: an existing template, a nonzero numeric column_begin and a
// nonempty sheet list; tests append further attributes to it.
const QString kGood = QStringLiteral("file_xls=\"Template.ods\" column_begin=\"3\" lists=\"Форма1;Форма2\"");

// Duplicates are deliberate. Period code 34 appears twice, and 1151006 version 5.08 appears twice,
// so lookups can show that the first match in document order wins. The 1151078 entries differ only
// in whether years is absent, empty or "2", and the 1151001 entry has an empty periods list.
const QString kFormats = QStringLiteral(
    "<periods><item code=\"21\" name=\"I кв\" key=\"1\"/><item code=\"34\" name=\"IV кв\" key=\"4\"/>"
    "<item code=\"34\" name=\"второй\" key=\"9\"/></periods>\r\n"
    "<format knd=\"1151006\" version=\"5.07\" note=\"old\"/>\r\n"
    "<format knd=\"1151006\" version=\"5.08\" note=\"first\"/>\r\n"
    "<format knd=\"1151006\" version=\"5.08\" note=\"second\"/>\r\n"
    "<format knd=\"1151078\" periods=\"34\" note=\"no years\"/>\r\n"
    "<format knd=\"1151078\" periods=\"34\" years=\"\" note=\"empty years\"/>\r\n"
    "<format knd=\"1151078\" periods=\"34\" years=\"2\" note=\"year 2020\"/>\r\n"
    "<format knd=\"1151001\" periods=\"\" years=\"1,2,3\" note=\"no periods\"/>\r\n");

}  // namespace

// Load rules as the cases show them. column_begin must be present, numeric and nonzero; "2.6"
// still loads. lists and file_xls must be nonempty, and the template file must exist in the
// folder. A dynamic of 40000 fails the load, while non-numeric dynamic text does not.
TEST(LoadDescriptor, ValidatesTheRootAttributes) {
    const struct {
        const char16_t* attributes;
        bool templatePresent;
        bool loads;
    } cases[] = {
        {u"file_xls=\"Template.ods\" column_begin=\"3\" lists=\"A\"", true, true},
        {u"file_xls=\"Template.ods\" column_begin=\"0\" lists=\"A\"", true, false},
        {u"file_xls=\"Template.ods\" column_begin=\"abc\" lists=\"A\"", true, false},
        {u"file_xls=\"Template.ods\" lists=\"A\"", true, false},
        {u"file_xls=\"Template.ods\" column_begin=\"2.6\" lists=\"A\"", true, true},
        {u"file_xls=\"Template.ods\" column_begin=\"3\" lists=\"\"", true, false},
        {u"file_xls=\"Template.ods\" column_begin=\"3\"", true, false},
        {u"file_xls=\"\" column_begin=\"3\" lists=\"A\"", true, false},
        {u"file_xls=\"Template.ods\" column_begin=\"3\" lists=\"A\"", false, false},
        {u"file_xls=\"Template.ods\" column_begin=\"3\" lists=\"A\" dynamic=\"40000\"", true, false},
        {u"file_xls=\"Template.ods\" column_begin=\"3\" lists=\"A\" dynamic=\"abc\"", true, true},
    };
    for (const auto& c : cases) {
        DescriptorFolder folder;
        if (c.templatePresent)
            folder.Touch(QStringLiteral("Template.ods"));
        // An empty suffix reads DescLoad.xml, so each case rewrites that file in a fresh folder.
        folder.WriteDescriptor(QStringLiteral("DescLoad.xml"), QString::fromUtf16(c.attributes));
        AnalysisDescriptor descriptor;
        EXPECT_EQ(descriptor.LoadDescriptor(QString()), c.loads) << QString::fromUtf16(c.attributes).toStdString();
    }
}

// The template on disk is template.ODS while file_xls says Template.ods. TemplatePath takes the
// name as it exists on disk. "Форма1;" splits into two sheet names, keeping the empty one after
// the semicolon.
TEST(LoadDescriptor, FillsTheDerivedState) {
    DescriptorFolder folder;
    folder.Touch(QStringLiteral("template.ODS"));
    folder.WriteDescriptor(QStringLiteral("DescLoad_usn.xml"),
                           QStringLiteral("file_xls=\"Template.ods\" column_begin=\"4\" lists=\"Форма1;\" macros=\"Main\" "
                                          "dynamic=\"40\" dynamic_offset=\"3\""));
    AnalysisDescriptor descriptor;
    ASSERT_TRUE(descriptor.LoadDescriptor(QStringLiteral("_usn")));
    EXPECT_TRUE(descriptor.DescriptorDom);
    EXPECT_EQ(descriptor.TemplatePath, folder.Path(QStringLiteral("template.ODS")));   // found whatever its case
    EXPECT_EQ(descriptor.ColumnBegin, 4);
    EXPECT_EQ(descriptor.SheetNames, (QStringList{QStringLiteral("Форма1"), QString()}));
    EXPECT_EQ(descriptor.MacroName, QStringLiteral("Main"));
    EXPECT_EQ(descriptor.DynamicRow, 40);
    EXPECT_EQ(descriptor.DynamicStep, 3);
}

// The second descriptor has no dynamic attributes: DynamicRow falls back to 0, but DynamicStep
// keeps the 3 set by the first load.
TEST(LoadDescriptor, KeepsTheDynamicStepOfThePreviousLoadAndResetsTheDynamicRow) {
    DescriptorFolder folder;
    folder.Touch(QStringLiteral("Template.ods"));
    folder.WriteDescriptor(QStringLiteral("DescLoad.xml"), kGood + QStringLiteral(" dynamic=\"40\" dynamic_offset=\"3\""));
    folder.WriteDescriptor(QStringLiteral("DescLoad_orn.xml"), kGood);
    AnalysisDescriptor descriptor;
    ASSERT_TRUE(descriptor.LoadDescriptor(QString()));
    ASSERT_TRUE(descriptor.LoadDescriptor(QStringLiteral("_orn")));
    EXPECT_EQ(descriptor.DynamicStep, 3);
    EXPECT_EQ(descriptor.DynamicRow, 0);
}

// The flag is global. Each case first sets it to the opposite of the expected result, so only the
// load can produce the right value. Only sort_order "0" gives descending; absent, "1" and empty
// all give ascending.
TEST(LoadDescriptor, SortOrderZeroAloneGivesDescendingColumns) {
    const struct { const char16_t* attribute; bool ascending; } cases[] = {
        {u"", true}, {u" sort_order=\"0\"", false}, {u" sort_order=\"1\"", true}, {u" sort_order=\"\"", true},
    };
    for (const auto& c : cases) {
        DescriptorFolder folder;
        folder.Touch(QStringLiteral("Template.ods"));
        folder.WriteDescriptor(QStringLiteral("DescLoad.xml"), kGood + QString::fromUtf16(c.attribute));
        SetAscendingColumns(!c.ascending);
        AnalysisDescriptor descriptor;
        ASSERT_TRUE(descriptor.LoadDescriptor(QString()));
        EXPECT_EQ(AscendingColumns(), c.ascending) << QString::fromUtf16(c.attribute).toStdString();
    }
    // Restores the global flag to ascending so later tests start from that state.
    SetAscendingColumns(true);
}

// With BatchTemplate empty, a load leaves it untouched. Once it is set, a suffixed load still
// leaves it alone, while a plain load replaces it with file_xls_new, or with the "не найдено" text
// when the plain descriptor has no such attribute.
TEST(LoadDescriptor, BatchTemplateIsReplacedOnlyByAPlainLoadWhileRequired) {
    DescriptorFolder folder;
    folder.Touch(QStringLiteral("Template.ods"));
    folder.WriteDescriptor(QStringLiteral("DescLoad.xml"), kGood + QStringLiteral(" file_xls_new=\"Batch.ods\""));
    folder.WriteDescriptor(QStringLiteral("DescLoad_orn.xml"), kGood);

    AnalysisDescriptor descriptor;
    ASSERT_TRUE(descriptor.LoadDescriptor(QString()));
    EXPECT_EQ(descriptor.BatchTemplate, QString());   // interactive: untouched

    descriptor.BatchTemplate = QStringLiteral("required");
    ASSERT_TRUE(descriptor.LoadDescriptor(QStringLiteral("_orn")));
    EXPECT_EQ(descriptor.BatchTemplate, QStringLiteral("required"));   // not the plain descriptor
    ASSERT_TRUE(descriptor.LoadDescriptor(QString()));
    EXPECT_EQ(descriptor.BatchTemplate, QStringLiteral("Batch.ods"));

    folder.WriteDescriptor(QStringLiteral("DescLoad.xml"), kGood);
    descriptor.BatchTemplate = QStringLiteral("required");
    ASSERT_TRUE(descriptor.LoadDescriptor(QString()));
    EXPECT_EQ(descriptor.BatchTemplate, QStringLiteral("не найдено"));
}

// Both a missing file and an unterminated root tag make the load return false with no document
// kept.
TEST(LoadDescriptor, AMissingOrBrokenFileLeavesNoDescriptor) {
    DescriptorFolder folder;
    AnalysisDescriptor descriptor;
    EXPECT_FALSE(descriptor.LoadDescriptor(QString()));
    EXPECT_FALSE(descriptor.DescriptorDom);
    folder.Write(QStringLiteral("DescLoad.xml"), QStringLiteral("<desc_load file_xls=\"x\""));
    EXPECT_FALSE(descriptor.LoadDescriptor(QString()));
    EXPECT_FALSE(descriptor.DescriptorDom);
}

// ProgramFolder carries a trailing slash. ProgramFilePath returns the on-disk spelling of a name
// that exists in another case, and for a missing file returns the folder path with the name as
// given.
TEST(ProgramFolder, FindsFileNamesWithoutRegardToCase) {
    DescriptorFolder folder;
    folder.Touch(QStringLiteral("DescLoad.xml"));
    EXPECT_EQ(ProgramFolder(), folder.Path(QString()));
    EXPECT_EQ(ProgramFilePath(QStringLiteral("descload.xml")), folder.Path(QStringLiteral("DescLoad.xml")));
    EXPECT_EQ(ProgramFilePath(QStringLiteral("missing.xml")), folder.Path(QStringLiteral("missing.xml")));
}

// Code 34 finds "IV кв" with key 4, the first of its two items, never "второй". A code holding a
// quote character finds nothing and does not break the lookup.
TEST(DescriptorLookups, PeriodAndFormatsAreTheFirstMatchInDocumentOrder) {
    DescriptorFolder folder;
    folder.Touch(QStringLiteral("Template.ods"));
    folder.WriteDescriptor(QStringLiteral("DescLoad.xml"), kGood, kFormats);
    AnalysisDescriptor descriptor;
    ASSERT_TRUE(descriptor.LoadDescriptor(QString()));

    const auto period = descriptor.FindPeriod(QStringLiteral("34"));
    ASSERT_TRUE(period);
    EXPECT_EQ(period->Name, QStringLiteral("IV кв"));
    EXPECT_EQ(period->KeyText, QStringLiteral("4"));
    EXPECT_FALSE(descriptor.FindPeriod(QStringLiteral("99")));
    EXPECT_FALSE(descriptor.FindPeriod(QStringLiteral("3\"4")));   // quotes from a report are harmless

    const auto note = [](const XmlNode& node) { return node ? node.Attribute(QStringLiteral("note")).value_or(QString()) : QStringLiteral("<none>"); };
    EXPECT_EQ(note(descriptor.FindFormat(QStringLiteral("1151006"), QStringLiteral("5.08"))), QStringLiteral("first"));
    EXPECT_EQ(note(descriptor.FindFormat(QStringLiteral("1151006"), QStringLiteral("5.09"))), QStringLiteral("<none>"));
}

// The years attribute lists indexes rather than years: years="2" answers 2020, and no entry
// answers 2021. Entries with years absent or empty precede it in the document yet match no year.
// An entry with an empty periods list matches no period.
TEST(DescriptorLookups, RiskLookupMatchesTheYearThroughItsIndex) {
    DescriptorFolder folder;
    folder.Touch(QStringLiteral("Template.ods"));
    folder.WriteDescriptor(QStringLiteral("DescLoad.xml"), kGood, kFormats);
    AnalysisDescriptor descriptor;
    ASSERT_TRUE(descriptor.LoadDescriptor(QString()));

    const auto note = [](const XmlNode& node) { return node ? node.Attribute(QStringLiteral("note")).value_or(QString()) : QStringLiteral("<none>"); };
    const QString ndfl2 = QStringLiteral("1151078");
    EXPECT_EQ(note(descriptor.FindFormat(ndfl2, QStringLiteral("34"), 2020)), QStringLiteral("year 2020"));
    EXPECT_EQ(note(descriptor.FindFormat(ndfl2, QStringLiteral("34"), 2021)), QStringLiteral("<none>"));
    EXPECT_EQ(note(descriptor.FindFormat(ndfl2, QStringLiteral("21"), 2020)), QStringLiteral("<none>"));
    EXPECT_EQ(note(descriptor.FindFormat(QStringLiteral("1151001"), QStringLiteral("21"), 2021)), QStringLiteral("<none>"));
}
