#pragma once
// Module basADODB: the shared local database connection gCNT, the message database, and the
// lookups on them (parameters, codes, running numbers, the audit log, message texts).
//
// gCNT is opened at start-up from the settings file ([PARAM] LocalDB): empty means the SQLite
// file HX60KW.db in the program folder, created when missing; "ODBC:" followed by a connection
// string opens that data source through the ODBC driver; any other value names an existing
// SQLite file. The message database ([PARAM] MsgDB) takes the same forms and is gCNT's own
// database when empty. A database that cannot be opened leaves its connection closed, and every
// lookup on it takes its failure path.
//
// gCNT keeps its own SQL dialect, fixed when it is opened. On SQLite, statements are translated
// before they are prepared (TranslateForSQLite) and the functions the system's statements call
// are registered on the connection (OpenSQLite); an ODBC database gets every statement as written.
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

#include "base/basBase.h"

namespace basADODB {

enum class DbKind { Closed, SQLite, Odbc };

// One named Qt Sql connection and its kind.
class Connection {
  public:
    bool IsOpen() const;
    DbKind Kind() const { return IsOpen() ? m_kind : DbKind::Closed; }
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
    // Takes over an opened Qt connection (owned: closed and removed by Close).
    void Attach(const QString& connectionName, DbKind kind, bool owned = true);
    void Close();

  private:
    QString m_name;
    DbKind m_kind = DbKind::Closed;
    bool m_owned = false;
};

// The data source named by an ODBC connection text: its DSN, else its server (SERVER or Data
// Source), else ""; a text without "=" is a DSN. Nothing else of the text (a password) comes out.
QString OdbcDataSourceName(const QString& connectionText);

extern Connection gCNT;     // the shared local database connection
extern Connection gMsgDB;   // the message database (gCNT's database when not set apart)
extern QSqlQuery* gMsgCmd;  // prepared: the Msg row of one MsgID; null while not prepared
extern QSqlRecord gMsgRS;   // the row of the last message lookup (empty when none was found)
extern QString gsLikeChar;  // wildcard of LIKE patterns: "%" after every store login

// ---- opening
// Opens gCNT and the message database from the settings file's [PARAM] LocalDB and MsgDB; the
// program folder is the settings file's folder. Returns true when gCNT is open.
bool OpenLocalDB();
// The same with the two settings given.
bool OpenLocalDB(const QString& localDB, const QString& msgDB, const QString& folder);
void CloseLocalDB();
// Opens (creating when missing) an SQLite file under the given Qt connection name and registers
// the functions the system's statements use: Left, Right, IsNull (renamed by TranslateForSQLite),
// Mid, Len, Year, Month, getDate and now. The result is not open when the file cannot be opened
// (its lastError() says why).
QSqlDatabase OpenSQLite(const QString& connectionName, const QString& path);
// The statement as SQLite runs it: calls of LEFT, RIGHT and ISNULL are renamed to the functions
// OpenSQLite registers; string literals, quoted names ("", ``, [ ]), parameters ($, @, :, # and a
// name) and comments are left as they are, each read as SQLite reads it.
QString TranslateForSQLite(const QString& sql);
// Runs the CREATE statements of the local schema (each creates only what is missing).
void ApplyLocalSchema(const QSqlDatabase& db);

// ---- statements
// Runs a statement (translated on SQLite) with optional positional values bound to its "?"
// marks; the result reads forwards. Throws RunError when the database is closed or refuses it.
QSqlQuery Exec(const QSqlDatabase& db, const QString& sql, const QVariantList& values = {});
// The same on gCNT.
QSqlQuery Exec(const QString& sql, const QVariantList& values = {});
// How the program runs a statement it built: into the statement buffer gvSQL first (it stays
// there as the last statement run), then on gCNT.
QSqlQuery RunSQL(const QString& sql);
// The time a row is stamped with on this connection, as a value to bind.
QVariant NowValue(const Connection& cn);

// ---- lookups
// Running-number text: the prefix and the number as "-000" up to 999, "0000" above.
QString NoText(const QString& prefix, long number);
bool getParamValue(const QString& paramID, QString& value);
bool getCodeDscp(const QString& codeType, const QString& code, QString& dscp);
bool getNoMDB(const QVariant& noCode, const QVariant& noBy, long& number, QString* noText = nullptr);
bool getNoNext(const QVariant& noCode, const QVariant& noBy, QString& noText, long* number = nullptr);
// Draws the next running number on gCNT by its kind: getNoMDB inside a transaction on SQLite,
// the store procedure through getNoNext on ODBC. False (and nothing drawn) while gCNT is closed.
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
