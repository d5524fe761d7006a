/*
 * Measures the text that internal entities stand for and keeps one parse's running total of
 * expanded text. EntityTextSize and NodeListTextSize call each other and remember each entity's
 * size. Expand adds to the total and compares it with the allowance.
 */
#include "common/XmlEntityGuard.h"

namespace nv {

qint64 XmlEntityGuard::EntityTextSize(const xmlEntity* entity) {
    if (entity == nullptr || entity->type != XML_ENTITY_DECL)
        return 0;
    if (auto known = entitySizes_.constFind(entity); known != entitySizes_.cend())
        return *known;
    // The 0 is stored before the recursion, so an entity that reaches itself reads 0 instead of
    // recursing without end. The real size then overwrites it.
    entitySizes_.insert(entity, 0);   // a reference loop adds nothing
    const qint64 size = entity->children ? NodeListTextSize(entity->children) : entity->length;
    entitySizes_.insert(entity, size);
    return size;
}

qint64 XmlEntityGuard::NodeListTextSize(const xmlNode* first) {
    qint64 size = 0;
    for (const xmlNode* node = first; node != nullptr && size < kSizeCeiling; node = node->next) {
        switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE: size += xmlStrlen(node->content); break;
        case XML_ELEMENT_NODE: size += NodeListTextSize(node->children); break;
        // In an entity reference node, children points at the entity's declaration, which is why
        // the node is cast to xmlEntity.
        case XML_ENTITY_REF_NODE: size += EntityTextSize(reinterpret_cast<const xmlEntity*>(node->children)); break;
        default: break;
        }
    }
    return qMin(size, kSizeCeiling);
}

bool XmlEntityGuard::Expand(qint64 chars, qint64 bytesRead) {
    expandedChars_ = qMin(expandedChars_ + chars, kSizeCeiling);
    return expandedChars_ > kFreeExpansion + kExpansionFactor * bytesRead;
}

}  // namespace nv
