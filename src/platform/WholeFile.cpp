#include "platform/WholeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

namespace platform {
namespace {

// A temporary copy takes the name of its file, this mark, six random letters or digits and this
// end ("ip.txt.~hx-Ab12Cd.tmp"): a form of the program's own that no person gives a copy, so the
// start can remove every leftover copy and nothing else.
const QString kTempMark = QStringLiteral(".~hx-");
const QString kTempEnd = QStringLiteral(".tmp");
constexpr int kTempRandom = 6;

bool randomChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z');
}

QString temporaryName(const QString& fileName) {
    static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    QString name = fileName + kTempMark;
    for (int i = 0; i < kTempRandom; ++i)
        name += QLatin1Char(kChars[QRandomGenerator::global()->bounded(int(sizeof kChars) - 1)]);
    return name + kTempEnd;
}

// The name of the file whose temporary copy name is, or nothing for a name of any other form.
std::optional<QString> copyOf(const QString& name) {
    const qsizetype tail = kTempMark.size() + kTempRandom + kTempEnd.size();
    if (name.size() <= tail || !name.endsWith(kTempEnd)) return std::nullopt;
    const qsizetype mark = name.size() - tail;
    if (QStringView(name).mid(mark, kTempMark.size()) != kTempMark) return std::nullopt;
    for (QChar c : QStringView(name).mid(mark + kTempMark.size(), kTempRandom))
        if (!randomChar(c)) return std::nullopt;
    return name.left(mark);
}

FileWrite failed(const QString& path, int err) {
    return {false, WriteFailureText(path, err)};
}

// True when the entry at path is the one open on fd (not removed, nor replaced by another).
bool stillAt(int fd, const QByteArray& path) {
    struct stat open {
    }, named{};
    return ::fstat(fd, &open) == 0 && ::lstat(path.constData(), &named) == 0 && open.st_dev == named.st_dev &&
           open.st_ino == named.st_ino;
}

// Takes the owner's lock on the entry just made at path and open on fd: true when it is still the
// entry at path once the lock is held. A start's removal of leftovers may have taken that entry
// for one in the moment between its making and the lock (it then waits for the removal to end).
bool own(int fd, const QByteArray& path) {
    while (::flock(fd, LOCK_EX) != 0)
        if (errno != EINTR) return false;
    return stillAt(fd, path);
}

// Opens a new temporary copy beside target for writing, readable by its owner alone until it is
// complete, and owned. A name that happens to be taken is passed over; any other failure is the
// caller's, with the system's error in err.
bool openCopy(QFile& f, const QString& target, int& err) {
    const QFileInfo t(target);
    err = EEXIST;
    for (int tries = 0; tries < 100; ++tries) {
        f.setFileName(t.absolutePath() + QLatin1Char('/') + temporaryName(t.fileName()));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            if (own(f.handle(), QFile::encodeName(f.fileName()))) return true;
            f.close();
            continue;
        }
        err = errno;
        if (!QFileInfo(f.fileName()).isSymLink() && !QFileInfo::exists(f.fileName())) return false;
    }
    return false;
}

// Writes all bytes into the open copy, gives it its permissions and makes sure it reached the
// disk. The flush is checked here: a text smaller than the device's buffer is only written by the
// flush, and a full disk shows only there.
bool putBytes(QFile& f, const QByteArray& bytes, mode_t mode) {
    if (f.write(bytes) != bytes.size()) return false;
    if (!f.flush()) return false;
    return ::fchmod(f.handle(), mode) == 0 && ::fsync(f.handle()) == 0;
}

