#include "base/basADODB.h"

#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <cstdlib>

#include "base/Guard.h"
#include "platform/Ui.h"

// Resources of the base library (the local schema) are linked in only when referenced.
static void initBaseResources() {
    Q_INIT_RESOURCE(base);
}

namespace basADODB {

using basBase::gvSQL;
using basBase::QuotStr;

Connection gCNT;
Connection gMsgDB;
QSqlQuery* gMsgCmd = nullptr;
QSqlRecord gMsgRS;
QString gsLikeChar;

namespace {
constexpr long kErrClosed = 3704;
constexpr long kErrProvider = -2147217900;
const QString kLocalName = QStringLiteral("gCNT");
const QString kMsgName = QStringLiteral("gMsgDB");

[[noreturn]] void throwClosed() {
    throw RunError(kErrClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

bool isSQLite(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QSQLITE");
}

QString dbErrorText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

// ---- functions registered on SQLite connections

QString argText(sqlite3_value* v) {
    const void* p = sqlite3_value_text16(v);
    const int bytes = sqlite3_value_bytes16(v);
    return p ? QString::fromUtf16(static_cast<const char16_t*>(p), bytes / 2) : QString();
}

bool anyNull(int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return true;
    return false;
}

void resultText(sqlite3_context* ctx, const QString& s) {
    sqlite3_result_text16(ctx, s.utf16(), static_cast<int>(s.size() * 2), SQLITE_TRANSIENT);
}

void invalidCall(sqlite3_context* ctx) {
    sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
}

void fnLeft(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return invalidCall(ctx);
    resultText(ctx, argText(argv[0]).left(static_cast<qsizetype>(n)));
}

void fnRight(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0) return invalidCall(ctx);
    resultText(ctx, argText(argv[0]).right(static_cast<qsizetype>(n)));
}

// IsNull(a, b): a unless it is NULL, else b (the SQL Server form); IsNull(a): 1 when a is NULL.
void fnIsNull(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc == 1) return sqlite3_result_int(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? 1 : 0);
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[1] : argv[0]);
}

// Mid(text, start[, length]): start counts from 1.
void fnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    const sqlite3_int64 start = sqlite3_value_int64(argv[1]);
    const sqlite3_int64 len = argc > 2 ? sqlite3_value_int64(argv[2]) : -1;
    if (start < 1 || (argc > 2 && len < 0)) return invalidCall(ctx);
    const QString s = argText(argv[0]);
    resultText(ctx, s.mid(static_cast<qsizetype>(std::min<sqlite3_int64>(start - 1, s.size())),
                          static_cast<qsizetype>(len)));
}

void fnLen(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (anyNull(argc, argv)) return sqlite3_result_null(ctx);
    sqlite3_result_int64(ctx, argText(argv[0]).size());
}

// Year and month of a date kept as text ("YYYY/MM/DD hh:mm:ss", or any text that reads as a day).
std::optional<QDate> argDate(sqlite3_value* v) {
    if (sqlite3_value_type(v) != SQLITE_TEXT) return std::nullopt;
    const QString s = argText(v);
    static const QRegularExpression head(QStringLiteral("^\\s*(\\d{4})[/-](\\d{1,2})[/-](\\d{1,2})"));
    const QRegularExpressionMatch m = head.match(s);
    if (m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid()) return d;
    }
    if (std::optional<QDateTime> d = basBase::ReadDate(s)) return d->date();
    return std::nullopt;
}

void fnYear(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (std::optional<QDate> d = argDate(argv[0])) return sqlite3_result_int(ctx, d->year());
    sqlite3_result_null(ctx);
}

void fnMonth(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (std::optional<QDate> d = argDate(argv[0])) return sqlite3_result_int(ctx, d->month());
    sqlite3_result_null(ctx);
}

QString nowText() {
    QDateTime t = platform::ui().now();
    if (!t.isValid()) t = QDateTime::currentDateTime();
    return basBase::FormatDate(t, QStringLiteral("YYYY/MM/DD HH:NN:SS"));
}

// getDate() and now(): the current time in the form of the date literals.
void fnNow(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, nowText());
}

