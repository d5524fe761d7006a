// The library's component-server exports: the accounting product's
// components by ProgID, and their registration.

#include "common/ComponentServer.h"
#include "common/Components.h"
#include "norvikw/ProductComponents.h"

#include <atomic>

// The macro keeps these four entry points visible from the shared library even when other symbols
// are hidden.
#define NVW_EXPORT __attribute__((visibility("default")))

namespace {
// Counts the objects that are still alive. ServeClassObject is given this counter, and
// DllCanUnloadNow answers from it. It is atomic so that concurrent updates and reads stay whole.
std::atomic<int> g_liveObjects{0};
}

extern "C" {

NVW_EXPORT int DllGetClassObject(const char* progIdUtf8, QObject** object) {
    return nv::ServeClassObject(progIdUtf8, object, nv::norvikw::CreateProductComponent, g_liveObjects);
}

NVW_EXPORT int DllRegisterServer(void) {
    // The address of this very export is passed along with the ProgIDs; it is a value that lies
    // inside this library.
    return nv::RegisterComponentClasses(nv::norvikw::ProductProgIds(),
                                        reinterpret_cast<const void*>(&DllRegisterServer));
}

NVW_EXPORT int DllUnregisterServer(void) { return nv::UnregisterComponentClasses(nv::norvikw::ProductProgIds()); }

// The library reports that it may be unloaded only while the counter reads zero.
NVW_EXPORT int DllCanUnloadNow(void) { return g_liveObjects.load() == 0 ? nv::hr::S_OK_ : nv::hr::S_FALSE_; }

}  // extern "C"
