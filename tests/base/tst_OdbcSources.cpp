// The local database through ODBC as a site sets it up: data sources defined in an ODBC
// configuration of the test's own (ODBCSYSINI for the drivers, ODBCINI for the data sources), on
// the SQLite ODBC driver and on FreeTDS against a server that takes the connection and never
// answers.
#include <sqlite3.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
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

// unixODBC's reading of a connection string, as its isql -k shows on this platform ("Driver =
// SQLite3" names no driver, "Driver= SQLite3 " the library " SQLite3 "): blanks and ";" before a
// key are skipped; a key runs to "=" and a value to ";", both as they stand; a value that begins
// with "{" runs to the "}" that no other follows ("}}" is one "}"). The pairs so written are then
// taken as the driver manager takes them (OdbcPairsTaken).
std::vector<OdbcPair> driverManagerReads(const QString& s) {
    std::vector<OdbcPair> pairs;
    const qsizetype n = s.size();
    for (qsizetype i = 0;;) {
        while (i < n && (QStringLiteral(" \t\n\v\f\r;").contains(s[i]))) ++i;
        const qsizetype eq = s.indexOf('=', i);
        if (i >= n || eq < 0) break;
        OdbcPair p{s.mid(i, eq - i), {}};
        i = eq + 1;
        if (i < n && s[i] == '{') {
            for (++i; i < n && (s[i] != '}' || (i + 1 < n && s[i + 1] == '}')); ++i) {
                if (s[i] == '}') ++i;
                p.value += s[i];
            }
            if (i < n) ++i;
        } else {
            const qsizetype semi = s.indexOf(';', i);
            p.value = s.mid(i, (semi < 0 ? n : semi) - i);
            i = semi < 0 ? n : semi;
        }
        pairs.push_back(p);
    }
    return OdbcPairsTaken(pairs);
}

// What Qt's ODBC driver hands the driver manager for a database name.
QString qtHandsOn(const QString& t) {
    if (t.contains(".dsn", Qt::CaseInsensitive)) return "FILEDSN=" + t;
    if (t.contains("DRIVER=", Qt::CaseInsensitive) || t.contains("SERVER=", Qt::CaseInsensitive)) return t;
    return "DSN=" + t;
}

// The text unixODBC reads of the UTF-16 text Qt hands it, as its wide connect reads it on this
// platform: the low byte of each character, those bytes read as the UTF-8 its ANSI functions take.
QString driverManagerGets(const QString& handed) {
    QByteArray bytes;
    for (const QChar c : handed) bytes += char(c.unicode() & 0xff);
    return QString::fromUtf8(bytes);
}

