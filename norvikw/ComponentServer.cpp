// The library's component-server exports: the accounting product's
// components by ProgID, and their registration.

#include "common/Components.h"
#include "norvikw/ProductComponents.h"

#include <atomic>

#define NVW_EXPORT __attribute__((visibility("default")))

namespace {
std::atomic<int> g_liveObjects{0};
}

extern "C" {

NVW_EXPORT int DllGetClassObject(const char* progIdUtf8, QObject** object) {
    if (object == nullptr)
        return nv::hr::E_FAIL_;
    *object = nullptr;
    if (progIdUtf8 == nullptr)
        return nv::hr::CLASS_E_CLASSNOTAVAILABLE_;
    try {
        QObject* created = nv::norvikw::CreateProductComponent(QString::fromUtf8(progIdUtf8));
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

NVW_EXPORT int DllRegisterServer(void) {
    try {
        const QString library = nv::ModulePathOf(reinterpret_cast<const void*>(&DllRegisterServer));
        for (const QString& progId : nv::norvikw::ProductProgIds())
            if (!nv::RegisterComponentClass(progId, library, false))
                return nv::hr::SELFREG_E_CLASS_;
        return nv::hr::S_OK_;
    } catch (...) {
        return nv::hr::SELFREG_E_CLASS_;
    }
}

NVW_EXPORT int DllUnregisterServer(void) {
    try {
        bool allRemoved = true;
        for (const QString& progId : nv::norvikw::ProductProgIds())
            allRemoved = nv::UnregisterComponentClass(progId, false) && allRemoved;
        return allRemoved ? nv::hr::S_OK_ : nv::hr::SELFREG_E_CLASS_;
    } catch (...) {
        return nv::hr::SELFREG_E_CLASS_;
    }
}

NVW_EXPORT int DllCanUnloadNow(void) { return g_liveObjects.load() == 0 ? nv::hr::S_OK_ : nv::hr::S_FALSE_; }

}  // extern "C"