struct SqlFunction {
    const char* name;
    int args;  // -1: any number
    bool deterministic;
    void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// The names the translation renames LEFT, RIGHT and ISNULL calls to.
const SqlFunction kFunctions[] = {
    {"hx_left", 2, true, fnLeft},     {"hx_right", 2, true, fnRight}, {"hx_isnull", 1, true, fnIsNull},
    {"hx_isnull", 2, true, fnIsNull}, {"mid", 2, true, fnMid},        {"mid", 3, true, fnMid},
    {"len", 1, true, fnLen},          {"year", 1, true, fnYear},      {"month", 1, true, fnMonth},
    {"getdate", 0, false, fnNow},     {"now", 0, false, fnNow},
};

bool registerFunctions(sqlite3* h) {
    for (const SqlFunction& f : kFunctions) {
        const int flags = SQLITE_UTF16 | (f.deterministic ? SQLITE_DETERMINISTIC : 0);
        if (sqlite3_create_function_v2(h, f.name, f.args, flags, nullptr, f.fn, nullptr, nullptr, nullptr) !=
            SQLITE_OK)
            return false;
    }
    return true;
}

sqlite3* sqliteHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !isSQLite(db)) return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// A character SQLite takes into a name: ASCII letters and digits, "_", "$" and every character
// beyond ASCII.
bool isWordChar(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
           u == '$';
}

// A blank between SQLite's words (ASCII only: other spaces are name characters to it).
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// ---- opening

// One setting of LocalDB or MsgDB opened under a connection name. Throws RunError when it fails.
void openSetting(Connection& cn, const QString& connectionName, const QString& setting, const QString& folder,
                 bool isLocalDefault) {
    const QString spec = setting.trimmed();
    if (spec.startsWith(QLatin1String("ODBC:"), Qt::CaseInsensitive)) {
        if (QSqlDatabase::contains(connectionName)) QSqlDatabase::removeDatabase(connectionName);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
        db.setDatabaseName(spec.mid(5));
        if (!db.open()) {
            // The connection string may hold a password: only the driver's message is reported.
            const QString why = dbErrorText(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw RunError(kErrProvider, why);
        }
        cn.Attach(connectionName, DbKind::Odbc);
        return;
    }
    QString path;
    if (spec.isEmpty()) {
        path = QDir(folder).absoluteFilePath(QStringLiteral("HX60KW.db"));
    } else {
        path = QDir(folder).absoluteFilePath(spec);
        if (!basBase::IsFile(path)) throw RunError(53, QStringLiteral("File not found: ") + path);
    }
    QSqlDatabase db = OpenSQLite(connectionName, path);
    if (!db.isOpen()) {
        const QString why = dbErrorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw RunError(kErrProvider, why + QStringLiteral(": ") + path);
    }
    if (isLocalDefault) ApplyLocalSchema(db);
    cn.Attach(connectionName, DbKind::SQLite);
}

void prepareMsgCmd() {
    if (!gMsgDB.IsOpen()) return;
    auto* q = new QSqlQuery(gMsgDB.Database());
    q->setForwardOnly(true);
    QString sql = QStringLiteral("SELECT * FROM Msg WHERE MsgID = ?");
    if (gMsgDB.Kind() == DbKind::SQLite) sql = TranslateForSQLite(sql);
    if (!q->prepare(sql)) {
        const QString why = dbErrorText(q->lastError());
        delete q;
        throw RunError(kErrProvider, why);
    }
    gMsgCmd = q;
}

// The running-number draw inside a transaction; SQLite takes its write lock at the start, so two
// programs on one file can never draw the same number.
struct Transaction {
    QSqlDatabase db;
    bool open = false;
    explicit Transaction(const QSqlDatabase& d) : db(d) {
        if (isSQLite(db))
            Exec(db, QStringLiteral("BEGIN IMMEDIATE"));
        else if (!db.transaction())
            throw RunError(kErrProvider, dbErrorText(db.lastError()));
        open = true;
    }
    void commit() {
        if (isSQLite(db))
            Exec(db, QStringLiteral("COMMIT"));
        else if (!db.commit())
            throw RunError(kErrProvider, dbErrorText(db.lastError()));
        open = false;
    }
    ~Transaction() {
        if (!open) return;
        if (isSQLite(db)) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("ROLLBACK"));
        } else {
            db.rollback();
        }
    }
};

