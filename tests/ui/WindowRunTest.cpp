// "Выполнить" in the window with the real LibreOffice: the plant's 27
// reports give one workbook with 12 period columns; the busy panel shows the
// progress meanwhile; with no screen for the office the user is told where
// the computed workbook is. With "Выгрузка в HTML" the web archive is written
// and handed to the desktop's viewer.
#include "WindowFixture.h"

#include "app/spreadsheet/libreoffice/LoSpreadsheetApplication.h"
#include "ui_frmMain.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QXmlStreamReader>

using namespace nv;
using namespace nv::test;

namespace {

// The texts of the first row of a sheet of a flat ODF spreadsheet, column A first.
QStringList FirstRowOfSheet(const QString& path, const QString& sheet) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    bool inSheet = false;
    int rows = 0;
    QStringList cells;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.qualifiedName() == QLatin1String("table:table"))
            inSheet = xml.attributes().value(QLatin1String("table:name")) == sheet;
        if (!inSheet)
            continue;
        if (xml.isStartElement() && xml.qualifiedName() == QLatin1String("table:table-row") && ++rows > 1)
            break;
        if (xml.isStartElement() && (xml.qualifiedName() == QLatin1String("table:table-cell") ||
                                     xml.qualifiedName() == QLatin1String("table:covered-table-cell"))) {
            const int repeat =
                std::max(1, xml.attributes().value(QLatin1String("table:number-columns-repeated")).toInt());
            QString text;
            int depth = 1;
            while (depth > 0 && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement())
                    ++depth;
                else if (xml.isEndElement())
                    --depth;
                else if (xml.isCharacters())
                    text += xml.text();
            }
            for (int i = 0; i < std::min(repeat, 64); ++i)
                cells.append(text);
        }
    }
    return cells;
}

}  // namespace

class WindowRunTest : public QObject {
    Q_OBJECT
private slots:
    void runShowsProgressAndSaysWhereTheWorkbookIs();
    void runWithHtmlOpensTheWebArchive();
};

void WindowRunTest::runShowsProgressAndSaysWhereTheWorkbookIs() {
    WindowFixture f;
    // The office gets no window here, whatever this machine offers.
    f.shell.CreateSpreadsheet = [](const AnalysisState&) {
        LibreOfficeOptions options;
        options.Headless = true;
        return StartLibreOfficeCalc(options);
    };
    QVERIFY(f.Start());
    ::Ui::frmMain& c = f.Controls();
    f.ui.FileChoices.push_back(PlantReports());
    ClickDButton(c.DButton5_0);
    QCOMPARE(c.ListView1->model()->rowCount(), 27);
    f.ui.Messages.clear();

    // Watch the busy panel as the window shows it during the run.
    int shownWithPanel = 0;
    int highestValue = 0;
    const auto show = f.shell.Analysis.BusyChanged;
    f.shell.Analysis.BusyChanged = [&] {
        show();
        if (c.Picture1->isVisible() && ++shownWithPanel == 1)
            f.window->close();   // the close box in the middle of the run: ignored
        highestValue = std::max(highestValue, c.Pb1->value());
    };
    QElapsedTimer clock;
    clock.start();
    ClickDButton(c.DButton5_2);
    qInfo("27 reports: the run took %lld ms (office start included)", static_cast<long long>(clock.elapsed()));

    QVERIFY2(f.shell.Analysis.LastRunSucceeded, qPrintable(f.Texts().join(QLatin1Char('\n'))));
    QVERIFY(shownWithPanel >= 27);
    QCOMPARE(c.Pb1->maximum(), 27);
    QCOMPARE(highestValue, 27);
    QVERIFY(c.Picture1->isHidden());
    QVERIFY(f.window->isVisible());

    // No window for the office: the user is told where the result is.
    const QString workbook = f.shell.Analysis.WorkingCopyPath;
    QCOMPARE(f.ui.Messages.size(), 1);
    QVERIFY(f.Texts().front().endsWith(workbook));
    QCOMPARE(f.ui.Messages.front().Icon(), mb::Information);
    QVERIFY(QFileInfo(workbook).isFile());

    // One heading per (year, quarter) of 2019..2021, from column C on.
    const QStringList row = FirstRowOfSheet(workbook, QStringLiteral("Анализ"));
    QStringList headings;
    for (int column = 2; column < row.size(); ++column)
        if (!row[column].trimmed().isEmpty())
            headings.append(row[column].trimmed());
    QCOMPARE(headings.size(), 12);
    QCOMPARE(headings.front(), QStringLiteral("2019г. I кв"));
    QCOMPARE(headings.back(), QStringLiteral("2021г. IV кв"));
}

void WindowRunTest::runWithHtmlOpensTheWebArchive() {
    WindowFixture f;
    QStringList opened;
    f.shell.Analysis.OpenWithDesktop = [&](const QString& path) { opened.append(path); };
    QVERIFY(f.Start(PlantReports().at(2)));
    ::Ui::frmMain& c = f.Controls();
    QTest::mouseClick(c.html_chk, Qt::LeftButton);
    QVERIFY(f.shell.Analysis.html_chk);
    f.ui.Messages.clear();
    ClickDButton(c.DButton5_2);
    QVERIFY2(f.shell.Analysis.LastRunSucceeded, qPrintable(f.Texts().join(QLatin1Char('\n'))));
    QCOMPARE(opened.size(), 1);
    QVERIFY(opened.front().endsWith(QStringLiteral(".mht")));
    QVERIFY(opened.front().contains(QStringLiteral("7799904177-779901001-")));
    QVERIFY(QFileInfo(opened.front()).size() > 1000);
    QVERIFY(f.ui.Messages.isEmpty());
}

QTEST_MAIN(WindowRunTest)
#include "WindowRunTest.moc"
