#pragma once
// The taxpayer search box Text1: its text, whether it shows the grey hint,
// and whether it can be used. The window shows the hint look in grey
// RGB(150, 150, 150) and typed text in black.

#include <QString>

namespace nv {

struct SearchBox {
    static constexpr int HintRed = 150, HintGreen = 150, HintBlue = 150;

    static QString HintText() { return QStringLiteral("Введите ИНН или фрагмент наименования налогоплательщика"); }

    QString Text;
    bool Grey = false;      // the text colour is the hint grey
    bool Enabled = false;

    void ShowHint() {
        Grey = true;
        Text = HintText();
    }
};

}  // namespace nv
