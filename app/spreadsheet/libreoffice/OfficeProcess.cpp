#include "app/spreadsheet/libreoffice/OfficeProcess.h"

#include "app/spreadsheet/SpreadsheetApplication.h"
#include "app/spreadsheet/libreoffice/UnoText.h"
#include "common/ErrorInfo.h"
#include "common/NVFiles.h"

#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/connection/NoConnectException.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <cerrno>
#include <clocale>
#include <locale.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef ATREVO_OFFICE_PROGRAM_DIR
#define ATREVO_OFFICE_PROGRAM_DIR "/usr/lib/libreoffice/program"
#endif

using namespace css;
using rtl::OUString;

namespace nv {

namespace {

// soffice.bin asks for a restart when it has just set up a fresh profile.
constexpr int kOfficeRestartExitCode = 81;

// The office's temporary folder inside its profile (never part of a seed).
constexpr char kProfileTemporaryFolder[] = "tmp";

// The process-wide local UNO environment that talks to the office over the pipe.
// It is set up from the office installation beside the executable, or from
// the one this program was built against when the executable stands alone
// (a stand-in started in its place).
uno::Reference<uno::XComponentContext> LocalContext(QString programDir) {
    static uno::Reference<uno::XComponentContext> context;
    static std::mutex guard;
    std::lock_guard<std::mutex> lock(guard);
    if (!QFileInfo::exists(programDir + QStringLiteral("/unorc")))
        programDir = QStringLiteral(ATREVO_OFFICE_PROGRAM_DIR);
    if (!context.is()) {
        // The office's unorc takes the API types (offapi.rdb) from a variable
        // that only the office's own start-up defines; name them here.
        const QString base = QStringLiteral("file://") + programDir;
        rtl::Bootstrap::set(ToOU(QStringLiteral("URE_MORE_TYPES")),
                            ToOU(base + QStringLiteral("/types/offapi.rdb")));
        rtl::Bootstrap::set(ToOU(QStringLiteral("URE_MORE_SERVICES")), OUString());
        const QString ini = QStringLiteral("file://") + programDir + QStringLiteral("/unorc");
        context = cppu::defaultBootstrap_InitialComponentContext(ToOU(ini));
    }
    return context;
}

// The seed profile of this user: a private folder, or none.
QString SeedProfileFolder() { return mNVFiles::GetTempPath() + QStringLiteral("NV_Atrevo-office-seed-%1").arg(getuid()); }

bool IsPrivateFolder(const QString& path) {
    struct stat info {};
    const QByteArray native = path.toLocal8Bit();
    return lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
           (info.st_mode & 077) == 0;
}

// The command lines of all running processes, one after the other.
QByteArray RunningCommandLines() {
    QByteArray all;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        QFile cmdline(QStringLiteral("/proc/") + pid + QStringLiteral("/cmdline"));
        if (cmdline.open(QIODevice::ReadOnly))
            all += cmdline.readAll() + '\0';
    }
    return all;
}

// Removes the profiles of offices that are gone. A profile outlives its
// office when the office was handed to the user (made visible), or when this
// program ended without ending it; such a profile is removed once no running
// process names it and it has not changed for an hour (a younger one may
// belong to a run whose office is about to start). Only this user's private
// profile folders are touched, never the seed.
void RemoveAbandonedProfiles() {
    static const QRegularExpression profileName(QStringLiteral("^NV_Atrevo-office-[A-Za-z0-9]{6}$"));
    const QDir temp(mNVFiles::GetTempPath());
    const QFileInfoList candidates = temp.entryInfoList({QStringLiteral("NV_Atrevo-office-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    QByteArray running;
    const QDateTime anHourAgo = QDateTime::currentDateTime().addSecs(-3600);
    for (const QFileInfo& candidate : candidates) {
        const QString path = candidate.absoluteFilePath();
        if (!profileName.match(candidate.fileName()).hasMatch() || !IsPrivateFolder(path) ||
            candidate.lastModified() > anHourAgo)
            continue;
        if (running.isNull())
            running = RunningCommandLines();
        if (running.contains(QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded).toUtf8()) ||
            running.contains(path.toUtf8()))
            continue;
        std::error_code ignored;
        std::filesystem::remove_all(path.toStdString(), ignored);
    }
}

// The environment of the office: ours, but with a UTF-8 character type. In a
// plain "C" locale the office cannot name files with Cyrillic letters (its CSV
// export names the file after the sheet), so such a locale becomes C.UTF-8.
// Its TMPDIR is a folder inside its private profile: the office's own
// temporary folders ("lu<pid>….tmp") then go with the profile, even when the
// office is killed and cannot remove them itself.
std::vector<QByteArray> OfficeEnvironment(const QString& temporaryFolder) {
    QByteArray ctype = qgetenv("LC_ALL");
    if (ctype.isEmpty())
        ctype = qgetenv("LC_CTYPE");
    if (ctype.isEmpty())
        ctype = qgetenv("LANG");
    const QByteArray lower = ctype.toLower();
    bool utf8 = lower.contains("utf-8") || lower.contains("utf8");
    if (utf8) {
        // Named, but is it installed? An unknown locale is the "C" locale.
        locale_t probe = newlocale(LC_CTYPE_MASK, ctype.constData(), locale_t(0));
        utf8 = probe != locale_t(0);
        if (probe)
            freelocale(probe);
    }
    std::vector<QByteArray> environment;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray text(*entry);
        if (!utf8 && text.startsWith("LC_ALL="))
            continue;
        if (text.startsWith("TMPDIR="))
            continue;
        environment.push_back(text);
    }
    if (!utf8)
        environment.push_back(QByteArrayLiteral("LC_ALL=C.UTF-8"));
    environment.push_back(QByteArrayLiteral("TMPDIR=") + QFile::encodeName(temporaryFolder));
    return environment;
}

[[noreturn]] void RaiseUnavailable(const QString& why) {
    RaiseError(err::SpreadsheetUnavailable, QStringLiteral("Не удалось запустить табличный процессор: ") + why);
}

}  // namespace

OfficeProcess::OfficeProcess(OfficeStartOptions options) : options_(std::move(options)) {
    executable_ = options_.Executable;
    if (executable_.isEmpty())
        executable_ = QString::fromLocal8Bit(qgetenv("ATREVO_SOFFICE"));
    if (executable_.isEmpty())
        executable_ = QStringLiteral(ATREVO_OFFICE_PROGRAM_DIR "/soffice.bin");
    watchdog_ = std::thread([this] { Watch(); });
}

OfficeProcess::~OfficeProcess() {
    if (!detached_)
        End();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopWatch_ = true;
    }
    wake_.notify_all();
    watchdog_.join();
}

