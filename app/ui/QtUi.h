#pragma once
// The program's Ui door on the screen: modal message boxes with the titles,
// icons and buttons the callers name, the open-file dialog, and the mouse
// pointer.

#include "common/Ui.h"

class QWidget;

namespace nv {

class QtUi : public Ui {
public:
    // Boxes and dialogs are centred on `window` (may be null).
    explicit QtUi(QWidget* window = nullptr) : window_(window) {}
    void SetWindow(QWidget* window) { window_ = window; }

    int MsgBox(const QString& text, int flags, const QString& title) override;
    QStringList GetOpenFileNames(const OpenFileRequest& request) override;
    void SetDefaultCursor() override;
    void SetBusyCursor() override;
    void PushDefaultCursor() override;
    void PopCursor() override;

    // "Описание (*.a)|*.a|Все (*.*)|*.*" as the Qt dialog takes it:
    // "Описание (*.a);;Все (*.*)" (the pattern is the one in the description).
    static QString QtNameFilters(const QString& filter);

private:
    QWidget* window_;
    bool busy_ = false;
};

}  // namespace nv
