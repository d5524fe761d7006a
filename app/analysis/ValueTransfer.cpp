/*
 * Fills the open workbook from one document's report. setHeader writes the period heading into row
 * 1 of each named sheet. setDatas walks the descriptor's "value" elements, selects each path in
 * the report's XML, and writes a text, a run of texts or a summed number into the document's
 * column. A summation loads the matching elements into a SumTable, filters it with the value's sum
 * text and adds the visible numbers. Both methods set a step number before each stage, so a caught
 * error is passed on with that stage, and SelectListSheet also leaves the chosen sheet in
 * state_.CurrentWorksheet.
 */
#include "app/analysis/ValueTransfer.h"

#include "app/analysis/NumberText.h"
#include "app/analysis/SumTable.h"
#include "app/descriptor/NumberConversion.h"
#include "common/ErrorHandling.h"
#include "common/TextPieces.h"
#include "common/Ui.h"
#include "common/XmlLoad.h"

#include <libxml/tree.h>

namespace nv {

namespace {

// This is the default of the "sum" lookup, so a missing sum attribute (a single value) can be told
// apart from an empty one (a sum without a filter).
const QString kAbsent = QStringLiteral("NETY");
constexpr int32_t kObjectNotSet = 91;   // "Object variable or With block variable not set"

// These are compared with the value's path after trimming and dropping one trailing "/", so only
// an exact text match picks the land or property columns.
const QString kLandTaxPath = QStringLiteral("/Файл/Документ/ЗемНалНД/СумПУ");
const QStringList kPropertyTaxPaths = {
    QStringLiteral("/Файл/Документ/ИмущНД/СумНалПУ/РасОбДеятРФ/РасОб/РасчНал"),
    QStringLiteral("/Файл/Документ/ИмущНД/СумНалПУ/РасОбДеятРФ/РасОб/НалПер"),
    QStringLiteral("/Файл/Документ/ИмущНД/СумНалПУ"),
};

// The attribute that a recipe requires; its absence is a failure of the run.
QString RequiredAttribute(const XmlNode& element, const QString& name) {
    const std::optional<QString> value = element.Attribute(name);
    if (!value)
        RaiseError(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return *value;
}

// An optional attribute that counts as the number 0 when it is missing.
QString AttributeOrZero(const XmlNode& element, const QString& name) {
    return element.Attribute(name).value_or(QStringLiteral("0"));
}

// This is used for summed elements without attributes, whose code and amount are child elements; a
// missing child is error 91, as a missing attribute is.
QString ChildText(const XmlNode& element, const QString& name) {
    const XmlNode child = element.SelectSingleNode(name);
    if (child.IsNull())
        RaiseError(kObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return child.Text();
}

// The report's document node; a record without a loaded report is error 424.
XmlNode ReportOf(const clsFileXML& document) {
    if (!document.DataXML)
        RaiseError(err::ObjectRequired, QStringLiteral("Object required"));
    return document.DataXML->DocumentNode();
}

// A report's text as the value of a cell. A text that would be taken as a
// formula keeps its leading "=" as text: a report file comes from outside and
// must not put formulas (links, web queries) into the workbook.
QString ReportTextValue(const QString& text) {
    // For example, "=1+1" becomes "'=1+1"; a text without a leading "=" passes unchanged.
    return text.startsWith(QLatin1Char('=')) ? QLatin1Char('\'') + text : text;
}

// A null node also counts as having no attributes, which sends it to ChildText.
bool HasNoAttributes(const XmlNode& element) { return element.Raw() == nullptr || element.Raw()->properties == nullptr; }

// The 32-bit integer of a text as a conversion to Long takes it: numeric
// text rounded half to even; anything else is a type mismatch.
int32_t ToLong(const QLocale& locale, const QString& text) {
    double value = 0;
    // rounded is left empty both by a text that LocaleNumber refuses and by a value that
    // RoundToInt32 cannot give.
    const std::optional<int32_t> rounded = LocaleNumber(locale, text, value) ? RoundToInt32(value) : std::nullopt;
    if (!rounded)
        RaiseError(err::TypeMismatch, QStringLiteral("Type mismatch"));
    return *rounded;
}

}  // namespace

QString DescriptorRowMissingText() { return QStringLiteral("Ошибка DESCLOAD: отсутствует ряд и динамика одновременно"); }

QString TagNotFoundText(const QString& filePath, const QString& path) {
    return QStringLiteral("Внимание! Требуемый тег не найден в декларации, результаты анализа могут быть неточны!") +
           kCrLf + kCrLf + QStringLiteral("Файл: ") + filePath + kCrLf + kCrLf + QStringLiteral("Тег: ") + kCrLf + path;
}

QString BadFilterText() { return QStringLiteral("Ошибка! Неправильно составлено условие отбора в файле конфигурации!"); }

// list is 1-based: with three sheet names, 1 to 3 are accepted, while 0 or 4 raise subscript out
// of range before any sheet is looked up.
Worksheet& ValueTransfer::SelectListSheet(int32_t list) {
    if (list < 1 || list > descriptor_.SheetNames.size())
        RaiseError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    state_.CurrentWorksheet = workbook_.Worksheets(descriptor_.SheetNames.at(list - 1));
    return *state_.CurrentWorksheet;
}

void ValueTransfer::setHeader(const clsFileXML& document) {
    int32_t step = 0;
    QString sheetName;
    try {
        step = 100;
        // For theYear 2021 the heading starts "2021г. " and ends with PeriodName; every sheet gets
        // the same text in row 1.
        const QString heading = QString::number(document.theYear) + QStringLiteral("г. ") + document.PeriodName;
        for (const QString& name : descriptor_.SheetNames) {
            step = 110;
            sheetName = name;
            state_.CurrentWorksheet = workbook_.Worksheets(name);
            step = 120;
            state_.CurrentWorksheet->Cells(1, document.Column) = heading;
        }
    } catch (...) {
        const ErrorInfo error = CurrentError(step);
        // Step 110 with subscript out of range means Worksheets did not find the sheet held in
        // sheetName, so only that case adds the sheet's name to the passed-on error.
        const QString extra = step == 110 && error.Number == err::SubscriptOutOfRange
                                  ? QStringLiteral("В шаблоне нет листа \"") + sheetName + QStringLiteral("\"!")
                                  : QString();
        ReRaiseError(error, QStringLiteral("AtrevoXML:frmMain.setHeader"), extra);
    }
}

void ValueTransfer::setDatas(const clsFileXML& document) {
    int32_t step = 0;
    try {
        step = 100;
        // rowStart moves down one after each dynamic value and row restarts from it, so dynamic
        // values interleave: with DynamicRow 10 and DynamicStep 3, the first writes rows 10, 13,
        // 16 and the second 11, 14, 17.
        int16_t rowStart = descriptor_.DynamicRow;
        int32_t row = descriptor_.DynamicRow;
        int32_t targetRow = 0;
        // The recipe comes from the descriptor node; the data each path selects comes from
        // ReportOf(document).
        const QList<XmlNode> values = document.nodeDesc.SelectNodes(QStringLiteral("value"));
        for (const XmlNode& value : values) {
            step = 110;
            QString path = mCommon::getAttributeText(QStringLiteral("path"), value, QString()).trimmed();
            const QString attr = mCommon::getAttributeText(QStringLiteral("attr"), value, QString()).trimmed();
            const QString rowText = mCommon::getAttributeText(QStringLiteral("row"), value, QString());
            // A row attribute makes the value a fixed cell. Without one the value needs dynamic
            // rows, and when DynamicRow is 0 the D1 message ends the whole call, leaving later
            // values unwritten.
            if (!rowText.isEmpty()) {
                double number = 0;
                if (LocaleNumber(state_.NumberLocale, rowText, number))
                    targetRow = ToLong(state_.NumberLocale, rowText);
            } else if (descriptor_.DynamicRow == 0) {
                CurrentUi().MsgBox(DescriptorRowMissingText(), mb::Critical | mb::OKOnly, DefaultMessageTitle());
                return;
            }
            step = 120;
            // list is converted for every value, before the empty-path skip, and a text that
            // ToLong refuses raises type mismatch.
            const int32_t list = ToLong(state_.NumberLocale,
                                        mCommon::getAttributeText(QStringLiteral("list"), value, QString()));
            const QString sum = mCommon::getAttributeText(QStringLiteral("sum"), value, kAbsent);

            step = 130;
            if (path.isEmpty())
                continue;
            if (path.endsWith(QLatin1Char('/')))
                path.chop(1);

            if (rowText.isEmpty()) {
                // Dynamic rows: each matching element one row further down.
                step = 140;
                // Matching elements go into cells DynamicStep rows apart; no match writes nothing
                // but still moves rowStart on.
                const QList<XmlNode> elements = ReportOf(document).SelectNodes(path);
                Worksheet& sheet = SelectListSheet(list);
                row = rowStart;
                for (const XmlNode& element : elements) {
                    step = 150;
                    sheet.Cells(row, document.Column) = ReportTextValue(mCommon::getAttributeText(attr, element, QString()));
                    row += descriptor_.DynamicStep;
                }
                ++rowStart;
            } else if (sum == kAbsent) {
                // A single value.
                step = 160;
                // A path with no match leaves the cell as it was.
                const XmlNode element = ReportOf(document).SelectSingleNode(path);
                if (element.IsNull())
                    continue;
                step = 170;
                SelectListSheet(list).Cells(targetRow, document.Column) =
                    ReportTextValue(mCommon::getAttributeText(attr, element, QString()));
            } else {
                // A sum over the matching elements.
                step = 180;
                const QList<XmlNode> elements = ReportOf(document).SelectNodes(path);
                QString summed;
                // rowOf turns one element into a SumTable row in the chosen column order. The
                // RequiredAttribute cases raise error 91 on a missing attribute, while the
                // AttributeOrZero cases count it as "0".
                std::function<QStringList(const XmlNode&)> rowOf;
                QStringList columns;
                // A non-empty sum is a filter over code and amount, and it takes precedence over
                // the path cases below.
                if (!sum.isEmpty()) {
                    columns = {QStringLiteral("kod_dohod"), QStringLiteral("sum_dohod")};
                    summed = QStringLiteral("sum_dohod");
                    rowOf = [](const XmlNode& e) -> QStringList {
                        if (HasNoAttributes(e))
                            return {ChildText(e, QStringLiteral("КодДоход")), ChildText(e, QStringLiteral("СумДоход"))};
                        return {RequiredAttribute(e, QStringLiteral("КодДоход")),
                                RequiredAttribute(e, QStringLiteral("СумДоход"))};
                    };
                } else if (path == kLandTaxPath) {
                    columns = {QStringLiteral("nal_ischisl")};
                    rowOf = [](const XmlNode& e) -> QStringList { return {RequiredAttribute(e, QStringLiteral("НалИсчисл"))}; };
                } else if (kPropertyTaxPaths.contains(path) && attr == QStringLiteral("СумНалИсчисл")) {
                    columns = {QStringLiteral("sumnalischisl")};
                    rowOf = [](const XmlNode& e) -> QStringList { return {RequiredAttribute(e, QStringLiteral("СумНалИсчисл"))}; };
                } else if (kPropertyTaxPaths.contains(path) && attr == QStringLiteral("НалИсчислПер")) {
                    columns = {QStringLiteral("nalischislper")};
                    rowOf = [](const XmlNode& e) -> QStringList { return {AttributeOrZero(e, QStringLiteral("НалИсчислПер"))}; };
                } else if (kPropertyTaxPaths.contains(path)) {
                    columns = {QStringLiteral("sumlgumen")};
                    rowOf = [](const XmlNode& e) -> QStringList { return {AttributeOrZero(e, QStringLiteral("СумЛгУмен"))}; };
                } else {
                    columns = {QStringLiteral("ischisleno")};
                    rowOf = [](const XmlNode& e) -> QStringList { return {RequiredAttribute(e, QStringLiteral("НалПУ"))}; };
                }
                // Without a filter the only column is summed; with one, sum_dohod is summed.
                if (summed.isEmpty())
                    summed = columns.front();

                step = 190;
                SumTable table(columns);
                for (const XmlNode& element : elements)
                    table.AddRow(rowOf(element));
                step = 200;
                // A filter that cannot be parsed or that names another column shows F1 and ends
                // the call, so later values are not written.
                if (!sum.isEmpty() && !table.SetFilter(sum)) {
                    CurrentUi().MsgBox(BadFilterText(), mb::Critical | mb::OKOnly, DefaultMessageTitle());
                    return;
                }
                step = 210;
                double total = 0;
                // When no row passes, W1 is shown, but a total of 0 is still written.
                if (table.VisibleCount() == 0)
                    CurrentUi().MsgBox(TagNotFoundText(document.FilePathAndName, path), mb::Exclamation | mb::OKOnly,
                                       DefaultMessageTitle());
                for (QString text : table.VisibleValues(summed)) {
                    // When the decimal point is not a dot, "12.5" becomes "12,5" before parsing;
                    // texts that LocaleNumber refuses add nothing, so of "12.5", "x" and "3" only
                    // the two numbers count.
                    if (!state_.DecimalPointIsDot)
                        text.replace(QLatin1Char('.'), QLatin1Char(','));
                    double number = 0;
                    if (LocaleNumber(state_.NumberLocale, text, number))
                        total += number;
                }
                step = 220;
                // The total goes into the value's fixed row as a number, not as text.
                SelectListSheet(list).Cells(targetRow, document.Column) = total;
            }
        }
    } catch (...) {
        // Any failure, including ToLong's type mismatch, is passed on with the step last reached.
        ReRaiseError(CurrentError(step), QStringLiteral("AtrevoXML:frmMain.setDatas"));
    }
}

}  // namespace nv
