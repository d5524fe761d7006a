#pragma once
// The ordered, keyed collection of analysed documents (the main window's
// Documents). Positions are 1-based, keys are optional strings compared
// without regard to case, insertion order is kept; it owns its records.
//
//   Add(key)          new empty record appended under key (no key when empty);
//                     a key already present raises error 457
//   Item(pos | key)   the record, or null for a missing position or key
//   Count()
//   Remove(pos | key) raises error 9 (position) / 5 (key) when not present
//   for (auto& rec : docs)  records in insertion order
//   Sort(ColumnBegin) assigns each distinct (theYear, PeriodKey) one worksheet
//                     column, from ColumnBegin on, in period order (direction:
//                     AscendingColumns()); equal periods share a column; the
//                     collection's order is left as it is.

#include "app/intake/clsFileXML.h"

#include <QString>
#include <cstdint>
#include <vector>

namespace nv {

class colFilesXML {
public:
    struct Entry {
        QString Key;   // "" when added without a key
        clsFileXMLRef Record;
    };

    clsFileXMLRef Add(const QString& sKey = {});
    clsFileXMLRef Item(int32_t position) const;
    clsFileXMLRef Item(const QString& key) const;
    int32_t Count() const { return static_cast<int32_t>(entries_.size()); }
    void Remove(int32_t position);
    void Remove(const QString& key);

    void Sort(int32_t ColumnBegin);
    void Sort(int32_t ColumnBegin, bool ascending);

    // Enumeration in insertion order: yields clsFileXMLRef.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = clsFileXMLRef;
        using difference_type = std::ptrdiff_t;
        using pointer = const clsFileXMLRef*;
        using reference = const clsFileXMLRef&;
        const_iterator() = default;
        explicit const_iterator(std::vector<Entry>::const_iterator it) : it_(it) {}
        reference operator*() const { return it_->Record; }
        pointer operator->() const { return &it_->Record; }
        const_iterator& operator++() { ++it_; return *this; }
        const_iterator operator++(int) { auto copy = *this; ++it_; return copy; }
        bool operator==(const const_iterator& other) const { return it_ == other.it_; }
    private:
        std::vector<Entry>::const_iterator it_;
    };
    const_iterator begin() const { return const_iterator(entries_.begin()); }
    const_iterator end() const { return const_iterator(entries_.end()); }

private:
    int IndexOfKey(const QString& key) const;

    std::vector<Entry> entries_;
};

using colFilesXMLRef = std::shared_ptr<colFilesXML>;

}  // namespace nv
