// The framed check (PrintCheck) and the continuous-roll check (PrintCheckS1) laid out on a store
// database with the fixed-advance measurer: heads, item rows, merged tables, skip rules,
// deductions, complimentary items, totals, pages, the foot; printers, previews and failures.
#include "SlipTest.h"
#include "base/basADODB.h"
#include "platform/StatusPanel.h"
#include "support/LocalDb.h"
#include "support/PaperCheck.h"

using namespace sliptest;
using platform::PrintItem;

namespace {
// Head of a framed page with the load geometry (X0 90, Y0 100), fixed advance, A 120 / B 70:
// the column header ends at 1600 + 240 × 1.2 + 140 and each 11-point row is 264 × 1.2 + 140 high.
constexpr double kFirstRowY = 1600 + 288 + 140;
constexpr double kFramedRowH = 264 * 1.2 + 140;
}  // namespace

class tst_checks : public QObject {
    Q_OBJECT
    std::unique_ptr<Env> env;

    // An item line charged to a check.
    void item(const QString& check, const QString& orderPID, const QString& name, QVariantMap cols = {}) {
        cols.insert("RefCheckNo", check);
        env->db->item(orderPID, cols.value("OrderTime", "12:30:00").toString(), name, cols);
    }
    // The order head of a table billed on a check (the framed check's grouped mode reads it).
    void table(const QString& check, const QString& orderPID, QVariantMap cols = {}) {
        cols.insert("CheckNo", check);
        env->db->header(orderPID, cols);
    }
    const platform::PrintDoc& doc(frmTM88II& form) { return form.vsp->document(); }
    // The texts of the laid-out document in order, page by page.
    static QStringList texts(const platform::PrintDoc& d) {
        QStringList out;
        for (const platform::PrintPage& p : d.pages)
            for (const PrintItem& it : p.items)
                if (it.kind == PrintItem::Text) out << it.text;
        return out;
    }
    // The names of the deduction rows (vouchers and expenses), in the order printed.
    // A name wrapped in its cell is read whole: the lines below it at its left edge join it.
    static QStringList deductionNames(const platform::PrintDoc& d) {
        QStringList out;
        for (const platform::PrintPage& p : d.pages) {
            const PrintItem* last = nullptr;
            for (const PrintItem& it : p.items) {
                if (it.kind != PrintItem::Text) continue;
                if (it.text.startsWith("折價") || it.text.startsWith("支出")) {
                    out << it.text;
                    last = &it;
                } else if (last && it.x == last->x && it.y > last->y && it.y < last->y + 400) {
                    out.last() += it.text;
                    last = &it;
                }
            }
        }
        return out;
    }
    static double fontSize(const platform::PrintDoc& d, const QString& text) {
        for (const platform::PrintPage& p : d.pages)
            for (const PrintItem& it : p.items)
                if (it.kind == PrintItem::Text && it.text == text) return d.fonts[size_t(it.font)].size;
        return -1;
    }
    // A horizontal line of the page at y from x over width w.
    static bool hasLine(const platform::PrintDoc& d, int page, double x, double y, double w) {
        for (const PrintItem& it : d.pages[size_t(page - 1)].items)
            if (it.kind == PrintItem::Line && qFuzzyCompare(it.x, x) && qFuzzyCompare(it.y + 1, y + 1) &&
                qFuzzyCompare(it.w, w) && it.h == 0)
                return true;
        return false;
    }
    bool print(frmTM88II& form, bool roll, const QString& check) {
        return roll ? form.PrintCheckS1("CheckPrinter", check, false)
                    : form.PrintCheck("CheckPrinter", check, false);
    }

  private slots:
    void init() {
        env = std::make_unique<Env>();
        env->catalog.printers.push_back({"CheckPrinter"});
        basBase::gsCustName = "好味餐廳";
    }
    void cleanup() {
        env.reset();
        basBase::gsCustName.clear();
    }

    // ================= framed check

