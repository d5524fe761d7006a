/*
 * Implements the bodies of the component exports. It creates an object by ProgID and counts it
 * while it lives, and it writes or removes the registration of every ProgID. Each function turns
 * exceptions into result codes.
 */
#include "common/ComponentServer.h"

#include "common/Components.h"

#include <QObject>

namespace nv {

int ServeClassObject(const char* progIdUtf8, QObject** object,
                     const std::function<QObject*(const QString&)>& create,
                     std::atomic<int>& liveObjects) {
    if (object == nullptr)
        return hr::E_FAIL_;
    *object = nullptr;
    if (progIdUtf8 == nullptr)
        return hr::CLASS_E_CLASSNOTAVAILABLE_;
    try {
        QObject* created = create(QString::fromUtf8(progIdUtf8));
        if (created == nullptr)
            return hr::CLASS_E_CLASSNOTAVAILABLE_;
        ++liveObjects;
        // The lambda holds liveObjects by reference, so the counter must outlive every object it
        // counts.
        QObject::connect(created, &QObject::destroyed, [&liveObjects] { --liveObjects; });
        *object = created;
        return hr::S_OK_;
    } catch (...) {
        return hr::E_FAIL_;
    }
}

int RegisterComponentClasses(const QStringList& progIds, const void* addressInLibrary) {
    try {
        const QString library = ModulePathOf(addressInLibrary);
        // Registration stops at the first failing ProgID, and entries already written stay in
        // place.
        for (const QString& progId : progIds)
            if (!RegisterComponentClass(progId, library, false))
                return hr::SELFREG_E_CLASS_;
        return hr::S_OK_;
    } catch (...) {
        return hr::SELFREG_E_CLASS_;
    }
}

int UnregisterComponentClasses(const QStringList& progIds) {
    try {
        bool allRemoved = true;
        for (const QString& progId : progIds)
            allRemoved = UnregisterComponentClass(progId, false) && allRemoved;
        return allRemoved ? hr::S_OK_ : hr::SELFREG_E_CLASS_;
    } catch (...) {
        return hr::SELFREG_E_CLASS_;
    }
}

}  // namespace nv
