// nvreg import <file.reg>
// nvreg export <root\key> <file.reg> [--regedit4]
//
// Moves settings between the registry store and .reg files: a file exported
// on Windows imports as it is; an export is written in the version 5 syntax
// (UTF-16LE) unless --regedit4 asks for the windows-1251 one. Exits with 0 on
// success, 1 on failure.

#include "common/Registry.h"

#include <QFile>
#include <QString>

#include <cstdio>
#include <cstring>

namespace {

int Usage() {
    std::fprintf(stderr,
                 "Usage: nvreg import <file.reg>\n"
                 "       nvreg export <ROOT\\key> <file.reg> [--regedit4]\n"
                 "  ROOT is HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE or HKEY_CLASSES_ROOT (HKCU, HKLM, HKCR).\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0))
        return Usage(), 0;
    if (argc < 3)
        return Usage();
    const QString command = QString::fromLocal8Bit(argv[1]);
    if (command == QLatin1String("import") && argc == 3) {
        QString error;
        if (!nv::RegImportFile(QFile::decodeName(argv[2]), &error)) {
            std::fprintf(stderr, "nvreg: import failed: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
        std::printf("nvreg: imported %s\n", argv[2]);
        return 0;
    }
    if (command == QLatin1String("export") && (argc == 4 || argc == 5)) {
        const bool regedit4 = argc == 5 && std::strcmp(argv[4], "--regedit4") == 0;
        if (argc == 5 && !regedit4)
            return Usage();
        const QString full = QString::fromLocal8Bit(argv[2]).replace(QLatin1Char('/'), QLatin1Char('\\'));
        const qsizetype slash = full.indexOf(QLatin1Char('\\'));
        const std::optional<nv::RegRoot> root = nv::RegRootFromName(slash < 0 ? full : full.left(slash));
        if (!root) {
            std::fprintf(stderr, "nvreg: unknown root in %s\n", argv[2]);
            return 1;
        }
        const QString key = slash < 0 ? QString() : full.mid(slash + 1);
        if (!nv::RegExportKey(*root, key, QFile::decodeName(argv[3]),
                              regedit4 ? nv::RegFileFormat::Regedit4 : nv::RegFileFormat::Version5)) {
            std::fprintf(stderr, "nvreg: cannot export %s\n", argv[2]);
            return 1;
        }
        std::printf("nvreg: exported %s to %s\n", argv[2], argv[3]);
        return 0;
    }
    return Usage();
}
