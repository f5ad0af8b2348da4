// Every paper document of the receipt-printer forms laid out with the installed fonts and put
// through the paper check (no figure split, nothing cut, nothing on a line it does not belong to,
// nothing off the paper; with HX_SHOTS set to a folder each is written there as a PDF):
// - documents: a busy store's data: an 11-digit check number, item amounts and every total at
//   99,999,999 (and a deduction of -99,999,999), quantities of three digits, 0.5, 12.5 and 1000,
//   long item names, long names of servers and customers; there no figure is drawn under 7 points;
// - sweep: a seeded sweep of store data, every figure column filled from its domain's extremes
//   and a random spread (SweepValues): amounts to ±999,999,999.99, quantities 0.5 to 9999, check
//   numbers of 9 to 14 digits, one to twenty invoices with their card types, one to three merged
//   tables, texts at their longest;
// - a busy store of a third shape: a check of forty items over two tables, twenty invoices and
//   three payment parts, a 15-digit check number, quantities 0.001, 99999 and -12.5, names of
//   letters and digits without a blank, remarks holding times and amounts, a footer ending in a
//   phone number; the open order, the pack slip and the number slip of the same store;
// - a fourth shape: names holding a date, an address, floors and portions (figures chained by their
//   wide units), a market price, remarks of a date, a time and a phone with its extension,
//   quantities -0.001 and 9999.999, 9999.999 on the table list: every figure at its floor;
// - footers: the store's footer at its longest on every document that prints it, whole or ended
//   between two pieces with "…";
// - fixed-place texts: the store's name, table, staff, customer, address and phone at forty
//   full-width characters, each in its room beside the next text.
#include <functional>

#include "SlipTest.h"
#include "base/FigureText.h"
#include "platform/Figures.h"
#include "receipt_printing/frmWP4X8.h"
#include "support/PaperCheck.h"

using namespace sliptest;
using testsupport::SweepValues;

