#pragma once
// Files written whole or not at all. The bytes go to a temporary file beside the target, are
// flushed and synced and checked, and only then take the target's name; on any failure (a full
// disk, a read-only file or folder, a device error) the temporary file is dropped and the target
// stays byte for byte as it was. Every writer of the program that puts a file in place goes
// through here, so none can leave an empty or cut file behind while reporting success.
#include <QByteArray>
#include <QString>

namespace platform {

// The outcome of one write: ok, or the reason (naming the file) why nothing was written.
struct FileWrite {
    bool ok = false;
    QString error;
    explicit operator bool() const { return ok; }
};

class WholeFile {
  public:
    // Puts bytes in place of the file at path, or creates it.
    static FileWrite write(const QString& path, const QByteArray& bytes);
    // Creates the file at path with bytes; refuses when a file of that name exists, also one
    // that appears while the bytes are written (the new file never replaces another).
    static FileWrite create(const QString& path, const QByteArray& bytes);
    // Removes the temporary copies that writes of the file at path left beside it when the
    // program was stopped between a copy's completion and its rename: regular files named path,
    // ".", and six random letters. Names a person would give (all lower-case, all upper-case, or
    // capitalised, as "ip.txt.backup") are left alone, so a few leftovers may stay. Returns how
    // many were removed.
    static int removeLeftovers(const QString& path);
};

}  // namespace platform
