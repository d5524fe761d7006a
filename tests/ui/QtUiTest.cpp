// The Ui door on the screen: the message box a caller asks for (title, icon,
// buttons, the answer), and the open-file dialog of "Добавить из файла"
// (title, several files, the filter without regard to letter case, the
// initial folder).
#include "app/ui/QtUi.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace nv;

namespace {

// Runs `inspect` on the next modal dialog once it is shown.
void WhenModalShown(std::function<void(QWidget*)> inspect) {
    // The attempt function lives on the heap so that the first timer and every retry timer share
    // it; each retry waits 10 ms, so 500 retries give the dialog roughly five seconds to appear.
    auto attempt = std::make_shared<std::function<void(int)>>();
    // The function holds itself weakly and the pending timer strongly, so it
    // goes once the attempts end (holding itself strongly, it never would).
    const std::weak_ptr<std::function<void(int)>> self = attempt;
    *attempt = [inspect, self](int left) {
        // Timers fire only while an event loop runs, which here is the one the dialog's blocking
        // call starts, so the caller is still inside that call when the dialog is found.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && left > 0) {
            // The lock succeeds because the timer that called this still holds the function
            // strongly; the next timer then takes over that hold.
            if (const auto next = self.lock())
                QTimer::singleShot(10, [next, left] { (*next)(left - 1); });
            return;
        }
        // Once the attempts are used up without a modal widget, `inspect` is skipped silently.
        if (modal)
            inspect(modal);
    };
    // A zero delay still waits for the event loop, so the first attempt comes after the caller has
    // entered its blocking call.
    QTimer::singleShot(0, [attempt] { (*attempt)(500); });
}

}  // namespace

// Each slot is a Qt Test case; messageBoxAsAsked runs once for every row that
// messageBoxAsAsked_data adds.
class QtUiTest : public QObject {
    Q_OBJECT
private slots:
    void messageBoxAsAsked_data();
    void messageBoxAsAsked();
    void fileDialogOfTheIntake();
    void filterText();
};

// Each row holds the MsgBox flags and title passed in, the title expected on screen, the expected
// QMessageBox icon and standard buttons, the button the test clicks, and the mb answer MsgBox must
// return.
void QtUiTest::messageBoxAsAsked_data() {
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shownTitle");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("press");
    QTest::addColumn<int>("answer");
    const QString own = QStringLiteral("Norvik: Финансовый анализ");
    QTest::newRow("error, OK") << (mb::Critical | mb::OKOnly) << own << own << int(QMessageBox::Critical)
                               << int(QMessageBox::Ok) << int(QMessageBox::Ok) << mb::AnswerOK;
    // An empty title is expected to show the same default caption that the first row passes
    // explicitly.
    QTest::newRow("information, default title") << (mb::Information | mb::OKOnly) << QString() << own
                                                << int(QMessageBox::Information) << int(QMessageBox::Ok)
                                                << int(QMessageBox::Ok) << mb::AnswerOK;
    // mb::Exclamation is expected to become QMessageBox::Warning.
    QTest::newRow("question Yes/No, exclamation, Yes")
        << (mb::Exclamation | mb::YesNo) << QStringLiteral("Другой заголовок") << QStringLiteral("Другой заголовок")
        << int(QMessageBox::Warning) << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::Yes) << mb::AnswerYes;
    // With no icon flag set, the box must carry NoIcon.
    QTest::newRow("Yes/No without icon, No") << mb::YesNo << own << own << int(QMessageBox::NoIcon)
                                             << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No)
                                             << mb::AnswerNo;
}

void QtUiTest::messageBoxAsAsked() {
    QFETCH(int, flags);
    QFETCH(QString, title);
    QFETCH(QString, shownTitle);
    QFETCH(int, icon);
    QFETCH(int, buttons);
    QFETCH(int, press);
    QFETCH(int, answer);
    QtUi ui;
    QString seenTitle, seenText;
    int seenIcon = -1, seenButtons = -1;
    // Registered before MsgBox because MsgBox blocks until the box is dismissed, and the click
    // inside this callback is what dismisses it.
    WhenModalShown([&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = box->icon();
        seenButtons = box->standardButtons();
        QTest::mouseClick(box->button(static_cast<QMessageBox::StandardButton>(press)), Qt::LeftButton);
    });
    const int result = ui.MsgBox(QStringLiteral("Текст сообщения"), flags, title);
    QCOMPARE(result, answer);
    QCOMPARE(seenTitle, shownTitle);
    QCOMPARE(seenText, QStringLiteral("Текст сообщения"));
    QCOMPARE(seenIcon, icon);
    QCOMPARE(seenButtons, buttons);
}

