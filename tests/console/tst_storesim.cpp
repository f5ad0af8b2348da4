// The store simulator itself, seen from a plain TCP client: the fixture stores load, each store
// answers on its own address of one port, and the commands do what the console relies on.
#include <QTcpSocket>
#include <QtTest>

#include "platform/AnsiCodec.h"
#include "support/StoreSim.h"

namespace {
// Sends one frame and reads one answer frame (without its end mark), decoded.
QString ask(QTcpSocket& s, const QString& frame) {
    s.write(platform::AnsiCodec::encode(frame) + '\x03');
    QByteArray got;
    while (!got.contains('\x03') && s.waitForReadyRead(30000)) got += s.readAll();
    return platform::AnsiCodec::decode(got.left(got.indexOf('\x03')));
}
}  // namespace

class tst_storesim : public QObject {
    Q_OBJECT
    storesim::StoreSimulator m_sim;

    bool open(QTcpSocket& s, int store) {
        s.connectToHost(m_sim.address(store), m_sim.port());
        return s.waitForConnected(30000);
    }

  private slots:
    void initTestCase() {
        m_sim.addFixtureStores(HX_FIXTURES_DIR "/stores", "pw");
        QVERIFY2(m_sim.start(), qPrintable(m_sim.lastError()));
    }

    void loginAnswersPerStore() {
        const QStringList types = {"SQL_1", "SQL", "JET_1"};
        for (int i = 0; i < 3; ++i) {
            QTcpSocket s;
            QVERIFY(open(s, i));
            QCOMPARE(m_sim.address(i), QString("127.0.0.%1").arg(i + 2));
            QCOMPARE(ask(s, "HX60TCPCNT00pw"), "HX60TCPCNT00000000" + types[i]);
        }
        QTcpSocket s;
        QVERIFY(open(s, 0));
        QCOMPARE(ask(s, "HX60TCPCNT00nope").mid(10, 2), QString("01"));
    }

    void selectAnswersFromTheFixture() {
        QTcpSocket s;
        QVERIFY(open(s, 0));
        QCOMPARE(ask(s, "HX60SELECT00SELECT count(*) AS n FROM ORDERH").mid(18), QString("n;402;RECORD_1"));
        // A quoted CSV field with a comma stays one value; an empty unquoted field is NULL.
        QCOMPARE(ask(s, "HX60SELECT00SELECT MsgText FROM Msg WHERE MsgID = 'ErrorDate'").mid(18),
                 QString("MsgText;日期格式錯誤, 請重新輸入 (YYYY/MM/DD);RECORD_1"));
        QCOMPARE(ask(s, "HX60SELECT00SELECT count(*) FROM ORDERH WHERE OPDate IS NULL AND CheckNo <> ''")
                     .mid(12, 2),
                 QString("00"));
        QCOMPARE(
            ask(s, "HX60SELECT00SELECT ParamValue, NULL AS x FROM xxPARAM WHERE ParamID = 'OPDate'").mid(18),
            QString("ParamValue\tx;2025/03/10\t;RECORD_1"));
        QCOMPARE(ask(s, "HX60SELECT00SELECT nope FROM nowhere").mid(10, 2), QString("01"));
        // The open day's orders not yet billed or paid: their CheckNo or BillTime is "" in the file.
        QCOMPARE(ask(s,
                     "HX60SELECT00SELECT Sum(CustTotal) AS n, Sum(OrderAmt) AS a FROM ORDERH "
                     "WHERE OPDate IS NULL AND (CheckNo = '' OR BillTime = '')")
                     .mid(18),
                 QString("n\ta;17\t4295;RECORD_1"));
    }

