// The slips and checks read from a store file that keeps its texts in CHAR columns: every text
// padded with trailing blanks to its column's width (tests/support/StoreBlanks.h). The store's
// server ignores trailing blanks in every comparison of texts, so every document, on paper and to
// a port, comes out as from the same rows without them: the same items, groups, deductions,
// complimentary lines, joined tables, customers, pay labels, invoices and numbers.
#include <QMap>
#include <functional>

#include "PortTest.h"
#include "base/basADODB.h"
#include "receipt_printing/frmWP4X8.h"
#include "support/PreviewTexts.h"
#include "support/StatementPlans.h"
#include "support/StoreBlanks.h"

using namespace porttest;

namespace {

const QString kCheckNo = QStringLiteral("25030910001");

// A check of two tables (their heads name it) with items in groups, a deduction with its note, a
// complimentary line, pay type 1 with cash, a member, two valid invoices and a void one.
void checkOfTwoTables(sliptest::Env& env) {
    env.db->check(kCheckNo, {{"BillTime", "20:10:00"},
                             {"PayType", "1"},
                             {"OrderAmt", 1180},
                             {"Service", 118},
                             {"CheckAmt", 1298},
                             {"CashAmt", 298},
                             {"PayAmt1", 1000},
                             {"CustNo", "4311-****-****-1234"},
                             {"VIPNo", "M0001"},
                             {"ServID", "S01"},
                             {"UserID", "C01"}});
    env.db->code("PayType", "1", "信用卡").code("PayType", "2", "簽帳").code("KPTYPE", "K1", "熱炒");
    env.db->customer("王大明", {{"CustNo", "M0001"}});
    env.db->header("C05-1", {{"CheckNo", kCheckNo}, {"TblName", "C05"}, {"CustTotal", 3}})
        .header("C06-1",
                {{"CheckNo", kCheckNo}, {"TblName", "C06"}, {"CustTotal", 2}, {"AreaNo", "1"}, {"TblNo", 6}});
    const auto item = [&](const QString& order, const QString& name, QVariantMap cols) {
        cols.insert("RefCheckNo", kCheckNo);
        env.db->item(order, "19:02:00", name, cols);
    };
    for (const QString order : {"C05-1", "C06-1"}) {
        item(order, "牛肉麵", {{"Price", 180}, {"Amt", 180}, {"RefKPType", "K1"}});
        item(order, "牛肉麵", {{"Price", 180}, {"Amt", 180}, {"RefKPType", "K1"}});
        item(order, "加麵", {{"ItemType", "A1"}, {"Price", 20}, {"Amt", 20}});
        item(order, "滷蛋", {{"Price", 15}, {"Amt", 0}, {"DelMark", "f"}});
        item(order, "酸辣湯", {{"PriceCap", "大"}, {"Price", 80}, {"Amt", 80}, {"ServType", "外帶"}});
    }
    item("C06-1", "折價券", {{"Price", -50}, {"Amt", -50}, {"Remark", "券A01"}});
    env.db->row("INVOICE",
                {{"InvNo", "AB00000001"}, {"CheckNo", kCheckNo}, {"DelMark", ""}, {"CardType", "VISA"}});
    env.db->row("INVOICE",
                {{"InvNo", "AB00000002"}, {"CheckNo", kCheckNo}, {"DelMark", "X"}, {"CardType", "JCB"}});
    env.db->row("INVOICE",
                {{"InvNo", "AB00000003"}, {"CheckNo", kCheckNo}, {"DelMark", ""}, {"CardType", "MC"}});
}

// The store's rows: the framed, roll and pack documents' orders, the check, the slip numbers and
// the store's switches.
void storeRows(PortEnv& env) {
    sliptest::FramedOrder(env);
    sliptest::RollOrder(env);
    sliptest::PackOrder(env);
    checkOfTwoTables(env);
    env.db->nextNo("O", "A", 57).nextNo("PK", "A", 7);
    env.db->param("KPSortByType", "Y").param("PrintCheckEnterTime", "Y");
    env.db->msg("ErrorGetOrderH", "讀取點單錯誤").msg("PrintKB_OK", "出菜單列印完成");
    sliptest::Env::kp("chkCheckInvNo", "Y");
    sliptest::Env::kp("chkPrintVIPName", "Y");
    fdHX6::settings().gvUseCardType = "Y";
}

}  // namespace

class tst_storeblanks : public QObject {
    Q_OBJECT

