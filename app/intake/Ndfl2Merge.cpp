#include "app/intake/Ndfl2Merge.h"

#include "common/ErrorInfo.h"
#include "common/TextCodec.h"
#include "common/XmlEncoding.h"

#include <QFile>
#include <QSaveFile>

namespace nv {

namespace {

constexpr int32_t kFileAccessError = 75;

QByteArray ReadWholeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseError(err::FileNotFound, QStringLiteral("File not found: ") + path);
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        RaiseError(kFileAccessError, QStringLiteral("Path/File access error: ") + path);
    return bytes;
}

}  // namespace

QString Ndfl2SourcePrefix(const QString& fileName) {
    const qsizetype underscore = fileName.indexOf(u'_', 19);
    return underscore < 0 ? QString() : fileName.left(underscore + 1);
}

QByteArray MergeNdfl2File(const QString& mergeFile, const QString& copyEncoding, const QString& path,
                          const QString& furtherEncoding) {
    // Bytes of another encoding would be spliced into the copy as garbage.
    if (!SameXmlEncoding(copyEncoding, furtherEncoding))
        RaiseError(err::InvalidProcedureCall, QStringLiteral("The 2-NDFL file is not in the encoding of the working copy: ") + path);

    // Both files are windows-1251; the markers are searched as bytes so that
    // every other byte of both files reaches the merged copy unchanged.
    const QByteArray documentStart = ToAnsi(QStringLiteral("<Документ КНД="));
    const QByteArray fileEnd = ToAnsi(QStringLiteral("</Файл>"));

    const QByteArray copy = ReadWholeFile(mergeFile);
    const QByteArray further = ReadWholeFile(path);

    const qsizetype partStart = further.indexOf(documentStart);
    if (partStart < 0)
        RaiseError(err::InvalidProcedureCall, QStringLiteral("No document in the 2-NDFL file ") + path);
    const qsizetype partEnd = further.lastIndexOf(fileEnd);
    if (partEnd < partStart)
        RaiseError(err::InvalidProcedureCall, QStringLiteral("No closing root tag in the 2-NDFL file ") + path);
    const qsizetype copyEnd = copy.lastIndexOf(fileEnd);
    if (copyEnd < 0)
        RaiseError(err::InvalidProcedureCall, QStringLiteral("No closing root tag in the working copy ") + mergeFile);

    QByteArray merged;
    merged.reserve(copy.size() + (partEnd - partStart));
    merged.append(copy.constData(), copyEnd);
    merged.append(further.constData() + partStart, partEnd - partStart);
    merged.append(copy.constData() + copyEnd, copy.size() - copyEnd);   // "</Файл>" and the copy's own line end

    // Written beside the copy and renamed over it only when complete.
    QSaveFile out(mergeFile);
    if (!out.open(QIODevice::WriteOnly) || out.write(merged) != merged.size() || !out.commit())
        RaiseError(kFileAccessError, QStringLiteral("Path/File access error: ") + mergeFile);
    return copy;
}

}  // namespace nv
