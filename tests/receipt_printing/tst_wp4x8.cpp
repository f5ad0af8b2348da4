// The 4×8-inch slip form (frmWP4X8) on a store database with the fixed-advance measurer and a
// 4-inch test printer (5760 × 11520 twips): its load, the check of merged tables with its page
// breaks, skip rules and totals, the numbered order slip, previews and every failure.
#include <QSignalSpy>

#include "SlipTest.h"
#include "base/basADODB.h"
#include "platform/StatusPanel.h"
#include "receipt_printing/frmWP4X8.h"
#include "support/PaperCheck.h"

using namespace sliptest;
using platform::PrintItem;

namespace {
// Check head with the load geometry (top 900) and the fixed advance: the column header's text at
// 2828 + 70; each 11-point item row at A 120 / B 70 is 264 × 1.2 + 140 high.
constexpr double kCheckFirstRowTop = 2828 + 316.8 + 140;
constexpr double kCheckRowH = 264 * 1.2 + 140;
// Order head: title 1000 + 336, three head rows of 240 + 140, 100 down, the column header
// (380); each 11-point item row at A 100 / B 70 is 264 + 140 high.
constexpr double kOrderFirstRowTop = 1336 + 3 * 380 + 100 + 380;
constexpr double kOrderRowH = 264 + 140;
}  // namespace

class tst_wp4x8 : public QObject {
    Q_OBJECT
    std::unique_ptr<Env> env;

    void item(const QString& check, const QString& orderPID, const QString& name, QVariantMap cols = {}) {
        cols.insert("RefCheckNo", check);
        env->db->item(orderPID, cols.value("OrderTime", "12:30:00").toString(), name, cols);
    }
    static const platform::PrintDoc& doc(frmWP4X8& form) { return form.vsp->document(); }
    QVariant scalar(const QString& sql) const { return env->db->scalar(sql); }
    // The page that holds the text (first occurrence), 0 when none does.
    static bool isTrue(const QVariant& v) { return v.typeId() == QMetaType::Bool && v.toBool(); }
    // Page, x and y of a hit, to compare.
    static QList<double> at(const Hit& h) { return {double(h.page), h.x, h.y}; }
    static int pageOf(const platform::PrintDoc& d, const QString& text) {
        return find(d, text).value(0).page;
    }
    // A row of a page that starts with first.
    static QStringList rowStarting(const platform::PrintDoc& d, int page, const QString& first) {
        for (const QStringList& r : rowsOf(d, page))
            if (r.value(0) == first) return r;
        return {};
    }

  private slots:
    void init() {
        env = std::make_unique<Env>();
        env->catalog.printers.push_back({"Slip4X8", QSizeF(5760, 11520)});
        Env::kp("OPrinter", "Slip4X8");
        basBase::gsCustName = "好味餐廳";
    }
    void cleanup() {
        env.reset();
        basBase::gsCustName.clear();
    }

    // ================= the form

