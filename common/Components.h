#pragma once
// Components created by their ProgID, as outside programs create them.
//
// A component is a QObject: its members are invokable methods (Q_INVOKABLE or
// slots) and Q_PROPERTYs, called by name through CallMember / GetProperty.
// CreateObject looks the ProgID up in the registry store under
// HKEY_CLASSES_ROOT\<ProgID>\InprocServer32 (default value: the shared
// library's path), loads that library and asks its exported DllGetClassObject
// for the object. Components built into the program register a factory with
// RegisterBuiltinComponent instead and need no registry entry.
//
// A component library exports, with C linkage:
//   int DllGetClassObject(const char* progIdUtf8, QObject** object);   // 0 on success
//   int DllRegisterServer(void);      // writes its classes into the registry store
//   int DllUnregisterServer(void);    // removes them
//   int DllCanUnloadNow(void);        // 0 when no object of it is alive

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace nv {

using ComponentRef = std::shared_ptr<QObject>;

// Result codes of the component exports.
namespace hr {
constexpr int S_OK_ = 0;
constexpr int S_FALSE_ = 1;
constexpr int E_FAIL_ = static_cast<int>(0x80004005u);
constexpr int CLASS_E_CLASSNOTAVAILABLE_ = static_cast<int>(0x80040111u);
constexpr int SELFREG_E_CLASS_ = static_cast<int>(0x80040201u);
}  // namespace hr

// Creates the component; raises error 429 ("ActiveX component can't create
// object") when the ProgID is not registered, its library is missing or cannot
// be loaded, or the library does not give an object.
ComponentRef CreateObject(const QString& progId);

// The same without raising: nullptr on any failure.
ComponentRef TryCreateObject(const QString& progId) noexcept;

using ComponentFactory = std::function<QObject*()>;
// A null factory removes the registration.
void RegisterBuiltinComponent(const QString& progId, ComponentFactory factory);

// Calls a member by name with up to ten arguments; raises error 438 ("Object
// doesn't support this property or method") when there is no such member, and
// passes on what the member raises.
QVariant CallMember(QObject* object, const char* member, const QVariantList& args = {});
QVariant GetProperty(QObject* object, const char* name);
void SetProperty(QObject* object, const char* name, const QVariant& value);

// Writes (or removes) HKEY_CLASSES_ROOT\<progId>\InprocServer32 = libraryPath,
// under the current user's classes, or the machine's when machine is set. For
// DllRegisterServer implementations.
bool RegisterComponentClass(const QString& progId, const QString& libraryPath, bool machine);
bool UnregisterComponentClass(const QString& progId, bool machine);

// Set to "1" by `nvregsvr --machine` around its call of DllRegisterServer /
// DllUnregisterServer: the two functions above then use the machine's classes
// whatever `machine` says. An environment variable reaches the library's own
// copy of this code, which a process-wide variable would not.
inline constexpr char kMachineRegistrationVariable[] = "NV_REGSVR_MACHINE";

// The path of the shared library (or executable) that contains address; for a
// library's DllRegisterServer to name itself.
QString ModulePathOf(const void* address);

}  // namespace nv
