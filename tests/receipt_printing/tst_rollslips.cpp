// The roll order slip and the order reprint laid out on a store database: which rows, in which
// order, the rules between batches, the heads by the store's switches, the foot and its totals,
// titles and copies, and what they do with missing or broken data. Also the kitchen table list,
// and how the roll documents take a preview left on by an earlier call.
#include "SlipTest.h"
#include "base/basADODB.h"
#include "platform/StatusPanel.h"

using namespace sliptest;
using platform::PrintItem;

namespace {

// The rules that span the roll's width (fvLineWidth from the left origin), by height.
QList<double> fullRules(const platform::PrintDoc& d) {
    QList<double> ys;
    for (const PrintItem& it : d.pages[0].items)
        if (it.kind == PrintItem::Line && it.x == 90 && it.w == 3680 && it.h == 0) ys << it.y;
    return ys;
}

}  // namespace

class tst_rollslips : public QObject {
    Q_OBJECT
    std::unique_ptr<Env> env;

    const platform::PrintDoc& doc(frmTM88II& form) { return form.vsp->document(); }
    QVariant scalar(const QString& sql) { return env->db->scalar(sql); }

    // Three batches of one order; the last batch is written first, so its lines have the lowest
    // line numbers while the times of their making (FileDate) come last.
    void threeBatches() {
        env->db->header("A1-1")
            .item("A1-1", "13:00:00", "丙1")
            .item("A1-1", "11:00:00", "甲1")
            .item("A1-1", "11:00:00", "甲2")
            .item("A1-1", "12:00:00", "乙1")
            .item("A1-1", "12:00:00", "乙2");
    }

  private slots:
    void init() {
        env = std::make_unique<Env>();
        fdHX6::settings().gsOPDate = "2025/03/10";
        env->catalog.printers.push_back({"ListPrinter"});
    }
    void cleanup() {
        env.reset();
        frmTM88II::SetRunningProgramName(nullptr);
    }

    // ---- roll order slip

