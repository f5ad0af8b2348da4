#include "platform/SettingsStore.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {
QString g_root;

QString fileOf(const QString& app) {
    return SettingsStore::root() + "/" + app + ".conf";
}
QString keyOf(const QString& section, const QString& key) {
    return section + "/" + key;
}
}  // namespace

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

void SettingsStore::save(const QString& app, const QString& section, const QString& key,
                         const QString& value) {
    QDir().mkpath(root());
    QSettings s(fileOf(app), QSettings::IniFormat);
    s.setValue(keyOf(section, key), value);
}

void SettingsStore::remove(const QString& app, const QString& section, const QString& key) {
    QSettings s(fileOf(app), QSettings::IniFormat);
    s.remove(keyOf(section, key));
}

}  // namespace platform