    // The staff text of the head starts at X0 + 2700, or further left when it would otherwise
    // not end 100 twips inside the frame's right edge (X0 + 3800), but never nearer the time than
    // 100 twips (the time ends at X0 + 600 + 1600): there it is drawn smaller. A name of more than
    // five characters shows its first five.
    void framedHeadStaffInsideFrame_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<double>("x");
        QTest::newRow("fits") << "U1234"
                              << "收款:U1234" << 90 + 2700.0;
        QTest::newRow("further left") << "林美華陳"
                                      << "收款:林美華陳" << 90 + 3800 - 100 - 1300.0;
        QTest::newRow("long name") << "林美華陳大"
                                   << "收款:林美華陳大" << 90 + 600 + 1600 + 100.0;
        QTest::newRow("longer than five") << "林美華陳大明"
                                          << "收款:林美華陳大" << 90 + 600 + 1600 + 100.0;
    }
    void framedHeadStaffInsideFrame() {
        QFETCH(QString, user);
        QFETCH(QString, printed);
        QFETCH(double, x);
        env->db->check("C1", {{"BillTime", "20:00:00"}, {"UserID", user}, {"CheckAmt", 0}});
        item("C1", "A1-1", "湯");
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        QCOMPARE(find(doc(form), printed).value(0).x, x);
    }

    // The store's footer under the frame, of any length: wrapped within the frame's width, drawn
    // smaller (not under 7 points) where its lines would pass the paper's bottom; one that two
    // lines at 7 points cannot hold ends between two pieces with "…", never inside a figure or a
    // word (a phone number, a business number), and never takes a page of its own.
    void framedFootInsideThePaper_data() {
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("foot");  // as printed; "" the footer whole
        QTest::addColumn<double>("size");   // 0: under 10 and from 7
        // one, two, … (CJK): 26 of them fill a line of the frame at 7 points
        const auto cjk = [](int n) {
            QString s;
            for (int i = 0; i < n; ++i) s += QChar(0x4E00 + i);
            return s;
        };
        QTest::newRow("one line") << cjk(4) << "" << 10.0;
        QTest::newRow("a full line") << cjk(18) << "" << 10.0;
        QTest::newRow("two lines, smaller") << cjk(30) << "" << 0.0;
        QTest::newRow("a third line's worth, smaller") << cjk(45) << "" << 0.0;
        QTest::newRow("a phone at the end, whole") << cjk(30) + "客服專線0800-123-456"
                                                   << "" << 0.0;
        QTest::newRow("a phone past the room")
            << cjk(44) + "客服專線0800-123-456" << cjk(44) + "客服專…" << 7.0;
        QTest::newRow("a business number at 60 characters")
            << cjk(48) + " 統編:24536806" << cjk(48) + " 統…" << 7.0;
        QTest::newRow("far past the room") << cjk(400) << cjk(51) + "…" << 7.0;
        QTest::newRow("words past the room")
            << QString("Thank you, please come again. ").repeated(10).trimmed() << "words" << 7.0;
    }
    void framedFootInsideThePaper() {
        QFETCH(QString, footer);
        QFETCH(QString, foot);
        QFETCH(double, size);
        fdHX6::settings().gsSlipFooter = footer;
        env->catalog.printers.back() = {"CheckPrinter", QSizeF(4536, 8700)};  // one framed page
        env->db->check("C1");
        item("C1", "A1-1", "湯");
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(d.pageCount(), 1);
        QString printed;  // the lines joined again, with the blank dropped at a break
        double bottom = 0, footSize = 0;
        for (const PrintItem& it : d.pages[0].items)
            if (it.kind == PrintItem::Text && it.y >= 100 + 8000) {
                printed += it.text + (it.wrap & PrintItem::WrapAtBlank ? " " : "");
                bottom = std::max(bottom, it.y + it.h);
                footSize = d.fonts[size_t(it.font)].size;
            }
        QVERIFY(bottom <= d.pageSize.height());
        if (foot == "words") {
            // ended after a whole word
            QVERIFY2(printed.endsWith("…") && printed.size() > 60, qPrintable(printed));
            const QString kept = printed.chopped(1);
            QVERIFY2(footer.startsWith(kept) && footer.at(kept.size()) == ' ', qPrintable(printed));
        } else {
            QCOMPARE(printed, foot.isEmpty() ? footer : foot);
        }
        if (size > 0)
            QCOMPARE(footSize, size);
        else
            QVERIFY(footSize >= 7 && footSize < 10);
    }

    // The head: time row and its staff (the first five characters of a code of seven),
    // the check number with the pay label of a paid check, table, guests, page; the first of two
    // bill rows of one number.
    void framedHead_data() {
        QTest::addColumn<QVariantMap>("bill");
        QTest::addColumn<QStringList>("numberRow");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QString>("guests");
        QTest::newRow("unpaid, nothing due")
            << QVariantMap{{"CheckAmt", 0}} << QStringList{"帳單號:C1", "頁次:1"} << "人員:S1234"
            << "客數:3";
        QTest::newRow("paid, nothing due") << QVariantMap{{"BillTime", "20:00:00"}, {"CheckAmt", 0}}
                                           << QStringList{"帳單號:C1 (結帳)", "頁次:1"} << "收款:U1234"
                                           << "客數:3";
        QTest::newRow("paid cash") << QVariantMap{{"BillTime", "20:00:00"}, {"CheckAmt", 120}}
                                   << QStringList{"帳單號:C1 (現收)", "頁次:1"} << "收款:U1234"
                                   << "客數:3";
        QTest::newRow("paid by card and cash: no +現金")
            << QVariantMap{{"BillTime", "20:00:00"}, {"PayType", "1"}, {"CashAmt", 50}}
            << QStringList{"帳單號:C1 (信用卡)", "頁次:1"} << "收款:U1234"
            << "客數:3";
        QTest::newRow("pay type without a name") << QVariantMap{{"BillTime", "20:00:00"}, {"PayType", "7"}}
                                                 << QStringList{"帳單號:C1 (收)", "頁次:1"} << "收款:U1234"
                                                 << "客數:3";
        QTest::newRow("no guests") << QVariantMap{{"CustTotal", 0}} << QStringList{"帳單號:C1", "頁次:1"}
                                   << "人員:S1234"
                                   << "客數:";
    }
    void framedHead() {
        QFETCH(QVariantMap, bill);
        QFETCH(QStringList, numberRow);
        QFETCH(QString, staff);
        QFETCH(QString, guests);
        env->db->code("PayType", "1", "信用卡");
        bill.insert(
            {{"ServID", "S123456"}, {"UserID", "U123456"}, {"CustTotal", bill.value("CustTotal", 3)}});
        env->db->check("C1", bill).check("C1", {{"BillTime", "21:00:00"}, {"CheckAmt", 999}});
        item("C1", "A1-1", "湯");
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(rowOf(d, "時間:"), (QStringList{"時間:", "2025-03-10 12:45", staff}));
        QCOMPARE(rowOf(d, "頁次:1"), numberRow);
        QCOMPARE(rowOf(d, "桌次:A1-1"), (QStringList{"桌次:A1-1", guests}));
        QCOMPARE(find(d, "時間:")[0].y, 680.0);
        QCOMPARE(find(d, "頁次:1")[0].y, 1000.0);
        QCOMPARE(find(d, "桌次:A1-1")[0].y, 1300.0);
        QCOMPARE(rowAt(d, 1, 1600 + 70), (QStringList{"      品    名", "數量", "金 額 "}));
        const Hit name = find(d, "好味餐廳").value(0);
        QCOMPARE(name.y, 250.0);
        QCOMPARE(name.x, 90 + 100 + (3600 - 14 * 20 * 4) / 2.0);  // centred on the frame
        // under the time row, one line and 20 twips down: off the row's descending strokes
        QVERIFY(hasLine(d, 1, 90, 680 + 240 + 20, 3800));
        QCOMPARE(find(d, "結帳金額:").size(), 1);
        QCOMPARE(rowOf(d, "結帳金額:").value(1), bill.value("CheckAmt").toInt() == 120 ? "120元" : "0元");
    }

    // The head's texts stay inside the frame and off each other: a store name wider than the
    // frame wraps inside it, centred on it; a pay label that the line cannot hold beside the page
    // number goes on under the check number; the rows under them move down by as much.
    void framedHeadInsideFrame_data() {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("checkNo");
        QTest::addColumn<QString>("payType");
        QTest::addColumn<QStringList>("lines");  // the name's and the check number's lines
        QTest::newRow("short") << "好味餐廳"
                               << "C1"
                               << "1" << QStringList{"好味餐廳", "帳單號:C1 (信用卡)"};
        QTest::newRow("11 characters")
            << "好味餐廳信義旗艦店本店"
            << "25030910001"
            << "1" << QStringList{"好味餐廳信義旗艦店本店", "帳單號:25030910001 (信用卡)"};
        // twelve characters of 14 points to a line of the frame (3600 twips)
        QTest::newRow("16 characters")
            << "好味餐廳信義旗艦店本店二樓大廳東"
            << "25030910001"
            << "1" << QStringList{"好味餐廳信義旗艦店本店二", "樓大廳東", "帳單號:25030910001 (信用卡)"};
        QTest::newRow("pay type of five characters")
            << "好味餐廳"
            << "25030910001234"
            << "2" << QStringList{"好味餐廳", "帳單號:25030910001234", "(國民旅遊卡)"};
    }
    void framedHeadInsideFrame() {
        QFETCH(QString, store);
        QFETCH(QString, checkNo);
        QFETCH(QString, payType);
        QFETCH(QStringList, lines);
        basBase::gsCustName = store;
        env->db->code("PayType", "1", "信用卡").code("PayType", "2", "國民旅遊卡");
        env->db->check(checkNo, {{"BillTime", "20:00:00"}, {"PayType", payType}, {"UserID", "林美華陳大"}});
        item(checkNo, "A1-1", "湯");
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", checkNo, false));
        const platform::PrintDoc& d = doc(form);
        // the head: the texts above the column captions
        const double captions = find(d, "      品    名").value(0).y;
        std::vector<const PrintItem*> head;
        for (const PrintItem& it : d.pages[0].items)
            if (it.kind == PrintItem::Text && it.y < captions) head.push_back(&it);
        for (const QString& line : lines) QVERIFY2(find(d, line).size() == 1, qPrintable(line));
        for (const PrintItem* it : head) {
            QVERIFY2(it->x >= 90 + 100 && it->x + it->w <= 90 + 3800 - 100, qPrintable(it->text));
            for (const PrintItem* other : head)
                QVERIFY2(other == it || !QRectF(it->x, it->y, it->w, it->h)
                                             .intersects(QRectF(other->x, other->y, other->w, other->h)),
                         qPrintable(it->text + " over " + other->text));
        }
        // the rows under the name and the check number, each a line of its size lower per line more
        const double down = (lines.size() - 2) * (lines.last().startsWith("(") ? 240 : 14 * 24);
        QCOMPARE(find(d, "桌次:A1-1").value(0).y, 1300 + down);
        QCOMPARE(captions, 1600 + 70 + down);
    }

    // One item row of each check: decoration by type, the skip rules on and off (each check has
    // its own), price caption, the quantity and amount (the framed check's amount in the amount
    // format, the roll check's plain), the roll check's service type and mark, separators.
    void itemRows_data() {
        QTest::addColumn<bool>("roll");
        QTest::addColumn<QVariantMap>("cols");
        QTest::addColumn<bool>("skips");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("row");  // empty: left out
        QTest::newRow("framed plain")
            << false << QVariantMap{} << false << "湯" << QStringList{"湯", "1", "100"};
        QTest::newRow("framed price caption") << false << QVariantMap{{"PriceCap", "大"}} << false << "湯-大"
                                              << QStringList{"湯-大", "1", "100"};
        QTest::newRow("framed set member") << false << QVariantMap{{"ItemType", "SX"}, {"Amt", 10}} << true
                                           << " -湯" << QStringList{" -湯", "1", "10"};
        QTest::newRow("framed add-on") << false << QVariantMap{{"ItemType", "TN"}} << false << " (湯) "
                                       << QStringList{" (湯) ", "1", "100"};
        QTest::newRow("framed quantity 0, skips off")
            << false << QVariantMap{{"Qty", 0}} << false << "湯" << QStringList{"湯", "0", "100"};
        QTest::newRow("framed quantity 0, skips on")
            << false << QVariantMap{{"Qty", 0}} << true << "湯" << QStringList{};
        QTest::newRow("framed member without amount, skips on")
            << false << QVariantMap{{"ItemType", "S2"}, {"Qty", 2}, {"Amt", 0}} << true << " -湯"
            << QStringList{};
        QTest::newRow("framed member without amount, skips off")
            << false << QVariantMap{{"ItemType", "S2"}, {"Qty", 2}, {"Amt", 0}} << false << " -湯"
            << QStringList{" -湯", "2", "0"};
        QTest::newRow("framed member below 0, skips on")
            << false << QVariantMap{{"ItemType", "S2"}, {"Amt", -5}} << true << " -湯"
            << QStringList{" -湯", "1", "-5"};
        QTest::newRow("framed add-on without amount, skips on")
            << false << QVariantMap{{"ItemType", "A1"}, {"Amt", 0}} << true << " (湯) " << QStringList{};
        QTest::newRow("framed s2 in lower case") << false << QVariantMap{{"ItemType", "s2"}, {"Amt", 0}}
                                                 << true << "湯" << QStringList{"湯", "1", "0"};
        QTest::newRow("framed fraction, thousands") << false << QVariantMap{{"Qty", 1.5}, {"Amt", 1234.5}}
                                                    << false << "湯" << QStringList{"湯", "1.5", "1,235"};
        QTest::newRow("framed separator in a name") << false << QVariantMap{{"ItemName", "雞|飯;"}} << false
                                                    << "雞｜飯；" << QStringList{"雞｜飯；", "1", "100"};
        QTest::newRow("roll plain numbers") << true << QVariantMap{{"Qty", 0.5}, {"Amt", 1234.5}} << false
                                            << "湯" << QStringList{"湯", "0.5", "1234.5"};
        QTest::newRow("roll service type") << true << QVariantMap{{"ServType", "外帶"}} << false << "湯[外帶]"
                                           << QStringList{"湯[外帶]", "1", "100"};
        QTest::newRow("roll category 100")
            << true << QVariantMap{{"TypeNo", 100}} << false << "湯*" << QStringList{"湯*", "1", "100"};
        QTest::newRow("roll ND") << true << QVariantMap{{"ItemType", "ND"}, {"TypeNo", 99}} << false << "湯*"
                                 << QStringList{"湯*", "1", "100"};
        QTest::newRow("roll S3 member")
            << true << QVariantMap{{"ItemType", "S3"}} << false << " -湯" << QStringList{" -湯", "1", "100"};
        QTest::newRow("roll add-on with service type")
            << true << QVariantMap{{"ItemType", "A1"}, {"ServType", "外帶"}} << false << " (湯[外帶]) "
            << QStringList{" (湯[外帶]) ", "1", "100"};
        QTest::newRow("roll market price")
            << true << QVariantMap{{"PriceCap", "時價"}, {"Price", 880}, {"Amt", 880}} << false << "湯(880)"
            << QStringList{"湯(880)", "1", "880"};
        QTest::newRow("roll price caption") << true << QVariantMap{{"PriceCap", "大"}} << false << "湯-大"
                                            << QStringList{"湯-大", "1", "100"};
        QTest::newRow("roll quantity 0, skips on")
            << true << QVariantMap{{"Qty", 0}} << true << "湯" << QStringList{};
        QTest::newRow("roll member below 0, skips on")
            << true << QVariantMap{{"ItemType", "S2"}, {"Amt", -5}} << true << " -湯" << QStringList{};
        QTest::newRow("roll member below 0, skips off")
            << true << QVariantMap{{"ItemType", "S2"}, {"Amt", -5}} << false << " -湯"
            << QStringList{" -湯", "1", "-5"};
        QTest::newRow("roll add-on below 0, skips on")
            << true << QVariantMap{{"ItemType", "T1"}, {"Amt", -5}} << true << " (湯) "
            << QStringList{" (湯) ", "1", "-5"};
        QTest::newRow("roll add-on at 0, skips on")
            << true << QVariantMap{{"ItemType", "AN"}, {"Amt", 0}} << true << " (湯) " << QStringList{};
        QTest::newRow("roll separator in a name") << true << QVariantMap{{"ItemName", "雞|飯"}} << false
                                                  << "雞｜飯" << QStringList{"雞｜飯", "1", "100"};
    }
    void itemRows() {
        QFETCH(bool, roll);
        QFETCH(QVariantMap, cols);
        QFETCH(bool, skips);
        QFETCH(QString, name);
        QFETCH(QStringList, row);
        if (skips) env->db->param("PrintCheckSkip", roll ? "Y" : "y");
        env->db->check("C1");
        item("C1", "A1-1", "湯", cols);
        frmTM88II form;
        QVERIFY(print(form, roll, "C1"));
        QCOMPARE(rowOf(doc(form), name), row);
        if (row.isEmpty()) return;
        QCOMPARE(fontSize(doc(form), name), roll ? 13.0 : 11.0);
        if (!roll) QCOMPARE(find(doc(form), name)[0].y, kFirstRowY + 70);
    }

    // Tables T1 and T2: no row for T1; the further-table row before T2's first item, at the foot
    // of a full page, and the head of the next page names T2 with the guests of its first row.
    void framedMergedTables_data() { switchRows("grouped", "plain", "grouped"); }
    void framedMergedTables() {
        QFETCH(bool, grouped);
        if (grouped) fdHX6::settings().gvGroupCheckItems = "Y";
        env->db->check("C1", {{"CustTotal", 9}});
        table("C1", "T1-1", {{"CustTotal", 4}});
        table("C1", "T2-1", {{"CustTotal", 5}});
        env->db->batch("T1-1", "12:00:00", 12, {{"RefCheckNo", "C1"}, {"CustTotal", 4}});
        item("C1", "T2-1", "末項", {{"CustTotal", 5}});
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(d.pageCount(), 2);
        QVERIFY(find(d, " .併單桌:T1-1.").isEmpty());
        const QList<Hit> further = find(d, " .併單桌:T2-1.");
        QCOMPARE(further.size(), 1);
        QCOMPARE(further[0].page, 1);
        QCOMPARE(further[0].y, kFirstRowY + 12 * kFramedRowH + 70);
        QCOMPARE(rowOf(d, " .併單桌:T2-1."), QStringList{" .併單桌:T2-1."});
        QCOMPARE(rowOf(d, "桌次:T1-1"), (QStringList{"桌次:T1-1", "客數:9"}));
        QCOMPARE(rowOf(d, "桌次:T2-1"), (QStringList{"桌次:T2-1", "客數:5"}));
        QCOMPARE(find(d, "桌次:T2-1")[0].page, 2);
        QCOMPARE(find(d, "末項")[0].page, 2);
        QCOMPARE(find(d, "末項")[0].y, kFirstRowY + 70);
        QCOMPARE(form.objectValues().fvOrderPID.toString(), "T2-1");
    }

    // 200 items: every page has its frame, head with its own number and foot; no row starts below
    // Y 7400.
    void framedPages() {
        env->db->check("C1");
        env->db->batch("A1-1", "12:00:00", 200, {{"RefCheckNo", "C1"}});
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QVERIFY(d.pageCount() >= 17);
        for (int p = 1; p <= d.pageCount(); ++p) {
            QCOMPARE(count(d, p, PrintItem::Rect), 1);
            QCOMPARE(find(d, "頁次:" + QString::number(p)).value(0).page, p);
            QCOMPARE(find(d, "謝謝光臨")[p - 1].y, 8150.0);
            QCOMPARE(find(d, "謝謝光臨")[p - 1].x, 140.0);
        }
        const PrintItem& frame = d.pages[0].items[0];
        QCOMPARE(QRectF(frame.x, frame.y, frame.w, frame.h), QRectF(90, 100, 3800, 8000));
        for (int i = 1; i <= 200; ++i) {
            const QList<Hit> h = find(d, QString("品項%1").arg(i));
            QCOMPARE(h.size(), 1);
            QVERIFY(h[0].y - 70 <= 7400);
            QCOMPARE(h[0].page, (i - 1) / 12 + 1);
        }
    }

    // The page break is tested for a row that the skip rules leave out: a last row left out below
    // Y 7400 still starts a page, and the rule under the rows is drawn there.
    void framedBreakForLeftOutRow() {
        env->db->param("PrintCheckSkip", "Y");
        env->db->check("C1");
        env->db->batch("A1-1", "12:00:00", 13, {{"RefCheckNo", "C1"}});
        env->db->exec("UPDATE ORDERI SET Qty = 0 WHERE ItemName = '品項13'");
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(d.pageCount(), 2);
        QVERIFY(find(d, "品項13").isEmpty());
        QVERIFY(hasLine(d, 2, 90, kFirstRowY, 3800));
        QCOMPARE(find(d, "消費金額:")[0].page, 2);
    }

    // Items that end at or above Y 6280 leave the totals on their page at 6280; a row more puts
    // them on a new page with its own frame, head and foot.
    void framedTotalsPlace_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("pages");
        QTest::newRow("9 rows end at 6139") << 9 << 1;
        QTest::newRow("10 rows end at 6596") << 10 << 2;
        QTest::newRow("no rows") << 0 << 1;
    }
    void framedTotalsPlace() {
        QFETCH(int, rows);
        QFETCH(int, pages);
        env->db->check("C1", {{"OrderAmt", 900}, {"Service", 90}, {"CheckAmt", 990}});
        table("C1", "A1-1");
        env->db->batch("A1-1", "12:00:00", rows, {{"RefCheckNo", "C1"}});
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(d.pageCount(), pages);
        const Hit first = find(d, "消費金額:").value(0);
        QCOMPARE(first.page, pages);
        QCOMPARE(first.y, 6280.0 + 20);  // the totals rows lie with a cell padding of 20
        QCOMPARE(count(d, pages, PrintItem::Rect), 1);
        QCOMPARE(find(d, "頁次:" + QString::number(pages)).size(), 1);
        QCOMPARE(find(d, "謝謝光臨").size(), pages);
        QCOMPARE(find(d, "桌次:A1-1").size(), pages);
        // the rule under the rows
        QVERIFY(hasLine(d, 1, 90, kFirstRowY + rows * kFramedRowH, 3800));
        QCOMPARE(rowOf(d, "服務費:"), (QStringList{"服務費:", "90元"}));
        QVERIFY(find(d, "結帳金額:")[0].y > first.y);
    }

    // The totals rows by mode and amounts.
    void framedTotals_data() {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QVariantMap>("bill");
        QTest::addColumn<QStringList>("rows");  // caption and amount, in order
        const QVariantMap base{{"OrderAmt", 900}, {"Service", 0}, {"CheckAmt", 900}};
        QTest::newRow("plain with a deduction")
            << false << base << QStringList{"消費金額:", "900元", "服務費:", "0元", "結帳金額:", "900元"};
        QTest::newRow("grouped with a deduction")
            << true << base << QStringList{"原消費額:", "1,000元", "抵扣金額:", "-100元",
                                           "服務費:",   "0元",     "結帳金額:", "900元"};
        QVariantMap more = base;
        more.insert({{"Discount", 50}, {"Tax", 20}, {"CheckAmt", 870}});
        QTest::newRow("discount and tax") << false << more
                                          << QStringList{"消費金額:", "900元", "服務費:",   "0元",
                                                         "折扣額:",   "50元",  "代小加計:", "20元",
                                                         "結帳金額:", "870元"};
        more.insert({{"Discount", -5}, {"Tax", -1}});
        QTest::newRow("discount and tax below 0")
            << false << more << QStringList{"消費金額:", "900元", "服務費:", "0元", "結帳金額:", "870元"};
    }
    void framedTotals() {
        QFETCH(bool, grouped);
        QFETCH(QVariantMap, bill);
        QFETCH(QStringList, rows);
        if (grouped) fdHX6::settings().gvGroupCheckItems = "Y";
        env->db->check("C1", bill);
        table("C1", "A1-1");
        item("C1", "A1-1", "套餐", {{"Price", 1000}, {"Amt", 1000}});
        item("C1", "A1-1", "折價券", {{"Price", -100}, {"Amt", -100}, {"Remark", "券1"}});
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QStringList got;
        for (const QString& t : texts(d))
            if (find(d, t)[0].y >= 6280) got << t;
        got.removeAll("謝謝光臨");
        QCOMPARE(got, rows);
        QCOMPARE(fontSize(d, "結帳金額:"), 10.0);
        // each row its own box (border 4), a row under the other, its text 20 (the cell padding)
        // below the box's top line
        const Hit last = find(d, "結帳金額:")[0];
        QVERIFY(hasLine(d, 1, (90 + 11906 - 2400) / 2.0, last.y - 20, 2400));
    }

    // A deduction item with stored rows R1 and R2 prints "[R1R2]"; grouped, each group looks up
    // its own rows, so another group of the same name keeps its own remark and every row counts
    // once. Plain mode looks up by table and name for every line (the total is not printed).
    void framedDeductions_data() {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("deducted");
        QTest::newRow("grouped") << true << QStringList{"折價券[R1R2]", "折價券[R3]-小", "支出[]"}
                                 << "1,800元"
                                 << "-300元";
        QTest::newRow("plain") << false
                               << QStringList{"折價券[R1R2R3]", "支出[]", "折價券[R1R2R3]",
                                              "折價券[R1R2R3]-小"}
                               << ""
                               << "";
    }
    void framedDeductions() {
        QFETCH(bool, grouped);
        QFETCH(QStringList, names);
        QFETCH(QString, before);
        QFETCH(QString, deducted);
        if (grouped) fdHX6::settings().gvGroupCheckItems = "Y";
        env->db->check("C1", {{"OrderAmt", 1500}, {"CheckAmt", 1500}});
        table("C1", "A1-1");
        item("C1", "A1-1", "套餐", {{"Price", 1800}, {"Amt", 1800}});
        item("C1", "A1-1", "折價券", {{"TypeNo", 9}, {"Price", -100}, {"Amt", -100}, {"Remark", "R1"}});
        item("C1", "A1-1", "折價券",
             {{"TypeNo", 9}, {"Price", -100}, {"Amt", -100}, {"Remark", "R2"}, {"OrderTime", "12:40:00"}});
        item("C1", "A1-1", "折價券",
             {{"TypeNo", 9},
              {"Price", -50},
              {"Amt", -50},
              {"Remark", "R3"},
              {"PriceCap", "小"},
              {"OrderTime", "12:50:00"}});
        item("C1", "A1-1", "支出", {{"TypeNo", 10}, {"Price", -50}, {"Amt", -50}, {"Remark", QVariant()}});
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(deductionNames(d), names);
        if (grouped) {
            QCOMPARE(rowOf(d, "原消費額:"), (QStringList{"原消費額:", before}));
            QCOMPARE(rowOf(d, "抵扣金額:"), (QStringList{"抵扣金額:", deducted}));
            QCOMPARE(rowOf(d, "折價券[R1R2]"), (QStringList{"折價券[R1R2]", "2", "-200"}));
        } else {
            QCOMPARE(rowOf(d, "消費金額:"), (QStringList{"消費金額:", "1,500元"}));
        }
    }

    // Grouped, a deduction item whose name ends in a blank finds its own rows, and prints as its
    // name without the blank: the store's server compares names ignoring trailing blanks.
    void deductionNameWithTrailingBlank_data() {
        QTest::addColumn<bool>("roll");
        QTest::addColumn<QStringList>("totals");
        QTest::newRow("framed") << false
                                << QStringList{"原消費額:", "300元", "抵扣金額:", "-50元", "服務費:", "30元"};
        QTest::newRow("roll") << true << QStringList{"消費額:",   "300元", "服務費:", "30元",
                                                     "應收金額:", "330元", "抵扣額:", "-50元"};
    }
    void deductionNameWithTrailingBlank() {
        QFETCH(bool, roll);
        QFETCH(QStringList, totals);
        fdHX6::settings().gvGroupCheckItems = "Y";
        Env::kp("chkPrintSalesTotal", "Y");
        env->db->check("C1", {{"OrderAmt", 250}, {"Service", 30}, {"CheckAmt", 280}});
        table("C1", "A1-1");
        item("C1", "A1-1", "烤肉", {{"Price", 300}, {"Amt", 300}});
        item("C1", "A1-1", "折價券 ", {{"TypeNo", 9}, {"Price", -50}, {"Amt", -50}, {"Remark", "R1"}});
        frmTM88II form;
        QVERIFY(print(form, roll, "C1"));
        const QStringList all = texts(doc(form));
        QCOMPARE(all.mid(all.indexOf(totals[0]), totals.size()), totals);
        QVERIFY(all.contains("折價券[R1]"));
    }

    // Grouped: complimentary items after the rule, "招待" in the amount column; a group of
    // quantity 0 prints nothing; they never count as items above the rule.
    void framedTreats() {
        fdHX6::settings().gvGroupCheckItems = "Y";
        env->db->check("C1");
        table("C1", "A1-1");
        table("C1", "A2-1");
        item("C1", "A1-1", "湯");
        item("C1", "A1-1", "小菜", {{"DelMark", "F"}, {"Amt", 0}, {"Qty", 2}});
        item("C1", "A2-1", "麵");
        item("C1", "A2-1", "小菜", {{"DelMark", "f"}, {"Amt", 0}, {"PriceCap", "大"}});
        item("C1", "A2-1", "豆花", {{"DelMark", "F"}, {"Amt", 0}, {"Qty", 0}});
        item("C1", "A2-1", "甜點", {{"DelMark", QVariant()}});  // falls out of both statements
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(rowOf(d, "小菜"), (QStringList{"小菜", "2", "招待"}));
        QCOMPARE(rowOf(d, "小菜-大"), (QStringList{"小菜-大", "1", "招待"}));
        QVERIFY(find(d, "豆花").isEmpty());
        QVERIFY(find(d, "甜點").isEmpty());
        QCOMPARE(find(d, "小菜")[0].y,
                 kFirstRowY + 3 * kFramedRowH + 70);  // 湯, the A2-1 row, 麵, then these
        QVERIFY(hasLine(d, 1, 90, kFirstRowY + 3 * kFramedRowH, 3800));
        QCOMPARE(find(d, " .併單桌:A2-1.").size(), 1);
    }

    // Grouped, the items are read with their order heads: on any store file (with or without the
    // schema's order indexes, with or without ANALYZE's statistics) every item and complimentary
    // row prints, also where the head and its items keep the order with other trailing blanks.
    void framedGroupsWhateverTheFile_data() { testsupport::FileShapeRows(); }
    void framedGroupsWhateverTheFile() {
        QFETCH(bool, indexes);
        QFETCH(bool, analyzed);
        fdHX6::settings().gvGroupCheckItems = "Y";
        env->db->check("C1");
        table("C1", "A1-1 ");
        item("C1", "A1-1", "湯", {{"Price", 80}, {"Amt", 80}});
        item("C1", "A1-1  ", "麵", {{"Price", 120}, {"Amt", 120}});
        item("C1", "A1-1", "小菜", {{"DelMark", "F"}, {"Amt", 0}, {"Qty", 2}});
        testsupport::ShapeFile(indexes, analyzed, {"ORDERH", "ORDERI"});
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "C1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(rowOf(d, "湯"), (QStringList{"湯", "1", "80"}));
        QCOMPARE(rowOf(d, "麵"), (QStringList{"麵", "1", "120"}));
        QCOMPARE(rowOf(d, "小菜"), (QStringList{"小菜", "2", "招待"}));
    }

    // ================= roll check

    // The head by the bill and the switches: texts that must be there and texts that must not.
    void rollHead_data() {
        QTest::addColumn<QVariantMap>("bill");
        QTest::addColumn<QStringList>("switches");  // KP keys set to "Y"; "P:x" a store parameter
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("unpaid") << QVariantMap{} << QStringList{"chkCheckInvNo"}
                                << QStringList{"桌次:A12-2", "帳單號:R1", "印單時間:12:45   人員:S01   ",
                                               "客數:4"}
                                << QStringList{"發票號碼: AB00000001/"};
        QTest::newRow("paid by card, card types and invoices")
            << QVariantMap{{"BillTime", "20:00:00"},
                           {"PayType", "1"},
                           {"CheckAmt", 500},
                           {"UserID", "王小明"}}
            << QStringList{"chkCheckInvNo", "chkNoSeqNo"}
            << QStringList{"桌名:A12", "帳單號:R1 (信用卡)VX/MQ", "印單時間:12:45   收款:王小明",
                           "發票號碼: AB00000001/", "AB00000002"}
            << QStringList{"桌次:A12-2"};
        QTest::newRow("card and cash")
            << QVariantMap{{"BillTime", "20:00:00"}, {"PayType", "1"}, {"CashAmt", 10}} << QStringList{}
            << QStringList{"帳單號:R1 (信用卡+現金)"} << QStringList{"發票號碼: AB00000001/"};
        QTest::newRow("unnamed pay type")
            << QVariantMap{{"BillTime", "20:00:00"}, {"PayType", "X"}} << QStringList{}
            << QStringList{"帳單號:R1 (複式)"} << QStringList{};
        QTest::newRow("hidden time mark")
            << QVariantMap{{"BillTime", "20:00:00"}} << QStringList{"P:HideTimeMark"}
            << QStringList{"收款人員: U01   "} << QStringList{"帳單號:R1 (結帳)"};
        QTest::newRow("member named") << QVariantMap{{"VIPNo", "M001"}} << QStringList{"chkPrintVIPName"}
                                      << QStringList{"客數:4 (VIP: M001 林小美)"} << QStringList{};
        QTest::newRow("member unknown") << QVariantMap{{"VIPNo", "M009"}} << QStringList{"chkPrintVIPName"}
                                        << QStringList{"客數:4 (VIP: M009 )"} << QStringList{};
        QTest::newRow("member number") << QVariantMap{{"VIPNo", "M001"}} << QStringList{}
                                       << QStringList{"客數:4 (會員編號:M001)"} << QStringList{};
        QTest::newRow("no guests") << QVariantMap{{"CustTotal", QVariant()}} << QStringList{}
                                   << QStringList{"客數:0"} << QStringList{};
    }
    void rollHead() {
        QFETCH(QVariantMap, bill);
        QFETCH(QStringList, switches);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        fdHX6::settings().gvUseCardType = "Y";
        for (const QString& s : switches)
            if (s.startsWith("P:"))
                env->db->param(s.mid(2), "Y");
            else
                Env::kp(s, "Y");
        env->db->code("PayType", "1", "信用卡").customer("林小美", {{"CustNo", "M001"}});
        if (!bill.contains("CustTotal")) bill.insert("CustTotal", 4);
        env->db->check("R1", bill);
        env->db->row("INVOICE",
                     {{"CheckNo", "R1"}, {"InvNo", "AB00000002"}, {"CardType", "MQ"}, {"DelMark", ""}});
        env->db->row("INVOICE",
                     {{"CheckNo", "R1"}, {"InvNo", "AB00000001"}, {"CardType", "VX"}, {"DelMark", ""}});
        env->db->row("INVOICE",
                     {{"CheckNo", "R1"}, {"InvNo", "AB00000003"}, {"CardType", "JQ"}, {"DelMark", "X"}});
        item("R1", "A12-2", "湯");
        frmTM88II form;
        QVERIFY(form.PrintCheckS1("CheckPrinter", "R1", false));
        const platform::PrintDoc& d = doc(form);
        for (const QString& t : present)
            QVERIFY2(find(d, t).size() == 1, qPrintable(t + " | " + texts(d).join(" | ")));
        for (const QString& t : absent) QVERIFY2(find(d, t).isEmpty(), qPrintable(t));
        // the table line in 17 points from X0 + 200, the rest in 12 points
        const QString tableLine = switches.contains("chkNoSeqNo") ? "桌名:A12" : "桌次:A12-2";
        QCOMPARE(find(d, tableLine)[0].x, 290.0);
        QCOMPARE(find(d, tableLine)[0].y, 200.0);
        QCOMPARE(fontSize(d, tableLine), 17.0);
        QCOMPARE(fontSize(d, present.last()), 12.0);
        QCOMPARE(rowOf(d, "      品名"), (QStringList{"      品名", "數量", "金額"}));
    }

    // The roll check's head with a dozen invoices of a card payment: the invoice numbers, and
    // the card types behind the pay label, break only between two of them, and no line passes the
    // roll's line (X0 + 3680).
    void rollHeadLists() {
        fdHX6::settings().gvUseCardType = "Y";
        Env::kp("chkCheckInvNo", "Y");
        env->db->code("PayType", "1", "信用卡");
        env->db->check("R1", {{"BillTime", "20:00:00"}, {"PayType", "1"}});
        const QStringList cards{"VEXA", "MONTAR", "JEO", "UNIPA", "AQ"};
        QStringList invoices, cardList;
        for (int i = 0; i < 12; ++i) {
            invoices << QString("AB%1").arg(10000001 + i);
            cardList << cards[i % 5];
            env->db->row("INVOICE", {{"CheckNo", "R1"},
                                     {"InvNo", invoices.last()},
                                     {"CardType", cardList.last()},
                                     {"DelMark", ""}});
        }
        item("R1", "A12-2", "湯");
        frmTM88II form;
        QVERIFY(form.PrintCheckS1("CheckPrinter", "R1", false));
        const platform::PrintDoc& d = doc(form);
        // the lines from the one that begins with lead up to the one that begins with next
        const auto linesFrom = [&](const QString& lead, const QString& next) {
            QStringList out;
            for (const PrintItem& it : d.pages[0].items) {
                if (it.kind != PrintItem::Text) continue;
                if (!out.isEmpty() && it.text.startsWith(next)) break;
                if (!out.isEmpty() || it.text.startsWith(lead)) out << it.text;
            }
            return out;
        };
        for (const PrintItem& it : d.pages[0].items)
            QVERIFY2(it.kind != PrintItem::Text || it.x + it.w <= 90 + 3680, qPrintable(it.text));
        const QStringList payLines = linesFrom("帳單號:", "印單時間:");
        const QStringList invoiceLines = linesFrom("發票號碼: ", "      品名");
        QVERIFY2(payLines.size() > 1 && invoiceLines.size() > 1, qPrintable(payLines.join(" | ")));
        QCOMPARE(payLines.join(""), "帳單號:R1 (信用卡)" + cardList.join("/"));
        QCOMPARE(invoiceLines.join(""), "發票號碼: " + invoices.join("/"));
        // each line holds whole items: read apart at "/", every piece is one of the list
        for (const QString& line : payLines)
            for (const QString& piece : line.section(")", -1).split("/", Qt::SkipEmptyParts))
                QVERIFY2(cards.contains(piece), qPrintable(line));
        for (const QString& line : invoiceLines)
            for (const QString& piece : line.section(" ", -1).split("/", Qt::SkipEmptyParts))
                QVERIFY2(invoices.contains(piece), qPrintable(line));
    }

    // Two tables: the merged-table row once, before the second table's first row, also when the
    // skip rules leave that row out; grouped, complimentary items with their value.
    void rollMergedAndTreats() {
        fdHX6::settings().gvGroupCheckItems = "Y";
        env->db->param("PrintCheckSkip", "Y");
        env->db->check("R1");
        item("R1", "B1-1", "湯");
        item("R1", "B2-1", "白飯", {{"Qty", 0}, {"Price", 0}, {"Amt", 0}});
        item("R1", "B2-1", "麵", {{"TypeNo", 2}});
        item("R1", "B2-1", "小菜", {{"Price", 30}, {"Qty", 2}, {"Amt", 0}, {"PriceCap", "大"}});
        item("R1", "B2-1", "豆花", {{"Price", 40}, {"Qty", 1}, {"Amt", 0}});
        item("R1", "B2-1", "豆花", {{"Price", 40}, {"Qty", -1}, {"Amt", 0}});
        frmTM88II form;
        QVERIFY(form.PrintCheckS1("CheckPrinter", "R1", false));
        const platform::PrintDoc& d = doc(form);
        QVERIFY(find(d, " .併單桌:B1-1.").isEmpty());
        QCOMPARE(find(d, " .併單桌:B2-1.").size(), 1);
        QVERIFY(find(d, "白飯").isEmpty());
        QVERIFY(find(d, " .併單桌:B2-1.")[0].y < find(d, "麵")[0].y);
        QCOMPARE(rowOf(d, "小菜-大(60)"), (QStringList{"小菜-大(60)", "2", "招待"}));
        QVERIFY(find(d, "豆花(0)").isEmpty());
        QVERIFY(find(d, "小菜-大(60)")[0].y > find(d, "麵")[0].y);
        QCOMPARE(form.objectValues().fvOrderPID.toString(), "B2-1");
    }

    // Grouped, the groups of one item in several price kinds come in the order of the kinds (price
    // type, then caption), whatever order they were ordered in, on both checks.
    void groupsOfOneItemByPriceKind_data() { switchRows("roll", "framed", "roll"); }
    void groupsOfOneItemByPriceKind() {
        QFETCH(bool, roll);
        fdHX6::settings().gvGroupCheckItems = "Y";
        env->db->check("C1");
        table("C1", "A1-1");
        item("C1", "A1-1", "湯", {{"PriceType", "3"}, {"PriceCap", "大"}});
        item("C1", "A1-1", "湯", {{"PriceType", "2"}, {"PriceCap", "小"}});
        item("C1", "A1-1", "湯", {{"PriceType", "1"}});
        item("C1", "A1-1", "湯", {{"PriceType", "2"}, {"PriceCap", "小"}});
        frmTM88II form;
        QVERIFY(print(form, roll, "C1"));
        QStringList names;
        for (const QString& t : texts(doc(form)))
            if (t.startsWith("湯")) names << t;
        QCOMPARE(names, (QStringList{"湯", "湯-小", "湯-大"}));
        QCOMPARE(rowOf(doc(form), "湯-小").mid(1, 1), QStringList{"2"});
    }

    // Deductions: grouped, a group's rows R1 and R2 give "[R1R2]" and count once; a 支出 row shows
    // its remark but counts nothing; plain, each row its own remark.
    void rollDeductions_data() {
        QTest::addColumn<bool>("grouped");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("grouped") << true << QStringList{"折價券[R1R2]", "支出[代購]"};
        QTest::newRow("plain") << false << QStringList{"折價券[R1]", "支出[代購]", "折價券[R2]"};
    }
    void rollDeductions() {
        QFETCH(bool, grouped);
        QFETCH(QStringList, names);
        if (grouped) fdHX6::settings().gvGroupCheckItems = "Y";
        env->db->check("R1", {{"OrderAmt", 900}, {"CheckAmt", 1000}});
        item("R1", "A1-1", "套餐", {{"Price", 1000}, {"Amt", 1000}});
        item("R1", "A1-1", "折價券", {{"TypeNo", 9}, {"Price", -50}, {"Amt", -50}, {"Remark", "R1"}});
        item("R1", "A1-1", "折價券",
             {{"TypeNo", 9}, {"Price", -50}, {"Amt", -50}, {"Remark", "R2"}, {"OrderTime", "12:40:00"}});
        item("R1", "A1-1", "支出", {{"TypeNo", 10}, {"Price", -30}, {"Amt", -30}, {"Remark", "代購"}});
        frmTM88II form;
        QVERIFY(form.PrintCheckS1("CheckPrinter", "R1", false));
        const platform::PrintDoc& d = doc(form);
        QCOMPARE(deductionNames(d), names);
        QCOMPARE(rowOf(d, "消費額:"), (QStringList{"消費額:", "1,000元"}));
        QCOMPARE(rowOf(d, "抵扣額:"), (QStringList{"抵扣額:", "-100元"}));
    }

    // The totals rows in order by amounts and switches.
    void rollTotals_data() {
        QTest::addColumn<QVariantMap>("bill");
        QTest::addColumn<QStringList>("switches");
        QTest::addColumn<QStringList>("rows");
        const QVariantMap base{{"OrderAmt", 900}, {"CheckAmt", 900}};
        QTest::newRow("nothing but the order")
            << base << QStringList{} << QStringList{"消費額:", "900元", "結帳額:", "900元"};
        QVariantMap all = base;
        all.insert({{"Service", 90},
                    {"Discount", 1000},
                    {"Remark", "abc"},
                    {"Tax", 20},
                    {"DeductAmt", 30},
                    {"CheckAmt", 0}});
        QTest::newRow("every row") << all << QStringList{"chkPrintSalesTotal"}
                                   << QStringList{"消費額:",   "900元", "服務費:",   "90元",
                                                  "應收金額:", "990元", "折扣(abc)", "-1,000元",
                                                  "代小加計",  "20元",  "點數折抵",  "-30元",
                                                  "結帳額:",   "0元"};
        QVariantMap note = base;
        note.insert({{"Discount", 50}, {"Remark", "abcd"}, {"DeductAmt", -100}});
        QTest::newRow("four-character note, negative deducted amount")
            << note << QStringList{}
            << QStringList{"消費額:", "900元", "(abcd)", "-50元", "點數折抵", "100元", "結帳額:", "900元"};
        note.insert("Remark", "");
        QTest::newRow("empty note") << note << QStringList{}
                                    << QStringList{"消費額:",  "900元", "折扣()",  "-50元",
                                                   "點數折抵", "100元", "結帳額:", "900元"};
        QTest::newRow("no note") << note << QStringList{"chkNoDiscountNote"}
                                 << QStringList{"消費額:",  "900元", "折扣:",   "-50元",
                                                "點數折抵", "100元", "結帳額:", "900元"};
        QVariantMap zero = base;
        zero.insert({{"Discount", 0}, {"Tax", 0}, {"Service", 0}, {"DeductAmt", 0}});
        QTest::newRow("zeros") << zero << QStringList{}
                               << QStringList{"消費額:", "900元", "結帳額:", "900元"};
    }
    void rollTotals() {
        QFETCH(QVariantMap, bill);
        QFETCH(QStringList, switches);
        QFETCH(QStringList, rows);
        fdHX6::settings().gvDeductLabel = "點數折抵";
        for (const QString& s : switches) Env::kp(s, "Y");
        env->db->check("R1", bill);
        item("R1", "A1-1", "湯");
        frmTM88II form;
        QVERIFY(form.PrintCheckS1("CheckPrinter", "R1", false));
        const platform::PrintDoc& d = doc(form);
        const QStringList all = texts(d);
        const qsizetype from = all.indexOf("消費額:");
        QCOMPARE(all.mid(from, rows.size()), rows);
        QCOMPARE(fontSize(d, "結帳額:"), 14.0);
        // border 2: a rule above the amount-due and check-amount rows only
        const Hit checkRow = find(d, "結帳額:")[0];
        QVERIFY(hasLine(d, 1, 90, checkRow.y - 50, 3500));
        const Hit first = find(d, "消費額:")[0];
        QVERIFY(!hasLine(d, 1, 90, first.y - 50, 3500));
        if (switches.contains("chkPrintSalesTotal"))
            QVERIFY(hasLine(d, 1, 90, find(d, "應收金額:")[0].y - 50, 3500));
        QCOMPARE(form.vsp->tableBorderCode(), 4);  // after the end of the document
    }

    // The foot: the breakdown of a payment, the signature line, the free lines and their size,
    // the seated time with the footer, in this order.
    void rollFoot_data() {
        QTest::addColumn<QVariantMap>("bill");
        QTest::addColumn<QStringList>("params");  // SlipRemark keys set
        QTest::addColumn<bool>("seated");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QStringList>("foot");  // the paragraphs after the totals, in order
        QTest::addColumn<double>("remarkSize");
        QTest::newRow("mixed payment of zeros")
            << QVariantMap{{"PayType", "X"}} << QStringList{} << false << "" << QStringList{"()", " "} << 0.0;
        QTest::newRow("mixed payment, broken between two parts")
            << QVariantMap{{"PayType", "X"},
                           {"CashAmt", 1500},
                           {"PayAmt1", 1000},
                           {"PayAmt3", 2500},
                           {"PayAmt4", 5}}
            << QStringList{} << false << "謝謝光臨"
            << QStringList{"(現金:1,500 信用卡:1,000", "禮券:2,500 點數:5)", " 謝謝光臨"} << 0.0;
        QTest::newRow("card without cash") << QVariantMap{{"PayType", "1"}, {"PayAmt1", 100}} << QStringList{}
                                           << false << "謝謝光臨" << QStringList{" 謝謝光臨"} << 0.0;
        QTest::newRow("signature, remark 2 alone")
            << QVariantMap{{"PayType", "9"}, {"CustNo", "CU01"}} << QStringList{"SlipRemark2"} << true
            << "謝謝光臨" << QStringList{" SIGN:[CU01] ", " 備註2", "<入座時間:18:30> 謝謝光臨"} << 10.0;
        QTest::newRow("all remarks, company treat")
            << QVariantMap{{"PayType", "8"}, {"CustNo", "CU02"}}
            << QStringList{"SlipRemark1", "SlipRemark2", "SlipRemark3", "SlipRemark4"} << false << "謝謝光臨"
            << QStringList{" SIGN:[CU02] ", " 備註1", " 備註2", " 備註3", " 備註4", " 謝謝光臨"} << 11.0;
        QTest::newRow("no customer number")
            << QVariantMap{{"PayType", "9"}} << QStringList{} << false << "" << QStringList{" "} << 0.0;
    }
    void rollFoot() {
        QFETCH(QVariantMap, bill);
        QFETCH(QStringList, params);
        QFETCH(bool, seated);
        QFETCH(QString, footer);
        QFETCH(QStringList, foot);
        QFETCH(double, remarkSize);
        fdHX6::settings().gsSlipFooter = footer;
        env->db->code("PayType", "1", "信用卡").code("PayType", "3", "禮券").code("PayType", "4", "點數");
        env->db->code("PayType", "8", "公司招待");
        for (const QString& p : params) env->db->param(p, "備註" + p.right(1));
        if (seated) env->db->param("PrintCheckEnterTime", "Y");
        table("R1", "A1-2", {{"FileDate", "2025/03/10 18:30:00"}});
        table("R1", "A1-1", {{"FileDate", "2025/03/10 18:45:00"}});
        env->db->check("R1", bill);
        item("R1", "A1-1", "湯");
        frmTM88II form;
        QVERIFY(form.PrintCheckS1("CheckPrinter", "R1", false));
        const platform::PrintDoc& d = doc(form);
        const QStringList all = texts(d);
        QCOMPARE(all.mid(all.indexOf("結帳額:") + 2), foot);
        if (remarkSize > 0) QCOMPARE(fontSize(d, " 備註2"), remarkSize);
        QCOMPARE(fontSize(d, foot.last()), 10.0);
        if (foot.first().startsWith("(")) QCOMPARE(find(d, foot.first())[0].x, 140.0);
    }

    // ================= both checks

    // A check without rows shows no table of the check printed before; without items the first
    // order head by OrderPID names the table; the rule and the totals still print.
    void noTableOfAnotherCheck_data() { switchRows("roll", "framed", "roll"); }
    void noTableOfAnotherCheck() {
        QFETCH(bool, roll);
        env->db->check("C1").check("C2").check("C3");
        item("C1", "Z9-1", "湯");
        table("C3", "E2-3");
        table("C3", "E1-1");
        frmTM88II form;
        QVERIFY(print(form, roll, "C1"));
        QCOMPARE(find(doc(form), "桌次:Z9-1").size(), 1);
        QVERIFY(print(form, roll, "C2"));
        QCOMPARE(form.objectValues().fvOrderPID.toString(), QString());
        QVERIFY(find(doc(form), "桌次:Z9-1").isEmpty());
        QCOMPARE(find(doc(form), "桌次:").size(), 1);
        QCOMPARE(find(doc(form), roll ? "結帳額:" : "結帳金額:").size(), 1);
        QVERIFY(print(form, roll, "C3"));
        QCOMPARE(find(doc(form), "桌次:E1-1").size(), 1);
        QCOMPARE(doc(form).pageCount(), 1);
    }

    // Printer, preview and failures of both checks: the box, the result, what was printed or
    // shown, the device afterwards.
    void frame_data() {
        QTest::addColumn<bool>("roll");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("check");
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("box");  // a text the box holds; "" no box
        QTest::addColumn<bool>("result");
        QTest::addColumn<int>("jobs");
        QTest::addColumn<QString>("deviceAfter");  // "-": the form was unloaded by the preview
        for (const bool roll : {false, true}) {
            const QString tag = roll ? "roll " : "framed ";
            const QString refusal = roll ? "沒有安裝印表機:" : "沒有安裝結帳單印表機:";
            QTest::newRow(qPrintable(tag + "other letter case"))
                << roll << "checkprinter"
                << "C1" << false << refusal + "checkprinter" << false << 0 << "A4";
            QTest::newRow(qPrintable(tag + "empty name")) << roll << ""
                                                          << "C1" << true << refusal << false << 0 << "A4";
            QTest::newRow(qPrintable(tag + "empty device list"))
                << roll << "NONE"
                << "C1" << false << refusal + "CheckPrinter" << false << 0 << "A4";
            QTest::newRow(qPrintable(tag + "missing check"))
                << roll << "CheckPrinter"
                << "C9" << false << "" << false << 0 << "CheckPrinter";
            QTest::newRow(qPrintable(tag + "closed connection"))
                << roll << "CheckPrinter"
                << "CLOSED" << true << (roll ? "(frmTM88II_PrintCheckS1)" : "(frmTM88II_PrintCheck)") << false
                << 0 << "CheckPrinter";
            QTest::newRow(qPrintable(tag + "printed"))
                << roll << "CheckPrinter"
                << "C1" << false << "" << true << 1 << (roll ? "CheckPrinter" : "A4");
            QTest::newRow(qPrintable(tag + "previewed"))
                << roll << "CheckPrinter"
                << "C1" << true << "" << true << 0 << (roll ? "-" : "A4");
        }
    }
    void frame() {
        QFETCH(bool, roll);
        QFETCH(QString, printer);
        QFETCH(QString, check);
        QFETCH(bool, preview);
        QFETCH(QString, box);
        QFETCH(bool, result);
        QFETCH(int, jobs);
        QFETCH(QString, deviceAfter);
        env->db->check("C1", {{"CheckAmt", 100}});
        item("C1", "A1-1", "湯");
        frmTM88II form;
        form.Load();
        if (printer == "NONE") {
            env->catalog.printers.clear();
            printer = "CheckPrinter";
        }
        if (check == "CLOSED") {
            basADODB::CloseLocalDB();
            check = "C1";
        }
        bool shown = false;
        QString status, deviceShown;
        if (result && preview)
            whenShown(form, [&] {
                shown = form.isVisible() && form.isModal();
                status = form.elaMsg->Caption();
                deviceShown = form.vsp->device();
                QVERIFY(form.vsp->pageCount() >= 1);
            });
        const bool got =
            roll ? form.PrintCheckS1(printer, check, preview) : form.PrintCheck(printer, check, preview);
        QCOMPARE(got, result);
        QCOMPARE(shown, result && preview);
        if (shown) {
            QCOMPARE(status, "結帳單印表完成..");
            QCOMPARE(deviceShown, "CheckPrinter");
            QCOMPARE(env->folder.ui.beeps, 2);
        }
        QCOMPARE(env->boxes().size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty()) QVERIFY2(env->boxes()[0].contains(box), qPrintable(env->boxes()[0]));
        QCOMPARE(int(env->catalog.jobs.size()), jobs);
        if (jobs) QCOMPARE(env->catalog.jobs[0].printer, "CheckPrinter");
        QVERIFY(!form.isVisible());
        if (deviceAfter == "-")
            QVERIFY(!form.IsLoaded());
        else
            QCOMPARE(form.vsp->device(), deviceAfter);
    }

    // A two-page framed check with all six totals rows and a roll check with a breakdown and
    // remarks, laid out with the installed fonts on roll paper: the totals inside the frame and
    // above the foot, the head's texts inside the frame, every amount whole.
    void paper() {
        env.reset();
        env = std::make_unique<Env>(true);
        env->catalog.printers.push_back(
            {"CheckPrinter", QSizeF(4536, 8700)});  // an 80 mm roll, one framed page
        env->catalog.printers.push_back({"RollPrinter", QSizeF(4536, 20000)});
        basBase::gsCustName = "好味餐廳 信義店";
        fdHX6::settings().gsSlipFooter = "謝謝光臨 歡迎再度蒞臨";
        fdHX6::settings().gvGroupCheckItems = "Y";
        fdHX6::settings().gvDeductLabel = "點數折抵";
        Env::kp("chkPrintSalesTotal", "Y");
        Env::kp("chkCheckInvNo", "Y");
        env->db->code("PayType", "1", "信用卡").code("PayType", "3", "禮券");
        env->db->param("SlipRemark1", "統一編號請於結帳前告知").param("SlipRemark2", "營業時間 11:00-22:00");
        env->db->param("PrintCheckEnterTime", "Y");
        env->db->check("P1", {{"BillTime", "20:10:00"},
                              {"PayType", "X"},
                              {"CashAmt", 1000},
                              {"PayAmt1", 2000},
                              {"PayAmt3", 500},
                              {"OrderAmt", 3360},
                              {"Service", 336},
                              {"Discount", 100},
                              {"Tax", 50},
                              {"Remark", "熟客"},
                              {"DeductAmt", 96},
                              {"CheckAmt", 3500},
                              {"CustTotal", 6},
                              {"ServID", "王小明"},
                              {"UserID", "林美華"}});
        env->db->row("INVOICE",
                     {{"CheckNo", "P1"}, {"InvNo", "AB12345678"}, {"CardType", ""}, {"DelMark", ""}});
        table("P1", "A12-2", {{"CustTotal", 6}, {"FileDate", "2025/03/10 18:30:00"}});
        table("P1", "A15-1", {{"CustTotal", 2}, {"FileDate", "2025/03/10 18:50:00"}});
        const char* dishes[] = {"紅燒牛肉麵", "宮保雞丁", "麻婆豆腐", "蒜泥白肉",
                                "清蒸鱸魚",   "炒青菜",   "酸辣湯"};
        for (int i = 0; i < 14; ++i) {
            QVariantMap cols{{"Price", 120 + 10 * i}, {"Amt", 120 + 10 * i}, {"TypeNo", i + 1}};
            if (i % 5 == 1) cols.insert("PriceCap", "大");
            if (i % 6 == 3) cols.insert("ItemType", "A1");
            item("P1", i < 10 ? "A12-2" : "A15-1",
                 QString::fromUtf8(dishes[i % 7]) + QString::number(i / 7 + 1), cols);
        }
        item("P1", "A12-2", "折價券", {{"TypeNo", 90}, {"Price", -100}, {"Amt", -100}, {"Remark", "券A01"}});
        item("P1", "A15-1", "小菜",
             {{"TypeNo", 95}, {"Price", 30}, {"Qty", 2}, {"Amt", 0}, {"DelMark", "F"}});
        frmTM88II form;
        QVERIFY(form.PrintCheck("CheckPrinter", "P1", false));
        QCOMPARE(form.vsp->pageCount(), 2);
        VERIFY_PAPER(*form.vsp, "framed_check");
        QVERIFY(form.PrintCheckS1("RollPrinter", "P1", false));
        QCOMPARE(form.vsp->pageCount(), 1);
        VERIFY_PAPER(*form.vsp, "roll_check");
    }
};

QTEST_MAIN(tst_checks)
#include "tst_checks.moc"
