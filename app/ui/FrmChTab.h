#pragma once
// The mode-change dialog: "Продолжить" or "Отказаться" before the data of
// the current mode is dropped. Closing it any other way counts as
// "Отказаться" (nothing is lost).

#include <QDialog>
#include <memory>

namespace Ui {
class FrmChTab;
}

namespace nv {

class FrmChTab : public QDialog {
    Q_OBJECT
public:
    explicit FrmChTab(QWidget* parent = nullptr);
    ~FrmChTab() override;

    // Shows the dialog modally; true for "Продолжить" (res_form).
    bool Ask();

private:
    std::unique_ptr< ::Ui::FrmChTab> ui_;
    bool res_form_ = false;
};

}  // namespace nv
