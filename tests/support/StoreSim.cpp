#include "support/StoreSim.h"

#include <linux/sockios.h>
#include <poll.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QMutexLocker>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "base/basADODB.h"
#include "platform/AnsiCodec.h"
#include "platform/doubles/ScriptedUi.h"

namespace storesim {

namespace {

std::atomic<int> g_dbSerial{0};

// A table that loads longer than this is reported while it loads, and one that took longer than
// a second when it is done.
constexpr qint64 kReportEveryMs = 5000;
constexpr qint64 kSlowTableMs = 1000;

// The store database: SQLite with the local database's functions; statements pass the local
// database's translation, after the Access date literals of a "JET" store (#YYYY/MM/DD ...#)
// become quoted text. The sort of a large answer (a day's checks by FileDate) stays in memory in
// one run instead of spilling to temporary files in pieces.
QSqlDatabase openStoreDb(const QString& connectionName) {
    QSqlDatabase db = basADODB::OpenSQLite(connectionName, QStringLiteral(":memory:"));
    if (db.isOpen()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("PRAGMA temp_store = MEMORY"));
        q.exec(QStringLiteral("PRAGMA cache_size = -262144"));
    }
    return db;
}

// The stores' own SQL made fit for SQLite, in one pass outside quoted texts: the Access date
// literals of a "JET" store (#YYYY/MM/DD ...#) become quoted text, and a "+" beside a text
// literal, which joins texts on the stores' SQL Server ("ShiftID + '-' + ShiftName"), becomes
// "||" (SQLite would add them as numbers).
QString storeSqlToSQLite(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 8);
    QChar quote;
    auto textNext = [&](qsizetype a) {
        while (a < sql.size() && sql[a].isSpace()) ++a;
        return a < sql.size() && (sql[a] == '\'' || sql[a] == '#');
    };
    auto textBefore = [&] {
        qsizetype b = out.size() - 1;
        while (b >= 0 && out[b].isSpace()) --b;
        return b >= 0 && out[b] == '\'';
    };
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '#') {
            const qsizetype end = sql.indexOf('#', i + 1);
            if (end > i) {
                out += '\'' + sql.mid(i + 1, end - i - 1) + '\'';
                i = end;
                continue;
            }
        } else if (c == '+' && (textBefore() || textNext(i + 1))) {
            out += QLatin1String("||");
            continue;
        }
        out += c;
    }
    return out;
}

QString translateSql(const QString& sql) {
    return basADODB::TranslateForSQLite(storeSqlToSQLite(sql));
}

sqlite3* handleOf(QSqlDatabase& db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(v.data());
}

// One CSV record per call (RFC 4180). A field given without quotes and empty is NULL; a quoted
// empty field ("") is the empty text, which the stores' statements test with = ''.
struct CsvReader {
    QString text;
    qsizetype pos = 0;
    bool atEnd() const { return pos >= text.size(); }
    QVariantList next() {
        QVariantList out;
        for (;;) {
            QString field;
            bool quoted = false;
            if (pos < text.size() && text[pos] == '"') {
                quoted = true;
                ++pos;
                while (pos < text.size()) {
                    if (text[pos] == '"') {
                        if (pos + 1 < text.size() && text[pos + 1] == '"') {
                            field += '"';
                            pos += 2;
                        } else {
                            ++pos;
                            break;
                        }
                    } else {
                        field += text[pos++];
                    }
                }
            }
            while (pos < text.size() && text[pos] != ',' && text[pos] != '\r' && text[pos] != '\n')
                field += text[pos++];
            if (!quoted && field.isEmpty())
                out.append(QVariant());
            else
                out.append(QVariant(field.isNull() ? QString(QLatin1StringView("")) : field));
            if (pos < text.size() && text[pos] == ',') {
                ++pos;
                continue;
            }
            if (pos < text.size() && text[pos] == '\r') ++pos;
            if (pos < text.size() && text[pos] == '\n') ++pos;
            return out;
        }
    }
};

// Seconds since t started, as "1.2 s".
QString seconds(const QElapsedTimer& t) {
    return QString::number(t.elapsed() / 1000.0, 'f', 1) + QStringLiteral(" s");
}

struct LoadCount {
    int tables = 0;
    qint64 rows = 0;
};

