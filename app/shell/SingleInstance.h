#pragma once
// One interactive window per user. The interactive copy that runs holds an
// exclusive lock on "NV_Atrevo_mutex.lock" in the user's runtime folder for
// its whole life (the lock goes with the process, however it ends) and
// listens on the local socket "NV_Atrevo_mutex" beside it.
//
// A later interactive start either hands over to the running copy (no
// command line: the running window comes forward, the new copy ends quietly)
// or takes over from it (a report on the command line: the running copy is
// asked to close, and ended if it does not go within a few seconds; then the
// new copy holds the lock).
//
// Unattended runs ("/c ", "/f ") take no part: they neither end a running
// copy nor are ended by one, so any number of them run side by side and
// beside the window.

#include <QObject>
#include <QString>

#include <sys/types.h>

class QLocalServer;

namespace nv {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        First,              // no other interactive copy: this one holds the lock
        HandedOver,         // another copy runs and was asked to come forward
        TookOver,           // another copy ran and was ended; this one holds the lock
        Failed,             // the other copy could not be ended
    };

    // folder: where lock and socket live (default: the user's runtime folder).
    explicit SingleInstance(const QString& folder = QString(), QObject* parent = nullptr);
    ~SingleInstance() override;

    // takeOver: end a running copy (a start with a command line) instead of
    // handing over to it.
    Outcome Claim(bool takeOver);

    // Another interactive copy was running when Claim was called.
    bool EarlierWasRunning() const { return earlier_ != 0; }

    QString LockPath() const;
    QString SocketPath() const;

    // How long a running copy is given to close by itself before it is ended.
    int GraceMilliseconds = 4000;

signals:
    // A later start without a command line asks this window to come forward.
    void BringToFrontRequested();
    // A later start with a command line asks this copy to close (no questions).
    void CloseRequested();

private:
    bool TryLock();
    bool WaitForLock(int milliseconds);
    void BecomeFirst();
    bool Send(const QByteArray& request, int milliseconds);
    pid_t EarlierProcess() const;

    QString folder_;
    int fd_ = -1;
    pid_t earlier_ = 0;
    QLocalServer* server_ = nullptr;
};

}  // namespace nv
