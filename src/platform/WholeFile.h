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
// The copy is owned: the program that makes it holds the system's lock on it from before anyone
// else may touch it until it has taken the target's name or is gone, and the system drops the
// lock when that program ends, however it ends. Removing leftovers passes over every copy a
// running program owns (another console of the same user saving at that moment).
#include <QByteArray>
#include <QString>

namespace platform {

// Why the file at path could not be written, in the user's words: "無法寫入", the file, and the
// system's error err (an errno value) said of the file or of its folder, whichever is the cause:
// a folder that is read-only, that may not be written or that does not exist is named. Every
// cause is said in the user's words; one the program has no words for is said as a refusal of
// the system with the system's own text beside it.
QString WriteFailureText(const QString& path, int err);
// The cause alone (what follows the file's name in WriteFailureText).
QString WriteFailureCause(const QString& path, int err);
// Why the file at path could not be read, in the user's words: "無法讀取", the file and the cause.
QString ReadFailureText(const QString& path, int err);

// The outcome of one write: ok, or the reason (naming the file) why nothing was written.
struct FileWrite {
    bool ok = false;
    QString error;
    explicit operator bool() const { return ok; }
};

class WholeFile {
  public:
    // The bytes of the file at path; a missing file has none. Not ok, with the reason
    // (ReadFailureText), when it is there but cannot be read.
    static FileWrite read(const QString& path, QByteArray& bytes);
    // Puts bytes in place of the file at path, or creates it.
    static FileWrite write(const QString& path, const QByteArray& bytes);
    // Creates the file at path with bytes; refuses when a file of that name exists, also one
    // that appears while the bytes are written (the new file never replaces another).
    static FileWrite create(const QString& path, const QByteArray& bytes);
    // Removes the temporary copies of the file at path that writes left where they make them
    // (beside the file, or beside the file a symbolic link at path names) when the program was
    // stopped before their rename: regular files named in the copies' form for this file, owned
    // by no running program, and no other. Returns how many were removed.
    static int removeLeftovers(const QString& path);
    // The same for every file of a folder the program alone writes (the per-user settings), and
    // beside the files its symbolic links name.
    static int removeLeftoversIn(const QString& folder);
};

// The lock of a file that two programs may write (two consoles of one user on the per-user
// settings, two programs on HX60KW.INI): held across the read, the change and the write of the
// file, so that a change another writer makes meanwhile is neither lost nor loses this one. It is
// the system's lock on a lock file beside the file (beside the file a symbolic link names), named
// in the program's own form: the file's name and ".~hx-lock" (HX60KW.INI.~hx-lock). The holder
// removes the lock file when it lets go; one left by a program that ended meanwhile holds no lock
// (the system drops it with its program) and is taken over by the next writer. The wait for
// another writer is bounded: past it, or when the lock file cannot be made, the lock is not held
// and error() says why, naming the file.
class FileLock {
  public:
    explicit FileLock(const QString& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return m_fd >= 0; }
    explicit operator bool() const { return held(); }
    QString error() const { return m_error; }
    // The longest wait for another writer, in milliseconds (5,000); tests shorten it.
    static void setWaitLimit(int ms);
    static int waitLimit();

  private:
    QByteArray m_lockPath;
    QString m_error;
    int m_fd = -1;
};

// A folder of the program's own among the system's temporary files, for work that needs files of
// its own beside one another (a scratch copy of a settings file and what the toolkit writes
// beside it): named in the copies' form after the file it serves (HX60.conf.~hx-Ab12Cd.tmp),
// readable by its user alone, owned as a copy is, and removed with everything in it when the
// object ends. A program stopped meanwhile leaves it behind; removeLeftovers removes those that
// no running program owns.
class ScratchFolder {
  public:
    explicit ScratchFolder(const QString& fileName);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    // False when no folder could be made (the reason in error()).
    bool isValid() const { return m_fd >= 0; }
    QString error() const { return m_error; }
    QString filePath(const QString& name) const { return m_path + QLatin1Char('/') + name; }
    // Removes the scratch folders of this user among the system's temporary files that serve a
    // file whose name ends with fileSuffix, owned by no running program. Returns how many.
    static int removeLeftovers(const QString& fileSuffix);

  private:
    QString m_path;
    QString m_error;
    int m_fd = -1;
};

}  // namespace platform