    // The load: geometry, margins of the 4-inch page, font; the skip switch as stored ("N" when
    // missing or empty); the status emptied. CheckPrn loads nothing.
    void load_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("skip");
        QTest::newRow("missing") << QVariant() << "N";
        QTest::newRow("empty") << QVariant("") << "N";
        QTest::newRow("lower case kept") << QVariant("y") << "y";
        QTest::newRow("Y") << QVariant("Y") << "Y";
    }
    void load() {
        QFETCH(QVariant, stored);
        QFETCH(QString, skip);
        if (stored.isValid()) env->db->param("PrintCheckSkip", stored);
        frmWP4X8 form;
        QVERIFY(!form.CheckPrn("C1").isValid());
        QVERIFY(!form.IsLoaded());
        form.Load();
        QCOMPARE(form.windowTitle(), "4X8單據列印視窗");
        QCOMPARE(form.fvPrintCheckSkip.toString(), skip);
        QCOMPARE((QList<double>{form.fvLeftX, form.fvTopY, form.fvLineWidth, form.fvPageHeight}),
                 (QList<double>{650, 900, 4250, 9500}));
        QCOMPARE((QList<double>{form.vsp->marginLeft(), form.vsp->marginRight(), form.vsp->marginTop(),
                                form.vsp->marginBottom()}),
                 (QList<double>{650, 860, 900, 900}));
        QCOMPARE(form.vsp->fontName(), "標楷體");
        QCOMPARE(form.vsp->orientation(), 0);
        QCOMPARE(form.elaMsg->Caption(), "");
        QVERIFY(form.findChild<QWidget*>("elaMain")->isAncestorOf(form.vsp));
        form.vsp->setDevice("Slip4X8");
        QCOMPARE(form.vsp->pageWidth(), 5760.0);
    }

    // ================= the check

    // Three merged tables: a page each, numbered on through the document, each head with its own
    // table and guests (0 guests: nothing); the totals on the last page at Y 8300.
    void checkMergedTables() {
        env->db->check("C1", {{"OrderAmt", 600}, {"Service", 0}, {"CheckAmt", 600}});
        item("C1", "A1-1", "湯", {{"CustTotal", 4}});
        item("C1", "A2-1", "麵", {{"CustTotal", 2}});
        item("C1", "A2-1", "飯", {{"CustTotal", 2}});
        item("C1", "A3-1", "茶", {{"CustTotal", 0}});
        frmWP4X8 form;
        QVERIFY(form.PrintCheck("Slip4X8", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(d.pageCount(), 3);
        const QList<QStringList> tables{{"桌  次:", "A1-1", "人數:", "4"},
                                        {"桌  次:", "A2-1", "人數:", "2"},
                                        {"桌  次:", "A3-1", "人數:"}};
        for (int p = 1; p <= 3; ++p) {
            QCOMPARE(rowStarting(d, p, "結帳單:"),
                     (QStringList{"結帳單:", "C1", "頁次:", QString::number(p)}));
            QCOMPARE(rowStarting(d, p, "桌  次:"), tables[p - 1]);
            QCOMPARE(rowStarting(d, p, "      品名"), (QStringList{"      品名", "數量", "金額 "}));
            QCOMPARE(find(d, "謝謝光臨")[p - 1].page, p);
        }
        QCOMPARE(pageOf(d, "麵"), 2);
        QCOMPARE(pageOf(d, "飯"), 2);
        QCOMPARE(find(d, "湯")[0].y, kCheckFirstRowTop + 70);
        QCOMPARE(rowOf(d, "消費金額:"), (QStringList{"消費金額:", "600元"}));
        QCOMPARE(at(find(d, "消費金額:")[0]), (QList<double>{3, 650 + 2260 - (4 * 240 + 120), 8300}));
        QCOMPARE(find(d, "好味餐廳")[0].y, 1000.0);
        QCOMPARE(int(env->catalog.jobs.size()), 1);
    }

    // The head's time row from the Ui's clock, the bill time and "(收)" of a paid check only.
    void checkPaidHead_data() {
        QTest::addColumn<QString>("billTime");
        QTest::addColumn<QStringList>("timeRow");
        QTest::addColumn<QString>("number");
        QTest::newRow("unpaid") << "" << QStringList{" 時間:03/10 12:45"} << "C1";
        QTest::newRow("paid") << "21:05:00" << QStringList{" 時間:03/10 12:45", "收款:21:05:00"} << "C1(收)";
    }
    void checkPaidHead() {
        QFETCH(QString, billTime);
        QFETCH(QStringList, timeRow);
        QFETCH(QString, number);
        env->db->check("C1", {{"BillTime", billTime}});
        item("C1", "A1-1", "湯");
        frmWP4X8 form;
        QVERIFY(form.PrintCheck("Slip4X8", "C1", false));
        QCOMPARE(rowOf(doc(form), " 時間:03/10 12:45"), timeRow);
        QCOMPARE(find(doc(form), " 時間:03/10 12:45")[0].y, 1486.0);
        QCOMPARE(rowStarting(doc(form), 1, "結帳單:").value(1), number);
    }

    // Item rows: decoration and skip rules of S2, A1 and T1 only at amount 0 with "Y" exactly;
    // quantity 0 prints; plain numbers; separators in store texts become full-width.
    void checkRows_data() {
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QVariantMap>("cols");
        QTest::addColumn<QStringList>("row");  // empty: left out
        QTest::newRow("plain") << "Y" << QVariantMap{{"Qty", 2}, {"Amt", 150}}
                               << QStringList{"蛋", "2", "150"};
        QTest::newRow("price caption, fraction, negative")
            << "N" << QVariantMap{{"PriceCap", "大"}, {"Qty", 0.5}, {"Amt", -30}}
            << QStringList{"蛋-大", "0.5", "-30"};
        QTest::newRow("S2 at 0 skipped")
            << "Y" << QVariantMap{{"ItemType", "S2"}, {"Amt", 0}} << QStringList{};
        QTest::newRow("A1 at 0 skipped")
            << "Y" << QVariantMap{{"ItemType", "A1"}, {"Amt", 0}} << QStringList{};
        QTest::newRow("T1 at 0 skipped")
            << "Y" << QVariantMap{{"ItemType", "T1"}, {"Amt", 0}} << QStringList{};
        QTest::newRow("S2 with an amount")
            << "Y" << QVariantMap{{"ItemType", "S2"}, {"Amt", 10}} << QStringList{" -蛋", "1", "10"};
        QTest::newRow("T1 below 0 kept")
            << "Y" << QVariantMap{{"ItemType", "T1"}, {"Amt", -5}} << QStringList{" (蛋) ", "1", "-5"};
        QTest::newRow("AN at 0 kept, bare")
            << "Y" << QVariantMap{{"ItemType", "AN"}, {"Amt", 0}} << QStringList{"蛋", "1", "0"};
        QTest::newRow("quantity 0 kept")
            << "Y" << QVariantMap{{"Qty", 0}, {"Amt", 0}} << QStringList{"蛋", "0", "0"};
        QTest::newRow("lower-case y skips nothing")
            << "y" << QVariantMap{{"ItemType", "S2"}, {"Amt", 0}} << QStringList{" -蛋", "1", "0"};
        QTest::newRow("N skips nothing")
            << "N" << QVariantMap{{"ItemType", "A1"}, {"Amt", 0}} << QStringList{" (蛋) ", "1", "0"};
        QTest::newRow("Null Qty") << "N" << QVariantMap{{"Qty", QVariant()}} << QStringList{"蛋", "0", "100"};
        QTest::newRow("separator in a name")
            << "N" << QVariantMap{{"PriceCap", "a|b"}} << QStringList{"蛋-a｜b", "1", "100"};
    }
    void checkRows() {
        QFETCH(QString, skip);
        QFETCH(QVariantMap, cols);
        QFETCH(QStringList, row);
        env->db->param("PrintCheckSkip", skip).check("C1");
        item("C1", "A1-1", "湯");
        item("C1", "A1-1", "蛋", cols);
        frmWP4X8 form;
        QVERIFY(form.PrintCheck("Slip4X8", "C1", false));
        const double y = kCheckFirstRowTop + kCheckRowH + 70;
        QCOMPARE(rowAt(doc(form), 1, y), row);
    }

    // The continuation: a row whose top is below 9800 goes on a new page after "   <續次頁>", with
    // the same table in the head, and so does a row under which the continuation row that the
    // next row needs would run into the foot; the test comes before the skip, so a row then left
    // out breaks the page too. Totals at 8300 on the last page, or on a new one below 8200.
    void checkBreaks_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("lastSkipped");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("totalsPage");
        QTest::newRow("10 rows: totals on the page") << 10 << false << 1 << 1;
        QTest::newRow("11 rows: totals on a new page") << 11 << false << 2 << 2;
        QTest::newRow("15 rows: the last at 9680 stays") << 15 << false << 2 << 2;
        QTest::newRow("16 rows: the 16th continued") << 16 << false << 2 << 2;
        QTest::newRow("16th left out still breaks") << 16 << true << 2 << 2;
    }
    void checkBreaks() {
        QFETCH(int, rows);
        QFETCH(bool, lastSkipped);
        QFETCH(int, pages);
        QFETCH(int, totalsPage);
        env->db->param("PrintCheckSkip", "Y").check("C1", {{"CheckAmt", 99}});
        for (int i = 1; i <= rows; ++i) {
            QVariantMap cols{{"CustTotal", 3}};
            if (lastSkipped && i == rows) cols.insert({{"ItemType", "S2"}, {"Amt", 0}});
            item("C1", "A1-1", QString("菜%1").arg(i), cols);
        }
        frmWP4X8 form;
        QVERIFY(form.PrintCheck("Slip4X8", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(d.pageCount(), pages);
        const bool continued = rows >= 16;
        QCOMPARE(find(d, "   <續次頁>").size(), continued ? 1 : 0);
        if (continued) {
            // the 15th row with a continuation row under it would run into the foot (10150)
            QCOMPARE(at(find(d, "   <續次頁>")[0]),
                     (QList<double>{1, 650 + 70, kCheckFirstRowTop + 14 * kCheckRowH + 70}));
            QCOMPARE(pageOf(d, "菜14"), 1);
            QCOMPARE(pageOf(d, "菜15"), 2);
            QCOMPARE(pageOf(d, "菜16"), lastSkipped ? 0 : 2);
            QCOMPARE(rowStarting(d, 2, "桌  次:"), (QStringList{"桌  次:", "A1-1", "人數:", "3"}));
            QCOMPARE(rowStarting(d, 2, "結帳單:").value(3), "2");
        }
        QCOMPARE(pageOf(d, "結帳金額:"), totalsPage);
        QCOMPARE(find(d, "結帳金額:")[0].y, 8300 + 2 * 288 * 1.2);
        QCOMPARE(find(d, "謝謝光臨").size(), pages);
    }

    // Totals: 服務費 always, discount and tax only above 0, amounts in the amount format.
    void checkTotals_data() {
        QTest::addColumn<QVariantMap>("bill");
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("service 0, no discount or tax") << QVariantMap{{"OrderAmt", 1200}, {"CheckAmt", 1200}}
                                                       << QStringList{"消費金額:", "服務費:", "結帳金額:"};
        QTest::newRow("all") << QVariantMap{{"OrderAmt", 1200},
                                            {"Service", 120},
                                            {"Discount", 20},
                                            {"Tax", 5},
                                            {"CheckAmt", 1305}}
                             << QStringList{"消費金額:", "服務費:", "折扣-它項:", "加計項:", "結帳金額:"};
        QTest::newRow("negative discount and tax")
            << QVariantMap{{"OrderAmt", 1200}, {"Discount", -1}, {"Tax", -1}, {"CheckAmt", 1200}}
            << QStringList{"消費金額:", "服務費:", "結帳金額:"};
    }
    void checkTotals() {
        QFETCH(QVariantMap, bill);
        QFETCH(QStringList, captions);
        env->db->check("C1", bill);
        item("C1", "A1-1", "湯");
        frmWP4X8 form;
        QVERIFY(form.PrintCheck("Slip4X8", "C1", false));
        QStringList got;
        for (const QStringList& r : rowsOf(doc(form)))
            if (r.size() == 2 && r[1].endsWith("元")) got << r[0];
        QCOMPARE(got, captions);
        if (captions.size() == 5)
            QCOMPARE(rowOf(doc(form), "折扣-它項:"), (QStringList{"折扣-它項:", "20元"}));
        QCOMPARE(rowOf(doc(form), "消費金額:").value(1), "1,200元");
        QCOMPARE(find(doc(form), "消費金額:")[0].y, 8300.0);
        QVERIFY(find(doc(form), "結帳金額:")[0].y + 288 * 1.2 <= 10150);  // above the foot
    }

    // A check without item rows: one page with head, rule, totals and foot; no table and no
    // guests, also on an instance that printed another check before.
    void checkWithoutRows() {
        env->db->check("C1").check("C2", {{"CheckAmt", 50}});
        item("C1", "A1-1", "湯", {{"CustTotal", 4}});
        fdHX6::settings().gsSlipFooter.clear();
        frmWP4X8 form;
        QVERIFY(form.PrintCheck("Slip4X8", "C1", false));
        QVERIFY(form.PrintCheck("Slip4X8", "C2", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(d.pageCount(), 1);
        QCOMPARE(rowStarting(d, 1, "桌  次:"), (QStringList{"桌  次:", "人數:"}));
        QCOMPARE(rowOf(d, "結帳金額:"), (QStringList{"結帳金額:", "50元"}));
        QCOMPARE(count(d, 1, PrintItem::Rect), 1);
        QCOMPARE(find(d, "").size(), 0);  // an empty footer prints nothing visible
    }

    // Printers, checks that do not qualify, previews and run-time errors: the box (or none), the
    // result, what was printed and the device afterwards.
    void checkFrame_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QVariant>("preview");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("jobs");
        QTest::newRow("name in another letter case")
            << "slip4x8"
            << "C1" << QVariant(false) << "沒有安裝結帳單印表機:slip4x8" << false << 0;
        QTest::newRow("empty device list")
            << "NONE"
            << "C1" << QVariant(false) << "沒有安裝結帳單印表機:Slip4X8" << false << 0;
        QTest::newRow("closed day") << "Slip4X8"
                                    << "C9" << QVariant(false) << "" << false << 0;
        QTest::newRow("no such check") << "Slip4X8"
                                       << "C7" << QVariant(false) << "" << false << 0;
        QTest::newRow("closed connection") << "Slip4X8"
                                           << "CLOSED" << QVariant(false) << "(PrintCheck)" << false << 0;
        QTest::newRow("preview 1 prints") << "Slip4X8"
                                          << "C1" << QVariant(1) << "" << true << 1;
        QTest::newRow("preview True") << "Slip4X8"
                                      << "C1" << QVariant(true) << "" << true << 0;
    }
    void checkFrame() {
        QFETCH(QString, printer);
        QFETCH(QString, check);
        QFETCH(QVariant, preview);
        QFETCH(QString, box);
        QFETCH(bool, result);
        QFETCH(int, jobs);
        env->db->check("C1", {{"CheckAmt", 100}}).check("C9", {{"OPDate", "2025/03/09"}});
        item("C1", "A1-1", "湯");
        item("C9", "A1-1", "湯", {{"OPDate", "2025/03/09"}});
        frmWP4X8 form;
        form.Load();
        const QString before = form.vsp->device();
        if (printer == "NONE") {
            env->catalog.printers.clear();
            printer = "Slip4X8";
        }
        if (check == "CLOSED") {
            basADODB::CloseLocalDB();
            check = "C1";
        }
        bool shown = false;
        QString deviceShown;
        if (result && isTrue(preview))
            dlgtest::whenShown(&form, [&] {
                shown = form.isVisible() && form.isModal();
                deviceShown = form.vsp->device();
                form.close();
            });
        QCOMPARE(form.PrintCheck(printer, check, preview), result);
        QCOMPARE(shown, result && isTrue(preview));
        if (shown) QCOMPARE(deviceShown, "Slip4X8");
        QCOMPARE(env->boxes().size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) {
            QVERIFY2(env->boxes()[0].contains(box), qPrintable(env->boxes()[0]));
            if (box.startsWith("沒有"))
                QCOMPARE(env->folder.ui.boxes[0].style & 0x70, int(platform::vbExclamation));
        }
        QCOMPARE(int(env->catalog.jobs.size()), jobs);
        if (jobs) QCOMPARE(env->catalog.jobs[0].printer, "Slip4X8");
        QVERIFY(!form.isVisible());
        // set back after a completed check only
        QCOMPARE(form.vsp->device(),
                 result ? before : (box.startsWith("沒有") ? before : QString("Slip4X8")));
    }

    // ================= the order slip

    // Numbers: a new number each time, a copy keeping the instance's last title, a copy on a new
    // instance with an empty title; the status "列印" & title, then the message PrintSlipOK.
    void orderNumbers() {
        env->db->header("A1-1", {{"CustTotal", 4}, {"UserID", "王小明ABCDEF"}})
            .item("A1-1", "12:30:45", "湯")
            .nextNo("O", "A", 12)
            .msg("PrintSlipOK", "點單列印完成");
        frmWP4X8 form;
        form.Load();
        QSignalSpy status(form.elaMsg, &platform::StatusPanel::CaptionChanged);
        QVERIFY(form.PrintOrder("A1-1", "12:30:45", false));
        QCOMPARE(status.value(0).value(0).toString(), "列印點菜單號 - 0012");
        QCOMPARE(form.elaMsg->Caption(), "點單列印完成");
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(at(find(d, "點菜單號 - 0012")[0]), (QList<double>{1, 1650, 1000}));
        QCOMPARE(rowOf(d, "桌 次:"), (QStringList{"桌 次:", "A1-1", "人 數:", "4"}));
        QCOMPARE(rowOf(d, "日 期:"), (QStringList{"日 期:", "2025/03/10", "時 間:", "12:30"}));
        QCOMPARE(rowOf(d, "服務員:"), (QStringList{"服務員:", "王小明ABC", "頁 次:", "1"}));
        QCOMPARE(rowOf(d, "項次"), (QStringList{"項次", "品   名", "數量", "備註"}));
        QCOMPARE(find(d, "湯")[0].y, kOrderFirstRowTop + 70);

        QVERIFY(form.PrintOrder("A1-1", "12:30:45", false, QString("Y")));
        QCOMPARE(find(doc(form), "點菜單號 - 0012").size(), 1);
        QVERIFY(form.PrintOrder("A1-1", "12:30:45", false, QString("y")));
        QCOMPARE(find(doc(form), "點菜單號 - 0013").size(), 1);

        frmWP4X8 fresh;
        fresh.Load();
        QSignalSpy freshStatus(fresh.elaMsg, &platform::StatusPanel::CaptionChanged);
        QVERIFY(fresh.PrintOrder("A1-1", "12:30:45", false, QString("Y")));
        QCOMPARE(freshStatus.value(0).value(0).toString(), "列印");
        QCOMPARE(fresh.fvSlipTitle.toString(), "");
        QCOMPARE(scalar("SELECT count(*) FROM xxAPLOG").toInt(), 0);
        QCOMPARE(int(env->catalog.jobs.size()), 4);
    }

    // A failing draw: 0000 and one audit row; a number above 9999 whole; without the message
    // PrintSlipOK the status ends with its key.
    void orderNumberEdges_data() {
        QTest::addColumn<long>("next");  // 0: the numbering fails
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("audits");
        QTest::newRow("failing numbering") << 0L << "點菜單號 - 0000" << 1;
        QTest::newRow("five digits") << 12345L << "點菜單號 - 12345" << 0;
    }
    void orderNumberEdges() {
        QFETCH(long, next);
        QFETCH(QString, title);
        QFETCH(int, audits);
        env->db->header("A1-1").item("A1-1", "12:30:45", "湯");
        if (next)
            env->db->nextNo("O", "A", next);
        else
            env->db->exec("DROP TABLE xxNO");
        frmWP4X8 form;
        QVERIFY(form.PrintOrder("A1-1", "12:30:45", false));
        QCOMPARE(find(doc(form), title).size(), 1);
        QCOMPARE(scalar("SELECT count(*) FROM xxAPLOG").toInt(), audits);
        if (audits)
            QCOMPARE(scalar("SELECT ProgID || '/' || ActionID || '/' || LogMsg FROM xxAPLOG").toString(),
                     "HX60KW/getNoMDB/PrintOrder跳號錯誤:A");
        QCOMPARE(form.elaMsg->Caption(), "PrintSlipOK");
        QCOMPARE(int(env->catalog.jobs.size()), 1);
    }

    // Item rows: decoration of S2, A1 and T1 only, price caption, plain numbers (quantity 0 and
    // below print), Null quantity and remark, the separator helper.
    void orderRows_data() {
        QTest::addColumn<QVariantMap>("cols");
        QTest::addColumn<QStringList>("row");
        QTest::newRow("plain with remark")
            << QVariantMap{{"Remark", "少辣"}} << QStringList{"1", "麵", "1", "少辣"};
        QTest::newRow("S2") << QVariantMap{{"ItemType", "S2"}} << QStringList{"1", " -麵", "1"};
        QTest::newRow("A1") << QVariantMap{{"ItemType", "A1"}} << QStringList{"1", " (麵) ", "1"};
        QTest::newRow("T1") << QVariantMap{{"ItemType", "T1"}} << QStringList{"1", " (麵) ", "1"};
        QTest::newRow("TN bare") << QVariantMap{{"ItemType", "TN"}} << QStringList{"1", "麵", "1"};
        QTest::newRow("price caption") << QVariantMap{{"PriceCap", "大"}} << QStringList{"1", "麵-大", "1"};
        QTest::newRow("quantity -1") << QVariantMap{{"Qty", -1}} << QStringList{"1", "麵", "-1"};
        QTest::newRow("quantity 1.5") << QVariantMap{{"Qty", 1.5}} << QStringList{"1", "麵", "1.5"};
        QTest::newRow("quantity 0") << QVariantMap{{"Qty", 0}, {"Amt", 0}} << QStringList{"1", "麵", "0"};
        QTest::newRow("Null quantity and remark")
            << QVariantMap{{"Qty", QVariant()}, {"Remark", QVariant()}} << QStringList{"1", "麵", "0"};
        QTest::newRow("separators") << QVariantMap{{"Remark", "a;b"}} << QStringList{"1", "麵", "1", "a；b"};
    }
    void orderRows() {
        QFETCH(QVariantMap, cols);
        QFETCH(QStringList, row);
        env->db->header("A1-1", {{"CustTotal", QVariant()}}).item("A1-1", "12:30:45", "麵", cols);
        env->db->item("A1-1", "12:40:00", "另一輪");
        frmWP4X8 form;
        QVERIFY(form.PrintOrder("A1-1", "12:30:45", false));
        QCOMPARE(rowAt(doc(form), 1, kOrderFirstRowTop + 70), row);
        QCOMPARE(rowOf(doc(form), "桌 次:"), (QStringList{"桌 次:", "A1-1", "人 數:"}));
        QCOMPARE(find(doc(form), "另一輪").size(), 0);
    }

    // The page break of the order slip: the last row at exactly 9800 stays, one just above goes
    // on page 2 after " |   <續次頁>" and the foot, under a new frame and head showing page 2.
    // The frame's top is moved so that the 18th row lands on the boundary, and the frame made
    // taller so that the foot leaves room for the continuation row below the 17th. With the
    // frame as loaded, the continuation row below the 17th row (at 9420) would pass the foot's
    // top (10150), so the 17th row already goes on page 2.
    void orderBreak_data() {
        QTest::addColumn<double>("rowTop");  // of the 18th row
        QTest::addColumn<double>("taller");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("firstContinued");  // the first row on page 2
        QTest::newRow("exactly 9800") << 9800.0 << 100.0 << 1 << 0;
        QTest::newRow("just above") << 9801.0 << 100.0 << 2 << 18;
        QTest::newRow("no room for the continuation row")
            << kOrderFirstRowTop + 17 * kOrderRowH << 0.0 << 2 << 17;
    }
    void orderBreak() {
        QFETCH(double, rowTop);
        QFETCH(double, taller);
        QFETCH(int, pages);
        QFETCH(int, firstContinued);
        env->db->header("A1-1").batch("A1-1", "12:30:45", 18);
        frmWP4X8 form;
        form.Load();
        form.fvTopY += rowTop - (kOrderFirstRowTop + 17 * kOrderRowH);
        form.fvPageHeight += taller;
        QVERIFY(form.PrintOrder("A1-1", "12:30:45", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(d.pageCount(), pages);
        QCOMPARE(pageOf(d, "品項16"), 1);
        QCOMPARE(pageOf(d, "品項17"), firstContinued == 17 ? 2 : 1);
        QCOMPARE(pageOf(d, "品項18"), pages);
        QCOMPARE(find(d, "   <續次頁>").size(), pages - 1);
        QCOMPARE(count(d, pages, PrintItem::Rect), 1);
        QCOMPARE(rowOf(d, "服務員:").value(3), "1");
        if (pages == 2) {
            const double continued = rowTop - (18 - firstContinued) * kOrderRowH;
            QCOMPARE(rowAt(d, 1, continued + 70), (QStringList{" ", "   <續次頁>"}));
            // the continuation row ends above the foot
            QVERIFY(continued + kOrderRowH - 70 <= find(d, "謝謝光臨")[0].y);
            QCOMPARE(rowStarting(d, 2, "服務員:").value(3), "2");
            QCOMPARE(find(d, "謝謝光臨").size(), 2);
        }
    }

    // Every refusal: its box and icon, False, no number drawn, nothing printed; a closed
    // connection is logged under PrintOrder. Preview True shows the form modally, then the
    // device is set back.
    void orderFrame_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QVariant>("preview");
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("jobs");
        QTest::newRow("no order printer") << "noPrinter" << QVariant(false) << "未設定點單印表機, 無法列印"
                                          << int(platform::vbInformation) << false << 0;
        QTest::newRow("printer name in another case")
            << "case" << QVariant(false) << "沒有安裝點單印表機:slip4x8" << int(platform::vbExclamation)
            << false << 0;
        QTest::newRow("no open header")
            << "noHeader" << QVariant(false) << "ErrorGetOrderH" << int(platform::vbCritical) << false << 0;
        QTest::newRow("round without items")
            << "noItems" << QVariant(false) << "ErrorGetOrderI" << int(platform::vbCritical) << false << 0;
        QTest::newRow("closed connection")
            << "closed" << QVariant(false) << "(PrintOrder)" << 0 << false << 0;
        QTest::newRow("preview 1 prints") << "" << QVariant(1) << "" << 0 << true << 1;
        QTest::newRow("preview True") << "" << QVariant(true) << "" << 0 << true << 0;
    }
    void orderFrame() {
        QFETCH(QString, setup);
        QFETCH(QVariant, preview);
        QFETCH(QString, box);
        QFETCH(int, icon);
        QFETCH(bool, result);
        QFETCH(int, jobs);
        env->db->header("A1-1").header("A2-1", {{"OPDate", "2025/03/09"}});
        env->db->item("A1-1", "12:30:45", "湯").item("A1-1", "", "空輪");
        QString orderPID = "A1-1", round = "12:30:45";
        if (setup == "noPrinter") Env::kp("OPrinter", "");
        if (setup == "case") Env::kp("OPrinter", "slip4x8");
        if (setup == "noHeader") orderPID = "A2-1";
        if (setup == "noItems") round = "12:31:00";
        frmWP4X8 form;
        if (setup == "closed") {
            form.Load();
            basADODB::CloseLocalDB();
        }
        bool shown = false;
        if (result && isTrue(preview))
            dlgtest::whenShown(&form, [&] {
                shown = form.isVisible() && form.isModal() && form.vsp->pageCount() == 1;
                form.close();
            });
        QCOMPARE(form.PrintOrder(orderPID, round, preview), result);
        QCOMPARE(shown, result && isTrue(preview));
        QCOMPARE(env->boxes().size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) QVERIFY2(env->boxes()[0].contains(box), qPrintable(env->boxes()[0]));
        if (icon) QCOMPARE(env->folder.ui.boxes[0].style & 0x70, icon);
        QCOMPARE(int(env->catalog.jobs.size()), jobs);
        if (setup == "noPrinter") QVERIFY(!form.IsLoaded());
        if (setup != "closed") QCOMPARE(scalar("SELECT count(*) FROM xxNO").toInt(), result ? 1 : 0);
        if (result) QCOMPARE(form.vsp->device(), "A4");  // the device the control started with
    }

    // An empty round selects only the items of the empty round time.
    void orderEmptyRound() {
        env->db->header("A1-1").item("A1-1", "12:30:45", "湯").item("A1-1", "", "空輪");
        frmWP4X8 form;
        QVERIFY(form.PrintOrder("A1-1", "", false));
        QCOMPARE(find(doc(form), "空輪").size(), 1);
        QCOMPARE(find(doc(form), "湯").size(), 0);
    }

    // A three-table check and a two-page order slip on the 4-inch printer, laid out with the
    // installed fonts: the continuation row above the foot, the totals inside the frame, nothing
    // over a line; with HX_SHOTS also a picture of the form's window.
    void paper() {
        env.reset();
        env = std::make_unique<Env>(true);
        env->catalog.printers.push_back({"Slip4X8", QSizeF(5760, 11520)});
        Env::kp("OPrinter", "Slip4X8");
        basBase::gsCustName = "好味餐廳 信義店";
        fdHX6::settings().gsSlipFooter = "謝謝光臨 歡迎再度蒞臨";
        env->db->check("P1", {{"BillTime", "20:10:00"},
                              {"OrderAmt", 3360},
                              {"Service", 336},
                              {"Discount", 100},
                              {"Tax", 50},
                              {"CheckAmt", 3646}});
        const char* dishes[] = {"紅燒牛肉麵", "宮保雞丁", "麻婆豆腐", "蒜泥白肉",
                                "清蒸鱸魚",   "炒青菜",   "酸辣湯"};
        const char* tables[] = {"A12-1", "A15-1", "B03-1"};
        for (int i = 0; i < 24; ++i) {
            QVariantMap cols{{"Price", 120 + 10 * i},
                             {"Amt", 120 + 10 * i},
                             {"CustTotal", 4 - i / 10},
                             {"Qty", 1 + i % 3}};
            if (i % 5 == 1) cols.insert("PriceCap", "大");
            if (i % 6 == 3) cols.insert("ItemType", "A1");
            if (i % 7 == 4) cols.insert("ItemType", "S2");
            item("P1", tables[i < 16 ? 0 : (i < 20 ? 1 : 2)], QString::fromUtf8(dishes[i % 7]), cols);
        }
        frmWP4X8 form;
        QVERIFY(form.PrintCheck("Slip4X8", "P1", false));
        QVERIFY(form.vsp->pageCount() >= 3);
        VERIFY_PAPER(*form.vsp, "wp4x8_check");

        env->db->header("A12-1", {{"CustTotal", 4}, {"UserID", "王小明"}}).nextNo("O", "A", 37);
        for (int i = 0; i < 22; ++i)
            env->db->item("A12-1", "18:42:10", QString::fromUtf8(dishes[i % 7]),
                          {{"Qty", 1 + i % 2},
                           {"Remark", i % 4 == 0 ? "少辣" : ""},
                           {"ItemType", i % 6 == 3 ? "A1" : "S1"},
                           {"PriceCap", i % 5 == 1 ? "大" : ""}});
        QVERIFY(form.PrintOrder("A12-1", "18:42:10", false));
        QCOMPARE(form.vsp->pageCount(), 2);
        VERIFY_PAPER(*form.vsp, "wp4x8_order");
        if (!testsupport::ShotsWanted()) return;
        form.show();
        QTest::qWait(50);
        QVERIFY(form.grab().save(testsupport::ShotFile("wp4x8_form.png")));
        form.hide();
    }
};

QTEST_MAIN(tst_wp4x8)
#include "tst_wp4x8.moc"
