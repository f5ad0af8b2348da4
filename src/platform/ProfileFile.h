#pragma once
// The profile-string functions on an ANSI (CP950) settings file: "[section]" heads and
// "key=value" lines, section and key matched in any letter case, the first match wins, other
// lines (comments, invalid bytes, unknown keys) kept byte for byte on write. No escapes.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

class ProfileFile {
  public:
    // Raw value bytes of the key: blanks around it removed and one pair of matching outer quotes
    // dropped, as the profile reader does. nullopt when the file, section or key is missing.
    static std::optional<QByteArray> readRaw(const QString& path, const QString& section, const QString& key);
    // Writes key=value (value already in file bytes), creating the file, section or key when
    // missing. The file is replaced through a temporary file. Returns false when it cannot be.
    static bool writeRaw(const QString& path, const QString& section, const QString& key,
                         const QByteArray& value);
};

}  // namespace platform
