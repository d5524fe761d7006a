/*
 * Loads a regime's descriptor on each call; when the load fails, it shows the parse report through
 * the current UI and gives nullptr.
 */
#include "app/descriptor/RegimeDescriptorFile.h"

#include "app/descriptor/ProgramFolder.h"
#include "app/descriptor/RegimeSuffix.h"
#include "common/Ui.h"
#include "common/XmlLoad.h"

namespace nv {

XmlDocumentRef LoadRegimeDescriptor(uint8_t regime) {
    // The name is lower case because ProgramFilePath finds, for example, "DescLoad_usn.xml"
    // whatever its case.
    const QString path = ProgramFilePath(QStringLiteral("descload") + RegimeSuffix(regime) + QStringLiteral(".xml"));
    XmlDocumentRef dom;
    QString report;
    if (!mCommon::xmlLoad(path, dom, report)) {
        CurrentUi().MsgBox(QStringLiteral("Ошибка загрузки XML! Файл: ") + path + QStringLiteral(", ошибка: ") + report,
                           mb::OKOnly, QString());
        return nullptr;
    }
    return dom;
}

}  // namespace nv
