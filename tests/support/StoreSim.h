#pragma once
// A simulator of the stores' link service for tests and for trying the console by hand: one TCP
// server thread serving several stores on one port, each on its own loopback address
// (127.0.0.2, 127.0.0.3, ...). Each store has a password, the database type text of its login
// answer and an SQLite database with the store tables. It answers TCPCNT, SELECT, SERVER,
// QSTORE, UPDPWD and RTMSGF, logs every frame it receives byte for byte, and can be scripted
// (an exact answer for a request) and made to misbehave (the faults below).
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class QThread;

namespace platform {
class ScriptedUi;
}

namespace storesim {

struct StoreConfig {
    QString name;
    QString address;  // "127.0.0.2"; empty: the next free one from 127.0.0.2 on
    QString password = QStringLiteral("1234");
    QString dbType = QStringLiteral("SQL");  // payload of the login answer
    QString fixtureDir;                      // schema.sql and a CSV per table; empty: empty store tables
    QStringList setupSql;                    // statements run once the database is loaded
    bool recordTrailer = true;               // SELECT answers end with a "RECORD_<rows>" record
};

// Misbehaviour of one store; a test may change it at any time.
struct Faults {
    bool refuse = false;        // nothing listens at the address: connections are refused (set before start)
    bool silent = false;        // reads requests, never answers
    int delayMs = 0;            // every answer is written this long after its request (see followClock)
    int pieces = 1;             // every answer is written in this many pieces
    int pieceGapMs = 2;         // pause between the pieces (see followClock)
    bool lowerCaseCmd = false;  // command words of answers in lower case
    QString status;             // not empty: the status of every answer (a refusal unless "00")
    QByteArray trailer;         // bytes written right after every answer, in the same write
    bool closeAfterAnswer = false;  // the store closes the connection after each answer
    bool closeOnRequest = false;    // the store closes the connection instead of answering
    bool resetOnRequest = false;    // the same with a reset (RST) in place of an orderly close
    bool closeAfterLogin = false;   // the store closes the connection at its first request after the login
    bool resetAfterLogin = false;   // the same with a reset (RST) in place of an orderly close
    bool answerTwice = false;       // every answer is written once more, late: in front of the next
    // The answer to each request whose text holds this (empty: none) ...
    QString repeatAnswerOf;  // ... is written once more, late: in front of the next answer
    QString
        endMarkInValueOf;  // ... carries a Chr(3) inside its first value, after the value's first character
    QString
        oversizeAnswerOf;  // ... has its first value led by zeros past the link's 8 MiB bound, in two pieces
    QString refuseStatementOf;  // ... is refused: status "01" with the store's text (kRefusalText)
    QString overflowValueOf;    // ... has its first value made nines, a number past a double's range,
                                // as many as keep the frame just inside the link's 8 MiB bound
    QString largestValueOf;     // ... has its first value made the largest number a double holds
                                // (kLargestValue): two such figures add past a double's range
    // The first answer of a connection to a request whose text holds this (empty: none) is written
    // once more, in a write of its own, as soon as the next request arrives; with delayMs that
    // request's own answer follows the copy, so the copy is read alone, after the request went out.
    QString lateCopyOf;
};

// The text with which refuseStatementOf refuses.
inline const QString kRefusalText = QStringLiteral("權限不足, 拒絕執行");
// The value largestValueOf answers: the largest finite double, as the store writes it.
inline const QString kLargestValue = QStringLiteral("1.7976931348623157e+308");

class SimWorker;

class StoreSimulator : public QObject {
    Q_OBJECT
  public:
    StoreSimulator();
    ~StoreSimulator() override;

