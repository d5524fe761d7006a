/*
 * Creates components by ProgID and calls their members by name through Qt's meta-object system.
 * CreateObject tries a built-in factory first, then the library registered under
 * HKEY_CLASSES_ROOT, whose DllGetClassObject gives the object; every failure is logged and raised
 * as one creation error. The returned shared pointer deletes only parentless objects. CallMember,
 * GetProperty and SetProperty look for an exact name first and then ignore case, convert the
 * QVariant arguments to the parameter types and raise numbered errors on mismatch. The
 * registration helpers write or delete the InprocServer32 key under the user's or the machine's
 * classes, and ModulePathOf names the binary that holds an address.
 */
#include "common/Components.h"

#include "common/ErrorInfo.h"
#include "common/Registry.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QRegularExpression>

#include <dlfcn.h>
#include <link.h>

#include <map>
#include <mutex>

namespace nv {

namespace {

// Why a component could not be created; shown with
// QT_LOGGING_RULES="nv.components.info=true".
Q_LOGGING_CATEGORY(lcComponents, "nv.components", QtWarningMsg)

const QString kCannotCreateObject = QStringLiteral("ActiveX component can't create object");
const QString kMemberNotSupported = QStringLiteral("Object doesn't support this property or method");
constexpr int32_t kWrongArgumentCount = 450;
constexpr int32_t kReadOnlyProperty = 383;

using GetClassObjectFunction = int (*)(const char*, QObject**);

// Every access to Factories takes Mutex. Keys are case-folded, so "My.Class" and "MY.CLASS" name
// one entry.
struct Builtins {
    std::mutex Mutex;
    std::map<QString, ComponentFactory> Factories;   // by case-folded ProgID
};

// Never destroyed, so that code running at process exit can still create components.
Builtins& TheBuiltins() {
    static Builtins* builtins = new Builtins;
    return *builtins;
}

ComponentFactory BuiltinFactory(const QString& progId) {
    Builtins& builtins = TheBuiltins();
    std::lock_guard lock(builtins.Mutex);
    // An unknown ProgID yields an empty factory, which NewObject reads as false and so falls
    // through to the registry.
    const auto it = builtins.Factories.find(progId.toCaseFolded());
    return it == builtins.Factories.end() ? ComponentFactory() : it->second;
}

// The deleter deletes the object only if it has no parent at that moment; a parented object is
// left to its parent.
ComponentRef Own(QObject* object) {
    return ComponentRef(object, [](QObject* o) {
        if (o && !o->parent())
            delete o;
    });
}

// %NAME% references of a REG_EXPAND_SZ path, expanded from the environment
// (unknown names stay as written).
QString ExpandEnvironment(const QString& text) {
    // A name must hold at least one character other than %, so "%%" stays literal. With
    // HOME=/home/u, "%HOME%/lib/a.so" becomes "/home/u/lib/a.so", while "%NOPE%/a.so" is kept as
    // written.
    static const QRegularExpression reference(QStringLiteral("%([^%]+)%"));
    QString out;
    qsizetype last = 0;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        out += text.mid(last, match.capturedStart() - last);
        const QByteArray name = match.captured(1).toLocal8Bit();
        out += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData()) : match.captured();
        last = match.capturedEnd();
    }
    return out + text.mid(last);
}

// The shared library registered for the ProgID, loaded (and kept loaded).
void* LoadRegisteredLibrary(const QString& progId, QString& why) {
    // A backslash is refused because the ProgID is spliced into a registry key path, where it
    // would name a subkey.
    if (progId.isEmpty() || progId.contains(QLatin1Char('\\'))) {
        why = QStringLiteral("not a ProgID");
        return nullptr;
    }
    // QString() asks for the key's default value, which holds the library path.
    const std::optional<RegistryValue> server =
        RegQueryValue(HKEY_CLASSES_ROOT, progId + QStringLiteral("\\InprocServer32"), QString());
    if (!server || !server->IsText() || server->Text().isEmpty()) {
        why = QStringLiteral("not registered (no HKEY_CLASSES_ROOT\\%1\\InprocServer32 library path)").arg(progId);
        return nullptr;
    }
    const QString path = server->Type == REG_EXPAND_SZ ? ExpandEnvironment(server->Text()) : server->Text();
    // Only a path with a slash is checked here. A bare file name is left to dlopen's library
    // search, so its failure shows up as a dlerror message instead.
    if (path.contains(QLatin1Char('/')) && !QFileInfo::exists(path)) {
        why = QStringLiteral("library %1 is missing").arg(path);
        return nullptr;
    }
    // Clears any earlier dlerror text, so the message read after a failed dlopen belongs to this
    // call.
    dlerror();
    // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here rather than
    // at first use. The handle is never closed, which keeps the library loaded for the objects it
    // gives.
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        why = QStringLiteral("library %1 cannot be loaded: %2").arg(path, QString::fromLocal8Bit(dlerror()));
    return library;
}

