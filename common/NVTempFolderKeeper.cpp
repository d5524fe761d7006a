#include "common/NVTempFolderKeeper.h"

#include "common/ErrorHandling.h"
#include "common/FolderEntries.h"
#include "common/NVFiles.h"
#include "common/SystemError.h"
#include "common/TextPieces.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

namespace {

const QString kSource = QStringLiteral("NVTempFolderKeeper");
const QChar kSlash = QLatin1Char('/');
constexpr int kNameLength = 6;
constexpr int kGuardedTries = 5;

// A seed for one call of GetRandomString. The time of day alone repeats for
// calls within the same clock tick (two keepers created at once would draw
// the same names and collide on every try), so it is mixed with a counter of
// the calls in this process and the process id.
std::seed_seq::result_type SeedPart(uint64_t value, int shift) {
    return static_cast<std::seed_seq::result_type>(value >> shift);
}

std::mt19937 SeededGenerator() {
    static std::atomic<uint64_t> calls{0};
    const uint64_t call = calls.fetch_add(1, std::memory_order_relaxed);
    const uint64_t now = static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    const uint64_t pid = static_cast<uint64_t>(::getpid());
    std::seed_seq seed{SeedPart(now, 0), SeedPart(now, 32), SeedPart(call, 0), SeedPart(call, 32), SeedPart(pid, 0)};
    return std::mt19937(seed);
}

// Creates the folder, private to the user as a folder in a shared /tmp must
// be; the errno of a failure, 0 on success.
int MakePrivateFolder(const QString& folder) {
    return ::mkdir(QFile::encodeName(folder).constData(), 0700) == 0 ? 0 : errno;
}

}  // namespace

NVTempFolderKeeper::NVTempFolderKeeper() {
    int step = 0;
    try {
        step = 100;
        folderName_ = CreateTempFolder();
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("Class_Initialize"));
    }
}

NVTempFolderKeeper::~NVTempFolderKeeper() {
    if (!folderName_.isEmpty())
        RemoveTempFolder(folderName_);
    folderName_.clear();
}

QString NVTempFolderKeeper::GetRandomString(int count) {
    int step = 0;
    try {
        step = 100;
        static const QString kCharacters = QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyz");
        std::mt19937 generator = SeededGenerator();
        std::uniform_int_distribution<qsizetype> pick(0, kCharacters.size() - 1);
        step = 110;
        QString result;
        result.reserve(count);
        for (int i = 0; i < count; ++i)
            result += kCharacters[pick(generator)];
        return result;
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("GetRandomString"));
    }
}

QString NVTempFolderKeeper::CreateTempFolder() {
    int step = 0;
    try {
        step = 100;
        const QString tempPath = mNVFiles::GetTempPath();
        // A temporary folder that does not exist has no long form; keeping
        // its name makes the creation fail with the system's own reason
        // instead of landing in the root folder.
        QString base = mNVFiles::GetLongPathName(tempPath);
        if (base.isEmpty())
            base = tempPath;
        base = WithTrailingSlash(base);
        step = 110;
        for (int attempt = 0; attempt < kGuardedTries; ++attempt) {
            const QString folder = base + QStringLiteral("nv") + GetRandomString(kNameLength) + kSlash;
            if (MakePrivateFolder(folder) == 0)
                return folder;
        }
        step = 120;
        const QString folder = base + QStringLiteral("nv") + GetRandomString(kNameLength) + kSlash;
        if (const int code = MakePrivateFolder(folder); code != 0)
            RaiseSystemError(code, QStringLiteral("Ошибка создания каталога") + QStringLiteral(" \"") + folder +
                                       QStringLiteral("\":"));
        return folder;
    } catch (...) {
        ReRaiseError(CurrentError(step), kSource, QStringLiteral("CreateTempFolder"));
    }
}

void NVTempFolderKeeper::RemoveTempFolder(const QString& folder) noexcept {
    // An empty name would become "/" below and empty the file-system root.
    if (folder.isEmpty())
        return;
    try {
        const QString withSlash = WithTrailingSlash(folder);
        // The entries are removed by the names the folder gives, relative to
        // the folder: a name is never read again as a path, so a file named
        // "..\\..\\x" is that file here and nothing outside. A link is removed
        // itself, never what it points to.
        const FolderEntries entries(withSlash);
        for (const QString& name : entries.NonFolderNames())
            entries.Remove(name);
        ::rmdir(QFile::encodeName(withSlash).constData());
    } catch (...) {
    }
}

}  // namespace nv
