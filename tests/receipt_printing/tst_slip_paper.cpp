// The receipt-printer form's slips on an 80 mm roll, laid out with the installed fonts and put
// through the paper check: a two-page framed order slip and kitchen and bar tickets; a roll order
// slip of joined tables listing every batch, a grouped reprint, a number slip, a pack slip with its
// customer block and a kitchen table list. With HX_SHOTS naming a folder each is written there as
// a PDF.
#include "SlipTest.h"
#include "support/PaperCheck.h"

using namespace sliptest;

class tst_slip_paper : public QObject {
    Q_OBJECT

  private slots:
    // The framed documents, one framed page to a roll page.
    void framedSlips() {
        Env env(true);
        for (auto& p : env.catalog.printers) p.paper = QSizeF(4536, 8400);  // an 80 mm roll, one framed page
        fdHX6::settings().gsSlipFooter = "謝謝光臨 歡迎再度蒞臨";
        FramedOrder(env);
        env.db->msg("PrintKB_OK", "出菜單列印完成");
        frmTM88II form;
        QVERIFY(form.PrintOrder("A12-2", "18:42:10", false));
        QCOMPARE(form.vsp->pageCount(), 2);
        VERIFY_PAPER(*form.vsp, "order_slip");
        QVERIFY(form.PrintKB("A12-2", "18:42:10", "PK", false));
        VERIFY_PAPER(*form.vsp, "kitchen_ticket");
        QVERIFY(form.PrintKB("A12-2", "18:42:10", "PB", false));
        VERIFY_PAPER(*form.vsp, "bar_ticket");
    }

    // The roll documents.
    void rollSlips() {
        Env env(true);
        RollOrder(env);
        frmTM88II form;
        QVERIFY(form.PrintOrderS1("A12-1", "18:42:10", false));
        VERIFY_PAPER(*form.vsp, "roll_slip");
        QVERIFY(form.RePrintOrder("A12-1", "2025/03/10"));
        VERIFY_PAPER(*form.vsp, "reprint");
        QVERIFY(form.PrintToGo("外帶", 27, "18:45:30", false));
        VERIFY_PAPER(*form.vsp, "number_slip");

        PackOrder(env);
        QVERIFY(form.PrintPack("林小姐", 1, "18:50:00", false));
        VERIFY_PAPER(*form.vsp, "pack_slip");
        QVERIFY(form.PrintTblList("OrderPrinter", "紅燒牛肉麵",
                                  "A12-1|2|K01|18:20;B02-1|1|K01|18:31;外帶-27|3|K02|18:45;"));
        VERIFY_PAPER(*form.vsp, "table_list");
    }
};

QTEST_MAIN(tst_slip_paper)
#include "tst_slip_paper.moc"
