// The library's four standard component-server exports, and the start-up of
// its private copy of the common library.

#include "controls/ComponentServer.h"

#include "common/Components.h"
#include "common/ErrorHandling.h"
#include "controls/ControlFactory.h"
#include "controls/LibraryUi.h"

#include <QCoreApplication>
#include <atomic>

namespace {

vx::LibraryUi g_libraryUi;

// Reports of this library go to the controls library's sibling components,
// and are shown through the host program's widgets.
const bool g_libraryStarted = [] {
    nv::SetErrorReportingFlavour(nv::ErrorReportingFlavour::ControlsLibrary);
    nv::SetCurrentUi(&g_libraryUi);
    return true;
}();

std::atomic<int> g_liveObjects{0};

}  // namespace

extern "C" {

VX_EXPORT int DllGetClassObject(const char* progIdUtf8, QObject** object) {
    if (object == nullptr)
        return nv::hr::E_FAIL_;
    *object = nullptr;
    if (progIdUtf8 == nullptr)
        return nv::hr::CLASS_E_CLASSNOTAVAILABLE_;
    try {
        QObject* created = vx::CreateByProgId(QString::fromUtf8(progIdUtf8));
        if (created == nullptr)
            return nv::hr::CLASS_E_CLASSNOTAVAILABLE_;
        ++g_liveObjects;
        QObject::connect(created, &QObject::destroyed, [] { --g_liveObjects; });
        *object = created;
        return nv::hr::S_OK_;
    } catch (...) {
        return nv::hr::E_FAIL_;
    }
}

VX_EXPORT int DllRegisterServer(void) {
    try {
        const QString library = nv::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
        const bool machine = false;   // nvregsvr --machine is honoured by the registration helpers
        for (const QString& className : vx::CreatableClassNames()) {
            if (!nv::RegisterComponentClass(vx::ProgIdOfClass(className), library, machine))
                return nv::hr::SELFREG_E_CLASS_;
        }
        return nv::hr::S_OK_;
    } catch (...) {
        return nv::hr::SELFREG_E_CLASS_;
    }
}

VX_EXPORT int DllUnregisterServer(void) {
    try {
        const bool machine = false;   // nvregsvr --machine is honoured by the registration helpers
        bool allRemoved = true;
        for (const QString& className : vx::CreatableClassNames())
            allRemoved = nv::UnregisterComponentClass(vx::ProgIdOfClass(className), machine) && allRemoved;
        return allRemoved ? nv::hr::S_OK_ : nv::hr::SELFREG_E_CLASS_;
    } catch (...) {
        return nv::hr::SELFREG_E_CLASS_;
    }
}

VX_EXPORT int DllCanUnloadNow(void) {
    return g_liveObjects.load() == 0 ? nv::hr::S_OK_ : nv::hr::S_FALSE_;
}

}  // extern "C"

namespace vx {
int LiveObjectCount() {
    (void)g_libraryStarted;
    return g_liveObjects.load();
}
}  // namespace vx
