// Components created by ProgID from a registered library, members called by
// name, the failures outside callers rely on, and nvregsvr.
#include "common/Components.h"
#include "common/ErrorInfo.h"
#include "common/Registry.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace nv;

namespace {

// The user key and the machine key are spelled as the tests look them up under HKEY_CURRENT_USER
// and HKEY_LOCAL_MACHINE.
const QString kProgId = QStringLiteral("NVTest.Calculator");
const QString kUserServerKey = QStringLiteral("Software\\Classes\\NVTest.Calculator\\InprocServer32");
const QString kMachineServerKey = QStringLiteral("SOFTWARE\\Classes\\NVTest.Calculator\\InprocServer32");

// canonicalFilePath resolves symbolic links and is empty for a missing file. The tests compare it
// with the path the library reports and with the path a registration stores.
QString TestLibrary() {
    return QFileInfo(QStringLiteral(TEST_COMPONENT_LIBRARY)).canonicalFilePath();
}

// The error number fn raises, 0 when it raises none.
int ErrorNumberOf(const std::function<void()>& fn, QString* description = nullptr) {
    try {
        fn();
    } catch (const VbError& e) {
        if (description)
            *description = e.Description();
        return e.Number();
    }
    return 0;
}

// Add returns -1 so that a call shows whether the built-in factory or the registered library
// served the ProgID.
class OtherCalculator : public QObject {
    Q_OBJECT
public:
    Q_INVOKABLE int Add(int, int) { return -1; }
};

class Components : public ::testing::Test {
protected:
    // Every test gets a new temporary folder in NV_REGISTRY_DIR, and the nvregsvr child processes
    // inherit it. The tests expect to start with no registration present.
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        qputenv("NV_REGISTRY_DIR", QFile::encodeName(folder_.path()));
    }
    QString Folder() const { return folder_.path(); }

    struct Run {
        int ExitCode = -1;
        QString Output;
    };
    // Stdout and stderr are merged into Output. The run waits at most 60 seconds, and a crashed or
    // unfinished process reports -1 instead of an exit code.
    Run Regsvr(const QStringList& args, const QString& workingFolder = QString()) {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        if (!workingFolder.isEmpty())
            process.setWorkingDirectory(workingFolder);
        process.start(QStringLiteral(NVREGSVR_PATH), args);
        EXPECT_TRUE(process.waitForFinished(60000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromLocal8Bit(process.readAll())};
    }

private:
    // QTemporaryDir deletes the folder when the fixture is destroyed.
    QTemporaryDir folder_;
};

}  // namespace