    // Adds a store (before start); returns its index.
    int addStore(StoreConfig cfg);
    // The three fixture stores of tests/fixtures/stores (store1 SQL_1, store2 SQL, store3 JET_1).
    void addFixtureStores(const QString& fixturesRoot, const QString& password = QStringLiteral("1234"));
    // What the start is doing (each store loaded, with its rows and seconds, and any table that
    // takes a while), told on the simulator's own thread while start() waits for it. Set before
    // start.
    using Progress = std::function<void(const QString&)>;
    void setProgress(Progress report);
    // Starts listening on every store's address with one port (0: a free one). False on failure;
    // lastError() then says why (a store that did not load, or the address, the port and the
    // system's reason it could not be listened on).
    bool start(quint16 port = 0);
    void stop();
    quint16 port() const { return m_port; }
    int storeCount() const { return static_cast<int>(m_cfg.size()); }
    QString address(int store) const { return m_cfg[store].address; }
    QString name(int store) const { return m_cfg[store].name; }
    QString lastError() const { return m_error; }

    // ---- faults and scripts (thread-safe)
    void setFaults(int store, const Faults& f);
    Faults faults(int store) const;
    // An exact answer, written as given (no end mark added), for a request with this command
    // word and data (a null data: any data). Scripts stay until cleared; the first match wins.
    void scriptRaw(int store, const QString& cmd, const QString& data, const QByteArray& bytes);
    // A normal answer frame with this payload and status.
    void scriptPayload(int store, const QString& cmd, const QString& data, const QString& payload,
                       const QString& status = QStringLiteral("00"));
    void clearScripts(int store);
    // Every store back to good behaviour, without scripts, with nothing received.
    void resetStores();

    // ---- what the store saw and holds (thread-safe)
    QList<QByteArray> received(int store) const;  // every frame, end mark included
    void clearReceived(int store);
    QList<QByteArray> requests(int store) const;  // the frames received, the logins left out
    QString password(int store) const;
    QStringList messages(int store) const;  // RTMSGF texts received
    int connections(int store) const;       // open connections now

    // ---- actions on the server thread (blocking until done)
    void sendToClients(int store, const QByteArray& bytes);  // unsolicited bytes, e.g. a notice
    void sendCloseNotice(int store);                         // a TCPCLS notice frame
    void closeClients(int store, bool reset = false);        // close (or reset) from the store's side
    // Runs a statement on the store's database; returns the error text ("" on success).
    QString execSql(int store, const QString& sql);

    // ---- the test's clock
    // Times the answers on the monotonic clock of ui instead of real time, so that what a test
    // makes late is late whatever the machine's load (and whatever a test does to the wall clock):
    // an answer (each piece of it) is due delayMs (pieceGapMs) after the clock's reading when the
    // simulator took its request, and is written when a step or a sleep of ui moves the clock past
    // that; and each step of ui's waits runs
    // events until the link is quiet before the clock moves on, so an answer on its way is never
    // taken for a late one. consoleQuiet, when given, says the same of the console's side (a
    // socket that looks up a name or connects is on its way too). Call after start(); it holds
    // until the simulator is gone.
    void followClock(platform::ScriptedUi& ui, std::function<bool()> consoleQuiet = {}) const;
    // Nothing is on its way: no connection waiting to be accepted, no byte of a connection unread
    // or unwritten on the simulator's side, no answer due by the clock and not yet written.
    bool quiet() const;

    // A whole answer frame as the simulator writes it.
    static QByteArray answerFrame(const QString& head, const QString& cmd, const QString& status,
                                  const QString& body, int no = 0);

    // ---- shared with the worker
    struct Script {
        QString cmd;
        QString data;
        bool raw = false;
        QByteArray bytes;
        QString payload;
        QString status;
    };
    struct State {
        Faults faults;
        QList<Script> scripts;
        QList<QByteArray> received;
        QStringList messages;
        QString password;
        int connections = 0;
    };
    mutable QMutex m_mutex;
    std::vector<State> m_state;
    std::vector<StoreConfig> m_cfg;
    Progress m_progress;

    // The clock's reading in milliseconds since followClock; whether the delays follow it.
    mutable std::atomic<qint64> m_clockMs{0};
    mutable std::atomic<bool> m_onClock{false};

  private:
    void clockMoved(qint64 ms) const;
    std::shared_ptr<std::atomic<bool>> m_alive = std::make_shared<std::atomic<bool>>(true);
    QThread* m_thread = nullptr;
    SimWorker* m_worker = nullptr;
    quint16 m_port = 0;
    QString m_error;
};

}  // namespace storesim
