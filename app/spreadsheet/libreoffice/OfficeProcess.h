#pragma once
// One office process that this program starts and ends itself.
//
// The office runs with a user profile of its own in a fresh temporary folder
// and listens on a private pipe, so that runs never meet each other or a
// user's own office. Start() spawns soffice.bin (its own process group; when
// started headless it also dies with the thread that started it), restarts it
// once when a fresh profile asks for that, and connects within a time limit.
// Every blocking call into the office runs under a CallTimeLimit: a watchdog
// kills the process group when the limit passes, so the blocked call fails
// instead of hanging the program. End() asks the office to terminate, waits a
// little, kills what is left and removes the profile.

#include <com/sun/star/uno/Reference.hxx>
#include <com/sun/star/uno/XComponentContext.hpp>

#include <QString>
#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace nv {

struct OfficeStartOptions {
    bool Headless = true;
    std::chrono::milliseconds StartTimeout{60000};
    std::chrono::milliseconds EndTimeout{10000};
    // The office executable; empty: $ATREVO_SOFFICE, else the installed soffice.bin.
    QString Executable;
};

class OfficeProcess {
public:
    explicit OfficeProcess(OfficeStartOptions options);
    ~OfficeProcess();   // End()
    OfficeProcess(const OfficeProcess&) = delete;
    OfficeProcess& operator=(const OfficeProcess&) = delete;

    // Starts the office and returns its component context. Raises a VbError
    // (error 462) when no office comes up in time; nothing is left running then.
    css::uno::Reference<css::uno::XComponentContext> Start();

    // Terminates the office (politely, then by force) and removes its profile.
    // Safe to call more than once.
    void End();

    // Leaves the office running when this object goes (the user took it over).
    void Detach();

    bool IsRunning();
    bool TimedOut() const { return timedOut_; }
    pid_t Pid() const { return pid_; }

    // Kills the office when the guarded scope runs longer than the limit.
    class CallTimeLimit {
    public:
        CallTimeLimit(OfficeProcess& process, std::chrono::milliseconds limit);
        ~CallTimeLimit();
        CallTimeLimit(const CallTimeLimit&) = delete;
        CallTimeLimit& operator=(const CallTimeLimit&) = delete;

    private:
        OfficeProcess& process_;
        std::chrono::steady_clock::time_point previous_;
    };

private:
    bool Spawn();
    void KillGroup();
    bool WaitForExit(std::chrono::milliseconds timeout, int* status);
    void Watch();
    void RemoveProfile();
    bool CopySeedProfile();
    void KeepProfileAsSeed();

    OfficeStartOptions options_;
    QString executable_;
    QString profileFolder_;
    QString pipeName_;
    std::atomic<pid_t> pid_{-1};
    bool detached_ = false;
    bool usedSeed_ = false;
    bool endedCleanly_ = false;
    std::atomic<bool> timedOut_{false};
    css::uno::Reference<css::uno::XComponentContext> remoteContext_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    bool stopWatch_ = false;
    std::thread watchdog_;
};

}  // namespace nv