QObject* NewObject(const QString& progId, QString& why) {
    // A built-in factory wins over any registry entry for the same ProgID.
    if (const ComponentFactory factory = BuiltinFactory(progId)) {
        QObject* object = factory();
        if (!object)
            why = QStringLiteral("the built-in factory gave no object");
        return object;
    }
    void* library = LoadRegisteredLibrary(progId, why);
    if (!library)
        return nullptr;
    const auto getClassObject = reinterpret_cast<GetClassObjectFunction>(dlsym(library, "DllGetClassObject"));
    if (!getClassObject) {
        why = QStringLiteral("the library exports no DllGetClassObject");
        return nullptr;
    }
    QObject* object = nullptr;
    // The UTF-8 temporary lives to the end of the full expression, so its pointer stays valid for
    // the whole call.
    const int result = getClassObject(progId.toUtf8().constData(), &object);
    if (result != hr::S_OK_ || !object) {
        // Formats the code as eight zero-padded hex digits; for example,
        // CLASS_E_CLASSNOTAVAILABLE_ gives "(0x80040111)".
        why = QStringLiteral("DllGetClassObject gave no object (0x%1)").arg(static_cast<uint>(result), 8, 16, QLatin1Char('0'));
        // The library may hand over an object despite a failing code. That object is deleted
        // unless something already parents it.
        if (object && !object->parent())
            delete object;
        return nullptr;
    }
    return object;
}

bool NameMatches(const char* name, const char* wanted, Qt::CaseSensitivity sensitivity) {
    return QLatin1String(name).compare(QLatin1String(wanted), sensitivity) == 0;
}

// The public methods and slots of that name, the exact spelling first and,
// when there is none, any spelling (outside callers are case-blind).
QList<QMetaMethod> MethodsNamed(const QMetaObject* meta, const char* member) {
    QList<QMetaMethod> found;
    // Two passes: the case-insensitive pass runs only when the exact one found nothing. With slots
    // Close and close, "close" gets just one; with only Close, it is found on the second pass.
    for (Qt::CaseSensitivity sensitivity : {Qt::CaseSensitive, Qt::CaseInsensitive}) {
        for (int i = 0; i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            // Signals, constructors and non-public methods are never callable by name.
            if ((method.methodType() == QMetaMethod::Method || method.methodType() == QMetaMethod::Slot) &&
                method.access() == QMetaMethod::Public && NameMatches(method.name().constData(), member, sensitivity))
                found.append(method);
        }
        if (!found.isEmpty())
            break;
    }
    return found;
}

QMetaProperty PropertyNamed(const QMetaObject* meta, const char* name) {
    // Exact lookup comes first. Failing that, the first property whose name matches while ignoring
    // case is used.
    int index = meta->indexOfProperty(name);
    for (int i = 0; index < 0 && i < meta->propertyCount(); ++i)
        if (NameMatches(meta->property(i).name(), name, Qt::CaseInsensitive))
            index = i;
    return index < 0 ? QMetaProperty() : meta->property(index);
}