void QtUiTest::fileDialogOfTheIntake() {
    QTemporaryDir folder;
    // Two files match no_*.xml in different letter case and one matches nothing, so the listing
    // shows whether the filter ignores case.
    for (const char* name : {"NO_A.xml", "no_b.xml", "other.xml"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QtUi ui;
    OpenFileRequest request;
    request.Title = QStringLiteral("Выбор файла");
    request.Filter = QStringLiteral("Файлы баланса в формате XML (no_*.xml)|no_*.xml|Все файлы (*.*)|*.*");
    request.MultiSelect = true;
    request.InitialFolder = folder.path();
    QStringList listed;
    // Starts at AnyFile so that the ExistingFiles check fails if the dialog was never inspected.
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    QString dialogTitle, shownFolder, shownFilter;
    WhenModalShown([&](QWidget* widget) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        // Any other modal dialog is rejected so that GetOpenFileNames returns instead of blocking.
        if (!dialog) {
            static_cast<QDialog*>(widget)->reject();
            return;
        }
        dialogTitle = dialog->windowTitle();
        mode = dialog->fileMode();
        shownFolder = dialog->directory().absolutePath();
        shownFilter = dialog->selectedNameFilter();
        // What the dialog lists under the filter: both spellings of "no_".
        QTest::qWait(300);
        // When the list view is found, its model and root index win over the bare proxy; if
        // neither is found, `listed` stays empty and the comparison below fails.
        auto* proxy = dialog->findChild<QSortFilterProxyModel*>();
        QAbstractItemModel* model = proxy ? static_cast<QAbstractItemModel*>(proxy) : nullptr;
        auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("listView"));
        if (view)
            model = view->model();
        if (model) {
            const QModelIndex root = view ? view->rootIndex() : QModelIndex();
            for (int row = 0; row < model->rowCount(root); ++row)
                listed.append(model->index(row, 0, root).data().toString());
        }
        auto* names = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (names)
            names->setText(QStringLiteral("\"NO_A.xml\" \"no_b.xml\""));
        static_cast<QDialog*>(dialog)->accept();
    });
    QStringList chosen = ui.GetOpenFileNames(request);
    // Sorted because only the set of returned paths is checked, not their order.
    std::sort(chosen.begin(), chosen.end());
    QCOMPARE(dialogTitle, QStringLiteral("Выбор файла"));
    QCOMPARE(mode, QFileDialog::ExistingFiles);
    QCOMPARE(shownFolder, QDir(folder.path()).absolutePath());
    QCOMPARE(shownFilter, QStringLiteral("Файлы баланса в формате XML (no_*.xml)"));
    listed.sort();
    // other.xml must be filtered out, while NO_A.xml must pass despite its uppercase prefix.
    QCOMPARE(listed, (QStringList{QStringLiteral("NO_A.xml"), QStringLiteral("no_b.xml")}));
    QCOMPARE(chosen, (QStringList{folder.filePath(QStringLiteral("NO_A.xml")), folder.filePath(QStringLiteral("no_b.xml"))}));

    // Cancelled: nothing.
    WhenModalShown([](QWidget* widget) { static_cast<QDialog*>(widget)->reject(); });
    // A rejected dialog must yield an empty list, not the earlier selection.
    QVERIFY(ui.GetOpenFileNames(request).isEmpty());
}

void QtUiTest::filterText() {
    // The input alternates description|pattern; the descriptions are joined with ";;" and the
    // patterns dropped, since each description already shows its pattern in parentheses.
    QCOMPARE(QtUi::QtNameFilters(QStringLiteral("Файлы баланса в формате XML (no_*.xml)|no_*.xml|Все файлы (*.*)|*.*")),
             QStringLiteral("Файлы баланса в формате XML (no_*.xml);;Все файлы (*.*)"));
    // When the description has no parentheses, the pattern is appended in them with ";" turned
    // into a space: "*.xml;*.XML" becomes "(*.xml *.XML)".
    QCOMPARE(QtUi::QtNameFilters(QStringLiteral("Отчеты|*.xml;*.XML")), QStringLiteral("Отчеты (*.xml *.XML)"));
}

// QTEST_MAIN creates a QApplication, which the widget dialogs need.
QTEST_MAIN(QtUiTest)
#include "QtUiTest.moc"