QString msgLookup(const char* logName, const QString& msgID, const std::optional<QString>& p1,
                  const std::optional<QString>& p2, const std::optional<QString>& p3) {
    QString result;
    const auto finish = [] {
        if (gMsgCmd) gMsgCmd->finish();
    };
    const bool found = basBase::GuardUndo(
        logName, finish,
        [&] {
            if (!gMsgCmd || !gMsgDB.IsOpen())
                throw RunError(3709,
                               QStringLiteral("The connection cannot be used to perform this operation."));
            gMsgCmd->bindValue(0, msgID);
            if (!gMsgCmd->exec()) throw RunError(kErrProvider, dbErrorText(gMsgCmd->lastError()));
            gMsgRS = QSqlRecord();
            if (!gMsgCmd->next()) {
                result = msgID;
            } else {
                gMsgRS = gMsgCmd->record();
                QString text = gMsgCmd->value(QStringLiteral("MsgText")).toString();
                if (p1) {
                    text.replace(QStringLiteral("%%1"), *p1);
                    if (p2) {
                        text.replace(QStringLiteral("%%2"), *p2);
                        if (p3) text.replace(QStringLiteral("%%3"), *p3);
                    }
                }
                result = text;
            }
            gMsgCmd->finish();
        },
        basBase::ErrReport::Silent);
    return found ? result : QString();
}
}  // namespace

// ---- Connection

bool Connection::IsOpen() const {
    return m_kind != DbKind::Closed && QSqlDatabase::contains(m_name) &&
           QSqlDatabase::database(m_name, false).isOpen();
}

QSqlDatabase Connection::Database() const {
    if (m_kind == DbKind::Closed || !QSqlDatabase::contains(m_name)) return QSqlDatabase();
    return QSqlDatabase::database(m_name, false);
}

basBase::SqlDialect Connection::Dialect() const {
    return {QStringLiteral("'"), QStringLiteral("getDate()")};
}

QString Connection::DataSource() const {
    if (!IsOpen()) throwClosed();
    const QString text = Database().databaseName();
    return m_kind == DbKind::Odbc ? OdbcDataSourceName(text) : text;
}