// Loads schema.sql and every CSV of dir into db, counting the tables and rows. A folder without
// a schema.sql of its own takes the one of the folder above it (the fixture stores share one). A
// table that takes long is reported every few seconds while it loads and once when done, so a
// large store is seen loading.
QString loadFixture(QSqlDatabase& db, const QString& dir, const QString& store,
                    const StoreSimulator::Progress& report, LoadCount& count) {
    QFile schema(QDir(dir).filePath(QStringLiteral("schema.sql")));
    if (!schema.exists()) schema.setFileName(QDir(dir).filePath(QStringLiteral("../schema.sql")));
    if (!schema.open(QIODevice::ReadOnly)) return QStringLiteral("no schema.sql in ") + dir;
    sqlite3* h = handleOf(db);
    if (!h) return QStringLiteral("no SQLite handle");
    char* err = nullptr;
    if (sqlite3_exec(h, schema.readAll().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        QString e = QString::fromUtf8(err);
        sqlite3_free(err);
        return e;
    }
    db.transaction();
    const QStringList files = QDir(dir).entryList({QStringLiteral("*.csv")}, QDir::Files);
    for (const QString& f : files) {
        QFile file(QDir(dir).filePath(f));
        if (!file.open(QIODevice::ReadOnly)) continue;
        CsvReader csv{QString::fromUtf8(file.readAll())};
        const QVariantList head = csv.next();
        QStringList cols, marks;
        for (const QVariant& c : head) {
            cols << c.toString();
            marks << QStringLiteral("?");
        }
        const QString table = f.chopped(4);
        QSqlQuery q(db);
        q.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, cols.join(','), marks.join(',')));
        QElapsedTimer took, lastReport;
        took.start();
        lastReport.start();
        qint64 rows = 0;
        while (!csv.atEnd()) {
            const QVariantList row = csv.next();
            if (row.size() == 1 && row[0].isNull()) continue;
            for (int i = 0; i < cols.size(); ++i) q.bindValue(i, i < row.size() ? row[i] : QVariant());
            if (!q.exec()) {
                db.rollback();
                return f + QStringLiteral(": ") + q.lastError().text();
            }
            ++rows;
            if (report && lastReport.elapsed() >= kReportEveryMs) {
                report(QStringLiteral("%1: %2 %3 rows so far").arg(store, table).arg(rows));
                lastReport.restart();
            }
        }
        if (report && took.elapsed() >= kSlowTableMs)
            report(QStringLiteral("%1: %2 %3 rows, %4").arg(store, table).arg(rows).arg(seconds(took)));
        ++count.tables;
        count.rows += rows;
    }
    db.commit();
    return QString();
}

// The prepared statement under a query of the SQLite driver.
sqlite3_stmt* statementOf(const QSqlQuery& q) {
    const QVariant v = q.result() ? q.result()->handle() : QVariant();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt* const*>(v.data());
}

void appendInteger(QByteArray& out, long long n) {
    char digits[24];
    const auto r = std::to_chars(digits, digits + sizeof digits, n);
    out.append(digits, r.ptr - digits);
}

// Appends the CP950 bytes of UTF-16 text.
void appendEncoded(QByteArray& out, QStringView text) {
    const qsizetype at = out.size();
    out.resize(at + 2 * text.size());
    out.truncate(platform::AnsiCodec::encodeTo(text, out.data() + at) - out.constData());
}

// The cells of an answer in the store's text forms: NULL is empty, a whole number has no
// fraction, any other number has up to 15 significant digits, a text (and a blob, read as UTF-8)
// is its CP950 bytes, a character the code page lacks being "?".
void appendCell(QByteArray& out, sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_NULL:
            return;
        case SQLITE_INTEGER:
            appendInteger(out, sqlite3_column_int64(st, col));
            return;
        case SQLITE_FLOAT: {
            const double d = sqlite3_column_double(st, col);
            if (d >= -0x1p63 && d < 0x1p63 && d == std::trunc(d))
                appendInteger(out, static_cast<long long>(d));
            else
                out.append(QByteArray::number(d, 'g', 15));
            return;
        }
        case SQLITE_BLOB: {
            const char* b = static_cast<const char*>(sqlite3_column_blob(st, col));
            appendEncoded(out, QString::fromUtf8(b, sqlite3_column_bytes(st, col)));
            return;
        }
        default: {
            // ASCII text is its own CP950 bytes; any other text is read as UTF-16, as SQLite
            // converts it.
            const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            const int n = sqlite3_column_bytes(st, col);
            if (std::all_of(t, t + n, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
                out.append(t, n);
                return;
            }
            const auto* u = static_cast<const char16_t*>(sqlite3_column_text16(st, col));
            appendEncoded(out, QStringView(u, sqlite3_column_bytes16(st, col) / qsizetype(sizeof(char16_t))));
            return;
        }
    }
}

