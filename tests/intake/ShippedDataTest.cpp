// The descriptor and sample reports shipped with the program go through intake.

#include "IntakeFixture.h"

#include <QDir>
#include <QFileInfo>

using namespace nv;

// Each folder under data/samples holds one taxpayer's reports. Every XML file in a folder is added
// to a fresh intake, and all must be accepted with no message. The list size must equal the file
// count.
TEST(ShippedData, EverySampleReportOfATaxpayerIsAccepted) {
    const QString data = QStringLiteral(ATREVO_SOURCE_DIR "/data");
    if (!QFileInfo::exists(data + QStringLiteral("/DescLoad.xml")))
        GTEST_SKIP() << "no shipped descriptor";
    // The descriptor is loaded from the shipped data folder, and the registry is given a temporary
    // folder that is removed when the test ends.
    qputenv("ATREVO_PROGRAM_DIR", data.toUtf8());
    QTemporaryDir registry;
    qputenv("NV_REGISTRY_DIR", registry.path().toUtf8());

    const QStringList taxpayers = QDir(data + QStringLiteral("/samples")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_FALSE(taxpayers.isEmpty()) << "no sample reports beside the shipped descriptor";
    for (const QString& taxpayer : taxpayers) {
        // The tax-risk samples ("risk-*") belong to the regime descriptors; the
        // content tests add them in mode 1 (content_risk_e2e_tests).
        if (taxpayer.startsWith(QStringLiteral("risk-")))
            continue;
        // Each taxpayer gets its own UI, state and intake, so the taxpayer fixed by one folder
        // cannot cause the next folder's reports to be refused.
        ScriptedUi ui;
        ScopedUi scoped(ui);
        IntakeState state;
        ReportIntake intake(state);
        ASSERT_TRUE(intake.LoadDescriptor(QString()));

        const QDir folder(data + QStringLiteral("/samples/") + taxpayer);
        const QStringList files = folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
        ASSERT_FALSE(files.isEmpty()) << taxpayer.toStdString();
        for (const QString& file : files)
            EXPECT_TRUE(intake.FileAddToList(folder.filePath(file), false));
        QStringList texts;
        for (const auto& m : ui.Messages)
            texts << m.Text;
        EXPECT_TRUE(ui.Messages.isEmpty()) << taxpayer.toStdString() << ": " << texts.join(u'|').toStdString();
        EXPECT_EQ(state.Documents->Count(), files.size()) << taxpayer.toStdString();
        EXPECT_FALSE(state.inn_lbl().isEmpty());
    }
}
