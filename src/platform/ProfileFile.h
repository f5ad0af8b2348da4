#pragma once
// The profile-string functions on an ANSI (CP950) settings file: "[section]" heads and
// "key=value" lines, section and key matched in any letter case, the first match wins, other
// lines (comments, invalid bytes, unknown keys) kept byte for byte on write. No escapes.
// A file that begins with the UTF-8 byte-order mark (as common editors save it) is read as UTF-8
// and written back as UTF-8 with the mark; values cross this interface as CP950 bytes either way.
// The form is found by the program's one text reader (TextFileForm): a file in a form it does not
// read (UTF-8 without the mark, UTF-16, bytes that are no text) has no keys and is never written.
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/WholeFile.h"

namespace platform {

class ProfileFile {
  public:
    // Raw value bytes of the key: blanks around it removed and one pair of matching outer quotes
    // dropped, as the profile reader does; in CP950. nullopt when the file, section or key is missing.
    static std::optional<QByteArray> readRaw(const QString& path, const QString& section, const QString& key);
    // Writes key=value (value in CP950 bytes), creating the file, section or key when missing; the
    // file keeps its form (CP950, or UTF-8 with the mark). The file is replaced whole or not at
    // all (WholeFile), under the file's lock (FileLock) from its read to its replacement, so a
    // change another program makes at the same moment is kept. Fails, with the reason, when it
    // could not be read, is in a form that is not read, stays locked by another writer past the
    // wait, or could not be replaced; it is then unchanged.
    static FileWrite writeRaw(const QString& path, const QString& section, const QString& key,
                              const QByteArray& value);
    // The form the file at path seems to be in when the reader does not read it; empty for a file
    // that reads, or none.
    static QString unreadForm(const QString& path);
};

}  // namespace platform