QString OdbcDataSourceName(const QString& text) {
    // A bare name is a DSN; otherwise "key=value;..." where a value in braces may hold ";" and "}}".
    if (!text.contains('=')) return text.trimmed();
    QString server;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const qsizetype eq = text.indexOf('=', i);
        if (eq < 0) break;
        const QString key = text.mid(i, eq - i).trimmed();
        qsizetype j = eq + 1;
        while (j < n && text[j] == ' ') ++j;
        QString value;
        if (j < n && text[j] == '{') {
            for (++j; j < n; ++j) {
                if (text[j] == '}') {
                    if (j + 1 < n && text[j + 1] == '}') {
                        value += '}';
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                value += text[j];
            }
            while (j < n && text[j] != ';') ++j;
        } else {
            const qsizetype semi = text.indexOf(';', j);
            const qsizetype stop = semi < 0 ? n : semi;
            value = text.mid(j, stop - j).trimmed();
            j = stop;
        }
        i = j + 1;
        if (key.compare(QLatin1String("DSN"), Qt::CaseInsensitive) == 0) return value;
        if (server.isEmpty() && (key.compare(QLatin1String("SERVER"), Qt::CaseInsensitive) == 0 ||
                                 key.compare(QLatin1String("Data Source"), Qt::CaseInsensitive) == 0))
            server = value;
    }
    return server;
}

void Connection::Attach(const QString& connectionName, DbKind kind, bool owned) {
    m_name = connectionName;
    m_kind = kind;
    m_owned = owned;
}

void Connection::Close() {
    if (m_owned && QSqlDatabase::contains(m_name)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    m_name.clear();
    m_kind = DbKind::Closed;
    m_owned = false;
}

// ---- opening

QSqlDatabase OpenSQLite(const QString& connectionName, const QString& path) {
    if (QSqlDatabase::contains(connectionName)) QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    if (!db.open()) return db;
    sqlite3* h = sqliteHandle(db);
    if (!h || !registerFunctions(h)) {
        db.close();
        return db;
    }
    return db;
}

QString TranslateForSQLite(const QString& sql) {
    // The statement is walked as SQLite splits it into words, so a call is renamed only where
    // SQLite sees one and nothing inside a literal, a quoted name, a parameter or a comment moves.
    QString out;
    out.reserve(sql.size() + 16);
    const qsizetype n = sql.size();
    // End of the comment that starts at i; i when none does.
    auto commentEnd = [&](qsizetype i) {
        if (i + 1 < n && sql[i] == '-' && sql[i + 1] == '-') {
            const qsizetype e = sql.indexOf('\n', i);
            return e < 0 ? n : e;
        }
        if (i + 1 < n && sql[i] == '/' && sql[i + 1] == '*') {
            const qsizetype e = sql.indexOf(QLatin1String("*/"), i + 2);
            return e < 0 ? n : e + 2;
        }
        return i;
    };
    // End of the text or name quoted from i up to its closing mark; a doubled mark stays inside
    // (not in [ ]).
    auto quotedEnd = [&](qsizetype i, QChar close) {
        ++i;
        while (i < n) {
            if (sql[i++] != close) continue;
            if (close != ']' && i < n && sql[i] == close) {
                ++i;
                continue;
            }
            break;
        }
        return i;
    };
    // End of the parameter at i: "$", "@", ":" or "#" and a name, which may hold "::" and end in
    // a "(...)" suffix without blanks, quotes included.
    auto parameterEnd = [&](qsizetype i) {
        qsizetype e = i + 1;
        bool named = false;
        while (e < n) {
            if (isWordChar(sql[e])) {
                ++e;
                named = true;
            } else if (sql[e] == '(' && named) {
                ++e;
                while (e < n && !isBlank(sql[e]) && sql[e] != ')') ++e;
                if (e < n && sql[e] == ')') ++e;
                break;
            } else if (sql[e] == ':' && e + 1 < n && sql[e + 1] == ':') {
                e += 2;
            } else {
                break;
            }
        }
        return e;
    };
    // True when the word from i to e is a call of one of the renamed functions: its own name
    // (not after a "."), then blanks or comments, then "(".
    auto renamedCall = [&](qsizetype i, qsizetype e) {
        const QStringView word = QStringView(sql).mid(i, e - i);
        if (word.compare(QLatin1String("left"), Qt::CaseInsensitive) != 0 &&
            word.compare(QLatin1String("right"), Qt::CaseInsensitive) != 0 &&
            word.compare(QLatin1String("isnull"), Qt::CaseInsensitive) != 0)
            return false;
        if (i > 0 && sql[i - 1] == '.') return false;
        qsizetype k = e;
        for (;;) {
            while (k < n && isBlank(sql[k])) ++k;
            const qsizetype c = commentEnd(k);
            if (c == k) break;
            k = c;
        }
        return k < n && sql[k] == '(';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        qsizetype e = commentEnd(i);
        if (e == i) {
            if (c == '\'' || c == '"' || c == '`') {
                e = quotedEnd(i, c);
            } else if (c == '[') {
                e = quotedEnd(i, ']');
            } else if (c == '$' || c == '@' || c == ':' || c == '#') {
                e = parameterEnd(i);
            } else if (isWordChar(c)) {
                // a name, or a number taken whole ("1left(" is no call)
                while (e < n && isWordChar(sql[e])) ++e;
                if (renamedCall(i, e)) {
                    out += QLatin1String("hx_") + QStringView(sql).mid(i, e - i).toString().toLower();
                    i = e;
                    continue;
                }
            } else {
                e = i + 1;
            }
        }
        out += QStringView(sql).mid(i, e - i);
        i = e;
    }
    return out;
}

void ApplyLocalSchema(const QSqlDatabase& db) {
    sqlite3* h = sqliteHandle(db);
    if (!h) return;
    initBaseResources();
    QFile f(QStringLiteral(":/base/LocalSchema.sql"));
    if (!f.open(QIODevice::ReadOnly)) throw RunError(53, QStringLiteral("File not found: LocalSchema.sql"));
    const QByteArray script = f.readAll();
    char* err = nullptr;
    if (sqlite3_exec(h, script.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        const QString why = QString::fromUtf8(err ? err : "schema");
        sqlite3_free(err);
        throw RunError(kErrProvider, why);
    }
}

bool OpenLocalDB() {
    const QString folder = QFileInfo(basBase::gsIniFile).absolutePath();
    const QString local =
        basBase::ReadINI(basBase::gsIniFile, QStringLiteral("PARAM"), QStringLiteral("LocalDB"));
    const QString msg =
        basBase::ReadINI(basBase::gsIniFile, QStringLiteral("PARAM"), QStringLiteral("MsgDB"));
    return OpenLocalDB(local, msg, folder);
}

bool OpenLocalDB(const QString& localDB, const QString& msgDB, const QString& folder) {
    static bool closeAtExit = false;
    if (!closeAtExit && QCoreApplication::instance()) {
        qAddPostRoutine(CloseLocalDB);
        closeAtExit = true;
    }
    CloseLocalDB();
    basBase::GuardSilent("basADODB_OpenLocalDB", [&] {
        openSetting(gCNT, kLocalName, localDB, folder, localDB.trimmed().isEmpty());
    });
    basBase::GuardSilent("basADODB_OpenMsgDB", [&] {
        if (msgDB.trimmed().isEmpty()) {
            if (gCNT.IsOpen()) gMsgDB.Attach(kLocalName, gCNT.Kind(), false);
        } else {
            openSetting(gMsgDB, kMsgName, msgDB, folder, false);
        }
        prepareMsgCmd();
    });
    return gCNT.IsOpen();
}

void CloseLocalDB() {
    delete gMsgCmd;
    gMsgCmd = nullptr;
    gMsgRS = QSqlRecord();
    gMsgDB.Close();
    gCNT.Close();
}

// ---- statements

QSqlQuery Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    if (!db.isValid() || !db.isOpen()) throwClosed();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const QString text = isSQLite(db) ? TranslateForSQLite(sql) : sql;
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(text);
    } else {
        ok = q.prepare(text);
        for (const QVariant& v : values) q.addBindValue(v);
        ok = ok && q.exec();
    }
    if (!ok) throw RunError(kErrProvider, dbErrorText(q.lastError()));
    return q;
}

QSqlQuery Exec(const QString& sql, const QVariantList& values) {
    if (!gCNT.IsOpen()) throwClosed();
    return Exec(gCNT.Database(), sql, values);
}

QSqlQuery RunSQL(const QString& sql) {
    gvSQL = sql;
    return Exec(gvSQL);
}

QVariant NowValue(const Connection& cn) {
    if (cn.Kind() == DbKind::SQLite) return nowText();
    QDateTime t = platform::ui().now();
    return t.isValid() ? t : QDateTime::currentDateTime();
}

// ---- lookups

QString NoText(const QString& prefix, long number) {
    if (number <= 999) {
        const QString digits = QString::number(std::labs(number)).rightJustified(3, '0');
        return prefix + (number < 0 ? QStringLiteral("--") : QStringLiteral("-")) + digits;
    }
    return prefix + QString::number(number).rightJustified(4, '0');
}

bool getParamValue(const QString& paramID, QString& value) {
    bool ok = false;
    const bool ran = basBase::GuardSilent("getParamValue", [&] {
        QSqlQuery rs = RunSQL(QStringLiteral("Select * ") + QStringLiteral(" from xxPARAM") +
                              QStringLiteral(" WHERE ParamID = ") + QuotStr(paramID));
        if (rs.next()) {
            value = rs.value(QStringLiteral("ParamValue")).toString();
            ok = !value.isEmpty();
        }
    });
    return ran && ok;
}

bool getCodeDscp(const QString& codeType, const QString& code, QString& dscp) {
    bool ok = false;
    const bool ran = basBase::Guard("getCodeDscp", [&] {
        QSqlQuery rs = RunSQL(QStringLiteral("Select * ") + QStringLiteral(" from xxCODE ") +
                              QStringLiteral(" WHERE CodeType = ") + QuotStr(codeType) +
                              QStringLiteral("   AND Code = ") + QuotStr(code));
        if (rs.next()) {
            dscp = rs.value(QStringLiteral("Dscp")).toString();
            ok = true;
        }
    });
    return ran && ok;
}

bool getNoMDB(const QVariant& noCode, const QVariant& noBy, long& number, QString* noText) {
    return basBase::GuardValue("getNoMDB", false, [&] {
        if (!gCNT.IsOpen()) throwClosed();
        gvSQL = QStringLiteral("Select * From xxNO") + QStringLiteral(" Where NoCode = ") +
                basBase::QuotStrVar(noCode).toString() + QStringLiteral("   And NoBy = ") +
                basBase::QuotStrVar(noBy).toString();
        QSqlDatabase db = gCNT.Database();
        Transaction tr(db);
        QSqlQuery rs = Exec(db, gvSQL);
        const QVariant now = NowValue(gCNT);
        if (!rs.next()) {
            rs.finish();
            // the key as the lookup compared it: the text of the quoted literal, blanks trimmed
            const auto key = [](const QVariant& v) {
                const QString q = basBase::QuotStr(v);
                return q.mid(1, q.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
            };
            const QString code = key(noCode), by = key(noBy);
            Exec(db,
                 QStringLiteral(
                     "INSERT INTO xxNO (NoCode, NoBy, NoNext, FileDate, UpdDate) VALUES (?, ?, 2, ?, ?)"),
                 {code, by, now, now});
            number = 1;
        } else {
            const QVariant stored = rs.value(QStringLiteral("NoNext"));
            const QString code = rs.value(QStringLiteral("NoCode")).toString();
            const QString by = rs.value(QStringLiteral("NoBy")).toString();
            rs.finish();
            number = static_cast<long>(stored.toLongLong());
            // only the row read is moved on: a draw that lost a race changes nothing
            QSqlQuery up = Exec(
                db,
                QStringLiteral("UPDATE xxNO SET UpdDate = ?, NoNext = ? WHERE NoCode = ? AND NoBy = ? AND ") +
                    (stored.isNull() ? QStringLiteral("NoNext IS NULL") : QStringLiteral("NoNext = ?")),
                stored.isNull() ? QVariantList{now, qlonglong(number) + 1, code, by}
                                : QVariantList{now, qlonglong(number) + 1, code, by, stored});
            if (up.numRowsAffected() != 1)
                throw RunError(kErrProvider, QStringLiteral("Row cannot be located for updating."));
        }
        tr.commit();
        if (noText) *noText = NoText(noBy.toString(), number);
        return true;
    });
}

bool getNoNext(const QVariant& noCode, const QVariant& noBy, QString& noText, long* number) {
    return basBase::GuardValue("getNoNext", false, [&] {
        if (!gCNT.IsOpen()) throwClosed();
        if (gCNT.Kind() != DbKind::Odbc)
            throw RunError(kErrProvider, QStringLiteral("Could not find stored procedure 'getNoNext'."));
        // The store procedure's two outputs are read by their names; series and prefix go to its
        // first two parameters.
        QSqlQuery rs =
            Exec(QStringLiteral("SET NOCOUNT ON; DECLARE @pNoStr nvarchar(50), @pNoNext int; "
                                "EXEC getNoNext ?, ?, @pNoStr = @pNoStr OUTPUT, @pNoNext = @pNoNext OUTPUT; "
                                "SELECT @pNoStr AS pNoStr, @pNoNext AS pNoNext"),
                 {noCode.toString(), noBy.toString()});
        if (!rs.next()) throw RunError(kErrProvider, QStringLiteral("getNoNext returned no value."));
        const QString text = rs.value(0).toString();
        const long no = static_cast<long>(rs.value(1).toLongLong());
        noText = text;
        if (number) *number = no;
        return true;
    });
}

bool DrawNo(const QVariant& noCode, const QVariant& noBy, long& number, QString* noText) {
    if (gCNT.Kind() == DbKind::Odbc) {
        QString text;
        long no = number;
        if (!getNoNext(noCode, noBy, text, &no)) return false;
        number = no;
        if (noText) *noText = text;
        return true;
    }
    return getNoMDB(noCode, noBy, number, noText);
}

void WriteAPLog(const QString& progID, const QString& actionID, const QString& logMsg,
                const std::optional<QString>& remark) {
    basBase::GuardSilent("WriteAPLog", [&] {
        using basBase::QuotStrVar;
        QString s = QStringLiteral("INSERT INTO xxAPLOG ( ") + QStringLiteral(" UserID, ") +
                    QStringLiteral(" LoginWS, ") + QStringLiteral(" ProgID, ") +
                    QStringLiteral(" ActionID, ") + QStringLiteral(" LogMsg, ");
        if (remark) s += QStringLiteral(" Remark, ");
        s += QStringLiteral(" FileDate ") + QStringLiteral(" ) VALUES ( ");
        s += QuotStrVar(basBase::gsUserID).toString() + QStringLiteral(", ");
        s += QuotStrVar(basBase::gsWorkStation).toString() + QStringLiteral(", ");
        s += QuotStrVar(progID).toString() + QStringLiteral(", ");
        s += QuotStrVar(actionID).toString() + QStringLiteral(", ");
        s += QuotStrVar(logMsg).toString() + QStringLiteral(", ");
        if (remark) s += QuotStrVar(*remark).toString() + QStringLiteral(", ");
        // stamped with the local database's own clock, which needs no store login
        s += gCNT.Dialect().nowFunc + QStringLiteral(") ");
        gvSQL = s;
        Exec(gvSQL);
    });
}

QString NVMSG(const QString& msgID, const std::optional<QString>& p1, const std::optional<QString>& p2,
              const std::optional<QString>& p3) {
    return msgLookup("NVMSG", msgID, p1, p2, p3);
}

QString LocalMsg(const QString& msgID, const std::optional<QString>& p1, const std::optional<QString>& p2,
                 const std::optional<QString>& p3) {
    return msgLookup("LocalMsg", msgID, p1, p2, p3);
}

}  // namespace basADODB
