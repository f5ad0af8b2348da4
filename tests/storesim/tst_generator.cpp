// The project's generator of store databases (tests/fixtures/make_store.py): the rows it writes
// keep the rules the console's figures rely on, the CSV folder and the SQLite file hold the same
// data, and the same options give the same bytes.
#include <QtTest>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStandardPaths>
#include <QTcpSocket>

#include "platform/AnsiCodec.h"
#include "support/StoreSim.h"

namespace {

// HX_FIXTURES_DIR is a compile-time string, so the generator is found wherever the test runs from.
const QString kGenerator = QStringLiteral(HX_FIXTURES_DIR "/make_store.py");

// Runs the generator; its output (or error) is in out.
bool generate(const QStringList& args, QString& out) {
    // python3 is looked up on PATH. When it is missing, the message goes into out, so the failing
    // check shows why.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty()) {
        out = QStringLiteral("python3 not found (scripts/setup.sh installs it)");
        return false;
    }
    QProcess p;
    p.start(python, QStringList{kGenerator} + args);
    // Waits up to two minutes, then fails with a message.
    if (!p.waitForFinished(120000)) {
        out = QStringLiteral("the generator did not end");
        return false;
    }
    // Standard output and error are joined, so a failure message shows whichever stream it was
    // written to.
    out = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    // Success needs a normal exit with code 0; a crash counts as a failure.
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// initTestCase runs the generator once into a temporary folder, and the tests read its SQLite file
// through the connection named "generated".
class tst_generator : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QSqlDatabase m_db;
    // Three registers, 25 valid invoices a closed day, twelve closed days across the year's end
    // and a two-month invoice period, then the open day 2025/01/06.
    const QStringList m_args = {
        "--registers", "3", "--invoices-per-day", "25", "--from", "2024/12/25", "--days", "12",
        "--seed",      "5"};