// The permissions a new file of the user gets.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Writes bytes into a new copy beside target and hands the complete copy to place, which puts it
// at target; the copy is gone again after any failure. The copy stays open, and so owned, until
// it has taken the target's name or is gone.
template <class Place>
FileWrite viaCopy(const QString& path, const QString& target, const QByteArray& bytes, mode_t mode,
                  Place place) {
    QFile f;
    if (int err = 0; !openCopy(f, target, err)) return failed(path, err);
    const QByteArray copy = QFile::encodeName(f.fileName());
    if (!putBytes(f, bytes, mode)) {
        const int err = errno;
        ::unlink(copy.constData());
        return failed(path, err);
    }
    if (!place(copy, QFile::encodeName(target))) {
        const int err = errno;
        ::unlink(copy.constData());
        return failed(path, err);
    }
    return {true, {}};
}

// Where the copies of the file at path are made: beside it, or beside the file a symbolic link at
// path names (the link stays).
QString placeOf(const QString& path) {
    const QFileInfo link(path);
    return link.isSymLink() && !link.symLinkTarget().isEmpty() ? link.symLinkTarget() : path;
}

}  // namespace

namespace {
// The causes of a failed read or write that are the disk's or the name's, whoever writes: in the
// user's words. Empty for a cause the program has no words for.
QString causeWords(int err) {
    static const std::pair<int, const char*> kCauses[] = {
        {EEXIST, "檔案已存在"},
        {ENOSPC, "磁碟空間不足"},
        {EDQUOT, "超過磁碟配額"},
        {EFBIG, "檔案超過系統允許的大小"},
        {EIO, "磁碟讀寫錯誤"},
        {EISDIR, "這個名稱是資料夾, 不是檔案"},
        {ENAMETOOLONG, "檔名或路徑太長"},
        {ELOOP, "符號連結繞成迴圈(或連結層數太多)"},
        {EBUSY, "檔案正被其他程式使用中"},
        {ETXTBSY, "檔案正被執行中的程式使用"},
        {EAGAIN, "檔案暫時無法使用, 請稍後再試"},
        {EMFILE, "同時開啟的檔案太多"},
        {ENFILE, "系統同時開啟的檔案太多"},
        {ENOMEM, "記憶體不足"},
        {EMLINK, "連結數超過上限"},
        {ESTALE, "網路磁碟上的檔案已失效, 請重新連線"},
        {EXDEV, "不能跨磁碟改名"},
        {EOPNOTSUPP, "檔案系統不支援這項操作"},
        {ENXIO, "裝置不存在"},
        {ENODEV, "裝置不存在"},
        {EINTR, "作業被中斷"},
    };
    for (const auto& [e, text] : kCauses)
        if (e == err) return QString::fromUtf8(text);
    return QString();
}

// A cause the program has no words for: the system's refusal, its own text beside it.
QString systemCause(const char* refusal, int err) {
    return QStringLiteral("%1(%2)").arg(QString::fromUtf8(refusal),
                                        QString::fromLocal8Bit(std::strerror(err)));
}
}  // namespace

QString WriteFailureCause(const QString& path, int err) {
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    if (err == EROFS || err == EACCES || err == EPERM) {
        // The file itself when it is there in a folder that may be written, else its folder.
        if (file.exists() && ::access(QFile::encodeName(file.absolutePath()).constData(), W_OK | X_OK) == 0)
            return QStringLiteral("檔案是唯讀的(沒有寫入權限)");
        return (err == EROFS ? QStringLiteral("資料夾 %1 是唯讀的")
                             : QStringLiteral("資料夾 %1 沒有寫入權限"))
            .arg(folder);
    }
    if (err == ENOENT || err == ENOTDIR) return QStringLiteral("資料夾 %1 不存在").arg(folder);
    if (const QString words = causeWords(err); !words.isEmpty()) return words;
    return systemCause("系統拒絕寫入", err);
}

QString WriteFailureText(const QString& path, int err) {
    return QStringLiteral("無法寫入 ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") +
           WriteFailureCause(path, err);
}

