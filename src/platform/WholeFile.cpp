#include "platform/WholeFile.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

FileWrite failed(const QString& path, const QString& reason) {
    return {false, QDir::toNativeSeparators(path) + QStringLiteral(": ") + reason};
}

// Writes all bytes into the open temporary file and makes sure they reached the disk. The flush
// is checked here: a text smaller than the device's buffer is only written by the flush, and a
// full disk shows only there.
bool putBytes(QFileDevice& f, const QByteArray& bytes) {
    if (f.write(bytes) != bytes.size()) return false;
    if (!f.flush()) return false;
    return ::fsync(f.handle()) == 0;
}

// The device's own reason, or the system's for a failure outside the device (sync, permissions).
QString reasonOf(const QFileDevice& f) {
    return f.error() != QFileDevice::NoError ? f.errorString() : QString::fromLocal8Bit(std::strerror(errno));
}

}  // namespace

FileWrite WholeFile::write(const QString& path, const QByteArray& bytes) {
    QSaveFile f(path);
    // Never written in place: a failure half way would leave a cut file.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly)) return failed(path, f.errorString());
    if (!putBytes(f, bytes)) {
        const QString reason = reasonOf(f);
        f.cancelWriting();
        return failed(path, reason);
    }
    if (!f.commit()) return failed(path, f.errorString());
    return {true, {}};
}

FileWrite WholeFile::create(const QString& path, const QByteArray& bytes) {
    const QFileInfo target(path);
    if (target.exists() || target.isSymLink()) return failed(path, QStringLiteral("File already exists"));
    QTemporaryFile f(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                     QStringLiteral(".XXXXXX"));
    if (!f.open()) return failed(path, f.errorString());
    // A new file gets the permissions any new file of the user gets (the temporary one is private).
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (!putBytes(f, bytes) || ::fchmod(f.handle(), 0666 & ~mask) != 0) return failed(path, reasonOf(f));
    // The rename never replaces: a file of that name that appeared meanwhile makes it fail.
    if (!f.rename(path)) return failed(path, f.errorString());
    f.setAutoRemove(false);
    return {true, {}};
}

namespace {
// The six letters after the file's name and "." that a write's temporary copy gets: random
// letters of both cases (letters and digits are taken, so a change of the alphabet still counts).
// A word in one case, or capitalised, is a person's name for a copy, never removed.
bool leftoverTail(const QString& tail) {
    if (tail.size() != 6) return false;
    bool lower = false, upper = false, upperAfterFirst = false;
    for (qsizetype i = 0; i < tail.size(); ++i) {
        const char16_t c = tail[i].unicode();
        const bool isUpper = c >= u'A' && c <= u'Z', isLower = c >= u'a' && c <= u'z';
        if (!isUpper && !isLower && !(c >= u'0' && c <= u'9')) return false;
        lower |= isLower;
        upper |= isUpper;
        if (i > 0) upperAfterFirst |= isUpper;
    }
    // Both cases, and a capital after the first place.
    return lower && upper && upperAfterFirst;
}
}  // namespace

int WholeFile::removeLeftovers(const QString& path) {
    const QFileInfo target(path);
    const QString prefix = target.fileName() + QLatin1Char('.');
    QDir folder = target.absoluteDir();
    int removed = 0;
    const QStringList names = folder.entryList({prefix + QStringLiteral("*")},
                                               QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& name : names) {
        if (!name.startsWith(prefix) || !leftoverTail(name.mid(prefix.size()))) continue;
        if (folder.remove(name)) ++removed;
    }
    return removed;
}

}  // namespace platform
