#pragma once
// One running copy per program file: a lock in the user's runtime folder keyed by the program's
// path, so an unwritable program folder does not matter.
#include <QString>

namespace platform {

class SingleInstance {
  public:
    explicit SingleInstance(const QString& programPath);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;
    // True when this copy is the only one (it then holds the lock until destroyed). The lock is
    // the system's lock on the open lock file: it ends with the copy that holds it, however that
    // copy ends, so a file left by a copy that was killed stops nobody and nothing is written.
    bool acquire();
    QString lockPath() const { return m_path; }

  private:
    QString m_path;
    int m_fd = -1;
};

}  // namespace platform
