/*
 * Makes the header's disk faults real with Linux mounts where the process may mount, and otherwise
 * stands in with the file-size limit and permission bits. privateMounts moves the process, once,
 * into a mount namespace of its own and makes every mount under / private. FullDisk and ReadOnly
 * each try that first. When it or their own mount fails, the reason goes to fallBack, which makes
 * it the object's error on CI and a printed note elsewhere. Each destructor undoes what its
 * constructor or fill recorded doing.
 */
#include "support/DiskFaults.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace testsupport {
namespace {

bool onCI() {
    return qEnvironmentVariable("CI") == QLatin1String("true");
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// Once per process: a mount namespace of its own whose mounts are not passed back to the system.
// Empty when it is there, else why not.
const QString& privateMounts() {
    // The static initialiser runs the lambda on the first call only, so later calls share its
    // outcome and a failure is not retried.
    static const QString why = [] {
        if (::unshare(CLONE_NEWNS) != 0) return QStringLiteral("no mount namespace: ") + systemError();
        // Private propagation keeps the tmpfs and bind mounts made later from being passed back to
        // the mounts outside the process.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("mounts not private: ") + systemError();
        return QString();
    }();
    return why;
}

// The stand-in is used outside CI only, and says so; on CI the reason becomes the test's error.
QString fallBack(const QString& what, const QString& why) {
    if (onCI()) return what + QStringLiteral(" cannot be made real on CI: ") + why;
    qInfo("%s", qPrintable(what + QStringLiteral(" is simulated (") + why + QStringLiteral(")")));
    return QString();
}

}  // namespace

FullDisk::FullDisk(int kilobytes) {
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return;
    }
    QString why = privateMounts();
    if (why.isEmpty()) {
        // The default 256 gives size=256k.
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        if (::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, options.constData()) ==
            0)
            m_mounted = true;
        else
            why = QStringLiteral("tmpfs not mounted: ") + systemError();
    }
    if (!m_mounted)
        m_error = fallBack(QStringLiteral("the full disk"),
                           why + QStringLiteral("; the file-size limit stands in for it"));
}

FullDisk::~FullDisk() {
    drain();
    // drain has already removed the filler; MNT_DETACH unmounts lazily, so a file still open in
    // the tmpfs does not block it.
    if (m_mounted) ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
}

QString FullDisk::path(const QString& name) const {
    return name.isEmpty() ? m_dir.path() : m_dir.filePath(name);
}

void FullDisk::fill() {
    // A second fill before drain does nothing, so m_limit keeps the limit from before the first.
    if (m_full) return;
    m_full = true;
    if (!m_mounted) {
        // A write beyond the limit fails (EFBIG) instead of ending the process.
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_limit);
        // Only the soft limit drops to 0; the hard limit stays, so drain can raise it back.
        rlimit none = m_limit;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        return;
    }
    const int fd = ::open(QFile::encodeName(path(".filler")).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    static const char block[4096] = {};
    // Zero blocks go in until a write fails or writes nothing, which on the sized tmpfs is when it
    // is full.
    while (fd >= 0 && ::write(fd, block, sizeof block) > 0) {
    }
    if (fd >= 0) ::close(fd);
}

void FullDisk::drain() {
    if (!m_full) return;
    m_full = false;
    if (!m_mounted)
        ::setrlimit(RLIMIT_FSIZE, &m_limit);
    else
        QFile::remove(path(".filler"));
}

FileSizeLimit::FileSizeLimit(qint64 bytes) {
    // A write beyond the limit fails (EFBIG) instead of ending the process.
    std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_limit);
    rlimit cut = m_limit;
    // Only the soft limit is cut; the hard limit stays, so the destructor can restore it.
    cut.rlim_cur = static_cast<rlim_t>(bytes);
    ::setrlimit(RLIMIT_FSIZE, &cut);
}

FileSizeLimit::~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &m_limit);
}

ReadOnly::ReadOnly(const QString& path) : m_path(path) {
    const QByteArray p = QFile::encodeName(path);
    QString why = privateMounts();
    if (why.isEmpty()) {
        // A path bound onto itself becomes a mount point of its own, which the remount can make
        // read-only without touching the filesystem beneath.
        if (::mount(p.constData(), p.constData(), nullptr, MS_BIND, nullptr) != 0) {
            why = QStringLiteral("no bind mount: ") + systemError();
        } else {
            // Set before the remount so the destructor unmounts the bind even when the read-only
            // step fails.
            m_mounted = true;
            if (::mount(nullptr, p.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
                why = QStringLiteral("no read-only mount: ") + systemError();
            else
                return;
        }
    }
    if (::geteuid() == 0) {
        // Permission bits do not stop root.
        m_error = QStringLiteral("read-only cannot be made for root without mounts: ") + why;
        return;
    }
    struct stat st {};
    // Clears every write bit and keeps the read and execute bits.
    if (::stat(p.constData(), &st) != 0 || ::chmod(p.constData(), st.st_mode & 0555) != 0) {
        m_error = QStringLiteral("read-only not made: ") + systemError();
        return;
    }
    // Recorded only after chmod succeeds, so the destructor restores bits only when they were
    // changed.
    m_mode = static_cast<int>(st.st_mode & 07777);
    m_error =
        fallBack(QStringLiteral("the read-only ") + path, why + QStringLiteral("; permission bits stand in"));
}

ReadOnly::~ReadOnly() {
    const QByteArray p = QFile::encodeName(m_path);
    if (m_mounted) ::umount2(p.constData(), MNT_DETACH);
    if (m_mode >= 0) ::chmod(p.constData(), static_cast<mode_t>(m_mode));
}

}  // namespace testsupport
