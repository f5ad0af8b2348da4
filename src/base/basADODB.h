#pragma once
// Module basADODB: the shared local database connection gCNT, the message database, and the
// lookups on them (parameters, codes, running numbers, the audit log, message texts).
//
// gCNT is opened at start-up from the settings file ([PARAM] LocalDB): empty means the SQLite
// file HX60KW.db in the program folder, created when missing; "ODBC:" followed by a connection
// string (a data source's name alone, "DSN=NAME;...", or "Driver=...;...") opens that data source
// through the ODBC driver, with a login that waits at most the busy time-out; an SQLite file
// reached through the SQLite ODBC driver waits as long for a lock and is never created; any other
// value names an existing SQLite file. The message database ([PARAM] MsgDB) takes the same forms
// and is gCNT's own database when empty. A database that cannot be opened leaves its connection
// closed, and every lookup on it takes its failure path.
//
// gCNT keeps its own SQL dialect, taken from the database the driver reports (never from the
// driver's name). On SQLite through its own driver, statements are translated before they are
// prepared (TranslateForSQLite) and the functions the system's statements call are registered on
// the connection (OpenSQLite); on an SQLite file reached through ODBC the same calls are rewritten
// to SQLite's own functions (TranslateForSQLite with registered false); any other database (a
// store's SQL Server) gets every statement as written.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

#include "base/Guard.h"
#include "base/NumText.h"
#include "base/basBase.h"

namespace basADODB {

enum class DbKind { Closed, SQLite, Odbc };

// The SQL a database takes: SQLite's (its own driver or ODBC), or a store server's (as written).
enum class SqlKind { SQLite, Server };
// The database behind an open Qt connection as its driver reports it: QSqlDriver::dbmsType(), and
// through ODBC, where the driver names no known kind, the DBMS name the ODBC driver gives.
SqlKind SqlKindOf(const QSqlDatabase& db);

// The run-time error of a statement, or of an open, that another program's lock on an SQLite file
// kept from running within the busy time-out (SQLite's "database is locked" or "database table is
// locked", through its own driver or through ODBC). Its description is the database's reason, then
// ": " and the file or data source.
class LockError : public RunError {
  public:
    LockError(const QString& reason, const QString& where);
    const QString& reason() const { return m_reason; }
    const QString& where() const { return m_where; }

  private:
    QString m_reason, m_where;
};

// One named Qt Sql connection and its kind.
//
// A connection opened by OpenBy keeps how it is opened: when that fails (another program's lock
// on the file at start, a server that does not answer, a file that is no database), the open is
// tried again when the connection is next needed (IsOpen, Need), until Close; once an action
// (platform/Actions.h) has seen it fail, the action's other uses fail at once with the same
// error, so that no action waits for a lock or a server more than once, and the next action
// (also a user's click in a box the failed action shows) tries again. Outside any action each
// use tries. A statement is held to the same rule (Exec): once one has failed on a lock, every
// later statement of the action on that database fails at once with its LockError.
class Connection {
  public:
    // Open now, or opened again now where an open is waiting to be tried again.
    bool IsOpen() const;
    // The same, but a connection that cannot be opened is a run-time error: the reason its open
    // failed (naming the file or data source), or that the connection is closed.
    void Need() const;
    // How often its open has been tried since OpenBy.
    int OpensTried() const { return m_tries; }
    DbKind Kind() const { return IsOpen() ? m_kind : DbKind::Closed; }
    // The SQL its database takes (SqlKindOf); while an open waits to be tried again, the SQL of the
    // database it leads to as far as the setting tells; Server while closed.
    SqlKind Sql() const;
    const QString& ConnectionName() const { return m_name; }
    // The Qt connection; not valid while closed.
    QSqlDatabase Database() const;
    // Date literals in single quotes; the current time through getDate() (native on SQL Server,
    // registered on SQLite).
    basBase::SqlDialect Dialect() const;
    // The connection's data source: the SQLite file's path, or the ODBC data source name (its DSN,
    // else its server); never the whole connection text, which may hold a password. A run-time
    // error while the connection is closed.
    QString DataSource() const;
    // The same while the connection is open now, else "": nothing is opened for it.
    QString DataSourceNow() const;
    // Takes over an opened Qt connection (owned: closed and removed by Close).
    void Attach(const QString& connectionName, DbKind kind, bool owned = true);
    // Opens the connection by open (which Attaches it, or throws RunError saying why and where):
    // now (unless now is false; a failure is thrown) and, while it is not open, again whenever the
    // connection is needed. expected is the SQL of the database it leads to while it is not open.
    void OpenBy(std::function<void(Connection&)> open, SqlKind expected, bool now = true);
    // Closes it; an open that failed is not tried again.
    void Close();

