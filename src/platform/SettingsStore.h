#pragma once
// The per-user application/section/key settings store (GetSetting/SaveSetting).
#include <QString>

namespace platform {

class SettingsStore {
  public:
    static QString get(const QString& app, const QString& section, const QString& key,
                       const QString& def = {});
    static void save(const QString& app, const QString& section, const QString& key, const QString& value);
    static void remove(const QString& app, const QString& section, const QString& key);
    // Folder of the store; tests point it at a temporary folder. Empty: the user's config folder.
    static void setRoot(const QString& folder);
    static QString root();
};

}  // namespace platform
