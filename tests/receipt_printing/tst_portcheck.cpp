// The check written to a port: whole checks of a store database against golden files written by
// hand, the check's data as read (pay label, deductions of item groups, title and table), its item
// lines, and what a missing check, Null columns, a quote or a failing device give.
#include "PortTest.h"
#include "base/Amounts.h"
#include "base/basADODB.h"
#include "receipt_printing/CheckData.h"
#include "receipt_printing/PortCheck.h"
#include "support/StatementPlans.h"

using namespace porttest;

class tst_portcheck : public QObject {
    Q_OBJECT
    std::unique_ptr<PortEnv> env;

    // An item line of a check: the check and the table's sequence set.
    void item(const QString& check, const QString& orderPID, const QString& time, const QString& name,
              QVariantMap cols = {}) {
        cols.insert("RefCheckNo", check);
        if (!cols.contains("TblSeq")) cols.insert("TblSeq", orderPID.section('-', 1).toInt());
        env->db->item(orderPID, time, name, cols);
    }
    void invoice(const QString& check, const QString& invNo, const QString& cardType,
                 const QString& delMark = "") {
        env->db->row("INVOICE",
                     {{"CheckNo", check}, {"InvNo", invNo}, {"CardType", cardType}, {"DelMark", delMark}});
    }
    // Prints the check into memory with a form made now, and gives the bytes.
    QByteArray print(const QString& checkNo, bool expected = true) {
        env->sink.writes.clear();
        frmTM88II form;
        env->toMemory(form);
        const bool ok = form.TM_LPTCheck("COM1", checkNo);
        if (ok != expected) qWarning("TM_LPTCheck gave %d", ok);
        return ok == expected ? env->sink.bytes() : QByteArray("<unexpected result>");
    }

    // The deduction of an item row as the database finds its rows: one statement of the check's
    // rows with the conditions of the look-up, the values bound, ordered by their time.
    static receipt::CheckReader::Deduction foundByDatabase(const receipt::CheckRules& rules,
                                                           const QString& check, const QSqlRecord& item,
                                                           bool grouped) {
        const QString name = receipt::ColText(item, "ItemName");
        QString sql = "SELECT Remark, Amt FROM ORDERI WHERE " +
                      basADODB::SameText("RefCheckNo", "'" + check + "'") +
                      " AND rtrim(OrderPID) = rtrim(?) AND rtrim(ItemName) = rtrim(?)";
        QVariantList values{receipt::ColText(item, "OrderPID"), name};
        // a number as the program reads it: through ODBC the driver hands a number over in fifteen
        // digits (the numbers of the sweep lie far apart)
        const auto same = [](const QString& column, double v) {
            return " AND abs(" + column + " - (" + QString::number(v, 'g', 17) + ")) < 1e-9";
        };
        if (rules.reading.deductionByPrice) sql += same("Price", receipt::ColNum(item, "Price"));
        for (const receipt::GroupKey& key : grouped ? rules.groupKeys : std::vector<receipt::GroupKey>{}) {
            const QString column = key.column, text = receipt::ColText(item, column);
            if (text.isEmpty()) {
                sql += key.number ? " AND " + column + " IS NULL"
                                  : " AND (" + column + " IS NULL OR rtrim(" + column + ") = '')";
                continue;
            }
            if (key.number) {
                sql += same(column, receipt::ColNum(item, column));
                continue;
            }
            sql += " AND rtrim(" + column + ") = rtrim(?)";
            values << text;
        }
        QSqlQuery q = basADODB::Exec(sql + " ORDER BY OrderTime", values);
        receipt::CheckReader::Deduction d;
        while (q.next()) {
            if (rules.reading.outlayDeducts || name != "支出")
                basBase::AddAmt(d.amount, basBase::ValOf(q.value(1)));
            d.note += basBase::StoreText(q.value(0));
        }
        return d;
    }

  private slots:
    void init() { env = std::make_unique<PortEnv>(); }
    void cleanup() { env.reset(); }

