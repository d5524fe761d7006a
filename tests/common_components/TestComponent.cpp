// A component library as outside programs ship them: one class,
// "NVTest.Calculator", given by DllGetClassObject and registered by
// DllRegisterServer under the library's own path.
#include "common/Components.h"
#include "common/ErrorInfo.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <cstring>

namespace {

constexpr char kProgId[] = "NVTest.Calculator";
// Counts TestCalculator instances alive at once; DllCanUnloadNow reports S_FALSE_ while any
// remain.
std::atomic<int> g_liveObjects{0};

class TestCalculator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(int Count READ Count)

public:
    TestCalculator() { ++g_liveObjects; }
    ~TestCalculator() override { --g_liveObjects; }

    QString Caption() const { return caption_; }
    void SetCaption(const QString& caption) { caption_ = caption; }
    // Count has no WRITE accessor, so setting it fails with 383 in the tests.
    int Count() const { return 3; }

    Q_INVOKABLE int Add(int a, int b) { return a + b; }
    Q_INVOKABLE QString Greet(const QString& name) { return QStringLiteral("Привет, ") + name; }
    Q_INVOKABLE QVariant Echo(const QVariant& value) { return value; }
    // Raises 53, which the tests expect to reach the caller as err::FileNotFound.
    Q_INVOKABLE void Fail() { nv::RaiseError(53, QStringLiteral("File not found"), QStringLiteral("TestCalculator")); }
    // The address of a variable of this library resolves to the library's path, not the loading
    // program's.
    Q_INVOKABLE QString LibraryPath() { return nv::ModulePathOf(reinterpret_cast<const void*>(&g_liveObjects)); }

private:
    QString caption_;
};

}  // namespace

// *object is cleared first so a failed lookup leaves null. A null or non-matching ProgID, compared
// without case, gives CLASS_E_CLASSNOTAVAILABLE_. On success the caller owns the new object.
extern "C" Q_DECL_EXPORT int DllGetClassObject(const char* progId, QObject** object) {
    *object = nullptr;
    if (!progId || strcasecmp(progId, kProgId) != 0)
        return nv::hr::CLASS_E_CLASSNOTAVAILABLE_;
    *object = new TestCalculator;
    return nv::hr::S_OK_;
}

extern "C" Q_DECL_EXPORT int DllRegisterServer() {
    // Registers in the user scope under the path of the module holding this function.
    const QString self = nv::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
    return nv::RegisterComponentClass(QString::fromLatin1(kProgId), self, false) ? nv::hr::S_OK_
                                                                                : nv::hr::SELFREG_E_CLASS_;
}

extern "C" Q_DECL_EXPORT int DllUnregisterServer() {
    return nv::UnregisterComponentClass(QString::fromLatin1(kProgId), false) ? nv::hr::S_OK_
                                                                            : nv::hr::SELFREG_E_CLASS_;
}

extern "C" Q_DECL_EXPORT int DllCanUnloadNow() {
    return g_liveObjects == 0 ? nv::hr::S_OK_ : nv::hr::S_FALSE_;
}

#include "TestComponent.moc"
