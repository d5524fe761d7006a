// nvregsvr [-u] [--machine] <library>
//
// Registers a component library (calls its DllRegisterServer) or, with -u,
// unregisters it (DllUnregisterServer). The registration goes to the current
// user's classes; --machine sends it to the machine's. Prints the outcome and
// exits with 0 on success, 1 on failure.

#include "common/Components.h"

#include <QFile>
#include <QFileInfo>
#include <QString>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using RegistrationEntry = int (*)();

int Usage() {
    std::fprintf(stderr,
                 "Usage: nvregsvr [-u] [--machine] <library>\n"
                 "  Registers the component library (DllRegisterServer) for the current user.\n"
                 "  -u         unregister it instead (DllUnregisterServer)\n"
                 "  --machine  register for every user of this machine\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool unregister = false;
    bool machine = false;
    const char* library = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-u") == 0 || std::strcmp(argv[i], "/u") == 0)
            unregister = true;
        else if (std::strcmp(argv[i], "--machine") == 0)
            machine = true;
        else if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0)
            return Usage(), 0;
        else if (argv[i][0] == '-' || library)
            return Usage();
        else
            library = argv[i];
    }
    if (!library)
        return Usage();

    // A file named as it lies (libX.so in the current folder) is loaded from
    // there, by its absolute path, so the registration names it absolutely.
    QString path = QFile::decodeName(library);
    if (QFileInfo::exists(path))
        path = QFileInfo(path).absoluteFilePath();
    const QByteArray pathBytes = QFile::encodeName(path);

    if (machine)
        setenv(nv::kMachineRegistrationVariable, "1", 1);
    else
        unsetenv(nv::kMachineRegistrationVariable);

    void* handle = dlopen(pathBytes.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "nvregsvr: the library %s cannot be loaded:\n%s\n", pathBytes.constData(), dlerror());
        return 1;
    }
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    const auto entry = reinterpret_cast<RegistrationEntry>(dlsym(handle, entryName));
    if (!entry) {
        std::fprintf(stderr, "nvregsvr: the library %s was loaded, but it has no %s entry point.\n",
                     pathBytes.constData(), entryName);
        return 1;
    }
    const int result = entry();
    if (result != nv::hr::S_OK_) {
        std::fprintf(stderr, "nvregsvr: %s in %s failed with code 0x%08x.\n", entryName, pathBytes.constData(),
                     static_cast<unsigned>(result));
        return 1;
    }
    std::printf("%s in %s succeeded (%s).\n", entryName, pathBytes.constData(),
                machine ? "machine-wide" : "current user");
    return 0;
}
