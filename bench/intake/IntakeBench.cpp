// Adds 1,000 realistic report files (profit-tax declarations of some tens of
// kilobytes, windows-1251) through FileAddToList, as the database fill does,
// and parses the same files with "xmllint --noout" in one process, the
// parser's floor. Prints files per second for both and their ratio.
//
//   intake_bench [--quick] [--files N]

#include "app/intake/ReportIntake.h"
#include "common/TextCodec.h"
#include "common/Ui.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>

using namespace nv;

namespace {

// A descriptor of the usual size: the period table and a dozen formats, the
// profit-tax declaration last.
QString Descriptor() {
    // The header declares windows-1251, the encoding WriteAnsi's output must match; file_xls names
    // the Template.ods written beside it.
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
                                 "<desc_load file_xls=\"Template.ods\" column_begin=\"3\" lists=\"Форма1;Форма2\">\r\n<periods>\r\n"
                                 "<item code=\"21\" name=\"I кв\" key=\"1\"/><item code=\"22\" name=\"II кв\" key=\"2\"/>"
                                 "<item code=\"31\" name=\"II кв\" key=\"2\"/><item code=\"23\" name=\"III кв\" key=\"3\"/>"
                                 "<item code=\"33\" name=\"III кв\" key=\"3\"/><item code=\"24\" name=\"IV кв\" key=\"4\"/>"
                                 "<item code=\"34\" name=\"IV кв\" key=\"4\"/>\r\n</periods>\r\n");
    // Twelve filler formats get knd 1151010 to 1151021 and versions 5.01 to 5.09, cycling through
    // i % 9 + 1.
    for (int i = 0; i < 12; ++i)
        xml += QStringLiteral("<format knd=\"11510%1\" version=\"5.0%2\" note=\"Форма %1\"/>\r\n").arg(i + 10).arg(i % 9 + 1);
    // The KND 1151006 listed last is the one every generated report carries.
    xml += QStringLiteral("<format knd=\"1151006\" version=\"5.08\" note=\"Декларация по налогу на прибыль\"/>\r\n</desc_load>\r\n");
    return xml;
}

// A profit-tax declaration with its appendix sheets, about 25 KB. Each file
// is of another year, so that every one is a document of its own.
QString Report(int index) {
    // %1 puts the index into ИдФайл and %2 sets ОтчетГод to 2020 − index. Index 1 gives 2019 and
    // index 1000 gives 1020, so no two files share a year.
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
        "<Файл ИдФайл=\"NO_PRIB_7701_7701_7701234567770101001_20210325_%1\" ВерсПрог=\"БУХГАЛТЕРИЯ 3.0\" ВерсФорм=\"5.08\">\r\n"
        "<Документ КНД=\"1151006\" ДатаДок=\"25.03.2021\" Период=\"34\" ОтчетГод=\"%2\" КодНО=\"7701\" НомКорр=\"0\" ПоМесту=\"214\">\r\n"
        "<СвНП ОКВЭД2=\"62.01\" Тлф=\"84951234567\"><НПЮЛ НаимОрг=\"Общество с ограниченной ответственностью &quot;Ромашка&quot;\" "
        "ИННЮЛ=\"7701234567\" КПП=\"770101001\"/></СвНП>\r\n"
        "<Подписант ПрПодп=\"1\"><ФИО Фамилия=\"Иванов\" Имя=\"Иван\" Отчество=\"Иванович\"/></Подписант>\r\n"
        "<Прибыль ОКТМО=\"45382000\">\r\n").arg(index).arg(2020 - index);
    xml += QStringLiteral("<СумНал><НалПУ КБК=\"18210101011011000110\" НалПУ=\"120000\"/><НалПУ КБК=\"18210101012021000110\" НалПУ=\"1080000\"/></СумНал>\r\n");
    xml += QStringLiteral("<РасчНал ДохРеал=\"125000000\" ДохВнереал=\"5000000\" РасхУмРеал=\"110000000\" РасхВнереал=\"1500000\" "
                          "Убытки=\"0\" ПрибУб=\"18500000\" НалБаза=\"18500000\" НалИсчисл=\"3700000\" НалИсчислФБ=\"555000\" "
                          "НалИсчислСуб=\"3145000\"/>\r\n");
    // Three sheets of 55 rows give 165 row elements, the bulk of each file's size.
    for (int sheet = 1; sheet <= 3; ++sheet) {
        xml += QStringLiteral("<ДохРеалВнеРеал Лист=\"%1\">\r\n").arg(sheet);
        // Код is the sheet digit plus the zero-padded row, so sheet 2 row 7 gives "2007"; its
        // amounts are 1009625 and 958477.
        for (int row = 1; row <= 55; ++row)
            xml += QStringLiteral("<Строка Код=\"%1%2\" Наим=\"Выручка от реализации товаров (работ, услуг) собственного производства\" "
                                  "СумОтч=\"%3\" СумПред=\"%4\" Признак=\"1\"/>\r\n")
                       .arg(sheet)
                       .arg(row, 3, 10, QLatin1Char('0'))
                       .arg(1000000 + row * 1375)
                       .arg(950000 + row * 1211);
        xml += QStringLiteral("</ДохРеалВнеРеал>\r\n");
    }
    xml += QStringLiteral("</Прибыль>\r\n</Документ>\r\n</Файл>\r\n");
    return xml;
}

