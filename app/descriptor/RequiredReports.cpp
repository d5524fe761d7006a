/*
 * Lists the reports the risk assessment requires. Each format's priority and years lists are read
 * pairwise by position, and entries with priority 2 that suit the taxpayer's KPP status are
 * appended. Any error is caught and shown together with the step reached.
 */
#include "app/descriptor/RequiredReports.h"

#include "app/descriptor/ListText.h"
#include "app/descriptor/NumberConversion.h"
#include "app/descriptor/RegimeDescriptorFile.h"
#include "app/descriptor/YearIndex.h"
#include "common/ErrorInfo.h"
#include "common/Ui.h"
#include "common/XmlLoad.h"

using nv::mCommon::getAttributeText;

namespace nv {

namespace {
// The form of an individual's income declaration: required only of taxpayers
// without a KPP, and of them only.
const QString kIndividualForm = QStringLiteral("1151020");
}  // namespace

void inform_make(uint8_t regime, const QString& kppLabel, QStringList& RequiredReports) {
    // step records how far the work got; the catch passes it to CurrentError, and the message
    // shows the resulting e.Line.
    int32_t step = 0;
    try {
        step = 100;
        const XmlDocumentRef dom = LoadRegimeDescriptor(regime);
        if (!dom)
            return;
        const bool hasKpp = !kppLabel.isEmpty();
        step = 120;
        const QList<XmlNode> formats = dom->SelectNodes(QStringLiteral("desc_load/format"));
        for (const XmlNode& format : formats) {
            step = 130;
            const QString knd = getAttributeText(QStringLiteral("knd"), format, QString());
            const QString note = getAttributeText(QStringLiteral("note"), format, QString());
            const QStringList priority = SplitList(getAttributeText(QStringLiteral("priority"), format, QString()), u',');
            const QStringList years = SplitList(getAttributeText(QStringLiteral("years"), format, QString()), u',');
            for (qsizetype i = 0; i < years.size(); ++i) {
                step = 140;
                // priority and years are paired by position; a priority list shorter than years
                // raises an error, which the catch below shows.
                if (i >= priority.size())
                    RaiseError(err::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
                // A priority that is not numeric gives nothing and is skipped like any priority
                // other than 2; "2.4" and "1.5" both round to 2 and count.
                if (ToInt32(priority[i]) != 2)
                    continue;
                step = 150;
                // With a KPP every form except the individual's is required; without a KPP only
                // the individual's form is.
                const bool applies = hasKpp ? knd != kIndividualForm : knd == kIndividualForm;
                if (!applies)
                    continue;
                const auto index = ToInt32(years[i]);
                // A year index that is not numeric raises an error; the entries appended before it
                // stay.
                if (!index)
                    RaiseError(err::TypeMismatch, QStringLiteral("Type mismatch"));
                step = 160;
                // For example, knd "1151006" with index 1 and note "X" gives "11510062021X", since
                // index 1 stands for 2021.
                RequiredReports.append(knd + QString::number(YearOfIndex(*index)) + note);
            }
        }
    } catch (...) {
        const ErrorInfo e = CurrentError(step);
        CurrentUi().MsgBox(QStringLiteral("Ощибка в модуле inform_make(") + QString::number(e.Line) + QStringLiteral("): ") +
                               e.Description,
                           mb::OKOnly, QString());
    }
}

}  // namespace nv
