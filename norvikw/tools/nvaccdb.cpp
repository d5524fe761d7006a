// nvaccdb: creates and fills the accounting database the program reads.
//
//   nvaccdb create <folder>                      an empty database <folder>/norvik.db
//   nvaccdb add <folder> <report.xml>...         files the reports as documents of their taxpayers
//   nvaccdb demo <folder> --taxpayers N [--samples <folder>]
//                                                N invented taxpayers with the sample reports
//   nvaccdb import <norvik.mdb> <folder> [--jet3-charset CP1251]
//                                                converts an Access (Jet) file into <folder>/norvik.db
//
// Exit status: 0 done, 1 refused (the database is as it was), 2 a wrong command line.

#include "common/ErrorInfo.h"
#include "norvikw/AccountingDatabaseFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <cstdio>

namespace {

// Returns the exit status for a wrong command line, so each branch can end with return Usage().
int Usage() {
    std::fputs("usage: nvaccdb create <folder>\n"
               "       nvaccdb add <folder> <report.xml>...\n"
               "       nvaccdb demo <folder> --taxpayers N [--samples <folder>]\n"
               "       nvaccdb import <norvik.mdb> <folder> [--jet3-charset CP1251]\n",
               stderr);
    return 2;
}

// Every message goes to stderr with the program's prefix; qPrintable converts the text to the
// local 8-bit encoding for printf.
void Say(const QString& text) { std::fprintf(stderr, "nvaccdb: %s\n", qPrintable(text)); }

// The sample reports beside the program (samples/plant, then samples/trader).
QStringList DefaultSamples() {
    // Files are sorted by name within each folder, plant before trader. A folder that does not
    // exist adds nothing.
    QStringList files;
    const QDir bin(QCoreApplication::applicationDirPath());
    for (const QString& sub : {QStringLiteral("samples/plant"), QStringLiteral("samples/trader")}) {
        const QDir dir(bin.filePath(sub));
        for (const QString& name : dir.entryList({QStringLiteral("NO_*.xml")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    return files;
}

// Ten samples of different forms and periods, in name order: the statements first.
QStringList PickSamples(const QStringList& all) {
    // The first pass takes every NO_BUHOTCH file whatever their number. The second pass fills the
    // list up to ten with the others, and mid trims it if there were more than ten statements. For
    // example, 12 statements and 5 others give the first 10 statements and none of the others.
    QStringList picked;
    for (const QString& f : all)
        if (QFileInfo(f).fileName().startsWith(QStringLiteral("NO_BUHOTCH")))
            picked << f;
    for (const QString& f : all)
        if (!picked.contains(f) && picked.size() < 10)
            picked << f;
    return picked.mid(0, 10);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The program name is dropped. Every command needs at least one more argument, so after the
    // command is taken args still holds at least one element.
    QStringList args = app.arguments().mid(1);
    if (args.size() < 2)
        return Usage();
    const QString command = args.takeFirst();
    try {
        using nv::norvikw::AccountingDatabaseFile;
        // Each command is matched together with its argument count; a known command with the wrong
        // count falls through to Usage at the end.
        if (command == QStringLiteral("create") && args.size() == 1) {
            AccountingDatabaseFile::Create(args[0]);
            Say(QStringLiteral("создана пустая база %1").arg(QDir(args[0]).filePath(QStringLiteral("norvik.db"))));
            return 0;
        }
        if (command == QStringLiteral("add") && args.size() >= 2) {
            // The first remaining argument is the folder; every argument after it is a report
            // file, and there is at least one.
            AccountingDatabaseFile db(args.takeFirst());
            const QList<qint64> ids = db.AddReports(args);
            Say(QStringLiteral("добавлено документов: %1").arg(ids.size()));
            return 0;
        }
        if (command == QStringLiteral("demo")) {
            // No count check is needed here because the size check above guarantees the folder
            // argument.
            const QString folder = args.takeFirst();
            // -1 means --taxpayers was not given, and the check after the loop refuses that case.
            int taxpayers = -1;
            QStringList samples;
            while (!args.isEmpty()) {
                const QString option = args.takeFirst();
                if (option == QStringLiteral("--taxpayers") && !args.isEmpty()) {
                    bool ok = false;
                    taxpayers = args.takeFirst().toInt(&ok);
                    // Text that is not a number, zero and negative counts are all wrong command
                    // lines.
                    if (!ok || taxpayers < 1)
                        return Usage();
                } else if (option == QStringLiteral("--samples") && !args.isEmpty()) {
                    const QDir dir(args.takeFirst());
                    // --samples may be repeated, and each folder adds its *.xml files. If no
                    // folder contributes a file, the default samples are used.
                    for (const QString& name : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
                        samples << dir.filePath(name);
                } else {
                    return Usage();
                }
            }
            if (taxpayers < 1)
                return Usage();
            if (samples.isEmpty())
                samples = DefaultSamples();
            // The database is created only when norvik.db is absent, so demo adds taxpayers to an
            // existing database rather than replacing it.
            if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("norvik.db"))))
                AccountingDatabaseFile::Create(folder);
            QElapsedTimer timer;
            timer.start();
            AccountingDatabaseFile db(folder);
            // The callback gets the number of taxpayers done so far and prints a line once every
            // 10000.
            db.AddDemoTaxpayers(taxpayers, PickSamples(samples), [taxpayers](int done) {
                if (done % 10000 == 0)
                    Say(QStringLiteral("%1 из %2 налогоплательщиков").arg(done).arg(taxpayers));
            });
            // elapsed() is in milliseconds and is shown as seconds with one decimal.
            Say(QStringLiteral("добавлено налогоплательщиков: %1 за %2 с").arg(taxpayers).arg(timer.elapsed() / 1000.0, 0, 'f', 1));
            return 0;
        }
        // import takes exactly two arguments, or four when the option comes third; the charset
        // defaults to CP1251.
        if (command == QStringLiteral("import") && (args.size() == 2 || args.size() == 4)) {
            QString charset = QStringLiteral("CP1251");
            if (args.size() == 4) {
                if (args[2] != QStringLiteral("--jet3-charset"))
                    return Usage();
                charset = args[3];
            }
            AccountingDatabaseFile::ImportJet(args[0], args[1], charset);
            Say(QStringLiteral("файл %1 преобразован в %2").arg(args[0], QDir(args[1]).filePath(QStringLiteral("norvik.db"))));
            return 0;
        }
        return Usage();
    } catch (...) {
        Say(nv::CurrentError().Description);
        return 1;
    }
}
