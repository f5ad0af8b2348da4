#pragma once
// The per-user application/section/key settings store (GetSetting/SaveSetting).
#include <QString>

#include "platform/WholeFile.h"

namespace platform {

class SettingsStore {
  public:
    static QString get(const QString& app, const QString& section, const QString& key,
                       const QString& def = {});
    // The settings file is replaced whole or not at all: not ok, with the reason, when the change
    // could not be stored (a full disk, a read-only file); the file then keeps every setting it had.
    static FileWrite save(const QString& app, const QString& section, const QString& key,
                          const QString& value);
    static FileWrite remove(const QString& app, const QString& section, const QString& key);
    // Removes what changes stopped before their end left behind, owned by no running program:
    // the temporary copies in the store's folder and beside the files its links name (WholeFile's
    // form alone), and the scratch folders among the system's temporary files; returns how many.
    static int removeLeftovers();
    // Folder of the store; tests point it at a temporary folder. Empty: the user's config folder.
    static void setRoot(const QString& folder);
    static QString root();
};

}  // namespace platform
