// The order slip and the pack slip written to a port: whole slips of a store database against
// golden files written by hand, the order-slip numbering (new round, copy, reprint, a failing
// service), the round separator and the service charge, the pack slip's selection of items and
// its customer block, and a Null area or table.
#include "PortTest.h"
#include "base/basADODB.h"

using namespace porttest;

class tst_portorder : public QObject {
    Q_OBJECT
    std::unique_ptr<PortEnv> env;

    // Prints with a form made now into memory; the bytes, or a marker when the result was not the
    // one expected.
    QByteArray print(const std::function<bool(frmTM88II&)>& doc, bool expected = true) {
        env->sink.writes.clear();
        frmTM88II form;
        env->toMemory(form);
        if (doc(form) != expected) return "<unexpected result>";
        return env->sink.bytes();
    }
    QByteArray order(const QString& pid, const QString& time) {
        return print([&](frmTM88II& f) { return f.TM_LPTorder(pid, time, "COM1"); });
    }

    // The new round 12:40 of A1-1, head of joined tables A2 and A3, with an earlier round, a rule,
    // a skipped item, a long line, a return and an item that never reaches the slip.
    void roundOrder() {
        env->db->header("A1-1", {{"CustTotal", 120}, {"Remark", "桌數:3"}})
            .header("A3-1", {{"Remark", "同:A1"}, {"TblNo", 3}})
            .header("A2-1", {{"Remark", "同:A1"}, {"TblNo", 2}})
            .item("A1-1", "12:30:00", "白飯")
            .item("A1-1", "12:40:00", "牛肉麵",
                  {{"Qty", 2}, {"Amt", 360}, {"Remark", "少辣"}, {"OrderUserID", "U07"}})
            .item("A1-1", "12:40:00", "加麵", {{"ItemType", "A1"}, {"Amt", 20}})
            .item("A1-1", "12:40:00", "------")
            .item("A1-1", "12:40:00", "湯-.")
            .item("A1-1", "12:40:00", "招牌紅燒牛肉麵加大碗附小菜例湯", {{"Amt", 280}})
            .item("A1-1", "12:40:00", "可樂", {{"Qty", -1}, {"Amt", -30}})
            .item("A1-1", "12:40:00", "內部備註..", {{"Amt", 5000}});
    }
    int auditRows() const { return env->db->scalar("SELECT COUNT(*) FROM xxAPLOG").toInt(); }

  private slots:
    void init() {
        env = std::make_unique<PortEnv>();
        sliptest::Env::kp("chkPrintOrderTotal", "Y");
    }
    void cleanup() { env.reset(); }

