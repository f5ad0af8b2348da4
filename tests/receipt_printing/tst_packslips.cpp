// The number slip and the pack slip of take-away orders: the number slip's places, which lines
// a pack slip packs, its counts, total and customer block, when it may preview, and what both do
// with a printer they cannot use or a database they cannot read.
#include "SlipTest.h"
#include "base/basADODB.h"

using namespace sliptest;
using platform::PrintItem;

class tst_packslips : public QObject {
    Q_OBJECT
    std::unique_ptr<Env> env;

    const platform::PrintDoc& doc(frmTM88II& form) { return form.vsp->document(); }

    // The error records of the ERR file written under a log name.
    static int errRecords(const QString& logName) {
        QFile f(basBase::gsErrFile);
        if (!f.open(QIODevice::ReadOnly)) return 0;
        return QString::fromLatin1(f.readAll()).count("(" + logName + ")");
    }

    // The first cells of the item rows of a pack slip, top to bottom.
    static QStringList packedNames(const platform::PrintDoc& d) {
        QStringList names;
        for (const QStringList& r : rowsBetween(d, "      品名", "")) {
            if (r.value(0).startsWith(" <共")) break;
            names << r.value(0);
        }
        return names;
    }

  private slots:
    void init() {
        env = std::make_unique<Env>();
        fdHX6::settings().gsOPDate = "2025/03/10";
        env->catalog.printers.push_back({"ToGoPrinter"});
        env->catalog.printers.push_back({"PackPrinter"});
        Env::kp("ToGoPrinter", "ToGoPrinter");
        Env::kp("PackPrinter", "PackPrinter");
    }
    void cleanup() {
        env.reset();
        frmTM88II::SetRunningProgramName(nullptr);
    }

    // ---- number slip

    // Its texts at their places, from its arguments and the business date alone.
    void numberSlip() {
        basADODB::CloseLocalDB();
        frmTM88II form;
        QVERIFY(form.PrintToGo("外帶", 27, "12:30:05", false));
        const platform::PrintDoc& d = doc(form);
        const Hit first = find(d, "<號碼單>  點單時間:12:30:05").value(0);
        QCOMPARE(QPointF(first.x, first.y), QPointF(500, 300));
        double y = first.y;
        for (const QString& text : {QString("  外帶"), QString("  序號: 27"), QString("  <2025/03/10>")}) {
            const Hit h = find(d, text).value(0);
            QCOMPARE(h.x, 500.0);
            QVERIFY2(h.y > y, qPrintable(text));
            y = h.y;
        }
        int rules = 0;
        for (const PrintItem& it : d.pages[0].items)
            if (it.kind == PrintItem::Line) {
                QCOMPARE(it.x, 800.0);
                QCOMPARE(it.x + it.w, 2850.0);
                QVERIFY(it.y > first.y && it.y < find(d, "  外帶")[0].y);
                ++rules;
            }
        QCOMPARE(rules, 1);
        QCOMPARE(int(env->catalog.jobs.size()), 1);
        QCOMPARE(env->catalog.jobs[0].printer, "ToGoPrinter");
        QVERIFY(form.vsp->fontBold());
        QCOMPARE(form.vsp->fontSize(), 12.0);
        QVERIFY(env->folder.ui.boxes.empty());
    }

    // ---- pack slip

