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
    while (!got.contains('\x03') && s.waitForReadyRead(5000)) got += s.readAll();
    return platform::AnsiCodec::decode(got.left(got.indexOf('\x03')));
}
}  // namespace

class tst_storesim : public QObject {
    Q_OBJECT
    storesim::StoreSimulator m_sim;

    bool open(QTcpSocket& s, int store) {
        s.connectToHost(m_sim.address(store), m_sim.port());
        return s.waitForConnected(5000);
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
        QCOMPARE(ask(s, "HX60SELECT00SELECT Sum(CustTotal) AS n, Sum(OrderAmt) AS a FROM ORDERH "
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
        QVERIFY(s.waitForConnected(5000));
        QCOMPARE(ask(s, "HX60SELECT00SELECT ID, A IS NULL, A = '', B IS NULL, B = '', C FROM T ORDER BY ID")
                     .mid(18)
                     .split(';')
                     .mid(1, 3),
                 (QStringList{"1\t0\t1\t1\t\tx", "2\t1\t\t0\t1\ta,\"b\"", "3\t0\t0\t1\t\t"}));
        QCOMPARE(ask(s, "HX60SELECT00SELECT count(*) FROM T WHERE C = ''").mid(18), QString("count(*);1;RECORD_1"));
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
        QVERIFY2(told[1].startsWith("tiny: 3 rows in 1 tables, ") && told[1].endsWith(" s"), qPrintable(told[1]));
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
