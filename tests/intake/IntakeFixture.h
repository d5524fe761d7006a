#pragma once
// The intake test bench: the test program folder (tests/intake/data/program)
// with its descriptors loaded, a scripted Ui, a registry store of its own, a
// temporary folder for report files written by the test, and helpers that
// write small reports in windows-1251.

#include "app/intake/ReportIntake.h"
#include "tests/support/ScriptedUi.h"
#include "common/TextCodec.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The parts of a generated report; every field can be left out ("" = absent).
struct ReportFields {
    QString FileId = QStringLiteral("NO_PRIB_7701_7701_7701234567770101001_20210325_T1");
    QString Version = QStringLiteral("5.08");
    QString Knd = QStringLiteral("1151006");
    QString Period = QStringLiteral("34");
    QString Year = QStringLiteral("2020");
    QString Correction = QStringLiteral("0");
    QString Taxpayer = QStringLiteral(
        "<СвНП><НПЮЛ НаимОрг=\"ООО &quot;Ромашка&quot;\" ИННЮЛ=\"7701234567\" КПП=\"770101001\"/></СвНП>");
    bool WithDocument = true;

    QString Xml() const {
        const auto attr = [](const char* name, const QString& value) {
            return value.isEmpty() ? QString() : QStringLiteral(" ") + QString::fromUtf8(name) + QStringLiteral("=\"") + value + u'"';
        };
        QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n<Файл") + attr("ИдФайл", FileId) +
                      attr("ВерсФорм", Version) + QStringLiteral(">\r\n");
        if (WithDocument)
            xml += QStringLiteral("<Документ") + attr("КНД", Knd) + attr("Период", Period) + attr("ОтчетГод", Year) +
                   attr("НомКорр", Correction) + QStringLiteral(">\r\n") + Taxpayer + QStringLiteral("\r\n</Документ>\r\n");
        return xml + QStringLiteral("</Файл>\r\n");
    }
};

class IntakeTest : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("ATREVO_PROGRAM_DIR", QByteArray(INTAKE_DATA_DIR "/program"));
        qputenv("NV_REGISTRY_DIR", registry_.path().toUtf8());
        ASSERT_TRUE(intake.LoadDescriptor(QString()));
    }

    static QString Data(const QString& name) { return QStringLiteral(INTAKE_DATA_DIR "/") + name; }

    // Writes text as windows-1251 into the test's folder; returns the path.
    QString Write(const QString& name, const QString& text) { return WriteBytes(name, nv::ToAnsi(text)); }
    QString WriteBytes(const QString& name, const QByteArray& bytes) {
        const QString path = files_.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }
    QString WriteReport(const QString& name, const ReportFields& fields) { return Write(name, fields.Xml()); }

    // Adds a file as the dialog or the command line does (messages shown).
    bool Add(const QString& path) { return intake.FileAddToList(path, false); }

    QStringList MessageTexts() const {
        QStringList texts;
        for (const auto& m : ui.Messages)
            texts << m.Text;
        return texts;
    }

    QTemporaryDir registry_;
    QTemporaryDir files_;
    nv::ScriptedUi ui;
    nv::ScopedUi scopedUi{ui};
    nv::IntakeState state;
    nv::ReportIntake intake{state};
};
