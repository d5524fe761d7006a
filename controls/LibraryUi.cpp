/*
 * Implements the common library's user-interface calls for the controls. Message boxes are shown
 * with QMessageBox or, when nobody can answer, forwarded to the console implementation. The
 * override-cursor calls do nothing without a widget application.
 */
#include "controls/LibraryUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace vx {

namespace {

QMessageBox::Icon IconOf(int flags) {
    // Only the icon bits of flags choose the icon; any other value shows none.
    switch (flags & nv::mb::IconMask) {
    case nv::mb::Critical: return QMessageBox::Critical;
    case nv::mb::Question: return QMessageBox::Question;
    case nv::mb::Exclamation: return QMessageBox::Warning;
    case nv::mb::Information: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

}  // namespace

bool LibraryUi::IsUnattended() const {
    // A core-only application has no widgets to show, so it counts as unattended.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return true;
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

int LibraryUi::MsgBox(const QString& text, int flags, const QString& title) {
    if (IsUnattended())
        return nv::ConsoleUi().MsgBox(text, flags, title);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(IconOf(flags), title, shown, QMessageBox::NoButton, QApplication::activeWindow());
    // Flags outside the three handled button sets, plain OK included, give a single Ok button.
    switch (flags & nv::mb::ButtonsMask) {
    case nv::mb::OKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case nv::mb::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    case nv::mb::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // Ok and any result without a matching case map to AnswerOK.
    switch (box.exec()) {
    case QMessageBox::Yes: return nv::mb::AnswerYes;
    case QMessageBox::No: return nv::mb::AnswerNo;
    case QMessageBox::Cancel: return nv::mb::AnswerCancel;
    default: return nv::mb::AnswerOK;
    }
}

QStringList LibraryUi::GetOpenFileNames(const nv::OpenFileRequest&) {
    return {};   // the controls never ask for files
}

void LibraryUi::SetDefaultCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    // Override cursors stack, so every pushed one is popped to get back to the normal cursor;
    // SetBusyCursor pushes one per call.
    while (QApplication::overrideCursor() != nullptr)
        QApplication::restoreOverrideCursor();
}

void LibraryUi::SetBusyCursor() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QApplication::setOverrideCursor(Qt::WaitCursor);
}

}  // namespace vx