    void plainCheck() {
        sliptest::Env::kp("chkPrintSalesTotal", "Y");
        env->db->param("SlipRemark1", "歡迎再度光臨")
            .param("SlipRemark2", "營業時間 11:00-21:00")
            .param("SlipRemark3", "訂位專線 02-1234-5678")
            .param("SlipRemark4", "Wi-Fi: guest");
        env->db->check("C0001", {{"BillTime", "20:10:00"},
                                 {"CheckAmt", 1721},
                                 {"CashAmt", 1721},
                                 {"OrderAmt", 1610},
                                 {"Service", 161},
                                 {"Tax", 50},
                                 {"Discount", 100},
                                 {"Remark", "熟客"},
                                 {"DeductAmt", 0},
                                 {"PayType", ""},
                                 {"CustTotal", 4}});
        item("C0001", "A1-1", "12:30:00", "牛肉麵", {{"Price", 180}, {"Qty", 2}, {"Amt", 360}});
        item("C0001", "A1-1", "12:30:00", "加麵", {{"ItemType", "A1"}, {"Price", 20}, {"Amt", 20}});
        item("C0001", "A1-1", "12:30:00", "套餐", {{"PriceCap", "大"}, {"Price", 300}, {"Amt", 300}});
        item("C0001", "A1-1", "12:30:00", "紅茶", {{"ItemType", "S2"}, {"Price", 0}, {"Amt", 0}});
        item("C0001", "A1-1", "12:40:00", "折價券", {{"Price", -100}, {"Amt", -100}, {"Remark", "券A01"}});
        item("C0001", "A1-1", "12:40:00", "支出", {{"Price", -50}, {"Amt", -50}, {"Remark", "代購"}});
        item("C0001", "A2-1", "12:35:00", "龍蝦",
             {{"PriceCap", "時價"}, {"Price", 880}, {"Amt", 880}, {"ServType", "外帶"}});
        item("C0001", "A2-1", "12:35:00", "特調", {{"TypeNo", 120}, {"Price", 150}, {"Amt", 150}});
        QCOMPARE_BYTES(print("C0001"), golden("check_plain.esc"));
    }

    void groupedCheck() {
        fdHX6::settings().gvGroupCheckItems = "Y";
        fdHX6::settings().gvUseCardType = "Y";
        fdHX6::settings().gvShowWaiter = "Y";
        sliptest::Env::kp("chkCheckInvNo", "Y");
        sliptest::Env::kp("chkPrintVIPName", "Y");
        env->db->param("PrintCheckEnterTime", "Y")
            .code("PayType", "1", "信用卡")
            .customer("林小美", {{"CustNo", "M001"}});
        env->db->check("C0002", {{"BillTime", "21:05:00"},
                                 {"PayType", "1"},
                                 {"CashAmt", 200},
                                 {"PayAmt1", 1000},
                                 {"CheckAmt", 1200},
                                 {"OrderAmt", 570},
                                 {"CustTotal", 3},
                                 {"ServID", "S02"},
                                 {"UserID", "U09"},
                                 {"VIPNo", "M001"}});
        invoice("C0002", "AB12345679", "MQ");
        invoice("C0002", "AB12345678", "VX");
        invoice("C0002", "AB12345680", "JEO", "X");
        invoice("C0009", "AB00000001", "AQ");
        env->db->header("B1-1", {{"CheckNo", "C0002"}, {"FileDate", "2026/12/13 18:30:00"}})
            .header("B2-1", {{"CheckNo", "C0002"}, {"FileDate", "2026/12/13 18:45:00"}});
        item("C0002", "B1-1", "18:35:00", "牛肉麵", {{"Price", 180}, {"Amt", 180}});
        item("C0002", "B1-1", "18:50:00", "牛肉麵", {{"Price", 180}, {"Amt", 180}});
        item("C0002", "B1-1", "18:35:00", "豆花", {{"TypeNo", 8}, {"Price", 60}, {"Amt", 0}});
        item("C0002", "B1-1", "18:35:00", "折價券",
             {{"TypeNo", 90}, {"Price", -50}, {"Amt", -50}, {"Remark", "A1"}, {"PriceCap", QVariant()}});
        item("C0002", "B1-1", "18:50:00", "折價券",
             {{"TypeNo", 90}, {"Price", -50}, {"Amt", -50}, {"Remark", "A2"}, {"PriceCap", QVariant()}});
        item("C0002", "B1-1", "18:50:00", "折價券",
             {{"TypeNo", 91}, {"Price", -50}, {"Amt", -50}, {"Remark", "B1"}, {"ServType", "外帶"}});
        item("C0002", "B2-1", "18:45:00", "啤酒", {{"TypeNo", 5}, {"Price", 120}, {"Qty", 3}, {"Amt", 360}});
        item("C0002", "B2-1", "18:45:00", "小菜",
             {{"TypeNo", 9}, {"PriceCap", "大"}, {"Price", 30}, {"Qty", 2}, {"Amt", 0}});
        QCOMPARE_BYTES(print("C0002"), golden("check_grouped.esc"));
    }

