#pragma once
// How a test reaches its local database. A run on SQLite's own driver opens the SQLite file as
// the program's default LocalDB does; the ODBC run (CTest's "_odbc" registrations, whose
// environment names the SQLite ODBC driver's library in HX_TEST_ODBC_DRIVER) opens the same file
// through ODBC, as a store's LocalDB=ODBC: setting reaches a database: a connection string
// without a DSN, so no ODBC configuration file is read or written.
#include <QString>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace testsupport {

// Another program's lock on an SQLite file, taken on a thread of its own: held until the holder
// ends, or let go after holdMs. A writer's lock keeps other writers out; an exclusive lock keeps
// readers out too; a reader's lock keeps out the end of every other write (its commit).
class WriterLock {
  public:
    enum class Kind { Writer, Exclusive, Reader };
    explicit WriterLock(const QString& path, int holdMs = -1, bool exclusive = false)
        : WriterLock(path, holdMs, exclusive ? Kind::Exclusive : Kind::Writer) {}
    WriterLock(const QString& path, int holdMs, Kind kind);
    ~WriterLock();
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

  private:
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_release;
    bool m_done = false;
};

// The SQLite ODBC driver's library in the ODBC run; "" otherwise.
QString OdbcDriver();
inline bool ThroughOdbc() {
    return !OdbcDriver().isEmpty();
}
// The LocalDB setting that opens the SQLite file at path through the SQLite ODBC driver.
QString OdbcSetting(const QString& path);
// Opens gCNT on HX60KW.db in folder, made with the local schema when missing, and the message
// database from msgDB (empty: gCNT's). In the ODBC run gCNT is then opened again on the same file
// through ODBC. Throws std::runtime_error, saying why, when the database cannot be opened.
void OpenFixtureDb(const QString& folder, const QString& msgDB = QString());
// In the ODBC run: when gCNT is open on HX60KW.db of folder through SQLite's own driver (as the
// start-up opens it), opens it again through ODBC. Nothing otherwise.
void ReopenThroughOdbc(const QString& folder);

// The kinds of store file a statement may meet, as the columns "indexes" (the local schema's
// indexes kept, or dropped as on a store's own LocalDB file) and "analyzed" (ANALYZE's statistics
// in the file) of a data-driven test: four rows.
void FileShapeRows();
// gCNT's file made so: the indexes of the tables named dropped unless indexes, then ANALYZE when
// analyzed.
void ShapeFile(bool indexes, bool analyzed, const QStringList& tables);
// The ways a file may declare its text columns, as the column "collation" of a data-driven test
// (DeclareTexts): as the schema declares them (""), NOCASE (a copy from a case-blind server) and
// BINARY: three rows.
void DeclarationRows();
// gCNT's table made again with every text column (VARCHAR) declared COLLATE collation ("NOCASE":
// a copy from a case-blind server; "BINARY"), its rows and indexes kept.
void DeclareTexts(const QString& table, const QString& collation);

}  // namespace testsupport
