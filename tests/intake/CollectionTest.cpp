/*
 * Tests colFilesXML, a keyed collection of file records with 1-based positions and iteration in
 * insertion order. It raises VbError for duplicate keys and missing entries. Its Sort numbers each
 * record's Column by period, starting at a given column, and stops with an error when a number
 * would reach zero or pass the int32 maximum.
 */
#include "app/intake/colFilesXML.h"
#include "common/ErrorInfo.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nv;

// An empty key adds the record without a key, so Item(QString()) finds nothing. Positions run from
// 1 to Count, so 0 and 4 give null.
TEST(colFilesXML, KeepsInsertionOrderAndFindsByKeyOrPosition) {
    colFilesXML docs;
    EXPECT_EQ(docs.Count(), 0);
    const auto a = docs.Add(QStringLiteral("1151006#2020#34"));
    const auto b = docs.Add(QString());
    const auto c = docs.Add(QStringLiteral("1151001#2021#21"));
    EXPECT_EQ(docs.Count(), 3);
    EXPECT_EQ(docs.Item(1), a);
    EXPECT_EQ(docs.Item(2), b);
    EXPECT_EQ(docs.Item(QStringLiteral("1151001#2021#21")), c);
    EXPECT_EQ(docs.Item(0), nullptr);
    EXPECT_EQ(docs.Item(4), nullptr);
    EXPECT_EQ(docs.Item(QStringLiteral("missing")), nullptr);
    EXPECT_EQ(docs.Item(QString()), nullptr);

    QList<clsFileXMLRef> visited;
    for (const auto& record : docs)
        visited << record;
    EXPECT_EQ(visited, (QList<clsFileXMLRef>{a, b, c}));

    // After a is removed by key, position 1 is b, so removing position 1 leaves only c.
    docs.Remove(QStringLiteral("1151006#2020#34"));
    docs.Remove(1);
    EXPECT_EQ(docs.Count(), 1);
    EXPECT_EQ(docs.Item(1), c);
}

// A repeated key raises error number 457. Failed removals, by an unknown key or a position past
// the end, leave the collection as it was.
TEST(colFilesXML, DuplicateKeysAndMissingEntriesAreErrors) {
    colFilesXML docs;
    docs.Add(QStringLiteral("k"));
    try {
        docs.Add(QStringLiteral("k"));
        FAIL() << "duplicate key accepted";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Number(), 457);
    }
    EXPECT_THROW(docs.Remove(QStringLiteral("other")), VbError);
    EXPECT_THROW(docs.Remove(2), VbError);
    EXPECT_EQ(docs.Count(), 1);
}

// Sort gives one column to each distinct (year, period key), ordered by year then key. For
// example, ascending from 5 gives (2020,1)=5, (2020,3)=6, (2021,1)=7, and descending reverses the
// numbering. Records with the same period share a column. Column starts at 99 so that every
// assignment is visible.
TEST(colFilesXML, SortAssignsOneColumnPerPeriodInPeriodOrder) {
    struct Doc { int year; int key; };
    const struct {
        const char* name;
        std::vector<Doc> docs;
        int columnBegin;
        bool ascending;
        std::vector<int> columns;
    } cases[] = {
        {"ascending", {{2020, 3}, {2020, 1}, {2021, 1}}, 5, true, {6, 5, 7}},
        {"descending", {{2020, 3}, {2020, 1}, {2021, 1}}, 5, false, {6, 7, 5}},
        {"same period shares a column", {{2020, 4}, {2019, 4}, {2020, 4}}, 2, true, {3, 2, 3}},
        {"same period shares a column, descending", {{2020, 4}, {2019, 4}, {2020, 4}}, 2, false, {2, 3, 2}},
        {"empty", {}, 3, true, {}},
    };
    for (const auto& c : cases) {
        colFilesXML docs;
        for (const Doc& d : c.docs) {
            const auto record = docs.Add(QString());
            record->theYear = d.year;
            record->PeriodKey = d.key;
            record->Column = 99;
        }
        docs.Sort(c.columnBegin, c.ascending);
        std::vector<int> columns;
        for (const auto& record : docs)
            columns.push_back(record->Column);
        EXPECT_EQ(columns, c.columns) << c.name;
    }
}

// Starting at -1, the first record gets -1 and the second would get 0, which raises the error from
// colFilesXML.Sort.
TEST(colFilesXML, SortWithAColumnRunningIntoZeroStopsWithAnError) {
    colFilesXML docs;
    for (int year : {2019, 2020, 2021}) {
        const auto record = docs.Add(QString());
        record->theYear = year;
    }
    try {
        docs.Sort(-1, true);
        FAIL() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.Source(), QStringLiteral("AtrevoXML:colFilesXML.Sort"));
    }
    EXPECT_EQ(docs.Item(1)->Column, -1);   // the columns assigned so far stay
}

// The first record takes the int32 maximum. The next number cannot be represented, so Sort raises
// its error, and the second record's Column reads 0 afterwards.
TEST(colFilesXML, SortPastTheLastColumnNumberStopsWithAnError) {
    colFilesXML docs;
    for (int year : {2020, 2021}) {
        const auto record = docs.Add(QString());
        record->theYear = year;
    }
    try {
        docs.Sort(std::numeric_limits<int32_t>::max(), true);
        FAIL() << "no error; second column " << docs.Item(2)->Column;
    } catch (const VbError& e) {
        EXPECT_EQ(e.Source(), QStringLiteral("AtrevoXML:colFilesXML.Sort"));
    }
    EXPECT_EQ(docs.Item(1)->Column, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(docs.Item(2)->Column, 0);

    // The last column number itself is usable.
    docs.Remove(2);
    docs.Sort(std::numeric_limits<int32_t>::max(), true);
    EXPECT_EQ(docs.Item(1)->Column, std::numeric_limits<int32_t>::max());
}
