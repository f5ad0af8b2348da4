// The store link's socket control against a listener of the toolkit: the opening reported after
// Connect returns, the bytes both ways whole however the system splits them, the store's close
// and this side's, the errors with the numbers and texts the link shows, and host names looked up
// on threads of their own.
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThreadPool>
#include <QtTest>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/StoreSocket.h"
#include "support/HostNames.h"

using platform::StoreSocket;

namespace {

const char* const kEndWithAHungLookUp = "--end-with-a-hung-look-up";

// Work that holds a thread until the gate opens.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    void wait() {
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [this] { return open; });
    }
    void release() {
        {
            const std::lock_guard<std::mutex> lock(m);
            open = true;
        }
        cv.notify_all();
    }
};

// The control's events, in order, as "Connect", "Close" and "Error <number> <text>".
void record(StoreSocket& s, QStringList& events) {
    QObject::connect(&s, &StoreSocket::ConnectEvent, &s, [&events] { events << "Connect"; });
    QObject::connect(&s, &StoreSocket::CloseEvent, &s, [&events] { events << "Close"; });
    QObject::connect(&s, &StoreSocket::Error, &s, [&events](int n, const QString& text) {
        events << QString("Error %1 %2").arg(n).arg(text);
    });
}

// Starts s's connection to host at port.
void connectTo(StoreSocket& s, const QString& host, quint16 port) {
    s.RemoteHost = host;
    s.RemotePort = port;
    s.Connect();
}

}  // namespace

