/*
 * Reads the header of a tax report from a parsed XML document into a ReportHeader, or returns
 * nothing and puts a Russian reason into why. The checks run in order: the root element's name, a
 * Документ element with a non-empty КНД, a numeric year from 1990 to 2100, a taxpayer block, and
 * finally an INN and a name for that taxpayer. Every attribute is read through Attr, so a missing
 * node or attribute reads as an empty string and every value is trimmed. why is written only on
 * refusal.
 */
#include "norvikw/ReportHeader.h"

namespace nv::norvikw {

namespace {

// A null node or an absent attribute gives an empty string, so callers can look up attributes of
// nodes that may not exist without checking each one first.
QString Attr(const XmlNode& node, const char16_t* name) {
    return node ? node.Attribute(QString::fromUtf16(name)).value_or(QString()).trimmed() : QString();
}

}  // namespace

std::optional<ReportHeader> ReadReportHeader(const XmlDocumentRef& report, QString& why) {
    // A null document reference gives a null node, which the next check refuses as a wrong root.
    const XmlNode root = report ? report->DocumentElement() : XmlNode();
    if (!root || root.NodeName() != QStringLiteral("Файл")) {
        why = QStringLiteral("корневой элемент не \"Файл\"");
        return std::nullopt;
    }
    const XmlNode document = root.SelectSingleNode(QStringLiteral("Документ"));
    ReportHeader h;
    // FileId is taken as it is and never checked, so it may be empty.
    h.FileId = Attr(root, u"ИдФайл");
    h.Knd = Attr(document, u"КНД");
    if (!document || h.Knd.isEmpty()) {
        why = QStringLiteral("нет элемента \"Документ\" с кодом формы КНД");
        return std::nullopt;
    }
    h.PeriodCode = Attr(document, u"Период");
    bool yearIsNumber = false;
    // toInt leaves yearIsNumber false for empty or non-numeric text such as "2021г". Text like "
    // 2021 " passes because Attr has already trimmed it.
    h.Year = Attr(document, u"ОтчетГод").toInt(&yearIsNumber);
    if (!yearIsNumber || h.Year < 1990 || h.Year > 2100) {
        why = QStringLiteral("нет отчетного года");
        return std::nullopt;
    }
    h.Correction = Attr(document, u"НомКорр");
    h.TaxOffice = Attr(document, u"КодНО");
    const XmlNode legal = document.SelectSingleNode(QStringLiteral("СвНП/НПЮЛ"));
    const XmlNode natural = document.SelectSingleNode(QStringLiteral("СвНП/НПФЛ"));
    // When both НПЮЛ and НПФЛ are present, the organisation wins and the person block is ignored.
    if (legal) {
        h.Legal = true;
        h.OrgName = Attr(legal, u"НаимОрг");
        h.Inn = Attr(legal, u"ИННЮЛ");
        h.Kpp = Attr(legal, u"КПП");
    } else if (natural) {
        h.Legal = false;
        h.Inn = Attr(natural, u"ИННФЛ");
        // If ФИО is missing, all three name fields stay empty, and the empty Surname then refuses
        // the report below.
        const XmlNode fio = natural.SelectSingleNode(QStringLiteral("ФИО"));
        h.Surname = Attr(fio, u"Фамилия");
        h.Name = Attr(fio, u"Имя");
        h.Patronymic = Attr(fio, u"Отчество");
    } else {
        why = QStringLiteral("нет сведений о налогоплательщике (СвНП)");
        return std::nullopt;
    }
    // Kpp, Name and Patronymic may stay empty; only the INN and the organisation name or the
    // surname are required.
    if (h.Inn.isEmpty() || (h.Legal && h.OrgName.isEmpty()) || (!h.Legal && h.Surname.isEmpty())) {
        why = QStringLiteral("нет ИНН или наименования налогоплательщика");
        return std::nullopt;
    }
    return h;
}

}  // namespace nv::norvikw
