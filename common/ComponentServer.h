#pragma once
// The bodies of a component library's standard exports (DllGetClassObject,
// DllRegisterServer, DllUnregisterServer, DllCanUnloadNow), shared by every
// component library of the product. A library keeps its own extern "C"
// exports, so that its symbols name it, and forwards to these.
//
// Result codes are those of nv::hr (Components.h). No function lets an
// exception out: a failure becomes E_FAIL_ or SELFREG_E_CLASS_.

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

class QObject;

namespace nv {

// Creates the component named by progIdUtf8 through create (nullptr: not
// this library's class → CLASS_E_CLASSNOTAVAILABLE_), counts it in
// liveObjects until it is destroyed, and hands it over in *object.
int ServeClassObject(const char* progIdUtf8, QObject** object,
                     const std::function<QObject*(const QString&)>& create,
                     std::atomic<int>& liveObjects);

// Registers (removes) every ProgID under the library that contains
// addressInLibrary; `nvregsvr --machine` switches both to the machine's classes.
int RegisterComponentClasses(const QStringList& progIds, const void* addressInLibrary);
int UnregisterComponentClasses(const QStringList& progIds);

}  // namespace nv
