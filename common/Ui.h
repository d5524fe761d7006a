#pragma once
// The one door through which program logic reaches the user: message boxes,
// yes/no questions, the open-file dialog and the mouse pointer. The Qt window
// implements it; unattended runs use ConsoleUi; tests use ScriptedUi.

#include <QString>
#include <QStringList>

namespace nv {

// Message box flags and answers, combined as the message-box API combines them.
namespace mb {
constexpr int OKOnly = 0;
constexpr int OKCancel = 1;
constexpr int YesNoCancel = 3;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Exclamation = 48;
constexpr int Information = 64;
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0xF0;

constexpr int AnswerOK = 1;
constexpr int AnswerCancel = 2;
constexpr int AnswerYes = 6;
constexpr int AnswerNo = 7;
}  // namespace mb

// The title message boxes carry unless a caller names another.
QString DefaultMessageTitle();   // "Norvik: Финансовый анализ"

struct OpenFileRequest {
    QString Title;
    QString InitialFolder;
    QString Filter;          // "Описание (*.xml)|*.xml|..." pairs, as the dialog API takes them
    bool MultiSelect = false;
};

class Ui {
public:
    virtual ~Ui() = default;

    // Shows a modal message; flags combine buttons and icon (mb::). Returns the
    // answer (mb::Answer*). An empty title stands for DefaultMessageTitle().
    virtual int MsgBox(const QString& text, int flags, const QString& title) = 0;

    // The chosen files (full paths), empty when the user cancelled.
    virtual QStringList GetOpenFileNames(const OpenFileRequest& request) = 0;

    // Sets the mouse pointer back to the default arrow (a busy pointer may be on).
    virtual void SetDefaultCursor() {}
    virtual void SetBusyCursor() {}

    // Shows the default arrow until the matching PopCursor, which puts the
    // pointer that was on before back (used around modal questions).
    virtual void PushDefaultCursor() {}
    virtual void PopCursor() {}

    // True when no person is there to answer (batch runs, no display).
    virtual bool IsUnattended() const { return false; }
};

// The process-wide Ui. Until one is installed, a ConsoleUi answers.
Ui& CurrentUi();
// Installs ui (not owned; nullptr restores the console one). Returns the previous one.
Ui* SetCurrentUi(Ui* ui);

// Prints every message to stderr and answers without waiting: OK for plain
// messages, the configured answer for questions. Opens no dialogs.
class ConsoleUi : public Ui {
public:
    explicit ConsoleUi(int answerToQuestions = mb::AnswerNo) : answer_(answerToQuestions) {}
    int MsgBox(const QString& text, int flags, const QString& title) override;
    QStringList GetOpenFileNames(const OpenFileRequest& request) override;
    bool IsUnattended() const override { return true; }

private:
    int answer_;
};

}  // namespace nv