// A whole answer frame: head, command word, status and count, then the CP950 body and the end
// mark.
QByteArray frameOf(const QString& head, const QString& cmd, const QString& status, const QByteArray& body,
                   int no) {
    QByteArray out;
    out.reserve(18 + body.size() + 1);
    appendEncoded(
        out, QString(head.leftJustified(4, ' ', true) + cmd.leftJustified(6, ' ', true) +
                     status.leftJustified(2, ' ', true) + QString::number(no).rightJustified(6, '0', true)));
    out.append(body);
    out.append('\x03');
    return out;
}

}  // namespace

// ---- the server thread's side

class SimWorker : public QObject {
    Q_OBJECT
  public:
    explicit SimWorker(StoreSimulator* sim) : m_sim(sim) {}
    ~SimWorker() override {
        for (auto& d : m_dbs) d.close();
        m_dbs.clear();
        for (const QString& n : m_dbNames) QSqlDatabase::removeDatabase(n);
    }

    QString setUp() {
        const StoreSimulator::Progress& report = m_sim->m_progress;
        for (size_t i = 0; i < m_sim->m_cfg.size(); ++i) {
            const StoreConfig& c = m_sim->m_cfg[i];
            const QString name = QStringLiteral("storesim_%1").arg(g_dbSerial++);
            m_dbNames << name;
            m_dbs.push_back(openStoreDb(name));
            if (!m_dbs.back().isOpen()) return QStringLiteral("cannot open the database of ") + c.name;
            if (!c.fixtureDir.isEmpty()) {
                QElapsedTimer took;
                took.start();
                if (report)
                    report(QStringLiteral("%1: loading %2").arg(c.name, QDir(c.fixtureDir).absolutePath()));
                LoadCount count;
                const QString e = loadFixture(m_dbs.back(), c.fixtureDir, c.name, report, count);
                if (!e.isEmpty()) return c.name + QStringLiteral(": ") + e;
                if (report)
                    report(QStringLiteral("%1: %2 rows in %3 tables, %4")
                               .arg(c.name)
                               .arg(count.rows)
                               .arg(count.tables)
                               .arg(seconds(took)));
            } else {
                if (report) report(c.name + QStringLiteral(": empty store tables"));
                // Without a fixture the store starts with the shared store tables, empty.
                try {
                    basADODB::ApplyLocalSchema(m_dbs.back());
                } catch (...) {
                    return c.name + QStringLiteral(": the store tables could not be created");
                }
            }
            for (const QString& s : c.setupSql) {
                QSqlQuery q(m_dbs.back());
                if (!q.exec(s)) return c.name + QStringLiteral(": ") + q.lastError().text();
            }
        }
        return QString();
    }

    quint16 listen(quint16 port) {
        m_listenError.clear();
        for (int attempt = 0; attempt < 20; ++attempt) {
            closeServers();
            quint16 p = port;
            bool ok = true;
            for (size_t i = 0; i < m_sim->m_cfg.size() && ok; ++i) {
                if (m_sim->faults(static_cast<int>(i)).refuse) {
                    m_servers.push_back(nullptr);
                    continue;
                }
                auto* s = new QTcpServer(this);
                m_servers.push_back(s);
                if (!s->listen(QHostAddress(m_sim->m_cfg[i].address), p)) {
                    m_listenError = QStringLiteral("cannot listen on %1:%2: %3")
                                        .arg(m_sim->m_cfg[i].address)
                                        .arg(p)
                                        .arg(s->errorString());
                    ok = false;
                    break;
                }
                if (p == 0) p = s->serverPort();
                const int store = static_cast<int>(i);
                connect(s, &QTcpServer::newConnection, this, [this, s, store] {
                    while (QTcpSocket* c = s->nextPendingConnection()) accepted(store, c);
                });
            }
            if (ok) return p;
            if (port != 0) break;  // a fixed port is taken: give up
        }
        closeServers();
        return 0;
    }

    QString listenError() const { return m_listenError; }

