#include "platform/WholeFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <optional>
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

// Opens a new temporary copy beside target for writing, readable by its owner alone until it is
// complete. A name that happens to be taken is passed over; any other failure is the caller's,
// with the system's error in err.
bool openCopy(QFile& f, const QString& target, int& err) {
    const QFileInfo t(target);
    err = EEXIST;
    for (int tries = 0; tries < 100; ++tries) {
        f.setFileName(t.absolutePath() + QLatin1Char('/') + temporaryName(t.fileName()));
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return true;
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
// at target; the copy is gone again after any failure.
template <class Place>
FileWrite viaCopy(const QString& path, const QString& target, const QByteArray& bytes, mode_t mode,
                  Place place) {
    QFile f;
    if (int err = 0; !openCopy(f, target, err)) return failed(path, err);
    if (!putBytes(f, bytes, mode)) {
        const int err = errno;
        f.close();
        f.remove();
        return failed(path, err);
    }
    f.close();
    const QByteArray copy = QFile::encodeName(f.fileName());
    if (!place(copy, QFile::encodeName(target))) {
        const int err = errno;
        ::unlink(copy.constData());
        return failed(path, err);
    }
    return {true, {}};
}

}  // namespace

QString WriteFailureText(const QString& path, int err) {
    const QFileInfo file(path);
    const QString folder = QDir::toNativeSeparators(file.absolutePath());
    QString why;
    if (err == EROFS || err == EACCES || err == EPERM) {
        // The file itself when it is there in a folder that may be written, else its folder.
        if (file.exists() && ::access(QFile::encodeName(file.absolutePath()).constData(), W_OK | X_OK) == 0)
            why = QStringLiteral("檔案是唯讀的(沒有寫入權限)");
        else
            why = (err == EROFS ? QStringLiteral("資料夾 %1 是唯讀的")
                                : QStringLiteral("資料夾 %1 沒有寫入權限"))
                      .arg(folder);
    } else if (err == ENOENT || err == ENOTDIR) {
        why = QStringLiteral("資料夾 %1 不存在").arg(folder);
    } else {
        static const std::pair<int, const char*> kDiskReasons[] = {
            {EEXIST, "檔案已存在"},   {ENOSPC, "磁碟空間不足"},
            {EDQUOT, "超過磁碟配額"}, {EFBIG, "檔案超過系統允許的大小"},
            {EIO, "磁碟讀寫錯誤"},
        };
        why = QString::fromLocal8Bit(std::strerror(err));
        for (const auto& [e, text] : kDiskReasons)
            if (e == err) why = QString::fromUtf8(text);
    }
    return QStringLiteral("無法寫入 ") + QDir::toNativeSeparators(path) + QStringLiteral(": ") + why;
}

FileWrite WholeFile::write(const QString& path, const QByteArray& bytes) {
    // A symbolic link stays: the file it names is the one replaced.
    const QFileInfo link(path);
    const QString target = link.isSymLink() && !link.symLinkTarget().isEmpty() ? link.symLinkTarget() : path;
    struct stat st {};
    mode_t mode = newFileMode();
    if (::stat(QFile::encodeName(target).constData(), &st) == 0) {
        // A file that may not be written is not replaced either, though its folder would allow it.
        if (::access(QFile::encodeName(target).constData(), W_OK) != 0) return failed(path, errno);
        mode = st.st_mode & 07777;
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
// Removes the regular files in folder named as a temporary copy of a file that keep accepts.
template <class Keep>
int removeCopies(QDir folder, Keep accept) {
    int removed = 0;
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names)
        if (const std::optional<QString> of = copyOf(name); of && accept(*of) && folder.remove(name))
            ++removed;
    return removed;
}
}  // namespace

int WholeFile::removeLeftovers(const QString& path) {
    const QFileInfo target(path);
    const QString fileName = target.fileName();
    return removeCopies(target.absoluteDir(), [&](const QString& of) { return of == fileName; });
}

int WholeFile::removeLeftoversIn(const QString& folder) {
    return removeCopies(QDir(folder), [](const QString&) { return true; });
}

}  // namespace platform
