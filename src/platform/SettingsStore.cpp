#include "platform/SettingsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>

namespace platform {
namespace {
QString g_root;

QString fileOf(const QString& app) {
    return SettingsStore::root() + "/" + app + ".conf";
}
QString keyOf(const QString& section, const QString& key) {
    return section + "/" + key;
}

QSettings::SettingsMap allOf(const QSettings& s) {
    QSettings::SettingsMap m;
    for (const QString& k : s.allKeys()) m.insert(k, s.value(k));
    return m;
}

// QSettings reads a file again only when its size or time changed since it last read it: a file
// replaced within the same millisecond by one of the same size gets a time one millisecond on, so
// the next read sees the change.
void markChanged(const QString& file, qint64 sizeBefore, const QDateTime& timeBefore) {
    const QFileInfo after(file);
    if (after.size() != sizeBefore || after.lastModified() != timeBefore) return;
    QFile f(file);
    if (f.open(QIODevice::ReadWrite))
        f.setFileTime(timeBefore.addMSecs(1), QFileDevice::FileModificationTime);
}

// Makes folder and every folder above it that is missing: 0, or the system's error of the first
// that could not be made, named in missing.
int makeFolder(const QString& folder, QString& missing) {
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    if (QFileInfo(path).isDir()) return 0;
    const QString parent = QFileInfo(path).path();
    if (parent != path)
        if (const int err = makeFolder(parent, missing)) return err;
    if (::mkdir(QFile::encodeName(path).constData(), 0777) == 0) return 0;
    const int err = errno;
    if (err == EEXIST && QFileInfo(path).isDir()) return 0;  // made meanwhile by another writer
    missing = path;
    return err;
}

// Writes bytes into a new file at path; the system's error when it fails, else 0.
int writeNew(const QString& path, const QByteArray& bytes) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return errno;
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : EIO;
            ::close(fd);
            return err;
        }
        done += n;
    }
    return ::close(fd) == 0 ? 0 : errno;
}

// Sets (or, without a value, removes) one key of an application's settings file, whole or not at
// all, under the file's lock: another console of the same user may change the same file at the
// same moment, and the lock held from the read to the file put in place keeps its change and
// this one. QSettings replaces its file through a rename of its own but does not see a flush that
// fails (a full disk), and would put an empty file in place of every setting. So it makes the
// change on a scratch copy of the bytes read under the lock, in a scratch folder of the program's
// own among the system's temporary files (QSettings leaves files of its own beside the file it
// writes: a lock and its own temporary copy; and it keeps what it read in a cache by file name,
// which a copy of a new name never meets); the copy is read back under a second name and only
// when it holds every setting as it should is it put in place through WholeFile, so the only
// files ever made beside the settings are WholeFile's copy and the lock.
FileWrite change(const QString& app, const QString& key, const std::optional<QString>& value) {
    const QString file = fileOf(app);
    const auto failed = [&](const QString& why) {
        return FileWrite{
            false, QStringLiteral("無法寫入 ") + QDir::toNativeSeparators(file) + QStringLiteral(": ") + why};
    };
    const FileLock lock(file);
    if (!lock) return {false, lock.error()};
    QByteArray old;
    if (const FileWrite read = WholeFile::read(file, old); !read) return read;
    const QFileInfo before(file);
    const qint64 sizeBefore = before.exists() ? before.size() : -1;
    const QDateTime timeBefore = before.lastModified();

    const ScratchFolder scratchDir(QFileInfo(file).fileName());
    if (!scratchDir.isValid()) return failed(scratchDir.error());
    const QString scratchName = scratchDir.filePath(QStringLiteral("scratch.conf"));
    const QString readBackName = scratchDir.filePath(QStringLiteral("readback.conf"));
    const auto scratchFailed = [&](const QString& name, const QString& why) {
        return failed(QStringLiteral("設定的暫存複本 %1 %2").arg(QDir::toNativeSeparators(name), why));
    };
    // The scratch copy needs no sync: only the file put in place at the end must last.
    if (const int err = writeNew(scratchName, old))
        return scratchFailed(scratchName,
                             QStringLiteral("無法寫入(%1)").arg(WriteFailureCause(scratchName, err)));
    QSettings::SettingsMap expected = allOf(QSettings(scratchName, QSettings::IniFormat));
    if (value)
        expected.insert(key, *value);
    else
        expected.remove(key);
    {
        QSettings s(scratchName, QSettings::IniFormat);
        if (value)
            s.setValue(key, *value);
        else
            s.remove(key);
        s.sync();
        if (s.status() != QSettings::NoError) return scratchFailed(scratchName, QStringLiteral("無法寫入"));
    }
    if (std::rename(QFile::encodeName(scratchName).constData(),
                    QFile::encodeName(readBackName).constData()) != 0)
        return scratchFailed(scratchName,
                             QStringLiteral("無法改名(%1)").arg(WriteFailureCause(readBackName, errno)));
    if (allOf(QSettings(readBackName, QSettings::IniFormat)) != expected)
        return scratchFailed(readBackName, QStringLiteral("讀回的設定不對"));
    QByteArray bytes;
    if (const FileWrite read = WholeFile::read(readBackName, bytes); !read) return failed(read.error);
    if (const FileWrite put = WholeFile::write(file, bytes); !put) return put;
    markChanged(file, sizeBefore, timeBefore);
    return {true, {}};
}
}  // namespace

int SettingsStore::removeLeftovers() {
    return WholeFile::removeLeftoversIn(root()) + ScratchFolder::removeLeftovers(QStringLiteral(".conf"));
}

void SettingsStore::setRoot(const QString& folder) {
    g_root = folder;
}

QString SettingsStore::root() {
    if (!g_root.isEmpty()) return g_root;
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return base + "/HX60KW-settings";
}

QString SettingsStore::get(const QString& app, const QString& section, const QString& key,
                           const QString& def) {
    QSettings s(fileOf(app), QSettings::IniFormat);
    return s.value(keyOf(section, key), def).toString();
}

FileWrite SettingsStore::save(const QString& app, const QString& section, const QString& key,
                              const QString& value) {
    if (QString missing; const int err = makeFolder(root(), missing))
        return {false, WriteFailureText(fileOf(app), ENOENT) +
                           QStringLiteral(", 也無法建立(%1)").arg(WriteFailureCause(missing, err))};
    return change(app, keyOf(section, key), value);
}

FileWrite SettingsStore::remove(const QString& app, const QString& section, const QString& key) {
    if (!QFile::exists(fileOf(app))) return {true, {}};  // nothing stored, nothing to remove
    return change(app, keyOf(section, key), std::nullopt);
}

}  // namespace platform
