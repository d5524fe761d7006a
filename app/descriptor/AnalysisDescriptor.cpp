/*
 * Reads the analysis descriptor XML from the program folder and answers lookups on it.
 * LoadDescriptor fills the template path, start column, sheet names, macro, dynamic row settings
 * and sort direction, and keeps the parsed document. Formats, FindPeriod and both FindFormat
 * overloads read that document and give empty results while none is loaded.
 */
#include "app/descriptor/AnalysisDescriptor.h"

#include "app/descriptor/ListText.h"
#include "app/descriptor/NumberConversion.h"
#include "app/descriptor/ProgramFolder.h"
#include "app/descriptor/RegimeSuffix.h"
#include "app/descriptor/SortDirection.h"
#include "app/descriptor/YearIndex.h"
#include "common/NVFiles.h"
#include "common/XmlLoad.h"

using nv::mCommon::getAttributeText;
using nv::mCommon::xmlLoad;

namespace nv {

namespace {
const QString kRequired = QStringLiteral("required");
const QString kNotFound = QStringLiteral("не найдено");
}  // namespace

bool AnalysisDescriptor::LoadDescriptor(const QString& regimeSuffix) {
    try {
        // Reset first, so a descriptor without a numeric "dynamic" leaves 0.
        DynamicRow = 0;

        const QString folder = ProgramFolder();
        XmlDocumentRef dom;
        QString report;
        // The descriptor's name depends on the regime suffix, and it is found in the folder
        // whatever its letter case.
        const bool loaded = xmlLoad(FindFileNoCase(folder, DescriptorFileName(regimeSuffix)), dom, report);
        // On a failed load the document is dropped, so the lookups return nothing rather than
        // answers from an earlier descriptor.
        DescriptorDom = loaded ? dom : nullptr;
        if (!loaded)
            return false;

        const XmlNode root = DescriptorDom->SelectSingleNode(QStringLiteral("desc_load"));

        const QString fileXls = getAttributeText(QStringLiteral("file_xls"), root, QString());
        // Read only for the plain regime and only while BatchTemplate still equals "required"; a
        // missing attribute also gives kNotFound.
        if (regimeSuffix.isEmpty() && BatchTemplate == kRequired) {
            // An empty name would read as "no batch run"; treat it as the missing one.
            const QString batch = getAttributeText(QStringLiteral("file_xls_new"), root, kNotFound);
            BatchTemplate = batch.isEmpty() ? kNotFound : batch;
        }
        // Set before any check, so TemplatePath holds this value even when the load fails below.
        TemplatePath = FindFileNoCase(folder, fileXls);

        const auto columnBegin = RoundToInt32(Val(getAttributeText(QStringLiteral("column_begin"), root, QString())));
        if (!columnBegin)
            return false;   // beyond 32 bits: the conversion overflows
        ColumnBegin = *columnBegin;

        SheetNames = SplitList(getAttributeText(QStringLiteral("lists"), root, QString()), u';');
        MacroName = getAttributeText(QStringLiteral("macros"), root, QString());

        const QString dynamic = getAttributeText(QStringLiteral("dynamic"), root, QString());
        // Text that is absent or not numeric leaves the reset row; a number outside 16 bits fails
        // the load.
        if (IsNumeric(dynamic)) {
            const auto row = ToInt16(dynamic);
            if (!row)
                return false;
            DynamicRow = *row;
        }
        const QString dynamicOffset = getAttributeText(QStringLiteral("dynamic_offset"), root, QString());
        if (IsNumeric(dynamicOffset)) {
            // Without a numeric "dynamic_offset", DynamicStep keeps the value it had.
            const auto step = ToInt16(dynamicOffset);
            if (!step)
                return false;
            DynamicStep = *step;
        }

        SetAscendingColumns(true);
        // Ascending unless the attribute is exactly "0"; the default "net" differs from "0", so a
        // missing attribute means ascending.
        if (getAttributeText(QStringLiteral("sort_order"), root, QStringLiteral("net")) == QStringLiteral("0"))
            SetAscendingColumns(false);

        // These checks come after every field is set, so a descriptor refused here still leaves
        // its values in the members.
        if (ColumnBegin < 1)
            return false;
        if (SheetNames.isEmpty())
            return false;
        if (fileXls.isEmpty())
            return false;
        if (!mNVFiles::IsFileExists(TemplatePath))
            return false;
        return true;
    } catch (...) {
        // Any exception while loading or reading ends as a plain false.
        return false;
    }
}

QList<XmlNode> AnalysisDescriptor::Formats() const {
    if (!DescriptorDom)
        return {};
    return DescriptorDom->SelectNodes(QStringLiteral("desc_load/format"));
}

std::optional<DescriptorPeriod> AnalysisDescriptor::FindPeriod(const QString& code) const {
    if (!DescriptorDom)
        return std::nullopt;
    // Compared here rather than built into a path: a code read from a report
    // may hold quotes that would break the expression.
    const QList<XmlNode> items = DescriptorDom->SelectNodes(QStringLiteral("desc_load/periods/item"));
    // A linear scan in document order; the first item with an equal code wins.
    for (const XmlNode& item : items) {
        if (item.Attribute(QStringLiteral("code")) == code) {
            DescriptorPeriod period;
            period.Item = item;
            period.Name = getAttributeText(QStringLiteral("name"), item, QString());
            period.KeyText = getAttributeText(QStringLiteral("key"), item, QString());
            // Name and key are empty when their attributes are missing.
            return period;
        }
    }
    return std::nullopt;
}

XmlNode AnalysisDescriptor::FindFormat(const QString& knd, const QString& version) const {
    // Both knd and version must match exactly; an empty XmlNode means no format matched.
    for (const XmlNode& format : Formats()) {
        if (getAttributeText(QStringLiteral("knd"), format, QString()) == knd &&
            getAttributeText(QStringLiteral("version"), format, QString()) == version)
            return format;
    }
    return {};
}

XmlNode AnalysisDescriptor::FindFormat(const QString& knd, const QString& periodCode, int32_t year) const {
    for (const XmlNode& format : Formats()) {
        if (getAttributeText(QStringLiteral("knd"), format, QString()) != knd)
            continue;
        // For example, periods="21,31" and years="1,2" match code "31" when YearOfIndex of 1 or 2
        // equals year. Indexes that do not convert to a 32-bit number are skipped.
        const QStringList periods = SplitList(getAttributeText(QStringLiteral("periods"), format, QString()), u',');
        if (!periods.contains(periodCode))
            continue;
        const QStringList years = SplitList(getAttributeText(QStringLiteral("years"), format, QString()), u',');
        for (const QString& index : years) {
            const auto n = ToInt32(index);
            if (n && YearOfIndex(*n) == year)
                return format;
        }
    }
    return {};
}

}  // namespace nv
