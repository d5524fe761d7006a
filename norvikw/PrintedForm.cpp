/*
 * Renders a parsed tax report as one HTML string. PrintedFormHtml writes the heading (the form
 * title picked by FormTitle from the КНД, the taxpayer from СвНП, and the year, period, correction
 * and date). If the document has a Баланс or ФинРез element, it then emits StatementTable rows
 * driven by the fixed line lists kBalance and kIncome. Otherwise it dumps the document's elements
 * through the recursive Sections. Every value taken from the report passes through Esc before it
 * enters the markup.
 */
#include "norvikw/PrintedForm.h"

#include <vector>

namespace nv::norvikw {

namespace {

// One row of a statement form. The path is resolved relative to the section element, and the code
// is printed beside the caption.
struct Line {
    const char16_t* path;      // below Баланс or ФинРез
    const char16_t* code;
    const char16_t* caption;
};

// Rows appear in this order. Each section total follows its items (1100 after 1110…1190), and the
// sheet total follows the sections. A row whose path is absent from the report is left out.
const std::vector<Line> kBalance = {
    {u"Актив/ВнеОбА/НематАкт", u"1110", u"Нематериальные активы"},
    {u"Актив/ВнеОбА/РезИсслРазр", u"1120", u"Результаты исследований и разработок"},
    {u"Актив/ВнеОбА/ОснСр", u"1150", u"Основные средства"},
    {u"Актив/ВнеОбА/ДохВлМатЦен", u"1160", u"Доходные вложения в материальные ценности"},
    {u"Актив/ВнеОбА/ФинВлож", u"1170", u"Финансовые вложения"},
    {u"Актив/ВнеОбА/ОтлНалАкт", u"1180", u"Отложенные налоговые активы"},
    {u"Актив/ВнеОбА/ПрочВнеОбА", u"1190", u"Прочие внеоборотные активы"},
    {u"Актив/ВнеОбА", u"1100", u"Итого по разделу I"},
    {u"Актив/ОбА/Запасы", u"1210", u"Запасы"},
    {u"Актив/ОбА/НДСПриобрЦен", u"1220", u"Налог на добавленную стоимость по приобретенным ценностям"},
    {u"Актив/ОбА/ДебЗад", u"1230", u"Дебиторская задолженность"},
    {u"Актив/ОбА/ФинВлож", u"1240", u"Финансовые вложения (за исключением денежных эквивалентов)"},
    {u"Актив/ОбА/ДенежнСр", u"1250", u"Денежные средства и денежные эквиваленты"},
    {u"Актив/ОбА/ПрочОбА", u"1260", u"Прочие оборотные активы"},
    {u"Актив/ОбА", u"1200", u"Итого по разделу II"},
    {u"Актив", u"1600", u"БАЛАНС (актив)"},
    {u"Пассив/КапРез/УставКапитал", u"1310", u"Уставный капитал"},
    {u"Пассив/КапРез/СобствАкции", u"1320", u"Собственные акции, выкупленные у акционеров"},
    {u"Пассив/КапРез/ПереоцВнеОбА", u"1340", u"Переоценка внеоборотных активов"},
    {u"Пассив/КапРез/ДобКапитал", u"1350", u"Добавочный капитал (без переоценки)"},
    {u"Пассив/КапРез/РезКапитал", u"1360", u"Резервный капитал"},
    {u"Пассив/КапРез/НераспПриб", u"1370", u"Нераспределенная прибыль (непокрытый убыток)"},
    {u"Пассив/КапРез", u"1300", u"Итого по разделу III"},
    {u"Пассив/ДолгосрОбяз/ЗаемСредств", u"1410", u"Заемные средства"},
    {u"Пассив/ДолгосрОбяз/ОтложНалОбяз", u"1420", u"Отложенные налоговые обязательства"},
    {u"Пассив/ДолгосрОбяз/ОценОбяз", u"1430", u"Оценочные обязательства"},
    {u"Пассив/ДолгосрОбяз/ПрочОбяз", u"1450", u"Прочие обязательства"},
    {u"Пассив/ДолгосрОбяз", u"1400", u"Итого по разделу IV"},
    {u"Пассив/КраткосрОбяз/ЗаемСредств", u"1510", u"Заемные средства"},
    {u"Пассив/КраткосрОбяз/КредитЗадолж", u"1520", u"Кредиторская задолженность"},
    {u"Пассив/КраткосрОбяз/ДоходБудущ", u"1530", u"Доходы будущих периодов"},
    {u"Пассив/КраткосрОбяз/ОценОбяз", u"1540", u"Оценочные обязательства"},
    {u"Пассив/КраткосрОбяз/ПрочОбяз", u"1550", u"Прочие обязательства"},
    {u"Пассив/КраткосрОбяз", u"1500", u"Итого по разделу V"},
    {u"Пассив", u"1700", u"БАЛАНС (пассив)"},
};

// The income statement rows, in printed order. The paths are direct children of ФинРез.
const std::vector<Line> kIncome = {
    {u"Выруч", u"2110", u"Выручка"},
    {u"СебестПрод", u"2120", u"Себестоимость продаж"},
    {u"ВаловаяПрибыль", u"2100", u"Валовая прибыль (убыток)"},
    {u"КомРасход", u"2210", u"Коммерческие расходы"},
    {u"УпрРасход", u"2220", u"Управленческие расходы"},
    {u"ПрибПрод", u"2200", u"Прибыль (убыток) от продаж"},
    {u"ДоходОтУчаст", u"2310", u"Доходы от участия в других организациях"},
    {u"ПроцПолуч", u"2320", u"Проценты к получению"},
    {u"ПроцУпл", u"2330", u"Проценты к уплате"},
    {u"ПрочДоход", u"2340", u"Прочие доходы"},
    {u"ПрочРасход", u"2350", u"Прочие расходы"},
    {u"ПрибУбДоНал", u"2300", u"Прибыль (убыток) до налогообложения"},
    {u"НалПриб", u"2410", u"Налог на прибыль"},
    {u"ТекНалПриб", u"2411", u"в т.ч. текущий налог на прибыль"},
    {u"ОтлНалПриб", u"2412", u"отложенный налог на прибыль"},
    {u"ЧистПрибУб", u"2400", u"Чистая прибыль (убыток)"},
    {u"СовФинРез", u"2500", u"Совокупный финансовый результат периода"},
};

// Returns an empty string when the attribute is absent, so a missing value prints as an empty
// cell.
QString Attr(const XmlNode& node, const QString& name) { return node.Attribute(name).value_or(QString()); }

// Escapes &, <, > and ", so report text cannot break the markup.
QString Esc(const QString& text) { return text.toHtmlEscaped(); }

// Only these three КНД codes get a specific title. Any other code, including an empty one, gets
// the generic title.
QString FormTitle(const QString& knd) {
    if (knd == QStringLiteral("0710099"))
        return QStringLiteral("Бухгалтерская (финансовая) отчетность");
    if (knd == QStringLiteral("1151001"))
        return QStringLiteral("Налоговая декларация по налогу на добавленную стоимость");
    if (knd == QStringLiteral("1151006"))
        return QStringLiteral("Налоговая декларация по налогу на прибыль организаций");
    return QStringLiteral("Налоговая отчетность");
}

// Builds one bordered table. The name and code columns come first, then one column per header. For
// every line found in the section, the cells are the attributes named in columns, in the same
// order.
QString StatementTable(const XmlNode& section, const std::vector<Line>& lines, const QStringList& columns,
                       const QStringList& headers) {
    QString html = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\"><tr>"
                                  "<th>Наименование показателя</th><th>Код</th>");
    for (const QString& h : headers)
        html += QStringLiteral("<th>") + Esc(h) + QStringLiteral("</th>");
    html += QStringLiteral("</tr>");
    for (const Line& line : lines) {
        // If the line's element is not in the report, the whole row is skipped, not printed empty.
        const XmlNode node = section.SelectSingleNode(QString::fromUtf16(line.path));
        if (!node)
            continue;
        // A code counts as a total when its last and third characters are both '0'. For example,
        // 1100 and 2500 qualify and are bolded, while 1110 (third '1') and 2411 (last '1') do not.
        // All codes in the lists have four characters, so at(2) is always in range.
        const bool total = QString::fromUtf16(line.code).endsWith(u'0') && QString::fromUtf16(line.code).at(2) == u'0';
        html += QStringLiteral("<tr><td>%1%2%3</td><td align=\"center\">%4</td>")
                    .arg(total ? QStringLiteral("<b>") : QString(), Esc(QString::fromUtf16(line.caption)),
                         total ? QStringLiteral("</b>") : QString(), QString::fromUtf16(line.code));
        for (const QString& column : columns)
            html += QStringLiteral("<td align=\"right\">") + Esc(Attr(node, column)) + QStringLiteral("</td>");
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table>");
}

// Generic dump for forms without statement tables. Each child element gets a heading and a
// two-column table of its attributes; then its own children follow, in document order.
void Sections(const XmlNode& node, int depth, QString& html) {
    for (const XmlNode& child : node.ChildElements()) {
        const QString name = child.NodeName();
        // At the top level, the taxpayer block is skipped because the heading already shows it.
        // The signer block is skipped as well.
        if (depth == 0 && (name == QStringLiteral("СвНП") || name == QStringLiteral("Подписант")))
            continue;
        // Nesting maps to heading sizes: depth 0 becomes h3, depth 1 becomes h4, and depth 3 or
        // more is capped at h6.
        const int level = std::min(depth + 3, 6);
        html += QStringLiteral("<h%1>%2</h%1>").arg(level).arg(Esc(name));
        // Only attributes become rows. An element's own text content is not printed.
        const QList<XmlNode> attributes = child.SelectNodes(QStringLiteral("@*"));
        if (!attributes.isEmpty()) {
            html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                                   "<tr><th>Показатель</th><th>Значение</th></tr>");
            for (const XmlNode& a : attributes)
                html += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td></tr>").arg(Esc(a.NodeName()), Esc(a.Text()));
            html += QStringLiteral("</table>");
        }
        // Children are still written at depth 12, but their descendants are not visited. This
        // bounds the recursion at thirteen levels below Документ.
        if (depth < 12)
            Sections(child, depth + 1, html);
    }
}

}  // namespace

