/*
 * Keeps the keyed document collection as a vector of key and record pairs. Every key lookup is one
 * linear, case-insensitive scan shared by Add, Item and Remove. Sort never reorders the vector: in
 * each pass it picks the earliest (theYear, PeriodKey) pair that has no column yet, in the chosen
 * direction, and gives every record of that period the next column number. Any error inside Sort
 * is raised again with the step it reached and the routine's name.
 */
#include "app/intake/colFilesXML.h"

#include "app/descriptor/SortDirection.h"
#include "common/ErrorHandling.h"
#include "common/ErrorInfo.h"

#include <limits>

namespace nv {

// An empty key never matches. Records added without a key can therefore coexist, but they can't be
// found or removed by key.
int colFilesXML::IndexOfKey(const QString& key) const {
    if (key.isEmpty())
        return -1;
    for (size_t i = 0; i < entries_.size(); ++i) {
        if (entries_[i].Key.compare(key, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

clsFileXMLRef colFilesXML::Add(const QString& sKey) {
    // Only a repeated non-empty key raises 457, because IndexOfKey gives -1 for an empty key.
    if (IndexOfKey(sKey) >= 0)
        RaiseError(457, QStringLiteral("This key is already associated with an element of this collection"));
    auto record = std::make_shared<clsFileXML>();
    entries_.push_back({sKey, record});
    return record;
}

clsFileXMLRef colFilesXML::Item(int32_t position) const {
    // Positions are 1-based. An out-of-range position gives null here, while Remove raises error 9
    // for it.
    if (position < 1 || position > Count())
        return nullptr;
    return entries_[static_cast<size_t>(position - 1)].Record;
}

clsFileXMLRef colFilesXML::Item(const QString& key) const {
    const int index = IndexOfKey(key);
    return index < 0 ? nullptr : entries_[static_cast<size_t>(index)].Record;
}

void colFilesXML::Remove(int32_t position) {
    if (position < 1 || position > Count())
        RaiseError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    entries_.erase(entries_.begin() + (position - 1));
}

void colFilesXML::Remove(const QString& key) {
    const int index = IndexOfKey(key);
    if (index < 0)
        RaiseError(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    entries_.erase(entries_.begin() + index);
}

void colFilesXML::Sort(int32_t ColumnBegin) {
    Sort(ColumnBegin, AscendingColumns());
}

void colFilesXML::Sort(int32_t ColumnBegin, bool ascending) {
    int32_t step = 0;
    try {
        step = 100;
        // Column 0 is the "not yet assigned" mark that the selection loop depends on, so every
        // record's column is reset before the first pass.
        for (const Entry& entry : entries_)
            entry.Record->Column = 0;

        step = 110;
        // Whether b comes strictly before a in the direction of the columns.
        const auto placesEarlier = [ascending](const clsFileXML& b, const clsFileXML& a) {
            if (ascending)
                return b.theYear < a.theYear || (b.theYear == a.theYear && b.PeriodKey < a.PeriodKey);
            return b.theYear > a.theYear || (b.theYear == a.theYear && b.PeriodKey > a.PeriodKey);
        };

        // The column is held in 64 bits so that going past the 32-bit range can be caught before
        // the value is stored in Column.
        int64_t column = ColumnBegin;
        // Worked example: ascending, ColumnBegin 3, records (2020,34), (2019,12), (2020,34). Pass
        // 1 gives column 3 to 2019/12. Pass 2 gives column 4 to both 2020/34 records. Pass 3 finds
        // no candidate and stops. There is one pass per distinct period, and each pass scans every
        // record twice.
        for (;;) {
            step = 120;
            clsFileXML* candidate = nullptr;
            for (const Entry& entry : entries_) {
                clsFileXML& record = *entry.Record;
                if (record.Column != 0)
                    continue;
                // The comparison is strict, so the first of several equal periods stays the
                // candidate. All of them get the same column anyway.
                if (!candidate || placesEarlier(record, *candidate))
                    candidate = &record;
            }
            if (!candidate)
                break;

            step = 130;
            // There is no column past the 32-bit range: a ColumnBegin that
            // near it gives nothing usable for this many periods.
            if (column > std::numeric_limits<int32_t>::max())
                RaiseError(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
            const int32_t year = candidate->theYear;
            const int32_t key = candidate->PeriodKey;
            for (const Entry& entry : entries_) {
                clsFileXML& record = *entry.Record;
                if (record.Column == 0 && record.theYear == year && record.PeriodKey == key)
                    record.Column = static_cast<int32_t>(column);
            }
            step = 140;
            ++column;
            // A column of 0 would read as "none assigned" and the loop would
            // never end; such a ColumnBegin gives nothing usable.
            if (column == 0)
                RaiseError(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
        }
    } catch (...) {
        // This handler also catches the RaiseError calls made inside the loop; the step value
        // tells whether the reset, the selection or the column check failed.
        ReRaiseError(CurrentError(step), QStringLiteral("AtrevoXML:colFilesXML.Sort"));
    }
}

}  // namespace nv
