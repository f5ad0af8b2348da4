/*
 * Takes an exclusive system lock on a file whose name comes from the runtime folder and the
 * program's absolute path. The open descriptor holds the lock until destruction.
 */
#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

SingleInstance::SingleInstance(const QString& programPath) {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    const QString canonical = QFileInfo(programPath).absoluteFilePath();
    // The first 16 hex digits of the path's SHA-1 give same-named programs in different folders
    // different locks.
    const QByteArray h =
        QCryptographicHash::hash(canonical.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    m_path = dir + "/" + QFileInfo(programPath).completeBaseName() + "-" + QString::fromLatin1(h) + ".lock";
}

SingleInstance::~SingleInstance() {
    if (m_fd >= 0) ::close(m_fd);
}

bool SingleInstance::acquire() {
    // Acquiring again while holding the lock succeeds without reopening.
    if (m_fd >= 0) return true;
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return false;  // no lock to be had: as if another copy held it
    // LOCK_NB fails at once when another copy holds the lock, instead of waiting.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

}  // namespace platform
