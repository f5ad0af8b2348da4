/*
 * Helpers for tests on the local database gCNT. WriterLock holds an SQLite lock from a second
 * connection on its own thread. OpenFixtureDb and ReopenThroughOdbc open the fixture file natively
 * and, when ThroughOdbc() is true, again through the ODBC driver named by HX_TEST_ODBC_DRIVER.
 * FileShapeRows and DeclarationRows add QTest data rows. ShapeFile and DeclareTexts turn those
 * rows into a file without indexes or with statistics, or into a table whose VARCHAR(255) columns
 * carry a given collation.
 */
#include "support/LocalDb.h"

#include <sqlite3.h>

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>
#include <future>
#include <stdexcept>

#include "base/basADODB.h"

namespace testsupport {

WriterLock::WriterLock(const QString& path, int holdMs, Kind kind) {
    std::promise<void> taken;
    std::future<void> ready = taken.get_future();
    // Exclusive and Writer each run a no-op UPDATE after BEGIN, so the transaction has written
    // under its lock. The reader's BEGIN and SELECT take a shared lock that lasts until COMMIT.
    const char* take = kind == Kind::Exclusive ? "BEGIN EXCLUSIVE; UPDATE xxPARAM SET ParamValue = ParamValue"
                       : kind == Kind::Writer  ? "BEGIN IMMEDIATE; UPDATE xxPARAM SET ParamValue = ParamValue"
                                               : "BEGIN; SELECT count(*) FROM xxPARAM";
    m_thread =
        std::thread([this, path = path.toStdString(), holdMs, take, taken = std::move(taken)]() mutable {
            sqlite3* h = nullptr;
            sqlite3_open(path.c_str(), &h);
            sqlite3_exec(h, take, nullptr, nullptr, nullptr);
            // The constructor returns only after this point, so the lock is already held when the
            // test goes on.
            taken.set_value();
            std::unique_lock<std::mutex> l(m_mutex);
            // A negative holdMs holds the lock until the destructor. Otherwise the lock goes after
            // holdMs even while the object lives, and the destructor only joins. The m_done
            // predicate also covers a destructor that notifies before the thread starts waiting.
            if (holdMs >= 0)
                m_release.wait_for(l, std::chrono::milliseconds(holdMs), [this] { return m_done; });
            else
                m_release.wait(l, [this] { return m_done; });
            l.unlock();
            sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(h);
        });
    ready.wait();
}

WriterLock::~WriterLock() {
    {
        std::lock_guard<std::mutex> l(m_mutex);
        m_done = true;
    }
    m_release.notify_all();
    // Joining is required because the thread uses this object's mutex and condition variable until
    // it ends.
    m_thread.join();
}

QString OdbcDriver() {
    return qEnvironmentVariable("HX_TEST_ODBC_DRIVER");
}

QString OdbcSetting(const QString& path) {
    return QStringLiteral("ODBC:Driver=") + OdbcDriver() + QStringLiteral(";Database=") + path;
}

void OpenFixtureDb(const QString& folder, const QString& msgDB) {
    // The native open creates the file in folder; the ODBC open below then reuses the same
    // HX60KW.db.
    if (!basADODB::OpenLocalDB(QString(), msgDB, folder))
        throw std::runtime_error("the fixture database cannot be made in " + folder.toStdString());
    if (!ThroughOdbc()) return;
    const QString driver = OdbcDriver();
    if (!QFileInfo::exists(driver))
        throw std::runtime_error("the SQLite ODBC driver is not installed: " + driver.toStdString());
    const QString path = QDir(folder).absoluteFilePath(QStringLiteral("HX60KW.db"));
    if (!basADODB::OpenLocalDB(OdbcSetting(path), msgDB, folder))
        throw std::runtime_error("the fixture database cannot be opened through ODBC: " + path.toStdString());
}

void ReopenThroughOdbc(const QString& folder) {
    using basADODB::gCNT;
    // Only a native SQLite connection to this folder's own HX60KW.db is reopened, so a second
    // call, or a connection to another file, does nothing.
    if (!ThroughOdbc() || gCNT.Kind() != basADODB::DbKind::SQLite) return;
    if (gCNT.DataSource() != QDir(folder).absoluteFilePath(QStringLiteral("HX60KW.db"))) return;
    OpenFixtureDb(folder);
}

void FileShapeRows() {
    QTest::addColumn<bool>("indexes");
    QTest::addColumn<bool>("analyzed");
    QTest::newRow("the schema's indexes") << true << false;
    QTest::newRow("the schema's indexes, ANALYZE") << true << true;
    QTest::newRow("no indexes") << false << false;
    QTest::newRow("no indexes, ANALYZE") << false << true;
}

void DeclarationRows() {
    QTest::addColumn<QString>("collation");
    QTest::newRow("as the schema") << QString();
    QTest::newRow("NOCASE") << QStringLiteral("NOCASE");
    QTest::newRow("BINARY") << QStringLiteral("BINARY");
}

void ShapeFile(bool indexes, bool analyzed, const QStringList& tables) {
    if (!indexes) {
        QStringList names;
        QSqlQuery q = basADODB::Exec(QStringLiteral(
            "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"));
        while (q.next())
            if (tables.contains(q.value(1).toString(), Qt::CaseInsensitive)) names << q.value(0).toString();
        // The names are collected and the query finished before any DROP, so no statement on
        // sqlite_master is still running while the schema changes.
        q.finish();
        for (const QString& name : names) basADODB::Exec(QStringLiteral("DROP INDEX ") + name);
    }
    if (analyzed) basADODB::Exec(QStringLiteral("ANALYZE"));
    // opened again as it was, as a file shaped so before the program opens it: the program reads a
    // file's indexes once an open
    using basADODB::gCNT;
    const QString file = QFileInfo(gCNT.DataSource()).absoluteFilePath();
    const QString folder = QFileInfo(file).absolutePath();
    const bool isDefault = QFileInfo(file).fileName() == QLatin1String("HX60KW.db");
    // An ODBC connection is reopened through ODBC, the default file by the empty setting, and any
    // other file by its path. No message database is passed.
    const QString setting = gCNT.Kind() == basADODB::DbKind::Odbc ? OdbcSetting(file)
                            : isDefault                           ? QString()
                                                                  : file;
    if (!basADODB::OpenLocalDB(setting, QString(), folder))
        throw std::runtime_error(("cannot open " + file).toStdString());
}

void DeclareTexts(const QString& table, const QString& collation) {
    using basADODB::Exec;
    const auto texts = [](const QString& sql, const QVariantList& values) {
        QStringList out;
        QSqlQuery q = Exec(sql, values);
        while (q.next()) out << q.value(0).toString();
        return out;
    };
    QString create =
        texts(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {table})
            .value(0);
    // The indexes are read before the table is dropped, because dropping the table drops them too;
    // they are run again after the rename.
    const QStringList indexes =
        texts(QStringLiteral(
                  "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
              {table});
    // Every VARCHAR(255), in any letter case, gets the collation: "Dscp VARCHAR(255)" with NOCASE
    // becomes "Dscp VARCHAR(255) COLLATE NOCASE".
    create.replace(
        QRegularExpression(QStringLiteral("VARCHAR\\(255\\)"), QRegularExpression::CaseInsensitiveOption),
        QStringLiteral("VARCHAR(255) COLLATE ") + collation);
    create.replace(QRegularExpression(QStringLiteral("^CREATE TABLE (IF NOT EXISTS )?\\w+")),
                   QStringLiteral("CREATE TABLE hx_declared"));
    Exec(create);
    // SELECT * lines up because hx_declared has the same columns in the same order.
    Exec(QStringLiteral("INSERT INTO hx_declared SELECT * FROM ") + table);
    Exec(QStringLiteral("DROP TABLE ") + table);
    // a view on the table is left as it is
    Exec(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    Exec(QStringLiteral("ALTER TABLE hx_declared RENAME TO ") + table);
    Exec(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    for (const QString& index : indexes) Exec(index);
}

}  // namespace testsupport
