/*
 * Builds the SQL list of form codes from a regime's descriptor, read afresh on each call. Each
 * format's knd is quoted, and two codes add their alternatives; the list is then closed, or
 * replaced by "(0)".
 */
#include "app/descriptor/FormCodeList.h"

#include "app/descriptor/RegimeDescriptorFile.h"
#include "common/XmlLoad.h"

using nv::mCommon::getAttributeText;

namespace nv {

QString FormCodeList(uint8_t regime) {
    const XmlDocumentRef dom = LoadRegimeDescriptor(regime);
    if (!dom)
        return QStringLiteral("(0)");

    QString list = QStringLiteral("(");
    const QList<XmlNode> formats = dom->SelectNodes(QStringLiteral("desc_load/format"));
    for (const XmlNode& format : formats) {
        // Quotes doubled: the code goes into an SQL literal.
        const QString knd = getAttributeText(QStringLiteral("knd"), format, QString()).replace(u'\'', QStringLiteral("''"));
        if (knd == QStringLiteral("1151006"))
            list += QStringLiteral("'1151006','1151006.1',");
        else if (knd == QStringLiteral("1151001"))
            list += QStringLiteral("'1151001','1151001/1',");
        else if (!knd.isEmpty())
            list += QStringLiteral("'") + knd + QStringLiteral("',");
    }
    // Only the opening "(" remains when no format gave a non-empty code, for example when the
    // descriptor has no format elements at all.
    if (list.size() == 1)
        return QStringLiteral("(0)");   // no form code: a list that matches nothing
    // Drops the trailing comma that every appended entry ends with: "('1151006','1151006.1',"
    // becomes "('1151006','1151006.1'".
    list.chop(1);
    return list + QStringLiteral(")");
}

}  // namespace nv