    void newRound() {
        roundOrder();
        env->db->nextNo("O", "A", 12);
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTorder("A1-1", "12:40:00", "COM1"));
        QCOMPARE_BYTES(env->sink.bytes(), golden("order_round.esc"));
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), QString("0012"));
        QCOMPARE(env->db->scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O'").toInt(), 13);
        QCOMPARE(auditRows(), 0);
    }

    void everyRoundWithBothTotals() {
        sliptest::Env::kp("chkPrintOrderListAll", "Y");
        env->db->header("B5-2", {{"TblSeq", 2}})
            .item("B5-2", "12:50:00", "滷肉飯", {{"Qty", 3}, {"Amt", 300}})
            .item("B5-2", "12:50:00", "燙青菜", {{"Amt", 95}})
            .item("B5-2", "13:10:00", "鹽酥雞", {{"Qty", 2}, {"Amt", 600}});
        QCOMPARE_BYTES(order("B5-2", "13:10:00"), golden("order_allrounds.esc"));
        // the same order without every round: the current round and its subtotal alone
        sliptest::Env::kp("chkPrintOrderListAll", "");
        const QByteArray one = order("B5-2", "13:10:00");
        QVERIFY(!one.contains("~"));
        QVERIFY(one.contains(platform::AnsiCodec::encode(QString(9, ' ') + "小計:600元\r\n")));
    }

    void reprintWithoutAmounts() {
        fdHX6::settings().gvHideOrderAmt = "Y";
        sliptest::Env::kp("chkPrintOrderTotal", "");
        env->db->header("C2-1")
            .item("C2-1", "12:00:00", "豆花")
            .item("C2-1", "12:10:00", "仙草", {{"Remark", "外帶"}});
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTorder("C2-1", "", "COM1"));
        QCOMPARE_BYTES(env->sink.bytes(), golden("order_reprint.esc"));
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), QString("補印明細"));
        QCOMPARE(env->db->scalar("SELECT COUNT(*) FROM xxNO").toInt(), 0);
    }

    // A closed order is read by its date, head, joined tables and items alike; today's open order
    // of the same id and a joined table of today are not on it.
    void closedOrder() {
        fdHX6::settings().gvHideOrderAmt = "Y";
        sliptest::Env::kp("chkNoSeqNo", "Y");
        const QVariantMap day{{"OPDate", "2025/03/09"}, {"OrderDate", "2025/03/09 00:00:00"}};
        const auto with = [&](QVariantMap m) {
            m.insert(day);
            return m;
        };
        env->db->header("D1-1", with({{"CustTotal", 6}, {"Remark", "桌數:2"}}))
            .header("D2-1", with({{"Remark", "同:D1"}, {"TblNo", 2}}))
            .header("D9-1", {{"Remark", "同:D1"}, {"TblNo", 9}})
            .header("D1-1")
            .item("D1-1", "18:00:00", "今日菜")
            .item("D1-1", "18:00:00", "火鍋", with({{"Qty", 2}, {"Amt", 800}, {"OrderUserID", "U03"}}))
            .item("D1-1", "18:00:00", "------", with({}))
            .item("D1-1", "18:00:00", "加蛋", with({{"ItemType", "T1"}, {"Amt", 15}}));
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTorder("D1-1", "18:00:00", "COM1", std::nullopt, QVariant(QDate(2025, 3, 9))));
        QCOMPARE_BYTES(env->sink.bytes(), golden("order_closed.esc"));
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), QString("補印明細"));
    }

    // The order of the numbering tests: a copy keeps the title of the slip before it, a reprint
    // and a closed order take "補印明細"; only a new round draws.
    void numbering_data() {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("copy");  // "-": not given
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("next");
        QTest::newRow("new round") << "12:40:00"
                                   << "-"
                                   << ""
                                   << "0013" << 14;
        QTest::newRow("copy") << "12:40:00"
                              << "Y"
                              << ""
                              << "0012" << 13;
        QTest::newRow("copy y: not a copy") << "12:40:00"
                                            << "y"
                                            << ""
                                            << "0013" << 14;
        QTest::newRow("copy of a reprint") << ""
                                           << "Y"
                                           << ""
                                           << "0012" << 13;
        QTest::newRow("reprint") << ""
                                 << "-"
                                 << ""
                                 << "補印明細" << 13;
        QTest::newRow("closed order") << "12:40:00"
                                      << "-"
                                      << "2025/03/10"
                                      << "補印明細" << 13;
    }
    void numbering() {
        QFETCH(QString, time);
        QFETCH(QString, copy);
        QFETCH(QString, date);
        QFETCH(QString, title);
        QFETCH(int, next);
        roundOrder();
        env->db->nextNo("O", "A", 12);
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTorder("A1-1", "12:40:00", "COM1"));  // the slip before: 0012
        std::optional<QString> copyArg;
        if (copy != "-") copyArg = copy;
        std::optional<QVariant> dateArg;
        if (!date.isEmpty()) dateArg = QVariant(date);
        QVERIFY(form.TM_LPTorder("A1-1", time, "COM1", copyArg, dateArg));
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), title);
        QCOMPARE(env->db->scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O'").toInt(), next);
    }

    // A numbering service that fails: the audit row names it, the title is 0000, and the slip
    // prints as it would have, since the number is not on it.
    void failingNumbering() {
        roundOrder();
        env->db->exec("DROP TABLE xxNO");
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTorder("A1-1", "12:40:00", "COM1"));
        QCOMPARE_BYTES(env->sink.bytes(), golden("order_round.esc"));
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), QString("0000"));
        QCOMPARE(auditRows(), 1);
        QCOMPARE(env->db->scalar("SELECT ActionID || '|' || LogMsg || '|' || ProgID FROM xxAPLOG").toString(),
                 QString("getNoMDB|點單自動跳號錯誤:A|HX60KW"));
    }

    // The service charge leaves out the exempt amounts: item types without a charge, and with
    // TakeOutNS the items of a take-away order or those served away.
    void serviceCharge_data() {
        QTest::addColumn<QString>("takeOutNS");
        QTest::addColumn<QString>("area");
        QTest::addColumn<int>("tblNo");
        QTest::addColumn<QString>("service");
        QTest::newRow("dine-in") << "N"
                                 << "1" << 1 << "  服務費: 70元 ";  // (1000 - 300) x 10%
        QTest::newRow("TakeOutNS, dine-in") << "Y"
                                            << "1" << 1 << "  服務費: 50元 ";  // less 外帶 200
        QTest::newRow("TakeOutNS, area 90") << "Y"
                                            << "90" << 1 << "  服務費: 0元 ";
        QTest::newRow("TakeOutNS, table 0") << "Y"
                                            << "1" << 0 << "  服務費: 0元 ";
        QTest::newRow("area 90 without TakeOutNS") << "N"
                                                   << "90" << 1 << "  服務費: 70元 ";
    }
    void serviceCharge() {
        QFETCH(QString, takeOutNS);
        QFETCH(QString, area);
        QFETCH(int, tblNo);
        QFETCH(QString, service);
        sliptest::Env::kp("chkPrintOrderListAll", "Y");
        env->db->param("TakeOutNS", takeOutNS)
            .header("E1-1", {{"AreaNo", area}, {"TblNo", tblNo}})
            .item("E1-1", "12:00:00", "套餐", {{"Amt", 500}})
            .item("E1-1", "12:00:00", "湯", {{"ItemType", "SX"}, {"Amt", 100}})
            .item("E1-1", "12:00:00", "飲料", {{"ItemType", "NS"}, {"Amt", 200}})
            .item("E1-1", "12:00:00", "滷味", {{"Remark", "外帶 袋裝"}, {"Amt", 200}});
        const QByteArray b = order("E1-1", "12:00:00");
        QVERIFY2(b.contains(platform::AnsiCodec::encode(service + "\r\n")),
                 qPrintable(platform::AnsiCodec::decode(QByteArray(b).replace(char(0), "."))));
    }

    // Every round with the current round first: no separator above it.
    void currentRoundFirst() {
        sliptest::Env::kp("chkPrintOrderListAll", "Y");
        env->db->header("F1-1").item("F1-1", "12:00:00", "甲").item("F1-1", "12:30:00", "乙");
        QVERIFY(!order("F1-1", "12:00:00").contains("~"));
        QVERIFY(order("F1-1", "12:30:00").contains(QByteArray(37, '~')));
    }

    // A long item line is split in its name, never in its quantity: the amount stays on the first
    // line, "  x " and the quantity go whole to the second where the 30th byte falls among them.
    void longLineKeepsQuantityWhole_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QStringList>("lines");
        const QString amount = "     120";
        // 12 characters: " " + 24 bytes + "  x " ends at byte 29, the 30th is the quantity's first digit
        const QString twelve = "紅燒牛肉麵加大碗附小菜湯";
        QTest::newRow("split between the digits")
            << twelve << "12" << QStringList{" " + twelve + "     " + amount, "  x 12"};
        QTest::newRow("split inside '  x '") << twelve + "AB"
                                             << "3" << QStringList{" " + twelve + "AB   " + amount, "  x 3"};
        QTest::newRow("fits") << "牛肉麵加大碗附小菜湯湯"
                              << "12" << QStringList{" 牛肉麵加大碗附小菜湯湯  x 12 " + amount};
        QTest::newRow("split in the name")
            << twelve + "招牌套餐"
            << "12" << QStringList{" " + twelve + "招牌 " + amount, "套餐  x 12"};
        QTest::newRow("a return") << twelve << "-10"
                                  << QStringList{" " + twelve + "     " + amount, "  x -10"};
    }
    void longLineKeepsQuantityWhole() {
        QFETCH(QString, name);
        QFETCH(QString, qty);
        QFETCH(QStringList, lines);
        env->db->header("G1-1").item("G1-1", "12:00:00", name, {{"Qty", qty.toInt()}, {"Amt", 120}});
        const QString slip = platform::AnsiCodec::decode(order("G1-1", "12:00:00"));
        QVERIFY2(slip.contains(lines.join("\r\n") + "\r\n"), qPrintable(slip));
    }

    // Totals of amounts with fractions: 162.1 + 270.2 + 72.7 is 505, so the subtotal's whole part
    // is 505 and the service charge, 10 % of 505 halves up, 51 (added in binary fractions the sum
    // falls just below 505: 504, 50 and 555), on each of the four documents that total a round.
    void exactTotals_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("lines");
        const QStringList subtotal{QString(9, ' ') + "小計:505元"};
        QTest::newRow("order slip") << "order" << subtotal;
        QTest::newRow("order slip, every round")
            << "every round" << QStringList{"金額小計: 505元", "  服務費: 51元 ", "    合計: 556元"};
        QTest::newRow("kitchen list") << "kitchen" << subtotal;
        QTest::newRow("pack slip") << "pack" << subtotal;
    }
    void exactTotals() {
        QFETCH(QString, document);
        QFETCH(QStringList, lines);
        if (document == "every round") sliptest::Env::kp("chkPrintOrderListAll", "Y");
        env->db->header("外帶-1", {{"AreaNo", "90"}})
            .item("外帶-1", "12:00:00", "烤鴨", {{"Amt", 162.1}})
            .item("外帶-1", "12:00:00", "蒸魚", {{"Amt", 270.2}})
            .item("外帶-1", "12:00:00", "時蔬", {{"Amt", 72.7}});
        const QByteArray b = print([&](frmTM88II& f) {
            if (document == "kitchen") return f.TM_LptKLIST("外帶-1", "", "COM1");
            if (document == "pack") return f.TM_LPTpack("外帶", 1, "12:00:00", "COM1");
            return f.TM_LPTorder("外帶-1", "12:00:00", "COM1");
        });
        for (const QString& line : lines)
            QVERIFY2(b.contains(platform::AnsiCodec::encode(line + "\r\n")), qPrintable(line));
    }

    // ---- pack slip

    void packTakeAway() {
        env->db->param("PrintPackAddr", "Y")
            .header("外帶-7", {{"AreaNo", "90"}, {"TblNo", 0}})
            .item("外帶-7", "12:30:00", "牛肉麵套餐", {{"Amt", 1000}})
            .item("外帶-7", "12:30:00", "紅茶", {{"ItemType", "S2"}, {"Amt", 0}})
            .item("外帶-7", "12:30:00", "綠茶", {{"ItemType", "S2"}, {"Amt", 0}})
            .item("外帶-7", "12:30:00", "不要香菜", {{"ItemType", "T1"}, {"Amt", 0}})
            .item("外帶-7", "12:30:00", "特製招牌麻辣鴨血臭豆腐",
                  {{"PriceCap", "大"}, {"Qty", 2}, {"Amt", 234.5}, {"Remark", "多辣"}})
            .item("外帶-7", "12:40:00", "別輪");
        QCOMPARE_BYTES(print([](frmTM88II& f) { return f.TM_LPTpack("外帶", 7, "12:30:00", "COM1"); }),
                       golden("pack_takeaway.esc"));
    }

    // A dine-in table: only the items served away; the summary per kitchen type, which the store
    // switches on and the form's load reads (the form is loaded by the slip itself).
    void packDineInPerKitchenType() {
        sliptest::Env::kp("chkPrintOrderTotal", "");
        env->db->param("PackSumKPTYPE", "y")
            .code("KPTYPE", "K1", "熱炒")
            .header("A5-1", {{"TblNo", 5}})
            .item("A5-1", "12:30:00", "宮保雞丁", {{"ServType", "外帶"}, {"RefKPType", "K1"}})
            .item("A5-1", "12:30:00", "炒飯", {{"RefKPType", "K1"}})
            .item("A5-1", "12:30:00", "白飯", {{"ServType", "外送"}, {"RefKPType", "K1"}, {"Qty", 2}})
            .item("A5-1", "12:30:00", "酸辣湯", {{"ServType", "外賣"}, {"RefKPType", "K9"}})
            .item("A5-1", "12:30:00", "冬瓜茶", {{"ServType", "外帶"}, {"RefKPType", QVariant()}});
        QCOMPARE_BYTES(print([](frmTM88II& f) { return f.TM_LPTpack("A5", 1, "12:30:00", "COM1"); }),
                       golden("pack_dinein.esc"));
    }

    void packDineInWithoutTakeAway() {
        env->db->header("A6-1", {{"TblNo", 6}}).item("A6-1", "12:30:00", "炒飯");
        QCOMPARE(print([](frmTM88II& f) { return f.TM_LPTpack("A6", 1, "12:30:00", "COM1"); }, false),
                 QByteArray());
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // The customer block: delivery areas only (above 91), PrintPackAddr upper-cased; the address
    // form to fill in when CUST does not know the name.
    void packCustomerBlock_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("printPackAddr");  // "-": no parameter
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("want");  // golden of the whole slip, of its tail, or "" for no block
        QTest::newRow("92, found") << "92"
                                   << "y" << true << "pack_delivery.esc";
        QTest::newRow("92, hand-fill") << "92"
                                       << "Y" << false << "pack_handfill_tail.esc";
        QTest::newRow("91") << "91"
                            << "Y" << true << "";
        QTest::newRow("90") << "90"
                            << "Y" << true << "";
        QTest::newRow("92, N") << "92"
                               << "N" << true << "";
        QTest::newRow("92, no parameter") << "92"
                                          << "-" << true << "";
    }
    void packCustomerBlock() {
        QFETCH(QString, area);
        QFETCH(QString, printPackAddr);
        QFETCH(bool, known);
        QFETCH(QString, want);
        sliptest::Env::kp("chkPrintOrderTotal", "");
        if (printPackAddr != "-") env->db->param("PrintPackAddr", printPackAddr);
        if (known)
            env->db->customer("王小明",
                              {{"Tel1", "0912-345-678"}, {"BillAddr1", "中山路1號"}, {"BillAddr2", "3樓"}});
        env->db->header("王小明-1", {{"AreaNo", area}, {"TblNo", 0}})
            .item("王小明-1", "18:00:00", "便當", {{"Qty", 2}, {"Amt", 200}});
        const QByteArray b =
            print([](frmTM88II& f) { return f.TM_LPTpack("王小明", 1, "18:00:00", "COM1"); });
        if (want == "pack_delivery.esc")
            QCOMPARE_BYTES(b, golden(want));
        else if (!want.isEmpty())
            QVERIFY2(b.endsWith(golden(want)),
                     qPrintable(testsupport::ByteDiff(b.right(golden(want).size()), golden(want))));
        else
            QVERIFY(b.endsWith(QByteArray::fromHex("1b33641b64041b6901")) &&
                    !b.contains(platform::AnsiCodec::encode("客戶：")));
    }

    // A Null area or table number cannot be read as a number: the slip's own silent record, no
    // bytes, False.
    void packNullAreaOrTable_data() {
        QTest::addColumn<QString>("column");
        QTest::newRow("AreaNo") << "AreaNo";
        QTest::newRow("TblNo") << "TblNo";
    }
    void packNullAreaOrTable() {
        QFETCH(QString, column);
        env->db->header("外帶-8", {{column, QVariant()}})
            .item("外帶-8", "12:30:00", "便當", {{"ServType", "外帶"}});
        const int fds = openFds();
        QCOMPARE(print([](frmTM88II& f) { return f.TM_LPTpack("外帶", 8, "12:30:00", "COM1"); }, false),
                 QByteArray());
        QVERIFY(env->folder.ui.boxes.empty());
        QVERIFY(env->folder.errText().contains("frmTM88II_TM_LPTpack"));
        QVERIFY(env->folder.errText().contains("94"));
        QCOMPARE(openFds(), fds);
    }
};

QTEST_MAIN(tst_portorder)
#include "tst_portorder.moc"