namespace {

const QString kCheckNo = QStringLiteral("25030910001");
constexpr double kMax = 99999999;
const char* const kDishes[] = {"招牌紅燒牛肉麵加大碗加蛋加麵", "宮保雞丁", "麻婆豆腐", "清蒸鱸魚"};
const QString kBatch = QStringLiteral("18:42:10");
// The sweep's seed: the same store data on every run.
constexpr quint32 kSeed = 20250310;
constexpr int kSweepCases = SweepValues::kEdgeCases + 8;

// The printers of the paper documents: 80 mm rolls (RollPrinters), one framed check page, the
// check roll and the 4x8 slip; the amount due on the roll check.
void SlipPrinters(Env& env) {
    RollPrinters(env);
    env.catalog.printers.push_back({"CheckPrinter", QSizeF(4536, 8700)});
    env.catalog.printers.push_back({"RollPrinter", QSizeF(4536, 30000)});
    env.catalog.printers.push_back({"Slip4X8", QSizeF(5760, 11520)});
    Env::kp("chkPrintSalesTotal", "Y");
    env.db->param("PrintPackAddr", "Y");
    env.db->msg("PrintKB_OK", "出菜單列印完成");
}

// What the documents print: the check, the open order (its batch kBatch), the delivery customer
// of the pack slip, and the callers' arguments of the number slip and the table list.
struct SlipArgs {
    QString checkNo, order, customer, toGoName;
    int toGoSeq = 0;
    QString dish, tblList;
};

struct SlipDoc {
    QString name;
    bool wp4x8;  // laid out by the 4x8 form (else by the receipt-printer form)
    std::function<bool()> print;
};

std::vector<SlipDoc> SlipDocs(frmTM88II& tm, frmWP4X8& wp, const SlipArgs& a) {
    const auto orderPrinter = [](const char* name) { Env::kp("OPrinter", name); };
    return {
        {"framed_check", false, [&] { return tm.PrintCheck("CheckPrinter", a.checkNo, false); }},
        {"roll_check", false, [&] { return tm.PrintCheckS1("RollPrinter", a.checkNo, false); }},
        {"wp4x8_check", true, [&] { return wp.PrintCheck("Slip4X8", a.checkNo, false); }},
        {"order_slip", false,
         [&] {
             orderPrinter("OrderPrinter");
             return tm.PrintOrder(a.order, kBatch, false);
         }},
        {"kitchen_ticket", false, [&] { return tm.PrintKB(a.order, kBatch, "PK", false); }},
        {"roll_slip", false,
         [&] {
             orderPrinter("OrderPrinter");
             return tm.PrintOrderS1(a.order, kBatch, false);
         }},
        {"reprint", false,
         [&] {
             orderPrinter("OrderPrinter");
             return tm.RePrintOrder(a.order, "2025/03/10");
         }},
        {"number_slip", false, [&] { return tm.PrintToGo(a.toGoName, a.toGoSeq, "18:45:30", false); }},
        {"pack_slip", false, [&] { return tm.PrintPack(a.customer, 1, kBatch, false); }},
        {"table_list", false, [&] { return tm.PrintTblList("OrderPrinter", a.dish, a.tblList); }},
        {"wp4x8_order", true,
         [&] {
             orderPrinter("Slip4X8");
             return wp.PrintOrder(a.order, kBatch, false);
         }},
    };
}

// The checks among the documents.
const QStringList kChecks{"framed_check", "roll_check", "wp4x8_check"};

// Prints every document (or those named in only); the faults of each (the paper check's, and
// more's where given), named after it (prefix and the document's name).
QStringList PrintAndCheck(const SlipArgs& args, const QString& prefix, double minFigurePoints,
                          const QStringList& only = {},
                          const std::function<QStringList(const platform::PrintDoc&)>& more = {}) {
    frmTM88II tm;
    frmWP4X8 wp;
    QStringList faults;
    for (const SlipDoc& d : SlipDocs(tm, wp, args)) {
        if (!only.isEmpty() && !only.contains(d.name)) continue;
        const QString name = prefix + d.name;
        if (!d.print()) {
            faults << name + ": not printed";
            continue;
        }
        const platform::PrintControl& vsp = d.wp4x8 ? *wp.vsp : *tm.vsp;
        if (!testsupport::SavePaperShot(vsp, name)) faults << name + ": no picture written";
        for (const QString& f :
             testsupport::PaperFaults(vsp.document()) + testsupport::FigureFloorFaults(vsp.document()))
            faults << name + ": " + f;
        // the unit stays with its amount (the paper check sees the figure whole without it)
        for (const platform::PrintPage& p : vsp.document().pages)
            for (const platform::PrintItem& it : p.items)
                if (it.kind == platform::PrintItem::Text && it.text.trimmed() == "元")
                    faults << name + QString(": 元 on a line of its own at (%1, %2)").arg(it.x).arg(it.y);
        if (minFigurePoints > 0)
            for (const QString& f : testsupport::SmallFigures(vsp.document(), minFigurePoints))
                faults << name + ": " + f;
        if (more)
            for (const QString& f : more(vsp.document())) faults << name + ": " + f;
    }
    return faults;
}

// The texts of a document, each paragraph on a line of its own: the lines the layout broke a text
// into joined again (the blank dropped at a break put back).
QString Paragraphs(const platform::PrintDoc& doc) {
    QString out;
    for (const platform::PrintPage& p : doc.pages)
        for (const platform::PrintItem& it : p.items) {
            if (it.kind != platform::PrintItem::Text) continue;
            out += it.text;
            if (!(it.wrap & platform::PrintItem::WrapBelow))
                out += '\n';
            else if (it.wrap & platform::PrintItem::WrapAtBlank)
                out += ' ';
        }
    return out;
}

// How a document prints the store's footer wrong: not at all, or a start of it ended with "…"
// inside a figure or a word.
QStringList FooterFaults(const platform::PrintDoc& doc, const QString& footer) {
    const QString all = Paragraphs(doc);
    QStringList faults;
    // whole (the marks of the layout's breaks reach the 64th line of a paragraph)
    bool printed = QString(all).remove('\n').contains(footer);
    for (const QString& p : all.split('\n')) {
        if (!p.endsWith(QStringLiteral("…"))) continue;
        const QString kept = p.chopped(1).trimmed();
        if (kept.isEmpty() || !footer.startsWith(kept)) continue;
        printed = true;
        const QChar last = kept.back(), next = footer.at(kept.size());
        const auto narrow = [](QChar c) {
            return !c.isSpace() && !platform::FixedAdvanceMeasurer::isWide(c);
        };
        if (platform::breaksFigure(footer, kept.size()) || (narrow(last) && narrow(next)))
            faults << QStringLiteral("footer ended inside a figure or a word: \"%1\"").arg(p.right(20));
    }
    if (!printed) faults << QStringLiteral("footer neither whole nor ended with …");
    return faults;
}

// ---- the third shape's store data

const QString kThirdCheckNo = QStringLiteral("241231700000001");
// Names of letters and digits without a blank, and remarks holding times, amounts and counts.
const QStringList kThirdNames{
    "Tallmoor330mlx24Can(PromoPack)", "Sirloin 200g", "紅燒牛肉麵", "OolongTea500mlx12",
    "招牌紅燒牛肉麵加大碗加蛋加麵",   "Lager 5%"};
const QStringList kThirdRemarks{
    "", "請於出餐時間之前12:30送達", "No Ice 2杯", "", "加價50元", "少辣;18:45上菜"};
const double kThirdQuantities[] = {0.001, 99999, -12.5, 1, 2, 0.5};
const double kThirdAmounts[] = {0.1, 99999999.99, -999999.5, 1234567, 88, -12.5};

// The third shape's check and its open order: forty items over the tables A12-1 and A15-1 (the
// first's items in the batch of the slips), every price caption, complimentary items among them,
// a deduction; twenty invoices; cash, a card and a voucher.
QString ThirdShapeCheck(Env& env) {
    env.db->code("PayType", "1", "信用卡").code("PayType", "3", "禮券");
    env.db->check(kThirdCheckNo, {{"BillTime", "20:10:00"},
                                  {"PayType", "X"},
                                  {"OrderAmt", 999999999.99},
                                  {"Service", 99999999.99},
                                  {"Discount", 12.5},
                                  {"Tax", 0.001},
                                  {"DeductAmt", -999999999.99},
                                  {"CheckAmt", 999999999.99},
                                  {"CashAmt", 333333333.33},
                                  {"PayAmt1", 333333333.33},
                                  {"PayAmt3", 333333333.33},
                                  {"CustTotal", 99999},
                                  {"CustNo", kThirdCheckNo},
                                  {"VIPNo", kThirdCheckNo},
                                  {"ServID", "王小明大師傅"},
                                  {"UserID", "林美華大掌櫃"}});
    for (int i = 0; i < 20; ++i)
        env.db->row("INVOICE",
                    {{"CheckNo", kThirdCheckNo},
                     {"InvNo", QString("%1%2%3").arg(QChar('A' + i)).arg(QChar('Z' - i)).arg(99999980 + i)},
                     {"CardType", i % 2 ? "VEXA" : "MONTAR"},
                     {"DelMark", ""}});
    env.db->header("A12-1", {{"CheckNo", kThirdCheckNo}, {"CustTotal", 99999}, {"ServID", "王小明大師傅"}});
    env.db->header("A15-1", {{"CheckNo", kThirdCheckNo}, {"CustTotal", 99999}});
    for (int i = 0; i < 40; ++i) {
        const size_t k = static_cast<size_t>(i) % std::size(kThirdQuantities);
        QVariantMap cols{{"Price", std::abs(kThirdAmounts[(k + 1) % std::size(kThirdAmounts)])},
                         {"Qty", kThirdQuantities[k]},
                         {"Amt", kThirdAmounts[k]},
                         {"ItemType", i % 7 == 3 ? "A1" : "S1"},
                         {"PriceCap", i % 5 == 1 ? "特大" : ""},
                         {"Remark", kThirdRemarks[static_cast<qsizetype>(i) % kThirdRemarks.size()]},
                         {"KPort", i % 3 == 2 ? "PB" : "PK"},
                         {"RefCheckNo", kThirdCheckNo}};
        if (i % 11 == 10) cols.insert({{"DelMark", "F"}, {"Amt", 0}});  // complimentary
        env.db->item(i < 20 ? "A12-1" : "A15-1", kBatch,
                     kThirdNames[static_cast<qsizetype>(i) % kThirdNames.size()], cols);
    }
    env.db->item("A15-1", kBatch, "折價券",
                 {{"Price", -999999999.99},
                  {"Amt", -999999999.99},
                  {"Remark", "券A01 12/31前"},
                  {"RefCheckNo", kThirdCheckNo}});
    return kThirdCheckNo;
}

// The third shape's delivery customer: a phone with an extension, an address of forty characters.
QString ThirdShapeCustomer(Env& env) {
    env.db->customer("林小姐",
                     {{"Tel1", "(02)2345-6789#123"},
                      {"BillAddr1", "台北市大安區和平東路一段100巷20弄3號之1 12樓之3 B棟管理室代收"},
                      {"BillAddr2", "No.100, Aly. 20, Ln. 3, Sec. 1"}});
    env.db->header("林小姐-1", {{"AreaNo", "92"}, {"TblNo", 0}, {"CustTotal", 99999}});
    for (int i = 0; i < 6; ++i)
        env.db->item("林小姐-1", kBatch, kThirdNames[i],
                     {{"Qty", kThirdQuantities[i]}, {"Amt", kThirdAmounts[i]}, {"Remark", kThirdRemarks[i]}});
    return "林小姐";
}

// ---- the fourth shape's store data

const QString kFourthCheckNo = QStringLiteral("261231700000004");
// Names holding a date, an address, a list of floors and of portions; a market price; a word of
// letters beside Chinese; remarks of a date, a time and a phone with its extension.
const QStringList kFourthNames{"年菜預購2026年1月28日取貨",
                               "台北市中山北路2段100號5樓之3",
                               "1樓2樓3樓4樓5樓6樓",
                               "辣1份2份3份",
                               "活龍蝦",
                               "台灣啤酒Premium"};
const QStringList kFourthRemarks{
    "2026/12/31 23:59前送達02-2345-6789#1234", "", "1樓2樓3樓4樓5樓6樓", "", "年菜預購2026年1月28日取貨",
    "客人e-mail:wang.da-ming@example.com"};
const double kFourthQuantities[] = {-0.001, 9999.999, -12.5, 1, 0.5, 99999};
const double kFourthAmounts[] = {999999999.99, -0.001, -999999999.99, 1234567, 88, -12.5};

// The fourth shape's check, its open order and its delivery customer: twelve items over the
// tables A12-1 and A15-1 (the first's items in the batch of the slips), market prices among them.
QString FourthShape(Env& env) {
    env.db->check(kFourthCheckNo, {{"BillTime", "20:10:00"},
                                   {"PayType", "1"},
                                   {"OrderAmt", 999999999.99},
                                   {"CheckAmt", 999999999.99},
                                   {"PayAmt1", 999999999.99},
                                   {"CustTotal", 99999},
                                   {"ServID", "王小明大師傅"},
                                   {"UserID", "林美華大掌櫃"}});
    env.db->code("PayType", "1", "信用卡");
    env.db->header("A12-1", {{"CheckNo", kFourthCheckNo}, {"CustTotal", 99999}, {"ServID", "王小明大師傅"}});
    env.db->header("A15-1", {{"CheckNo", kFourthCheckNo}, {"CustTotal", 99999}});
    for (int i = 0; i < 12; ++i) {
        const qsizetype k = i % kFourthNames.size();
        const bool market = k == 4;
        env.db->item(i < 6 ? "A12-1" : "A15-1", kBatch, kFourthNames[k],
                     {{"Price", market ? 999999999.99 : 88},
                      {"Qty", kFourthQuantities[k]},
                      {"Amt", kFourthAmounts[k]},
                      {"PriceCap", market ? "時價" : ""},
                      {"Remark", kFourthRemarks[(k + i / 6) % kFourthRemarks.size()]},
                      {"KPort", "PK"},
                      {"RefCheckNo", kFourthCheckNo}});
    }
    env.db->customer("王大明", {{"Tel1", "02-2345-6789#1234"}, {"BillAddr1", kFourthNames[1]}});
    env.db->header("王大明-1", {{"AreaNo", "92"}, {"TblNo", 0}, {"CustTotal", 99999}});
    for (int i = 0; i < 6; ++i)
        env.db->item(
            "王大明-1", kBatch, kFourthNames[i],
            {{"Qty", kFourthQuantities[i]}, {"Amt", kFourthAmounts[i]}, {"Remark", kFourthRemarks[i]}});
    return kFourthCheckNo;
}

// ---- the sweep's store data

// A table key of the sweep: a table name and the order's number at that table.
QString SweepTable(SweepValues& v) {
    return v.text(SweepValues::kTable) + "-" + QString::number(v.count(999));
}

QString SweepPriceCap(SweepValues& v) {
    return v.atEdge() ? v.text(SweepValues::kPriceCap)
                      : v.pick({"", "", "大", "特大", "時價", v.text(SweepValues::kPriceCap)});
}

// One item row of the sweep: every figure from its domain, a type, caption and service of its own.
QVariantMap SweepItem(SweepValues& v) {
    QVariantMap cols{{"Price", v.amount()},
                     {"Qty", v.quantity()},
                     {"Amt", v.amount()},
                     {"TypeNo", v.pick({"1", "1", "100"}).toInt()},
                     {"ItemType", v.pick({"S1", "S1", "S2", "A1", "T1", "ND"})},
                     {"PriceCap", SweepPriceCap(v)},
                     {"ServType", v.pick({"", "", "外帶"})},
                     {"Remark", v.pick({"", v.text(SweepValues::kItemName)})},
                     {"KPort", v.pick({"PK", "PK", "PB"})},
                     {"OrderUserID", v.text(SweepValues::kPerson)}};
    if (v.below(6) == 0) cols.insert({{"DelMark", "F"}, {"Amt", 0}});  // complimentary
    return cols;
}

// The check of the sweep: one to three merged tables with their items and a deduction, a bill at
// the case's figures, paid by a pay type named by the code table, one to twenty invoices.
QString SweepCheck(Env& env, SweepValues& v) {
    const QString checkNo = v.checkNo();
    const bool paid = v.atEdge() || v.below(4);
    env.db->code("PayType", "1", "信用卡").code("PayType", "2", "國民旅遊卡").code("PayType", "3", "禮券");
    env.db->code("PayType", "4", "點數");
    const QString vip = v.below(2) ? QString() : v.checkNo();
    if (!vip.isEmpty()) env.db->customer(v.text(SweepValues::kPerson), {{"CustNo", vip}});
    env.db->check(checkNo, {{"BillTime", paid ? "20:10:00" : ""},
                            {"PayType", v.atEdge() ? "1" : v.pick({"1", "2", "X", "", "9"})},
                            {"OrderAmt", v.amount()},
                            {"Service", v.amount()},
                            {"Discount", v.amount()},
                            {"Tax", v.amount()},
                            {"DeductAmt", v.amount()},
                            {"CheckAmt", v.amount()},
                            {"CashAmt", v.amount()},
                            {"PayAmt1", v.amount()},
                            {"PayAmt2", v.amount()},
                            {"PayAmt3", v.amount()},
                            {"PayAmt4", v.amount()},
                            {"CustTotal", v.count(9999)},
                            {"CustNo", v.pick({"", v.checkNo()})},
                            {"VIPNo", vip},
                            {"Remark", v.text(SweepValues::kPerson)},
                            {"ServID", v.text(SweepValues::kPerson)},
                            {"UserID", v.text(SweepValues::kPerson)}});
    const int invoices = v.atEdge() && v.below(2) ? 1 : v.count(20);
    for (int i = 0; i < invoices; ++i)
        env.db->row("INVOICE", {{"CheckNo", checkNo},
                                {"InvNo", QString("AB%1").arg(10000000 + v.below(89999999))},
                                {"CardType", v.pick({"VEXA", "MONTAR", "JEO", "UNIPA", "AQ"})},
                                {"DelMark", ""}});
    const int tables = v.count(3);
    for (int t = 0; t < tables; ++t) {
        const QString orderPID = SweepTable(v);
        env.db->header(orderPID, {{"CheckNo", checkNo}, {"CustTotal", v.count(9999)}});
        const int items = v.count(4);
        for (int i = 0; i < items; ++i) {
            QVariantMap cols = SweepItem(v);
            cols.insert("RefCheckNo", checkNo);
            cols.insert("CustTotal", v.count(9999));
            env.db->item(orderPID, kBatch, v.text(SweepValues::kItemName), cols);
        }
        const double off = -std::abs(v.amount());
        env.db->item(orderPID, kBatch, "折價券",
                     {{"Price", off},
                      {"Amt", off},
                      {"Remark", v.text(SweepValues::kPerson)},
                      {"RefCheckNo", checkNo}});
    }
    return checkNo;
}

// The open order of the slips: joined tables, one batch of items at the case's figures.
QString SweepOrder(Env& env, SweepValues& v) {
    const QString orderPID = SweepTable(v);
    const QString tblName = orderPID.section('-', 0, 0);
    const int joined = v.count(3) - 1;
    env.db->header(orderPID, {{"CustTotal", v.count(9999)},
                              {"Remark", joined ? "桌數:" + QString::number(joined + 1) : QString()},
                              {"ServID", v.text(SweepValues::kPerson)},
                              {"UserID", v.text(SweepValues::kPerson)}});
    for (int j = 0; j < joined; ++j) {
        const QString member = SweepTable(v);
        env.db->header(member, {{"Remark", "同:" + tblName}, {"TblNo", 2 + j}});
    }
    const int items = v.count(6);
    for (int i = 0; i < items; ++i)
        env.db->item(orderPID, kBatch, v.text(SweepValues::kItemName), SweepItem(v));
    return orderPID;
}

// The delivery order of the pack slip and its customer.
QString SweepCustomer(Env& env, SweepValues& v) {
    const QString name = v.text(SweepValues::kPerson);
    env.db->customer(name, {{"Tel1", "02-2345-6789"},
                            {"BillAddr1", v.text(SweepValues::kItemName)},
                            {"BillAddr2", v.text(SweepValues::kItemName)}});
    env.db->header(name + "-1", {{"AreaNo", "92"}, {"TblNo", 0}, {"CustTotal", v.count(9999)}});
    const int items = v.count(6);
    for (int i = 0; i < items; ++i)
        env.db->item(name + "-1", kBatch, v.text(SweepValues::kItemName), SweepItem(v));
    return name;
}

// The caller's table list: one to twelve tables waiting for the dish, take-aways among them.
QString SweepTblList(SweepValues& v) {
    QString out;
    const int n = v.count(12);
    for (int i = 0; i < n; ++i) {
        const QString table =
            v.below(2) ? "外帶-" + QString::number(v.atEdge() ? 999999 : v.count(999999)) : SweepTable(v);
        out += table + "|" + basBase::PlainNumber(v.quantity()) + "|K" + QString::number(v.count(99)) +
               "|18:45;";
    }
    return out;
}

}  // namespace