TEST_F(Components, CreatesARegisteredComponentAndCallsItsMembers) {
    ASSERT_TRUE(RegisterComponentClass(kProgId, TestLibrary(), false));
    EXPECT_TRUE(RegOpenKey(HKEY_CURRENT_USER, kUserServerKey));
    // The lower-case ProgID still finds the registration made under mixed case.
    const ComponentRef calc = CreateObject(QStringLiteral("nvtest.calculator"));   // ProgIDs ignore case
    ASSERT_TRUE(calc);
    EXPECT_EQ(CallMember(calc.get(), "LibraryPath").toString(), TestLibrary());

    EXPECT_EQ(CallMember(calc.get(), "Add", {2, 3}), QVariant(5));
    // The member name matches in any case, and the text "40" is converted to the int parameter.
    EXPECT_EQ(CallMember(calc.get(), "add", {QStringLiteral("40"), 2}), QVariant(42));   // any spelling, text to number
    EXPECT_EQ(CallMember(calc.get(), "Greet", {QStringLiteral("мир")}), QVariant(QStringLiteral("Привет, мир")));
    const QVariant list = QStringList{QStringLiteral("а"), QStringLiteral("б")};
    EXPECT_EQ(CallMember(calc.get(), "Echo", {list}), list);
    SetProperty(calc.get(), "Caption", QStringLiteral("Итог"));
    EXPECT_EQ(GetProperty(calc.get(), "caption"), QVariant(QStringLiteral("Итог")));
    EXPECT_EQ(CallMember(calc.get(), "Caption"), QVariant(QStringLiteral("Итог")));   // a property by its name alone

    struct Case {
        const char* what;
        std::function<void()> call;
        int number;
    };
    QObject* object = calc.get();
    // Each case must raise exactly the listed number; 383 and 450 are the numbers for a read-only
    // property and a wrong argument count.
    const QList<Case> cases = {
        {"no such method", [&] { CallMember(object, "Multiply", {1, 2}); }, err::ObjectDoesntSupportMember},
        {"no such property", [&] { GetProperty(object, "Total"); }, err::ObjectDoesntSupportMember},
        {"no such property to set", [&] { SetProperty(object, "Total", 1); }, err::ObjectDoesntSupportMember},
        {"read-only property", [&] { SetProperty(object, "Count", 1); }, 383},
        {"wrong argument count", [&] { CallMember(object, "Add", {1}); }, 450},
        {"argument of no fitting type", [&] { CallMember(object, "Add", {QStringLiteral("два"), 1}); }, err::TypeMismatch},
        {"no object", [&] { CallMember(nullptr, "Add", {1, 2}); }, err::ObjectRequired},
        {"the member's own error", [&] { CallMember(object, "Fail"); }, err::FileNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorNumberOf(c.call), c.number) << c.what;
    // The message text of ObjectDoesntSupportMember is checked once, for a call without arguments.
    QString description;
    ErrorNumberOf([&] { CallMember(object, "Multiply"); }, &description);
    EXPECT_EQ(description, QStringLiteral("Object doesn't support this property or method"));
}

TEST_F(Components, CannotCreateObjectWhenTheRegistrationOrLibraryFails) {
    const QString notALibrary = Folder() + QStringLiteral("/libtext.so");
    QFile text(notALibrary);
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a library");
    text.close();
    // The static_cast picks the double overload of std::cos. Its module is a real shared library
    // that has no DllGetClassObject.
    const QString libm = ModulePathOf(reinterpret_cast<const void*>(static_cast<double (*)(double)>(&std::cos)));
    ASSERT_FALSE(libm.isEmpty());

    struct Case {
        const char* what;
        QString progId;
        QString library;   // registered for progId unless empty
    };
    const QList<Case> cases = {
        {"not registered", QStringLiteral("NVTest.Nowhere"), QString()},
        {"library missing", QStringLiteral("NVTest.Gone"), Folder() + QStringLiteral("/libgone.so")},
        {"not a shared library", QStringLiteral("NVTest.Text"), notALibrary},
        {"no DllGetClassObject", QStringLiteral("NVTest.Libm"), libm},
        {"class the library does not serve", QStringLiteral("NVTest.Unknown"), TestLibrary()},
        {"empty ProgID", QString(), QString()},
    };
    for (const Case& c : cases) {
        // An empty library means nothing is registered, which covers the unregistered and
        // empty-ProgID cases.
        if (!c.library.isEmpty()) {
            ASSERT_TRUE(RegisterComponentClass(c.progId, c.library, false)) << c.what;
        }
        QString description;
        EXPECT_EQ(ErrorNumberOf([&] { CreateObject(c.progId); }, &description), err::CannotCreateObject) << c.what;
        EXPECT_EQ(description, QStringLiteral("ActiveX component can't create object")) << c.what;
        // TryCreateObject reports the same failures as a null result instead of raising.
        EXPECT_EQ(TryCreateObject(c.progId), nullptr) << c.what;
    }
}

TEST_F(Components, MachineRegistrationBuiltinsAndExpandedPaths) {
    // A machine registration goes only under HKEY_LOCAL_MACHINE and leaves the user key absent.
    ASSERT_TRUE(RegisterComponentClass(kProgId, TestLibrary(), true));
    EXPECT_TRUE(RegOpenKey(HKEY_LOCAL_MACHINE, kMachineServerKey));
    EXPECT_FALSE(RegOpenKey(HKEY_CURRENT_USER, kUserServerKey));
    EXPECT_TRUE(TryCreateObject(kProgId));

    // A built-in factory wins over the registration until it is withdrawn.
    RegisterBuiltinComponent(kProgId, [] { return new OtherCalculator; });
    EXPECT_EQ(CallMember(CreateObject(kProgId).get(), "Add", {1, 1}), QVariant(-1));
    RegisterBuiltinComponent(kProgId, nullptr);
    EXPECT_EQ(CallMember(CreateObject(kProgId).get(), "Add", {1, 1}), QVariant(2));

    // After unregistering, the machine-registered ProgID can no longer be created.
    ASSERT_TRUE(UnregisterComponentClass(kProgId, true));
    EXPECT_EQ(TryCreateObject(kProgId), nullptr);

    // A REG_EXPAND_SZ path has its %NAME% references expanded.
    qputenv("NV_TEST_COMPONENT_DIR", QFile::encodeName(QFileInfo(TestLibrary()).path()));
    // The default value (empty name) of the user key is written directly as REG_EXPAND_SZ;
    // creation succeeds only if %NV_TEST_COMPONENT_DIR% is expanded.
    ASSERT_TRUE(RegSetValue(HKEY_CURRENT_USER, kUserServerKey, QString(),
                            RegistryValue::FromString(QStringLiteral("%NV_TEST_COMPONENT_DIR%/") +
                                                          QFileInfo(TestLibrary()).fileName(),
                                                      REG_EXPAND_SZ)));
    EXPECT_TRUE(TryCreateObject(kProgId));
}

TEST_F(Components, NvregsvrRegistersAndUnregistersALibrary) {
    // Named as it lies in the current folder; the registration holds the absolute path.
    Run run = Regsvr({QFileInfo(TestLibrary()).fileName()}, QFileInfo(TestLibrary()).path());
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    EXPECT_TRUE(run.Output.contains(QStringLiteral("DllRegisterServer"))) << run.Output.toStdString();
    const std::optional<RegistryValue> server = RegQueryValue(HKEY_CURRENT_USER, kUserServerKey, QString());
    ASSERT_TRUE(server);
    EXPECT_EQ(server->Text(), TestLibrary());
    EXPECT_FALSE(RegOpenKey(HKEY_LOCAL_MACHINE, kMachineServerKey));
    EXPECT_EQ(CallMember(CreateObject(kProgId).get(), "Add", {20, 22}), QVariant(42));

    run = Regsvr({QStringLiteral("-u"), TestLibrary()});
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    // After -u no key for the ProgID is found through HKEY_CLASSES_ROOT, and creation fails.
    EXPECT_FALSE(RegOpenKey(HKEY_CLASSES_ROOT, QStringLiteral("NVTest.Calculator")));
    EXPECT_EQ(ErrorNumberOf([] { CreateObject(kProgId); }), err::CannotCreateObject);

    // --machine registers under HKEY_LOCAL_MACHINE only, and -u --machine removes that key.
    run = Regsvr({QStringLiteral("--machine"), TestLibrary()});
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    EXPECT_TRUE(RegOpenKey(HKEY_LOCAL_MACHINE, kMachineServerKey));
    EXPECT_FALSE(RegOpenKey(HKEY_CURRENT_USER, kUserServerKey));
    EXPECT_TRUE(TryCreateObject(kProgId));
    run = Regsvr({QStringLiteral("-u"), QStringLiteral("--machine"), TestLibrary()});
    EXPECT_EQ(run.ExitCode, 0) << run.Output.toStdString();
    EXPECT_FALSE(RegOpenKey(HKEY_LOCAL_MACHINE, kMachineServerKey));

    const QString libm = ModulePathOf(reinterpret_cast<const void*>(static_cast<double (*)(double)>(&std::cos)));
    // A missing file, a library without the registration entry points, no arguments and an unknown
    // option must each exit with code 1.
    for (const QStringList& args : {QStringList{Folder() + QStringLiteral("/libgone.so")}, QStringList{libm},
                                    QStringList{}, QStringList{QStringLiteral("--bogus"), TestLibrary()}}) {
        run = Regsvr(args);
        EXPECT_EQ(run.ExitCode, 1) << args.join(' ').toStdString() << ": " << run.Output.toStdString();
    }
}

TEST(ModulePath, NamesTheProgramForItsOwnCode) {
    // An address inside the test program resolves to the program's own absolute path, not to a
    // library.
    const QString path = ModulePathOf(reinterpret_cast<const void*>(&TestLibrary));
    EXPECT_TRUE(path.startsWith(QLatin1Char('/')));
    EXPECT_TRUE(path.endsWith(QStringLiteral("/common_components_tests"))) << path.toStdString();
}

#include "ComponentTests.moc"