    // Every document of the store's rows, paper and port, each as its laid-out texts (page,
    // place and text) or its bytes; changeRows runs on the rows before the documents are made,
    // afterwards on the same rows after them.
    static QMap<QString, QStringList> documents(const std::function<void()>& changeRows = {},
                                                const std::function<void()>& afterwards = {}) {
        PortEnv env;
        env.catalog.printers.push_back({"CheckPrinter", QSizeF(4536, 8700)});
        env.catalog.printers.push_back({"RollPrinter", QSizeF(4536, 30000)});
        env.catalog.printers.push_back({"Slip4X8", QSizeF(5760, 11520)});
        storeRows(env);
        if (changeRows) changeRows();

        QMap<QString, QStringList> docs;
        frmTM88II tm;
        frmWP4X8 wp;
        const auto paper = [&](const QString& name, const platform::PrintControl& vsp, bool printed) {
            QStringList& t = docs[name];
            t << (printed ? "printed" : "not printed");
            for (const testsupport::LaidText& i : testsupport::LaidTexts(vsp))
                t << QString("%1|%2|%3|%4").arg(i.page).arg(i.x).arg(i.y).arg(i.text);
        };
        for (const QString grouped : {"N", "Y"}) {
            fdHX6::settings().gvGroupCheckItems = grouped;
            paper("framed check " + grouped, *tm.vsp, tm.PrintCheck("CheckPrinter", kCheckNo, false));
            paper("roll check " + grouped, *tm.vsp, tm.PrintCheckS1("RollPrinter", kCheckNo, false));
        }
        paper("4x8 check", *wp.vsp, wp.PrintCheck("Slip4X8", kCheckNo, false));
        paper("framed order slip", *tm.vsp, tm.PrintOrder("A12-2", "18:42:10", false));
        paper("kitchen ticket", *tm.vsp, tm.PrintKB("A12-2", "18:42:10", "PK", false));
        paper("roll order slip", *tm.vsp, tm.PrintOrderS1("A12-1", "18:42:10", false));
        paper("reprint, grouped", *tm.vsp, tm.RePrintOrder("A12-1", "2025/03/10"));
        paper("reprint, lines", *tm.vsp, tm.RePrintOrder("A12-1", "2025/03/10", QString("N")));
        paper("pack slip", *tm.vsp, tm.PrintPack("林小姐", 1, "18:50:00", false));
        sliptest::Env::kp("OPrinter", "Slip4X8");
        paper("4x8 order slip", *wp.vsp, wp.PrintOrder("A12-2", "18:42:10", false));

        env.toMemory(tm);
        const auto port = [&](const QString& name, bool printed) {
            docs[name] = QStringList{printed ? "printed" : "not printed",
                                     QString::fromLatin1(env.sink.bytes().toHex())};
            env.sink.writes.clear();
        };
        for (const QString grouped : {"N", "Y"}) {
            fdHX6::settings().gvGroupCheckItems = grouped;
            port("check to port " + grouped, tm.TM_LPTCheck("COM1", kCheckNo));
        }
        port("order slip to port", tm.TM_LPTorder("A12-1", "18:42:10", "COM1"));
        port("kitchen list to port", tm.TM_LptKLIST("C05-1", "19:02:00", "COM1"));
        port("station tickets to port", tm.TM_LPTKPort("A12-2", "18:42:10", "PK", "COM1", "Y", "Y"));
        port("pack slip to port", tm.TM_LPTpack("林小姐", 1, "18:50:00", "COM1"));
        docs["boxes"] = env.boxes();
        docs["errors"] = QStringList{env.folder.errText()};
        if (afterwards) afterwards();
        return docs;
    }

    // The documents that differ between the two sets, each with its first differing line.
    static QStringList differences(const QMap<QString, QStringList>& plain,
                                   const QMap<QString, QStringList>& other, const QStringList& names) {
        QStringList out;
        for (const QString& name : names) {
            const QStringList& a = plain[name];
            const QStringList& b = other[name];
            qsizetype i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
            if (a.size() != b.size() || i != a.size())
                out << QString("%1, line %2: %3 | changed: %4")
                           .arg(name)
                           .arg(i)
                           .arg(a.value(i, "(none)"), b.value(i, "(none)"));
        }
        return out;
    }

  private slots:
    void paddedTextsGiveTheSameDocuments_data() {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 2") << 2u;
        QTest::newRow("seed 3") << 3u;
    }
    void paddedTextsGiveTheSameDocuments() {
        QFETCH(quint32, seed);
        const QMap<QString, QStringList> plain = documents();
        for (const QString& name : plain.keys())
            if (name != "boxes" && name != "errors")
                QVERIFY2(plain[name].value(0) == "printed" && plain[name].size() > 1, qPrintable(name));
        const QMap<QString, QStringList> padded =
            documents([seed] { QVERIFY(testsupport::PadStoreTexts(seed) > 50); });
        QCOMPARE(padded.keys(), plain.keys());
        const QStringList faults = differences(plain, padded, plain.keys());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // A varchar column with a stray trailing blank on some rows (every other item's name and
    // order): the store's server groups "牛肉麵" and "牛肉麵 " as one item, so the grouped
    // documents print one group each, with its deductions and complimentary lines counted once.
    void strayBlanksGroupAsTheServerGroups() {
        const QStringList grouped{"framed check Y", "roll check Y", "check to port Y", "reprint, grouped"};
        const QMap<QString, QStringList> plain = documents();
        const QMap<QString, QStringList> stray = documents([] {
            basADODB::Exec(
                "UPDATE ORDERI SET ItemName = ItemName || ' ', OrderPID = OrderPID || '  ' WHERE RNo % 2 = "
                "1");
        });
        const QStringList faults = differences(plain, stray, grouped);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }

    // Every statement the documents run gives the store's server's answer on any store file
    // whatever plan SQLite takes: on their rows padded at random with trailing blanks and joined
    // by further rows, under the file's own indexes, none, or its indexes under RTRIM, each with
    // and without ANALYZE, through this run's driver (support/StatementPlans.h).
    void everyStatementInEveryPlan() {
        std::unique_ptr<testsupport::StatementPlans> plans;
        QStringList faults;
        documents([&] { plans = std::make_unique<testsupport::StatementPlans>(); },
                  [&] {
                      faults = plans->faults({1, 2, 3}, 25);
                      plans.reset();
                  });
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

QTEST_MAIN(tst_storeblanks)
#include "tst_storeblanks.moc"