    // Runs sql and returns the first row's cells joined by '|', for example "12|25|25". A failed
    // statement or an empty result gives "error: " and the driver's text, so the QCOMPARE shows
    // what went wrong.
    QString value(const QString& sql) {
        QSqlQuery q(m_db);
        if (!q.exec(sql) || !q.next()) return QStringLiteral("error: ") + q.lastError().text();
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) cells << q.value(i).toString();
        return cells.join('|');
    }

  private slots:
    // One run writes both the CSV folder and the SQLite file from the same options, so the two can
    // be compared.
    void initTestCase() {
        QString out;
        QVERIFY2(generate(m_args + QStringList{"--out", m_dir.filePath("csv"), "--sqlite",
                                               m_dir.filePath("store.db")},
                          out),
                 qPrintable(out));
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("generated"));
        m_db.setDatabaseName(m_dir.filePath("store.db"));
        QVERIFY(m_db.open());
    }
    void cleanupTestCase() {
        // m_db is reset before removeDatabase, so no handle to the connection is still held when
        // it is removed.
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("generated"));
    }

    void shapeOfTheStore() {
        QCOMPARE(value("SELECT ParamValue FROM xxPARAM WHERE ParamID = 'OPDate'"), QString("2025/01/06"));
        // Every closed day has exactly the invoices asked for.
        QCOMPARE(value("SELECT count(*), min(n), max(n) FROM (SELECT OPDate, count(*) AS n FROM INVOICE "
                       "WHERE DelMark = '' AND OPDate IS NOT NULL GROUP BY OPDate)"),
                 QString("12|25|25"));
        // Three registers give three POSIDs.
        QCOMPARE(value("SELECT count(DISTINCT POSID) FROM INVOICE"), QString("3"));
        // One closing row for each of the twelve closed days.
        QCOMPARE(value("SELECT count(*) FROM M_Check"), QString("12"));
        QCOMPARE(value("SELECT count(DISTINCT InvMonth) FROM INVOICE"), QString("2"));  // 11311, 11401
        // Counts invoice numbers used more than once; there must be none.
        QCOMPARE(value("SELECT count(*) FROM (SELECT InvNo FROM INVOICE GROUP BY InvNo HAVING count(*) > 1)"),
                 QString("0"));
        // In SQLite a comparison gives 1 or 0, so "1" means at least one void invoice exists.
        QCOMPARE(value("SELECT count(*) > 0 FROM INVOICE WHERE DelMark = 'X'"), QString("1"));
        QCOMPARE(value("SELECT count(*) > 0 FROM INVOICE WHERE OPDate IS NULL"), QString("1"));
        // The open day: orders still open, one check printed but not paid.
        QCOMPARE(value("SELECT count(*) >= 4, sum(OrderAmt) > 0 FROM ORDERH WHERE OPDate IS NULL AND "
                       "(CheckNo = '' OR BillTime = '')"),
                 QString("1|1"));
        QCOMPARE(value("SELECT count(*) FROM OCHECK WHERE OPDate IS NULL AND BillTime = ''"), QString("1"));
        // Compares two queries: the SeqCount total must equal the number of unpaid open-day
        // orders.
        QCOMPARE(value("SELECT sum(SeqCount) FROM TBLINFO"),
                 value("SELECT count(*) FROM ORDERH WHERE OPDate IS NULL AND BillTime = ''"));
    }

    // Each statement counts the rows that break one rule: none may.
    void rulesHold_data() {
        // Each row is a statement that counts rule breakers, so its expected answer is "0".
        QTest::addColumn<QString>("sql");
        QTest::newRow("order amount is the sum of its lines")
            << "SELECT count(*) FROM ORDERH h WHERE OrderAmt <> (SELECT sum(Amt) FROM ORDERI i WHERE "
               "i.OrderDate = h.OrderDate AND i.OrderPID = h.OrderPID)";
        QTest::newRow("check amount from its parts") << "SELECT count(*) FROM OCHECK WHERE CheckAmt <> "
                                                        "OrderAmt + Service + Tax - Discount - DeductAmt "
                                                        "OR CheckAmt <= 0";
        QTest::newRow("payments add up") << "SELECT count(*) FROM OCHECK WHERE BillTime <> '' AND "
                                            "CashAmt + PayAmt1 + PayAmt2 + PayAmt3 + PayAmt4 <> CheckAmt";
        // IS NOT compares both values of the row, with NULL counted as a value. A paid check with
        // no valid invoice gets NULL sums, so it is counted as breaking the rule.
        QTest::newRow("valid invoices add up to the check")
            << "SELECT count(*) FROM OCHECK c WHERE BillTime <> '' AND (CheckAmt, Service) IS NOT (SELECT "
               "sum(InvAmt), sum(SCharge) FROM INVOICE i WHERE i.CheckNo = c.CheckNo AND DelMark = '')";
        QTest::newRow("an unpaid check has no invoice")
            << "SELECT count(*) FROM INVOICE i JOIN OCHECK c ON c.CheckNo = i.CheckNo WHERE c.BillTime = ''";
        // Three rules for each closing row, joined by OR: its check total, its order total net of
        // expense lines, and the sum of its payment kinds.
        QTest::newRow("closing: settled checks less expenses")
            << "SELECT count(*) FROM M_Check m WHERE CheckAmt <> (SELECT sum(CheckAmt) FROM OCHECK c WHERE "
               "c.OPDate = m.OPDate AND BillTime <> '') OR OrderAmt <> CheckAmt - (SELECT coalesce(sum(Amt), "
               "0) "
               "FROM ORDERI i WHERE i.OPDate = m.OPDate AND substr(ItemName, 1, 2) = '支出') OR CashAmt + "
               "CardAmt + SignAmt + PPayAmt + OtherAmt <> CheckAmt";
        // Comparing two truth values flags a rule break in either direction: a three-part invoice
        // without an 8-character BNo, or an 8-character BNo on any other invoice type.
        QTest::newRow("three-part invoices carry a business number")
            << "SELECT count(*) FROM INVOICE WHERE (InvType = '3') <> (length(BNo) = 8)";
        QTest::newRow("invoice numbers: two letters, eight digits")
            << "SELECT count(*) FROM INVOICE WHERE InvNo NOT GLOB "
               "'[A-Z][A-Z][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'";
        QTest::newRow("card checks: every invoice with the card")
            << "SELECT count(*) FROM INVOICE i JOIN OCHECK c ON c.CheckNo = i.CheckNo WHERE (c.PayType = "
               "'1') <> "
               "(i.CardType <> '' AND i.Remark LIKE 'C/N:%')";
        QTest::newRow("text columns hold no NULL")
            << "SELECT count(*) FROM ORDERH WHERE CheckNo IS NULL OR BillTime IS NULL OR Remark IS NULL";
    }
    void rulesHold() {
        QFETCH(QString, sql);
        // value gives "0" only when the count is zero; an SQL error gives an "error: " text
        // instead, so the check fails.
        QCOMPARE(value(sql), QString("0"));
    }

    // The CSV folder, served by the store simulator, answers as the SQLite file does.
    void csvFolderHoldsTheSameRows() {
        // The store is served from the CSV folder at its own loopback address, on the port the
        // simulator chooses.
        storesim::StoreSimulator sim;
        sim.addStore({"generated", "127.0.0.41", "pw", "SQL", m_dir.filePath("csv"), {}});
        QVERIFY2(sim.start(), qPrintable(sim.lastError()));
        QTcpSocket s;
        s.connectToHost(sim.address(0), sim.port());
        QVERIFY(s.waitForConnected(30000));
        for (const QString sql :
             {"SELECT sum(CustTotal), sum(OrderAmt) FROM ORDERH WHERE OPDate IS NULL AND (CheckNo = '' OR "
              "BillTime = '')",
              "SELECT count(*), sum(InvAmt) FROM INVOICE WHERE DelMark = '' AND BNo = ''",
              "SELECT count(*) FROM ORDERI WHERE OPDate IS NULL AND RefCheckNo = ''",
              "SELECT count(*), sum(PwdUpdDate IS NULL) FROM NV_User"}) {
            // A request frame is "HX60SELECT00" followed by the statement, encoded and ended by
            // the end mark.
            s.write(platform::AnsiCodec::encode("HX60SELECT00" + sql) + '\x03');
            QByteArray got;
            while (!got.contains('\x03') && s.waitForReadyRead(30000)) got += s.readAll();
            const QStringList records =
                platform::AnsiCodec::decode(got.left(got.indexOf('\x03'))).mid(18).split(';');
            // Record 1 is compared, with its tab-separated cells joined by '|' as value joins
            // them.
            QCOMPARE(records.value(1).replace('\t', '|'), value(sql));
        }
    }

    void sameOptionsSameBytes() {
        QString out;
        // Same options and seed, written to a second folder, so the files can be compared byte for
        // byte.
        QVERIFY2(generate(m_args + QStringList{"--out", m_dir.filePath("again")}, out), qPrintable(out));
        for (const char* f : {"ORDERI.csv", "INVOICE.csv", "OCHECK.csv", "M_Check.csv", "schema.sql"})
            QVERIFY2(readAll(m_dir.filePath("csv/") + f) == readAll(m_dir.filePath("again/") + f), f);
        // A SQLite file that exists is never overwritten.
        QVERIFY(!generate({"--sqlite", m_dir.filePath("store.db")}, out));
    }
};

// QTEST_MAIN builds the application and runs the private slots. The moc include is needed because
// the Q_OBJECT class is declared in this source file.
QTEST_MAIN(tst_generator)
#include "tst_generator.moc"
