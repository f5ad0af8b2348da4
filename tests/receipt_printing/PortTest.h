#pragma once
// Common ground of the port documents' tests: the receipt-printer form's test environment, the
// ports mapped to devices in the test's folder, the golden files and a pseudo-terminal pair.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <cstring>

#include "SlipTest.h"
#include "base/fdHX6.h"
#include "platform/AnsiCodec.h"
#include "platform/PortSink.h"
#include "support/GoldenBytes.h"
#include "support/MemorySink.h"

namespace porttest {

inline QByteArray golden(const QString& name) {
    return testsupport::GoldenFile(QStringLiteral(HX_SOURCE_DIR "/tests/receipt_printing/golden/") + name);
}

inline int openFds() {
    return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// The form's environment with an operating date, a clock and ports of the test's own. Every port
// a test uses is mapped: the default device paths may exist on the test machine.
struct PortEnv : sliptest::Env {
    testsupport::MemorySink sink;

    PortEnv() {
        fdHX6::settings().gsOPDate = "2026/12/13";
        folder.ui.clock = QDateTime(QDate(2026, 12, 13), QTime(19, 45, 0));
        platform::PortSink::clearDevices();
    }
    ~PortEnv() {
        platform::PortSink::clearDevices();
        platform::PortSink::setWriteTimeoutMs();
    }
    // Maps the port to a new empty plain file in the folder and gives its path.
    QString plainPort(const QString& port) {
        const QString path = folder.path(port + ".out");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        platform::PortSink::setDevice(port, path);
        return path;
    }
    // The form's port documents go to the memory sink (emptied by the test) instead of their port.
    void toMemory(frmTM88II& form) { form.SetPortSink(&sink); }
    QByteArray bytes(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A pseudo-terminal pair: the test reads the master, the slave is the port's device. The fixture
// keeps a slave open of its own, as a site's stty leaves the settings on the line.
struct Pty {
    int master = -1;
    int slave = -1;
    QString path;
    termios settings{};

    explicit Pty(bool raw) {
        master = ::posix_openpt(O_RDWR | O_NOCTTY);
        ::grantpt(master);
        ::unlockpt(master);
        path = QString::fromLocal8Bit(::ptsname(master));
        slave = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        ::tcgetattr(slave, &settings);
        if (raw) {
            ::cfmakeraw(&settings);
            ::tcsetattr(slave, TCSANOW, &settings);
            ::tcgetattr(slave, &settings);
        }
    }
    ~Pty() {
        ::close(slave);
        ::close(master);
    }
    // What the master reads until n bytes came or nothing more comes for a while.
    QByteArray read(qsizetype n) const {
        QByteArray got;
        char buf[512];
        while (got.size() < n) {
            pollfd p{master, POLLIN, 0};
            if (::poll(&p, 1, 2000) <= 0) break;
            const ssize_t k = ::read(master, buf, sizeof buf);
            if (k <= 0) break;
            got.append(buf, k);
        }
        return got;
    }
    bool settingsKept() const {
        termios now{};
        ::tcgetattr(slave, &now);
        return now.c_iflag == settings.c_iflag && now.c_oflag == settings.c_oflag &&
               now.c_cflag == settings.c_cflag && now.c_lflag == settings.c_lflag &&
               std::memcmp(now.c_cc, settings.c_cc, sizeof now.c_cc) == 0 &&
               ::cfgetospeed(&now) == ::cfgetospeed(&settings);
    }
};

}  // namespace porttest

#define QCOMPARE_BYTES(got, want)                                      \
    do {                                                               \
        const QByteArray g_ = (got), w_ = (want);                      \
        QVERIFY2(g_ == w_, qPrintable(testsupport::ByteDiff(g_, w_))); \
    } while (0)