    void mixedPaymentCheck() {
        sliptest::Env::kp("chkNoSeqNo", "Y");
        fdHX6::settings().gsSlipFooter.clear();
        env->db->param("SlipRemark2", "請保留發票")
            .code("PayType", "1", "信用卡")
            .code("PayType", "3", "禮券");
        env->db->check("261213A0003", {{"BillTime", "22:00:00"},
                                       {"PayType", "X"},
                                       {"CashAmt", 0},
                                       {"PayAmt1", 10000000},
                                       {"PayAmt3", 3580245},
                                       {"CheckAmt", 13580245},
                                       {"OrderAmt", 12345678},
                                       {"Service", 1234567},
                                       {"Discount", 1000},
                                       {"Remark", ""},
                                       {"DeductAmt", -500},
                                       {"CustNo", "CU01"},
                                       {"CustTotal", QVariant()}});
        item("261213A0003", "C1-2", "19:00:00", "包場", {{"Price", 12345678}, {"Amt", 12345678}});
        QCOMPARE_BYTES(print("261213A0003"), golden("check_mixed.esc"));
    }

    // The first document after start-up has the load's tax caption and the store's switches.
    void sideDishCheckFirstAfterStartUp() {
        sliptest::Env::kp("chkCheckInvNo", "Y");
        fdHX6::settings().gsSlipFooter = ".小菜另計";
        fdHX6::settings().gvDeductLabel = "點數折抵";
        env->db->param("HideTimeMark", "Y").param("PrintCheckSkip", "Y");
        env->db->check(
            "C0004", {{"BillTime", ""}, {"OrderAmt", 700}, {"Tax", 70}, {"VIPNo", "V9"}, {"DeductAmt", 30}});
        invoice("C0004", "AB12345681", "VX");
        item("C0004", "D1-1", "12:00:00", "紅燒獅子頭佐時令蔬菜與特製醬汁", {{"Price", 250}, {"Amt", 250}});
        item("C0004", "D1-1", "12:00:00", "白飯", {{"Price", 10}, {"Qty", 0}, {"Amt", 0}});
        item("C0004", "D2-1", "12:05:00", "加蛋", {{"ItemType", "A1"}, {"Price", 10}, {"Amt", 0}});
        item("C0004", "D2-1", "12:05:00", "한方茶", {{"Price", 40}, {"Amt", 40}});
        QCOMPARE_BYTES(print("C0004"), golden("check_sidedish.esc"));
    }

