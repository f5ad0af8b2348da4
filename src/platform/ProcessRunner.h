#pragma once
// Starts another program with an argument list (never a shell command line) and waits for it
// while events run, or launches it detached.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace platform {

class ProcessRunner {
  public:
    struct Result {
        bool started = false;
        bool finished = false;  // ran to its end (not crashed, not killed)
        int exitCode = 0;
        QString error;  // why it could not be started or watched
    };
    // Runs program with args and waits for its end, letting events run every stepMs. Output
    // (stdout and stderr merged) is handed to onOutput as it arrives when given.
    static Result runAndWait(const QString& program, const QStringList& args,
                             const std::function<void(const QByteArray&)>& onOutput = {}, int stepMs = 100);
    // Starts program with args detached; pid receives its process id.
    static bool startDetached(const QString& program, const QStringList& args, qint64* pid = nullptr);
    // Full path of a program found on PATH (or the path itself when it is executable), else empty.
    static QString findProgram(const QString& program);
};

}  // namespace platform
