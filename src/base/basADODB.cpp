#include "base/basADODB.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlResult>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <limits>
#include <string>

#include "base/Guard.h"
#include "base/TextForms.h"
#include "platform/Actions.h"
#include "platform/AnsiCodec.h"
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
// the marks of gMsgCmd's statement, each bound to the message key
int gMsgMarks = 0;

[[noreturn]] void throwClosed() {
    throw RunError(kErrClosed, QStringLiteral("Operation is not allowed when the object is closed."));
}

QString dbErrorText(const QSqlError& e) {
    QString t = e.databaseText().trimmed();
    if (t.isEmpty()) t = e.driverText().trimmed();
    if (t.isEmpty()) t = e.text().trimmed();
    return t;
}

// True for SQLite's result codes of another connection's lock: SQLITE_BUSY and SQLITE_LOCKED (and
// their extended codes).
bool isLockCode(int code) {
    return (code & 0xff) == SQLITE_BUSY || (code & 0xff) == SQLITE_LOCKED;
}

// ---- one wait for a lock an action
//
// A statement that another program's lock kept from running within the busy time-out is noted with
// the action it ran in (platform/Actions.h), by its Qt connection; until that action ends, every
// statement on the connection fails at once with the same error. The next action tries again.
struct LockFailure {
    std::exception_ptr error;
    quint64 action = 0;
};
QHash<QString, LockFailure>& lockFailures() {
    static QHash<QString, LockFailure> failures;
    return failures;
}

// The lock failure of an earlier statement of this action on db, thrown again.
void throwIfLockedInAction(const QSqlDatabase& db) {
    if (lockFailures().isEmpty()) return;
    const auto it = lockFailures().constFind(db.connectionName());
    if (it != lockFailures().cend() && platform::FailedInThisAction(it->action))
        std::rethrow_exception(it->error);
}

// A fresh or closed connection has no failure of its own.
void forgetLockFailure(const QString& connectionName) {
    lockFailures().remove(connectionName);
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
    if (std::optional<basBase::DayAndTime> d = basBase::ReadDayAndTime(s)) return d->day;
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

// The SQLite handle of a connection of SQLite's own driver; null for any other connection.
sqlite3* sqliteHandle(const QSqlDatabase& db) {
    if (!db.isOpen() || !db.driver()) return nullptr;
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3*") != 0) return nullptr;
    return *static_cast<sqlite3* const*>(h.constData());
}

// The DBMS name an ODBC driver gives for its connection (SQL_DBMS_NAME); "" for any other. (The
// driver's name only says what its handle is: Qt's ODBC driver hands over the connection handle.)
QString odbcDbmsName(const QSqlDatabase& db) {
    if (!db.driverName().startsWith(QLatin1String("QODBC"))) return QString();
    const QVariant h = db.driver()->handle();
    if (!h.isValid() || h.metaType().sizeOf() != sizeof(SQLHANDLE)) return QString();
    const SQLHANDLE hdbc = *static_cast<const SQLHANDLE*>(h.constData());
    // Found in the driver manager that Qt's ODBC driver has loaded: the console itself starts
    // without it.
    static const auto getInfo =
        reinterpret_cast<decltype(&::SQLGetInfo)>(QLibrary(QStringLiteral("odbc"), 2).resolve("SQLGetInfo"));
    if (!getInfo) return QString();
    SQLCHAR name[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(getInfo(hdbc, SQL_DBMS_NAME, name, sizeof name, &length))) return QString();
    return QString::fromUtf8(reinterpret_cast<const char*>(name));
}

// Where the SQL kind of a connection is kept once read: a property of its driver, which lives as
// long as the connection.
constexpr const char* kSqlKindProperty = "hxSqlKind";

// The statement as the connection's database takes it.
QString statementFor(const QSqlDatabase& db, const QString& sql) {
    if (SqlKindOf(db) != SqlKind::SQLite) return sql;
    return TranslateForSQLite(sql, sqliteHandle(db) != nullptr);
}

// A file nobody may write to, or this user may not: opened read-only.
bool isReadOnlyFile(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists()) return false;
    constexpr QFile::Permissions anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !fi.isWritable() || !(fi.permissions() & anyWrite);
}

// A character SQLite takes into a name: ASCII letters and digits, "_", "$" and every character
// beyond ASCII.
bool isWordChar(QChar c) {
    const char16_t u = c.unicode();
    return u >= 0x80 || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
           u == '_' || u == '$';
}

// A blank between SQLite's words (ASCII only: other spaces are name characters to it).
bool isBlank(QChar c) {
    const char16_t u = c.unicode();
    return u == ' ' || (u >= '\t' && u <= '\r');
}

// The file or data source of a Qt connection: the SQLite file's path, or the data source its ODBC
// text names (OdbcDataSourceName); never the whole text, which may hold a password.
QString dataSourceOf(const QSqlDatabase& db) {
    if (db.driverName().startsWith(QLatin1String("QODBC")))
        return OdbcDataSourceName(OdbcTextFromWide(db.databaseName()));
    return db.databaseName();
}

// The run-time error of a statement db refused for why; locked: another program's lock kept it
// from running, a LockError naming the file, noted for the rest of the action.
[[noreturn]] void refuse(const QSqlDatabase& db, const QString& why, bool locked) {
    if (!locked) throw RunError(kErrProvider, why);
    const LockError lock(why, dataSourceOf(db));
    lockFailures().insert(db.connectionName(), {std::make_exception_ptr(lock), platform::CurrentAction()});
    throw lock;
}

// The same for the error Qt reports: a lock by SQLite's result code, which its own driver and the
// SQLite ODBC driver give as the native code (a database of another kind has its own codes).
bool isLockError(const QSqlDatabase& db, const QSqlError& e) {
    if (!e.isValid() || SqlKindOf(db) != SqlKind::SQLite) return false;
    for (const QString& code : e.nativeErrorCode().split(';')) {
        bool number = false;
        const int c = code.trimmed().toInt(&number);
        if (number && isLockCode(c)) return true;
    }
    return false;
}
[[noreturn]] void refuse(const QSqlDatabase& db, const QSqlError& e) {
    refuse(db, dbErrorText(e), isLockError(db, e));
}

// ---- the lock wait through ODBC
//
// Through the SQLite ODBC driver a statement waits for another program's lock once, as long as
// through SQLite's own driver (sqliteLockWait), though the driver waits in runs of its own: it runs
// a statement that meets a lock as it runs a second time, but not one that meets it as it is read
// (the file's schema) or as its first row is fetched. Each run waits half of the wait (SQLite's own
// wait on the connection), and the program runs a statement that has met a lock again as long as
// it has waited less than three quarters of the wait: so a statement waits two halves, whichever
// runs the driver makes. The wait is kept on the connection's driver (0 where it is none).
constexpr const char* kLockWaitProperty = "hxLockWaitMs";

// Runs attempt (true when the statement went through) and again while it fails on another
// program's lock (its error by error()) before the connection's lock wait is up.
template <class Attempt, class Error>
bool runForTheLockWait(const QSqlDatabase& db, Attempt&& attempt, Error&& error) {
    QElapsedTimer waited;
    waited.start();
    if (attempt()) return true;
    const int wait = db.driver() ? db.driver()->property(kLockWaitProperty).toInt() : 0;
    while (wait > 0 && isLockError(db, error()) && waited.elapsed() < wait - wait / 4)
        if (attempt()) return true;
    return false;
}

}  // namespace

LockError::LockError(const QString& reason, const QString& where)
    : RunError(kErrProvider, reason + QStringLiteral(": ") + where), m_reason(reason), m_where(where) {}

// ---- ODBC connection texts
//
// A connection text is read once into its pairs (ReadOdbcText), and everything the console does
// with it goes by that reading: which driver it reaches, which options it sets, the data source a
// message names, and the text the driver manager gets, which is written from the pairs
// (OdbcTextForQt), so the driver manager and the driver read the very pairs the console read.

namespace {

bool keyIs(const QString& key, const char* name) {
    return key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}
bool isSourceKey(const QString& key) {
    return keyIs(key, "DSN") || keyIs(key, "DRIVER") || keyIs(key, "FILEDSN");
}

// A value as the driver manager reads it back: in braces when it holds ";", begins with "{" or
// has blanks around it (which an unbraced value loses), every "}" inside doubled.
QString odbcValue(const QString& value) {
    if (!value.contains(';') && !value.startsWith('{') && value == value.trimmed()) return value;
    QString v = value;
    v.replace(QLatin1Char('}'), QLatin1String("}}"));
    return '{' + v + '}';
}

QString writeOdbcPairs(const std::vector<OdbcPair>& pairs) {
    QStringList parts;
    for (const OdbcPair& p : pairs) parts << p.key + '=' + odbcValue(p.value);
    return parts.join(';');
}

const OdbcPair* findPair(const std::vector<OdbcPair>& pairs, const char* key) {
    const auto it = std::find_if(pairs.begin(), pairs.end(), [key](const OdbcPair& p) { return p.is(key); });
    return it == pairs.end() ? nullptr : &*it;
}

}  // namespace

bool OdbcPair::is(const char* name) const {
    return keyIs(key, name);
}

std::vector<OdbcPair> ReadOdbcText(const QString& text) {
    // The pairs as written.
    std::vector<OdbcPair> written;
    const qsizetype n = text.size();
    bool first = true;  // no part read yet
    for (qsizetype i = 0; i < n;) {
        const qsizetype semi = text.indexOf(';', i);
        const qsizetype end = semi < 0 ? n : semi;
        const qsizetype eq = text.indexOf('=', i);
        if (eq < 0 || eq > end) {
            // A part without "=": the data source's name when it comes first.
            const QString name = text.mid(i, end - i).trimmed();
            if (first && !name.isEmpty()) written.push_back({QStringLiteral("DSN"), name});
            if (!name.isEmpty()) first = false;
            i = end + 1;
            continue;
        }
        first = false;
        OdbcPair p{text.mid(i, eq - i).trimmed(), {}};
        qsizetype j = eq + 1;
        while (j < n && isBlank(text[j])) ++j;
        if (j < n && text[j] == '{') {
            // Up to the "}" that no other follows; what stands after it up to ";" is dropped.
            for (++j; j < n; ++j) {
                if (text[j] == '}') {
                    if (j + 1 < n && text[j + 1] == '}') {
                        p.value += '}';
                        ++j;
                        continue;
                    }
                    ++j;
                    break;
                }
                p.value += text[j];
            }
            const qsizetype after = text.indexOf(';', j);
            i = after < 0 ? n : after + 1;
        } else {
            p.value = text.mid(eq + 1, end - eq - 1).trimmed();
            i = end + 1;
        }
        if (!p.key.isEmpty()) written.push_back(p);
    }
    return OdbcPairsTaken(written);
}