class tst_StoreSocket : public QObject {
    Q_OBJECT
  private slots:
    // A port where nothing listens, a name no system knows, an empty host: one error each, after
    // Connect has returned, and the control closed.
    void failures_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("event");
        QTest::newRow("refused") << "127.0.0.1"
                                 << "Error 10000 Connection refused";
        QTest::newRow("no such host") << "no-such-store.invalid"
                                      << "Error 10002 Host not found";
        QTest::newRow("no host") << ""
                                 << "Error 10002 Host not found";
    }
    void failures() {
        QFETCH(QString, host);
        QFETCH(QString, event);
        QTcpServer probe;  // a port that was free a moment ago
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const int port = probe.serverPort();
        probe.close();
        StoreSocket s;
        QStringList events;
        record(s, events);
        s.RemoteHost = host;
        s.RemotePort = port;
        s.Connect();
        QCOMPARE(s.State(), int(StoreSocket::sckConnecting));
        QVERIFY(events.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(events, QStringList{event}, 10000);
        QCOMPARE(s.State(), int(StoreSocket::sckClosed));
        QVERIFY(!s.SendData("x"));
    }

    // Bytes both ways, at sizes that take many reads and writes, by address and by name; the
    // store's close is a Close event, this side's close none.
    void bytesBothWaysAndCloses_data() {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("size");
        QTest::newRow("a frame") << "127.0.0.1" << 40;
        QTest::newRow("a large answer") << "127.0.0.1" << 3 * 1024 * 1024 + 7;
        QTest::newRow("by name") << "localhost" << 1000;
    }
    void bytesBothWaysAndCloses() {
        QFETCH(QString, host);
        QFETCH(int, size);
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpSocket* peer = nullptr;
        QByteArray atStore;
        connect(&server, &QTcpServer::newConnection, &server, [&] {
            peer = server.nextPendingConnection();
            connect(peer, &QTcpSocket::readyRead, peer, [&] { atStore += peer->readAll(); });
        });
        StoreSocket s;
        QStringList events;
        QByteArray received;
        record(s, events);
        connect(&s, &StoreSocket::DataArrival, &s, [&](qint64 n) {
            const QByteArray got = s.GetData();
            QCOMPARE(qint64(got.size()), n);
            received += got;
        });
        s.RemoteHost = host;
        s.RemotePort = server.serverPort();
        s.Connect();
        QVERIFY(events.isEmpty());
        QTRY_COMPARE(events, QStringList{"Connect"});
        QCOMPARE(s.State(), int(StoreSocket::sckConnected));
        QTRY_VERIFY(peer);

        QByteArray out(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i) out[i] = static_cast<char>(i * 7 + i / 251);
        QVERIFY(s.SendData(out));
        QTRY_COMPARE_WITH_TIMEOUT(atStore.size(), out.size(), 20000);
        QVERIFY(atStore == out);
        const QByteArray back = out.right(out.size() / 2 + 1);
        peer->write(back);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), back.size(), 20000);
        QVERIFY(received == back);

        peer->disconnectFromHost();
        QTRY_COMPARE(events, (QStringList{"Connect", "Close"}));
        QCOMPARE(s.State(), int(StoreSocket::sckClosed));

        // Connected again, then closed by this side: no event.
        events.clear();
        peer = nullptr;
        s.Connect();
        QTRY_COMPARE(events, QStringList{"Connect"});
        QTRY_VERIFY(peer);
        s.Close();
        QCOMPARE(s.State(), int(StoreSocket::sckClosed));
        QTRY_COMPARE(peer->state(), QAbstractSocket::UnconnectedState);
        QTest::qWait(50);
        QCOMPARE(events, QStringList{"Connect"});
    }

    // A Connect made while an earlier one is still under way replaces it: only the later one is
    // reported.
    void laterConnectReplacesTheEarlier() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        StoreSocket s;
        QStringList events;
        record(s, events);
        s.RemoteHost = "no-such-store.invalid";
        s.RemotePort = server.serverPort();
        s.Connect();
        s.RemoteHost = "127.0.0.1";
        s.Connect();
        QTRY_COMPARE(events, QStringList{"Connect"});
        QTest::qWait(200);
        QCOMPARE(events, QStringList{"Connect"});
    }

    // Look-ups that hang hold up no other, below the bound of the look-ups' threads: with every
    // thread of the application's pool taken by other work (the start-up's) and look-ups hanging
    // (more than the pool has threads, where the bound allows), each given up by its control, a
    // name that resolves at once is looked up and connected at once.
    void hungLookUpsHoldUpNoOther() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        testsupport::HostNames names;
        names.answer("shop.test", "127.0.0.1");
        auto busy = std::make_shared<Gate>();
        const auto releaseAtEnd = qScopeGuard([&] { busy->release(); });
        QThreadPool* pool = QThreadPool::globalInstance();
        for (int i = 0; i < pool->maxThreadCount(); ++i) pool->start([busy] { busy->wait(); });
        const int hung = std::min(pool->maxThreadCount() + 1, StoreSocket::kMaxLookUpThreads - 1);
        for (int i = 0; i < hung; ++i) {
            const QString name = QString("hung-%1.test").arg(i);
            names.hang(name);
            StoreSocket given;
            connectTo(given, name, server.serverPort());
            QTRY_COMPARE(names.hanging(), i + 1);
            given.Close();
        }
        StoreSocket s;
        QStringList events;
        record(s, events);
        connectTo(s, "shop.test", server.serverPort());
        QTRY_COMPARE(events, QStringList{"Connect"});
        QCOMPARE(names.hanging(), hung);
    }

    // A name whose look-up is under way is not looked up again: the controls that connect to it
    // meanwhile (one of them twice) wait for the same answer. A control closed or gone before the
    // answer gets nothing of it.
    void oneLookUpOfANameAtATime() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        testsupport::HostNames names;
        names.hang("slow.test");
        names.answer("slow.test", "127.0.0.1");
        StoreSocket a, closed;
        auto gone = std::make_unique<StoreSocket>();
        QStringList eventsA, eventsClosed;
        record(a, eventsA);
        record(closed, eventsClosed);
        for (StoreSocket* s : {&a, &closed, gone.get()}) connectTo(*s, "slow.test", server.serverPort());
        QTRY_COMPARE(names.hanging(), 1);
        a.Connect();
        closed.Close();
        gone.reset();
        names.release();
        QTRY_COMPARE(eventsA, QStringList{"Connect"});
        QTest::qWait(100);
        QCOMPARE(eventsA, QStringList{"Connect"});
        QCOMPARE(eventsClosed, QStringList());
        QCOMPARE(names.calls("slow.test"), 1);
        // Once answered, the name is looked up anew.
        a.Connect();
        QTRY_COMPARE(eventsA, (QStringList{"Connect", "Connect"}));
        QCOMPARE(names.calls("slow.test"), 2);
    }

    // However many names hang, their look-ups hold no more than kMaxLookUpThreads threads: past
    // the bound a look-up waits for a thread (and the control says so), one that every control
    // gave up before a thread took it is never run, and one still awaited is run by the first
    // thread that is free again.
    void lookUpThreadsAreBounded() {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        testsupport::HostNames names;
        const int bound = StoreSocket::kMaxLookUpThreads;
        const auto threads = [] {
            return QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
        };
        const qsizetype before = threads();
        const int hung = 200;
        for (int i = 0; i < hung; ++i) {
            const QString name = QString("hung-%1.test").arg(i);
            names.hang(name);
            StoreSocket given;
            connectTo(given, name, server.serverPort());
            if (i < bound) {
                QTRY_COMPARE(names.hanging(), i + 1);
                QCOMPARE(given.lookUpWait(), StoreSocket::LookUpWait::Running);
            } else {
                QCOMPARE(given.lookUpWait(), StoreSocket::LookUpWait::Queued);
            }
            given.Close();
            QCOMPARE(given.lookUpWait(), StoreSocket::LookUpWait::None);
        }
        // One more control waits for its look-up: it gets a thread once one is free again.
        names.answer("queued.test", "127.0.0.1");
        StoreSocket waiting;
        QStringList events;
        record(waiting, events);
        connectTo(waiting, "queued.test", server.serverPort());
        QTest::qWait(100);
        QCOMPARE(names.hanging(), bound);
        QVERIFY2(threads() <= before + bound, qPrintable(QString("%1 -> %2").arg(before).arg(threads())));
        QCOMPARE(waiting.lookUpWait(), StoreSocket::LookUpWait::Queued);
        QCOMPARE(events, QStringList());

        names.release();
        QTRY_COMPARE(events, QStringList{"Connect"});
        QCOMPARE(names.calls("queued.test"), 1);
        QTest::qWait(100);
        for (int i = 0; i < hung; ++i)
            QCOMPARE(names.calls(QString("hung-%1.test").arg(i)), i < bound ? 1 : 0);
    }

    // The program ends without waiting for a look-up that hangs: this test's program, run with
    // kEndWithAHungLookUp, starts one, sees it hang and returns from main.
    void programEndsWhileALookUpHangs() {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {kEndWithAHungLookUp});
        QVERIFY(p.waitForStarted());
        const bool ended = p.waitForFinished(30000);
        if (!ended) p.kill();
        QVERIFY2(ended, "the program waited for the hung look-up");
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        QCOMPARE(p.readAllStandardOutput().trimmed(), QByteArray("hanging"));
    }
};

namespace {

// A program that connects to a name whose look-up never answers, and ends once it hangs.
int endWithAHungLookUp(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Kept for the program's life (a static holds it, so it is no leak): the look-up hangs for good.
    static auto* const names = new testsupport::HostNames;
    names->hang("never.test");
    StoreSocket s;
    connectTo(s, "never.test", 1);
    while (names->hanging() < 1) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::printf("hanging\n");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && qstrcmp(argv[1], kEndWithAHungLookUp) == 0) return endWithAHungLookUp(argc, argv);
    QCoreApplication app(argc, argv);
    tst_StoreSocket t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}
#include "tst_StoreSocket.moc"
