// The receipt-printer form's slips on an 80 mm roll, laid out with the installed fonts and put
// through the paper check: a two-page framed order slip and kitchen and bar tickets; a roll order
// slip of joined tables listing every batch, a grouped reprint, a number slip, a pack slip with its
// customer block and a kitchen table list. With HX_SHOTS naming a folder each is written there as
// a PDF.
#include <QRandomGenerator>

#include "SlipTest.h"
#include "base/TextForms.h"
#include "platform/PrintRender.h"
#include "receipt_printing/SlipLayout.h"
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

    // A text at a fixed place (a head's table name) or a stored text in its room (a check's foot)
    // that its room holds on one line as it stands is written as SpanParagraph writes it, taking
    // nothing below its line: over a seeded spread of texts and rooms on the framed page with the
    // installed fonts, wherever the fitting's own measure (the text's height in a cell of the
    // room's width) is one line, the page comes out item for item as SpanParagraph's. The texts
    // the room does not hold so are fitted and counted.
    void textsThatFitAsTheyStand() {
        Env env(true);
        platform::QtTextMeasurer real;
        QRandomGenerator rng(6577);
        const auto pick = [&](const QStringList& from) {
            return from[rng.bounded(static_cast<int>(from.size()))];
        };
        const QStringList pieces{
            "桌次:", "A12-1",    "ＶＩＰ包廂Ａ區", "１２０８號",        "-1",      "|",           ";",
            " ",     "謝謝光臨", "2026/12/31",     "02-2345-6789#1234", "Mr.Wang", "999999999.99"};
        int fit = 0, fitted = 0;
        for (int i = 0; i < 400; ++i) {
            QString text;
            for (int k = 1 + rng.bounded(4); k > 0; --k) text += pick(pieces);
            const double size = pick({"9", "10", "11", "12"}).toDouble();
            const double right = 1500 + 50 * rng.bounded(60);
            const bool foot = rng.bounded(2) == 1;
            platform::PrintControl laid, span;
            double own = 0, spanned = 0, high = 0, line = 0;
            for (platform::PrintControl* p : {&laid, &span}) {
                p->setMeasurer(&real);
                p->setDevice("A4");
                p->setFontName("細明體");
                p->setFontBold(i % 3 == 0);
                p->setLayoutPair(110, 50);
                p->startDoc();
                p->setFontSize(size);
                p->setCurrentY(2000);
                p->setCurrentX(1000);
            }
            // the fitting's own measure: a cell of the room's width without padding
            span.setLayoutPair(110, 0);
            high = span.tableHeight(QString::number(right - 1000, 'f', 0),
                                    basBase::CellText(text, span.tableSeparator()));
            line = span.tableHeight("1440", "0");
            span.setLayoutPair(110, 50);
            if (high > line + 0.01) {
                ++fitted;
                continue;
            }
            ++fit;
            if (foot)
                receipt::RoomParagraph(laid, text, right, 2000 + line + 1, 6);
            else
                own = receipt::FixedText(laid, text, right, 2);
            spanned = receipt::SpanParagraph(span, text, right);
            QCOMPARE(own, foot ? 0.0 : spanned);
            QVERIFY2(
                laid.currentY() == span.currentY(),
                qPrintable(
                    QString("%1 [%2] %3 pt to %4 %5").arg(foot).arg(text).arg(size).arg(right).arg(high)));
            const std::vector<platform::PrintItem>&a = laid.document().pages[0].items,
                  &b = span.document().pages[0].items;
            QCOMPARE(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k) {
                QCOMPARE(a[k].text, b[k].text);
                QCOMPARE(QRectF(a[k].x, a[k].y, a[k].w, a[k].h), QRectF(b[k].x, b[k].y, b[k].w, b[k].h));
                QVERIFY(laid.document().fonts[static_cast<size_t>(a[k].font)] ==
                        span.document().fonts[static_cast<size_t>(b[k].font)]);
            }
        }
        QVERIFY2(fit > 100 && fitted > 50,
                 qPrintable(QString("%1 as they stand, %2 fitted").arg(fit).arg(fitted)));
    }
};

QTEST_MAIN(tst_slip_paper)
#include "tst_slip_paper.moc"