// value as a parameter of the given type; false when it cannot be.
bool ConvertArgument(const QVariant& value, QMetaType type, QVariant& converted) {
    // A QVariant parameter takes the value as it is, even an invalid one.
    if (type.id() == QMetaType::QVariant) {
        converted = value;
        return true;
    }
    // An empty argument becomes the type's default value, for example 0 for int, rather than a
    // mismatch.
    if (!value.isValid()) {
        converted = QVariant(type);
        return true;
    }
    converted = value;
    // A value already of the right type needs no conversion. Otherwise QVariant::convert decides,
    // and the callers turn a false result into a type-mismatch error.
    return converted.metaType() == type || converted.convert(type);
}

void RequireObject(QObject* object) {
    if (!object)
        RaiseError(err::ObjectRequired, QStringLiteral("Object required"));
}

// The most arguments QMetaMethod::invoke passes.
constexpr int kMaxArguments = 10;

// Callers pass at most kMaxArguments arguments, matching the method's parameter count. converted
// holds the storage each QGenericArgument points into, so it must outlive the invoke call; unused
// slots stay default-constructed arguments.
QVariant Invoke(QObject* object, const QMetaMethod& method, const QVariantList& args) {
    QVariant converted[kMaxArguments];
    QGenericArgument arguments[kMaxArguments];
    for (int i = 0; i < args.size(); ++i) {
        const QMetaType type = method.parameterMetaType(i);
        if (!ConvertArgument(args[i], type, converted[i]))
            RaiseError(err::TypeMismatch, QStringLiteral("Type mismatch"));
        // For a QVariant parameter the QVariant itself is passed; for any other type, a pointer to
        // its payload is passed under the type's name.
        arguments[i] = type.id() == QMetaType::QVariant ? QGenericArgument("QVariant", &converted[i])
                                                        : QGenericArgument(type.name(), converted[i].constData());
    }
    QVariant result;
    QGenericReturnArgument returned;
    const QMetaType returnType = method.returnMetaType();
    // A QVariant return is written straight into result, and another non-void type into the
    // payload of a default value of that type created first. A void method leaves result invalid.
    if (returnType.id() == QMetaType::QVariant)
        returned = QGenericReturnArgument("QVariant", &result);
    else if (returnType.isValid() && returnType.id() != QMetaType::Void) {
        result = QVariant(returnType);
        returned = QGenericReturnArgument(returnType.name(), result.data());
    }
    const bool invoked = method.invoke(object, Qt::DirectConnection, returned, arguments[0], arguments[1],
                                       arguments[2], arguments[3], arguments[4], arguments[5], arguments[6],
                                       arguments[7], arguments[8], arguments[9]);
    // Any refusal by QMetaMethod::invoke is reported as an invalid procedure call.
    if (!invoked)
        RaiseError(err::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
    return result;
}

// Only the exact text "1" forces machine registration; any other value leaves it off.
bool MachineRegistrationForced() {
    return qEnvironmentVariable(kMachineRegistrationVariable) == QLatin1String("1");
}

// ClassesPath(false, "A.B") gives "Software\Classes\A.B". The root key is chosen by the caller.
QString ClassesPath(bool machine, const QString& progId) {
    return (machine ? QStringLiteral("SOFTWARE\\Classes\\") : QStringLiteral("Software\\Classes\\")) + progId;
}

}  // namespace

// Any exception from a factory or library is caught, so every failure ends in the same error 429
// and the detail goes only to the log.
ComponentRef CreateObject(const QString& progId) {
    QString why;
    QObject* object = nullptr;
    try {
        object = NewObject(progId, why);
    } catch (...) {
        // This still runs inside the handler, so CurrentError can read the active exception.
        why = QStringLiteral("creating it failed: ") + CurrentError().Description;
    }
    if (!object) {
        qCInfo(lcComponents, "%s cannot be created: %s", qPrintable(progId), qPrintable(why));
        RaiseError(err::CannotCreateObject, kCannotCreateObject);
    }
    return Own(object);
}

// Swallows the creation error CreateObject raises, and anything else thrown.
ComponentRef TryCreateObject(const QString& progId) noexcept {
    try {
        return CreateObject(progId);
    } catch (...) {
        return nullptr;
    }
}

void RegisterBuiltinComponent(const QString& progId, ComponentFactory factory) {
    Builtins& builtins = TheBuiltins();
    std::lock_guard lock(builtins.Mutex);
    // Assigning replaces any earlier factory for the same ProgID in any spelling.
    if (factory)
        builtins.Factories[progId.toCaseFolded()] = std::move(factory);
    else
        builtins.Factories.erase(progId.toCaseFolded());
}

