#pragma once
// A Ui for tests: records every message and dialog request, and answers from
// queues the test fills beforehand (OK / the first button when a queue is empty).

#include "common/Ui.h"

#include <QList>
#include <deque>

namespace nv {

struct ShownMessage {
    QString Text;
    int Flags = 0;
    QString Title;
    int Icon() const { return Flags & mb::IconMask; }
    int Buttons() const { return Flags & mb::ButtonsMask; }
};

class ScriptedUi : public Ui {
public:
    int MsgBox(const QString& text, int flags, const QString& title) override;
    QStringList GetOpenFileNames(const OpenFileRequest& request) override;
    void SetDefaultCursor() override { ++DefaultCursorCount; }
    void SetBusyCursor() override { ++BusyCursorCount; }
    void PushDefaultCursor() override { ++PushedCursorDepth; }
    void PopCursor() override { --PushedCursorDepth; }
    bool IsUnattended() const override { return Unattended; }

    std::deque<int> Answers;               // answers to the next message boxes
    std::deque<QStringList> FileChoices;   // results of the next open-file dialogs

    QList<ShownMessage> Messages;
    QList<OpenFileRequest> FileRequests;
    int DefaultCursorCount = 0;
    int BusyCursorCount = 0;
    int PushedCursorDepth = 0;   // pushes not yet popped
    int PushedDepthDuringLastMessage = 0;
    bool Unattended = false;
};

// Installs a ScriptedUi for the lifetime of the scope.
class ScopedUi {
public:
    explicit ScopedUi(Ui& ui) : previous_(SetCurrentUi(&ui)) {}
    ~ScopedUi() { SetCurrentUi(previous_); }
    ScopedUi(const ScopedUi&) = delete;
    ScopedUi& operator=(const ScopedUi&) = delete;

private:
    Ui* previous_;
};

}  // namespace nv
