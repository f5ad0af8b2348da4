#pragma once
// The per-user application/section/key settings store (GetSetting/SaveSetting).
#include <QString>

namespace platform {

class SettingsStore {
  public:
    static QString get(const QString& app, const QString& section, const QString& key,
                       const QString& def = {});
    // The settings file is replaced whole or not at all: false when the change could not be
    // stored (a full disk, a read-only file); the file then keeps every setting it had.
    static bool save(const QString& app, const QString& section, const QString& key, const QString& value);
    static bool remove(const QString& app, const QString& section, const QString& key);
    // Removes the temporary copies a change stopped before its rename left in the store's folder
    // (WholeFile's form alone); returns how many.
    static int removeLeftovers();
    // Folder of the store; tests point it at a temporary folder. Empty: the user's config folder.
    static void setRoot(const QString& folder);
    static QString root();
};

}  // namespace platform
