// Every paper document of the receipt-printer forms laid out with the installed fonts on a busy
// store's data: an 11-digit check number, item amounts and every total at 99,999,999 (and a
// deduction of -99,999,999), three-digit quantities, long item names, long names of servers and
// customers. Each document goes through the paper check (no figure split, nothing cut, nothing on
// a line it does not belong to); with HX_SHOTS set to a folder each is written there as a PDF.
#include <functional>

#include "SlipTest.h"
#include "receipt_printing/frmWP4X8.h"
#include "support/PaperCheck.h"

using namespace sliptest;

namespace {

const QString kCheckNo = QStringLiteral("25030910001");
constexpr double kMax = 99999999;
const char* const kDishes[] = {"招牌紅燒牛肉麵加大碗加蛋加麵", "宮保雞丁", "麻婆豆腐", "清蒸鱸魚"};

}  // namespace

class tst_busyslips : public QObject {
    Q_OBJECT

    void item(Env& env, const QString& orderPID, const QString& name, QVariantMap cols) {
        cols.insert("RefCheckNo", kCheckNo);
        env.db->item(orderPID, "18:42:10", name, cols);
    }

    // A check of two merged tables, every total at its largest.
    void busyCheck(Env& env) {
        env.db->check(kCheckNo, {{"BillTime", "20:10:00"},
                                 {"PayType", "1"},
                                 {"OrderAmt", kMax},
                                 {"Service", kMax},
                                 {"Discount", kMax},
                                 {"Tax", kMax},
                                 {"DeductAmt", kMax},
                                 {"CheckAmt", kMax},
                                 {"CashAmt", kMax},
                                 {"PayAmt1", kMax},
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
    }

  private slots:
    void documents() {
        Env env(true);
        env.catalog.printers.push_back({"ToGoPrinter"});
        env.catalog.printers.push_back({"PackPrinter"});
        env.catalog.printers.push_back({"CheckPrinter", QSizeF(4536, 8700)});  // one framed page
        env.catalog.printers.push_back({"RollPrinter", QSizeF(4536, 30000)});
        env.catalog.printers.push_back({"Slip4X8", QSizeF(5760, 11520)});
        for (auto& p : env.catalog.printers)
            if (p.name != "CheckPrinter" && p.name != "RollPrinter" && p.name != "Slip4X8")
                p.paper = QSizeF(4536, 11000);  // an 80 mm roll
        Env::kp("ToGoPrinter", "ToGoPrinter");
        Env::kp("PackPrinter", "PackPrinter");
        Env::kp("chkPrintOrderListAll", "Y");
        Env::kp("chkPrintOrderTotal", "Y");
        Env::kp("chkPrintSalesTotal", "Y");
        basBase::gsCustName = "好味餐廳 信義旗艦店";
        fdHX6::settings().gsSlipFooter = "謝謝光臨 歡迎再度蒞臨";
        fdHX6::settings().gsOPDate = "2025/03/10";
        env.db->param("PrintPackAddr", "Y");
        env.db->msg("PrintKB_OK", "出菜單列印完成");
        busyCheck(env);
        busyOrder(env, "A12-1");
        env.db->customer("林小姐", {{"Tel1", "02-2345-6789"}, {"BillAddr1", "台北市和平東路一段100號"}});
        busyOrder(env, "林小姐-1", QVariantMap{{"AreaNo", "92"}, {"TblNo", 0}});

        frmTM88II tm;
        frmWP4X8 wp;
        const struct {
            const char* name;
            bool wp4x8;  // laid out by the 4x8 form (else by the receipt-printer form)
            std::function<bool()> print;
        } docs[] = {
            {"busy_framed_check", false, [&] { return tm.PrintCheck("CheckPrinter", kCheckNo, false); }},
            {"busy_roll_check", false, [&] { return tm.PrintCheckS1("RollPrinter", kCheckNo, false); }},
            {"busy_wp4x8_check", true, [&] { return wp.PrintCheck("Slip4X8", kCheckNo, false); }},
            {"busy_order_slip", false, [&] { return tm.PrintOrder("A12-1", "18:42:10", false); }},
            {"busy_kitchen_ticket", false, [&] { return tm.PrintKB("A12-1", "18:42:10", "PK", false); }},
            {"busy_roll_slip", false, [&] { return tm.PrintOrderS1("A12-1", "18:42:10", false); }},
            {"busy_reprint", false, [&] { return tm.RePrintOrder("A12-1", "2025/03/10"); }},
            {"busy_number_slip", false, [&] { return tm.PrintToGo("外帶", 99999, "18:45:30", false); }},
            {"busy_pack_slip", false, [&] { return tm.PrintPack("林小姐", 1, "18:42:10", false); }},
            {"busy_table_list", false,
             [&] {
                 return tm.PrintTblList("OrderPrinter", "招牌紅燒牛肉麵加大碗加蛋加麵",
                                        "A12-1|999|K01|18:20;外帶-99999|999|K02|18:45;");
             }},
            {"busy_wp4x8_order", true,
             [&] {
                 Env::kp("OPrinter", "Slip4X8");
                 return wp.PrintOrder("A12-1", "18:42:10", false);
             }},
        };
        QStringList faults;
        for (const auto& d : docs) {
            if (!d.print()) {
                faults << QString(d.name) + ": not printed";
                continue;
            }
            const platform::PrintControl& vsp = d.wp4x8 ? *wp.vsp : *tm.vsp;
            QVERIFY(testsupport::SavePaperShot(vsp, d.name));
            for (const QString& f : testsupport::PaperFaults(vsp.document())) faults << d.name + (": " + f);
            // the unit stays with its amount (the paper check sees the figure whole without it)
            for (const platform::PrintPage& p : vsp.document().pages)
                for (const platform::PrintItem& it : p.items)
                    if (it.kind == platform::PrintItem::Text && it.text.trimmed() == "元")
                        faults << d.name +
                                      QString(": 元 on a line of its own at (%1, %2)").arg(it.x).arg(it.y);
        }
        for (const QString& f : faults) qWarning().noquote() << f;
        QVERIFY2(faults.isEmpty(), qPrintable(QString::number(faults.size()) + " faults, listed above"));
    }
};

QTEST_MAIN(tst_busyslips)
#include "tst_busyslips.moc"
