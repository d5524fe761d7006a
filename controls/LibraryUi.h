#pragma once
// The user-interface door of the library's private copy of the common
// library: error reports of the controls appear as message boxes of the
// program that hosts them. Without a person to answer (no widget application,
// or an offscreen or minimal platform) they go to stderr instead.

#include "common/Ui.h"

namespace vx {

class LibraryUi : public nv::Ui {
public:
    int MsgBox(const QString& text, int flags, const QString& title) override;
    QStringList GetOpenFileNames(const nv::OpenFileRequest& request) override;
    void SetDefaultCursor() override;
    void SetBusyCursor() override;
    bool IsUnattended() const override;
};

}  // namespace vx
