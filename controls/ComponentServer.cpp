// The library's four standard component-server exports, and the start-up of
// its private copy of the common library.

#include "controls/ComponentServer.h"

#include "common/Components.h"
#include "common/ComponentServer.h"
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

// The ProgIDs of the classes outside programs may create.
QStringList CreatableProgIds() {
    QStringList progIds;
    for (const QString& className : vx::CreatableClassNames())
        progIds.append(vx::ProgIdOfClass(className));
    return progIds;
}

}  // namespace

extern "C" {

VX_EXPORT int DllGetClassObject(const char* progIdUtf8, QObject** object) {
    return nv::ServeClassObject(progIdUtf8, object, vx::CreateByProgId, g_liveObjects);
}

VX_EXPORT int DllRegisterServer(void) {
    return nv::RegisterComponentClasses(CreatableProgIds(), reinterpret_cast<const void*>(&DllRegisterServer));
}

VX_EXPORT int DllUnregisterServer(void) { return nv::UnregisterComponentClasses(CreatableProgIds()); }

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
