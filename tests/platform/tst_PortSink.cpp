// The receipt-printer port as a byte sink: which device a port name reaches, how it is opened, and
// what a write does when the device takes the bytes, refuses them, or does not take them in time.
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

#include "platform/ErrInfo.h"
#include "platform/PortSink.h"
#include "support/BaseFixture.h"

using platform::PortSink;

namespace {
int openFds() {
    return static_cast<int>(QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// The run-time error number a call raises; 0 when it raises none.
template <class F>
long errorOf(F&& f) {
    try {
        f();
    } catch (const RunError& e) {
        return e.number();
    }
    return 0;
}
}  // namespace

class tst_PortSink : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    QString fifo(const QString& name) {
        const QString p = dir.filePath(name);
        ::mkfifo(p.toLocal8Bit().constData(), 0600);
        return p;
    }

  private slots:
    void cleanup() {
        PortSink::clearDevices();
        PortSink::setWriteTimeoutMs();
        PortSink::setClock();
    }

    void devicePathFromTableSettingOrDefault() {
        testsupport::ProgramFolder folder;  // a settings store of the test's own
        platform::SettingsStore::save("PortSink", "Devices", "COM5", "/dev/ttyUSB0");
        QCOMPARE(PortSink::devicePath("com5"), QString("/dev/ttyUSB0"));
        PortSink::setDevice("com5", dir.filePath("x"));
        QCOMPARE(PortSink::devicePath("COM5"), dir.filePath("x"));
        QCOMPARE(PortSink::devicePath("COM6"), QString("/dev/ttyS5"));
        QCOMPARE(PortSink::devicePath("LPT1:"), QString());
    }

    void writesEveryPieceToTheDevice() {
        const QString file = dir.filePath("plain");
        QFile(file).open(QIODevice::WriteOnly);
        PortSink::setDevice("LPT1", file);
        {
            PortSink port;
            port.open("lpt1");
            port.write(QByteArray::fromHex("1B40"));
            port.write(QByteArray(1000, 'x'));  // more than one piece
            port.write(QByteArray::fromHex("1B6901"));
        }
        QCOMPARE(readAll(file),
                 QByteArray::fromHex("1B40") + QByteArray(1000, 'x') + QByteArray::fromHex("1B6901"));
    }

    // A write larger than a pipe holds is completed piece by piece as the reader takes them.
    void completesWritesLargerThanThePipe() {
        const QString p = fifo("drained");
        const int rd = ::open(p.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(rd >= 0);
        ::fcntl(rd, F_SETFL, ::fcntl(rd, F_GETFL) & ~O_NONBLOCK);
        PortSink::setDevice("COM1", p);
        PortSink port;
        port.open("COM1");
        QByteArray got;
        std::thread reader([&] {
            char buf[4096];
            for (ssize_t n; (n = ::read(rd, buf, sizeof buf)) > 0;) got.append(buf, n);
        });
        QByteArray sent(300000, '\0');
        for (int i = 0; i < sent.size(); ++i) sent[i] = static_cast<char>(i * 7);
        port.write(sent);
        port.close();
        reader.join();
        ::close(rd);
        QCOMPARE(got.size(), sent.size());
        QVERIFY(got == sent);
    }

    // The device refuses, or takes nothing in time: the write is a run-time error, the program
    // goes on (a pipe whose reader left raises no signal), the port is left for the caller to close.
    void failedWritesAreRunTimeErrors() {
        // /dev/full refuses every byte
        PortSink::setDevice("COM2", "/dev/full");
        PortSink full;
        full.open("COM2");
        QCOMPARE(errorOf([&] { full.write("x"); }), 57L);

        // a FIFO kept full: the write waits the time-out, then gives up
        const QString p = fifo("full");
        const int rd = ::open(p.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        const int filler = ::open(p.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        QVERIFY(rd >= 0 && filler >= 0);
        const QByteArray block(4096, 'f');
        while (::write(filler, block.constData(), block.size()) > 0) {
        }
        PortSink::setDevice("COM3", p);
        PortSink::setWriteTimeoutMs(100);
        PortSink stuck;
        stuck.open("COM3");
        QElapsedTimer t;
        t.start();
        QCOMPARE(errorOf([&] { stuck.write("x"); }), 24L);
        QVERIFY2(t.elapsed() >= 90 && t.elapsed() < 5000, qPrintable(QString::number(t.elapsed())));

        // the reader leaves while the port is open
        ::close(rd);
        QCOMPARE(errorOf([&] { stuck.write("x"); }), 57L);
        sigset_t pending;
        sigpending(&pending);
        QVERIFY(!sigismember(&pending, SIGPIPE));
        ::close(filler);
    }

    // A serial port in cooked mode whose reader never reads: the terminal turns each LF into
    // CR LF, so it takes less than the room it reports. The write still gives up at its deadline,
    // the full ten seconds on the port's clock, which runs 100 times faster than real time here.
    void cookedTerminalThatIsNeverReadKeepsTheDeadline() {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
        QVERIFY(master >= 0);
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString terminal = QString::fromLocal8Bit(::ptsname(master));
        termios mode{};
        QVERIFY(::tcgetattr(master, &mode) == 0);
        QVERIFY((mode.c_oflag & OPOST) && (mode.c_oflag & ONLCR));  // cooked output: LF -> CR LF
        PortSink::setDevice("COM8", terminal);
        QElapsedTimer real;
        real.start();
        qint64 first = -1, last = -1;
        PortSink::setClock([&] {
            last = real.nsecsElapsed() / 10000;  // 100 port milliseconds per real millisecond
            if (first < 0) first = last;
            return last;
        });
        QByteArray slip;
        for (int i = 0; i < 20000; ++i)
            slip += "12 x item\n";  // 200 KB of lines, more than the terminal holds
        PortSink port;
        port.open("COM8");
        QCOMPARE(errorOf([&] { port.write(slip); }), 24L);
        QVERIFY2(last - first >= PortSink::kWriteTimeoutMs, qPrintable(QString::number(last - first)));
        QVERIFY2(real.elapsed() < 3000, qPrintable(QString::number(real.elapsed())));
        port.close();
        ::close(master);
    }

    // A port that cannot be opened is a run-time error; nothing is created and nothing left open.
    void refusedOpenings_data() {
        QTest::addColumn<QString>("device");
        QTest::newRow("missing path") << "missing";
        QTest::newRow("FIFO without a reader") << "lonely";
        QTest::newRow("a folder") << "folder";
    }
    void refusedOpenings() {
        QFETCH(QString, device);
        fifo("lonely");
        QDir(dir.path()).mkdir("folder");
        PortSink::setDevice("COM4", dir.filePath(device));
        const int before = openFds();
        QVERIFY(!PortSink::canOpen("COM4"));
        PortSink port;
        QVERIFY(errorOf([&] { port.open("COM4"); }) != 0);
        QVERIFY(!port.isOpen());
        QCOMPARE(openFds(), before);
        QCOMPARE(QFileInfo::exists(dir.filePath("missing")), false);
    }
};

QTEST_GUILESS_MAIN(tst_PortSink)
#include "tst_PortSink.moc"