    void closeServers() {
        for (QTcpServer* s : m_servers)
            if (s) s->deleteLater();
        m_servers.clear();
    }

    void shutDown() {
        closeServers();
        for (auto& c : m_clients)
            if (c.sock) c.sock->abort();
        m_clients.clear();
    }

    void send(int store, const QByteArray& bytes) {
        for (auto& c : m_clients)
            if (c.store == store && c.sock) {
                c.sock->write(bytes);
                c.sock->flush();
            }
    }

    void closeAll(int store, bool reset) {
        for (auto& c : m_clients) {
            if (c.store != store || !c.sock) continue;
            if (reset)
                resetConnection(c.sock);
            else
                c.sock->disconnectFromHost();
        }
    }

    // Ends a connection with a reset (RST), not an orderly close: no lingering on close.
    static void resetConnection(QTcpSocket* c) {
        const linger now{1, 0};
        ::setsockopt(static_cast<int>(c->socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        c->abort();
    }

    QString exec(int store, const QString& sql) {
        QSqlQuery q(m_dbs[store]);
        return q.exec(translateSql(sql)) ? QString() : q.lastError().text();
    }

    // Writes every answer piece that the clock (ms since followClock) has made due, in the order
    // they fell due.
    void releaseDue(qint64 ms) {
        std::stable_sort(m_due.begin(), m_due.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
        while (!m_due.empty() && m_due.front().at <= ms) {
            const Due d = m_due.front();
            m_due.erase(m_due.begin());
            d.put();
        }
        m_dueCount.store(static_cast<int>(m_due.size()));
    }
    void dropDue() {
        m_due.clear();
        m_dueCount.store(0);
    }
    bool anyDue(qint64 ms) const { return m_dueCount.load() > 0 && nextDue() <= ms; }

    bool quiet(qint64 ms) const {
        if (anyDue(ms)) return false;
        auto readable = [](qintptr fd) {
            if (fd < 0) return false;
            pollfd p{static_cast<int>(fd), POLLIN, 0};
            return ::poll(&p, 1, 0) > 0;
        };
        for (QTcpServer* s : m_servers)
            if (s && (s->hasPendingConnections() || readable(s->socketDescriptor()))) return false;
        for (const Client& c : m_clients) {
            if (!c.sock) continue;
            if (c.sock->bytesAvailable() > 0 || c.sock->bytesToWrite() > 0) return false;
            const qintptr fd = c.sock->socketDescriptor();
            if (readable(fd)) return false;  // bytes, or the peer's close, unread
            int unsent = 0;                  // written, but not yet sent by the system
            if (fd >= 0 && ::ioctl(static_cast<int>(fd), SIOCOUTQNSD, &unsent) == 0 && unsent > 0)
                return false;
        }
        return true;
    }

    std::atomic<int> m_dueCount{0};

  private:
    struct Due {
        qint64 at;
        std::function<void()> put;
    };
    std::vector<Due> m_due;  // answer pieces waiting for the clock (followClock)
    qint64 nextDue() const {
        qint64 n = std::numeric_limits<qint64>::max();
        for (const Due& d : m_due) n = std::min(n, d.at);
        return n;
    }

    struct Client {
        int store;
        QPointer<QTcpSocket> sock;
        QByteArray buf;
        QByteArray lastAnswer;    // what answerTwice writes again in front of the next answer
        QByteArray repeated;      // what repeatAnswerOf writes again in front of the next answer
        QByteArray lateCopy;      // what lateCopyOf writes again when the next request arrives
        bool lateCopied = false;  // lateCopyOf has copied the answer of this connection
    };

    void accepted(int store, QTcpSocket* c) {
        // Each write goes out as it is made: pieces stay pieces, and nothing waits for the
        // console's acknowledgement of the one before.
        c->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        m_clients.push_back({store, c, {}, {}, {}, {}, false});
        {
            QMutexLocker l(&m_sim->m_mutex);
            ++m_sim->m_state[store].connections;
        }
        connect(c, &QTcpSocket::readyRead, this, [this, c] { readFrom(c); });
        connect(c, &QTcpSocket::disconnected, this, [this, c, store] {
            {
                QMutexLocker l(&m_sim->m_mutex);
                --m_sim->m_state[store].connections;
            }
            for (size_t i = 0; i < m_clients.size(); ++i)
                if (m_clients[i].sock == c) {
                    m_clients.erase(m_clients.begin() + static_cast<long>(i));
                    break;
                }
            c->deleteLater();
        });
    }

    Client* clientOf(QTcpSocket* c) {
        for (auto& x : m_clients)
            if (x.sock == c) return &x;
        return nullptr;
    }

    void readFrom(QTcpSocket* c) {
        Client* cl = clientOf(c);
        if (!cl) return;
        cl->buf += c->readAll();
        qsizetype end;
        // A request that ends the connection takes its client away: it is looked up again.
        while ((cl = clientOf(c)) && (end = cl->buf.indexOf('\x03')) >= 0) {
            const QByteArray frame = cl->buf.left(end + 1);
            cl->buf.remove(0, end + 1);
            handle(*cl, c, frame);
        }
    }

    void handle(Client& cl, QTcpSocket* c, const QByteArray& frame) {
        const int store = cl.store;
        Faults f;
        StoreSimulator::Script script;
        bool scripted = false;
        const QString text = platform::AnsiCodec::decode(frame.chopped(1));
        const QString prefix = text.left(4), cmd = text.mid(4, 6), code = text.mid(10, 2),
                      data = text.mid(12);
        {
            QMutexLocker l(&m_sim->m_mutex);
            StoreSimulator::State& st = m_sim->m_state[store];
            st.received.append(frame);
            f = st.faults;
            for (const auto& s : st.scripts)
                if (s.cmd == cmd && (s.data.isNull() || s.data == data)) {
                    script = s;
                    scripted = true;
                    break;
                }
        }
        const bool login = cmd == QLatin1String("TCPCNT");
        if (f.closeOnRequest || (f.closeAfterLogin && !login)) {
            c->disconnectFromHost();
            return;
        }
        if (f.resetOnRequest || (f.resetAfterLogin && !login)) {
            resetConnection(c);
            return;
        }
        if (f.silent) return;
        if (!cl.lateCopy.isEmpty()) {
            // The copy goes out at once and alone: the answer to this request comes after it.
            Faults now;
            write(c, std::exchange(cl.lateCopy, QByteArray()), now);
        }
        QByteArray out;
        if (scripted && script.raw) {
            out = script.bytes;
        } else {
            QString status = QStringLiteral("00");
            QByteArray body;
            int no = 0;
            if (scripted) {
                status = script.status;
                body = platform::AnsiCodec::encode(script.payload);
            } else if (holds(data, f.refuseStatementOf)) {
                status = QStringLiteral("01");
                body = platform::AnsiCodec::encode(kRefusalText);
            } else {
                answer(store, cmd, code, data, status, body, no);
            }
            if (!f.status.isEmpty()) status = f.status;
            // The first value starts after the names record.
            const qsizetype value = body.indexOf(';') + 1;
            if (holds(data, f.endMarkInValueOf) && value > 0)
                body.insert(std::min(value + 1, body.size()), '\x03');
            if (holds(data, f.oversizeAnswerOf) && value > 0) {
                body.insert(value, QByteArray(kOversize, '0'));
                f.pieces = std::max(f.pieces, 2);
            }
            // The first value's end: the next field or record.
            const auto valueEnd = [&] {
                qsizetype end = value;
                while (end < body.size() && body[end] != ';' && body[end] != '\t') ++end;
                return end;
            };
            if (holds(data, f.largestValueOf) && value > 0)
                body.replace(value, valueEnd() - value, kLargestValue.toLatin1());
            if (holds(data, f.overflowValueOf) && value > 0) {
                const qsizetype end = valueEnd();
                // The frame's 18 characters of head, then the body: 64 bytes inside the bound.
                const qsizetype nines = kLinkBound - 64 - 18 - (body.size() - (end - value));
                body.replace(value, end - value, QByteArray(nines, '9'));
            }
            out = frameOf(prefix, f.lowerCaseCmd ? cmd.toLower() : cmd, status, body, no);
        }
        out += f.trailer;
        if (!login && !cl.lateCopied && holds(data, f.lateCopyOf)) {
            cl.lateCopied = true;
            cl.lateCopy = out;
        }
        if (!cl.repeated.isEmpty() || holds(data, f.repeatAnswerOf)) {
            const QByteArray own = out;
            out.prepend(cl.repeated);
            cl.repeated = holds(data, f.repeatAnswerOf) ? own : QByteArray();
        }
        if (f.answerTwice) {
            const QByteArray again = cl.lastAnswer;
            cl.lastAnswer = out;
            out.prepend(again);
        }
        write(c, out, f);
    }

    // True when a fault's text is given and the request's text holds it.
    static bool holds(const QString& data, const QString& text) {
        return !text.isEmpty() && data.contains(text);
    }
    // The link's bound on a frame, and the zeros in front of an oversize answer's first value
    // that take it past.
    static constexpr qsizetype kLinkBound = 8 * 1024 * 1024;
    static constexpr qsizetype kOversize = kLinkBound + 4096;

    // The answer's body in CP950, its status and its count.
    void answer(int store, const QString& cmd, const QString& /*code*/, const QString& data, QString& status,
                QByteArray& body, int& no) {
        const StoreConfig& cfg = m_sim->m_cfg[store];
        auto refuse = [&](const QString& why) {
            status = QStringLiteral("01");
            body = platform::AnsiCodec::encode(why);
        };
        if (cmd == QLatin1String("TCPCNT")) {
            if (data == m_sim->password(store))
                body = platform::AnsiCodec::encode(cfg.dbType);
            else
                refuse(QStringLiteral("連線密碼錯誤"));
        } else if (cmd == QLatin1String("SELECT")) {
            if (const std::optional<QString> e = select(store, data, body, no)) refuse(*e);
        } else if (cmd == QLatin1String("SERVER")) {
            QSqlQuery q(m_dbs[store]);
            if (!q.exec(translateSql(data)))
                refuse(q.lastError().text());
            else
                no = q.numRowsAffected();
        } else if (cmd == QLatin1String("QSTORE")) {
            QSqlQuery q(m_dbs[store]);
            QString opDate;
            if (q.exec(QStringLiteral("SELECT ParamValue FROM xxPARAM WHERE ParamID = 'OPDate'")) && q.next())
                opDate = q.value(0).toString();
            body = platform::AnsiCodec::encode(cfg.name + QStringLiteral("\r\n營業日: ") + opDate +
                                               QStringLiteral("\r\n查詢日期: ") + data);
        } else if (cmd == QLatin1String("UPDPWD")) {
            const QString marker = QStringLiteral(" UpdatePwd ");
            if (!data.startsWith(marker)) {
                refuse(QStringLiteral("格式錯誤"));
                return;
            }
            QMutexLocker l(&m_sim->m_mutex);
            m_sim->m_state[store].password = data.mid(marker.size());
        } else if (cmd == QLatin1String("RTMSGF")) {
            QMutexLocker l(&m_sim->m_mutex);
            m_sim->m_state[store].messages << data;
        } else {
            refuse(QStringLiteral("無此指令"));
        }
    }

    // A SELECT answer: the names record, one record per row (fields apart by Tab, records by
    // ";") and the "RECORD_<rows>" record, built as bytes in one buffer straight from the
    // statement's cells. Returns the error of a statement that does not run (its text may be
    // empty).
    std::optional<QString> select(int store, const QString& sql, QByteArray& body, int& no) {
        QSqlQuery q(m_dbs[store]);
        q.setForwardOnly(true);
        if (!q.exec(translateSql(sql))) return q.lastError().text();
        sqlite3_stmt* st = statementOf(q);
        if (!st) return QStringLiteral("no SQLite statement");
        const QSqlRecord rec = q.record();
        const int cols = rec.count();
        body.reserve(m_selectBytes);
        for (int i = 0; i < cols; ++i) {
            if (i) body.append('\t');
            appendEncoded(body, rec.fieldName(i));
        }
        // The driver's execution has stepped onto the first row already; a statement without
        // columns (not a query) has no rows to give. A step that fails ends the rows there.
        if (cols > 0) {
            for (bool row = sqlite3_data_count(st) > 0; row; row = sqlite3_step(st) == SQLITE_ROW) {
                body.append(';');
                for (int i = 0; i < cols; ++i) {
                    if (i) body.append('\t');
                    appendCell(body, st, i);
                }
                ++no;
            }
        }
        if (m_sim->m_cfg[store].recordTrailer) {
            body.append(";RECORD_");
            appendInteger(body, no);
        }
        m_selectBytes = std::max(m_selectBytes, body.size());
        return std::nullopt;
    }

    void write(QTcpSocket* c, const QByteArray& out, const Faults& f) {
        QPointer<QTcpSocket> sock(c);
        const int pieces =
            std::max(1, std::min<int>(f.pieces, static_cast<int>(std::max<qsizetype>(1, out.size()))));
        const qsizetype step = (out.size() + pieces - 1) / pieces;
        for (int i = 0; i < pieces; ++i) {
            const QByteArray piece = out.mid(i * step, step);
            const bool last = i == pieces - 1;
            auto put = [sock, piece, last, f] {
                if (!sock) return;
                sock->write(piece);
                sock->flush();
                if (last && f.closeAfterAnswer) sock->disconnectFromHost();
            };
            const int at = f.delayMs + i * f.pieceGapMs;
            if (at <= 0) {
                put();
            } else if (m_sim->m_onClock.load()) {
                m_due.push_back({m_sim->m_clockMs.load() + at, put});
                m_dueCount.store(static_cast<int>(m_due.size()));
            } else {
                QTimer::singleShot(at, this, put);
            }
        }
    }

    StoreSimulator* m_sim;
    QString m_listenError;  // why the last listen failed: the address, the port and the reason
    std::vector<QSqlDatabase> m_dbs;
    QStringList m_dbNames;
    std::vector<QTcpServer*> m_servers;
    std::vector<Client> m_clients;
    qsizetype m_selectBytes = 0;  // the largest SELECT answer so far: the room reserved for the next
};

// ---- the test thread's side

StoreSimulator::StoreSimulator() = default;

StoreSimulator::~StoreSimulator() {
    m_alive->store(false);
    stop();
}

void StoreSimulator::followClock(platform::ScriptedUi& ui, std::function<bool()> consoleQuiet) const {
    // Answers held for the clock of an earlier Ui are dropped: their times were read on that one.
    if (SimWorker* w = m_worker)
        QMetaObject::invokeMethod(
            w, [w] { w->dropDue(); }, Qt::BlockingQueuedConnection);
    m_clockMs.store(0);
    m_onClock.store(true);
    const qint64 base = ui.monotonic;
    std::shared_ptr<std::atomic<bool>> alive = m_alive;
    ui.onClock = [this, alive, base](qint64 now) {
        if (alive->load()) clockMoved(now - base);
    };
    ui.linkQuiet = [this, alive, consoleQuiet] {
        if (consoleQuiet && !consoleQuiet()) return false;
        return !alive->load() || quiet();
    };
}

void StoreSimulator::clockMoved(qint64 ms) const {
    m_clockMs.store(ms);
    SimWorker* w = m_worker;
    if (!w || w->m_dueCount.load() == 0) return;
    QMetaObject::invokeMethod(
        w, [w, ms] { w->releaseDue(ms); }, Qt::BlockingQueuedConnection);
}

bool StoreSimulator::quiet() const {
    SimWorker* w = m_worker;
    if (!w) return true;
    bool q = true;
    const qint64 ms = m_clockMs.load();
    QMetaObject::invokeMethod(
        w, [w, ms, &q] { q = w->quiet(ms); }, Qt::BlockingQueuedConnection);
    return q;
}

int StoreSimulator::addStore(StoreConfig cfg) {
    if (cfg.address.isEmpty()) cfg.address = QStringLiteral("127.0.0.%1").arg(m_cfg.size() + 2);
    if (cfg.name.isEmpty()) cfg.name = QStringLiteral("store%1").arg(m_cfg.size() + 1);
    State st;
    st.password = cfg.password;
    QMutexLocker l(&m_mutex);
    m_cfg.push_back(std::move(cfg));
    m_state.push_back(std::move(st));
    return static_cast<int>(m_cfg.size()) - 1;
}

void StoreSimulator::addFixtureStores(const QString& root, const QString& pwd) {
    const char* types[] = {"SQL_1", "SQL", "JET_1"};
    for (int i = 0; i < 3; ++i) {
        StoreConfig c;
        c.name = QStringLiteral("store%1").arg(i + 1);
        c.fixtureDir = QDir(root).filePath(c.name);
        c.password = pwd;
        c.dbType = QLatin1String(types[i]);
        addStore(c);
    }
}

bool StoreSimulator::start(quint16 port) {
    if (m_thread) return true;
    m_thread = new QThread;
    m_thread->setObjectName(QStringLiteral("storesim"));
    m_worker = new SimWorker(this);
    m_worker->moveToThread(m_thread);
    m_thread->start();
    QString err;
    quint16 p = 0;
    QMetaObject::invokeMethod(
        m_worker,
        [&] {
            err = m_worker->setUp();
            if (err.isEmpty()) {
                p = m_worker->listen(port);
                if (p == 0) err = m_worker->listenError();
                if (p == 0 && err.isEmpty()) err = QStringLiteral("cannot listen");
            }
        },
        Qt::BlockingQueuedConnection);
    m_port = p;
    m_error = err;
    if (!m_error.isEmpty()) {
        stop();
        return false;
    }
    return true;
}

void StoreSimulator::stop() {
    if (!m_thread) return;
    SimWorker* w = m_worker;
    QMetaObject::invokeMethod(
        w,
        [w] {
            w->shutDown();
            delete w;
        },
        Qt::BlockingQueuedConnection);
    m_worker = nullptr;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void StoreSimulator::setProgress(Progress report) {
    m_progress = std::move(report);
}

void StoreSimulator::setFaults(int store, const Faults& f) {
    QMutexLocker l(&m_mutex);
    m_state[store].faults = f;
}

Faults StoreSimulator::faults(int store) const {
    QMutexLocker l(&m_mutex);
    return m_state[store].faults;
}

void StoreSimulator::scriptRaw(int store, const QString& cmd, const QString& data, const QByteArray& bytes) {
    QMutexLocker l(&m_mutex);
    Script s;
    s.cmd = cmd;
    s.data = data;
    s.raw = true;
    s.bytes = bytes;
    m_state[store].scripts.append(s);
}

void StoreSimulator::scriptPayload(int store, const QString& cmd, const QString& data, const QString& payload,
                                   const QString& status) {
    QMutexLocker l(&m_mutex);
    Script s;
    s.cmd = cmd;
    s.data = data;
    s.payload = payload;
    s.status = status;
    m_state[store].scripts.append(s);
}

void StoreSimulator::clearScripts(int store) {
    QMutexLocker l(&m_mutex);
    m_state[store].scripts.clear();
}

QList<QByteArray> StoreSimulator::received(int store) const {
    QMutexLocker l(&m_mutex);
    return m_state[store].received;
}

void StoreSimulator::clearReceived(int store) {
    QMutexLocker l(&m_mutex);
    m_state[store].received.clear();
}

QList<QByteArray> StoreSimulator::requests(int store) const {
    QList<QByteArray> out;
    for (const QByteArray& frame : received(store))
        if (!frame.startsWith("HX60TCPCNT")) out << frame;
    return out;
}

void StoreSimulator::resetStores() {
    for (int i = 0; i < storeCount(); ++i) {
        setFaults(i, Faults());
        clearScripts(i);
        clearReceived(i);
    }
}

QString StoreSimulator::password(int store) const {
    QMutexLocker l(&m_mutex);
    return m_state[store].password;
}

QStringList StoreSimulator::messages(int store) const {
    QMutexLocker l(&m_mutex);
    return m_state[store].messages;
}

int StoreSimulator::connections(int store) const {
    QMutexLocker l(&m_mutex);
    return m_state[store].connections;
}

void StoreSimulator::sendToClients(int store, const QByteArray& bytes) {
    if (!m_worker) return;
    QMetaObject::invokeMethod(
        m_worker, [=, this] { m_worker->send(store, bytes); }, Qt::BlockingQueuedConnection);
}

void StoreSimulator::sendCloseNotice(int store) {
    sendToClients(store, answerFrame(QStringLiteral("HX60"), QStringLiteral("TCPCLS"), QStringLiteral("00"),
                                     QString()));
}

void StoreSimulator::closeClients(int store, bool reset) {
    if (!m_worker) return;
    QMetaObject::invokeMethod(
        m_worker, [=, this] { m_worker->closeAll(store, reset); }, Qt::BlockingQueuedConnection);
}

QString StoreSimulator::execSql(int store, const QString& sql) {
    if (!m_worker) return QStringLiteral("not started");
    QString err;
    QMetaObject::invokeMethod(
        m_worker, [&] { err = m_worker->exec(store, sql); }, Qt::BlockingQueuedConnection);
    return err;
}

QByteArray StoreSimulator::answerFrame(const QString& head, const QString& cmd, const QString& status,
                                       const QString& body, int no) {
    return frameOf(head, cmd, status, platform::AnsiCodec::encode(body), no);
}

}  // namespace storesim

#include "StoreSim.moc"