    // A quoted empty field is the empty text, an unquoted empty field NULL, also side by side in one
    // row and in the last field of a file without a final line break.
    void quotedEmptyFieldIsTheEmptyText() {
        QTemporaryDir dir;
        auto put = [&](const char* name, const QByteArray& bytes) {
            QFile f(dir.filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        put("schema.sql", "CREATE TABLE T (ID INTEGER, A TEXT, B TEXT, C TEXT);");
        put("T.csv", "ID,A,B,C\r\n1,\"\",,x\r\n2,,\"\",\"a,\"\"b\"\"\"\r\n3,y,,\"\"");
        storesim::StoreSimulator sim;
        sim.addStore({"tiny", "127.0.0.40", "pw", "SQL", dir.path(), {}});
        QVERIFY2(sim.start(), qPrintable(sim.lastError()));
        QTcpSocket s;
        s.connectToHost(sim.address(0), sim.port());
        QVERIFY(s.waitForConnected(30000));
        QCOMPARE(ask(s, "HX60SELECT00SELECT ID, A IS NULL, A = '', B IS NULL, B = '', C FROM T ORDER BY ID")
                     .mid(18)
                     .split(';')
                     .mid(1, 3),
                 (QStringList{"1\t0\t1\t1\t\tx", "2\t1\t\t0\t1\ta,\"b\"", "3\t0\t0\t1\t\t"}));
        QCOMPARE(ask(s, "HX60SELECT00SELECT count(*) FROM T WHERE C = ''").mid(18),
                 QString("count(*);1;RECORD_1"));
    }

    void storeDialectsRunOnSQLite() {
        QTcpSocket s;
        QVERIFY(open(s, 2));
        // Access date literals and the functions SQLite lacks under these names.
        QCOMPARE(ask(s, "HX60SELECT00SELECT count(*) AS n FROM M_Check WHERE OPDate = #2025/01/07 00:00:00#")
                     .mid(18),
                 QString("n;1;RECORD_1"));
        QCOMPARE(ask(s, "HX60SELECT00SELECT left('#abc', 2) AS x, Year('2025/01/07 00:00:00') AS y").mid(18),
                 QString("x\ty;#a\t2025;RECORD_1"));
    }

    void commandsAndScripts() {
        QTcpSocket s;
        QVERIFY(open(s, 1));
        QVERIFY(ask(s, "HX60QSTORE002025/05/06").contains("2025/05/06"));
        QCOMPARE(ask(s, "HX60RTMSGF00第一行\r\n第二行").mid(10, 2), QString("00"));
        QCOMPARE(m_sim.messages(1), QStringList{"第一行\r\n第二行"});
        QCOMPARE(ask(s, "HX60UPDPWD00 UpdatePwd new-pw").mid(10, 2), QString("00"));
        QCOMPARE(m_sim.password(1), QString("new-pw"));
        QCOMPARE(ask(s, "HX60TCPCNT00new-pw"), QString("HX60TCPCNT00000000SQL"));
        // A statement SQLite cannot run as the store would is answered from the script.
        m_sim.scriptPayload(1, "SELECT", "SELECT ShiftID + '-' + ShiftName FROM OCHECK", "x;1-早班");
        QCOMPARE(ask(s, "HX60SELECT00SELECT ShiftID + '-' + ShiftName FROM OCHECK").mid(18),
                 QString("x;1-早班"));
        QCOMPARE(m_sim.received(1).last(),
                 QByteArray("HX60SELECT00") +
                     platform::AnsiCodec::encode("SELECT ShiftID + '-' + ShiftName FROM OCHECK") + '\x03');
    }

    // Each cell in the store's text form, as bytes on the wire: the first row and the rows after
    // it alike (two rows of one value), the field names in CP950 as well.
    void cellFormsOnTheWire_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("integer") << "-9223372036854775808" << QByteArray("-9223372036854775808");
        QTest::newRow("whole real") << "3.0" << QByteArray("3");
        QTest::newRow("negative zero") << "-0.0" << QByteArray("0");
        QTest::newRow("fraction") << "0.1 + 0.2" << QByteArray("0.3");
        QTest::newRow("15 digits") << "12345678.125" << QByteArray("12345678.125");
        QTest::newRow("large real") << "1e20" << QByteArray("1e+20");
        QTest::newRow("past the integers") << "9.3e18" << QByteArray("9.3e+18");
        QTest::newRow("small real") << "2.5e-7" << QByteArray("2.5e-07");
        QTest::newRow("infinite") << "-1e999" << QByteArray("-inf");
        QTest::newRow("null") << "NULL" << QByteArray();
        QTest::newRow("ascii with controls") << "'a' || char(0) || char(9) || 'b'" << QByteArray("a\0\tb", 4);
        QTest::newRow("big5") << "'早班 ' || char(8364)" << platform::AnsiCodec::encode("早班 €");
        QTest::newRow("outside big5") << "'x' || char(128512) || char(1488)" << QByteArray("x??");
        QTest::newRow("blob as utf-8") << "x'e4b8ad41'" << platform::AnsiCodec::encode("中A");
    }
    void cellFormsOnTheWire() {
        QFETCH(QString, value);
        QFETCH(QByteArray, bytes);
        QTcpSocket s;
        QVERIFY(open(s, 0));
        const QString sql = "SELECT " + value + " AS [欄] FROM (VALUES (1), (2))";
        s.write(platform::AnsiCodec::encode("HX60SELECT00" + sql) + '\x03');
        QByteArray got;
        while (!got.contains('\x03') && s.waitForReadyRead(30000)) got += s.readAll();
        const QByteArray field = platform::AnsiCodec::encode("欄");
        QCOMPARE(got, "HX60SELECT00000002" + field + ';' + bytes + ';' + bytes + ";RECORD_2\x03");
    }

    // A query without rows answers its names alone; a statement that is no query, no names; one
    // that does not run is refused.
    void answersWithoutRows() {
        QTcpSocket s;
        QVERIFY(open(s, 0));
        QCOMPARE(ask(s, "HX60SELECT00SELECT ParamID AS a, ParamValue AS b FROM xxPARAM WHERE 1 = 0"),
                 QString("HX60SELECT00000000a\tb;RECORD_0"));
        QCOMPARE(ask(s, "HX60SELECT00UPDATE xxPARAM SET ParamValue = ParamValue WHERE 1 = 0"),
                 QString("HX60SELECT00000000;RECORD_0"));
        // An empty statement does not run, though the driver gives no text for it.
        QCOMPARE(ask(s, "HX60SELECT00"), QString("HX60SELECT01000000"));
    }

    // The start tells what it loads, each store with its rows; a port another program holds is
    // refused with the address, the port and the reason.
    void startSaysWhatItDoes() {
        QTemporaryDir dir;
        {
            QFile schema(dir.filePath("schema.sql")), t(dir.filePath("T.csv"));
            QVERIFY(schema.open(QIODevice::WriteOnly) && t.open(QIODevice::WriteOnly));
            schema.write("CREATE TABLE T (ID INTEGER);");
            t.write("ID\r\n1\r\n2\r\n3\r\n");
        }
        QStringList told;
        storesim::StoreSimulator sim;
        sim.setProgress([&told](const QString& line) { told << line; });
        sim.addStore({"tiny", "127.0.0.41", "pw", "SQL", dir.path(), {}});
        sim.addStore({"bare", "127.0.0.42", "pw", "SQL", QString(), {}});
        QVERIFY2(sim.start(), qPrintable(sim.lastError()));
        QCOMPARE(told.size(), 3);
        QCOMPARE(told[0], "tiny: loading " + QDir(dir.path()).absolutePath());
        QVERIFY2(told[1].startsWith("tiny: 3 rows in 1 tables, ") && told[1].endsWith(" s"),
                 qPrintable(told[1]));
        QCOMPARE(told[2], QString("bare: empty store tables"));

        storesim::StoreSimulator taken;
        taken.addStore({"again", m_sim.address(0), "pw", "SQL", QString(), {}});
        QVERIFY(!taken.start(m_sim.port()));
        const QString head = QString("cannot listen on %1:%2: ").arg(m_sim.address(0)).arg(m_sim.port());
        QVERIFY2(taken.lastError().startsWith(head), qPrintable(taken.lastError()));
        QVERIFY2(taken.lastError().size() > head.size(), qPrintable(taken.lastError()));
    }
};

QTEST_MAIN(tst_storesim)
#include "tst_storesim.moc"
