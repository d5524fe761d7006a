/*
 * Shows the mode-change question modally and reports whether "Продолжить" was chosen.
 */
#include "app/ui/FrmChTab.h"

#include "ui_FrmChTab.h"

namespace nv {

FrmChTab::FrmChTab(QWidget* parent) : QDialog(parent), ui_(std::make_unique< ::Ui::FrmChTab>()) {
    ui_->setupUi(this);
    connect(ui_->DButton1, &vx::DButton::Click, this, [this] {
        res_form_ = true;
        accept();
    });
    connect(ui_->DButton2, &vx::DButton::Click, this, [this] {
        res_form_ = false;
        reject();
    });
}

FrmChTab::~FrmChTab() = default;

bool FrmChTab::Ask() {
    // The result is reset before showing, so Esc or the close box, which reach neither button,
    // give false.
    res_form_ = false;
    exec();
    return res_form_;
}

}  // namespace nv