class tst_busyslips : public QObject {
    Q_OBJECT

    void item(Env& env, const QString& orderPID, const QString& name, QVariantMap cols) {
        cols.insert("RefCheckNo", kCheckNo);
        env.db->item(orderPID, "18:42:10", name, cols);
    }

    // A check of two merged tables, every total at amount (at its largest by default).
    void busyCheck(Env& env, double amount = kMax) {
        env.db->check(kCheckNo, {{"BillTime", "20:10:00"},
                                 {"PayType", "1"},
                                 {"OrderAmt", amount},
                                 {"Service", amount},
                                 {"Discount", amount},
                                 {"Tax", amount},
                                 {"DeductAmt", amount},
                                 {"CheckAmt", amount},
                                 {"CashAmt", amount},
                                 {"PayAmt1", amount},
                                 {"CustTotal", 999},
                                 {"ServID", "王小明大師傅"},
                                 {"UserID", "林美華大掌櫃"}});
        env.db->code("PayType", "1", "信用卡");
        env.db->header("A12-2", {{"CheckNo", kCheckNo}, {"CustTotal", 999}});
        env.db->header("A15-1", {{"CheckNo", kCheckNo}, {"CustTotal", 999}});
        for (int i = 0; i < 8; ++i)
            item(env, i < 5 ? "A12-2" : "A15-1", QString::fromUtf8(kDishes[i % 4]),
                 {{"Price", kMax}, {"Qty", 999}, {"Amt", kMax}, {"PriceCap", i % 2 ? "特大" : ""}});
        item(env, "A15-1", "折價券", {{"Price", -kMax}, {"Amt", -kMax}, {"Remark", "券A01"}});
        for (double qty : {0.5, 12.5, 1000.0})
            item(env, "A15-1", "白飯", {{"Price", 10}, {"Qty", qty}, {"Amt", 10 * qty}});
    }