  private:
    bool isOpenNow() const;
    void tryOpen() const;

    QString m_name;
    DbKind m_kind = DbKind::Closed;
    bool m_owned = false;
    // the open tried again while the connection is closed, why it failed last and in which action
    std::function<void(Connection&)> m_open;
    SqlKind m_expected = SqlKind::Server;
    mutable std::exception_ptr m_failure;  // a RunError (a LockError where a lock kept it from opening)
    mutable quint64 m_failedIn = 0;
    mutable int m_tries = 0;
};

// One "key=value" of an ODBC connection text.
struct OdbcPair {
    QString key, value;
    bool is(const char* name) const;  // the key, in any letter case
    bool operator==(const OdbcPair&) const = default;
};
// The pairs of an ODBC connection text, as the driver manager is to read them. Pairs are
// "key=value" parted by ";". Blanks around a key and around a value not in braces are no part of
// them ("Driver = SQLite3" names the driver SQLite3; the driver manager itself would take "Driver "
// for another key). A value in braces, "{" the first thing after "=" and its blanks, runs to the
// "}" that no other "}" follows ("}}" is one "}") and may hold ";" and blanks. A text without "=",
// or a first part without "=", is the name of a data source (DSN). As the driver manager takes
// them: of DSN and DRIVER or FILEDSN the kind given first counts and the others are left out; a
// key given twice (in any letter case) has its last value, in the place of its first.
std::vector<OdbcPair> ReadOdbcText(const QString& connectionText);
// The pairs the driver manager takes of pairs written in this order: of DSN and DRIVER or FILEDSN
// the kind given first (the others are left out), and of a key given twice (in any letter case)
// the last value, in the place of the first.
std::vector<OdbcPair> OdbcPairsTaken(const std::vector<OdbcPair>& written);
// The text to give Qt's ODBC driver so that the driver manager receives exactly the pairs: written
// from them, each "key=value" (a value in braces where it holds ";", begins with "{" or has blanks
// around it), the data source first (the driver manager's DEFAULT when none is named), without the
// key Qt puts before it ("DSN=", or "FILEDSN=" for a text holding ".dsn"), and handed over as its
// UTF-8 bytes, one character each (OdbcWideText). nullopt for pairs Qt would not hand on so: a text
// holding ".dsn" that is no file data source.
std::optional<QString> OdbcTextForQt(const std::vector<OdbcPair>& pairs);
// A connection text as Qt's ODBC driver is to hand it on, and back. Qt hands the driver manager its
// text in UTF-16; the driver manager (unixODBC) reads that text one byte a character, the low byte
// of each, before it has anything to convert it with, and hands the driver those bytes: a data
// source's name, a file's path or any other value beyond ASCII would be lost ("Data source name not
// found"). Its ANSI functions take UTF-8, as isql gives them, so the text goes to Qt as its UTF-8
// bytes, one character each (the same text where it is ASCII), and reaches the driver manager and
// the driver as that UTF-8.
QString OdbcWideText(const QString& connectionText);
QString OdbcTextFromWide(const QString& handed);
// The data source named by an ODBC connection text: its DSN, else its server (SERVER or Data
// Source), else its database file (Database), else ""; a text without "=" is a DSN. Nothing else
// of the text (a password) comes out.
QString OdbcDataSourceName(const QString& connectionText);

extern Connection gCNT;     // the shared local database connection
extern Connection gMsgDB;   // the message database (gCNT's database when not set apart)
extern QSqlQuery* gMsgCmd;  // prepared: the Msg row of one MsgID; null while not prepared
extern QSqlRecord gMsgRS;   // the row of the last message lookup (empty when none was found)
extern QString gsLikeChar;  // wildcard of LIKE patterns: "%" after every store login

// ---- opening
// What the open says on the status line before work that holds the window for a while (the
// default file's indexes made again over many rows), and "" once that work is done.
using LongWorkNote = std::function<void(const QString&)>;
// An index of the local schema made on a table of at least this many rows holds the window long
// enough to be said first (some 0.2 s and more).
constexpr qint64 kLongIndexRows = 100000;
// Opens gCNT and the message database from the settings file's [PARAM] LocalDB and MsgDB; the
// program folder is the settings file's folder. Returns true when gCNT is open.
bool OpenLocalDB(const LongWorkNote& note = {});
// How long a statement on an SQLite file waits for another program's lock before it fails, natively
// and through ODBC; an open through ODBC waits as long (in whole seconds) for a server's login
// answer.
constexpr int kBusyTimeoutMs = 5000;
// The same with the two settings given, and the busy time-out.
bool OpenLocalDB(const QString& localDB, const QString& msgDB, const QString& folder,
                 int busyTimeoutMs = kBusyTimeoutMs, const LongWorkNote& note = {});
void CloseLocalDB();
// Opens (creating when missing) an SQLite file under the given Qt connection name and registers
// the functions the system's statements use: Left, Right, IsNull (renamed by TranslateForSQLite),
// Mid, Len, Year, Month, getDate and now. A statement waits up to busyTimeoutMs for a lock. A file
// that is marked read-only (no write permission, for anyone) is opened read-only: reads work and
// every write fails with SQLite's "attempt to write a readonly database". The result is not open
// when the file cannot be opened (its lastError() says why).
QSqlDatabase OpenSQLite(const QString& connectionName, const QString& path,
                        int busyTimeoutMs = kBusyTimeoutMs);
// The statement as SQLite runs it; string literals, quoted names ("", ``, [ ]), parameters ($, @,
// :, # and a name) and comments are left as they are, each read as SQLite reads it. With
// registered (a connection of OpenSQLite), calls of LEFT, RIGHT and ISNULL are renamed to the
// functions OpenSQLite registers. Without (an SQLite file through ODBC, where nothing can be
// registered), the calls become SQLite's own: Left(a, n) substr(a, 1, n), Right(a, n)
// substr(a, -(n), n), IsNull(a, b) ifnull(a, b), IsNull(a) ((a) IS NULL), Mid substr, Len length,
// Year and Month the first four digits and the month of a date kept as text (NULL for any other
// value), and getDate() and now() the program's clock as a date literal, as the registered ones
// give it. An argument of Right, Year or Month appears more than once in the result, so a "?"
// in it would take two values. The registered functions' refusals of a negative length or a
// start before 1 are not made there: SQLite's own functions take them quietly.
QString TranslateForSQLite(const QString& sql, bool registered = true);
// Brings an SQLite file's schema up to the local schema: runs only the statements whose table,
// index, view or seed row is missing, and makes again a view or an index that the file defines
// otherwise, so nothing is written (and no lock is taken) when the schema is there. The missing
// tables come first, in one transaction: a failure there is thrown as RunError (a LockError for a
// lock held past the busy time-out). The indexes, views and seed rows follow in a transaction of
// their own, which no read needs (every read takes the program's own view, ViewSql): when it fails
// for any cause but a lock (a full disk, a file that cannot be written) it is taken back, the file
// is read as it is, and the next start tries again; a lock is thrown as above. Indexes over many
// rows (kLongIndexRows) are said to note first, and "" after. What is left out (a file opened
// read-only, or that failure) is recorded in the ERR file once: a start that would record the
// same again records nothing.
void ApplyLocalSchema(const QSqlDatabase& db, const LongWorkNote& note = {});

// ---- statements
// Runs a statement (translated on SQLite) with optional positional values bound to its "?"
// marks; the result reads forwards. Throws RunError when the database is closed or refuses it;
// LockError, naming the file, when another program's lock keeps it from running within the busy
// time-out, and then, for the rest of the action (platform/Actions.h), every statement on that
// database throws that error at once, without waiting again; the next action tries again.
QSqlQuery Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// The same on gCNT.
QSqlQuery Exec(const QString& sql, const QVariantList& values = {});
// A transaction on a database: begun at once (on SQLite's own driver with its write lock, so that
// no other program writes between a read and the write that depends on it; through ODBC the
// driver's transaction), committed by commit(), rolled back when it ends without. Throws RunError
// when it cannot begin or commit (LockError as Exec does, under the same rule).
class Transaction {
  public:
    explicit Transaction(const QSqlDatabase& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    QSqlDatabase m_db;
    bool m_native;
    bool m_open = false;
};
// How the program runs a statement it built: into the statement buffer gvSQL first (it stays
// there as the last statement run), then on gCNT.
QSqlQuery RunSQL(const QString& sql);
// A date and time as a value to bind on this connection: the local text form "YYYY/MM/DD
// hh:mm:ss" on SQLite (which keeps dates as text), the date value elsewhere.
QVariant DateValue(const Connection& cn, const QDateTime& when);
// The time a row is stamped with on this connection, as a value to bind.
QVariant NowValue(const Connection& cn);

// ---- texts the store stored
// Every comparison of a text the store stored ignores trailing blanks, as the store's server
// compares texts ("=", "<>", IN, joins and GROUP BY alike): in SQL the functions below build each
// kind of comparison for a connection, and the program reads every such text through
// basBase::StoreText, which drops them. On a store server the SQL is as written, its comparisons
// ignoring trailing blanks themselves. SQLite's compare every character, so on SQLite (its own
// driver or ODBC) each side is compared without its trailing blanks (rtrim(), or a literal cut
// short), character by character (TextBetween, OtherText, SameTextSifted and SameTextInOneTable
// compare under the RTRIM collation where no plan can give the comparison a Bloom filter):
// equal texts are then the same characters in whatever plan SQLite takes, an automatic index or a
// Bloom filter included (under the RTRIM collation, Debian's SQLite 3.40 builds Bloom filters that
// tell "1 " from "1" and so loses rows, depending on the file's indexes and statistics). An
// equality is moreover bounded to the range of texts that begin with the other side's text
// without its blanks (a blank sorts before "!", the range's end), compared every character and,
// on a file that holds an index comparing its keys under RTRIM (RtrimKeyed) but for a value bound
// to "?", under RTRIM, where an index on a column still finds the rows, also in a join, whether it
// compares every character or under RTRIM; an index on rtrim(column) serves the comparison itself.
// A side is a column, a quoted literal (QuotStr, QuotStoreText), "?" or any other expression.

// a = b.
QString SameText(const QString& a, const QString& b, const Connection& cn = gCNT);
// a = b in a read whose FROM names one table (no join, no view), for a column a found through an
// index on the column itself and b a quoted literal: the range beside an equality under the RTRIM
// collation, which costs less than rtrim() to prepare and to test, and which an index that
// compares the column under RTRIM serves as well. Only a join gives a plan an automatic index or a
// Bloom filter; in one there SameText holds. For any other a or b as SameText.
QString SameTextInOneTable(const QString& a, const QString& b, const Connection& cn = gCNT);
// a = b without the range: for a column beside a condition that already finds few rows through
// an index of its own (a register's invoices of one day), where the range would lead the database
// to an index on the column alone and through all of its rows.
QString SameTextBeside(const QString& a, const QString& b, const Connection& cn = gCNT);
// a = b for a column a beside a condition that finds its rows through an index of its own (a
// day's valid or void invoices): on SQLite the column, kept out of every index ("+"), is compared
// under the RTRIM collation, which no plan then gives a Bloom filter; beside a text other than ""
// the column as stored is compared with b's text without its blanks first, which settles the rows
// that sort before that text whatever collation a declares. b is a quoted literal; for any other
// b as SameTextBeside.
QString SameTextSifted(const QString& a, const QString& b, const Connection& cn = gCNT);
// a = b with the range on a alone: for a join that finds the rows of a's table through an index
// on a for each row of b's (an order's items for each of its heads), where a range on b would
// only be tested again for every row found.
QString SameTextFound(const QString& a, const QString& b, const Connection& cn = gCNT);
// a <> b. On SQLite under the RTRIM collation: an inequality finds no rows through an index, so
// no plan builds an index or a Bloom filter for it.
QString OtherText(const QString& a, const QString& b, const Connection& cn = gCNT);
// a IN (b, ...): b are quoted literals.
QString TextIn(const QString& a, const QStringList& b, const Connection& cn = gCNT);
// from <= a AND a <= to: from and to are quoted literals. On SQLite the bounds are compared under
// the RTRIM collation (a range is given no Bloom filter, so the collation holds in every plan),
// beside the same range compared every character (from's text without its trailing blanks up to
// every text that begins with to's), so that an index on a finds the rows whether it compares
// every character or under RTRIM.
QString TextBetween(const QString& a, const QString& from, const QString& to, const Connection& cn = gCNT);
// A text column read into a result under its own name, without its trailing blanks on SQLite
// ("rtrim(column) AS column"; the column itself elsewhere): an ORDER BY of the name then orders
// the texts as the comparisons compare them, character by character, whatever collation the
// column declares, at the cost of one rtrim() a row and none a comparison of the sort.
QString TextRead(const QString& column, const Connection& cn = gCNT);
// A key of a GROUP BY or an ORDER BY, or the text of a Min or Max: its rows grouped, ordered and
// compared as the comparisons compare them (a group's own text is any of its rows'), whatever
// collation the column declares (NOCASE, BINARY, RTRIM). On SQLite the key takes the RTRIM
// collation, which groups and orders as the comparisons compare (trailing blanks aside, letter
// case counting) and finds no rows (no Bloom filter is built for it).
QString TextKey(const QString& column, const Connection& cn = gCNT);
// The keys of a GROUP BY or ORDER BY list, each a TextKey, separated by commas. A number column
// may stand among them: the comparisons' collation orders only texts, numbers stay numbers.
QString TextKeys(const QStringList& columns, const Connection& cn = gCNT);
// A key of an inner GROUP BY whose groups an outer TextKey puts together: its rows grouped by the
// text as stored, character by character, whatever collation the column declares (a column
// declared COLLATE NOCASE would put "WS01" and "ws01" in one group that no outer key parts again).
// On SQLite the BINARY collation, which an index on the column as the schema declares it serves.
QString StoredKey(const QString& column, const Connection& cn = gCNT);

// ---- reads in the order of store texts
// A read ordered by text keys as the comparisons order them (TextKeys). An index on the keys gives
// that order only where it compares them under RTRIM; elsewhere SQLite sorts the rows, calling the
// collation at every comparison. So on SQLite the read runs first ordered by its keys as the file
// compares them (the columns as they stand: an index on them gives that order at no cost, and a
// sort compares without a collation function), and each row's keys are checked to come at or
// after the last row's as the comparisons compare them. The two orders differ only where a text
// with trailing blanks meets one that goes on with a character before the blank, where a column
// declares NOCASE and letter case orders otherwise, or where a key holds a value other than a text;
// there the read runs again from its start, ordered by TextKeys.
struct TextOrderedRead {
    QString inFileOrder;  // "" where the read is in the comparisons' order as it stands
    QString inTextOrder;
    QStringList keys;  // the keys as the rows name them
};
// select (a statement without ORDER BY) ordered by the columns.
TextOrderedRead OrderedByText(const QString& select, const QStringList& columns, const Connection& cn = gCNT);
// Runs the read in the statement buffer (RunSQL) and hands take each row, in the order of its
// keys as the comparisons compare them. begin is called before the first row of each run: a read
// that runs again hands its rows again from the first.
void RunInTextOrder(const TextOrderedRead& read, const std::function<void()>& begin,
                    const std::function<void(const QSqlQuery&)>& take);

// ---- dates kept as text
// The store keeps its dates as text ("YYYY/MM/DD hh:mm:ss"), and the program compares a date with
// every character, as stored, with a date it wrote itself (QuotDate) or with another date column.
// On an SQLite file that holds an index comparing its keys under RTRIM (RtrimKeyed) the same
// comparison is given again under the RTRIM collation beside it: it holds wherever the comparison
// holds (such a date ends in no blank and holds no character before the blank), so the answer
// stays the same, and an index that compares the column under RTRIM (a store file that keeps CHAR
// columns) finds the rows as an index that compares every character does. On any other file it
// is left out, as it would only be tested again on every row an index finds.

// a = b.
QString SameDate(const QString& a, const QString& b, const Connection& cn = gCNT);
// from <= a AND a <= to: from and to are date literals.
QString DateBetween(const QString& a, const QString& from, const QString& to, const Connection& cn = gCNT);

// Whether the connection's SQLite file holds an index that compares a key under the RTRIM
// collation (a store file that keeps CHAR columns), read once an open with the file's indexes
// (IndexedBy): the comparisons above then carry beside them the forms such an index serves.
// False on another database, and where the file's indexes cannot be read.
bool RtrimKeyed(const Connection& cn = gCNT);

// ---- views of the local schema
// The program's own definition of a view the local schema declares (VIEWOCHECK), to read in place
// of the file's object of that name: on SQLite (its own driver or ODBC) "(SELECT ...) AS name",
// so that a read never rests on the view a file holds (one an older program made, or another
// tool) and nothing is written to the file for it; on a store server the name itself (the
// server's view). A name the schema declares no view of is a run-time error.
QString ViewSql(const QString& view, const Connection& cn = gCNT);

// ---- plans of the reads of large tables
// " INDEXED BY index" where the connection's SQLite file holds the local schema's index of that
// name as the schema defines it, or with keys compared under RTRIM where the schema's compare every
// character (a store file that keeps CHAR columns: every comparison of texts and dates above has a
// form that such an index serves, trailing blanks ignored as the program ignores them), read once
// an open; else "" (another database, a file that lacks the index or defines it otherwise, where
// the statement is left to the planner rather than fail).
// A read of the store's large tables (INVOICE, ORDERH, ORDERI, OCHECK) names the index that finds
// its few rows, so that its plan holds whatever statistics the file keeps or lacks, and whatever
// further indexes it has.
QString IndexedBy(const QString& index, const Connection& cn = gCNT);
// " INDEXED BY name" of an index of the file on the table whose keys begin with the columns (one
// another program gave the file), where it serves the condition where of a read of the table: a
// read of few rows among the many that the first column finds, whose test the second column
// settles before the row is read; else IndexedBy(fallback).
QString IndexedByKeys(const QString& table, const QStringList& columns, const QString& where,
                      const QString& fallback, const Connection& cn = gCNT);

// ---- figures of the local database
// gCNT's data source while it is open (Connection::DataSourceNow).
QString LocalDataSource();
// The guards of the procedures that read gCNT's figures (basBase::Guard and GuardValue): an
// Overflow the body raises (a value of the local database that is no finite number, or a figure
// made of its values beyond a double's range) is reported naming the local database's file
// (gCNT's data source) in front of its description.
template <class Body>
bool GuardLocal(const QString& logName, Body&& body, basBase::ErrReport report = basBase::ErrReport::Box) {
    return basBase::Guard(logName, basBase::NamingOverflow(LocalDataSource, std::forward<Body>(body)),
                          report);
}
template <class T, class Body>
T GuardLocalValue(const QString& logName, T fallback, Body&& body,
                  basBase::ErrReport report = basBase::ErrReport::Box) {
    return basBase::GuardValue(logName, std::move(fallback),
                               basBase::NamingOverflow(LocalDataSource, std::forward<Body>(body)), report);
}
// The data source a query was run on, as DataSourceNow names it, when that is gCNT's or the
// message database's; else "".
QString DataSourceOf(const QSqlQuery& q);
// The text of field i of a recordset's current row as a grid shows it (basBase::ValueText); a
// value that has none (no finite number) is Overflow naming the database (DataSourceOf) and the
// field.
QString ValueTextOf(const QSqlQuery& rs, int i);

// ---- lookups
// Running-number text: the prefix and the number as "-000" up to 999, "0000" above.
QString NoText(const QString& prefix, long number);
// The parameter's value as a store text (StoreText); the name is compared as SameText compares.
bool getParamValue(const QString& paramID, QString& value);
// The description of a code of a code type; type and code are compared as SameText compares.
bool getCodeDscp(const QString& codeType, const QString& code, QString& dscp);
bool getNoMDB(const QVariant& noCode, const QVariant& noBy, long& number, QString* noText = nullptr);
bool getNoNext(const QVariant& noCode, const QVariant& noBy, QString& noText, long* number = nullptr);
// Draws the next running number on gCNT by its SQL: getNoMDB inside a transaction on SQLite (its
// own driver or ODBC), the store procedure through getNoNext on a store server. False (and nothing
// drawn) while gCNT is closed.
bool DrawNo(const QVariant& noCode, const QVariant& noBy, long& number, QString* noText = nullptr);
void WriteAPLog(const QString& progID, const QString& actionID, const QString& logMsg,
                const std::optional<QString>& remark = std::nullopt);
QString NVMSG(const QString& msgID, const std::optional<QString>& p1 = std::nullopt,
              const std::optional<QString>& p2 = std::nullopt,
              const std::optional<QString>& p3 = std::nullopt);
QString LocalMsg(const QString& msgID, const std::optional<QString>& p1 = std::nullopt,
                 const std::optional<QString>& p2 = std::nullopt,
                 const std::optional<QString>& p3 = std::nullopt);

}  // namespace basADODB
