// A failure in a control's event handler is shown once, as the library's
// report: its header names the library file, the module and the handler.

#include "common/ErrorInfo.h"
#include "controls/DButton.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryFile>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Collects what is written to stderr while it lives (the unattended report goes there).
class StderrCapture {
public:
    StderrCapture() {
        file_.open();
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file_.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { Restore(); }
    QString Text() {
        Restore();
        QFile in(file_.fileName());
        in.open(QIODevice::ReadOnly);
        return QString::fromUtf8(in.readAll());
    }

private:
    void Restore() {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    QTemporaryFile file_;
    int saved_ = -1;
};

}  // namespace

TEST(ControlErrorReportTest, FailureInAClickHandlerIsReportedWithTheLibraryHeaderAndDoesNotEscape) {
    vx::DButton button;
    QObject::connect(&button, &vx::DButton::Click,
                     [] { nv::RaiseError(53, QStringLiteral("File not found"), QStringLiteral("Form1")); });
    StderrCapture capture;
    EXPECT_NO_THROW(button.GraphicalButton()->click());
    const QString report = capture.Text();
    EXPECT_TRUE(report.contains(QStringLiteral("[VX_BasicControlsEx::DButton.theButton_Click (100)]")))
        << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("[Form1]"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("File not found"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("Сбой программы"))) << report.toStdString();
}