QString ReadFailureText(const QString& path, int err) {
    QString why;
    if (err == EACCES || err == EPERM)
        why = QStringLiteral("沒有讀取權限");
    else if (err == ENOENT || err == ENOTDIR)
        why = QStringLiteral("檔案不存在");
    else if (why = causeWords(err); why.isEmpty())
        why = systemCause("系統拒絕讀取", err);
    return QStringLiteral("無法讀取 ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
}

FileWrite WholeFile::read(const QString& path, QByteArray& bytes) {
    bytes.clear();
    const QByteArray name = QFile::encodeName(path);
    int fd = -1;
    do fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        if (errno == ENOENT) return {true, {}};  // no file: no bytes
        return {false, ReadFailureText(path, errno)};
    }
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            bytes.clear();
            return {false, ReadFailureText(path, err)};
        }
        bytes.append(buf, n);
    }
    ::close(fd);
    return {true, {}};
}

namespace {
const QByteArray kLockEnd = QByteArrayLiteral(".~hx-lock");
std::atomic<int> g_lockWaitMs{5000};
}  // namespace

void FileLock::setWaitLimit(int ms) {
    g_lockWaitMs = ms;
}

int FileLock::waitLimit() {
    return g_lockWaitMs;
}

FileLock::FileLock(const QString& path) {
    m_lockPath = QFile::encodeName(QFileInfo(placeOf(path)).absoluteFilePath()) + kLockEnd;
    const int waitMs = g_lockWaitMs;
    QDeadlineTimer deadline(waitMs);
    int pause = 1;
    for (;;) {
        // Opened for reading: a lock file another user left behind serves as well.
        const int fd = ::open(m_lockPath.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EINTR) continue;
            m_error = WriteFailureText(path, errno);
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have removed the file between its opening here and the lock.
            if (stillAt(fd, m_lockPath)) {
                m_fd = fd;
                return;
            }
            ::close(fd);
            continue;
        }
        const int err = errno;
        ::close(fd);
        if (err != EWOULDBLOCK && err != EINTR) {
            m_error = WriteFailureText(path, err);
            return;
        }
        if (deadline.hasExpired()) {
            m_error =
                QStringLiteral("無法寫入 %1: 另一個程式正在寫入這個檔案, 等候 %2 秒仍未寫完")
                    .arg(QDir::toNativeSeparators(path), QLocale::c().toString(waitMs / 1000.0, 'g', 3));
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        pause = std::min(pause * 2, 16);
    }
}

FileLock::~FileLock() {
    if (m_fd < 0) return;
    // Removed while held, so no writer takes a lock on a file about to go; one that opened it
    // before finds it gone once it holds the lock, and takes the next.
    if (stillAt(m_fd, m_lockPath)) ::unlink(m_lockPath.constData());
    ::close(m_fd);
}

FileWrite WholeFile::write(const QString& path, const QByteArray& bytes) {
    // A symbolic link stays: the file it names is the one replaced.
    const QString target = placeOf(path);
    struct stat st {};
    mode_t mode = newFileMode();
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
        // A file that may not be written is not replaced either, though its folder would allow it.
        if (::access(QFile::encodeName(target).constData(), W_OK) != 0) return failed(path, errno);
        mode = st.st_mode & 07777;
    } else if (errno == ELOOP) {
        // Links that name one another name no file: the write would put a file in place of one.
        return failed(path, ELOOP);
    }
    return viaCopy(path, target, bytes, mode, [](const QByteArray& copy, const QByteArray& to) {
        return ::rename(copy.constData(), to.constData()) == 0;
    });
}

