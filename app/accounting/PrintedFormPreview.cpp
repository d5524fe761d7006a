// PreviewPrintedForm: the selected document's printed form, shown by the
// accounting product's printing component.

#include "app/accounting/AccountingMessages.h"
#include "app/accounting/DatabaseSource.h"
#include "common/ErrorInfo.h"
#include "common/NVFiles.h"
#include "common/Ui.h"

namespace nv {

void DatabaseSource::PreviewPrintedForm(const QString& path) {
    ComponentRef printing;
    try {
        printing = CreateObject(QStringLiteral("NV_Cooperation.NVPrinting"));
    } catch (...) {
        CurrentUi().MsgBox(accounting_msg::PreviewComponentMissing(CurrentError().Description),
                           mb::Critical | mb::OKOnly, DefaultMessageTitle());
        return;
    }
    if (path.isEmpty())
        return;
    // The file name without folder and extension; a 2-НДФЛ certificate has no printed form here.
    const QString name = mNVFiles::SplitFileName(path).BaseName;
    if (name.left(9).toUpper() == QStringLiteral("NO_NDFL2_")) {
        CurrentUi().MsgBox(accounting_msg::Ndfl2PreviewMissing(), mb::Information | mb::OKOnly, DefaultMessageTitle());
        return;
    }
    try {
        if (!CallMember(printing.get(), "ImportAndPreviewDocument", {path}).toBool())
            CurrentUi().MsgBox(accounting_msg::PreviewFailed(CallMember(printing.get(), "GetErrorText").toString()),
                               mb::OKOnly, QString());
    } catch (...) {
        CurrentUi().MsgBox(accounting_msg::PreviewFailed(CurrentError().Description), mb::OKOnly, QString());
    }
}

}  // namespace nv