bool OfficeProcess::Spawn() {
    std::vector<QByteArray> args = {
        executable_.toLocal8Bit(),
        QByteArrayLiteral("--invisible"),
        QByteArrayLiteral("--norestore"),
        QByteArrayLiteral("--nologo"),
        QByteArrayLiteral("--nolockcheck"),
        QByteArrayLiteral("--nodefault"),
        QByteArrayLiteral("--nofirststartwizard"),
        // A URL, percent-encoded: a temporary folder may hold blanks, "#" or Cyrillic letters.
        (QStringLiteral("-env:UserInstallation=") +
         QUrl::fromLocalFile(profileFolder_).toString(QUrl::FullyEncoded)).toUtf8(),
        (QStringLiteral("--accept=pipe,name=") + pipeName_ + QStringLiteral(";urp;StarOffice.ComponentContext")).toUtf8(),
    };
    if (options_.Headless)
        args.insert(args.begin() + 1, QByteArrayLiteral("--headless"));
    std::vector<char*> argv;
    for (QByteArray& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The profile's temporary folder, made afresh (a retry may have emptied the profile).
    const QString temporaryFolder = profileFolder_ + QStringLiteral("/") + QLatin1String(kProfileTemporaryFolder);
    ::mkdir(QFile::encodeName(temporaryFolder).constData(), 0700);
    std::vector<QByteArray> environment = OfficeEnvironment(temporaryFolder);
    std::vector<char*> envp;
    for (QByteArray& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    const bool dieWithParent = options_.Headless;

    const pid_t pid = fork();
    if (pid < 0)
        return false;
    if (pid == 0) {
        // Child: only async-signal-safe calls until exec.
        setpgid(0, 0);
        if (dieWithParent)
            prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int devnull = open("/dev/null", O_RDWR);
        if (devnull >= 0) {
            dup2(devnull, STDIN_FILENO);
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    setpgid(pid, pid);   // also from here, so the group exists before we may kill it
    pid_ = pid;
    return true;
}

uno::Reference<uno::XComponentContext> OfficeProcess::Start() {
    if (remoteContext_.is())
        return remoteContext_;
    const QString programDir = QFileInfo(executable_).absolutePath();
    if (!QFileInfo(executable_).isExecutable())
        RaiseUnavailable(QStringLiteral("нет программы ") + executable_);

    RemoveAbandonedProfiles();
    QByteArray pattern = (mNVFiles::GetTempPath() + QStringLiteral("NV_Atrevo-office-XXXXXX")).toLocal8Bit();
    if (!mkdtemp(pattern.data()))
        RaiseUnavailable(QStringLiteral("нет временной папки для профиля"));
    profileFolder_ = QString::fromLocal8Bit(pattern);
    pipeName_ = QStringLiteral("NV_Atrevo_%1_%2").arg(getpid()).arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));

    try {
        const auto deadline = std::chrono::steady_clock::now() + options_.StartTimeout;
        int restarts = 0;
        usedSeed_ = CopySeedProfile();
        if (!Spawn())
            RaiseUnavailable(QStringLiteral("fork не удался"));
        // Our side of the bridge is set up while the office starts.
        uno::Reference<uno::XComponentContext> local = LocalContext(programDir);
        uno::Reference<bridge::XUnoUrlResolver> resolver = bridge::UnoUrlResolver::create(local);
        const OUString url = ToOU(QStringLiteral("uno:pipe,name=") + pipeName_ +
                                        QStringLiteral(";urp;StarOffice.ComponentContext"));
        while (std::chrono::steady_clock::now() < deadline) {
            int status = 0;
            if (pid_ > 0 && waitpid(pid_, &status, WNOHANG) == pid_.load()) {
                pid_ = -1;
                if (WIFEXITED(status) && WEXITSTATUS(status) == kOfficeRestartExitCode && restarts++ < 2) {
                    if (!Spawn())
                        RaiseUnavailable(QStringLiteral("fork не удался"));
                    continue;
                }
                if (usedSeed_) {
                    // A seed the office does not start from is dropped; start afresh.
                    usedSeed_ = false;
                    std::error_code ignored;
                    std::filesystem::remove_all(SeedProfileFolder().toStdString(), ignored);
                    for (const auto& entry : std::filesystem::directory_iterator(profileFolder_.toStdString(), ignored))
                        std::filesystem::remove_all(entry.path(), ignored);
                    if (!Spawn())
                        RaiseUnavailable(QStringLiteral("fork не удался"));
                    continue;
                }
                RaiseUnavailable(QStringLiteral("процесс завершился при запуске"));
            }
            try {
                CallTimeLimit limit(*this, std::chrono::milliseconds(15000));
                remoteContext_.set(resolver->resolve(url), uno::UNO_QUERY_THROW);
                return remoteContext_;
            } catch (const connection::NoConnectException&) {
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
            }
        }
        RaiseUnavailable(QStringLiteral("нет ответа за отведённое время"));
    } catch (const VbError&) {
        End();
        throw;
    } catch (const uno::Exception& e) {
        End();
        RaiseUnavailable(ToQ(e.Message));
    } catch (const std::exception& e) {
        End();
        RaiseUnavailable(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        // cppu::BootstrapException and the like: the local side could not be set up.
        End();
        RaiseUnavailable(QStringLiteral("не удалось подготовить связь с ним"));
    }
}

void OfficeProcess::End() {
    const bool connected = remoteContext_.is();
    if (connected && pid_ > 0 && !timedOut_) {
        try {
            CallTimeLimit limit(*this, options_.EndTimeout);
            uno::Reference<frame::XDesktop2> desktop = frame::Desktop::create(remoteContext_);
            desktop->terminate();
        } catch (...) {
            // The office may already be gone, or refuse; it is killed below.
        }
    }
    remoteContext_.clear();
    if (pid_ > 0) {
        int status = 0;
        // An office that never answered is not asked twice: it is killed at once.
        if (!WaitForExit(connected ? options_.EndTimeout : std::chrono::milliseconds(0), &status)) {
            KillGroup();
            WaitForExit(std::chrono::milliseconds(5000), &status);
        } else {
            endedCleanly_ = connected && !timedOut_ && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        }
        // Helper processes the office may have left in its group.
        kill(-pid_, SIGKILL);
        pid_ = -1;
    }
    RemoveProfile();
}

void OfficeProcess::Detach() { detached_ = true; }

bool OfficeProcess::IsRunning() {
    if (pid_ <= 0)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_.load()) {
        pid_ = -1;
        return false;
    }
    return true;
}

void OfficeProcess::KillGroup() {
    if (pid_ > 0)
        kill(-pid_, SIGKILL);
}

bool OfficeProcess::WaitForExit(std::chrono::milliseconds timeout, int* status) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (true) {
        const pid_t r = waitpid(pid_, status, WNOHANG);
        if (r == pid_.load() || (r < 0 && errno == ECHILD))
            return true;
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

bool OfficeProcess::CopySeedProfile() {
    const QString seed = SeedProfileFolder();
    if (!IsPrivateFolder(seed))
        return false;
    std::error_code error;
    std::filesystem::copy(seed.toStdString(), profileFolder_.toStdString(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    if (error) {
        for (const auto& entry : std::filesystem::directory_iterator(profileFolder_.toStdString(), error))
            std::filesystem::remove_all(entry.path(), error);
        return false;
    }
    return true;
}

void OfficeProcess::KeepProfileAsSeed() {
    // Only a profile whose office ended cleanly, and only when there is no seed yet;
    // the rename is atomic, so concurrent runs never see half a seed.
    const QString seed = SeedProfileFolder();
    if (!endedCleanly_ || usedSeed_ || QFileInfo::exists(seed))
        return;
    std::error_code ignored;
    std::filesystem::remove((profileFolder_ + QStringLiteral("/.lock")).toStdString(), ignored);
    std::filesystem::remove_all((profileFolder_ + QStringLiteral("/") + QLatin1String(kProfileTemporaryFolder)).toStdString(),
                                ignored);
    std::filesystem::rename(profileFolder_.toStdString(), seed.toStdString(), ignored);
}

void OfficeProcess::RemoveProfile() {
    if (profileFolder_.isEmpty())
        return;
    KeepProfileAsSeed();
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(profileFolder_.toStdString()), ignored);
    profileFolder_.clear();
}

void OfficeProcess::Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!stopWatch_) {
        if (deadline_ == std::chrono::steady_clock::time_point::max()) {
            wake_.wait(lock);
            continue;
        }
        if (wake_.wait_until(lock, deadline_) == std::cv_status::timeout &&
            std::chrono::steady_clock::now() >= deadline_) {
            timedOut_ = true;
            deadline_ = std::chrono::steady_clock::time_point::max();
            KillGroup();
        }
    }
}

OfficeProcess::CallTimeLimit::CallTimeLimit(OfficeProcess& process, std::chrono::milliseconds limit)
    : process_(process) {
    std::lock_guard<std::mutex> lock(process_.mutex_);
    previous_ = process_.deadline_;
    process_.deadline_ = std::min(previous_, std::chrono::steady_clock::now() + limit);
    process_.wake_.notify_all();
}

OfficeProcess::CallTimeLimit::~CallTimeLimit() {
    std::lock_guard<std::mutex> lock(process_.mutex_);
    process_.deadline_ = previous_;
    process_.wake_.notify_all();
}

}  // namespace nv