std::vector<OdbcPair> OdbcPairsTaken(const std::vector<OdbcPair>& written) {
    std::vector<OdbcPair> pairs;
    bool dsn = false, driver = false;
    for (const OdbcPair& p : written) {
        if (p.is("DSN")) {
            if (driver) continue;
            dsn = true;
        } else if (p.is("DRIVER") || p.is("FILEDSN")) {
            if (dsn) continue;
            driver = true;
        }
        const auto same = std::find_if(pairs.begin(), pairs.end(), [&](const OdbcPair& q) {
            return q.key.compare(p.key, Qt::CaseInsensitive) == 0;
        });
        if (same != pairs.end())
            same->value = p.value;
        else
            pairs.push_back(p);
    }
    return pairs;
}

std::optional<QString> OdbcTextForQt(const std::vector<OdbcPair>& read) {
    // The data source first; without one, the driver manager's default data source, named.
    std::vector<OdbcPair> pairs = read;
    std::stable_partition(pairs.begin(), pairs.end(), [](const OdbcPair& p) { return isSourceKey(p.key); });
    if (pairs.empty() || !isSourceKey(pairs.front().key))
        pairs.insert(pairs.begin(), {QStringLiteral("DSN"), QStringLiteral("DEFAULT")});
    // Qt's ODBC driver hands a text holding ".dsn" on after "FILEDSN=", one holding "DRIVER=" or
    // "SERVER=" as it is, and any other after "DSN=" (any letter case): a key it puts before the
    // text is left out of it here.
    const QString text = writeOdbcPairs(pairs);
    const OdbcPair& source = pairs.front();
    const QString withoutKey = text.mid(source.key.size() + 1);
    if (text.contains(QLatin1String(".dsn"), Qt::CaseInsensitive)) {
        if (source.is("FILEDSN")) return OdbcWideText(withoutKey);
        return std::nullopt;  // it would be read as a file data source
    }
    if (text.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) ||
        text.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return OdbcWideText(text);
    if (source.is("DSN")) return OdbcWideText(withoutKey);
    return std::nullopt;  // a file data source whose name Qt would give after "DSN="
}

QString OdbcWideText(const QString& text) {
    return QString::fromLatin1(text.toUtf8());
}

QString OdbcTextFromWide(const QString& handed) {
    return QString::fromUtf8(handed.toLatin1());
}

