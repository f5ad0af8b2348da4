// The framed order slip and the kitchen tickets laid out on a store database: pages, heads, rows,
// feet, running numbers and titles, and what the documents do with missing or broken data.
#include "SlipTest.h"
#include "base/basADODB.h"

using namespace sliptest;
using platform::PrintItem;

class tst_orderslips : public QObject {
    Q_OBJECT
    std::unique_ptr<Env> env;

    const platform::PrintDoc& doc(frmTM88II& form) { return form.vsp->document(); }
    QVariant scalar(const QString& sql) { return env->db->scalar(sql); }

  private slots:
    void init() { env = std::make_unique<Env>(); }
    void cleanup() { env.reset(); }

    // Every page of a long batch has the frame, the head with its page number and the foot; the
    // rows follow each other, none starting below Y 7400.
    void pages_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("lines");
        QTest::newRow("order 40") << "PrintOrder" << 40;
        QTest::newRow("order 300") << "PrintOrder" << 300;
        QTest::newRow("kitchen 40") << "PrintKB" << 40;
    }
    void pages() {
        QFETCH(QString, method);
        QFETCH(int, lines);
        env->db->header("A1-1").batch("A1-1", "12:30:05", lines);
        frmTM88II form;
        const bool order = method == "PrintOrder";
        QVERIFY(order ? form.PrintOrder("A1-1", "12:30:05", false)
                      : form.PrintKB("A1-1", "12:30:05", "PK", false));
        const platform::PrintDoc& d = doc(form);
        const QString title = order ? "     點菜單號 - 0001" : "     PK出菜單-0001";
        QVERIFY(d.pageCount() > lines / 25);
        QCOMPARE(find(d, title).size(), d.pageCount());
        QCOMPARE(find(d, "頁 次:").size(), d.pageCount());
        QCOMPARE(find(d, "謝謝光臨").size(), d.pageCount());
        for (int p = 1; p <= d.pageCount(); ++p) {
            QCOMPARE(find(d, title)[p - 1].page, p);
            QCOMPARE(find(d, title)[p - 1].y, 200.0);
            const Hit pageNo = find(d, "頁 次:")[p - 1];
            QCOMPARE(rowAt(d, p, pageNo.y).last(), QString::number(p));
            QCOMPARE(find(d, "謝謝光臨")[p - 1].y, 7850.0);
            QCOMPARE(find(d, "謝謝光臨")[p - 1].x, 140.0);
            // the framed slip's frame; the kitchen ticket has none
            QCOMPARE(count(d, p, PrintItem::Rect), order ? 1 : 0);
        }
        const PrintItem& frame = d.pages[0].items[0];
        if (order) QCOMPARE(QRectF(frame.x, frame.y, frame.w, frame.h), QRectF(90, 100, 3800, 8000));
        Hit last{0, 0, 0};
        for (int i = 1; i <= lines; ++i) {
            const QList<Hit> h = find(d, QString("品項%1").arg(i));
            QCOMPARE(h.size(), 1);
            QVERIFY(h[0].page > last.page || (h[0].page == last.page && h[0].y > last.y));
            QVERIFY(h[0].y < 7400 + 100);  // the row began at or above 7400
            last = h[0];
        }
        QCOMPARE(last.page, d.pageCount());
        QCOMPARE(int(env->catalog.jobs.size()), 1);
        QCOMPARE(env->catalog.jobs[0].pageCount, d.pageCount());
    }

    // The numbers come from xxNO one after the other; a copy prints the title of the last order
    // slip, whatever ticket came between; a first copy prints an empty title.
    void orderTitles() {
        env->db->header("A1-1").item("A1-1", "12:30:05", "牛肉麵");
        frmTM88II form;
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false, QString("Y")));
        QCOMPARE(find(doc(form), "     ").size(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM xxNO").toInt(), 0);
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false));
        QCOMPARE(find(doc(form), "     點菜單號 - 0001").size(), 1);
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false, QString("N")));
        QCOMPARE(find(doc(form), "     點菜單號 - 0002").size(), 1);
        QCOMPARE(scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O' AND NoBy = 'A'").toInt(), 3);
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PK", false));
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), "PK出菜單-0001");
        form.Unload();  // the title belongs to the object, not to a load
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false, QString("Y")));
        QCOMPARE(find(doc(form), "     點菜單號 - 0002").size(), 1);
        QCOMPARE(scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O'").toInt(), 3);
        QCOMPARE(form.objectValues().fvOrderTime.toString(), "12:30");
    }

    // One item line: the cells of its row (and of its remark row).
    void orderRows_data() {
        QTest::addColumn<QVariantMap>("cols");
        QTest::addColumn<QString>("nameCell");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("plain") << QVariantMap{} << "湯" << QStringList{"1", "湯", "1"};
        QTest::newRow("A1 then price caption") << QVariantMap{{"ItemType", "A1"}, {"PriceCap", "大"}}
                                               << " (湯) -大" << QStringList{"1", " (湯) -大", "1"};
        QTest::newRow("S2") << QVariantMap{{"ItemType", "S2"}} << " -湯" << QStringList{"1", " -湯", "1"};
        QTest::newRow("lower case s2")
            << QVariantMap{{"ItemType", "s2"}} << "湯" << QStringList{"1", "湯", "1"};
        QTest::newRow("complimentary f")
            << QVariantMap{{"DelMark", "f"}, {"Amt", 0}} << "湯" << QStringList{"1", "湯", "1", "招待"};
        QTest::newRow("F with an amount")
            << QVariantMap{{"DelMark", "F"}, {"Amt", 30}} << "湯" << QStringList{"1", "湯", "1"};
        QTest::newRow("null ListNo and Qty") << QVariantMap{{"ListNo", QVariant()}, {"Qty", QVariant()}}
                                             << "湯" << QStringList{"0", "湯", "0"};
        QTest::newRow("fraction and return")
            << QVariantMap{{"ListNo", 12}, {"Qty", -2.5}} << "湯" << QStringList{"12", "湯", "-2.5"};
        QTest::newRow("separator in a name")
            << QVariantMap{{"ItemName", "雞|飯"}} << "雞｜飯" << QStringList{"1", "雞｜飯", "1"};
    }
    void orderRows() {
        QFETCH(QVariantMap, cols);
        QFETCH(QString, nameCell);
        QFETCH(QStringList, row);
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯", cols);
        frmTM88II form;
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false));
        QCOMPARE(rowOf(doc(form), nameCell), row);
    }

    // A remark gets a row of its own under its line; a separator in it stays inside the cell.
    void remarkRow() {
        env->db->header("A1-1")
            .item("A1-1", "12:30:05", "紅茶", {{"Remark", "少冰;去糖"}})
            .item("A1-1", "12:30:05", "綠茶", {{"Remark", QVariant()}});
        frmTM88II form;
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false));
        const platform::PrintDoc& d = doc(form);
        const Hit remark = find(d, " >> 少冰；去糖").value(0);
        QCOMPARE(remark.x, 140.0);
        QVERIFY(remark.y > find(d, "紅茶")[0].y && remark.y < find(d, "綠茶")[0].y);
        QCOMPARE(find(d, " >> ").size(), 0);
    }

    // The head: the server cut to 9 bytes at a whole character, guests 0 as nothing, the first of
    // two open headers of one key, and a header with nothing but its key.
    void orderHead() {
        env->db->header("A1-1", {{"ServID", "ABCDEFGH牛肉"}, {"CustTotal", 0}})
            .header("A1-1", {{"ServID", "S99"}, {"CustTotal", 9}})
            .item("A1-1", "12:30:05", "湯");
        env->db
            ->row("ORDERH", {{"OrderPID", "B2-1"},
                             {"OrderDate", QVariant()},
                             {"CustTotal", QVariant()},
                             {"ServID", QVariant()}})
            .item("B2-1", "13:00:00", "麵");
        frmTM88II form;
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(rowOf(d, "桌 次:"), (QStringList{"桌 次:", "A1-1", "人 數:"}));
        QCOMPARE(rowOf(d, "日 期:"), (QStringList{"日 期:", "2025/03/10", "時 間:", "12:30"}));
        QCOMPARE(rowOf(d, "服務員"), (QStringList{"服務員", "ABCDEFGH ", "頁 次:", "1"}));
        QCOMPARE(rowOf(d, "項"), (QStringList{"項", "品   名", "數量", "備註"}));

        QVERIFY(form.PrintOrder("B2-1", "13:00:00", false));
        QCOMPARE(rowOf(doc(form), "桌 次:"), (QStringList{"桌 次:", "B2-1", "人 數:"}));
        QCOMPARE(rowOf(doc(form), "日 期:"), (QStringList{"日 期:", "時 間:", "13:00"}));
        QCOMPARE(rowOf(doc(form), "服務員").value(1), "         ");
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // An empty footer prints nothing at the foot; the prefix "" draws its own series.
    void emptyFooterAndPrefix() {
        fdHX6::settings().gsSlipFooter.clear();
        fdHX6::settings().gvNoBy = QString();
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯");
        frmTM88II form;
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false));
        for (const PrintItem& it : doc(form).pages[0].items) QVERIFY(it.y != 7850.0);
        QCOMPARE(scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'O' AND NoBy = ''").toInt(), 2);
    }

    // An order or a batch that is not there: its message (the key when the message database has
    // none), False, no number drawn; the device stays on the order printer.
    void missingOrder_data() {
        QTest::addColumn<QString>("orderPID");
        QTest::addColumn<bool>("withMessages");
        QTest::addColumn<QString>("box");
        QTest::newRow("no header") << "Z9-1" << true << "讀取點單錯誤";
        QTest::newRow("no header, no message") << "Z9-1" << false << "ErrorGetOrderH";
        QTest::newRow("closed header") << "C3-1" << true << "讀取點單錯誤";
        QTest::newRow("no batch") << "A1-1" << true << "讀取點單明細錯誤";
        QTest::newRow("no batch, no message") << "A1-1" << false << "ErrorGetOrderI";
    }
    void missingOrder() {
        QFETCH(QString, orderPID);
        QFETCH(bool, withMessages);
        QFETCH(QString, box);
        if (withMessages)
            env->db->msg("ErrorGetOrderH", "讀取點單錯誤").msg("ErrorGetOrderI", "讀取點單明細錯誤");
        env->db->header("A1-1").item("A1-1", "09:00:00", "湯");
        env->db->header("C3-1", {{"OPDate", "2025/03/09 00:00:00"}}).item("C3-1", "12:30:05", "湯");
        env->db->row("ORDERH", {{"OrderPID", QVariant()}, {"OPDate", QVariant()}});  // a row with no key
        frmTM88II form;
        QVERIFY(!form.PrintOrder(orderPID, "12:30:05", false));
        QCOMPARE(env->boxes(), QStringList{box});
        QCOMPARE(env->folder.ui.boxes[0].style, int(platform::vbCritical));
        QCOMPARE(scalar("SELECT count(*) FROM xxNO").toInt(), 0);
        QCOMPARE(form.vsp->device(), "OrderPrinter");
        QVERIFY(env->catalog.jobs.empty());
    }

    // A draw that fails: the service's own report, one audit row, and the slip printed with 0000.
    void failingDraw() {
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯");
        env->db->exec("DROP TABLE xxNO");
        frmTM88II form;
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false));
        QCOMPARE(find(doc(form), "     點菜單號 - 0000").size(), 1);
        QCOMPARE(env->boxes().size(), 1);
        QVERIFY(env->boxes()[0].contains("處理程序: (getNoMDB)"));
        QCOMPARE(scalar("SELECT count(*) FROM xxAPLOG").toInt(), 1);
        QCOMPARE(scalar("SELECT ProgID || '/' || ActionID || '/' || LogMsg FROM xxAPLOG").toString(),
                 "HX60KW/getNoMDB/點單自動跳號錯誤:A");
        QCOMPARE(int(env->catalog.jobs.size()), 1);
    }

    // Without the store database each document logs its own error and prints nothing.
    void closedConnection() {
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯");
        basADODB::CloseLocalDB();
        frmTM88II form;
        QVERIFY(!form.PrintOrder("A1-1", "12:30:05", false));
        QVERIFY(!form.PrintKB("A1-1", "12:30:05", "PK", false));
        QCOMPARE(env->boxes().size(), 2);
        QVERIFY(env->boxes()[0].contains("處理程序: (frmTM88II_PrintOrder)"));
        QVERIFY(env->boxes()[1].contains("處理程序: (frmTM88II_PrintKB)"));
        QVERIFY(env->catalog.jobs.empty());
        QVERIFY(QFile(basBase::gsErrFile).size() > 0);
    }

    // Long names wrap inside their cell; a character the code page lacks is printed as it is.
    void longNames() {
        const QString sixty = QString("紅燒牛肉麵").repeated(12);
        env->db->header("A1-1").item("A1-1", "12:30:05", sixty).item("A1-1", "12:30:05", "雪人☃湯");
        frmTM88II form;
        QVERIFY(form.PrintOrder("A1-1", "12:30:05", false));
        const double nameX = find(doc(form), "雪人☃湯").value(0).x;
        QString joined;
        for (const PrintItem& it : doc(form).pages[0].items)
            if (it.kind == PrintItem::Text && it.x == nameX) {
                QVERIFY(it.x + it.w <= 90 + 500 + 2000);
                joined += it.text;
            }
        QCOMPARE(joined, sixty + "雪人☃湯");
    }

    // Station titles: "PK" and "PB" with four digits, any other code the bare number; codes
    // compare exactly, so "pb" is no bar.
    void kitchenTitles_data() {
        QTest::addColumn<QString>("station");
        QTest::addColumn<int>("next");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("printer");
        QTest::newRow("PK 7") << "PK" << 7 << "     PK出菜單-0007"
                              << "KitchenPrinter";
        QTest::newRow("PB 12345") << "PB" << 12345 << "     PB出菜單-12345"
                                  << "BarPrinter";
        QTest::newRow("cold kitchen") << "PC" << 3 << "     3"
                                      << "KitchenPrinter";
        QTest::newRow("lower case pb") << "pb" << 1 << "     1"
                                       << "KitchenPrinter";
    }
    void kitchenTitles() {
        QFETCH(QString, station);
        QFETCH(int, next);
        QFETCH(QString, title);
        QFETCH(QString, printer);
        env->db->header("A1-1")
            .item("A1-1", "12:30:05", "湯", {{"KPort", station}})
            .nextNo(station, "A", next);
        frmTM88II form;
        QVERIFY(form.PrintKB("A1-1", "12:30:05", station, false));
        QCOMPARE(find(doc(form), title).size(), 1);
        QCOMPARE(env->catalog.jobs.back().printer, printer);
    }

    // One series per station; a station with nothing in the batch prints nothing and draws nothing.
    void kitchenCounters() {
        env->db->header("A1-1")
            .item("A1-1", "12:30:05", "湯")
            .item("A1-1", "12:30:05", "酒", {{"KPort", "PB"}})
            .nextNo("PK", "A", 7);
        frmTM88II form;
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PK", false));
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PK", false));
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), "PK出菜單-0008");
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PB", false));
        QCOMPARE(form.objectValues().fvSlipTitle.toString(), "PB出菜單-0001");
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PC", false));
        QVERIFY(form.PrintKB("A1-1", "09:00:00", "PK", false));
        QCOMPARE(int(env->catalog.jobs.size()), 3);
        QCOMPARE(scalar("SELECT count(*) FROM xxNO WHERE NoCode = 'PC'").toInt(), 0);
        QCOMPARE(scalar("SELECT NoNext FROM xxNO WHERE NoCode = 'PK'").toInt(), 9);
        QCOMPARE(form.vsp->device(), "KitchenPrinter");  // left on the station's printer: nothing to print
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // KPSortByType "Y" in any case sorts by category, then line; otherwise by line.
    void kitchenOrder_data() {
        QTest::addColumn<QVariant>("param");
        QTest::addColumn<QString>("order");
        QTest::newRow("none") << QVariant() << "甲乙丙";
        QTest::newRow("empty") << QVariant("") << "甲乙丙";
        QTest::newRow("y") << QVariant("y") << "乙丙甲";
        QTest::newRow("Y") << QVariant("Y") << "乙丙甲";
        QTest::newRow("N") << QVariant("N") << "甲乙丙";
    }
    void kitchenOrder() {
        QFETCH(QVariant, param);
        QFETCH(QString, order);
        if (param.isValid()) env->db->param("KPSortByType", param);
        env->db->header("A1-1")
            .item("A1-1", "12:30:05", "甲", {{"TypeNo", 2}})
            .item("A1-1", "12:30:05", "乙", {{"TypeNo", 1}})
            .item("A1-1", "12:30:05", "丙", {{"TypeNo", 1}});
        frmTM88II form;
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PK", false));
        QList<std::pair<double, QString>> rows;
        for (const QString& n : {QString("甲"), QString("乙"), QString("丙")})
            rows.append({find(doc(form), n)[0].y, n});
        std::sort(rows.begin(), rows.end());
        QString got;
        for (const auto& r : rows) got += r.second;
        QCOMPARE(got, order);
    }

    // The ticket's head and rows: order key and page, date and batch time, captions; a row's
    // number, name, quantity and remark (nulls as 0 and nothing).
    void kitchenLayout() {
        env->db->header("A1-1", {{"ServID", "S77"}})
            .item("A1-1", "12:30:05", "蛋", {{"ItemType", "A1"}, {"PriceCap", "小"}, {"Remark", "a|b"}})
            .item("A1-1", "12:30:05", "湯",
                  {{"ListNo", QVariant()}, {"Qty", QVariant()}, {"Remark", QVariant()}});
        frmTM88II form;
        QVERIFY(form.PrintKB("A1-1", "12:30:05", "PK", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(rowOf(d, "桌 次:"), (QStringList{"桌 次:", "A1-1", "頁 次:", "1"}));
        QCOMPARE(rowOf(d, "日 期:"), (QStringList{"日 期:", "2025/03/10", "時 間:", "12:30"}));
        QCOMPARE(rowOf(d, "項次"), (QStringList{"項次", "品   名", "數量", "備註"}));
        QCOMPARE(rowOf(d, " (蛋) -小"), (QStringList{"1", " (蛋) -小", "1", "a｜b"}));
        QCOMPARE(rowOf(d, "湯"), (QStringList{"0", "湯", "0"}));
        QVERIFY(find(d, "S77").isEmpty());  // the ticket shows no server
        // the rule under the rows runs fvLineWidth from the left origin
        bool rule = false;
        for (const PrintItem& it : d.pages[0].items)
            rule = rule ||
                   (it.kind == PrintItem::Line && it.x == 90 && it.w == 3680 && it.y > find(d, "湯")[0].y);
        QVERIFY(rule);
    }

    // A draw that fails: the service's report, then the message of "自動編號程序錯誤" (or the key).
    void kitchenFailingDraw_data() {
        QTest::addColumn<bool>("withMessage");
        QTest::addColumn<QString>("box");
        QTest::newRow("message") << true << "出菜單自動編號錯誤";
        QTest::newRow("no message") << false << "自動編號程序錯誤";
    }
    void kitchenFailingDraw() {
        QFETCH(bool, withMessage);
        QFETCH(QString, box);
        if (withMessage) env->db->msg("自動編號程序錯誤", "出菜單自動編號錯誤");
        env->db->header("A1-1").item("A1-1", "12:30:05", "湯");
        env->db->exec("DROP TABLE xxNO");
        frmTM88II form;
        QVERIFY(!form.PrintKB("A1-1", "12:30:05", "PK", false));
        QCOMPARE(env->boxes().size(), 2);
        QVERIFY(env->boxes()[0].contains("處理程序: (getNoMDB)"));
        QCOMPARE(env->boxes()[1], box);
        QCOMPARE(env->folder.ui.boxes[1].style, int(platform::vbCritical));
        QVERIFY(env->catalog.jobs.empty());
        QCOMPARE(form.vsp->device(), "KitchenPrinter");
    }
};

QTEST_MAIN(tst_orderslips)
#include "tst_orderslips.moc"
