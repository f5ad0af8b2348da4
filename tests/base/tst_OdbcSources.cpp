// The local database through ODBC as a site sets it up: data sources defined in an ODBC
// configuration of the test's own (ODBCSYSINI for the drivers, ODBCINI for the data sources), on
// the SQLite ODBC driver and on FreeTDS against a server that takes the connection and never
// answers.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

#include "base/NumText.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "support/BaseFixture.h"

using namespace basADODB;

namespace {
const QString kSqliteLib = QStringLiteral(HX_SQLITE_ODBC_LIB);
const QString kTdsLib = QStringLiteral(HX_TDS_ODBC_LIB);

void writeText(const QString& path, const QString& text) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

// Another program's exclusive lock on an SQLite file: no one reads it until the lock goes.
class ExclusiveLock {
  public:
    explicit ExclusiveLock(const QString& path) {
        sqlite3_open(path.toUtf8().constData(), &m_h);
        m_taken = sqlite3_exec(m_h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~ExclusiveLock() {
        sqlite3_exec(m_h, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(m_h);
    }
    bool taken() const { return m_taken; }

  private:
    sqlite3* m_h = nullptr;
    bool m_taken = false;
};
}  // namespace

class tst_OdbcSources : public QObject {
    Q_OBJECT
    QTemporaryDir m_config;  // the ODBC configuration and the store file its data sources name
    QTcpServer m_silent;     // takes connections and never answers
    std::unique_ptr<testsupport::ProgramFolder> pf;

    QString storeFile() const { return m_config.filePath("store.db"); }

  private slots:
    void initTestCase() {
        QVERIFY2(QFileInfo::exists(kSqliteLib),
                 qPrintable("the SQLite ODBC driver is not installed: " + kSqliteLib));
        QVERIFY2(QFileInfo::exists(kTdsLib), qPrintable("FreeTDS is not installed: " + kTdsLib));
        QVERIFY(m_silent.listen(QHostAddress::LocalHost, 0));
        // Read by the driver manager at its first use: set before any connection is made.
        writeText(m_config.filePath("odbcinst.ini"),
                  QString("[SQLite3]\nDriver=%1\n\n[FreeTDS]\nDriver=%2\n").arg(kSqliteLib, kTdsLib));
        writeText(m_config.filePath("odbc.ini"), QString());
        writeText(m_config.filePath("user-odbc.ini"),
                  QString("[HXLOCAL]\nDriver=SQLite3\nDatabase=%1\n\n"
                          "[HXLIB]\nDriver=%2\nDatabase=%1\n\n"
                          "[HXMISTYPED]\nDriver=SQLite3\nDatabase=%3\n\n"
                          "[HXSTORE]\nDriver=FreeTDS\nServer=127.0.0.1\nPort=%4\nTDS_Version=7.4\n"
                          "Database=HX6\n")
                      .arg(storeFile(), kSqliteLib, m_config.filePath("stroe.db"))
                      .arg(m_silent.serverPort()));
        qputenv("ODBCSYSINI", m_config.path().toUtf8());
        qputenv("ODBCINI", m_config.filePath("user-odbc.ini").toUtf8());
    }
    void init() {
        pf = std::make_unique<testsupport::ProgramFolder>();
        basBase::InitGlobal("HX60KW.INI", pf->dir.path());
        // the store file the data sources name: the local schema, a parameter, a message and
        // amounts whose sum per group is whole in the first row
        QFile::remove(storeFile());
        {
            QSqlDatabase db = OpenSQLite("make", storeFile());
            QVERIFY(db.isOpen());
            ApplyLocalSchema(db);
            Exec(db, "INSERT INTO xxPARAM VALUES ('OPDate', '2025/03/10')");
            Exec(db, "INSERT INTO Msg VALUES ('FileExist', '檔案已存在, 請更換檔名')");
            Exec(db, "CREATE TABLE Amt (G TEXT, A REAL)");
            Exec(db, "INSERT INTO Amt VALUES ('a', 4), ('a', 6), ('b', 10), ('b', 0.5)");
            db.close();
        }
        QSqlDatabase::removeDatabase("make");
    }
    void cleanup() {
        CloseLocalDB();
        pf.reset();
    }

    // Every form the settings file and the README name opens the store file, for the local
    // database and the message table alike, and speaks SQLite to it with sums read whole.
    void everyDocumentedFormOpens_data() {
        QTest::addColumn<QString>("setting");
        QTest::newRow("DSN=") << "ODBC:DSN=HXLOCAL";
        QTest::newRow("DSN= and more") << "ODBC: dsn = HXLOCAL ;UID=clerk";
        QTest::newRow("data source name alone") << "ODBC:HXLOCAL";
        QTest::newRow("DSN on the driver's library") << "ODBC:DSN=HXLIB";
        QTest::newRow("driver's library") << "ODBC:Driver=" + kSqliteLib + ";Database=" + storeFile();
        QTest::newRow("installed driver's name") << "ODBC:Driver=SQLite3;Database=" + storeFile();
        QTest::newRow("step reader chosen") << "ODBC:DSN=HXLOCAL;StepAPI=1";
    }
    void everyDocumentedFormOpens() {
        QFETCH(QString, setting);
        QVERIFY2(OpenLocalDB(setting, setting, pf->dir.path()), qPrintable(pf->errText()));
        QCOMPARE(gCNT.Kind(), DbKind::Odbc);
        QCOMPARE(gCNT.Sql(), SqlKind::SQLite);
        QString v;
        QVERIFY(getParamValue("OPDate", v));
        QCOMPARE(v, "2025/03/10");
        QCOMPARE(LocalMsg("FileExist"), "檔案已存在, 請更換檔名");
        QSqlQuery q = Exec("SELECT G, sum(A) FROM Amt GROUP BY G ORDER BY G");
        QVERIFY(q.next());
        QCOMPARE(basBase::ValOf(q.value(1)), 10.0);
        QVERIFY(q.next());
        QCOMPARE(basBase::ValOf(q.value(1)), 10.5);
        QVERIFY(!q.next());
        QVERIFY(pf->errText().isEmpty());
    }

    // A mistyped file, in a data source or in the text: the open fails naming the path, and no
    // file is made there; a password in the text stays out of the ERR file.
    void mistypedFileFailsAndCreatesNothing_data() {
        QTest::addColumn<QString>("setting");
        QTest::newRow("data source") << "ODBC:DSN=HXMISTYPED;PWD=secret";
        QTest::newRow("text") << "ODBC:Driver=SQLite3;Database=" + m_config.filePath("stroe.db") +
                                     ";PWD=secret";
    }
    void mistypedFileFailsAndCreatesNothing() {
        QFETCH(QString, setting);
        QVERIFY(!OpenLocalDB(setting, "", pf->dir.path()));
        QVERIFY(!gCNT.IsOpen());
        QVERIFY(!QFileInfo::exists(m_config.filePath("stroe.db")));
        const QString err = pf->errText();
        QVERIFY2(err.contains("basADODB_OpenLocalDB") && err.contains(m_config.filePath("stroe.db")),
                 qPrintable(err));
        QVERIFY(!err.contains("secret"));
    }

    // A server that takes the connection and never answers: the open gives up after the login
    // time-out (here one second; the margin is generous) and names the server.
    void silentServerFailsWithinTheLoginTimeOut_data() {
        QTest::addColumn<QString>("setting");
        QTest::newRow("data source") << "ODBC:DSN=HXSTORE;UID=sa;PWD=secret";
        QTest::newRow("text")
            << QString("ODBC:Driver=FreeTDS;Server=127.0.0.1;Port=%1;TDS_Version=7.4;UID=sa;PWD=secret")
                   .arg(m_silent.serverPort());
    }
    void silentServerFailsWithinTheLoginTimeOut() {
        QFETCH(QString, setting);
        QElapsedTimer t;
        t.start();
        QVERIFY(!OpenLocalDB(setting, "", pf->dir.path(), 1000));
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        const QString err = pf->errText();
        QVERIFY2(err.contains("basADODB_OpenLocalDB") && err.contains("127.0.0.1"), qPrintable(err));
        QVERIFY(!err.contains("secret"));
    }

    // Another program locks the file: a read through ODBC fails with the driver's "database is
    // locked" after the busy time-out (here 0.3 s; the driver's own wait is 100 s), as through
    // SQLite's own driver, where it used to read as no rows; once the lock goes, reads work.
    void lockedFileIsAnErrorNotNoRows() {
        QVERIFY(OpenLocalDB("ODBC:DSN=HXLOCAL", "", pf->dir.path(), 300));
        QString v;
        QVERIFY(getParamValue("OPDate", v));  // the statements' schema is read before the lock
        QElapsedTimer t;
        t.start();
        {
            ExclusiveLock lock(storeFile());
            QVERIFY(lock.taken());
            try {
                Exec("SELECT ParamValue FROM xxPARAM");
                QFAIL("the locked read gave rows or none");
            } catch (const RunError& e) {
                QVERIFY2(e.description().contains("database is locked"), qPrintable(e.description()));
            }
            QVERIFY(!getParamValue("OPDate", v));
            QCOMPARE(LocalMsg("FileExist"), QString());
        }
        QVERIFY2(t.elapsed() < 30000, qPrintable(QString::number(t.elapsed())));
        const QString err = pf->errText();
        for (const char* name : {"getParamValue", "LocalMsg"})
            QVERIFY2(err.contains(name) && err.count("database is locked") >= 2, qPrintable(err));
        QVERIFY(getParamValue("OPDate", v));
        QCOMPARE(LocalMsg("FileExist"), "檔案已存在, 請更換檔名");
    }
};

QTEST_MAIN(tst_OdbcSources)
#include "tst_OdbcSources.moc"