namespace {

// The data source a connection text names: its DSN; "" when it names none (a text with Driver=).
QString odbcDsn(const std::vector<OdbcPair>& pairs) {
    const OdbcPair* dsn = findPair(pairs, "DSN");
    return dsn ? dsn->value : QString();
}

// A value of the ODBC configuration: of a data source in odbc.ini (the user's, then the
// system's), or of an installed driver in odbcinst.ini; "" when it is not set. Read through the
// driver manager's installer library, which Qt's ODBC driver has loaded.
QString odbcConfig(const QString& section, const char* key, const char* file) {
    using GetProfile = int (*)(const char*, const char*, const char*, char*, int, const char*);
    static const auto getProfile = reinterpret_cast<GetProfile>(
        QLibrary(QStringLiteral("odbcinst"), 2).resolve("SQLGetPrivateProfileString"));
    if (!getProfile || section.isEmpty()) return QString();
    char value[1024] = {};
    const QByteArray name = section.toUtf8();
    const int length = getProfile(name.constData(), key, "", value, sizeof value, file);
    return length > 0 ? QString::fromUtf8(value).trimmed() : QString();
}

// True when the text reaches the SQLite ODBC driver: its Driver=, or the Driver of the data
// source it names, is that driver by its name or its library's name.
bool reachesSqliteOdbc(const std::vector<OdbcPair>& pairs) {
    QString driver;
    if (const QString dsn = odbcDsn(pairs); !dsn.isEmpty()) {
        driver = odbcConfig(dsn, "Driver", "odbc.ini");
    } else if (const OdbcPair* p = findPair(pairs, "DRIVER")) {
        driver = p->value;
    }
    if (driver.isEmpty()) return false;
    const QString library = driver.contains('/') ? driver : odbcConfig(driver, "Driver", "odbcinst.ini");
    const auto isSqlite = [](const QString& name) {
        return QFileInfo(name).fileName().contains(QLatin1String("sqlite"), Qt::CaseInsensitive);
    };
    return isSqlite(driver) || isSqlite(library);
}

// The options the program sets on a connection to the SQLite ODBC driver, each unless the text
// sets it: a file that is not there is not created (a mistyped path fails instead of leaving an
// empty database); and the driver's step reader is used. (The driver gives a computed column, a
// sum or a difference, the type of its first row and reads every later row in that type: a sum
// of 10.5 after a whole one comes back as 10. Its step reader hands such columns over as text,
// which every reader takes as the number it is.) The driver's own lock wait is the shortest it
// takes (1 ms; 0 waits for ever), whatever the text says: its connect runs a statement that waits
// for another program's lock and passes over the failure, so the open, whose read of the schema
// waits again, would wait twice; the wait is SQLite's own, set once the connection is made
// (sqliteLockWait).
std::vector<OdbcPair> withSqliteOptions(std::vector<OdbcPair> pairs) {
    std::erase_if(pairs, [](const OdbcPair& p) { return p.is("Timeout"); });
    const std::pair<const char*, QString> options[] = {
        {"Timeout", QStringLiteral("1")},
        {"NoCreat", QStringLiteral("1")},
        {"StepAPI", QStringLiteral("1")},
    };
    for (const auto& [key, value] : options)
        if (!findPair(pairs, key)) pairs.push_back({QLatin1String(key), value});
    return pairs;
}

// The data source of the pairs as a message names it (OdbcDataSourceName).
QString dataSourceName(const std::vector<OdbcPair>& pairs) {
    for (const char* key : {"DSN", "SERVER", "Data Source", "Database"})
        if (const OdbcPair* p = findPair(pairs, key)) return p->value;
    return QString();
}

// How long a statement on an SQLite file through ODBC waits for another program's lock: the text's
// Timeout (milliseconds) where it sets one, else the program's busy time-out.
int sqliteLockWait(const std::vector<OdbcPair>& pairs, int busyTimeoutMs) {
    bool set = false;
    const OdbcPair* timeout = findPair(pairs, "Timeout");
    const int ms = timeout ? timeout->value.toInt(&set) : 0;
    return set && ms >= 0 ? ms : std::max(busyTimeoutMs, 0);
}

// Where a connection text leads, for an error message: its data source (OdbcDataSourceName),
// and for a DSN the server or database file it names, in the text or in the ODBC configuration.
// Never a password.
QString odbcTarget(const std::vector<OdbcPair>& pairs) {
    const QString where = dataSourceName(pairs);
    const QString dsn = odbcDsn(pairs);
    if (dsn.isEmpty()) return where;
    QString detail;
    for (const char* key : {"SERVER", "Servername", "Database"}) {
        if (const OdbcPair* p = findPair(pairs, key)) detail = p->value;
        if (detail.isEmpty()) detail = odbcConfig(dsn, key, "odbc.ini");
        if (!detail.isEmpty()) break;
    }
    return detail.isEmpty() ? where : where + QStringLiteral(" (") + detail + ')';
}

// The text Qt's ODBC driver is given for the pairs; one it would not hand on as written is an
// error of the setting, naming where it leads.
QString qtOdbcText(const std::vector<OdbcPair>& pairs) {
    const std::optional<QString> text = OdbcTextForQt(pairs);
    if (!text)
        throw RunError(kErrProvider,
                       QStringLiteral("連線字串無法照原樣交給 ODBC (含有 \".dsn\" 卻不是檔案資料來源, "
                                      "或檔案資料來源的名稱沒有 .dsn): ") +
                           odbcTarget(pairs));
    return *text;
}

// Opens the pairs of an ODBC connection text under the connection name. The login waits at most
// the busy time-out (in whole seconds, at least one) for a server to answer; an SQLite file
// through its ODBC driver gets the driver options above. The result is not open when the
// connection failed (its lastError() says why).
QSqlDatabase openOdbc(const QString& connectionName, const std::vector<OdbcPair>& pairs, int busyTimeoutMs) {
    const bool sqlite = reachesSqliteOdbc(pairs);
    const QString plain = qtOdbcText(pairs);
    const QString withOptions = qtOdbcText(withSqliteOptions(pairs));
    if (QSqlDatabase::contains(connectionName)) QSqlDatabase::removeDatabase(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    forgetLockFailure(connectionName);
    const int loginSeconds = std::max(1, (busyTimeoutMs + 999) / 1000);
    db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=") + QString::number(loginSeconds));
    db.setDatabaseName(sqlite ? withOptions : plain);
    if (!db.open()) return db;
    // A driver that is SQLite's without its name saying so: opened again with the options.
    if (!sqlite && SqlKindOf(db) == SqlKind::SQLite) {
        db.close();
        db.setDatabaseName(withOptions);
        db.open();
    }
    return db;
}

// ---- opening

// The SQL of the database a setting of LocalDB or MsgDB leads to, as far as the setting tells it
// before it is opened: an SQLite file, or the SQLite ODBC driver, is SQLite.
SqlKind settingSql(const QString& setting) {
    const QString spec = setting.trimmed();
    if (!spec.startsWith(QLatin1String("ODBC:"), Qt::CaseInsensitive)) return SqlKind::SQLite;
    return reachesSqliteOdbc(ReadOdbcText(spec.mid(5))) ? SqlKind::SQLite : SqlKind::Server;
}

// An SQLite file must be one that SQLite can read: its schema is read at once, so that a file that
// is no database, or one another program holds locked past the busy time-out, fails the open.
void readSchema(const QSqlDatabase& db) {
    QSqlQuery q = Exec(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    q.next();
}

// The error of an open, with where the setting leads (never the whole connection text, which may
// hold a password): a lock that kept a statement of the open from running stays a LockError.
[[noreturn]] void throwOpenError(const QString& connectionName, QSqlDatabase& db, const RunError& e,
                                 const QString& where) {
    if (db.isOpen()) db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName);
    if (const auto* lock = dynamic_cast<const LockError*>(&e)) throw LockError(lock->reason(), where);
    throw RunError(kErrProvider, e.description() + QStringLiteral(": ") + where);
}
[[noreturn]] void throwOpenError(const QString& connectionName, QSqlDatabase& db, const QSqlError& e,
                                 const QString& where) {
    throwOpenError(connectionName, db, RunError(kErrProvider, dbErrorText(e)), where);
}

// One setting of LocalDB or MsgDB opened under a connection name. Throws RunError when it fails,
// naming the file or the data source.
void openSetting(Connection& cn, const QString& connectionName, const QString& setting, const QString& folder,
                 bool isLocalDefault, int busyTimeoutMs, const LongWorkNote& note = {}) {
    const QString spec = setting.trimmed();
    if (spec.startsWith(QLatin1String("ODBC:"), Qt::CaseInsensitive)) {
        const std::vector<OdbcPair> pairs = ReadOdbcText(spec.mid(5));
        QSqlDatabase db = openOdbc(connectionName, pairs, busyTimeoutMs);
        if (!db.isOpen()) throwOpenError(connectionName, db, db.lastError(), odbcTarget(pairs));
        if (SqlKindOf(db) == SqlKind::SQLite) {
            try {
                const int wait = sqliteLockWait(pairs, busyTimeoutMs);
                Exec(db, QStringLiteral("PRAGMA busy_timeout = ") + QString::number(wait - wait / 2));
                db.driver()->setProperty(kLockWaitProperty, wait);
                readSchema(db);
            } catch (const RunError& e) {
                throwOpenError(connectionName, db, e, odbcTarget(pairs));
            }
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
    QSqlDatabase db = OpenSQLite(connectionName, path, busyTimeoutMs);
    if (!db.isOpen()) throwOpenError(connectionName, db, db.lastError(), path);
    try {
        if (isLocalDefault)
            ApplyLocalSchema(db, note);
        else
            readSchema(db);
    } catch (const RunError& e) {
        throwOpenError(connectionName, db, e, path);
    }
    cn.Attach(connectionName, DbKind::SQLite);
}

// Prepares the message command on the message database. Throws RunError naming the database when
// it cannot be prepared (no Msg table, a lock held past the busy time-out).
void prepareMsgCmd() {
    gMsgDB.Need();
    const QSqlDatabase db = gMsgDB.Database();
    throwIfLockedInAction(db);
    auto* q = new QSqlQuery(db);
    q->setForwardOnly(true);
    const QString sql =
        QStringLiteral("SELECT * FROM Msg WHERE ") + SameText(QStringLiteral("MsgID"), "?", gMsgDB);
    if (!runForTheLockWait(
            db, [&] { return q->prepare(statementFor(db, sql)); }, [&] { return q->lastError(); })) {
        const QSqlError e = q->lastError();
        delete q;
        if (isLockError(db, e)) refuse(db, e);
        throw RunError(kErrProvider, dbErrorText(e) + QStringLiteral(": ") + gMsgDB.DataSource());
    }
    gMsgCmd = q;
    gMsgMarks = static_cast<int>(sql.count('?'));
}

QString msgLookup(const char* logName, const QString& msgID, const std::optional<QString>& p1,
                  const std::optional<QString>& p2, const std::optional<QString>& p3) {
    QString result;
    const auto finish = [] {
        if (gMsgCmd) gMsgCmd->finish();
    };
    const bool found = basBase::GuardUndo(
        logName, finish,
        [&] {
            // prepared at the first look-up that finds the message database open (its open, or the
            // preparation, may have failed at start)
            if (!gMsgCmd) prepareMsgCmd();
            if (!gMsgDB.IsOpen())
                throw RunError(3709,
                               QStringLiteral("The connection cannot be used to perform this operation."));
            const QSqlDatabase db = gMsgDB.Database();
            throwIfLockedInAction(db);
            // the key goes to every mark of the comparison
            for (int i = 0; i < gMsgMarks; ++i) gMsgCmd->bindValue(i, msgID);
            bool hasRow = false;
            const auto attempt = [&] {
                if (!gMsgCmd->exec()) return false;
                hasRow = gMsgCmd->next();
                return hasRow || !gMsgCmd->lastError().isValid();
            };
            if (!runForTheLockWait(db, attempt, [] { return gMsgCmd->lastError(); }))
                refuse(db, gMsgCmd->lastError());
            gMsgRS = QSqlRecord();
            if (!hasRow) {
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

// ---- Transaction

Transaction::Transaction(const QSqlDatabase& db) : m_db(db), m_native(sqliteHandle(db) != nullptr) {
    if (m_native) {
        Exec(m_db, QStringLiteral("BEGIN IMMEDIATE"));
    } else {
        throwIfLockedInAction(m_db);
        if (!m_db.transaction()) refuse(m_db, m_db.lastError());
    }
    m_open = true;
}

void Transaction::commit() {
    if (m_native) {
        Exec(m_db, QStringLiteral("COMMIT"));
    } else {
        throwIfLockedInAction(m_db);
        if (!m_db.commit()) refuse(m_db, m_db.lastError());
    }
    m_open = false;
}

Transaction::~Transaction() {
    if (!m_open) return;
    if (m_native) {
        QSqlQuery q(m_db);
        q.exec(QStringLiteral("ROLLBACK"));
    } else {
        m_db.rollback();
    }
}

// ---- Connection

bool Connection::isOpenNow() const {
    return m_kind != DbKind::Closed && QSqlDatabase::contains(m_name) &&
           QSqlDatabase::database(m_name, false).isOpen();
}

void Connection::tryOpen() const {
    if (!m_open || isOpenNow()) return;
    // Failed in the action running now, or in one that ran inside it: not tried again before a
    // later action.
    const quint64 action = platform::CurrentAction();
    if (m_failure && platform::FailedInThisAction(m_failedIn)) return;
    // the connection's own state, changed only by its own open
    Connection& self = const_cast<Connection&>(*this);
    ++m_tries;
    try {
        self.m_open(self);
        m_failure = nullptr;
    } catch (const RunError&) {
        m_failure = std::current_exception();
        m_failedIn = action;
    }
}

bool Connection::IsOpen() const {
    tryOpen();
    return isOpenNow();
}

void Connection::Need() const {
    tryOpen();
    if (isOpenNow()) return;
    if (m_open && m_failure) std::rethrow_exception(m_failure);
    throwClosed();
}

void Connection::OpenBy(std::function<void(Connection&)> open, SqlKind expected, bool now) {
    Close();
    m_tries = 0;
    m_open = std::move(open);
    m_expected = expected;
    if (!now) return;
    tryOpen();
    if (m_failure) std::rethrow_exception(m_failure);
}

QSqlDatabase Connection::Database() const {
    if (m_kind == DbKind::Closed || !QSqlDatabase::contains(m_name)) return QSqlDatabase();
    return QSqlDatabase::database(m_name, false);
}

SqlKind Connection::Sql() const {
    if (isOpenNow()) return SqlKindOf(Database());
    return m_open ? m_expected : SqlKind::Server;
}

SqlKind SqlKindOf(const QSqlDatabase& db) {
    QSqlDriver* driver = db.driver();
    if (!db.isOpen() || !driver) return SqlKind::Server;
    const QVariant known = driver->property(kSqlKindProperty);
    if (known.isValid()) return static_cast<SqlKind>(known.toInt());
    SqlKind kind = SqlKind::Server;
    if (driver->dbmsType() == QSqlDriver::SQLite)
        kind = SqlKind::SQLite;
    else if (driver->dbmsType() == QSqlDriver::UnknownDbms &&
             odbcDbmsName(db).startsWith(QLatin1String("SQLite"), Qt::CaseInsensitive))
        kind = SqlKind::SQLite;
    driver->setProperty(kSqlKindProperty, static_cast<int>(kind));
    return kind;
}

basBase::SqlDialect Connection::Dialect() const {
    return {QStringLiteral("'"), QStringLiteral("getDate()")};
}

QString Connection::DataSource() const {
    if (!IsOpen()) throwClosed();
    return DataSourceNow();
}

QString Connection::DataSourceNow() const {
    if (!isOpenNow()) return QString();
    return dataSourceOf(Database());
}

QString LocalDataSource() {
    return gCNT.DataSourceNow();
}

QString DataSourceOf(const QSqlQuery& q) {
    for (const Connection* cn : {&gCNT, &gMsgDB}) {
        const QString source = cn->DataSourceNow();
        if (!source.isEmpty() && q.driver() && q.driver() == cn->Database().driver()) return source;
    }
    return QString();
}

QString ValueTextOf(const QSqlQuery& rs, int i) {
    return basBase::NameOverflow([&] { return DataSourceOf(rs); },
                                 [&] {
                                     return basBase::NameOverflow(
                                         [&] { return rs.record().fieldName(i); },
                                         [&] { return basBase::ValueText(rs.value(i)); });
                                 });
}

QString OdbcDataSourceName(const QString& text) {
    return dataSourceName(ReadOdbcText(text));
}

void Connection::Attach(const QString& connectionName, DbKind kind, bool owned) {
    m_name = connectionName;
    m_kind = kind;
    m_owned = owned;
}

void Connection::Close() {
    if (m_owned) forgetLockFailure(m_name);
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
    m_open = nullptr;
    m_failure = nullptr;
    m_failedIn = 0;
}

// ---- opening

QSqlDatabase OpenSQLite(const QString& connectionName, const QString& path, int busyTimeoutMs) {
    if (QSqlDatabase::contains(connectionName)) QSqlDatabase::removeDatabase(connectionName);
    forgetLockFailure(connectionName);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    db.setDatabaseName(path);
    QString options = QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(std::max(busyTimeoutMs, 0));
    if (isReadOnlyFile(path)) options += QStringLiteral(";QSQLITE_OPEN_READONLY");
    db.setConnectOptions(options);
    if (!db.open()) return db;
    sqlite3* h = sqliteHandle(db);
    if (!h || !registerFunctions(h)) {
        db.close();
        return db;
    }
    return db;
}

namespace {

// A walk over a statement as SQLite splits it into words, so a call is renamed or rewritten only
// where SQLite sees one and nothing inside a literal, a quoted name, a parameter or a comment moves.
class SqliteRewrite {
  public:
    SqliteRewrite(const QString& sql, bool registered)
        : m_sql(sql), m_n(sql.size()), m_registered(registered) {}
    QString run() const { return rewrite(0, m_n); }

  private:
    struct Span {
        qsizetype from, to;
    };
    struct Call {
        QString text;
        qsizetype end;
    };

    // End of the comment that starts at i; i when none does.
    qsizetype commentEnd(qsizetype i) const {
        if (i + 1 < m_n && m_sql[i] == '-' && m_sql[i + 1] == '-') {
            const qsizetype e = m_sql.indexOf('\n', i);
            return e < 0 ? m_n : e;
        }
        if (i + 1 < m_n && m_sql[i] == '/' && m_sql[i + 1] == '*') {
            const qsizetype e = m_sql.indexOf(QLatin1String("*/"), i + 2);
            return e < 0 ? m_n : e + 2;
        }
        return i;
    }
    // End of the text or name quoted from i up to its closing mark; a doubled mark stays inside
    // (not in [ ]).
    qsizetype quotedEnd(qsizetype i, QChar close) const {
        ++i;
        while (i < m_n) {
            if (m_sql[i++] != close) continue;
            if (close != ']' && i < m_n && m_sql[i] == close) {
                ++i;
                continue;
            }
            break;
        }
        return i;
    }
    // End of the parameter at i: "$", "@", ":" or "#" and a name, which may hold "::" and end in
    // a "(...)" suffix without blanks, quotes included.
    qsizetype parameterEnd(qsizetype i) const {
        qsizetype e = i + 1;
        bool named = false;
        while (e < m_n) {
            if (isWordChar(m_sql[e])) {
                ++e;
                named = true;
            } else if (m_sql[e] == '(' && named) {
                ++e;
                while (e < m_n && !isBlank(m_sql[e]) && m_sql[e] != ')') ++e;
                if (e < m_n && m_sql[e] == ')') ++e;
                break;
            } else if (m_sql[e] == ':' && e + 1 < m_n && m_sql[e + 1] == ':') {
                e += 2;
            } else {
                break;
            }
        }
        return e;
    }
    bool isParameterMark(QChar c) const { return c == '$' || c == '@' || c == ':' || c == '#'; }
    // A name, or a number taken whole ("1left(" is no call).
    bool isWordAt(qsizetype i) const {
        return commentEnd(i) == i && !isParameterMark(m_sql[i]) && isWordChar(m_sql[i]);
    }
    // End of what starts at i: a comment, a quoted text or name, a parameter, a word, or one
    // character.
    qsizetype tokenEnd(qsizetype i) const {
        const qsizetype e = commentEnd(i);
        if (e != i) return e;
        const QChar c = m_sql[i];
        if (c == '\'' || c == '"' || c == '`') return quotedEnd(i, c);
        if (c == '[') return quotedEnd(i, ']');
        if (isParameterMark(c)) return parameterEnd(i);
        if (isWordChar(c)) {
            qsizetype w = i;
            while (w < m_n && isWordChar(m_sql[w])) ++w;
            return w;
        }
        return i + 1;
    }
    // The "(" that makes the word from i to e a call of it (not after a ".", blanks and comments
    // between); -1 when none does.
    qsizetype callBracket(qsizetype i, qsizetype e) const {
        if (i > 0 && m_sql[i - 1] == '.') return -1;
        qsizetype k = e;
        for (;;) {
            while (k < m_n && isBlank(m_sql[k])) ++k;
            const qsizetype c = commentEnd(k);
            if (c == k) break;
            k = c;
        }
        return k < m_n && m_sql[k] == '(' ? k : -1;
    }
    // The arguments of the call whose "(" is at open and the end of its ")"; nullopt when the
    // bracket is never closed.
    std::optional<std::pair<std::vector<Span>, qsizetype>> arguments(qsizetype open) const {
        std::vector<Span> spans;
        int depth = 0;
        qsizetype start = open + 1;
        for (qsizetype i = open + 1; i < m_n;) {
            const qsizetype e = tokenEnd(i);
            if (e == i + 1) {
                const QChar c = m_sql[i];
                if (c == '(') {
                    ++depth;
                } else if (c == ')' && depth > 0) {
                    --depth;
                } else if (c == ')') {
                    spans.push_back({start, i});
                    return std::make_pair(spans, i + 1);
                } else if (c == ',' && depth == 0) {
                    spans.push_back({start, i});
                    start = i + 1;
                }
            }
            i = e;
        }
        return std::nullopt;
    }
    // The call of a function the translation changes, as SQLite takes it, when the word from i to
    // e is one.
    std::optional<Call> rewriteCall(qsizetype i, qsizetype e, qsizetype to) const {
        // Most words are no such function: they are told apart without making a text of them.
        // The names are ASCII and only ASCII letters lower-case to them.
        static constexpr std::array<QLatin1String, 9> names{
            QLatin1String("left"),  QLatin1String("right"),   QLatin1String("isnull"),
            QLatin1String("mid"),   QLatin1String("len"),     QLatin1String("year"),
            QLatin1String("month"), QLatin1String("getdate"), QLatin1String("now")};
        constexpr std::size_t kRenamed = 3;  // the first three are the registered functions
        const QStringView word = QStringView(m_sql).mid(i, e - i);
        auto isWord = [word](QLatin1String known) {
            if (word.size() != known.size()) return false;
            for (qsizetype k = 0; k < word.size(); ++k) {
                const char16_t c = word[k].unicode();
                if ((c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c) != char16_t(known[k].unicode()))
                    return false;
            }
            return true;
        };
        const auto last = names.begin() + (m_registered ? kRenamed : names.size());
        const auto found = std::find_if(names.begin(), last, isWord);
        if (found == last) return std::nullopt;
        const QString name = *found;
        const qsizetype open = callBracket(i, e);
        if (open < 0 || open >= to) return std::nullopt;
        if (m_registered) return Call{QStringLiteral("hx_") + name, e};
        const auto args = arguments(open);
        if (!args || args->second > to) return std::nullopt;
        QStringList a;
        for (const Span& span : args->first) a << rewrite(span.from, span.to);
        if (a.size() == 1 && a.front().trimmed().isEmpty()) a.clear();
        QString text;
        if (name == QLatin1String("left") && a.size() == 2)
            text = QStringLiteral("substr(") + a[0] + QStringLiteral(", 1, ") + a[1] + ')';
        else if (name == QLatin1String("right") && a.size() == 2)
            text = QStringLiteral("substr(") + a[0] + QStringLiteral(", -(") + a[1] + QStringLiteral("), ") +
                   a[1] + ')';
        else if (name == QLatin1String("isnull") && a.size() == 2)
            text = QStringLiteral("ifnull(") + a.join(',') + ')';
        else if (name == QLatin1String("isnull") && a.size() == 1)
            text = QStringLiteral("((") + a[0] + QStringLiteral(") IS NULL)");
        else if (name == QLatin1String("mid") && (a.size() == 2 || a.size() == 3))
            text = QStringLiteral("substr(") + a.join(',') + ')';
        else if (name == QLatin1String("len") && a.size() == 1)
            text = QStringLiteral("length(") + a[0] + ')';
        else if ((name == QLatin1String("year") || name == QLatin1String("month")) && a.size() == 1)
            // the year or month of a date kept as text ("YYYY/MM/DD ...", "YYYY-M-D"); NULL for
            // anything else
            text = QStringLiteral("(CASE WHEN typeof(") + a[0] + QStringLiteral(") = 'text' AND ltrim(") +
                   a[0] + QStringLiteral(") GLOB '[0-9][0-9][0-9][0-9][/-][0-9]*' THEN CAST(substr(ltrim(") +
                   a[0] +
                   (name == QLatin1String("year") ? QStringLiteral("), 1, 4)") : QStringLiteral("), 6, 2)")) +
                   QStringLiteral(" AS INTEGER) END)");
        else if ((name == QLatin1String("getdate") || name == QLatin1String("now")) && a.isEmpty())
            text = QLatin1Char('\'') + nowText() + QLatin1Char('\'');
        else
            return std::nullopt;
        return Call{text, args->second};
    }
    QString rewrite(qsizetype from, qsizetype to) const {
        QString out;
        out.reserve(to - from + 16);
        qsizetype i = from;
        while (i < to) {
            const qsizetype e = std::min(tokenEnd(i), to);
            if (isWordAt(i)) {
                if (const std::optional<Call> call = rewriteCall(i, e, to)) {
                    out += call->text;
                    i = call->end;
                    continue;
                }
            }
            out += QStringView(m_sql).mid(i, e - i);
            i = e;
        }
        return out;
    }

    const QString& m_sql;
    const qsizetype m_n;
    const bool m_registered;
};

// One statement of the local schema and what it adds when it runs.
struct SchemaStep {
    QString sql;
    QString body;  // the statement without the comments before it
    // an object: its type ("table", "index", "view") and name; a seed row: its table, key
    // column and key literal
    QString type, name, column, key;
    QString table;  // an index's table
};

// What a statement of the local schema adds: "CREATE [UNIQUE] TABLE|INDEX|VIEW IF NOT EXISTS
// name", or "INSERT OR IGNORE INTO table (key, ...) VALUES ('key', ...)"; any other statement is
// always run.
SchemaStep schemaStep(const QString& sql) {
    static const QRegularExpression create(
        QStringLiteral("^\\s*CREATE\\s+(?:UNIQUE\\s+)?(TABLE|INDEX|VIEW)\\s+IF\\s+NOT\\s+EXISTS\\s+(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression seed(
        QStringLiteral(
            "^\\s*INSERT\\s+OR\\s+IGNORE\\s+INTO\\s+(\\w+)\\s*\\(\\s*(\\w+)[^)]*\\)\\s*VALUES\\s*\\(\\s*"
            "('(?:[^']|'')*')"),
        QRegularExpression::CaseInsensitiveOption);
    // the comments before the statement are left out
    static const QRegularExpression comments(QStringLiteral("^(?:\\s+|--[^\\n]*|/\\*.*?\\*/)*"),
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression indexTable(QStringLiteral("\\bON\\s+(\\w+)\\s*\\("),
                                               QRegularExpression::CaseInsensitiveOption);
    const QString body = sql.mid(comments.match(sql).capturedLength());
    SchemaStep step{sql, body, {}, {}, {}, {}, {}};
    if (const QRegularExpressionMatch m = create.match(body); m.hasMatch()) {
        step.type = m.captured(1).toLower();
        step.name = m.captured(2);
        if (step.type == QLatin1String("index")) step.table = indexTable.match(body).captured(1);
    } else if (const QRegularExpressionMatch m = seed.match(body); m.hasMatch()) {
        step.name = m.captured(1);
        step.column = m.captured(2);
        step.key = m.captured(3);
    }
    return step;
}

// A view's or an index's text as SQLite keeps it: without "IF NOT EXISTS" and the closing ";",
// blanks simplified.
QString definitionText(QString sql) {
    static const QRegularExpression ifNotExists(QStringLiteral("\\s+IF\\s+NOT\\s+EXISTS\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
    sql.remove(ifNotExists);
    sql = sql.simplified();
    while (sql.endsWith(';')) sql = sql.chopped(1).trimmed();
    return sql;
}

// The stored text of the file's object of that type and name; nullopt when it has none.
std::optional<QString> storedObject(const QSqlDatabase& db, const SchemaStep& step) {
    QSqlQuery q =
        Exec(db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = ? AND name = ? COLLATE NOCASE"),
             {step.type, step.name});
    if (!q.next()) return std::nullopt;
    return q.value(0).toString();
}

// True when the statement has something to add to the file: its object or its seed row is not
// there, or the file's view or index of that name is not the schema's (a read; no lock beyond the
// reader's).
bool schemaStepMissing(const QSqlDatabase& db, const SchemaStep& step) {
    if (!step.type.isEmpty()) {
        const std::optional<QString> stored = storedObject(db, step);
        if (!stored) return true;
        return step.type != QLatin1String("table") && definitionText(*stored) != definitionText(step.body);
    }
    if (!step.column.isEmpty()) {
        QSqlQuery q =
            Exec(db, QStringLiteral("SELECT count(*) FROM ") + step.name + QStringLiteral(" WHERE ") +
                         step.column + QStringLiteral(" = ") + step.key);
        return !q.next() || q.value(0).toInt() == 0;
    }
    return true;
}

// The statements of the local schema, in order, read once: the script split where SQLite ends a
// statement (sqlite3_complete), blanks and comments after the last one left out.
const std::vector<SchemaStep>& localSchema() {
    static const std::vector<SchemaStep> steps = [] {
        initBaseResources();
        QFile f(QStringLiteral(":/base/LocalSchema.sql"));
        if (!f.open(QIODevice::ReadOnly))
            throw RunError(53, QStringLiteral("File not found: LocalSchema.sql"));
        std::vector<SchemaStep> out;
        QByteArray statement;
        for (const QByteArray& line : f.readAll().split('\n')) {
            statement += line + '\n';
            if (!sqlite3_complete(statement.constData())) continue;
            out.push_back(schemaStep(QString::fromUtf8(statement).trimmed()));
            statement.clear();
        }
        return out;
    }();
    return steps;
}

// About how many rows a table holds, read at once: its largest row number (no count reads them).
qint64 tableRows(const QSqlDatabase& db, const QString& table) {
    try {
        QSqlQuery q = Exec(db, QStringLiteral("SELECT max(rowid) FROM ") + table);
        return q.next() ? q.value(0).toLongLong() : 0;
    } catch (const RunError&) {
        return 0;  // a table without row numbers
    }
}

// Records the error in the ERR file under the log name, unless the ERR file holds it already: a
// start that meets what an earlier one met records it no more.
void recordOnce(const char* logName, const QString& description) {
    QFile err(basBase::gsErrFile);
    if (!basBase::gsErrFile.isEmpty() && err.open(QIODevice::ReadOnly) &&
        err.readAll().contains(platform::AnsiCodec::encode(description)))
        return;
    basBase::GuardSilent(logName, [&] { throw RunError(kErrProvider, description); });
}

}  // namespace

QString ViewSql(const QString& view, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return view;
    static const QRegularExpression head(
        QStringLiteral("^\\s*CREATE\\s+VIEW\\s+IF\\s+NOT\\s+EXISTS\\s+\\w+\\s+AS\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    for (const SchemaStep& step : localSchema()) {
        if (step.type != QLatin1String("view") || step.name.compare(view, Qt::CaseInsensitive) != 0) continue;
        QString select = step.body.mid(head.match(step.body).capturedLength()).trimmed();
        while (select.endsWith(';')) select.chop(1);
        return QLatin1Char('(') + select + QStringLiteral(") AS ") + view;
    }
    throw RunError(kErrProvider, QStringLiteral("The local schema declares no view ") + view);
}

QString TranslateForSQLite(const QString& sql, bool registered) {
    return SqliteRewrite(sql, registered).run();
}

void ApplyLocalSchema(const QSqlDatabase& db, const LongWorkNote& note) {
    sqlite3* h = sqliteHandle(db);
    if (!h) return;
    const std::vector<SchemaStep>& steps = localSchema();
    const bool readOnly = sqlite3_db_readonly(h, "main") == 1;
    const auto run = [h, &db](const QByteArray& sql) {
        throwIfLockedInAction(db);
        char* err = nullptr;
        const int rc = sqlite3_exec(h, sql.constData(), nullptr, nullptr, &err);
        if (rc == SQLITE_OK) return;
        const QString why = QString::fromUtf8(err ? err : sqlite3_errmsg(h));
        sqlite3_free(err);
        refuse(db, why, isLockCode(rc));
    };
    // Runs the steps in one transaction, begun (waiting for another program's lock up to the busy
    // time-out) only when there are any; a failure takes the transaction back and is thrown.
    const auto add = [&](const std::vector<const SchemaStep*>& missing) {
        if (missing.empty()) return;
        bool writing = false;
        try {
            run("BEGIN IMMEDIATE");
            writing = true;
            for (const SchemaStep* step : missing) {
                // a view or an index of an earlier schema is made again (neither holds rows of
                // its own)
                if (step->type == QLatin1String("view") || step->type == QLatin1String("index"))
                    run((QStringLiteral("DROP ") + step->type.toUpper() + QStringLiteral(" IF EXISTS ") +
                         step->name)
                            .toUtf8());
                run(step->sql.toUtf8());
            }
            run("COMMIT");
        } catch (...) {
            if (writing) sqlite3_exec(h, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    };
    const auto names = [](const std::vector<const SchemaStep*>& missing) {
        QStringList out;
        for (const SchemaStep* step : missing)
            out << (step->name.isEmpty() ? step->sql.simplified().left(60) : step->name);
        return out;
    };
    const QString file = dataSourceOf(db);
    QStringList leftOut;
    // The tables first: without them the file holds none of the program's rows. What is missing
    // is found by reads (no lock beyond the reader's), so nothing is written when nothing is.
    std::vector<const SchemaStep*> tables;
    for (const SchemaStep& step : steps)
        if (step.type == QLatin1String("table") && schemaStepMissing(db, step)) tables.push_back(&step);
    if (readOnly)
        leftOut << names(tables);
    else
        add(tables);
    // Then the indexes, views and seed rows, which no read needs (an index on a table just made
    // is found missing here).
    std::vector<const SchemaStep*> rest;
    qint64 indexedRows = 0;
    for (const SchemaStep& step : steps) {
        if (step.type == QLatin1String("table") || !schemaStepMissing(db, step)) continue;
        rest.push_back(&step);
        if (step.type == QLatin1String("index") && !step.table.isEmpty())
            indexedRows += tableRows(db, step.table);
    }
    if (readOnly) {
        leftOut << names(rest);
    } else if (!rest.empty()) {
        const bool long_ = note && indexedRows >= kLongIndexRows;
        if (long_)
            note(QStringLiteral("本機資料庫更新索引中 (") + basBase::FormatNum(double(indexedRows), "#,##0") +
                 QStringLiteral(" 筆), 請稍候: ") + file);
        try {
            add(rest);
        } catch (const LockError&) {
            if (long_) note(QString());
            throw;
        } catch (const RunError& e) {
            // the file is read as it is, by the program's own views; the next start tries again
            recordOnce("basADODB_ApplyLocalSchema",
                       QStringLiteral("本機資料庫的索引, 檢視與預設資料未能更新, 下次啟動再試: ") +
                           names(rest).join(QStringLiteral(", ")) + QStringLiteral(": ") + e.description() +
                           QStringLiteral(": ") + file);
        }
        if (long_) note(QString());
    }
    if (!leftOut.isEmpty())
        recordOnce("basADODB_ApplyLocalSchema", QStringLiteral("Read-only database, not added: ") +
                                                    leftOut.join(QStringLiteral(", ")) +
                                                    QStringLiteral(": ") + file);
}

bool OpenLocalDB(const LongWorkNote& note) {
    const QString folder = QFileInfo(basBase::gsIniFile).absolutePath();
    const QString local =
        basBase::ReadINI(basBase::gsIniFile, QStringLiteral("PARAM"), QStringLiteral("LocalDB"));
    const QString msg =
        basBase::ReadINI(basBase::gsIniFile, QStringLiteral("PARAM"), QStringLiteral("MsgDB"));
    return OpenLocalDB(local, msg, folder, kBusyTimeoutMs, note);
}

bool OpenLocalDB(const QString& localDB, const QString& msgDB, const QString& folder, int busyTimeoutMs,
                 const LongWorkNote& note) {
    static bool closeAtExit = false;
    if (!closeAtExit && QCoreApplication::instance()) {
        qAddPostRoutine(CloseLocalDB);
        closeAtExit = true;
    }
    CloseLocalDB();
    // Each open that fails here (a lock another program holds as the console starts, a server not
    // answering) is tried again when its connection is next needed, and so is the message
    // command's preparation.
    const bool opened = basBase::GuardSilent("basADODB_OpenLocalDB", [&] {
        gCNT.OpenBy(
            [=](Connection& cn) {
                openSetting(cn, kLocalName, localDB, folder, localDB.trimmed().isEmpty(), busyTimeoutMs,
                            note);
            },
            settingSql(localDB));
    });
    basBase::GuardSilent("basADODB_OpenMsgDB", [&] {
        if (msgDB.trimmed().isEmpty()) {
            // gCNT's own database: open when gCNT is (whose failure is reported above)
            gMsgDB.OpenBy(
                [](Connection& cn) {
                    gCNT.Need();
                    cn.Attach(kLocalName, gCNT.Kind(), false);
                },
                gCNT.Sql(), opened);
            if (!opened) return;
        } else {
            gMsgDB.OpenBy(
                [=](Connection& cn) { openSetting(cn, kMsgName, msgDB, folder, false, busyTimeoutMs); },
                settingSql(msgDB));
        }
        prepareMsgCmd();
    });
    return opened;
}

void CloseLocalDB() {
    delete gMsgCmd;
    gMsgCmd = nullptr;
    gMsgRS = QSqlRecord();
    gMsgDB.Close();
    gCNT.Close();
}

// ---- statements

namespace {

// The rows of a statement whose first row was fetched when it ran, handed on as if none had been
// read yet. SQLite's own driver takes the first row as it runs a statement, so a lock held past
// the busy time-out fails the statement; through ODBC (the SQLite ODBC driver's step reader) the
// lock comes at the first fetch, where a reader would take it as the end of the rows.
class FirstRowFetched : public QSqlResult {
  public:
    FirstRowFetched(QSqlQuery q, bool hasRow) : QSqlResult(q.driver()), m_q(std::move(q)), m_pending(hasRow) {
        setQuery(m_q.lastQuery());
        setForwardOnly(true);
        setSelect(true);
        setActive(true);
    }
    QVariant handle() const override { return m_q.result() ? m_q.result()->handle() : QVariant(); }

  protected:
    QVariant data(int i) override { return m_q.value(i); }
    bool isNull(int i) override { return m_q.isNull(i); }
    bool reset(const QString&) override { return false; }
    bool fetch(int i) override {
        while (at() < i)
            if (!fetchNext()) return false;
        return at() == i;
    }
    bool fetchFirst() override { return at() == QSql::BeforeFirstRow && fetchNext(); }
    bool fetchNext() override {
        if (m_pending) {
            m_pending = false;
        } else if (at() == QSql::BeforeFirstRow || !m_q.next()) {
            if (m_q.lastError().isValid()) setLastError(m_q.lastError());
            return false;
        }
        setAt(at() == QSql::BeforeFirstRow ? 0 : at() + 1);
        return true;
    }
    bool fetchLast() override {
        while (fetchNext()) {
        }
        return false;
    }
    int size() override { return -1; }
    int numRowsAffected() override { return m_q.numRowsAffected(); }
    // The columns, without values: a value asked for by its column's name looks its column up
    // here. The statement's own record() reads every value of the row it stands on (through ODBC
    // one SQLGetData each), so it is taken once and kept without them.
    QSqlRecord record() const override {
        if (!m_columns) {
            m_columns = m_q.record();
            m_columns->clearValues();
        }
        return *m_columns;
    }
    QVariant lastInsertId() const override { return m_q.lastInsertId(); }
    void detachFromResultSet() override { m_q.finish(); }

  private:
    QSqlQuery m_q;
    bool m_pending;
    mutable std::optional<QSqlRecord> m_columns;
};

}  // namespace

QSqlQuery Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    if (!db.isValid() || !db.isOpen()) throwClosed();
    throwIfLockedInAction(db);
    const QString text = statementFor(db, sql);
    const bool native = sqliteHandle(db) != nullptr;
    QSqlQuery q(db);
    bool hasRow = false;
    bool first = true;
    const auto attempt = [&] {
        if (!first) q = QSqlQuery(db);  // a statement run again starts afresh
        first = false;
        q.setForwardOnly(true);
        bool ok;
        if (values.isEmpty()) {
            ok = q.exec(text);
        } else {
            ok = q.prepare(text);
            for (const QVariant& v : values) q.addBindValue(v);
            ok = ok && q.exec();
        }
        if (!ok || native || !q.isSelect()) return ok;
        // Through ODBC the first row is fetched here, as SQLite's own driver does: a fetch the
        // driver refuses fails the statement.
        hasRow = q.next();
        return hasRow || !q.lastError().isValid();
    };
    if (!runForTheLockWait(db, attempt, [&] { return q.lastError(); })) refuse(db, q.lastError());
    if (native || !q.isSelect()) return q;
    return QSqlQuery(new FirstRowFetched(std::move(q), hasRow));
}

QSqlQuery Exec(const QString& sql, const QVariantList& values) {
    gCNT.Need();
    return Exec(gCNT.Database(), sql, values);
}

QSqlQuery RunSQL(const QString& sql) {
    gvSQL = sql;
    return Exec(gvSQL);
}

QVariant DateValue(const Connection& cn, const QDateTime& when) {
    if (cn.Sql() == SqlKind::SQLite) return basBase::FormatDate(when, QStringLiteral("YYYY/MM/DD HH:NN:SS"));
    return when;
}

QVariant NowValue(const Connection& cn) {
    QDateTime t = platform::ui().now();
    return DateValue(cn, t.isValid() ? t : QDateTime::currentDateTime());
}

// ---- lookups

QString NoText(const QString& prefix, long number) {
    if (number <= 999) {
        // the magnitude as unsigned, so that the least number of its kind has one too
        const qulonglong magnitude = number < 0 ? 0ULL - qulonglong(number) : qulonglong(number);
        const QString digits = QString::number(magnitude).rightJustified(3, '0');
        return prefix + (number < 0 ? QStringLiteral("--") : QStringLiteral("-")) + digits;
    }
    return prefix + QString::number(number).rightJustified(4, '0');
}

bool getParamValue(const QString& paramID, QString& value) {
    bool ok = false;
    const bool ran = basBase::GuardSilent("getParamValue", [&] {
        QSqlQuery rs =
            RunSQL(QStringLiteral("Select * ") + QStringLiteral(" from xxPARAM") + QStringLiteral(" WHERE ") +
                   SameText(QStringLiteral("ParamID"), QuotStr(paramID)));
        if (rs.next()) {
            value = basBase::StoreText(rs.value(QStringLiteral("ParamValue")));
            ok = !value.isEmpty();
        }
    });
    return ran && ok;
}

namespace {

// A quoted text literal, as QuotStr makes it: quotes at both ends, every one inside doubled.
bool isTextLiteral(const QString& s) {
    if (s.size() < 2 || s.front() != '\'' || s.back() != '\'') return false;
    for (qsizetype i = 1; i + 1 < s.size(); ++i) {
        if (s[i] != '\'') continue;
        if (i + 2 >= s.size() || s[i + 1] != '\'') return false;
        ++i;
    }
    return true;
}

// A column, with or without its table's name: what an index can serve.
bool isColumn(const QString& s) {
    // one or two names joined by a dot, each a letter or "_" and then letters, digits or "_"
    const auto letter = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
    };
    const auto digit = [](QChar c) { return c >= u'0' && c <= u'9'; };
    int names = 0;
    qsizetype i = 0;
    while (true) {
        if (i >= s.size() || !letter(s[i])) return false;
        ++names;
        for (++i; i < s.size() && (letter(s[i]) || digit(s[i])); ++i) {
        }
        if (i == s.size()) return true;
        if (s[i] != u'.' || names == 2) return false;
        ++i;
    }
}

// An operand as it stands inside a comparison: a column, a literal or "?" as it is, any other
// expression in brackets.
QString operand(const QString& s) {
    return isTextLiteral(s) || isColumn(s) || s == QLatin1String("?")
               ? s
               : QLatin1Char('(') + s + QLatin1Char(')');
}

// The arguments of s where s is one call of the function name (any letter case), whole: "name("
// and its own closing bracket at the end; split at the commas outside brackets and quoted texts.
// A name "" takes s in brackets as one call. Else nothing.
std::optional<QStringList> callArguments(const QString& s, QLatin1String name) {
    if (!s.startsWith(name, Qt::CaseInsensitive) || s.size() < name.size() + 2 || s[name.size()] != u'(' ||
        s.back() != u')')
        return std::nullopt;
    QStringList args;
    qsizetype from = name.size() + 1;
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = name.size(); i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\'') quoted = !quoted;
        if (quoted) continue;
        if (c == u'(') ++depth;
        if (c == u',' && depth == 1) {
            args << s.mid(from, i - from).trimmed();
            from = i + 1;
        }
        if (c == u')' && --depth == 0) {
            if (i + 1 != s.size()) return std::nullopt;
            args << s.mid(from, i - from).trimmed();
            return args;
        }
    }
    return std::nullopt;
}

// Whether s is rtrim() of one argument (with two, it drops other characters than blanks).
bool isRtrimCall(const QString& s) {
    const auto args = callArguments(s, QLatin1String("rtrim"));
    return args && args->size() == 1;
}

// Whether an expression's text ends in no blank whatever its operands hold: rtrim(x), or the last
// n characters of rtrim(x) (Right(RTrim(x), n) with n a number), in brackets or not.
bool endsUnblanked(QString s) {
    s = s.trimmed();
    for (auto inner = callArguments(s, QLatin1String("")); inner && inner->size() == 1;
         inner = callArguments(s, QLatin1String("")))
        s = inner->front();
    if (isRtrimCall(s)) return true;
    const auto args = callArguments(s, QLatin1String("right"));
    bool number = false;
    if (args && args->size() == 2) args->back().toInt(&number);
    return number && isRtrimCall(args->front());
}

// The text of b without its trailing blanks, as SQL: a quoted literal cut short, an expression
// that ends in no blank as it is, any other operand through rtrim(). SQLite's rtrim() and the
// RTRIM collation drop the same blanks (U+0020 alone).
QString bare(const QString& b) {
    if (!isTextLiteral(b)) return endsUnblanked(b) ? b : QStringLiteral("rtrim(") + b + QLatin1Char(')');
    QString t = b.chopped(1);
    while (t.size() > 1 && t.endsWith(' ')) t.chop(1);
    return t + QLatin1Char('\'');
}

// The first text after every text that begins with b's text without its trailing blanks (the
// same and "!": a blank sorts before "!"), as SQL.
QString after(const QString& b) {
    const QString x = bare(b);
    return isTextLiteral(b) ? x.chopped(1) + QStringLiteral("!'") : x + QStringLiteral(" || '!'");
}

// The comparison of two store texts: each without its trailing blanks, compared character by
// character. Equal texts are then the same characters whatever plan SQLite takes: an automatic
// index, or a Bloom filter in front of an index, built for the comparison holds them as they are
// compared, which on Debian's SQLite 3.40 is not so for a comparison under the RTRIM collation
// (its Bloom filters tell "1 " from "1" and lose the rows).
QString compared(const QString& x, const char* op, const QString& y) {
    return bare(x) + QLatin1String(op) + bare(y);
}

// "column >= from AND column < to AND " for a column ("" for any other expression): a range an
// index on the column finds; and the same range under the RTRIM collation, which an index that
// compares the column so finds (a store file keeping CHAR columns has such indexes). Both are
// implied by the comparison they stand beside, so neither changes a read's answer; a range finds
// its rows without the Bloom filter that an equality under RTRIM may be given. The second is left
// out where withRtrim is false: on a file that holds no index comparing its keys under RTRIM,
// where it would only be tested again on every row found, for a value bound to "?", so that a
// statement keeps the marks its caller binds, and beside comparisons made under RTRIM themselves.
QString indexRange(const QString& column, const QString& from, const QString& to, bool withRtrim) {
    if (!isColumn(column)) return QString();
    const QString range = column + QStringLiteral(" >= ") + from + QStringLiteral(" AND ") + column +
                          QStringLiteral(" < ") + to + QStringLiteral(" AND ");
    if (!withRtrim) return range;
    const QString rtrimTo = isTextLiteral(to) ? to : QLatin1Char('(') + to + QLatin1Char(')');
    return range + column + QStringLiteral(" >= ") + from + QStringLiteral(" COLLATE RTRIM AND ") + column +
           QStringLiteral(" < ") + rtrimTo + QStringLiteral(" COLLATE RTRIM AND ");
}

// The range of the texts that begin with b's text without its trailing blanks, among them every
// text equal to it but for trailing blanks.
QString rangeOf(const QString& column, const QString& b, const Connection& cn) {
    return indexRange(column, bare(b), after(b), b != QLatin1String("?") && RtrimKeyed(cn));
}

}  // namespace

QString SameText(const QString& a, const QString& b, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return a + QStringLiteral(" = ") + b;
    // a literal stands on the right, so that the column on the left takes the range
    if (isTextLiteral(a) && !isTextLiteral(b)) return SameText(b, a, cn);
    const QString x = operand(a), y = operand(b);
    QString ranges = rangeOf(x, y, cn);
    if (!isTextLiteral(y)) ranges += rangeOf(y, x, cn);
    return QLatin1Char('(') + ranges + compared(x, " = ", y) + QLatin1Char(')');
}

QString SameTextInOneTable(const QString& a, const QString& b, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return a + QStringLiteral(" = ") + b;
    if (isTextLiteral(a) && !isTextLiteral(b)) return SameTextInOneTable(b, a, cn);
    const QString x = operand(a);
    if (!isColumn(x) || !isTextLiteral(b)) return SameText(a, b, cn);
    // A read of one table builds no automatic index and no Bloom filter, so the equality holds
    // under the RTRIM collation in every plan; an index that compares the column under RTRIM finds
    // the rows by it, one that compares every character by the range beside it.
    return QLatin1Char('(') + indexRange(x, bare(b), after(b), false) + x +
           QStringLiteral(" COLLATE RTRIM = ") + bare(b) + QLatin1Char(')');
}

QString SameTextBeside(const QString& a, const QString& b, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return a + QStringLiteral(" = ") + b;
    return QLatin1Char('(') + compared(operand(a), " = ", operand(b)) + QLatin1Char(')');
}

QString SameTextSifted(const QString& a, const QString& b, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return a + QStringLiteral(" = ") + b;
    if (!isColumn(a) || !isTextLiteral(b)) return SameTextBeside(a, b, cn);
    // "+" keeps the column out of every index, so that no plan builds an index or a Bloom filter
    // for the comparison, which then holds under the RTRIM collation. Every text equal to b's but
    // for trailing blanks begins with b's text without them, so it sorts at or after it, whether a
    // declares BINARY, NOCASE or RTRIM: a comparison of the column as stored settles the rows
    // before it at once, and only the rest call the collation. Beside "" every text sorts at or
    // after it, and one comparison settles each row.
    const QString x = bare(b);
    const QString same = QStringLiteral("+") + a + QStringLiteral(" COLLATE RTRIM = ") + x;
    if (x == QLatin1String("''")) return QLatin1Char('(') + same + QLatin1Char(')');
    return QStringLiteral("(+") + a + QStringLiteral(" >= ") + x + QStringLiteral(" AND ") + same +
           QLatin1Char(')');
}

QString SameTextFound(const QString& a, const QString& b, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return a + QStringLiteral(" = ") + b;
    const QString x = operand(a), y = operand(b);
    return QLatin1Char('(') + rangeOf(x, y, cn) + compared(x, " = ", y) + QLatin1Char(')');
}

QString OtherText(const QString& a, const QString& b, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return a + QStringLiteral(" <> ") + b;
    if (isTextLiteral(a) && !isTextLiteral(b)) return OtherText(b, a, cn);
    // Under the RTRIM collation, given on the left so that it holds whatever collation either side
    // declares: an inequality finds no rows through an index, so no plan builds an index or a
    // Bloom filter for it, and each row costs one call of the collation.
    const QString y = isTextLiteral(b) ? bare(b) : operand(b);
    return operand(a) + QStringLiteral(" COLLATE RTRIM <> ") + y;
}

QString TextIn(const QString& a, const QStringList& b, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return a + QStringLiteral(" IN (") + b.join(QStringLiteral(", ")) + ')';
    QStringList texts;
    for (const QString& t : b) texts << bare(t);
    return bare(operand(a)) + QStringLiteral(" IN (") + texts.join(QStringLiteral(", ")) + ')';
}

QString TextBetween(const QString& a, const QString& from, const QString& to, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite)
        return a + QStringLiteral(" >= ") + from + QStringLiteral(" AND ") + a + QStringLiteral(" <= ") + to;
    // The bounds are compared under RTRIM (a range is given no Bloom filter, so the collation holds
    // in every plan), which costs less a row than rtrim() and which an index that compares the
    // column so serves.
    const QString x = operand(a);
    return QLatin1Char('(') + indexRange(x, bare(from), after(to), false) + x + QStringLiteral(" >= ") +
           from + QStringLiteral(" COLLATE RTRIM AND ") + x + QStringLiteral(" <= ") + to +
           QStringLiteral(" COLLATE RTRIM)");
}

QString SameDate(const QString& a, const QString& b, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return a + QStringLiteral(" = ") + b;
    const QString x = operand(a), y = operand(b);
    if (!RtrimKeyed(cn)) return x + QStringLiteral(" = ") + y;
    return QLatin1Char('(') + x + QStringLiteral(" = ") + y + QStringLiteral(" AND ") + x +
           QStringLiteral(" = ") + y + QStringLiteral(" COLLATE RTRIM)");
}

QString DateBetween(const QString& a, const QString& from, const QString& to, const Connection& cn) {
    const QString x = cn.Sql() == SqlKind::SQLite ? operand(a) : a;
    QString sql =
        x + QStringLiteral(" >= ") + from + QStringLiteral(" AND ") + x + QStringLiteral(" <= ") + to;
    if (cn.Sql() != SqlKind::SQLite || !RtrimKeyed(cn)) return sql;
    return QLatin1Char('(') + sql + QStringLiteral(" AND ") + x + QStringLiteral(" >= ") + from +
           QStringLiteral(" COLLATE RTRIM AND ") + x + QStringLiteral(" <= ") + to +
           QStringLiteral(" COLLATE RTRIM)");
}

QString TextRead(const QString& column, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return column;
    return bare(column) + QStringLiteral(" AS ") + column.section(QLatin1Char('.'), -1);
}

QString TextKey(const QString& column, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return column;
    return operand(column) + QStringLiteral(" COLLATE RTRIM");
}

QString StoredKey(const QString& column, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite) return column;
    return operand(column) + QStringLiteral(" COLLATE BINARY");
}

QString TextKeys(const QStringList& columns, const Connection& cn) {
    QStringList keys;
    keys.reserve(columns.size());
    for (const QString& c : columns) keys << TextKey(c, cn);
    return keys.join(QStringLiteral(", "));
}

namespace {

// A UTF-16 unit placed so that units compare as the code points they belong to, and so as
// SQLite compares its UTF-8: the surrogates of the characters beyond U+FFFF after U+E000-U+FFFF.
char16_t codePointRank(char16_t u) {
    if (u < 0xD800) return u;
    return u >= 0xE000 ? char16_t(u - 0x800) : char16_t(u + 0x2000);
}

// A key of a row as SQLite's RTRIM collation orders it: NULL before every text, texts character
// by character without their trailing blanks (U+0020 alone, as the collation drops them); any
// other value (a number, bytes) has a place SQLite alone decides.
struct OrderKey {
    enum Kind { Null, Text, Other } kind = Other;
    std::u16string text;

    void setText(const char16_t* units, qsizetype n) {
        while (n > 0 && units[n - 1] == u' ') --n;
        kind = Text;
        text.assign(units, size_t(n));
    }
    // The key in the column of the row rs stands on: read from the SQLite statement st where the
    // query has one (the text the driver has already taken, with no value made for it), else from
    // the row's value.
    void read(const QSqlQuery& rs, sqlite3_stmt* st, int column) {
        if (st) {
            sqlite3_value* v = sqlite3_column_value(st, column);
            switch (sqlite3_value_type(v)) {
                case SQLITE_NULL:
                    kind = Null;
                    return;
                case SQLITE_TEXT:
                    setText(static_cast<const char16_t*>(sqlite3_value_text16(v)),
                            sqlite3_value_bytes16(v) / 2);
                    return;
                default:
                    kind = Other;
                    return;
            }
        }
        const QVariant v = rs.value(column);
        if (v.isNull()) {
            kind = Null;
        } else if (v.metaType().id() == QMetaType::QString) {
            const QString& t = *static_cast<const QString*>(v.constData());
            setText(reinterpret_cast<const char16_t*>(t.utf16()), t.size());
        } else {
            kind = Other;
        }
    }
};

// The order of two keys: below zero, zero or above; nullopt where either has no known place.
std::optional<int> compareKeys(const OrderKey& a, const OrderKey& b) {
    if (a.kind == OrderKey::Other || b.kind == OrderKey::Other) return std::nullopt;
    if (a.kind != b.kind) return a.kind == OrderKey::Null ? -1 : 1;
    const size_t n = std::min(a.text.size(), b.text.size());
    for (size_t i = 0; i < n; ++i)
        if (a.text[i] != b.text[i]) return codePointRank(a.text[i]) < codePointRank(b.text[i]) ? -1 : 1;
    return a.text.size() < b.text.size() ? -1 : a.text.size() > b.text.size() ? 1 : 0;
}

// The SQLite statement of a query of SQLite's own driver; null for any other query.
sqlite3_stmt* sqliteStatement(const QSqlQuery& rs) {
    const QVariant h = rs.result() ? rs.result()->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), "sqlite3_stmt*") != 0) return nullptr;
    return *static_cast<sqlite3_stmt* const*>(h.constData());
}

}  // namespace

TextOrderedRead OrderedByText(const QString& select, const QStringList& columns, const Connection& cn) {
    TextOrderedRead read;
    read.inTextOrder = select + QStringLiteral(" ORDER BY ") + TextKeys(columns, cn);
    for (const QString& c : columns) read.keys << c.section(QLatin1Char('.'), -1);
    // On a file whose indexes compare their keys under RTRIM they give the comparisons' order.
    if (cn.Sql() == SqlKind::SQLite && !RtrimKeyed(cn))
        read.inFileOrder = select + QStringLiteral(" ORDER BY ") + columns.join(QStringLiteral(", "));
    return read;
}

void RunInTextOrder(const TextOrderedRead& read, const std::function<void()>& begin,
                    const std::function<void(const QSqlQuery&)>& take) {
    if (!read.inFileOrder.isEmpty()) {
        QSqlQuery rs = RunSQL(read.inFileOrder);
        const QSqlRecord columns = rs.record();
        std::vector<int> at;
        for (const QString& key : read.keys) at.push_back(columns.indexOf(key));
        bool inOrder = std::find(at.begin(), at.end(), -1) == at.end();
        std::vector<OrderKey> last(at.size()), now(at.size());
        // whether the row's keys come at or after the last row's (the first row's after its own:
        // keys that are texts or NULL)
        const auto follows = [&] {
            for (size_t k = 0; k < at.size(); ++k) {
                const std::optional<int> order = compareKeys(last[k], now[k]);
                if (!order || *order > 0) return false;
                if (*order < 0) return true;
            }
            return true;
        };
        sqlite3_stmt* const st = sqliteStatement(rs);
        begin();
        for (bool first = true; inOrder && rs.next(); first = false) {
            for (size_t k = 0; k < at.size(); ++k) now[k].read(rs, st, at[k]);
            if (first) last = now;
            inOrder = follows();
            if (!inOrder) break;
            take(rs);
            last.swap(now);
        }
        if (inOrder) return;
    }
    QSqlQuery rs = RunSQL(read.inTextOrder);
    begin();
    while (rs.next()) take(rs);
}

namespace {

// The local schema's indexes: each name (in small letters) with its definition as SQLite keeps it.
const QHash<QString, QString>& schemaIndexes() {
    static const QHash<QString, QString> indexes = [] {
        QHash<QString, QString> out;
        for (const SchemaStep& step : localSchema())
            if (step.type == QLatin1String("index"))
                out.insert(step.name.toLower(), definitionText(step.body));
        return out;
    }();
    return indexes;
}

// An index's definition as SQLite keeps it, its keys compared under RTRIM taken as they are
// compared by their own column: the keys of an index of a store file that keeps CHAR columns.
QString withoutRtrimKeys(const QString& definition) {
    static const QRegularExpression rtrimKey(QStringLiteral("\\s+COLLATE\\s+RTRIM\\b(?=\\s*[,)])"),
                                             QRegularExpression::CaseInsensitiveOption);
    return QString(definition).remove(rtrimKey);
}

// What an open's one reading of the file's indexes finds, kept on the connection's driver: the
// names (in small letters) of the local schema's indexes that the file holds as the schema defines
// them, or with keys compared under RTRIM where the schema's compare every character; whether any
// index of the file compares a key under RTRIM; and every index's name and definition, each pair
// one text with a line end between them.
constexpr const char* kSchemaIndexesProperty = "hxSchemaIndexes";
constexpr const char* kRtrimKeysProperty = "hxRtrimKeys";
constexpr const char* kFileIndexesProperty = "hxFileIndexes";

QStringList schemaIndexesHeld(const QSqlDatabase& db) {
    QSqlDriver* driver = db.driver();
    const QVariant kept = driver->property(kSchemaIndexesProperty);
    if (kept.isValid()) return kept.toStringList();
    QStringList held, all;
    bool rtrimKeys = false;
    QSqlQuery q = Exec(db, QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index'"));
    while (q.next()) {
        const QString name = q.value(0).toString().toLower();
        const QString definition = definitionText(q.value(1).toString());
        all << q.value(0).toString() + QLatin1Char('\n') + definition;
        const QString withoutRtrim = withoutRtrimKeys(definition);
        rtrimKeys = rtrimKeys || withoutRtrim != definition;
        const auto schema = schemaIndexes().constFind(name);
        if (schema != schemaIndexes().cend() && withoutRtrim == *schema) held << name;
    }
    driver->setProperty(kRtrimKeysProperty, rtrimKeys);
    driver->setProperty(kFileIndexesProperty, all);
    driver->setProperty(kSchemaIndexesProperty, held);
    return held;
}

// Whether an index's definition is one on the table (no partial index) whose keys begin with the
// columns, each compared under any collation.
bool keysBeginWith(const QString& definition, const QString& table, const QStringList& columns) {
    static const QRegularExpression on(
        QStringLiteral("\\bON\\s+[\"`\\[]?(\\w+)[\"`\\]]?\\s*\\((.*)\\)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression key(
        QStringLiteral("^[\"`\\[]?(\\w+)[\"`\\]]?(\\s+COLLATE\\s+\\w+)?(\\s+(ASC|DESC))?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = on.match(definition);
    if (!m.hasMatch() || m.captured(1).compare(table, Qt::CaseInsensitive) != 0) return false;
    const QStringList keys = m.captured(2).split(QLatin1Char(','));
    if (keys.size() < columns.size()) return false;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QRegularExpressionMatch k = key.match(keys[i].trimmed());
        if (!k.hasMatch() || k.captured(1).compare(columns[i], Qt::CaseInsensitive) != 0) return false;
    }
    return true;
}

}  // namespace

bool RtrimKeyed(const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite || !cn.IsOpen()) return false;
    try {
        const QSqlDatabase db = cn.Database();
        schemaIndexesHeld(db);
        return db.driver()->property(kRtrimKeysProperty).toBool();
    } catch (const RunError&) {
        return false;  // the file's indexes cannot be read now: the comparisons are built as they are
    }
}

QString IndexedBy(const QString& index, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite || !cn.IsOpen()) return QString();
    try {
        if (!schemaIndexesHeld(cn.Database()).contains(index.toLower())) return QString();
    } catch (const RunError&) {
        return QString();  // the file's indexes cannot be read now: the statement names none
    }
    return QStringLiteral(" INDEXED BY ") + index;
}

QString IndexedByKeys(const QString& table, const QStringList& columns, const QString& where,
                      const QString& fallback, const Connection& cn) {
    if (cn.Sql() != SqlKind::SQLite || !cn.IsOpen()) return QString();
    const QSqlDatabase db = cn.Database();
    QStringList indexes;
    try {
        schemaIndexesHeld(db);
        indexes = db.driver()->property(kFileIndexesProperty).toStringList();
    } catch (const RunError&) {
        return QString();  // the file's indexes cannot be read now: the statement names none
    }
    for (const QString& index : indexes) {
        const QString name = index.section(QLatin1Char('\n'), 0, 0);
        if (!keysBeginWith(index.section(QLatin1Char('\n'), 1), table, columns)) continue;
        // the index serves the condition as the file declares its columns: its plan searches the
        // index by the first column
        const QString searched =
            QStringLiteral("USING INDEX ") + name + QStringLiteral(" (") + columns.front();
        try {
            QSqlQuery plan =
                Exec(db, QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM ") + table +
                             QStringLiteral(" INDEXED BY ") + name + QStringLiteral(" WHERE ") + where);
            bool served = false;
            while (plan.next()) served = served || plan.value(3).toString().contains(searched);
            if (served) return QStringLiteral(" INDEXED BY ") + name;
        } catch (const LockError&) {
            throw;
        } catch (const RunError&) {
            // a plan without it ("no query solution"): the next one
        }
    }
    return IndexedBy(fallback, cn);
}

bool getCodeDscp(const QString& codeType, const QString& code, QString& dscp) {
    bool ok = false;
    const bool ran = basBase::Guard("getCodeDscp", [&] {
        QSqlQuery rs =
            RunSQL(QStringLiteral("Select * ") + QStringLiteral(" from xxCODE ") + QStringLiteral(" WHERE ") +
                   SameText(QStringLiteral("CodeType"), QuotStr(codeType)) + QStringLiteral("   AND ") +
                   SameText(QStringLiteral("Code"), QuotStr(code)));
        if (rs.next()) {
            dscp = basBase::StoreText(rs.value(QStringLiteral("Dscp")));
            ok = true;
        }
    });
    return ran && ok;
}

bool getNoMDB(const QVariant& noCode, const QVariant& noBy, long& number, QString* noText) {
    return GuardLocalValue("getNoMDB", false, [&] {
        gCNT.Need();
        // On an SQLite file NoNext is read as its text too: through the SQLite ODBC driver a
        // column declared INTEGER comes cut to 32 bits, and a float in it to its leading digits.
        const bool sqlite = gCNT.Sql() == SqlKind::SQLite;
        gvSQL = QStringLiteral("Select * ") +
                (sqlite ? QStringLiteral(", CAST(NoNext AS TEXT) AS NoNextText ") : QString()) +
                QStringLiteral("From xxNO") + QStringLiteral(" Where ") +
                SameText(QStringLiteral("NoCode"), basBase::QuotStrVar(noCode).toString()) +
                QStringLiteral("   And ") +
                SameText(QStringLiteral("NoBy"), basBase::QuotStrVar(noBy).toString());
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
            const QVariant stored =
                rs.value(sqlite ? QStringLiteral("NoNextText") : QStringLiteral("NoNext"));
            const QString code = rs.value(QStringLiteral("NoCode")).toString();
            const QString by = rs.value(QStringLiteral("NoBy")).toString();
            rs.finish();
            // The stored number as a whole number: one past its kind, or one that has no next
            // number in it, is Overflow naming the file and the field, and nothing is drawn.
            number = basBase::NameOverflow(QStringLiteral("xxNO NoNext"), [&] {
                // a whole number's text exactly, past 2^53 too
                bool whole = false;
                const qlonglong w = stored.toString().trimmed().toLongLong(&whole);
                const long n = basBase::WholeOf<long>(whole ? QVariant(w) : stored);
                if (n == std::numeric_limits<long>::max()) RaiseOverflow();
                return n;
            });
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
    return GuardLocalValue("getNoNext", false, [&] {
        gCNT.Need();
        if (gCNT.Sql() != SqlKind::Server)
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
        const long no = basBase::NameOverflow(QStringLiteral("@pNoNext"),
                                              [&] { return basBase::WholeOf<long>(rs.value(1)); });
        noText = text;
        if (number) *number = no;
        return true;
    });
}

bool DrawNo(const QVariant& noCode, const QVariant& noBy, long& number, QString* noText) {
    if (gCNT.Sql() == SqlKind::Server && gCNT.IsOpen()) {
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
