/*
 * Allows one interactive copy per user with an exclusive flock on a lock file and a local socket
 * beside it. Claim first tries the lock. The winner writes its process id into the file and
 * listens for "raise" and "quit" lines, which it turns into signals. A loser reads that id and
 * either asks the holder to come forward, or asks it to quit and waits. If the holder does not go,
 * it is sent SIGTERM and then SIGKILL until the lock comes free. The lock is held as long as fd_
 * stays open.
 */
#include "app/shell/SingleInstance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace nv {

namespace {

constexpr char kName[] = "NV_Atrevo_mutex";
constexpr char kRaise[] = "raise\n";
constexpr char kQuit[] = "quit\n";

// Signal 0 only tests for the process. EPERM means the process exists but belongs to someone else,
// so it still counts as alive.
bool ProcessAlive(pid_t pid) { return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM); }

}  // namespace

// An empty folder means the user's runtime location; mkpath creates the folder if it is missing,
// so the lock file can be opened.
SingleInstance::SingleInstance(const QString& folder, QObject* parent) : QObject(parent), folder_(folder) {
    if (folder_.isEmpty())
        folder_ = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    QDir().mkpath(folder_);
}

SingleInstance::~SingleInstance() {
    if (server_)
        server_->close();
    if (fd_ >= 0)
        ::close(fd_);   // releases the lock
}

QString SingleInstance::LockPath() const { return folder_ + QLatin1Char('/') + QLatin1String(kName) + QLatin1String(".lock"); }

QString SingleInstance::SocketPath() const { return folder_ + QLatin1Char('/') + QLatin1String(kName); }

// The descriptor is opened once and kept, so retries only repeat the non-blocking flock. The call
// fails at once while another open file holds the lock.
bool SingleInstance::TryLock() {
    if (fd_ < 0) {
        fd_ = ::open(QFile::encodeName(LockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return false;
    }
    return ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
}

// Polls every 50 ms and tries once more after the deadline. With the 4000 ms grace that is about
// 80 attempts.
bool SingleInstance::WaitForLock(int milliseconds) {
    QDeadlineTimer deadline(milliseconds);
    do {
        if (TryLock())
            return true;
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return TryLock();
}

// Returns 0 when the file cannot be read, does not hold a positive number, or holds this process's
// own id.
pid_t SingleInstance::EarlierProcess() const {
    QFile file(LockPath());
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const long pid = file.readAll().trimmed().toLong(&ok);
    return ok && pid > 0 && pid != ::getpid() ? static_cast<pid_t>(pid) : 0;
}

void SingleInstance::BecomeFirst() {
    // The lock is ours: write our process id for a later copy, and listen.
    const QByteArray pid = QByteArray::number(static_cast<qint64>(::getpid())) + '\n';
    // Truncating first matters: writing "987\n" over "12345\n" would leave "987\n5\n", which no
    // longer reads as a number.
    if (::ftruncate(fd_, 0) == 0)
        (void)!::pwrite(fd_, pid.constData(), static_cast<size_t>(pid.size()), 0);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Removes a socket file left behind, so listen does not fail because the name is already in
    // use.
    QLocalServer::removeServer(SocketPath());   // left by a copy that ended abnormally
    server_->listen(SocketPath());
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = server_->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, this, [this, client] {
                // Only complete lines equal to "raise\n" or "quit\n" act; any other line is read
                // and dropped, and a partial line waits for its newline.
                while (client->canReadLine()) {
                    const QByteArray line = client->readLine();
                    if (line == kRaise)
                        emit BringToFrontRequested();
                    else if (line == kQuit)
                        emit CloseRequested();
                }
            });
        }
    });
}

// Each attempt waits up to 200 ms to connect, then 50 ms before the next try. The result says
// whether the request was written within one second.
bool SingleInstance::Send(const QByteArray& request, int milliseconds) {
    // The running copy may have taken the lock a moment ago and not listen yet.
    QDeadlineTimer deadline(milliseconds);
    do {
        QLocalSocket socket;
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(200)) {
            socket.write(request);
            socket.flush();
            const bool written = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return written;
        }
        QThread::msleep(50);
    } while (!deadline.hasExpired());
    return false;
}

SingleInstance::Outcome SingleInstance::Claim(bool takeOver) {
    if (TryLock()) {
        earlier_ = 0;
        BecomeFirst();
        return Outcome::First;
    }
    // earlier_ becomes -1 when the holder's id is not readable, so EarlierWasRunning is still
    // true.
    earlier_ = EarlierProcess();
    if (earlier_ == 0)
        earlier_ = -1;   // running, process id not yet written
    if (!takeOver) {
        // HandedOver is returned whether or not the raise request got through.
        Send(kRaise, 3000);
        return Outcome::HandedOver;
    }
    Send(kQuit, 1000);
    if (!WaitForLock(GraceMilliseconds)) {
        // The running copy does not go (a question open, a long run): end it.
        const pid_t pid = EarlierProcess();
        // With no readable id, or with a process that is already gone, no signal is sent and only
        // a last TryLock decides.
        if (pid > 0 && ProcessAlive(pid)) {
            ::kill(pid, SIGTERM);
            if (!WaitForLock(3000)) {
                ::kill(pid, SIGKILL);
                WaitForLock(3000);
            }
        }
        if (!TryLock())
            return Outcome::Failed;
    }
    BecomeFirst();
    return Outcome::TookOver;
}

}  // namespace nv