    // A dine-in order packs only its take-away lines; a take-away order (area 90 or more, or no
    // table) packs every line of the batch.
    void packing_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QVariant>("table");
        QTest::addColumn<QStringList>("names");
        const QStringList all{"湯", "麵", "飯", "粥", "茶", "蛋"};
        const QStringList takeAway{"麵", "飯", "粥"};
        QTest::newRow("dine-in") << "1" << QVariant(3) << takeAway;
        QTest::newRow("area 89") << "89" << QVariant(3) << takeAway;
        QTest::newRow("area 90") << "90" << QVariant(3) << all;
        QTest::newRow("no table") << "1" << QVariant(0) << all;
        QTest::newRow("null table") << "1" << QVariant() << all;
    }
    void packing() {
        QFETCH(QString, area);
        QFETCH(QVariant, table);
        QFETCH(QStringList, names);
        env->db->header("窗邊-2", {{"AreaNo", area}, {"TblNo", table}})
            .item("窗邊-2", "12:30:05", "湯")
            .item("窗邊-2", "12:30:05", "麵", {{"ServType", "外帶"}})
            .item("窗邊-2", "12:30:05", "飯", {{"ServType", "外送"}})
            .item("窗邊-2", "12:30:05", "粥", {{"ServType", "外賣"}})
            .item("窗邊-2", "12:30:05", "茶", {{"ServType", "內用"}})
            .item("窗邊-2", "12:30:05", "蛋", {{"ServType", QVariant()}})
            .item("窗邊-2", "12:40:00", "酒", {{"ServType", "外帶"}});
        frmTM88II form;
        QVERIFY(form.PrintPack("窗邊", 2, "12:30:05", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(packedNames(d), names);
        QCOMPARE(find(d, "  <打包單>   ").size(), 1);
        QCOMPARE(find(d, "窗邊 - 2").size(), 1);
        QCOMPARE(find(d, "窗邊 - 2")[0].x, 290.0);
        QCOMPARE(find(d, "點單時間:12:30     客數:2").size(), 1);
        QCOMPARE(
            find(d, " <共" + QString::number(names.size()) + "項, " + QString::number(names.size()) + "份> ")
                .size(),
            1);
        QCOMPARE(int(env->catalog.jobs.size()), 1);
        QCOMPARE(env->catalog.jobs[0].printer, "PackPrinter");
    }

    // A dine-in batch with nothing to take away: False, nothing printed, no box.
    void nothingToPack() {
        env->db->header("窗邊-2", {{"TblNo", 3}})
            .item("窗邊-2", "12:30:05", "湯")
            .item("窗邊-2", "12:40:00", "麵", {{"ServType", "外帶"}});
        frmTM88II form;
        QVERIFY(!form.PrintPack("窗邊", 2, "12:30:05", false));
        QVERIFY(!form.PrintPack("窗邊", 2, "13:00:00", false));
        QVERIFY(env->catalog.jobs.empty());
        QVERIFY(env->folder.ui.boxes.empty());
        QCOMPARE(errRecords("frmTM88II_PrintPack"), 0);
    }

    // Names by type, the remark behind the name, item and portion counts (T1 and TN are no
    // portions), and the amount total with the switch exactly "Y".
    void packCounts_data() {
        QTest::addColumn<QString>("totalSwitch");
        QTest::newRow("total") << "Y";
        QTest::newRow("lower case y") << "y";
    }
    void packCounts() {
        QFETCH(QString, totalSwitch);
        Env::kp("chkPrintOrderTotal", totalSwitch);
        env->db->header("外帶-5", {{"AreaNo", "90"}, {"TblNo", 0}})
            .item("外帶-5", "12:30:05", "便當", {{"Qty", 2}, {"Amt", 240}, {"PriceCap", "大"}})
            .item("外帶-5", "12:30:05", "湯", {{"ItemType", "S2"}, {"Amt", 0}})
            .item("外帶-5", "12:30:05", "蛋", {{"ItemType", "A1"}, {"Amt", 10}, {"Remark", "全;熟"}})
            .item("外帶-5", "12:30:05", "少辣", {{"ItemType", "T1"}, {"Qty", 3}, {"Amt", 0}})
            .item("外帶-5", "12:30:05", "去冰", {{"ItemType", "TN"}, {"Amt", 0}})
            .item("外帶-5", "12:30:05", "飯", {{"ItemType", "SN"}, {"Qty", 0.5}, {"Amt", 984.5}})
            .item("外帶-5", "12:30:05", "茶",
                  {{"ItemType", QVariant()}, {"Qty", QVariant()}, {"Amt", QVariant()}});
        frmTM88II form;
        QVERIFY(form.PrintPack("外帶", 5, "12:30:05", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(rowOf(d, "便當-大"), (QStringList{"便當-大", "2"}));
        QCOMPARE(rowOf(d, " -湯"), (QStringList{" -湯", "1"}));
        QCOMPARE(rowOf(d, " (蛋) [全；熟]"), (QStringList{" (蛋) [全；熟]", "1"}));
        QCOMPARE(rowOf(d, " (少辣)"), (QStringList{" (少辣)", "3"}));
        QCOMPARE(rowOf(d, " (去冰)"), (QStringList{" (去冰)", "1"}));
        QCOMPARE(rowOf(d, "飯"), (QStringList{"飯", "0.5"}));
        QCOMPARE(rowOf(d, "茶"), (QStringList{"茶", "0"}));
        // 2 + 1 + 1 + 0.5 + 0
        QCOMPARE(find(d, " <共7項, 4.5份> ").size(), 1);
        // 1234.5, rounded half away from zero in the amount format
        QCOMPARE(rowOf(d, "點單金額:"),
                 totalSwitch == "Y" ? (QStringList{"點單金額:", "1,235元"}) : QStringList());
    }

    // The customer block: only for a delivery area (above 91) with PrintPackAddr "Y" in any case;
    // empty fields for a name that is no customer.
    void customerBlock_data() {
        QTest::addColumn<QString>("area");
        QTest::addColumn<QVariant>("packAddr");  // a null QVariant: no such parameter
        QTest::addColumn<bool>("customer");
        QTest::addColumn<QStringList>("lines");
        const QStringList known{"客戶：林小姐", "電話：02-2345-6789", "地址：和平路1號 3樓", "."};
        QTest::newRow("91") << "91" << QVariant("Y") << true << QStringList();
        QTest::newRow("92 y") << "92" << QVariant("y") << true << known;
        QTest::newRow("93 Y") << "93" << QVariant("Y") << true << known;
        QTest::newRow("92, no customer")
            << "92" << QVariant("Y") << false << QStringList{"客戶：", "電話：", "地址： ", "."};
        QTest::newRow("92 N") << "92" << QVariant("N") << true << QStringList();
        QTest::newRow("92, no parameter") << "92" << QVariant() << true << QStringList();
    }
    void customerBlock() {
        QFETCH(QString, area);
        QFETCH(QVariant, packAddr);
        QFETCH(bool, customer);
        QFETCH(QStringList, lines);
        if (!packAddr.isNull()) env->db->param("PrintPackAddr", packAddr);
        if (customer)
            env->db->customer("林小姐",
                              {{"Tel1", "02-2345-6789"}, {"BillAddr1", "和平路1號"}, {"BillAddr2", "3樓"}});
        env->db->customer("王先生", {{"Tel1", "03-1111-2222"}});
        env->db->header("林小姐-1", {{"AreaNo", area}, {"TblNo", 0}}).item("林小姐-1", "12:30:05", "便當");
        frmTM88II form;
        QVERIFY(form.PrintPack("林小姐", 1, "12:30:05", false));
        const QList<QStringList> rows = rowsBetween(doc(form), " <共1項, 1份> ", QString());
        QStringList got;
        for (const QStringList& r : rows) got << r.join("");
        QCOMPARE(got, lines);
    }

    // The pack slip previews only in the program named "HX0001", and only when asked; elsewhere it
    // prints, with the preview switched off whatever an earlier call left.
    void packPreview_data() {
        QTest::addColumn<QString>("program");  // "" the executable's own name
        QTest::addColumn<bool>("preview");
        QTest::addColumn<bool>("shown");
        QTest::newRow("this program, preview") << "" << true << false;
        QTest::newRow("HX0001, preview") << "HX0001" << true << true;
        QTest::newRow("HX0001, print") << "HX0001" << false << false;
        QTest::newRow("hx0001, preview") << "hx0001" << true << false;
        QTest::newRow("HX60KW, preview") << "HX60KW" << true << false;
    }
    void packPreview() {
        QFETCH(QString, program);
        QFETCH(bool, preview);
        QFETCH(bool, shown);
        if (!program.isEmpty()) frmTM88II::SetRunningProgramName([program] { return program; });
        env->db->header("外帶-5", {{"AreaNo", "90"}}).item("外帶-5", "12:30:05", "便當");
        frmTM88II form;
        form.Load();
        form.vsp->setPreview(true);  // left on by an earlier document
        bool wasShown = false;
        if (shown) whenShown(form, [&] { wasShown = form.isVisible() && form.isModal(); });
        QVERIFY(form.PrintPack("外帶", 5, "12:30:05", preview));
        QCOMPARE(wasShown, shown);
        QCOMPARE(int(env->catalog.jobs.size()), shown ? 0 : 1);
        if (!shown) QVERIFY(!form.vsp->preview());
    }

    // The number slip previewed opens the form; asked to print on a fresh form, it prints.
    void numberSlipPreview() {
        frmTM88II form;
        bool wasShown = false;
        whenShown(form, [&] { wasShown = form.isVisible() && form.vsp->pageCount() == 1; });
        QVERIFY(form.PrintToGo("外帶", 27, "12:30:05", true));
        QVERIFY(wasShown);
        QVERIFY(env->catalog.jobs.empty());
        QVERIFY(form.PrintToGo("外帶", 28, "12:31:00", false));
        QCOMPARE(int(env->catalog.jobs.size()), 1);
    }

    // A printer that is empty or not listed, a missing order, a closed database: the result, the
    // box (none: the error is only recorded), the silent record.
    void faults_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("records");
        QTest::newRow("to-go, no printer") << "PrintToGo"
                                           << "empty" << false << "" << 1;
        QTest::newRow("to-go, unknown printer") << "PrintToGo"
                                                << "unknown" << false << "" << 1;
        QTest::newRow("to-go, printer in other case") << "PrintToGo"
                                                      << "case" << false << "" << 1;
        QTest::newRow("to-go, closed database") << "PrintToGo"
                                                << "closed" << true << "" << 0;
        QTest::newRow("pack, no printer") << "PrintPack"
                                          << "empty" << false << "" << 1;
        QTest::newRow("pack, unknown printer") << "PrintPack"
                                               << "unknown" << false << "" << 1;
        QTest::newRow("pack, no order") << "PrintPack"
                                        << "order" << false << "無法讀取點單資料" << 0;
        QTest::newRow("pack, closed database") << "PrintPack"
                                               << "closed" << false << "" << 1;
    }
    void faults() {
        QFETCH(QString, method);
        QFETCH(QString, fault);
        QFETCH(bool, result);
        QFETCH(QString, box);
        QFETCH(int, records);
        const QString key = method == "PrintToGo" ? "ToGoPrinter" : "PackPrinter";
        if (fault == "empty") Env::kp(key, "");
        if (fault == "unknown") Env::kp(key, "Ghost");
        if (fault == "case") Env::kp(key, key.toLower());
        env->db->header("外帶-5", {{"AreaNo", "90"}}).item("外帶-5", "12:30:05", "便當");
        if (fault == "closed") basADODB::CloseLocalDB();
        frmTM88II form;
        const QString seq = fault == "order" ? "9" : "5";
        const bool got = method == "PrintToGo" ? form.PrintToGo("外帶", seq, "12:30:05", false)
                                               : form.PrintPack("外帶", seq, "12:30:05", false);
        QCOMPARE(got, result);
        QCOMPARE(env->boxes(), box.isEmpty() ? QStringList() : QStringList{box});
        if (!box.isEmpty()) QCOMPARE(env->folder.ui.boxes[0].style & 0x70, int(platform::vbCritical));
        QCOMPARE(errRecords("frmTM88II_" + method), records);
        QCOMPARE(int(env->catalog.jobs.size()), result ? 1 : 0);
    }
};

QTEST_MAIN(tst_packslips)
#include "tst_packslips.moc"
