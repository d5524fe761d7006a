// Descriptor loading on arbitrary bytes: the input is the program folder's
// DescLoad.xml and DescLoad_orn.xml; it is loaded as the financial analysis
// and the risk assessment load it, then looked up as intake and the
// risk-assessment lists do.
#include "FuzzSupport.h"

#include "app/descriptor/AnalysisDescriptor.h"
#include "app/descriptor/FormCodeList.h"
#include "app/descriptor/RequiredReports.h"
#include "tests/support/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir* programFolder = nullptr;

void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile file(programFolder->filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fuzz::Fail("cannot write into the program folder");
    file.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    programFolder = new QTemporaryDir();
    if (!programFolder->isValid())
        fuzz::Fail("no temporary folder");
    qputenv("ATREVO_PROGRAM_DIR", programFolder->path().toUtf8());
    // Templates a descriptor may name, so that loading goes past that check.
    for (const char* name : {"FinAnalysis.fods", "Template.ods", "TEMPLATE.ods"})
        WriteFile(QString::fromLatin1(name), QByteArray());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    WriteFile(QStringLiteral("DescLoad.xml"), bytes);
    WriteFile(QStringLiteral("DescLoad_orn.xml"), bytes);

    nv::ScriptedUi ui;
    ui.Unattended = true;
    nv::ScopedUi scopedUi(ui);

    for (const QString& suffix : {QString(), QStringLiteral("_orn")}) {
        nv::AnalysisDescriptor descriptor;
        descriptor.BatchTemplate = QStringLiteral("required");
        const bool loaded = descriptor.LoadDescriptor(suffix);
        if (!descriptor.IsLoaded())
            continue;
        try {
            for (const nv::XmlNode& format : descriptor.Formats()) {
                const QString knd = format.Attribute(QStringLiteral("knd")).value_or(QString());
                descriptor.FindFormat(knd, format.Attribute(QStringLiteral("version")).value_or(QString()));
                descriptor.FindFormat(knd, QStringLiteral("34"), 2020);
            }
            descriptor.FindPeriod(QStringLiteral("34"));
        } catch (...) {
            // Lookups on a descriptor that did not pass its checks may raise
            // the program's errors; only a crash is a finding.
            if (loaded)
                fuzz::Fail("a lookup on a loaded descriptor raised an error");
        }
    }

    try {
        QStringList required;
        nv::inform_make(1, QStringLiteral("770101001"), required);
        nv::inform_make(1, QString(), required);
        nv::FormCodeList(1);
    } catch (...) {
        fuzz::Fail("the risk-assessment lists let an error escape");
    }
    return 0;
}
