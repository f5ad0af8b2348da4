#pragma once
// One running copy per program file: a lock in the user's runtime folder keyed by the program's
// path, so an unwritable program folder does not matter.
#include <QString>
#include <memory>

class QLockFile;

namespace platform {

class SingleInstance {
  public:
    explicit SingleInstance(const QString& programPath);
    ~SingleInstance();
    // True when this copy is the only one (it then holds the lock until destroyed).
    bool acquire();
    QString lockPath() const { return m_path; }

  private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

}  // namespace platform