// If the root has no Документ child, the result is only the generic title with an empty КНД and
// nothing below it.
QString PrintedFormHtml(const XmlDocumentRef& report) {
    const XmlNode root = report->DocumentElement();
    const XmlNode document = root.SelectSingleNode(QStringLiteral("Документ"));
    const QString knd = document ? Attr(document, QStringLiteral("КНД")) : QString();
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"></head><body>");
    html += QStringLiteral("<h2>%1</h2><p>Форма по КНД %2</p>").arg(Esc(FormTitle(knd)), Esc(knd));
    if (document) {
        const XmlNode legal = document.SelectSingleNode(QStringLiteral("СвНП/НПЮЛ"));
        const XmlNode natural = document.SelectSingleNode(QStringLiteral("СвНП/НПФЛ"));
        // kpp stays empty for a natural person, so the KPP part of the heading is omitted.
        QString taxpayer, inn, kpp;
        if (legal) {
            taxpayer = Attr(legal, QStringLiteral("НаимОрг"));
            inn = Attr(legal, QStringLiteral("ИННЮЛ"));
            kpp = Attr(legal, QStringLiteral("КПП"));
        } else if (natural) {
            const XmlNode fio = natural.SelectSingleNode(QStringLiteral("ФИО"));
            // Surname, name and patronymic are joined with spaces and trimmed, so an absent
            // patronymic leaves no trailing space.
            if (fio)
                taxpayer = QStringList{Attr(fio, QStringLiteral("Фамилия")), Attr(fio, QStringLiteral("Имя")),
                                       Attr(fio, QStringLiteral("Отчество"))}.join(u' ').trimmed();
            inn = Attr(natural, QStringLiteral("ИННФЛ"));
        }
        html += QStringLiteral("<p>Налогоплательщик: <b>%1</b><br>ИНН: %2").arg(Esc(taxpayer), Esc(inn));
        if (!kpp.isEmpty())
            html += QStringLiteral(" КПП: ") + Esc(kpp);
        html += QStringLiteral("<br>Отчетный год: %1, период (код): %2, номер корректировки: %3, дата: %4</p>")
                    .arg(Esc(Attr(document, QStringLiteral("ОтчетГод"))), Esc(Attr(document, QStringLiteral("Период"))),
                         Esc(Attr(document, QStringLiteral("НомКорр"))), Esc(Attr(document, QStringLiteral("ДатаДок"))));
        const XmlNode balance = document.SelectSingleNode(QStringLiteral("Баланс"));
        const XmlNode income = document.SelectSingleNode(QStringLiteral("ФинРез"));
        // The choice depends on which elements are present, not on the КНД. Any form with a Баланс
        // or ФинРез gets only the statement tables; all its other sections are not printed.
        if (balance || income) {
            if (balance) {
                html += QStringLiteral("<h3>Бухгалтерский баланс</h3>");
                html += StatementTable(balance, kBalance,
                                       {QStringLiteral("СумОтч"), QStringLiteral("СумПрдщ"), QStringLiteral("СумПрдшв")},
                                       {QStringLiteral("На отчетную дату"), QStringLiteral("На 31 декабря предыдущего года"),
                                        QStringLiteral("На 31 декабря года, предшествующего предыдущему")});
            }
            if (income) {
                html += QStringLiteral("<h3>Отчет о финансовых результатах</h3>");
                html += StatementTable(income, kIncome, {QStringLiteral("СумОтч"), QStringLiteral("СумПред")},
                                       {QStringLiteral("За отчетный период"),
                                        QStringLiteral("За аналогичный период предыдущего года")});
            }
        } else {
            // The fallback for every form without statement sections.
            Sections(document, 0, html);
        }
    }
    return html + QStringLiteral("</body></html>");
}

}  // namespace nv::norvikw