    // One batch or every batch: the rows in their order, the double rule before the caller's batch
    // in a list of every batch (none when it comes first, none in the detail reprint), the title
    // and the batch text of the head.
    void rollListing_data() {
        QTest::addColumn<QString>("listAll");
        QTest::addColumn<QString>("batch");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("ruledBefore");  // the row under the double rule; "" none
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("batchText");
        const QStringList all{"甲1", "甲2", "乙1", "乙2", "丙1"};
        QTest::newRow("one batch") << ""
                                   << "12:00:00" << QStringList{"乙1", "乙2"} << ""
                                   << "點菜單號 - 0001"
                                   << "12:00";
        QTest::newRow("detail reprint") << ""
                                        << "" << all << ""
                                        << "A1-1 補印明細"
                                        << "  -  ";
        QTest::newRow("detail reprint, list all") << "Y"
                                                  << "" << all << ""
                                                  << "A1-1 補印明細"
                                                  << "  -  ";
        QTest::newRow("list all, caller first") << "Y"
                                                << "11:00:00" << all << ""
                                                << "點菜單號 - 0001"
                                                << "11:00";
        QTest::newRow("list all, caller second") << "Y"
                                                 << "12:00:00" << all << "乙1"
                                                 << "點菜單號 - 0001"
                                                 << "12:00";
        QTest::newRow("list all, caller third") << "Y"
                                                << "13:00:00" << all << "丙1"
                                                << "點菜單號 - 0001"
                                                << "13:00";
        QTest::newRow("list all y") << "y"
                                    << "12:00:00" << QStringList{"乙1", "乙2"} << ""
                                    << "點菜單號 - 0001"
                                    << "12:00";
    }
    void rollListing() {
        QFETCH(QString, listAll);
        QFETCH(QString, batch);
        QFETCH(QStringList, names);
        QFETCH(QString, ruledBefore);
        QFETCH(QString, title);
        QFETCH(QString, batchText);
        Env::kp("chkPrintOrderListAll", listAll);
        threeBatches();
        frmTM88II form;
        QVERIFY(form.PrintOrderS1("A1-1", batch, false));
        const platform::PrintDoc& d = doc(form);
        QStringList got;
        for (const QStringList& r :
             rowsBetween(d, "      品名", " <共" + QString::number(names.size()) + "項> "))
            got << r.value(0);
        QCOMPARE(got, names);
        QCOMPARE(find(d, title + "     客數:2").size(), 1);
        QCOMPARE(find(d, "點單時間:" + batchText + "   人員:U01   ").size(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM xxNO").toInt(), batch.isEmpty() ? 0 : 1);
        // rules: under the head, under the captions, under the rows; and the double rule
        const QList<double> rules = fullRules(d);
        QCOMPARE(rules.size(), ruledBefore.isEmpty() ? 3 : 5);
        if (!ruledBefore.isEmpty()) {
            const double rowY = find(d, ruledBefore)[0].y;
            const double aboveY = find(d, names[names.indexOf(ruledBefore) - 1])[0].y;
            int between = 0;
            for (double y : rules) between += y > aboveY && y < rowY;
            QCOMPARE(between, 2);
        }
        QCOMPARE(int(env->catalog.jobs.size()), 1);
        QCOMPARE(env->catalog.jobs[0].printer, "OrderPrinter");
        QCOMPARE(form.vsp->device(), "OrderPrinter");  // left on the order printer
        QCOMPARE(form.vsp->tableBorderCode(), 4);
    }

    // One item line: its cells, with the amounts shown or hidden.
    void rollRows_data() {
        QTest::addColumn<QVariantMap>("cols");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("plain") << QVariantMap{} << false << QStringList{"湯", "1", "100"};
        QTest::newRow("A1 then price caption") << QVariantMap{{"ItemType", "A1"}, {"PriceCap", "大"}} << false
                                               << QStringList{" (湯)-大", "1", "100"};
        QTest::newRow("TN") << QVariantMap{{"ItemType", "TN"}} << false << QStringList{" (湯)", "1", "100"};
        QTest::newRow("SX") << QVariantMap{{"ItemType", "SX"}} << false << QStringList{" -湯", "1", "100"};
        QTest::newRow("lower case a1")
            << QVariantMap{{"ItemType", "a1"}} << false << QStringList{"湯", "1", "100"};
        QTest::newRow("complimentary f")
            << QVariantMap{{"DelMark", "f"}, {"Amt", 0}} << false << QStringList{"湯", "1", "招待"};
        QTest::newRow("F with an amount")
            << QVariantMap{{"DelMark", "F"}, {"Amt", 30}} << false << QStringList{"湯", "1", "30"};
        QTest::newRow("hidden") << QVariantMap{} << true << QStringList{"湯", "1"};
        QTest::newRow("hidden complimentary") << QVariantMap{{"DelMark", "F"}, {"Amt", 0}, {"PriceCap", "小"}}
                                              << true << QStringList{"湯-小[招待]", "1"};
        QTest::newRow("null quantity and amount")
            << QVariantMap{{"Qty", QVariant()}, {"Amt", QVariant()}} << false << QStringList{"湯", "0", "0"};
        QTest::newRow("fraction") << QVariantMap{{"Qty", 2}, {"Amt", 12.5}} << false
                                  << QStringList{"湯", "2", "12.5"};
        QTest::newRow("separator in a name")
            << QVariantMap{{"ItemName", "雞|飯"}} << false << QStringList{"雞｜飯", "1", "100"};
    }
    void rollRows() {
        QFETCH(QVariantMap, cols);
        QFETCH(bool, hide);
        QFETCH(QStringList, row);
        fdHX6::settings().gvHideOrderAmt = hide ? "Y" : "";
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯", cols);
        frmTM88II form;
        QVERIFY(form.PrintOrderS1("A1-1", "12:30:05", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(rowsBetween(d, "      品名", " <共1項> "), QList<QStringList>{row});
        QCOMPARE(rowOf(d, "      品名"),
                 hide ? (QStringList{"      品名", "數量"}) : (QStringList{"      品名", "數量", "金額"}));
    }

    // The count and the total: "-." rows gone, "------" a short rule that counts for nothing, each
    // amount taken down to a whole number; the total printed with the store's switch exactly "Y",
    // amounts hidden or not; a remark under its row.
    void rollFoot_data() {
        QTest::addColumn<QString>("totalSwitch");
        QTest::addColumn<bool>("hide");
        QTest::newRow("total") << "Y" << false;
        QTest::newRow("total, amounts hidden") << "Y" << true;
        QTest::newRow("lower case y") << "y" << false;
    }
    void rollFoot() {
        QFETCH(QString, totalSwitch);
        QFETCH(bool, hide);
        Env::kp("chkPrintOrderTotal", totalSwitch);
        fdHX6::settings().gvHideOrderAmt = hide ? "Y" : "N";
        env->db->header("A1-1")
            .item("A1-1", "12:30:05", "甲", {{"Amt", 12.5}})
            .item("A1-1", "12:30:05", "------", {{"Amt", 500}})
            .item("A1-1", "12:30:05", "乙", {{"Amt", -12.5}, {"DelMark", "F"}})
            .item("A1-1", "12:30:05", "套餐-.", {{"Amt", 700}})
            .item("A1-1", "12:30:05", "丙", {{"Amt", 2000}, {"Remark", "少冰;去糖"}});
        frmTM88II form;
        QVERIFY(form.PrintOrderS1("A1-1", "12:30:05", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(find(d, " <共3項> ").size(), 1);
        QVERIFY(find(d, "套餐-.").isEmpty());
        // 12 - 13 + 2000
        QCOMPARE(rowOf(d, "點單金額:"),
                 totalSwitch == "Y" ? (QStringList{"點單金額:", "1,999元"}) : QStringList());
        const Hit remark = find(d, " -> 少冰；去糖").value(0);
        QVERIFY(remark.y > find(d, "丙")[0].y);
        // the separator: a rule from the left margin to X 3000 between 甲 and 乙
        int shortRules = 0;
        for (const PrintItem& it : d.pages[0].items)
            if (it.kind == PrintItem::Line && it.x == 90 && it.x + it.w == 3000) {
                QVERIFY(it.y > find(d, "甲")[0].y && it.y < find(d, "乙")[0].y);
                ++shortRules;
            }
        QCOMPARE(shortRules, 1);
    }

    // The head by chkNoSeqNo, joined tables (members in area and table order; closed members and
    // a member's own slip without them), the table again and the foot.
    void rollHead_data() {
        QTest::addColumn<QString>("orderPID");
        QTest::addColumn<QString>("noSeqNo");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("head order") << "A1-1"
                                    << ""
                                    << QStringList{"桌次: A1-1",
                                                   "   桌數:3 /C1 /C2 /B5",
                                                   "點菜單號 - 0001     客數:4",
                                                   "點單時間:12:30   人員:王小明",
                                                   " [桌次:A1-1]",
                                                   "謝謝光臨",
                                                   "[2025/03/10] "}
                                    << QStringList{"桌名: A1"};
        QTest::newRow("table name") << "A1-1"
                                    << "Y"
                                    << QStringList{"桌名: A1", "   桌數:3 /C1 /C2 /B5", " 客 數: 4",
                                                   " 人 員: 王小明"}
                                    << QStringList{"桌次: A1-1", "點菜單號 - 0001     客數:4"};
        QTest::newRow("member") << "B5-1"
                                << "" << QStringList{"桌次: B5-1", "點菜單號 - 0001     客數:2"}
                                << QStringList{"   桌數:3 /C1 /C2 /B5"};
        QTest::newRow("table name y") << "A1-1"
                                      << "y" << QStringList{"桌次: A1-1"} << QStringList{"桌名: A1"};
    }
    void rollHead() {
        QFETCH(QString, orderPID);
        QFETCH(QString, noSeqNo);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, absent);
        Env::kp("chkNoSeqNo", noSeqNo);
        Env::kp("chkPrintTableAgain", "Y");
        env->db->header("A1-1", {{"Remark", "桌數:3"}, {"CustTotal", 4}})
            .header("B5-1", {{"Remark", "同:A1"}, {"AreaNo", "2"}, {"TblNo", 1}})
            .header("C2-1", {{"Remark", "同:A1"}, {"AreaNo", "1"}, {"TblNo", 9}})
            .header("C1-1", {{"Remark", "同:A1"}, {"AreaNo", "1"}, {"TblNo", 2}})
            .header("D1-1", {{"Remark", "同:A1"}, {"OPDate", "2025/03/09 00:00:00"}})
            .item(orderPID, "12:30:05", "湯", {{"OrderUserID", "王小明"}})
            .item(orderPID, "12:30:05", "麵", {{"OrderUserID", "U09"}});
        frmTM88II form;
        QVERIFY(form.PrintOrderS1(orderPID, "12:30:05", false));
        const platform::PrintDoc& d = doc(form);
        for (const QString& l : lines) QVERIFY2(find(d, l).size() == 1, qPrintable(l));
        for (const QString& l : absent) QVERIFY2(find(d, l).isEmpty(), qPrintable(l));
        QCOMPARE(scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O'").toInt(), 2);  // drawn, shown or not
        // the head is laid out from the left origin plus 500, under the top origin
        QCOMPARE(find(d, lines[0])[0].x, 590.0);
        QCOMPARE(find(d, lines[0])[0].y, 200.0);
    }

    // Titles: a first copy prints nothing before its guests; the roll and the framed slip share
    // their numbers and copies; the detail reprint is the title a copy prints after it; the
    // reprint of a date does not change it.
    void rollTitles() {
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯");
        frmTM88II form;
        QVERIFY(form.PrintOrderS1("A1-1", "12:30:05", false, QString("Y")));
        QCOMPARE(find(doc(form), "     客數:2").size(), 1);
        QVERIFY(form.PrintOrderS1("A1-1", "12:30:05", false));
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false));
        QVERIFY(form.PrintOrderS1("A1-1", "12:30:05", false, QString("Y")));
        QCOMPARE(find(doc(form), "點菜單號 - 0002     客數:2").size(), 1);
        QVERIFY(form.PrintOrderS1("A1-1", "", false, QString("N")));
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false, QString("Y")));
        QCOMPARE(find(doc(form), "     A1-1 補印明細").size(), 1);
        QVERIFY(form.RePrintOrder("A1-1", "2025/03/10"));
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), "A1-1 點單彙總");
        QVERIFY(form.PrintOrderS1("A1-1", "12:30:05", false, QString("Y")));
        QCOMPARE(find(doc(form), "A1-1 補印明細     客數:2").size(), 1);
        QCOMPARE(scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O'").toInt(), 3);
    }

    // ---- reprint

    // Grouped (not given, "Y", "n", anything but "N") or line by line ("N"): sums per item, rows of
    // quantity 0 left out, the remarks only line by line, the service type behind the name.
    void reprintListing_data() {
        QTest::addColumn<QVariant>("itemSum");  // a null QVariant: not given
        QTest::addColumn<QList<QStringList>>("rows");
        const QList<QStringList> grouped{{"湯", "3", "300"}, {"麵[外帶]", "2", "200"}};
        QTest::newRow("not given") << QVariant() << grouped;
        QTest::newRow("Y") << QVariant("Y") << grouped;
        QTest::newRow("n") << QVariant("n") << grouped;
        QTest::newRow("N") << QVariant("N")
                           << QList<QStringList>{{"湯", "1", "100"},       {" >> 少冰；去糖"},
                                                 {"麵[外帶]", "2", "200"}, {"湯", "2", "200"},
                                                 {"茶", "1", "50"},        {"茶", "-1", "-50"}};
    }
    void reprintListing() {
        QFETCH(QVariant, itemSum);
        QFETCH(QList<QStringList>, rows);
        env->db
            ->header("A1-1", {{"OPDate", "2025/03/10 00:00:00"}})  // a closed order is found too
            .item("A1-1", "13:00:00", "湯", {{"Qty", 2}, {"Amt", 200}, {"OPDate", "2025/03/10 00:00:00"}})
            .item("A1-1", "13:00:00", "茶", {{"Amt", 50}})
            .item("A1-1", "13:00:00", "茶", {{"Qty", -1}, {"Amt", -50}})
            .item("A1-1", "13:00:00", "蛋", {{"Qty", 0}, {"Amt", 0}})
            .item("A1-1", "12:00:00", "湯", {{"Remark", "少冰;去糖"}})
            .item("A1-1", "12:00:00", "麵", {{"Qty", 2}, {"Amt", 200}, {"ServType", "外帶"}})
            .item("B1-1", "12:00:00", "飯")
            .item("A1-1", "12:00:00", "粥", {{"OrderDate", "2025/03/09 00:00:00"}});
        frmTM88II form;
        QVERIFY(itemSum.isNull() ? form.RePrintOrder("A1-1", "2025/03/10")
                                 : form.RePrintOrder("A1-1", QDate(2025, 3, 10), itemSum.toString()));
        QCOMPARE(rowsBetween(doc(form), "      品名", "謝謝光臨"), rows);
        QCOMPARE(int(env->catalog.jobs.size()), 1);
        QCOMPARE(env->catalog.jobs[0].printer, "OrderPrinter");
        QCOMPARE(form.vsp->tableBorderCode(), 4);
        QCOMPARE(scalar("SELECT count(*) FROM xxNO").toInt(), 0);
    }

    // One reprinted line: name, service type, decoration, price caption; complimentary by price.
    void reprintRows_data() {
        QTest::addColumn<QVariantMap>("cols");
        QTest::addColumn<bool>("hide");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("set member to go, large")
            << QVariantMap{{"ItemType", "S2"}, {"ServType", "外帶"}, {"PriceCap", "大"}} << false
            << QStringList{" -湯[外帶]-大", "1", "100"};
        QTest::newRow("add-on") << QVariantMap{{"ItemType", "T1"}} << false
                                << QStringList{" (湯)", "1", "100"};
        QTest::newRow("complimentary") << QVariantMap{{"Amt", 0}} << false << QStringList{"湯", "1", "招待"};
        QTest::newRow("complimentary hidden")
            << QVariantMap{{"Amt", 0}} << true << QStringList{"湯[招待]", "1"};
        QTest::newRow("free of charge")
            << QVariantMap{{"Price", 0}, {"Amt", 0}} << false << QStringList{"湯", "1", "0"};
        QTest::newRow("nulls") << QVariantMap{{"Price", QVariant()},
                                              {"Amt", QVariant()},
                                              {"ServType", QVariant()}}
                               << false << QStringList{"湯", "1", "0"};
        QTest::newRow("hidden") << QVariantMap{} << true << QStringList{"湯", "1"};
    }
    void reprintRows() {
        QFETCH(QVariantMap, cols);
        QFETCH(bool, hide);
        QFETCH(QStringList, row);
        fdHX6::settings().gvHideOrderAmt = hide ? "Y" : "";
        env->db->header("A1-1").item("A1-1", "12:00:00", "湯", cols);
        frmTM88II form;
        QVERIFY(form.RePrintOrder("A1-1", "2025/03/10", QString("N")));
        QCOMPARE(rowsBetween(doc(form), "      品名", "謝謝光臨"), QList<QStringList>{row});
        QCOMPARE(rowOf(doc(form), "      品名").size(), hide ? 2 : 3);
    }

    // The head lines and the print job's name by gvUseTblName; an empty footer prints nothing.
    void reprintHead_data() {
        QTest::addColumn<QString>("useTblName");
        QTest::addColumn<QVariant>("date");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("job");
        QTest::newRow("table name") << "Y" << QVariant("2025/03/10") << "桌次:窗邊"
                                    << "窗邊     客數:5"
                                    << "補印<窗邊>2025/03/10";
        QTest::newRow("order key") << "" << QVariant(QDate(2025, 3, 10)) << "桌次:A1-1"
                                   << "A1-1 點單彙總     客數:5"
                                   << "補印<A1-1>2025/03/10";
        QTest::newRow("lower case y") << "y" << QVariant("2025/3/10") << "桌次:A1-1"
                                      << "A1-1 點單彙總     客數:5"
                                      << "補印<A1-1>2025/3/10";
    }
    void reprintHead() {
        QFETCH(QString, useTblName);
        QFETCH(QVariant, date);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, job);
        fdHX6::settings().gvUseTblName = useTblName;
        fdHX6::settings().gsSlipFooter.clear();
        env->db->header("A1-1", {{"TblName", "窗邊"}, {"CustTotal", 5}}).item("A1-1", "12:00:00", "湯");
        frmTM88II form;
        QVERIFY(form.RePrintOrder("A1-1", date));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(find(d, first).size(), 1);
        QCOMPARE(find(d, first)[0].x, 590.0);
        QCOMPARE(find(d, second).size(), 1);
        QCOMPARE(env->catalog.jobs.at(0).jobName, job);
        QCOMPARE(rowsOf(d).last(), QStringList{"湯"} << "1"
                                                     << "100");  // nothing under the last row
    }