// Returns true when the file opened and the write of the ToAnsi bytes did not return −1.
bool WriteAnsi(const QString& path, const QString& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(ToAnsi(text)) >= 0;
}

}  // namespace

// "--help" falls through to the usage text and exits 0; any other unknown argument, or --files
// with no value, exits 2.
int main(int argc, char** argv) {
    int count = 1000;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--quick") == 0)
            count = 50;
        else if (std::strcmp(argv[i], "--files") == 0 && i + 1 < argc)
            count = std::atoi(argv[++i]);
        else {
            std::printf("Usage: intake_bench [--files N] [--quick]\n"
                        "  Report files read, identified and listed per second (N files, default 1000; --quick: 50).\n");
            return std::strcmp(argv[i], "--help") == 0 ? 0 : 2;
        }
    }

    // One folder stands in for the program folder and the other holds the reports; both are
    // deleted when main returns.
    QTemporaryDir program;
    QTemporaryDir reports;
    if (!program.isValid() || !reports.isValid())
        return 1;
    WriteAnsi(program.path() + QStringLiteral("/DescLoad.xml"), Descriptor());
    // An empty file is written under the template name the descriptor's file_xls attribute gives.
    WriteAnsi(program.path() + QStringLiteral("/Template.ods"), QString());
    // The variable is set before the intake is created and LoadDescriptor is called.
    qputenv("ATREVO_PROGRAM_DIR", program.path().toUtf8());

    QStringList files;
    qint64 bytes = 0;
    // bytes sums the encoded sizes, the same bytes WriteAnsi writes, for the average-size line.
    for (int i = 1; i <= count; ++i) {
        const QString path = reports.path() + QStringLiteral("/NO_PRIB_7701_7701_7701234567770101001_20210325_%1.xml").arg(i);
        const QString text = Report(i);
        WriteAnsi(path, text);
        bytes += ToAnsi(text).size();
        files << path;
    }

    IntakeState state;
    // The intake works on state, whose Documents list is checked after the timed loop.
    ReportIntake intake(state);
    if (!intake.LoadDescriptor(QString())) {
        std::fprintf(stderr, "descriptor did not load\n");
        return 1;
    }

    // The timed span covers adding, sorting and enabling commands, so the rate reflects a whole
    // fill.
    QElapsedTimer timer;
    timer.start();
    for (const QString& path : files)
        intake.FileAddToList(path, true);
    intake.SortDocumentList();
    intake.CommandEnable();
    const double intakeSeconds = timer.nsecsElapsed() / 1e9;
    // Every file must become a document; otherwise the run stops rather than print a rate for
    // partial work.
    if (state.Documents->Count() != count) {
        std::fprintf(stderr, "only %d of %d files were accepted\n", state.Documents->Count(), count);
        return 1;
    }

    timer.restart();
    QProcess xmllint;
    // One xmllint process takes all paths at once, so its start-up is paid once, and that start-up
    // is part of the floor time.
    xmllint.start(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout")} + files);
    // waitForFinished(-1) has no timeout; a nonzero exit code aborts with xmllint's error output.
    if (!xmllint.waitForFinished(-1) || xmllint.exitCode() != 0) {
        std::fprintf(stderr, "xmllint failed: %s\n", xmllint.readAllStandardError().constData());
        return 1;
    }
    const double floorSeconds = timer.nsecsElapsed() / 1e9;

    const double intakeRate = count / intakeSeconds;
    const double floorRate = count / floorSeconds;
    std::printf("files: %d, %.1f KB each on average\n", count, bytes / 1024.0 / count);
    std::printf("intake (FileAddToList): %8.1f files/s  (%.3f s)\n", intakeRate, intakeSeconds);
    std::printf("xmllint --noout:        %8.1f files/s  (%.3f s)\n", floorRate, floorSeconds);
    // Above 1 means the intake is slower than parsing alone; 2 s against 0.5 s prints 4.00.
    std::printf("ratio intake/floor time: %.2f\n", intakeSeconds / floorSeconds);
    return 0;
}