    // A check the store does not hold: initialise and left alignment only, no box. A quote in the
    // number reaches the statement doubled.
    void missingCheckAndQuotes() {
        env->db->check("X'1", {{"CheckAmt", 10}});
        const QByteArray found = print("X'1");
        QVERIFY(found.contains(platform::AnsiCodec::encode("帳單號: X'1\r\n")));
        QCOMPARE_BYTES(print("x' OR '1'='1", false), QByteArray::fromHex("1b401b6100"));
        QVERIFY(basBase::gvSQL.contains("'x'' OR ''1''=''1'"));
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // Null in every column of the bill and of an item: texts empty, numbers 0, the check complete.
    void nullColumns_data() { sliptest::switchRows("grouped", "plain", "grouped"); }
    void nullColumns() {
        QFETCH(bool, grouped);
        if (grouped) fdHX6::settings().gvGroupCheckItems = "Y";
        QVariantMap nulls;
        for (const char* c :
             {"OPDate",   "CheckDate", "BillTime", "CustTotal", "OrderAmt", "Service", "Tax",
              "Discount", "DeductAmt", "CheckAmt", "CashAmt",   "PayAmt1",  "PayAmt2", "PayAmt3",
              "PayAmt4",  "PayType",   "CustNo",   "VIPNo",     "ServID",   "UserID",  "Remark"})
            nulls.insert(c, QVariant());
        env->db->check("N1", nulls);
        // Price 0: with a Null price and a Null amount the conditions of both grouped statements
        // are unknown, and the row is in neither.
        QVariantMap item{{"RefCheckNo", "N1"}, {"Price", 0}};
        for (const char* c :
             {"OrderPID", "OrderDate", "OrderTime", "ListNo", "TypeNo", "ItemName", "ItemType", "PriceType",
              "PriceCap", "Qty", "Amt", "Remark", "DelMark", "ServType", "TblName", "TblSeq"})
            item.insert(c, QVariant());
        env->db->row("ORDERI", item);
        const QByteArray b = print("N1");
        QVERIFY(b.contains(platform::AnsiCodec::encode("[帳單] -\r\n")));
        QVERIFY(b.contains(platform::AnsiCodec::encode("帳單號: N1\r\n")));
        QVERIFY(b.contains(platform::AnsiCodec::encode(" x0" + QString(27, ' ') + "       0\r\n")));
        QVERIFY(b.contains(platform::AnsiCodec::encode("消費額: " + QString(7, ' ') + "0元\r\n")));
        QVERIFY(b.endsWith(QByteArray::fromHex("1c5300001b64041b6901")));
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // The form keeps the pay label, the staff and the last table; a check without items leaves
    // the table as it was.
    void formVariables() {
        env->db->check("F1", {{"PayType", ""}, {"CheckAmt", 10}, {"ServID", "S7"}, {"UserID", "U7"}})
            .check("F2", {{"PayType", "9"}});
        item("F1", "G1-1", "12:00:00", "茶");
        item("F1", "G2-1", "12:00:00", "茶");
        frmTM88II form;
        env->toMemory(form);
        QVERIFY(form.TM_LPTCheck("COM1", "F1"));
        QCOMPARE(form.objectValues().fvOrderPID.toString(), QString("G2-1"));
        QCOMPARE(form.objectValues().fvPayCap.toString(), QString("(現收)"));
        QCOMPARE(form.objectValues().fvServID.toString(), QString("S7"));
        QVERIFY(form.TM_LPTCheck("COM1", "F2"));
        QCOMPARE(form.objectValues().fvOrderPID.toString(), QString("G2-1"));
        QCOMPARE(form.objectValues().fvPayCap.toString(), QString("(複式)"));
        QCOMPARE(form.objectValues().fvUserID.toString(), QString("U01"));
    }

    // The pay label from the pay type, cash and amount, and the card types behind a credit-card
    // label only for a paid check with invoice numbers and card types on.
    void payLabel_data() {
        QTest::addColumn<QString>("payType");
        QTest::addColumn<int>("cash");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QString>("billTime");
        QTest::addColumn<bool>("invNo");
        QTest::addColumn<bool>("cardType");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing to pay") << "" << 0 << 0 << "" << false << false << "(結帳)";
        QTest::newRow("cash") << "" << 500 << 500 << "" << false << false << "(現收)";
        QTest::newRow("card") << "1" << 0 << 500 << "" << false << false << "(信用卡)";
        QTest::newRow("card and cash") << "1" << 100 << 500 << "" << false << false << "(信用卡+現金)";
        QTest::newRow("unknown pay type") << "9" << 100 << 500 << "" << true << true << "(複式)";
        QTest::newRow("paid, card types") << "1" << 0 << 500 << "20:00:00" << true << true << "(信用卡)VX/MQ";
        QTest::newRow("unpaid, no card types") << "1" << 0 << 500 << "" << true << true << "(信用卡)";
        QTest::newRow("invoices off") << "1" << 0 << 500 << "20:00:00" << false << true << "(信用卡)";
        QTest::newRow("card types off") << "1" << 0 << 500 << "20:00:00" << true << false << "(信用卡)";
        QTest::newRow("other pay type") << "2" << 0 << 500 << "20:00:00" << true << true << "(簽帳)";
        // the bill and the code table both keep the code's trailing blank
        QTest::newRow("code stored with a blank") << "5 " << 0 << 500 << "" << false << false << "(記帳)";
    }
    void payLabel() {
        QFETCH(QString, payType);
        QFETCH(int, cash);
        QFETCH(int, amount);
        QFETCH(QString, billTime);
        QFETCH(bool, invNo);
        QFETCH(bool, cardType);
        QFETCH(QString, label);
        env->db->code("PayType", "1", "信用卡").code("PayType", "2", "簽帳").code("PayType", "5 ", "記帳");
        env->db->check(
            "P1", {{"PayType", payType}, {"CashAmt", cash}, {"CheckAmt", amount}, {"BillTime", billTime}});
        invoice("P1", "AB00000002", "MQ");
        invoice("P1", "AB00000001", "VX");
        const receipt::CheckReader reader(receipt::kPortCheckRules, "P1");
        const std::optional<receipt::CheckData> d = reader.Read({invNo, cardType, false});
        QVERIFY(d);
        QCOMPARE(d->payCap, label);
    }

    // A deduction group adds its own rows only, though another group shares its table, name and
    // price; a key read as "" (here Null) still finds its rows.
    void groupDeductions() {
        env->db->check("D1");
        item("D1", "H1-1", "12:00:00", "折價券",
             {{"Price", -30},
              {"Amt", -30},
              {"Remark", "a"},
              {"ServType", QVariant()},
              {"PriceCap", QVariant()}});
        item("D1", "H1-1", "12:10:00", "折價券",
             {{"Price", -30},
              {"Amt", -30},
              {"Remark", "b"},
              {"ServType", QVariant()},
              {"PriceCap", QVariant()}});
        item("D1", "H1-1", "12:20:00", "折價券",
             {{"Price", -30}, {"Amt", -30}, {"Remark", "c"}, {"ServType", "外帶"}});
        item("D1", "H1-1", "12:30:00", "支出", {{"Price", -30}, {"Amt", -30}, {"Remark", "d"}});
        for (const receipt::CheckRules* rules : {&receipt::kPortCheckRules, &receipt::kRollCheckRules}) {
            const receipt::CheckReader reader(*rules, "D1");
            const std::optional<receipt::CheckData> d = reader.Read({false, false, true});
            QVERIFY(d);
            QMap<QString, QString> got;  // service type -> amount and note
            for (const QSqlRecord& g : d->items) {
                const receipt::CheckReader::Deduction x = reader.DeductionOf(g, true);
                got[receipt::ColText(g, "ItemName") + "|" + receipt::ColText(g, "ServType")] +=
                    QString::number(x.amount) + " " + x.note + ";";
            }
            QCOMPARE(got.value("折價券|"), QString("-60 ab;"));
            QCOMPARE(got.value("折價券|外帶"), QString("-30 c;"));
            QCOMPARE(got.value("支出|"), QString("0 d;"));
        }
    }

    // A deduction item whose name ends in a blank finds its own rows (the look-up keeps the blank,
    // as the database grouped it), and deduction rows that cancel out to the cent deduct nothing.
    void groupedDeductionTotals_data() {
        QTest::addColumn<QString>("voucher");
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("deductionLine");
        QTest::newRow("name with a trailing blank")
            << "折價券 " << QList<double>{-30, -20}
            << QStringList{"消費額: " + QString(5, ' ') + "300元", "應收金額: 330元",
                           "抵扣額: " + QString(5, ' ') + "-50元"}
            << true;
        QTest::newRow("rows that cancel out")
            << "折價券" << QList<double>{-0.1, -0.2, 0.3}
            << QStringList{"消費額: " + QString(5, ' ') + "250元", "應收金額: 280元"} << false;
    }
    void groupedDeductionTotals() {
        QFETCH(QString, voucher);
        QFETCH(QList<double>, amounts);
        QFETCH(QStringList, lines);
        QFETCH(bool, deductionLine);
        fdHX6::settings().gvGroupCheckItems = "Y";
        sliptest::Env::kp("chkPrintSalesTotal", "Y");
        env->db->check("G1", {{"OrderAmt", 250}, {"Service", 30}, {"CheckAmt", 280}});
        item("G1", "K1-1", "12:00:00", "烤肉", {{"Price", 300}, {"Amt", 300}});
        int minute = 10;
        for (double amt : amounts)
            item("G1", "K1-1", QString("12:%1:00").arg(minute++), voucher,
                 {{"TypeNo", 9}, {"Price", -10}, {"Amt", amt}, {"Remark", "券"}});
        const QByteArray b = print("G1");
        for (const QString& line : lines)
            QVERIFY2(b.contains(platform::AnsiCodec::encode(line + "\r\n")), qPrintable(line));
        QCOMPARE(b.contains(platform::AnsiCodec::encode("抵扣額:")), deductionLine);
    }

    // Each deduction takes the rows the database itself finds for it: the check's rows of its
    // table and name (of its price where the rules match it, of the group's keys when grouped),
    // texts compared without their trailing blanks, a key read as "" taking Null (a text key also
    // an empty text), numbers as they are (a price past fifteen digits finds its own rows), in the
    // order of their time. A seeded sweep over checks of two tables and few names, with padded
    // texts, Null keys, equal times and the rows of another check beside them.
    void deductionsAsTheDatabaseFindsThem_data() {
        QTest::addColumn<int>("rules");
        QTest::addColumn<bool>("grouped");
        QTest::newRow("port, grouped") << 0 << true;
        QTest::newRow("roll, grouped") << 1 << true;
        QTest::newRow("framed, grouped") << 2 << true;
        QTest::newRow("framed, plain") << 2 << false;
    }
    void deductionsAsTheDatabaseFindsThem() {
        QFETCH(int, rules);
        QFETCH(bool, grouped);
        const receipt::CheckRules& r = *std::array{&receipt::kPortCheckRules, &receipt::kRollCheckRules,
                                                   &receipt::kFramedCheckRules}[rules];
        for (quint32 seed = 1; seed <= 4; ++seed) {
            QRandomGenerator g(seed);
            const auto pick = [&g](const QVariantList& v) { return v[g.bounded(int(v.size()))]; };
            const QString check = QString("S%1").arg(seed);
            const QStringList tables{QString("A%1-1").arg(seed), QString("B%1-1").arg(seed)};
            env->db->check(check);
            for (const QString& t : tables) env->db->header(t, {{"CheckNo", check}});
            for (int i = 0; i < 60; ++i) {
                const QString table = tables[g.bounded(2)];
                env->db->item(table, pick({"12:00:00", "12:00:00", "12:10:00"}).toString(), QString(),
                              {{"RefCheckNo", pick({check, check, check + " ", "X"})},
                               {"OrderPID", pick({table, table, table + " ", QVariant()})},
                               {"ItemName", pick({"券", "券", "券 ", "折價券", "支出", QVariant()})},
                               {"Price", pick({-10, -10, -20, -0.1 - 0.2, 100, QVariant()})},
                               {"Amt", g.bounded(-500, 500) / 10.0},
                               {"Remark", pick({"a", "b", "c", "", " ", QVariant()})},
                               {"TblName", pick({"A", "A ", QVariant()})},
                               {"TblSeq", pick({1, 1, QVariant()})},
                               {"TypeNo", pick({1, 1, 2, QVariant()})},
                               {"ItemType", pick({"S1", "S1", "S1 ", "", QVariant()})},
                               {"PriceType", pick({"1", "1", "", QVariant()})},
                               {"PriceCap", pick({"", "", "大", " ", QVariant()})},
                               {"ServType", pick({"", "", "外帶", QVariant()})}});
            }
            const receipt::CheckReader reader(r, check);
            const std::optional<receipt::CheckData> d = reader.Read({false, false, grouped});
            QVERIFY(d);
            int deductions = 0;
            for (const QSqlRecord& item : d->items) {
                if (receipt::ColNum(item, "Price") >= 0) continue;
                ++deductions;
                const receipt::CheckReader::Deduction got = reader.DeductionOf(item, grouped);
                const receipt::CheckReader::Deduction want = foundByDatabase(r, check, item, grouped);
                const QString where =
                    QString("seed %1, %2 of %3")
                        .arg(seed)
                        .arg(receipt::ColText(item, "ItemName"), receipt::ColText(item, "OrderPID"));
                QVERIFY2(got.note == want.note, qPrintable(where + ": " + got.note + " | " + want.note));
                QVERIFY2(got.amount == want.amount, qPrintable(where));
            }
            QVERIFY(deductions >= 4);
        }
    }

    // A check's deductions are looked up in one read of its items, however many it has: each
    // check document runs as many statements for a check of six deduction groups as for a check
    // of one.
    void deductionsReadOnce() {
        fdHX6::settings().gvGroupCheckItems = "Y";
        env->catalog.printers.push_back({"CheckPrinter"});
        for (const int vouchers : {1, 6}) {
            const QString check = QString("V%1").arg(vouchers);
            env->db->check(check).header(check + "-1", {{"CheckNo", check}});
            item(check, check + "-1", "12:00:00", "牛肉麵");
            for (int i = 0; i < vouchers; ++i)
                item(check, check + "-1", "12:00:00", QString("折價券%1").arg(i),
                     {{"Price", -10}, {"Amt", -10}, {"Remark", "券"}});
        }
        using Print = bool (*)(frmTM88II&, const QString&);
        const std::pair<const char*, Print> documents[] = {
            {"port", [](frmTM88II& f, const QString& c) { return f.TM_LPTCheck("COM1", c); }},
            {"framed", [](frmTM88II& f, const QString& c) { return f.PrintCheck("CheckPrinter", c, false); }},
            {"roll", [](frmTM88II& f, const QString& c) { return f.PrintCheckS1("CheckPrinter", c, false); }},
        };
        for (const auto& [name, print] : documents) {
            const auto reads = [&, print = print](const QString& check) {
                testsupport::StatementPlans plans;
                frmTM88II form;
                env->toMemory(form);
                return print(form, check) ? plans.reads().size() : -1;
            };
            const qsizetype one = reads("V1");
            QVERIFY2(one > 0, name);
            QCOMPARE(reads("V6"), one);
        }
    }

    // Without item rows the title comes from the check's first order head; only the roll check
    // takes its table from there.
    void titleWithoutItems() {
        env->db->check("T1").header("E2-3", {{"CheckNo", "T1"}}).header("E1-1", {{"CheckNo", "T1"}});
        const std::optional<receipt::CheckData> port =
            receipt::CheckReader(receipt::kPortCheckRules, "T1").Read({});
        const std::optional<receipt::CheckData> roll =
            receipt::CheckReader(receipt::kRollCheckRules, "T1").Read({});
        QVERIFY(port && roll);
        QCOMPARE(port->titleTblName + "-" + port->titleTblSeq, QString("E1-1"));
        QVERIFY(!port->table);
        QCOMPARE(roll->table.value_or(""), QString("E1-1"));
    }

    // Item lines and complimentary lines by the width of their text. A long name is cut and a
    // first line never ends inside a figure: the quantity (and a market price) prints whole.
    void itemLines_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<double>("amt");
        QTest::addColumn<QStringList>("lines");
        const QString amt = " " + QString(4, ' ') + "100";
        const QString a26 = QString(26, 'a');
        const QString zh15 = QString::fromUtf8("一二三四五六七八九十甲乙丙丁戊");
        QTest::newRow("29 bytes") << a26 << " x1" << 100.0 << QStringList{a26 + " x1 " + amt};
        QTest::newRow("30 bytes") << a26 + "b"
                                  << " x1" << 100.0
                                  << QStringList{QString(15, 'a') + QString(15, ' ') + amt,
                                                 QString(11, 'a') + "b x1"};
        QTest::newRow("long name: its end is cut, the quantity stays")
            << QString(15, 'a') + QString(14, 'b') + "Z12"
            << " x12" << 100.0
            << QStringList{QString(15, 'a') + QString(15, ' ') + amt, QString(11, 'b') + " x12"};
        QTest::newRow("quantity across the 15th character: whole on the second line")
            << zh15.left(13) << " x123" << 100.0 << QStringList{zh15.left(13) + "    " + amt, " x123"};
        QTest::newRow("market price across the 15th character")
            << zh15.left(12) << "(1880) x2" << 100.0
            << QStringList{zh15.left(12) + "      " + amt, "(1880) x2"};
        QTest::newRow("a figure of the name across the 15th character: whole on the second line")
            << "上等牛排 Sirloin 200g 特選套餐"
            << " x1" << 100.0
            << QStringList{"上等牛排 Sirloin " + QString(13, ' ') + amt, "200g 特選套餐 x1"};
        QTest::newRow("a figure of the name across the 30th character: left out whole")
            << QString(22, 'a') + " 330ml"
            << " x1" << 100.0
            << QStringList{QString(15, 'a') + QString(15, ' ') + amt, QString(7, 'a') + "  x1"};
        QTest::newRow("a word behind Chinese across the 15th character: whole on the second line")
            << "台灣啤酒精釀PremiumLagerBeer"
            << " x2" << 100.0 << QStringList{"台灣啤酒精釀" + QString(18, ' ') + amt, "PremiumLagerBeer x2"};
        QTest::newRow("a word that begins the name and passes the 15th character: the first line filled")
            << "PremiumLagerBeerDraftAleCask"
            << " x2" << 100.0 << QStringList{"PremiumLagerBee" + QString(15, ' ') + amt, "rDraftAleCas x2"};
        QTest::newRow("a member's word behind its dash: the first line filled")
            << " -PremiumLagerBeerDraftAleCask"
            << " x2" << 100.0 << QStringList{" -PremiumLagerB" + QString(15, ' ') + amt, "eerDraftAleC x2"};
        QTest::newRow("15 Chinese characters") << zh15 << "" << 100.0 << QStringList{zh15 + amt};
        QTest::newRow("16 Chinese characters") << zh15 + "己"
                                               << "" << 100.0 << QStringList{zh15 + amt, QString("己")};
        QTest::newRow("31 characters: the last is lost")
            << QString(15, 'a') + QString(15, 'b') + "c"
            << "" << 100.0 << QStringList{QString(15, 'a') + QString(15, ' ') + amt, QString(15, 'b')};
        QTest::newRow("eight-digit amount")
            << "包場"
            << " x1" << 12345678.0 << QStringList{"包場 x1" + QString(23, ' ') + " 12345678"};
        QTest::newRow("fraction") << "湯"
                                  << " x0.5" << -1.5
                                  << QStringList{"湯 x0.5" + QString(23, ' ') + "    -1.5"};
    }
    void itemLines() {
        QFETCH(QString, name);
        QFETCH(QString, figures);
        QFETCH(double, amt);
        QFETCH(QStringList, lines);
        QCOMPARE(receipt::PortCheckItemLines(name, figures, amt, 39).texts(), lines);
    }
    void treatLines() {
        const QString col = QString::fromUtf8("  招待");
        QCOMPARE(receipt::PortCheckTreatLines(QString(26, 'a'), " x1(5)", 39).texts(),
                 QStringList{QString(26, 'a') + " x1(5)" + col});
        QCOMPARE(receipt::PortCheckTreatLines(QString(16, 'a') + QString(16, 'b') + "cd", "", 39).texts(),
                 (QStringList{QString(16, 'a') + QString(16, ' ') + col, QString(15, 'b')}));
        QCOMPARE(receipt::PortCheckTreatLines(QString(16, 'a') + QString(16, 'b'), " x2(60)", 39).texts(),
                 (QStringList{QString(16, 'a') + QString(16, ' ') + col, QString(8, 'b') + " x2(60)"}));
        // a word of letters behind Chinese goes whole to the second line; one that begins the name
        // fills the first line
        QCOMPARE(receipt::PortCheckTreatLines("台灣啤酒精釀PremiumLagerBeer", " x2(60)", 39).texts(),
                 (QStringList{"台灣啤酒精釀" + QString(20, ' ') + col, "PremiumLagerBeer x2(60)"}));
        QCOMPARE(receipt::PortCheckTreatLines("PremiumLagerBeerDraftAleCask", " x2(60)", 39).texts(),
                 (QStringList{"PremiumLagerBeer" + QString(16, ' ') + col, "DraftAle x2(60)"}));
    }

    // The invoice numbers of a paid check in the printer's 39 columns: the list breaks only
    // between numbers, each number whole behind its "/" (before: one line of 64 bytes that the
    // printer broke inside the fifth number).
    void invoiceListBreaksBetweenNumbers() {
        sliptest::Env::kp("chkCheckInvNo", "Y");
        env->db->check("I1", {{"BillTime", "20:00:00"}, {"CheckAmt", 500}});
        for (int i = 1; i <= 5; ++i) invoice("I1", QStringLiteral("AB0000000%1").arg(i), "VX");
        const QString check = platform::AnsiCodec::decode(print("I1"));
        QVERIFY2(check.contains("發票號碼: AB00000001/AB00000002/\r\nAB00000003/AB00000004/AB00000005\r\n"),
                 qPrintable(check));
    }

    // A figure of the check that no double holds (an amount SQLite keeps as infinity), or one
    // made of its figures past a double's range: the error Overflow in the box under TM_lptCheck,
    // naming the database's file, and False; no figure is printed as 0.
    void figuresPastTheRange_data() {
        QTest::addColumn<QVariantMap>("columns");
        QTest::newRow("an amount kept as infinity") << QVariantMap{{"CheckAmt", "1e999"}, {"OrderAmt", 10}};
        QTest::newRow("the sales total past the range")
            << QVariantMap{{"CheckAmt", 10}, {"OrderAmt", 1.7e308}, {"Service", 1.7e308}};
    }
    void figuresPastTheRange() {
        QFETCH(QVariantMap, columns);
        sliptest::Env::kp("chkPrintSalesTotal", "Y");
        env->db->check("E1", columns);
        item("E1", "A1-1", "12:30:00", "牛肉麵", {{"Price", 180}, {"Amt", 180}});
        QVERIFY(print("E1", false) != "<unexpected result>");
        QCOMPARE(env->folder.ui.boxes.size(), size_t(1));
        const QString named = basADODB::gCNT.DataSource() + "：Overflow";
        const QString box = env->folder.ui.boxes[0].text;
        QVERIFY2(box.contains("TM_lptCheck") && box.contains(named), qPrintable(box));
        QVERIFY(env->folder.errText().contains(named));
    }

    // A device or database that fails while the check is written: the error in the box under
    // TM_lptCheck, no cut, the port closed, False.
    void failures_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("/dev/full") << "full";
        QTest::newRow("FIFO kept full") << "fifo";
        QTest::newRow("database closed") << "closed";
    }
    void failures() {
        QFETCH(QString, what);
        env->db->check("E1", {{"CheckAmt", 10}});
        int reader = -1, filler = -1;
        QString out;
        if (what == "full") platform::PortSink::setDevice("COM1", "/dev/full");
        if (what == "fifo") {
            const QString p = env->folder.path("fifo");
            ::mkfifo(p.toLocal8Bit().constData(), 0600);
            reader = ::open(p.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
            filler = ::open(p.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
            const QByteArray block(4096, 'f');
            while (::write(filler, block.constData(), block.size()) > 0) {
            }
            platform::PortSink::setDevice("COM1", p);
            platform::PortSink::setWriteTimeoutMs(100);
        }
        if (what == "closed") out = env->plainPort("COM1");
        frmTM88II form;
        form.Load();
        if (what == "closed") basADODB::CloseLocalDB();
        const int fds = openFds();
        QElapsedTimer t;
        t.start();
        QVERIFY(!form.TM_LPTCheck("COM1", "E1"));
        QVERIFY(t.elapsed() < 5000);
        QCOMPARE(env->folder.ui.boxes.size(), size_t(1));
        QVERIFY(env->folder.ui.boxes[0].text.contains("TM_lptCheck"));
        QVERIFY(env->folder.errText().contains("TM_lptCheck"));
        QCOMPARE(openFds(), fds);
        if (what == "closed") QCOMPARE_BYTES(env->bytes(out), QByteArray::fromHex("1b401b6100"));
        if (reader >= 0) ::close(reader);
        if (filler >= 0) ::close(filler);
    }
};

QTEST_MAIN(tst_portcheck)
#include "tst_portcheck.moc"
