#pragma once
// Shared pieces of the fuzz targets: the run's default flags, a scratch folder for the targets
// that read files, and a Ui that takes the program's messages and stops the run at an error trap.
#include <unistd.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <vector>

#include "base/basBase.h"
#include "platform/Ui.h"

// AddressSanitizer's defaults for the fuzz runs (ASAN_OPTIONS overrides them): a smaller
// quarantine, no fill of new blocks and two frames kept per block. The parsers make thousands of
// small blocks an input: with the default 256 MB quarantine each lands on a fresh page and the
// runs are three times slower, while one input never needs more than a few megabytes to catch a
// use after free. The distribution's Qt has no frame pointers, so a block's stack read through
// Qt ends in stale stack words that differ with every input, and the store of those stacks grows
// without end; to see whole stacks of a finding, run its input again with
// ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=16:max_malloc_fill_size=0:malloc_context_size=2";
}

namespace hxfuzz {

// Adds each flag ("-name=value") the command line does not already name, so a target runs with
// the length limit and dictionary that fit its input without anyone having to remember them.
// libFuzzer reads the flags after LLVMFuzzerInitialize, and the workers it starts inherit them.
inline void defaultFlags(int* argc, char*** argv, std::initializer_list<const char*> flags) {
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    for (const char* f : flags) {
        const char* eq = std::strchr(f, '=');
        const size_t nameLen = eq ? static_cast<size_t>(eq - f + 1) : std::strlen(f);
        bool given = false;
        for (int i = 1; i < *argc; ++i)
            if (std::strncmp((*argv)[i], f, nameLen) == 0) given = true;
        if (!given) args.push_back(const_cast<char*>(f));
    }
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
}

// A folder of this process under hxfuzz/<target>/ (workers run side by side), created empty: in
// memory (/dev/shm) where there is one, since every replacing write of the program syncs its file
// to disk and a disk-backed /tmp would make those targets a hundred times slower.
inline QString scratch(const char* target) {
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QStringLiteral("/tmp");
    const QString dir = QStringLiteral("%1/hxfuzz/%2/%3")
                            .arg(base, QLatin1String(target))
                            .arg(static_cast<qint64>(::getpid()));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    return dir;
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

// The message boxes of a run. A message the program gives by design (a file in a form it does not
// read, a refused save) is answered as a user would and kept: boxes counts them, texts holds them
// for the target's own checks. The box of an error trap (the loggers' report, which begins with
// the procedure's name) stops the run: a parser of outside input takes every input without
// reaching an error trap. Every target installs it (installUi), so no box can wait for a click.
class FuzzUi : public platform::Ui {
  public:
    int boxes = 0;
    QStringList texts;
    void clear() {
        boxes = 0;
        texts.clear();
    }
    int msgBox(const QString& text, int, const QString&) override {
        // The loggers' report, cut at the procedure's name.
        static const QString trapHead =
            basBase::ErrReportText(QStringLiteral("\x01"), ErrInfo{}).section(QChar(1), 0, 0);
        if (text.startsWith(trapHead)) {
            std::fprintf(stderr, "error trap: %s\n", text.toUtf8().constData());
            std::abort();
        }
        ++boxes;
        texts << text;
        return platform::vbOK;
    }
    void beep() override {}
    void setWaitCursor(bool) override {}
    void doEvents() override {}
    void sleepMs(int) override {}
    bool runEventsFor(int, const std::function<bool()>& done) override { return done(); }
    QDateTime now() override { return QDateTime(QDate(2025, 3, 10), QTime(19, 44, 50)); }
    qint64 monotonicMs() override { return 0; }
    void quit(int) override {}
};

// The target's Ui, installed.
inline FuzzUi& installUi() {
    static FuzzUi ui;
    platform::setUi(&ui);
    return ui;
}

// The program folder of a target that reads files: its scratch folder, with the ERR file there
// (an error trap writes its record before the box stops the run), no LOG file (written at every
// unreadable password: nothing the run keeps). The Ui is installed.
inline QString programFolder(const char* target) {
    const QString dir = scratch(target);
    basBase::gsIniFile = dir + QStringLiteral("/HX60KW.INI");
    basBase::gsErrFile = dir + QStringLiteral("/HX60KW.ERR");
    basBase::gsLogFile.clear();
    installUi();
    return dir;
}

// Stops the run when a property of a parser does not hold.
#define HX_FUZZ_CHECK(cond, what)                                         \
    do {                                                                  \
        if (!(cond)) {                                                    \
            std::fprintf(stderr, "check failed: %s (%s)\n", what, #cond); \
            std::abort();                                                 \
        }                                                                 \
    } while (0)

}  // namespace hxfuzz
