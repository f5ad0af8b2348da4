// The roll documents on an 80 mm roll printer, laid out with the installed fonts and put through
// the paper check: a roll order slip of joined tables listing every batch, a grouped reprint, a
// number slip, a pack slip with its customer block and a kitchen table list. With HX_SHOTS naming
// a folder they are written there as PDF.

#include "SlipTest.h"
#include "support/PaperCheck.h"

using namespace sliptest;

class tst_roll_screens : public QObject {
    Q_OBJECT

  private slots:

    void paper() {
        Env env(true);
        env.catalog.printers.push_back({"ToGoPrinter"});
        env.catalog.printers.push_back({"PackPrinter"});
        for (auto& p : env.catalog.printers) p.paper = QSizeF(4536, 11000);  // an 80 mm roll
        Env::kp("ToGoPrinter", "ToGoPrinter");
        Env::kp("PackPrinter", "PackPrinter");
        Env::kp("chkPrintOrderListAll", "Y");
        Env::kp("chkPrintOrderTotal", "Y");
        Env::kp("chkPrintTableAgain", "Y");
        fdHX6::gsSlipFooter = "謝謝光臨 歡迎再度蒞臨";
        fdHX6::gsOPDate = "2025/03/10";

        env.db->header("A12-1", {{"TblName", "A12"}, {"Remark", "桌數:3"}, {"CustTotal", 11}})
            .header("A13-1", {{"TblName", "A13"}, {"Remark", "同:A12"}, {"AreaNo", "1"}, {"TblNo", 13}})
            .header("B02-1", {{"TblName", "B02"}, {"Remark", "同:A12"}, {"AreaNo", "2"}, {"TblNo", 2}})
            .item("A12-1", "18:20:00", "紅燒牛肉麵", {{"Qty", 2}, {"Amt", 360}, {"OrderUserID", "王小明"}})
            .item("A12-1", "18:20:00", "加麵", {{"ItemType", "A1"}, {"Amt", 20}})
            .item("A12-1", "18:20:00", "宮保雞丁", {{"PriceCap", "大"}, {"Amt", 280}, {"Remark", "少辣;不要花生"}})
            .item("A12-1", "18:20:00", "------")
            .item("A12-1", "18:20:00", "商業午餐-.")
            .item("A12-1", "18:42:10", "麻婆豆腐", {{"Amt", 160}})
            .item("A12-1", "18:42:10", "酸梅湯", {{"DelMark", "F"}, {"Amt", 0}, {"ServType", "外帶"}})
            .item("A12-1", "18:42:10", "炒青菜", {{"Amt", 120}, {"ServType", "外帶"}});
        frmTM88II form;
        QVERIFY(form.PrintOrderS1("A12-1", "18:42:10", false));
        VERIFY_PAPER(*form.vsp, "roll_slip");
        QVERIFY(form.RePrintOrder("A12-1", "2025/03/10"));
        VERIFY_PAPER(*form.vsp, "reprint");
        QVERIFY(form.PrintToGo("外帶", 27, "18:45:30", false));
        VERIFY_PAPER(*form.vsp, "number_slip");

        env.db->param("PrintPackAddr", "Y")
            .customer("林小姐", {{"Tel1", "02-2345-6789"}, {"BillAddr1", "台北市和平東路一段100號"}, {"BillAddr2", "3樓"}})
            .header("林小姐-1", {{"AreaNo", "92"}, {"TblNo", 0}, {"CustTotal", 1}})
            .item("林小姐-1", "18:50:00", "排骨便當", {{"Qty", 2}, {"Amt", 220}})
            .item("林小姐-1", "18:50:00", "滷蛋", {{"ItemType", "A1"}, {"Amt", 15}, {"Remark", "切半"}})
            .item("林小姐-1", "18:50:00", "不要辣", {{"ItemType", "T1"}, {"Amt", 0}});
        QVERIFY(form.PrintPack("林小姐", 1, "18:50:00", false));
        VERIFY_PAPER(*form.vsp, "pack_slip");
        QVERIFY(form.PrintTblList("OrderPrinter", "紅燒牛肉麵",
                                  "A12-1|2|K01|18:20;B02-1|1|K01|18:31;外帶-27|3|K02|18:45;"));
        VERIFY_PAPER(*form.vsp, "table_list");
    }
};

QTEST_MAIN(tst_roll_screens)
#include "tst_roll_screens.moc"
