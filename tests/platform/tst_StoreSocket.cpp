// The store link's socket control against a listener of the toolkit: the opening reported after
// Connect returns, the bytes both ways whole however the system splits them, the store's close
// and this side's, and the errors with the numbers and texts the link shows.
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include "platform/StoreSocket.h"

using platform::StoreSocket;

namespace {

// The control's events, in order, as "Connect", "Close" and "Error <number> <text>".
void record(StoreSocket& s, QStringList& events) {
    QObject::connect(&s, &StoreSocket::ConnectEvent, &s, [&events] { events << "Connect"; });
    QObject::connect(&s, &StoreSocket::CloseEvent, &s, [&events] { events << "Close"; });
    QObject::connect(&s, &StoreSocket::Error, &s, [&events](int n, const QString& text) {
        events << QString("Error %1 %2").arg(n).arg(text);
    });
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
};

QTEST_GUILESS_MAIN(tst_StoreSocket)
#include "tst_StoreSocket.moc"
