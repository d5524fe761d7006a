// Report intake on arbitrary bytes: the input is written as a report file and
// added as the command line and the file dialog add it (load, identify, check
// the taxpayer, file the document), once for the financial analysis and, as a
// 2-НДФЛ file, twice for the risk assessment so that the second copy is merged
// into the first. Messages go to a scripted Ui; only crashes, sanitizer
// reports and errors escaping intake are findings.
#include "FuzzSupport.h"

#include "app/intake/ReportIntake.h"
#include "tests/support/ScriptedUi.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir* workFolder = nullptr;

struct Bench {
    explicit Bench(const QString& suffix, int mode) : intake(state) {
        state.Mode = mode;
        if (!intake.LoadDescriptor(suffix))
            fuzz::Fail("the intake test descriptor does not load");
    }
    nv::IntakeState state;
    nv::ReportIntake intake;
};

Bench* analysis = nullptr;
Bench* risk = nullptr;

QString WriteReport(const QString& name, const QByteArray& bytes) {
    const QString path = workFolder->filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        fuzz::Fail("cannot write the report file");
    file.write(bytes);
    return path;
}

void Add(Bench& bench, const QString& path, bool quiet) {
    try {
        bench.intake.FileAddToList(path, quiet);
    } catch (...) {
        fuzz::Fail("an error escaped report intake");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    workFolder = new QTemporaryDir();
    if (!workFolder->isValid())
        fuzz::Fail("no temporary folder");
    qputenv("ATREVO_PROGRAM_DIR", QByteArray(INTAKE_PROGRAM_DIR));
    qputenv("NV_REGISTRY_DIR", workFolder->filePath(QStringLiteral("registry")).toUtf8());
    analysis = new Bench(QString(), 0);
    risk = new Bench(QStringLiteral("_orn"), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = fuzz::Bytes(data, size);
    nv::ScriptedUi ui;
    ui.Unattended = true;
    nv::ScopedUi scopedUi(ui);

    for (Bench* bench : {analysis, risk}) {
        bench->intake.ClearDocumentList();
        bench->state.ClearTaxpayerLabels();
    }

    Add(*analysis, WriteReport(QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210325_A1.xml"), bytes), false);

    Add(*risk, WriteReport(QStringLiteral("NO_NDFL2_7701_7701_7701234567770101001_20210301_D1.xml"), bytes), false);
    Add(*risk, WriteReport(QStringLiteral("NO_NDFL2_7701_7701_7701234567770102001_20210302_D2.xml"), bytes), true);
    return 0;
}
