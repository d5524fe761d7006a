#pragma once
// A private registry, a database folder named by the product setting, and an
// accounting database built on the real schema; the accounting stand-in's
// components registered from the built libnorvikw.so.

#include "app/accounting/AccountingDb.h"
#include "app/accounting/AccountingSchema.h"
#include "app/intake/IntakeState.h"
#include "app/shell/AccountingSource.h"
#include "common/Components.h"
#include "common/ErrorInfo.h"
#include "common/NVRegistryParams.h"
#include "common/Registry.h"
#include "common/RegistryValue.h"
#include "tests/support/ScriptedUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <ostream>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* os) { *os << text.toStdString(); }
QT_END_NAMESPACE

namespace nv::test {

class AccountingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(temp_.isValid());
        qputenv("NV_REGISTRY_DIR", temp_.filePath(QStringLiteral("registry")).toUtf8());
        qputenv("XDG_CACHE_HOME", temp_.filePath(QStringLiteral("cache")).toUtf8());
        qputenv("TMPDIR", temp_.filePath(QStringLiteral("tmp")).toUtf8());
        QDir().mkpath(temp_.filePath(QStringLiteral("tmp")));
        qputenv("ATREVO_PROGRAM_DIR", QByteArray(PROGRAM_DIR));
        folder_ = temp_.filePath(QStringLiteral("db")) + u'/';
        QDir().mkpath(folder_);
        RegSetValue(HKEY_LOCAL_MACHINE, mNVRegistryParams::kProductBranch + QStringLiteral("\\General"),
                    QStringLiteral("DataBasePath"), RegistryValue::FromString(temp_.filePath(QStringLiteral("db"))));
        mNVRegistryParams::ResetDataBasePathCache();
    }
    void TearDown() override {
        mNVRegistryParams::ResetDataBasePathCache();
        qunsetenv("NV_REGISTRY_DIR");
        qunsetenv("XDG_CACHE_HOME");
        qunsetenv("ATREVO_PROGRAM_DIR");
    }

    void RegisterProduct() {
        for (const char* progId : {"NV_Records.NVDocument", "NV_Records.NVDocuments", "NV_Export.NVExportEngine",
                                   "NV_Cooperation.NVCoopKeeper", "NV_Cooperation.NVPrinting"})
            ASSERT_TRUE(RegisterComponentClass(QString::fromLatin1(progId), QStringLiteral(NORVIKW_LIBRARY), false));
    }

    // An empty database on the real schema in the database folder.
    void CreateDatabase() {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder_).filePath(QStringLiteral("norvik.db")).toUtf8().constData(), &db), SQLITE_OK);
        accounting_schema::CreateDatabase(db);
        sqlite3_close(db);
    }

    void Sql(const QString& statements) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder_).filePath(QStringLiteral("norvik.db")).toUtf8().constData(), &db), SQLITE_OK);
        char* message = nullptr;
        const int rc = sqlite3_exec(db, statements.toUtf8().constData(), nullptr, nullptr, &message);
        EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
        sqlite3_free(message);
        sqlite3_close(db);
    }

    // Taxpayers whose every attribute differs from the others':
    //  legal 1 "Альфа Плюс" (two person records, 11 and 13; 13 is a branch of
    //  11; streams 101 type 1, 102 type 2, 103 type 1 of the branch), legal 2
    //  "Бета О'Нил" (category 6), legal 3 without KPP, legal 5 at an office of
    //  another kind, legal 6 of category 3, natural 1 "Иванов Пётр Сергеевич",
    //  natural 2 "Петрова Анна Ивановна" with a stream of type 2 only,
    //  natural 3 "Сидоров Альфа Ильич".
    void CreateTaxpayers() {
        CreateDatabase();
        Sql(QStringLiteral(
            "INSERT INTO taxoffice VALUES (1,'7701',1),(2,'7702',2);"
            "INSERT INTO legalperson VALUES (1,'Альфа Плюс','7701000011','770101001',1),"
            " (2,'Бета О''Нил','7702000022','770201001',6),(3,'Гамма без КПП','7703000033','',1),"
            " (4,'Альфа Плюс филиал','7701000011','770102002',1),(5,'Дельта другой инспекции','7705000055','770501001',1),"
            " (6,'Эпсилон категории 3','7706000066','770601001',3);"
            "INSERT INTO naturalperson VALUES (1,'Иванов','Пётр','Сергеевич','500100000012'),"
            " (2,'Петрова','Анна','Ивановна','500200000024'),(3,'Сидоров','Альфа','Ильич','500300000036');"
            "INSERT INTO person VALUES (11,2,1,'ИНН 7701000011, КПП 770101001'),(21,2,2,'ИНН 7702000022'),"
            " (31,2,3,'ИНН 7703000033'),(13,2,4,'Филиал Альфы'),(51,2,5,'ИНН 7705000055'),(61,2,6,'ИНН 7706000066'),"
            " (41,1,1,'ИНН 500100000012'),(42,1,2,'ИНН 500200000024'),(43,1,3,'ИНН 500300000036');"
            "INSERT INTO accstream VALUES (101,11,1,1),(102,11,1,2),(103,13,1,1),(201,21,1,1),(301,31,1,1),"
            " (501,51,2,1),(601,61,1,1),(401,41,1,1),(402,42,1,2),(403,43,1,1);"
            "INSERT INTO branches VALUES (11,13);"));
    }

    QTemporaryDir temp_;
    QString folder_;
};

// The window as the source sees it: the intake state, the tab, the regime,
// and what the source last set.
class FakeHost : public AccountingHost {
public:
    IntakeState State;
    int Tab = 0;
    int Regime = 1;
    QString Status;
    bool Fill = false;
    bool PeriodControls = false;
    bool BusyShown = false;
    int BusyMaximum = 0;
    int BusyValue = -1;
    int BusyShownCount = 0;

    IntakeState& WindowIntake() override { return State; }
    int SelectedTab() const override { return Tab; }
    int SelectedRegime() const override { return Regime; }
    void SetStatusText(const QString& text) override { Status = text; }
    void SetFillEnabled(bool enabled) override { Fill = enabled; }
    bool FillEnabled() const override { return Fill; }
    void SetPeriodControlsEnabled(bool enabled) override { PeriodControls = enabled; }
    void ShowBusy(const QString&, int, int maximum) override {
        BusyShown = true;
        BusyMaximum = maximum;
        ++BusyShownCount;
    }
    void SetBusyProgress(int value) override { BusyValue = value; }
    void HideBusy() override { BusyShown = false; }
};

}  // namespace nv::test
