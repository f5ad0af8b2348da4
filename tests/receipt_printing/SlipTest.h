#pragma once
// Common ground of the receipt-printer form's tests: a program folder with the scripted Ui, a
// store database, a list of test printers and the fixed-advance measurer (10 pt: narrow 100, wide
// 200, line 240 twips), and readers of the laid-out items.
#include <QDir>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/DialogTest.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "receipt_printing/frmTM88II.h"
#include "support/BaseFixture.h"
#include "support/OrderFixture.h"
#include "support/StoreSettingsScope.h"

namespace sliptest {

// A text item of a document: its page (1-based) and position.
struct Hit {
    int page;
    double x, y;
};

inline QList<Hit> find(const platform::PrintDoc& d, const QString& text) {
    QList<Hit> out;
    for (int p = 0; p < d.pageCount(); ++p)
        for (const platform::PrintItem& it : d.pages[static_cast<size_t>(p)].items)
            if (it.kind == platform::PrintItem::Text && it.text == text) out << Hit{p + 1, it.x, it.y};
    return out;
}

// The texts of one page at one height, left to right (the cells of a table row).
inline QStringList rowAt(const platform::PrintDoc& d, int page, double y) {
    std::vector<std::pair<double, QString>> cells;
    for (const platform::PrintItem& it : d.pages[static_cast<size_t>(page - 1)].items)
        if (it.kind == platform::PrintItem::Text && it.y == y) cells.emplace_back(it.x, it.text);
    std::sort(cells.begin(), cells.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList out;
    for (const auto& c : cells) out << c.second;
    return out;
}

// The row of texts that holds the text (its first occurrence).
inline QStringList rowOf(const platform::PrintDoc& d, const QString& text) {
    const QList<Hit> h = find(d, text);
    return h.isEmpty() ? QStringList() : rowAt(d, h[0].page, h[0].y);
}

// The rows of a page, top to bottom, each the texts of one height from left to right.
inline QList<QStringList> rowsOf(const platform::PrintDoc& d, int page = 1) {
    QList<double> ys;
    for (const platform::PrintItem& it : d.pages[static_cast<size_t>(page - 1)].items)
        if (it.kind == platform::PrintItem::Text && !ys.contains(it.y)) ys << it.y;
    std::sort(ys.begin(), ys.end());
    QList<QStringList> out;
    for (double y : ys) out << rowAt(d, page, y);
    return out;
}

// The rows of the first page after the one that begins with first, up to (not including) the one
// that begins with last (to the end when there is none).
inline QList<QStringList> rowsBetween(const platform::PrintDoc& d, const QString& first,
                                      const QString& last) {
    QList<QStringList> out;
    bool in = false;
    for (const QStringList& r : rowsOf(d)) {
        if (in && r.value(0) == last) break;
        if (in) out << r;
        if (r.value(0) == first) in = true;
    }
    return out;
}

// The data of a test run once with a switch off and once on: one column, two rows.
inline void switchRows(const char* column, const char* offTag, const char* onTag) {
    QTest::addColumn<bool>(column);
    QTest::newRow(offTag) << false;
    QTest::newRow(onTag) << true;
}

inline int count(const platform::PrintDoc& d, int page, platform::PrintItem::Kind kind) {
    int n = 0;
    for (const platform::PrintItem& it : d.pages[static_cast<size_t>(page - 1)].items) n += it.kind == kind;
    return n;
}

// Every test starts from an empty program folder, store database and registry.
struct Env {
    testsupport::StoreSettingsScope store;  // the settings a test sets go back when it ends
    testsupport::ProgramFolder folder;
    std::unique_ptr<testsupport::OrderFixture> db;
    platform::ListPrinterCatalog catalog;
    platform::FixedAdvanceMeasurer measurer;

    // realFonts: the Qt font metrics instead of the fixed advance (for pictures to look at).
    explicit Env(bool realFonts = false) {
        db = std::make_unique<testsupport::OrderFixture>(folder.dir.path());
        folder.init();
        db->open();
        folder.ui.clock = QDateTime(QDate(2025, 3, 10), QTime(12, 45, 0));
        catalog.printers = {{"A4"}, {"OrderPrinter"}, {"KitchenPrinter"}, {"BarPrinter"}};
        catalog.defaultName = "A4";
        platform::setPrinterCatalog(&catalog);
        if (!realFonts) platform::setDefaultMeasurer(&measurer);
        basBase::gsAppTitle = "HX60KW";
        fdHX6::settings().gvNoBy = "A";
        fdHX6::settings().gsSlipFooter = "謝謝光臨";
        kp("OPrinter", "OrderPrinter");
        kp("KPrinter", "KitchenPrinter");
        kp("BPrinter", "BarPrinter");
    }
    ~Env() {
        db.reset();
        platform::setPrinterCatalog(nullptr);
        platform::setDefaultMeasurer(nullptr);
    }
    static void kp(const QString& key, const QString& value) {
        platform::SettingsStore::save("HX6", "KP", key, value);
    }
    // Texts of the message boxes shown so far.
    QStringList boxes() const {
        QStringList out;
        for (const auto& b : folder.ui.boxes) out << b.text;
        return out;
    }
};

// Runs check once the form's modal preview is up, then closes it.
inline void whenShown(frmTM88II& form, std::function<void()> check) {
    dlgtest::whenShown(&form, [&form, check] {
        check();
        form.close();
    });
}

// The framed documents' order: 24 items of table A12-2 over the kitchen (PK) and bar (PB) ports,
// with price captions, add-ons, complimentary items and remarks, enough for two framed pages.
inline void FramedOrder(Env& env) {
    env.db->header("A12-2", {{"ServID", "王小明"}, {"CustTotal", 6}});
    const char* dishes[] = {"紅燒牛肉麵", "宮保雞丁", "麻婆豆腐", "蒜泥白肉", "清蒸鱸魚", "炒青菜"};
    for (int i = 0; i < 24; ++i) {
        QVariantMap cols{{"KPort", i % 5 == 4 ? "PB" : "PK"}};
        if (i % 6 == 1) cols.insert("PriceCap", "大");
        if (i % 7 == 3) cols.insert({{"ItemType", "A1"}});
        if (i % 8 == 5) cols.insert({{"DelMark", "F"}, {"Amt", 0}});
        if (i % 9 == 2) cols.insert("Remark", "少辣;不要香菜");
        env.db->item("A12-2", "18:42:10",
                     QString::fromUtf8(dishes[i % 6]) + (i >= 6 ? QString::number(i / 6) : QString()), cols);
    }
}

// The roll documents' printers: an 80 mm roll on every printer, the take-away and pack printers
// among them, every batch listed with its total, the business day 2025/03/10.
inline void RollPrinters(Env& env) {
    env.catalog.printers.push_back({"ToGoPrinter"});
    env.catalog.printers.push_back({"PackPrinter"});
    for (auto& p : env.catalog.printers) p.paper = QSizeF(4536, 11000);  // an 80 mm roll
    Env::kp("ToGoPrinter", "ToGoPrinter");
    Env::kp("PackPrinter", "PackPrinter");
    Env::kp("chkPrintOrderListAll", "Y");
    Env::kp("chkPrintOrderTotal", "Y");
    fdHX6::settings().gsOPDate = "2025/03/10";
}

// The roll documents' shared order: on the roll printers, with the table printed again, joined
// tables A12/A13/B02 with two batches of items.
inline void RollOrder(Env& env) {
    RollPrinters(env);
    Env::kp("chkPrintTableAgain", "Y");
    fdHX6::settings().gsSlipFooter = "謝謝光臨 歡迎再度蒞臨";

    env.db->header("A12-1", {{"TblName", "A12"}, {"Remark", "桌數:3"}, {"CustTotal", 11}})
        .header("A13-1", {{"TblName", "A13"}, {"Remark", "同:A12"}, {"AreaNo", "1"}, {"TblNo", 13}})
        .header("B02-1", {{"TblName", "B02"}, {"Remark", "同:A12"}, {"AreaNo", "2"}, {"TblNo", 2}})
        .item("A12-1", "18:20:00", "紅燒牛肉麵", {{"Qty", 2}, {"Amt", 360}, {"OrderUserID", "王小明"}})
        .item("A12-1", "18:20:00", "加麵", {{"ItemType", "A1"}, {"Amt", 20}})
        .item("A12-1", "18:20:00", "宮保雞丁",
              {{"PriceCap", "大"}, {"Amt", 280}, {"Remark", "少辣;不要花生"}})
        .item("A12-1", "18:20:00", "------")
        .item("A12-1", "18:20:00", "商業午餐-.")
        .item("A12-1", "18:42:10", "麻婆豆腐", {{"Amt", 160}})
        .item("A12-1", "18:42:10", "酸梅湯", {{"DelMark", "F"}, {"Amt", 0}, {"ServType", "外帶"}})
        .item("A12-1", "18:42:10", "炒青菜", {{"Amt", 120}, {"ServType", "外帶"}});
}

// A delivery order of one batch for the pack slip, with the customer's address block.
inline void PackOrder(Env& env) {
    env.db->param("PrintPackAddr", "Y")
        .customer("林小姐",
                  {{"Tel1", "02-2345-6789"}, {"BillAddr1", "台北市和平東路一段100號"}, {"BillAddr2", "3樓"}})
        .header("林小姐-1", {{"AreaNo", "92"}, {"TblNo", 0}, {"CustTotal", 1}})
        .item("林小姐-1", "18:50:00", "排骨便當", {{"Qty", 2}, {"Amt", 220}})
        .item("林小姐-1", "18:50:00", "滷蛋", {{"ItemType", "A1"}, {"Amt", 15}, {"Remark", "切半"}})
        .item("林小姐-1", "18:50:00", "不要辣", {{"ItemType", "T1"}, {"Amt", 0}});
}

}  // namespace sliptest