    // ---- kitchen table list

    // Title, dish line, the header row over the caller's body as it is given.
    void tableList_data() {
        QTest::addColumn<QString>("dish");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QList<QStringList>>("rows");
        const QStringList title{"          -[出菜桌次檢查表]-"};
        const QStringList header{"點單桌次", "數量", "代號", "時間"};
        QTest::newRow("two tables") << "紅燒牛肉麵"
                                    << "A1-1|2|K01|12:30;外帶-3|1|K02|12:35;"
                                    << QList<QStringList>{title,
                                                          {"  紅燒牛肉麵"},
                                                          header,
                                                          {"A1-1", "2", "K01", "12:30"},
                                                          {"外帶-3", "1", "K02", "12:35"}};
        QTest::newRow("empty") << ""
                               << "" << QList<QStringList>{title, {"  "}, header};
    }
    void tableList() {
        QFETCH(QString, dish);
        QFETCH(QString, body);
        QFETCH(QList<QStringList>, rows);
        basADODB::CloseLocalDB();  // no database needed
        frmTM88II form;
        QVERIFY(form.PrintTblList("ListPrinter", dish, body));
        QCOMPARE(rowsOf(doc(form)), rows);
        QCOMPARE(int(env->catalog.jobs.size()), 1);
        QCOMPARE(env->catalog.jobs[0].printer, "ListPrinter");
        QCOMPARE(form.vsp->device(), "ListPrinter");
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // ---- what goes wrong

    // Each document and each way it cannot print: the box (or none), False, nothing printed, no
    // number drawn, the device and the preview as they were.
    void refusals_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("style");
        const int warn = platform::vbExclamation, crit = platform::vbCritical;
        QTest::newRow("roll, printer in other case") << "PrintOrderS1"
                                                     << "case"
                                                     << "沒有安裝印表機:orderprinter" << warn;
        QTest::newRow("roll, no printer") << "PrintOrderS1"
                                          << "empty"
                                          << "沒有安裝印表機:" << warn;
        QTest::newRow("roll, no order") << "PrintOrderS1"
                                        << "order"
                                        << "無法讀取點單資料" << crit;
        QTest::newRow("roll, no batch") << "PrintOrderS1"
                                        << "batch"
                                        << "無法讀取點單明細資料" << crit;
        QTest::newRow("roll, closed database") << "PrintOrderS1"
                                               << "closed"
                                               << "處理程序: (frmTM88II_PrintOrderS1)" << warn;
        QTest::newRow("reprint, printer in other case") << "RePrintOrder"
                                                        << "case"
                                                        << "沒有安裝印表機:orderprinter" << warn;
        QTest::newRow("reprint, no order") << "RePrintOrder"
                                           << "order"
                                           << "無法讀取點單資料" << crit;
        QTest::newRow("reprint, no date") << "RePrintOrder"
                                          << "date"
                                          << "無法讀取點單資料" << crit;
        QTest::newRow("reprint, no items") << "RePrintOrder"
                                           << "batch"
                                           << "無法讀取點單明細資料" << crit;
        QTest::newRow("reprint, closed database") << "RePrintOrder"
                                                  << "closed"
                                                  << "處理程序: (frmTM88II_RePrintOrder)" << warn;
        QTest::newRow("list, printer in other case") << "PrintTblList"
                                                     << "case"
                                                     << "沒有安裝印表機:listprinter" << warn;
        QTest::newRow("list, no printer") << "PrintTblList"
                                          << "empty"
                                          << "沒有安裝印表機:" << warn;
    }
    void refusals() {
        QFETCH(QString, method);
        QFETCH(QString, fault);
        QFETCH(QString, box);
        QFETCH(int, style);
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯").header("B1-1");
        if (fault == "case") Env::kp("OPrinter", "orderprinter");
        if (fault == "empty") Env::kp("OPrinter", "");
        frmTM88II form;
        form.Load();
        form.vsp->setPreview(true);  // left on by an earlier document
        const QString deviceBefore = form.vsp->device();
        if (fault == "closed") basADODB::CloseLocalDB();
        const QString order = fault == "order" ? "Z9-1" : fault == "batch" ? "B1-1" : "A1-1";
        bool got = true;
        if (method == "PrintOrderS1") got = form.PrintOrderS1(order, "12:30:05", false);
        if (method == "RePrintOrder") got = form.RePrintOrder(order, fault == "date" ? "昨天" : "2025/03/10");
        if (method == "PrintTblList")
            got = form.PrintTblList(fault == "case" ? "listprinter" : "", "湯", "A1-1|1|K01|12:30;");
        QVERIFY(!got);
        QCOMPARE(env->boxes().size(), 1);
        QVERIFY2(env->boxes()[0].contains(box), qPrintable(env->boxes()[0]));
        QCOMPARE(env->folder.ui.boxes[0].style & 0x70, style);
        QVERIFY(env->catalog.jobs.empty());
        QVERIFY(!form.isVisible());
        if (fault != "closed") QCOMPARE(scalar("SELECT count(*) FROM xxNO").toInt(), 0);
        const bool checkFailed = fault == "case" || fault == "empty";
        // a failed printer check changes nothing; after it the device is the order printer
        QCOMPARE(form.vsp->device(), checkFailed ? deviceBefore : QString("OrderPrinter"));
        // set (off, as asked) only after a check that passed
        QCOMPARE(form.vsp->preview(), checkFailed);
    }

