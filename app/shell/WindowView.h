#pragma once
// What the window logic asks of the window that shows it. The Qt main window
// implements it; tests script it. Everything else the window shows it reads
// back from the logic's state after each event it forwards.

namespace nv {

// Controls the logic may give the keyboard focus to.
enum class FocusTarget { SSTab1, DButton9 };

class WindowView {
public:
    virtual ~WindowView() = default;

    // The mode-change dialog FrmChTab, modal: true for "Продолжить", false
    // for "Отказаться" (and for closing it otherwise).
    virtual bool AskModeChange() = 0;

    // The logic wants the window closed (Esc; the exit question follows
    // unless quit_ is set).
    virtual void CloseWindow() {}

    virtual void Focus(FocusTarget) {}

    // State changed in the middle of a long command (the busy panel and its
    // progress): show it now; the window repaints without taking input.
    virtual void ShowProgress() {}
};

}  // namespace nv