FileWrite WholeFile::create(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink()) return failed(path, EEXIST);
    // The copy never replaces: a file of that name that appeared meanwhile makes it fail.
    return viaCopy(
        path, target.absoluteFilePath(), bytes, newFileMode(),
        [](const QByteArray& copy, const QByteArray& to) {
            if (::renameat2(AT_FDCWD, copy.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
                return true;
            if (errno != EINVAL && errno != ENOSYS) return false;
            // A filesystem without the no-replace rename: a new link fails when the name is taken.
            if (::link(copy.constData(), to.constData()) != 0) return false;
            ::unlink(copy.constData());
            return true;
        });
}

namespace {

// Removes the entries of the folder open on dirFd: files and links (never followed); false when
// one is a folder or cannot be removed.
bool emptyFolder(int dirFd) {
    const int listFd = ::openat(dirFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listFd < 0) return false;
    DIR* d = ::fdopendir(listFd);
    if (!d) {
        ::close(listFd);
        return false;
    }
    bool empty = true;
    while (const dirent* e = ::readdir(d)) {
        const char* name = e->d_name;
        if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISDIR(st.st_mode) ||
            ::unlinkat(dirFd, name, 0) != 0)
            empty = false;
    }
    ::closedir(d);
    return empty;
}

// Removes the entry at path, a copy (a regular file) or a scratch folder with what is in it,
// unless a running program owns it: its owner holds the lock from its making until it is gone or
// renamed, and the system drops the lock when the owner ends. The entry removed is the one
// locked, never another that took its name meanwhile; a link is never followed.
bool removeUnowned(const QString& path, bool folder) {
    const QByteArray p = QFile::encodeName(path);
    const int fd =
        ::open(p.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    struct stat st {};
    bool removed = false;
    if (::fstat(fd, &st) == 0 &&
        (folder ? S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() : S_ISREG(st.st_mode)) &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillAt(fd, p))
        removed = folder ? emptyFolder(fd) && ::rmdir(p.constData()) == 0 : ::unlink(p.constData()) == 0;
    ::close(fd);
    return removed;
}

// Removes the copies in folder, named as a temporary copy of a file that accept accepts, that no
// running program owns.
template <class Accept>
int removeCopies(const QDir& folder, Accept accept, bool folders = false) {
    int removed = 0;
    const QDir::Filters kinds = (folders ? QDir::Dirs : QDir::Files) | QDir::Hidden | QDir::System |
                                QDir::NoSymLinks | QDir::NoDotAndDotDot;
    for (const QString& name : folder.entryList(kinds))
        if (const std::optional<QString> of = copyOf(name);
            of && accept(*of) && removeUnowned(folder.filePath(name), folders))
            ++removed;
    return removed;
}
}  // namespace

int WholeFile::removeLeftovers(const QString& path) {
    const QFileInfo target(placeOf(path));
    const QString fileName = target.fileName();
    return removeCopies(target.absoluteDir(), [&](const QString& of) { return of == fileName; });
}

int WholeFile::removeLeftoversIn(const QString& folder) {
    const QDir dir(folder);
    int removed = removeCopies(dir, [](const QString&) { return true; });
    // the copies of a linked file lie beside the file it names
    for (const QFileInfo& link : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        if (link.isSymLink()) removed += removeLeftovers(link.filePath());
    return removed;
}

ScratchFolder::ScratchFolder(const QString& fileName) {
    const QString temp = QDir::tempPath();
    for (int tries = 0; tries < 100 && m_fd < 0; ++tries) {
        const QString path = temp + QLatin1Char('/') + temporaryName(fileName);
        const QByteArray p = QFile::encodeName(path);
        if (::mkdir(p.constData(), 0700) != 0) {
            if (errno == EEXIST) continue;
            m_error = WriteFailureText(path, errno);
            return;
        }
        const int fd = ::open(p.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (!own(fd, p)) {
            ::close(fd);
            continue;
        }
        m_fd = fd;
        m_path = path;
    }
    if (m_fd < 0 && m_error.isEmpty())
        m_error = QStringLiteral("無法在 %1 建立暫存資料夾").arg(QDir::toNativeSeparators(temp));
}

ScratchFolder::~ScratchFolder() {
    if (m_fd < 0) return;
    const QByteArray p = QFile::encodeName(m_path);
    if (stillAt(m_fd, p) && emptyFolder(m_fd)) ::rmdir(p.constData());
    ::close(m_fd);
}

int ScratchFolder::removeLeftovers(const QString& fileSuffix) {
    return removeCopies(
        QDir(QDir::tempPath()), [&](const QString& of) { return of.endsWith(fileSuffix); }, true);
}

}  // namespace platform
