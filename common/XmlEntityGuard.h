#pragma once
// The guard against entity amplification of one parse.
//
// Entities stay references in the tree, and whoever reads the text expands
// them. The parser bounds nested expansion (a "billion laughs" file is
// refused) but not many references to one large entity, so the parse counts
// the text all references of the document stand for and is stopped when it
// exceeds a free allowance plus a factor times the bytes read.

#include <libxml/entities.h>
#include <libxml/tree.h>

#include <QHash>
#include <QtGlobal>

namespace nv {

class XmlEntityGuard {
public:
    static constexpr qint64 kFreeExpansion = 1000000;
    static constexpr qint64 kExpansionFactor = 5;

    // The length of the text an entity stands for (its parsed replacement,
    // nested references included); 0 for anything but an internal entity.
    qint64 EntityTextSize(const xmlEntity* entity);

    // Counts chars more text standing behind references; true once the
    // count passes the allowance for bytesRead bytes of source.
    bool Expand(qint64 chars, qint64 bytesRead);

private:
    static constexpr qint64 kSizeCeiling = qint64(1) << 50;   // keeps the sums from overflowing

    qint64 NodeListTextSize(const xmlNode* first);

    qint64 expandedChars_ = 0;
    QHash<const xmlEntity*, qint64> entitySizes_;
};

}  // namespace nv