    // An open order of one batch at its largest: its amounts add up to 99,999,999.
    void busyOrder(Env& env, const QString& orderPID, QVariantMap head = {}) {
        head.insert({{"CustTotal", 999}, {"ServID", "王小明大師傅"}, {"UserID", "林美華大掌櫃"}});
        env.db->header(orderPID, head);
        for (int i = 0; i < 6; ++i)
            env.db->item(orderPID, "18:42:10", QString::fromUtf8(kDishes[i % 4]),
                         {{"Price", i ? 1 : kMax - 5},
                          {"Qty", 99},
                          {"Amt", i ? 1 : kMax - 5},
                          {"PriceCap", i % 2 ? "特大" : ""},
                          {"KPort", i % 3 == 2 ? "PB" : "PK"},
                          {"Remark", i % 3 ? "" : "少辣;不要香菜"}});
        for (double qty : {0.5, 12.5, 1000.0})
            env.db->item(orderPID, "18:42:10", "白飯", {{"Price", 0}, {"Qty", qty}, {"Amt", 0}});
    }

    // The busy store with its footer: the check and the open order at their largest, a to-go
    // customer's order; the arguments of its documents, the table list tblList.
    SlipArgs BusyStore(Env& env, const QString& footer, const QString& tblList) {
        SlipPrinters(env);
        basBase::gsCustName = "好味餐廳 信義旗艦店";
        fdHX6::settings().gsSlipFooter = footer;
        busyCheck(env);
        busyOrder(env, "A12-1");
        env.db->customer("林小姐", {{"Tel1", "02-2345-6789"}, {"BillAddr1", "台北市和平東路一段100號"}});
        busyOrder(env, "林小姐-1", QVariantMap{{"AreaNo", "92"}, {"TblNo", 0}});
        return {kCheckNo, "A12-1", "林小姐", "外帶", 99999, "招牌紅燒牛肉麵加大碗加蛋加麵", tblList};
    }

