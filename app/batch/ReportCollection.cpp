/*
 * Builds a folder run's job list from a folder walk or a list file and gives each job its output
 * folder. It then marks as refused every job whose output base name, in its output folder, an
 * earlier job already took.
 */
#include "app/batch/ReportCollection.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace nv::batch {

namespace {

bool IsReportFileName(const QString& name) {
    // Static, so it is compiled once; it matches no_1.XML, but not NO_1.xml.bak.
    static const QRegularExpression pattern(QStringLiteral("^NO_.*\\.xml$"), QRegularExpression::CaseInsensitiveOption);
    return pattern.match(name).hasMatch();
}

// The name the report's output files start with: its file name without extension.
QString OutputBaseName(const QString& input) {
    const QString name = input.mid(input.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // dot > 0 keeps a name that starts with a dot whole: "a/NO_1.v2.xml" gives "NO_1.v2", while
    // ".xml" stays ".xml".
    return dot > 0 ? name.left(dot) : name;
}

}  // namespace

std::vector<ReportJob> CollectReports(const QString& input, const QString& outputFolder, const CollectOptions& options,
                                      QString& error) {
    std::vector<ReportJob> jobs;
    const QFileInfo info(input);
    if (info.isDir()) {
        const QDir root(info.absoluteFilePath());
        QStringList found;
        QDirIterator it(root.path(), QDir::Files | QDir::Hidden | QDir::System,
                        options.Recursive ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
        while (it.hasNext()) {
            it.next();
            if (IsReportFileName(it.fileName()))
                found.append(it.filePath());
        }
        // Sorted by whole path, so the order does not depend on how the directory walk returns
        // entries.
        std::sort(found.begin(), found.end());
        for (const QString& path : found) {
            // For example, root /in and file /in/sub/NO_1.xml give "sub" and the output folder
            // out/sub/; a file directly in /in gives "." and plain out/.
            const QString relativeFolder = QFileInfo(root.relativeFilePath(path)).path();
            ReportJob job;
            job.Input = path;
            job.OutputFolder = outputFolder;
            if (relativeFolder != QLatin1String("."))
                job.OutputFolder += relativeFolder + QLatin1Char('/');
            jobs.push_back(job);
        }
    } else {
        QFile list(input);
        if (!list.open(QIODevice::ReadOnly)) {
            error = list.errorString();
            return jobs;
        }
        const QDir base = info.absoluteDir();
        // Paths are read as UTF-8, and a line ending in CR LF loses its CR.
        for (QByteArray line : list.readAll().split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            const QString text = QString::fromUtf8(line).trimmed();
            if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
                continue;
            ReportJob job;
            // Listed files are not checked for existence here.
            job.Input = QDir::isAbsolutePath(text) ? text : base.filePath(text);
            job.OutputFolder = outputFolder;
            jobs.push_back(job);
        }
    }
    // Two reports whose output files would have the same names: the later one is refused.
    QHash<QString, QString> taken;
    for (ReportJob& job : jobs) {
        // Keys are compared with exact case. a/NO_1.xml and b/NO_1.xml from one list both give
        // out/NO_1, so the second is refused naming the first; a file listed twice has its second
        // copy refused.
        const QString key = job.OutputFolder + OutputBaseName(job.Input);
        const auto earlier = taken.constFind(key);
        if (earlier != taken.constEnd())
            job.Refusal = QStringLiteral("Выходные файлы этого отчёта совпали бы по имени с файлами отчёта ") + *earlier;
        else
            taken.insert(key, job.Input);
    }
    return jobs;
}

}  // namespace nv::batch
