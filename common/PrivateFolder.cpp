/*
 * Creates a folder, or checks an existing one, so that only this user can use it, and answers with
 * an empty text or a message saying why it is unfit. The checks run on a descriptor opened with
 * O_NOFOLLOW, so that the owner and the mode are read from the very folder that was opened. A
 * folder of ours that others may enter has its group and other bits cleared through that same
 * descriptor.
 */
#include "common/PrivateFolder.h"

#include "common/SystemError.h"
#include "common/TextPieces.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nv {

QString EnsurePrivateFolder(const QString& folder) {
    const QByteArray native = QFile::encodeName(folder);
    const QString quoted = Quoted(folder);
    // EEXIST is no failure here: whatever already stands at the path is examined below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("Ошибка создания каталога ") + quoted + QStringLiteral(": ") + SystemErrorMessage(errno);
    // Checked through the folder opened without following a link, so that
    // nothing can be swapped in between the check and the use.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        struct stat st {};
        // O_NOFOLLOW makes open fail on a link, and lstat tells that case apart from the others,
        // so a link gets its own message.
        if (::lstat(native.constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return QStringLiteral("Рабочий каталог ") + quoted +
                   QStringLiteral(" является ссылкой на другой каталог; удалите ссылку");
        return QStringLiteral("Рабочий каталог ") + quoted + QStringLiteral(" недоступен: ") + SystemErrorMessage(code);
    }
    QString problem;
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        problem = QStringLiteral("Рабочий каталог ") + quoted + QStringLiteral(" недоступен: ") + SystemErrorMessage(errno);
    else if (st.st_uid != ::geteuid())
        problem = QStringLiteral("Рабочий каталог ") + quoted +
                  QStringLiteral(" принадлежит другому пользователю (uid %1)").arg(st.st_uid);
    else if ((st.st_mode & 077) != 0 && ::fchmod(fd, st.st_mode & 0700) != 0)
        problem = QStringLiteral("Рабочий каталог ") + quoted + QStringLiteral(" открыт другим пользователям: ") +
                  SystemErrorMessage(errno);
    ::close(fd);
    return problem;
}

}  // namespace nv