// Lookup order: methods named member, then, with no arguments, a property read. Among the methods,
// the first whose parameter count equals the argument count is called, so with Foo(int) and
// Foo(int, int), two arguments call the second. A conversion failure raises a type mismatch rather
// than trying another overload.
QVariant CallMember(QObject* object, const char* member, const QVariantList& args) {
    RequireObject(object);
    const QMetaObject* meta = object->metaObject();
    const QList<QMetaMethod> methods = MethodsNamed(meta, member);
    if (methods.isEmpty()) {
        // A property read the way outside callers read it: by its name alone.
        if (args.isEmpty() && PropertyNamed(meta, member).isValid())
            return GetProperty(object, member);
        RaiseError(err::ObjectDoesntSupportMember, kMemberNotSupported);
    }
    for (const QMetaMethod& method : methods)
        if (method.parameterCount() == args.size() && args.size() <= kMaxArguments)
            return Invoke(object, method, args);
    RaiseError(kWrongArgumentCount, QStringLiteral("Wrong number of arguments or invalid property assignment"));
}

QVariant GetProperty(QObject* object, const char* name) {
    RequireObject(object);
    const QMetaProperty property = PropertyNamed(object->metaObject(), name);
    // A missing or unreadable property falls back to the first public method of that name that
    // takes no arguments, so getters written as methods read like properties.
    if (!property.isValid() || !property.isReadable()) {
        for (const QMetaMethod& method : MethodsNamed(object->metaObject(), name))
            if (method.parameterCount() == 0)
                return Invoke(object, method, {});
        RaiseError(err::ObjectDoesntSupportMember, kMemberNotSupported);
    }
    return property.read(object);
}

void SetProperty(QObject* object, const char* name, const QVariant& value) {
    RequireObject(object);
    // Checks run in order: the property exists, it is writable, the value converts and the write
    // succeeds. For example, "abc" written into an int property fails the conversion and raises a
    // type mismatch.
    const QMetaProperty property = PropertyNamed(object->metaObject(), name);
    if (!property.isValid())
        RaiseError(err::ObjectDoesntSupportMember, kMemberNotSupported);
    if (!property.isWritable())
        RaiseError(kReadOnlyProperty, QStringLiteral("Can't assign to read-only property"));
    QVariant converted;
    if (!ConvertArgument(value, property.metaType(), converted) || !property.write(object, converted))
        RaiseError(err::TypeMismatch, QStringLiteral("Type mismatch"));
}

bool RegisterComponentClass(const QString& progId, const QString& libraryPath, bool machine) {
    // An empty ProgID or path returns false without touching the store.
    if (progId.isEmpty() || libraryPath.isEmpty())
        return false;
    // The environment variable can turn a false machine into true, but never the reverse.
    const bool toMachine = machine || MachineRegistrationForced();
    return RegSetValue(toMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                       ClassesPath(toMachine, progId) + QStringLiteral("\\InprocServer32"), QString(),
                       RegistryValue::FromString(libraryPath));
}

bool UnregisterComponentClass(const QString& progId, bool machine) {
    if (progId.isEmpty())
        return false;
    const bool fromMachine = machine || MachineRegistrationForced();
    const RegRoot root = fromMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
    const QString path = ClassesPath(fromMachine, progId);
    // A key that is already absent counts as removed, so unregistering twice succeeds.
    return !RegOpenKey(root, path) || RegDeleteKey(root, path);
}

QString ModulePathOf(const void* address) {
    Dl_info info{};
    link_map* module = nullptr;
    // Empty when address lies in no loaded module.
    if (!dladdr1(address, &info, reinterpret_cast<void**>(&module), RTLD_DL_LINKMAP) || !module)
        return {};
    // The program itself has no name in the link map.
    if (!module->l_name || module->l_name[0] == '\0')
        return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString path = QFile::decodeName(module->l_name);
    // Symlinks are resolved; when the file cannot be resolved, the link map's name is returned as
    // it is.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

}  // namespace nv
