#pragma once
// What the window tests share: a program folder with the shipped financial
// descriptor and template (and two of the three regime descriptors, so that
// the third fails to load), a private temporary and registry folder, the
// plant's sample reports, and helpers that press the library's buttons and
// answer the mode-change dialog.

#include "app/shell/AtrevoShell.h"
#include "app/ui/frmMain.h"
#include "tests/support/ScriptedUi.h"
#include "controls/DButton.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace nv::test {

inline QString SourceFile(const QString& relative) { return QStringLiteral(ATREVO_SOURCE_DIR "/") + relative; }

// The plant's reports, in the order the folder lists them.
inline QStringList PlantReports() {
    QDir folder(SourceFile(QStringLiteral("data/samples/plant")));
    QStringList paths;
    for (const QString& name : folder.entryList({QStringLiteral("NO_*.xml")}, QDir::Files, QDir::Name))
        paths.append(folder.filePath(name));
    return paths;
}

// Presses a DButton as a user does: a click on the inner button it shows.
inline void ClickDButton(vx::DButton* button) {
    QPushButton* inner = button->GraphicalButton()->isVisible() ? button->GraphicalButton() : button->StandardButton();
    QTest::mouseClick(inner, Qt::LeftButton);
}

// Answers the next mode-change dialog with "Продолжить" (true) or "Отказаться";
// counts the dialogs shown.
class ModeDialogAnswerer : public QObject {
public:
    int Shown = 0;
    QString Title, Text;   // of the last dialog answered
    void AnswerNext(bool proceed) {
        QTimer::singleShot(0, this, [this, proceed] { Answer(proceed, 0); });
    }

private:
    void Answer(bool proceed, int attempt) {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || dialog->objectName() != QLatin1String("FrmChTab")) {
            if (attempt < 200)
                QTimer::singleShot(10, this, [this, proceed, attempt] { Answer(proceed, attempt + 1); });
            return;
        }
        ++Shown;
        Title = dialog->windowTitle();
        if (auto* label = dialog->findChild<QLabel*>(QStringLiteral("Label1")))
            Text = label->text();
        ClickDButton(dialog->findChild<vx::DButton*>(proceed ? QStringLiteral("DButton1") : QStringLiteral("DButton2")));
    }
};

class WindowFixture {
public:
    WindowFixture() {
        qputenv("TMPDIR", temp.filePath(QStringLiteral("tmp")).toUtf8());
        qputenv("NV_REGISTRY_DIR", temp.filePath(QStringLiteral("registry")).toUtf8());
        QDir(temp.path()).mkpath(QStringLiteral("tmp"));
        QDir(temp.path()).mkpath(QStringLiteral("registry"));
        QDir(temp.path()).mkpath(QStringLiteral("program"));
        ProgramFolder = temp.filePath(QStringLiteral("program"));
        QFile::copy(SourceFile(QStringLiteral("data/DescLoad.xml")), ProgramFolder + QStringLiteral("/DescLoad.xml"));
        QFile::copy(SourceFile(QStringLiteral("data/FinAnalysis.fods")), ProgramFolder + QStringLiteral("/FinAnalysis.fods"));
        const QString risk = SourceFile(QStringLiteral("tests/intake/data/program/descload_orn.xml"));
        QFile::copy(risk, ProgramFolder + QStringLiteral("/descload_orn.xml"));
        QFile::copy(risk, ProgramFolder + QStringLiteral("/descload_usn.xml"));
        QFile::copy(SourceFile(QStringLiteral("tests/intake/data/program/Template.ods")),
                    ProgramFolder + QStringLiteral("/Template.ods"));
        // No descload_envd.xml: choosing "ЕНВД" fails to load.
        qputenv("ATREVO_PROGRAM_DIR", ProgramFolder.toUtf8());
    }
    ~WindowFixture() {
        window.reset();
        qunsetenv("ATREVO_PROGRAM_DIR");
        qunsetenv("NV_REGISTRY_DIR");
    }

    // Makes the window and runs start-up in it; the accounting block
    // reports `accounting` unless a source is given.
    bool Start(const QString& commandLine = QString(), AccountingSource* source = nullptr,
               AccountingStart accounting = AccountingStart::D3_NotOpened) {
        shell.Accounting = source;
        if (!source)
            shell.StartAccounting = [accounting](AtrevoShell&) { return accounting; };
        window = std::make_unique<frmMain>(shell);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return false;
        return window->Startup(commandLine);
    }

    ::Ui::frmMain& Controls() { return window->Controls(); }

    QStringList Texts() const {
        QStringList texts;
        for (const ShownMessage& m : ui.Messages)
            texts.append(m.Text);
        return texts;
    }

    QTemporaryDir temp;
    QString ProgramFolder;
    ScriptedUi ui;
    ScopedUi scope{ui};
    AtrevoShell shell;
    std::unique_ptr<frmMain> window;
};

}  // namespace nv::test
