// The receipt-printer form's framed documents on roll paper, laid out with the installed fonts and
// put through the paper check: a two-page framed order slip and kitchen and bar tickets. With
// HX_SHOTS naming a folder they are written there as PDF, with a picture of the modal preview.
#include <QPixmap>

#include "SlipTest.h"
#include "support/PaperCheck.h"

using namespace sliptest;

class tst_receipt_screens : public QObject {
    Q_OBJECT

    void order(Env& env) {
        env.db->header("A12-2", {{"ServID", "王小明"}, {"CustTotal", 6}});
        const char* dishes[] = {"紅燒牛肉麵", "宮保雞丁", "麻婆豆腐", "蒜泥白肉", "清蒸鱸魚", "炒青菜"};
        for (int i = 0; i < 24; ++i) {
            QVariantMap cols{{"KPort", i % 5 == 4 ? "PB" : "PK"}};
            if (i % 6 == 1) cols.insert("PriceCap", "大");
            if (i % 7 == 3) cols.insert({{"ItemType", "A1"}});
            if (i % 8 == 5) cols.insert({{"DelMark", "F"}, {"Amt", 0}});
            if (i % 9 == 2) cols.insert("Remark", "少辣;不要香菜");
            env.db->item("A12-2", "18:42:10", QString::fromUtf8(dishes[i % 6]) + (i >= 6 ? QString::number(i / 6) : QString()),
                         cols);
        }
    }

  private slots:
    void paper() {
        Env env(true);
        for (auto& p : env.catalog.printers) p.paper = QSizeF(4536, 8400);  // an 80 mm roll, one framed page
        fdHX6::gsSlipFooter = "謝謝光臨 歡迎再度蒞臨";
        order(env);
        env.db->msg("PrintKB_OK", "出菜單列印完成");
        frmTM88II form;
        QVERIFY(form.PrintOrder("A12-2", "18:42:10", false));
        QCOMPARE(form.vsp->pageCount(), 2);
        VERIFY_PAPER(*form.vsp, "order_slip");
        QVERIFY(form.PrintKB("A12-2", "18:42:10", "PK", false));
        VERIFY_PAPER(*form.vsp, "kitchen_ticket");
        QVERIFY(form.PrintKB("A12-2", "18:42:10", "PB", false));
        VERIFY_PAPER(*form.vsp, "bar_ticket");
        if (!testsupport::ShotsWanted()) return;
        bool grabbed = false;
        whenShown(form, [&] {
            QCoreApplication::processEvents();
            grabbed = form.grab().save(testsupport::ShotFile("frmTM88II.png"));
        });
        QVERIFY(form.PrintKB("A12-2", "18:42:10", "PB", true));
        QVERIFY(grabbed);
    }
};

QTEST_MAIN(tst_receipt_screens)
#include "tst_receipt_screens.moc"