    static double fontSizeOf(const platform::PrintDoc& d, const QString& text) {
        for (const platform::PrintPage& p : d.pages)
            for (const platform::PrintItem& it : p.items)
                if (it.kind == platform::PrintItem::Text && it.text == text)
                    return d.fonts[size_t(it.font)].size;
        return -1;
    }

    static void report(const QStringList& faults) {
        for (const QString& f : faults) qWarning().noquote() << f;
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + " faults, listed above"));
    }

  private slots:
    void documents() {
        Env env(true);
        const SlipArgs args = BusyStore(env, "謝謝光臨 歡迎再度蒞臨",
                                        "A12-1|999|K01|18:20;外帶-99999|999|K02|18:45;A13-1|12.5|K03|18:50;");
        report(PrintAndCheck(args, "busy_", 7));
    }

    // The checks of one large bill (a month's takings of a store) and of a large refund: every
    // total whole with its 元, no figure under 7 points.
    void checkTotals_data() {
        QTest::addColumn<double>("amount");
        QTest::newRow("100,000,000") << 100000000.0;
        QTest::newRow("-9,999,999") << -9999999.0;
    }
    void checkTotals() {
        QFETCH(double, amount);
        Env env(true);
        SlipPrinters(env);
        basBase::gsCustName = "好味餐廳 信義旗艦店";
        busyCheck(env, amount);
        SlipArgs args;
        args.checkNo = kCheckNo;
        report(PrintAndCheck(args, QString("total%1_").arg(amount, 0, 'f', 0), 7, kChecks));
    }

    // A quantity of four characters prints at the size of its row on the checks and the reprint,
    // beside the largest amount: the amount is what gets drawn smaller, as far as it still reads
    // (7 points and two thirds of the row's); beyond that it takes its room from the name.
    void quantityKeepsItsSize_data() {
        QTest::addColumn<QString>("document");
        QTest::addColumn<double>("points");  // of the item rows
        QTest::addColumn<QString>("amount");
        QTest::newRow("framed check") << "framed_check" << 11.0 << "-1,000,000,000";
        QTest::newRow("roll check") << "roll_check" << 13.0 << "-999999999.99";
        QTest::newRow("reprint") << "reprint" << 13.0 << "-999999999.99";
        QTest::newRow("4x8 check") << "wp4x8_check" << 11.0 << "-999999999.99";
    }
    void quantityKeepsItsSize() {
        QFETCH(QString, document);
        QFETCH(double, points);
        QFETCH(QString, amount);
        Env env(true);
        SlipPrinters(env);
        env.db->check(kCheckNo);
        env.db->header("A12-1", {{"CheckNo", kCheckNo}});
        const QStringList quantities{"12.5", "1000", "9999", "-1.5"};
        for (const QString& q : quantities)
            item(env, "A12-1", "牛肉麵" + q,
                 {{"Qty", q.toDouble()}, {"Price", -999999999.99}, {"Amt", -999999999.99}});
        frmTM88II tm;
        frmWP4X8 wp;
        SlipArgs args;
        args.checkNo = kCheckNo;
        args.order = "A12-1";
        for (const SlipDoc& d : SlipDocs(tm, wp, args)) {
            if (d.name != document) continue;
            QVERIFY(d.print());
            const platform::PrintDoc& doc = (d.wp4x8 ? *wp.vsp : *tm.vsp).document();
            for (const QString& q : quantities) {
                QVERIFY2(!find(doc, q).isEmpty(), qPrintable(q));
                QCOMPARE(fontSizeOf(doc, q), points);
            }
            QVERIFY2(!find(doc, amount).isEmpty(), qPrintable(amount));
            const double size = fontSizeOf(doc, amount);
            QVERIFY2(size >= std::max(7.0, points * 2 / 3) && size <= points,
                     qPrintable(QString::number(size)));
        }
    }

    // On the table list the tables' names give a quantity the room they have beyond their heading
    // and their own figures: beside short names 9999.999 reads near its row's 12 points, not at the
    // floor's 8 that the codes' and the times' columns alone would leave it.
    void tableListQuantityTakesTheNamesRoom() {
        Env env(true);
        SlipPrinters(env);
        frmTM88II tm;
        QVERIFY(tm.PrintTblList("OrderPrinter", "湯", "A1|9999.999|K01|12:30;B2|1|K02|12:35;"));
        const platform::PrintDoc& doc = tm.vsp->document();
        QVERIFY(!find(doc, "9999.999").isEmpty());
        const double size = fontSizeOf(doc, "9999.999");
        QVERIFY2(size >= 11 && size <= 12, qPrintable(QString::number(size)));
        report(testsupport::PaperFaults(doc) + testsupport::FigureFloorFaults(doc));
    }

    // The busy store of the third shape, its items listed one by one and grouped.
    void thirdShape_data() { switchRows("grouped", "items one by one", "grouped"); }
    void thirdShape() {
        QFETCH(bool, grouped);
        Env env(true);
        SlipPrinters(env);
        basBase::gsCustName = "好味餐廳 信義旗艦店";
        fdHX6::settings().gsSlipFooter = "謝謝光臨 歡迎再度蒞臨 客服專線0800-123-456";
        fdHX6::settings().gvGroupCheckItems = grouped ? "Y" : "N";
        fdHX6::settings().gvUseCardType = "Y";
        Env::kp("chkCheckInvNo", "Y");
        Env::kp("chkPrintVIPName", "Y");
        env.db->customer("林美華", {{"CustNo", kThirdCheckNo}});
        SlipArgs args;
        args.checkNo = ThirdShapeCheck(env);
        args.order = "A12-1";
        args.customer = ThirdShapeCustomer(env);
        args.toGoName = "外帶";
        args.toGoSeq = 99999;
        args.dish = kThirdNames[0];
        args.tblList = "A12-1|0.001|K01|12:30;外帶-99999|99999|K02|18:45;A15-1|-12.5|K03|18:50;";
        report(PrintAndCheck(args, grouped ? "third_grouped_" : "third_", 0));
    }

    // The busy store of the fourth shape: every figure of its dated, address and list names and of
    // its remarks reads (7 points and two thirds of its row's size) on every document, a chain of
    // figures broken between them, a word of letters whole.
    void fourthShape_data() { switchRows("grouped", "items one by one", "grouped"); }
    void fourthShape() {
        QFETCH(bool, grouped);
        Env env(true);
        SlipPrinters(env);
        basBase::gsCustName = "好味餐廳 信義旗艦店";
        fdHX6::settings().gsSlipFooter = "謝謝光臨 年菜預購2026年1月28日取貨 客服專線02-2345-6789#1234";
        fdHX6::settings().gvGroupCheckItems = grouped ? "Y" : "N";
        SlipArgs args;
        args.checkNo = FourthShape(env);
        args.order = "A12-1";
        args.customer = "王大明";
        args.toGoName = "外帶";
        args.toGoSeq = 99999;
        args.dish = kFourthNames[0];
        args.tblList = "A12-1|9999.999|K01|12:30;外帶-999999|-0.001|K02|18:45;A15-1|-12.5|K03|18:50;";
        // a word of letters behind Chinese goes whole to the next line, as on the port
        const auto wordWhole = [](const platform::PrintDoc& doc) {
            QStringList faults;
            for (const platform::PrintPage& p : doc.pages)
                for (const platform::PrintItem& it : p.items)
                    if (it.kind == platform::PrintItem::Text && it.text.contains("Prem") &&
                        !it.text.contains("Premium"))
                        faults << QStringLiteral("the word Premium broken: \"%1\"").arg(it.text);
            return faults;
        };
        report(PrintAndCheck(args, grouped ? "fourth_grouped_" : "fourth_", 0, {}, wordWhole));
    }

    // The store's footer, however long, on every document: whole, or (where a framed form cannot
    // hold it at 7 points) ended between two pieces with "…": a phone or a business number at the
    // end, a long footer, a footer of words, a footer of two thousand characters.
    void footers_data() {
        QTest::addColumn<QString>("footer");
        QString cjk;
        for (int i = 0; i < 400; ++i) cjk += QChar(0x4E00 + i % 200);
        QTest::newRow("phone at the end") << "謝謝光臨 歡迎再度蒞臨" + cjk.left(40) + "客服專線0800-123-456";
        QTest::newRow("business number at 60 characters") << cjk.left(48) + " 統編:24536806";
        QTest::newRow("400 characters") << cjk;
        QTest::newRow("words") << QString("Thank you, please come again. ").repeated(10).trimmed();
        QTest::newRow("2000 characters") << cjk.repeated(5);
    }
    void footers() {
        QFETCH(QString, footer);
        Env env(true);
        const SlipArgs args = BusyStore(env, footer, "A12-1|999|K01|18:20;");
        QString tag = QTest::currentDataTag();
        tag.replace(' ', '_');
        report(PrintAndCheck(args, "footer_" + tag + "_", 0,
                             {"framed_check", "roll_check", "wp4x8_check", "order_slip", "kitchen_ticket",
                              "reprint", "roll_slip", "wp4x8_order"},
                             [&](const platform::PrintDoc& doc) { return FooterFaults(doc, footer); }));
    }

    // Every text a document draws at a fixed place (heads, feet, captions beside figures) at the
    // largest its field holds: the store's name, the table name, the staff, the customer, the
    // address and the phone; each keeps to its room beside the next text, never over it or off
    // the paper: a table name of twelve full-width characters, and every field at forty.
    void fixedPlaceTexts_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("phone");
        const QString forty = QStringLiteral(
            "好味餐廳信義旗艦店ＶＩＰ包廂Ａ區１２０８號台北市大安區和平東路一段百號十二樓之三");
        QTest::newRow("table name of 12 full-width characters")
            << QStringLiteral("ＶＩＰ包廂Ａ區１２０８號") << QStringLiteral("王小明大師傅")
            << QStringLiteral("02-2345-6789");
        QTest::newRow("every field at 40 full-width characters")
            << QStringLiteral("ＶＩＰ包廂Ａ區１２０８號").repeated(4).left(40) << forty
            << QStringLiteral(
                   "（０２）２３４５－６７８９＃１２３４　０９１２－３４５－６７８　林小姐代收（日）");
    }
    void fixedPlaceTexts() {
        QFETCH(QString, table);
        QFETCH(QString, text);
        QFETCH(QString, phone);
        Env env(true);
        SlipPrinters(env);
        basBase::gsCustName = text;
        fdHX6::settings().gsSlipFooter = text;
        Env::kp("chkPrintVIPName", "Y");
        const QString order = table + "-1";
        env.db->code("PayType", "1", "信用卡");
        env.db->customer(
            text, {{"CustNo", kThirdCheckNo}, {"Tel1", phone}, {"BillAddr1", text}, {"BillAddr2", text}});
        env.db->check(kCheckNo, {{"BillTime", "20:10:00"},
                                 {"PayType", "1"},
                                 {"OrderAmt", kMax},
                                 {"CheckAmt", kMax},
                                 {"CustTotal", 99999},
                                 {"CustNo", kThirdCheckNo},
                                 {"VIPNo", kThirdCheckNo},
                                 {"ServID", text},
                                 {"UserID", text}});
        env.db->header(order,
                       {{"CheckNo", kCheckNo}, {"CustTotal", 99999}, {"ServID", text}, {"UserID", text}});
        env.db->header(text + "-1", {{"AreaNo", "92"}, {"TblNo", 0}, {"CustTotal", 99999}});
        // the check's table is the order's; the delivery order is the pack slip's
        for (const QString& o : {order, text + "-1"})
            for (int i = 0; i < 3; ++i)
                env.db->item(o, kBatch, QString::fromUtf8(kDishes[i]),
                             {{"Qty", 999},
                              {"Amt", kMax},
                              {"RefCheckNo", o == order ? kCheckNo : QString()},
                              {"OrderUserID", text},
                              {"Remark", text}});
        const SlipArgs args{kCheckNo, order, text, text, 99999, text, order + "|999|K01|18:20;"};
        // Texts beside each other stand at least a blank apart; a staff name printed after its
        // caption (the framed check's 收款: and 人員:) is whole or ends with "…" where it is cut.
        const auto apartAndMarked = [&](const platform::PrintDoc& doc) {
            QStringList faults = testsupport::CloseTexts(doc);
            for (const platform::PrintPage& p : doc.pages)
                for (const platform::PrintItem& it : p.items) {
                    if (it.kind != platform::PrintItem::Text ||
                        !(it.text.startsWith(QStringLiteral("收款:")) ||
                          it.text.startsWith(QStringLiteral("人員:"))))
                        continue;
                    // the document prints the first five characters of the staff's code
                    const QString name = it.text.mid(3), field = text.left(5);
                    if (name.startsWith(field.left(1)) && name != field &&
                        !(name.endsWith(QStringLiteral("…")) && field.startsWith(name.chopped(1))))
                        faults << QStringLiteral("staff cut without …: \"%1\"").arg(it.text);
                }
            return faults;
        };
        QString tag = QTest::currentDataTag();
        tag.replace(' ', '_');
        report(PrintAndCheck(args, "fixed_" + tag + "_", 0, {}, apartAndMarked));
    }

    // Every figure column of every document from its domain's extremes and a seeded spread.
    void sweep() {
        QStringList faults;
        for (int c = 0; c < kSweepCases; ++c) {
            SweepValues v(kSeed, c);
            Env env(true);
            SlipPrinters(env);
            basBase::gsCustName = v.text(SweepValues::kStoreName);
            // The store's footer has no declared length: one or two names' worth.
            fdHX6::settings().gsSlipFooter =
                v.text(SweepValues::kItemName) + (c % 2 ? v.text(SweepValues::kItemName) : QString());
            fdHX6::settings().gvGroupCheckItems = c % 2 ? "Y" : "N";
            fdHX6::settings().gvUseCardType = "Y";
            Env::kp("chkCheckInvNo", "Y");
            Env::kp("chkPrintVIPName", c % 3 ? "Y" : "");
            SlipArgs args;
            args.checkNo = SweepCheck(env, v);
            args.order = SweepOrder(env, v);
            args.customer = SweepCustomer(env, v);
            args.toGoName = v.pick({"外帶", v.text(SweepValues::kPerson)});
            args.toGoSeq = v.atEdge() ? 999999 : v.count(999999);
            args.dish = v.text(SweepValues::kItemName);
            args.tblList = SweepTblList(v);
            faults << PrintAndCheck(args, QString("sweep%1_").arg(c), 0);
        }
        if (!faults.isEmpty()) qWarning("seed %u", kSeed);
        report(faults);
    }
};

QTEST_MAIN(tst_busyslips)
#include "tst_busyslips.moc"