    // ---- previews

    // A preview left on by an earlier call (a framed ticket refused with its preview asked for, or
    // a number slip previewed and closed): each roll document asked to print prints.
    void previewLeftOn_data() {
        QTest::addColumn<QString>("earlier");
        QTest::addColumn<QString>("method");
        for (const char* earlier : {"refused ticket", "number slip preview"})
            for (const char* method : {"PrintOrderS1", "RePrintOrder", "PrintTblList", "PrintToGo"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(earlier, method))) << earlier << method;
    }
    void previewLeftOn() {
        QFETCH(QString, earlier);
        QFETCH(QString, method);
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯");
        env->catalog.printers.push_back({"ToGoPrinter"});
        Env::kp("ToGoPrinter", "ToGoPrinter");
        frmTM88II form;
        if (earlier == "refused ticket") {
            Env::kp("KPrinter", "");
            QVERIFY(!form.PrintKB("A1-1", "12:30:05", "PK", true));
            QVERIFY(form.vsp->preview());
        } else {
            bool shown = false;
            whenShown(form, [&] { shown = form.isVisible(); });
            QVERIFY(form.PrintToGo("外帶", 3, "12:30:05", true));
            QVERIFY(shown);
        }
        const size_t before = env->catalog.jobs.size();
        bool got = false;
        if (method == "PrintOrderS1") got = form.PrintOrderS1("A1-1", "12:30:05", false);
        if (method == "RePrintOrder") got = form.RePrintOrder("A1-1", "2025/03/10");
        if (method == "PrintTblList") got = form.PrintTblList("ListPrinter", "湯", "A1-1|1|K01|12:30;");
        if (method == "PrintToGo") got = form.PrintToGo("外帶", 4, "12:31:00", false);
        QVERIFY(got);
        QVERIFY(!form.isVisible());
        QCOMPARE(env->catalog.jobs.size(), before + 1);
        QVERIFY(!form.vsp->preview());
        if (method == "RePrintOrder") QCOMPARE(env->catalog.jobs.back().jobName, "補印<A1-1>2025/03/10");
    }

    // The roll slip previewed: the modal window with its status text; closing it leaves the form
    // unloaded, nothing printed.
    void rollPreview() {
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯");
        frmTM88II form;
        QString status;
        whenShown(form, [&] { status = form.elaMsg->Caption(); });
        QVERIFY(form.PrintOrderS1("A1-1", "12:30:05", true));
        QCOMPARE(status, "點菜單印表完成..");
        QVERIFY(!form.IsLoaded());
        QVERIFY(env->catalog.jobs.empty());
    }
};

QTEST_MAIN(tst_rollslips)
#include "tst_rollslips.moc"