// The values by their keys in lower case: the same pairs in any order and letter case of keys.
QMap<QString, QString> byKey(const std::vector<OdbcPair>& pairs) {
    QMap<QString, QString> m;
    for (const OdbcPair& p : pairs) m.insert(p.key.toLower(), p.value);
    return m;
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
    // The store file under a name beyond ASCII.
    QString branchFile() const { return m_config.filePath("分店.db"); }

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
                          "[分店資料]\nDriver=SQLite3\nDatabase=%1\n\n"
                          "[HXBRANCHFILE]\nDriver=SQLite3\nDatabase=%5\n\n"
                          "[HXLIB]\nDriver=%2\nDatabase=%1\n\n"
                          "[HXMISTYPED]\nDriver=SQLite3\nDatabase=%3\n\n"
                          "[HXSTORE]\nDriver=FreeTDS\nServer=127.0.0.1\nPort=%4\nTDS_Version=7.4\n"
                          "Database=HX6\n")
                      .arg(storeFile(), kSqliteLib, m_config.filePath("stroe.db"))
                      .arg(m_silent.serverPort())
                      .arg(branchFile()));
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
        QFile::remove(branchFile());
        QVERIFY(QFile::link(storeFile(), branchFile()));
    }
    void cleanup() {
        CloseLocalDB();
        pf.reset();
    }

    // Every form the settings file and the README name opens the store file, for the local
    // database and the message table alike, and speaks SQLite to it with sums read whole; so does
    // each with blanks around its "=" and ";", and with the pairs the driver manager would take
    // over others (the first of DSN and Driver, the last of a key given twice).
    void everyDocumentedFormOpens_data() {
        QTest::addColumn<QString>("setting");
        const QString store = storeFile(), mistyped = m_config.filePath("stroe.db");
        // (a Database of the text goes before the data source's own)
        QTest::newRow("DSN=") << "ODBC:DSN=HXLOCAL";
        QTest::newRow("DSN= and more") << "ODBC: dsn = HXLOCAL ;UID=clerk";
        QTest::newRow("data source name alone") << "ODBC:HXLOCAL";
        QTest::newRow("data source name, then more") << "ODBC: HXLOCAL ; UID = clerk";
        QTest::newRow("DSN on the driver's library") << "ODBC:DSN=HXLIB";
        QTest::newRow("driver's library") << "ODBC:Driver=" + kSqliteLib + ";Database=" + store;
        QTest::newRow("installed driver's name") << "ODBC:Driver=SQLite3;Database=" + store;
        QTest::newRow("step reader chosen") << "ODBC:DSN=HXLOCAL;StepAPI=1";
        QTest::newRow("driver's library, blanks")
            << "ODBC: Driver = " + kSqliteLib + " ; Database = " + store + " ";
        QTest::newRow("driver's name, blanks and braces")
            << "ODBC:Driver = {SQLite3} ;Database= {" + store + "};StepAPI =1";
        QTest::newRow("DSN, blanks and tabs") << "ODBC:DSN\t=\tHXLIB\t;";
        QTest::newRow("Driver before DSN") << "ODBC:Driver=SQLite3;Database=" + store + ";DSN=HXMISTYPED";
        QTest::newRow("DSN before Driver") << "ODBC:DSN=HXLOCAL;Driver=NoSuchDriver";
        QTest::newRow("a key twice, the last counts")
            << "ODBC:DRIVER=SQLite3;database=" + mistyped + ";Database = " + store;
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

    // A data source whose name, or a file whose path, goes beyond ASCII opens the file that isql
    // and iusql open by the same name, and its messages name it as the setting does.
    void namesBeyondAsciiOpen_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("source");  // the data source the connection names
        QTest::newRow("DSN=") << "ODBC:DSN=分店資料"
                              << "分店資料";
        QTest::newRow("data source name alone") << "ODBC:分店資料"
                                                << "分店資料";
        QTest::newRow("data source name, then more") << "ODBC:分店資料;StepAPI=1"
                                                     << "分店資料";
        QTest::newRow("data source of such a file") << "ODBC:HXBRANCHFILE"
                                                    << "HXBRANCHFILE";
        QTest::newRow("such a file in the text")
            << "ODBC:Driver=SQLite3;Database=" + branchFile() << branchFile();
        QTest::newRow("such a file beside a data source")
            << "ODBC:HXLOCAL;Database=" + branchFile() << "HXLOCAL";
    }
    void namesBeyondAsciiOpen() {
        QFETCH(QString, setting);
        QFETCH(QString, source);
        QVERIFY2(OpenLocalDB(setting, "", pf->dir.path()), qPrintable(pf->errText()));
        QCOMPARE(gCNT.Sql(), SqlKind::SQLite);
        QString v;
        QVERIFY(getParamValue("OPDate", v));
        QCOMPARE(v, "2025/03/10");
        QCOMPARE(gCNT.DataSource(), source);
        QCOMPARE(LocalMsg("FileExist"), "檔案已存在, 請更換檔名");
        QVERIFY(pf->errText().isEmpty());
    }

    // The console reads a connection text as the driver manager reads the text it is handed,
    // over a seeded sweep of texts: pairs of keys that name the data source (DSN, DRIVER, FILEDSN)
    // and others, in any letter case, given once or twice, values with ";", braces, "=", blanks
    // inside them, written with blanks around keys and values and with empty parts. What the
    // console reads is what the driver manager reads from the same pairs written without blanks;
    // the text the console hands Qt reaches the driver manager as those very pairs (with its
    // default data source where none is named).
    void readsAsTheDriverManager() {
        QRandomGenerator rng(59);
        const QStringList keys = {"DSN", "Driver", "FILEDSN", "Database", "UID", "PWD", "Server", "StepAPI"};
        const QString valueChars = "ab9 ;{}=.資";
        auto pick = [&](const QStringList& from) { return from[rng.bounded(int(from.size()))]; };
        auto blanks = [&] { return QString(" \t").left(rng.bounded(3)); };
        for (int round = 0; round < 3000; ++round) {
            QStringList plain, blanky;
            const int count = 1 + rng.bounded(5);
            for (int k = 0; k < count; ++k) {
                QString key = pick(keys);
                for (QChar& c : key)
                    if (rng.bounded(2)) c = c.isUpper() ? c.toLower() : c.toUpper();
                QString value;
                for (int len = rng.bounded(5); len > 0; --len)
                    value += valueChars[rng.bounded(int(valueChars.size()))];
                const bool braced = value.contains(';') || value.startsWith('{') ||
                                    value != value.trimmed() || rng.bounded(4) == 0;
                QString written = value;
                if (braced) written = "{" + written.replace("}", "}}") + "}";
                plain << key + "=" + written;
                blanky << blanks() + key + blanks() + "=" + blanks() + written + blanks();
                if (rng.bounded(6) == 0) blanky << blanks();  // an empty part
            }
            const QString text = blanky.join(';') + (rng.bounded(2) ? ";" : "");
            const std::vector<OdbcPair> dm = driverManagerReads(plain.join(';'));
            const std::vector<OdbcPair> read = ReadOdbcText(text);
            QVERIFY2(read == dm, qPrintable(text));

            const std::optional<QString> handed = OdbcTextForQt(read);
            if (!handed) {
                // Only a text Qt would take for a file data source, or one of that kind Qt would not.
                QVERIFY2(plain.join(';').contains(".dsn", Qt::CaseInsensitive) ||
                             std::any_of(read.begin(), read.end(),
                                         [](const OdbcPair& p) { return p.is("FILEDSN"); }),
                         qPrintable(text));
                continue;
            }
            QMap<QString, QString> expected = byKey(dm);
            if (!expected.contains("dsn") && !expected.contains("driver") && !expected.contains("filedsn"))
                expected.insert("dsn", "DEFAULT");
            QVERIFY2(byKey(driverManagerReads(driverManagerGets(qtHandsOn(*handed)))) == expected,
                     qPrintable(text + " -> " + *handed));
        }
    }

    void readsConnectionTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("pairs");  // key=value each
        QTest::newRow("a name alone") << " HXLOCAL " << QStringList{"DSN=HXLOCAL"};
        QTest::newRow("a name, then pairs") << "HXLOCAL; UID = sa" << QStringList{"DSN=HXLOCAL", "UID=sa"};
        QTest::newRow("a part without = later") << "UID=sa;HXLOCAL;PWD=x" << QStringList{"UID=sa", "PWD=x"};
        QTest::newRow("blanks around = and ;") << " Driver = SQLite3 ; Database = /srv/a b.db "
                                               << QStringList{"Driver=SQLite3", "Database=/srv/a b.db"};
        QTest::newRow("braces keep ; and blanks")
            << "PWD = { a;b }} } x ;UID=u" << QStringList{"PWD= a;b } ", "UID=u"};
        QTest::newRow("first of DSN and Driver") << "DSN=A;Driver=B;FILEDSN=C" << QStringList{"DSN=A"};
        QTest::newRow("Driver first") << "driver=B;DSN=A" << QStringList{"driver=B"};
        QTest::newRow("last value, first key") << "UID=a;uid=b" << QStringList{"UID=b"};
        QTest::newRow("no key") << "=x;;UID=u" << QStringList{"UID=u"};
    }
    void readsConnectionTexts() {
        QFETCH(QString, text);
        QFETCH(QStringList, pairs);
        QStringList got;
        for (const OdbcPair& p : ReadOdbcText(text)) got << p.key + "=" + p.value;
        QCOMPARE(got, pairs);
    }

    // A text Qt would take for a file data source cannot be handed on as it is: the open fails
    // naming where it leads, before any connection is tried.
    void aTextQtWouldMisreadFails() {
        QVERIFY(!OpenLocalDB("ODBC:Driver=SQLite3;Database=" + m_config.filePath("a.dsn.db"), "",
                             pf->dir.path()));
        const QString err = pf->errText();
        QVERIFY2(err.contains("無法照原樣交給 ODBC") && err.contains("a.dsn.db"), qPrintable(err));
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
