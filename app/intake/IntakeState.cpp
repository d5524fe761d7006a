/*
 * Implements the widget-free intake state. Each setter compares all three incoming values with the
 * stored ones and emits its signal only when one of them differs, so repeated identical calls stay
 * silent.
 */
#include "app/intake/IntakeState.h"

#include "common/NVTempFolderKeeper.h"

namespace nv {

IntakeState::IntakeState(QObject* parent) : QObject(parent), Documents(std::make_shared<colFilesXML>()) {}

IntakeState::~IntakeState() = default;

void IntakeState::ReplaceDocuments() {
    Documents = std::make_shared<colFilesXML>();
    // Each merge belongs to a document of the collection just dropped, and its folder keeper goes
    // with it.
    Ndfl2Merges.clear();
}

void IntakeState::SetTaxpayerLabels(const QString& name, const QString& inn, const QString& kpp) {
    if (name == name_ && inn == inn_ && kpp == kpp_)
        return;
    name_ = name;
    inn_ = inn;
    kpp_ = kpp;
    emit TaxpayerChanged();
}

void IntakeState::SetCommandStates(bool run, bool remove, bool preview) {
    if (run == runEnabled_ && remove == removeEnabled_ && preview == previewEnabled_)
        return;
    runEnabled_ = run;
    removeEnabled_ = remove;
    previewEnabled_ = preview;
    emit CommandsChanged();
}

}  // namespace nv
