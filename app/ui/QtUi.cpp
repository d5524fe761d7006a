/*
 * Adapts the program's Ui requests to Qt dialogs. Message boxes map the caller's icon and button
 * flags to QMessageBox settings. The file dialog converts the caller's "description|pattern"
 * filter with QtNameFilters. While either is shown, PushDefaultCursor and PopCursor put an arrow
 * over any busy cursor set by SetBusyCursor.
 */
#include "app/ui/QtUi.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace nv {

QString QtUi::QtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs, and a trailing unpaired part is ignored. For example,
    // "Книги|*.xls;*.xlsx" becomes "Книги (*.xls *.xlsx)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString& description = parts[i];
        const QString& pattern = parts[i + 1];
        // The dialog reads the patterns from the last parentheses of a filter.
        if (description.endsWith(QLatin1Char(')')))
            filters.append(description);
        else
            filters.append(description + QStringLiteral(" (") + QString(pattern).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                           QLatin1Char(')'));
    }
    return filters.join(QStringLiteral(";;"));
}

int QtUi::MsgBox(const QString& text, int flags, const QString& title) {
    QMessageBox box(window_);
    // An empty title falls back to the program's default message title.
    box.setWindowTitle(title.isEmpty() ? DefaultMessageTitle() : title);
    box.setText(text);
    // Only the icon bits are compared, so the button bits do not affect which icon is chosen.
    // Exclamation shows Qt's Warning icon.
    switch (flags & mb::IconMask) {
    case mb::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case mb::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case mb::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case mb::Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        box.setIcon(QMessageBox::NoIcon);
        break;
    }
    switch (flags & mb::ButtonsMask) {
    case mb::OKCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case mb::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case mb::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    // An arrow is pushed so that a busy wait cursor does not cover the box. It is popped after
    // exec whatever the answer.
    PushDefaultCursor();
    const int answer = box.exec();
    PopCursor();
    switch (answer) {
    case QMessageBox::Yes:
        return mb::AnswerYes;
    case QMessageBox::No:
        return mb::AnswerNo;
    case QMessageBox::Cancel:
        return mb::AnswerCancel;
    default:
        // A box closed by its close box counts as its cancelling answer.
        if ((flags & mb::ButtonsMask) == mb::YesNo)
            return mb::AnswerNo;
        return (flags & mb::ButtonsMask) == mb::OKOnly ? mb::AnswerOK : mb::AnswerCancel;
    }
}

QStringList QtUi::GetOpenFileNames(const OpenFileRequest& request) {
    QFileDialog dialog(window_, request.Title, request.InitialFolder);
    // MultiSelect lets the user choose several existing files. Otherwise exactly one can be
    // chosen.
    dialog.setFileMode(request.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QtNameFilters(request.Filter));
    PushDefaultCursor();
    const bool chosen = dialog.exec() == QDialog::Accepted;
    PopCursor();
    // A cancelled dialog returns an empty list.
    return chosen ? dialog.selectedFiles() : QStringList();
}

void QtUi::SetDefaultCursor() {
    // busy_ makes repeated calls harmless, so each wait override is matched by exactly one
    // restore.
    if (!busy_)
        return;
    busy_ = false;
    QApplication::restoreOverrideCursor();
}

void QtUi::SetBusyCursor() {
    if (busy_)
        return;
    busy_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

// Push and Pop stack on top of Qt's override cursors and must be called in pairs.
void QtUi::PushDefaultCursor() { QApplication::setOverrideCursor(Qt::ArrowCursor); }

void QtUi::PopCursor() { QApplication::restoreOverrideCursor(); }

}  // namespace nv
