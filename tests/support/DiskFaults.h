#pragma once
// Faults of the disk for the tests of the program's file writers: a folder on a filesystem that is
// full, and files or folders that cannot be written.
//
// As root (CI runs so) they are real: a small tmpfs mounted on a temporary folder and filled up,
// and read-only bind mounts (root writes through permission bits). The mounts are made in a mount
// namespace of the test process's own, so they end with it and no other process sees them.
// Without the right to mount, the process's file-size limit stands in for the full disk (every
// write of a byte to a file fails, as on a full disk) and permission bits make things read-only;
// the test prints why. With CI=true a fault that cannot be made real is an error, never a fallback.
#include <sys/resource.h>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

class FullDisk {
  public:
    explicit FullDisk(int kilobytes = 256);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    // Empty when the disk can be used; else why not (the test fails with it).
    const QString& error() const { return m_error; }
    // True for a mounted filesystem, false for the file-size limit standing in.
    bool real() const { return m_mounted; }
    QString path(const QString& name = QString()) const;
    // From now on nothing more fits; drain() makes room again.
    void fill();
    void drain();

  private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    bool m_full = false;
    rlimit m_limit{};
    QString m_error;
};

// A disk that fills during a write: for as long as it lives no file of the process can grow past
// bytes, so a write that would cross that size is cut there (the part that fits is written, the
// rest fails), as when the disk fills half way through it. The process's file-size limit makes it,
// for every user and without mounts.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_limit{};
};

// Makes a file or a folder read-only for as long as it lives.
class ReadOnly {
  public:
    explicit ReadOnly(const QString& path);
    ~ReadOnly();
    ReadOnly(const ReadOnly&) = delete;
    ReadOnly& operator=(const ReadOnly&) = delete;
    const QString& error() const { return m_error; }

  private:
    QString m_path;
    bool m_mounted = false;
    int m_mode = -1;  // the permission bits to put back
    QString m_error;
};

}  // namespace testsupport
