#include "platform/SettingsStore.h"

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

// Sets (or, without a value, removes) one key of an application's settings file, whole or not at
// all. QSettings replaces its file through a rename of its own but does not see a flush that
// fails (a full disk), and would put an empty file in place of every setting. So it makes the
// change on a scratch copy in a scratch folder of the program's own among the system's temporary
// files (QSettings leaves files of its own beside the file it writes: a lock and its own temporary
// copy); the copy is read back under a second name (QSettings keeps what it wrote in a cache by
// file name, which would hide a cut file) and only when it holds every setting as it should is it
// put in place through WholeFile, so the only file ever made beside the settings is WholeFile's
// copy.
FileWrite change(const QString& app, const QString& key, const std::optional<QString>& value) {
    const QString file = fileOf(app);
    const auto failed = [&](const QString& why) {
        return FileWrite{false, QDir::toNativeSeparators(file) + QStringLiteral(": ") + why};
    };
    QByteArray old;
    if (QFile current(file); current.exists()) {
        if (!current.open(QIODevice::ReadOnly)) return failed(current.errorString());
        old = current.readAll();
    }
    const QFileInfo before(file);
    const qint64 sizeBefore = before.exists() ? before.size() : -1;
    const QDateTime timeBefore = before.lastModified();
    QSettings::SettingsMap expected = allOf(QSettings(file, QSettings::IniFormat));
    if (value)
        expected.insert(key, *value);
    else
        expected.remove(key);

    const ScratchFolder scratchDir(QFileInfo(file).fileName());
    if (!scratchDir.isValid()) return failed(scratchDir.error());
    const QString scratchName = scratchDir.filePath(QStringLiteral("scratch.conf"));
    const QString readBackName = scratchDir.filePath(QStringLiteral("readback.conf"));
    {
        // The scratch copy needs no sync: only the file put in place at the end must last.
        QFile scratch(scratchName);
        if (!scratch.open(QIODevice::WriteOnly) || scratch.write(old) != old.size() || !scratch.flush())
            return failed(scratch.errorString());
    }
    {
        QSettings s(scratchName, QSettings::IniFormat);
        if (value)
            s.setValue(key, *value);
        else
            s.remove(key);
        s.sync();
        if (s.status() != QSettings::NoError)
            return failed(QStringLiteral("the scratch copy cannot be written"));
    }
    if (std::rename(QFile::encodeName(scratchName).constData(),
                    QFile::encodeName(readBackName).constData()) != 0)
        return failed(QString::fromLocal8Bit(std::strerror(errno)));
    if (allOf(QSettings(readBackName, QSettings::IniFormat)) != expected)
        return failed(QStringLiteral("the scratch copy does not read back"));
    QFile written(readBackName);
    if (!written.open(QIODevice::ReadOnly)) return failed(written.errorString());
    if (const FileWrite put = WholeFile::write(file, written.readAll()); !put) return put;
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
    QDir().mkpath(root());
    return change(app, keyOf(section, key), value);
}

FileWrite SettingsStore::remove(const QString& app, const QString& section, const QString& key) {
    if (!QFile::exists(fileOf(app))) return {true, {}};  // nothing stored, nothing to remove
    return change(app, keyOf(section, key), std::nullopt);
}

}  // namespace platform
