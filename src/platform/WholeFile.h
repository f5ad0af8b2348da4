#pragma once
// Files written whole or not at all. The bytes go to a temporary copy beside the target, are
// flushed and synced and checked, and only then take the target's name; on any failure (a full
// disk, a read-only file or folder, a device error) the copy is dropped and the target stays byte
// for byte as it was. Every writer of the program that puts a file in place goes through here, so
// none can leave an empty or cut file behind while reporting success.
//
// The copy is named here, in a form of the program's own that no person gives a file: the
// target's name, ".~hx-", six random letters or digits, ".tmp" (ip.txt.~hx-Ab12Cd.tmp). A copy
// left by a program stopped between its completion and its rename is found by that form alone.
#include <QByteArray>
#include <QString>

namespace platform {

// Why the file at path could not be written, in the user's words: "無法寫入", the file, and the
// system's error err (an errno value) said of the file or of its folder, whichever is the cause:
// a folder that is read-only, that may not be written or that does not exist is named.
QString WriteFailureText(const QString& path, int err);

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
    // Removes the temporary copies of the file at path that writes left beside it when the
    // program was stopped before their rename: regular files named in the copies' form for this
    // file, and no other. Returns how many were removed.
    static int removeLeftovers(const QString& path);
    // The same for every file of a folder the program alone writes (the per-user settings).
    static int removeLeftoversIn(const QString& folder);
};

}  // namespace platform
