// The daily invoice lists: their report models fed invoice by invoice (taxes, row texts, running
// figures, footers, register pages), their queries on a local database (the planted day and bad
// rows), the A4 frame read back as laid-out items with the fixed-advance measurer on A4 paper,
// and the lists as the form prints them (preview, comma copy and its file, errors). The measurer's
// lines are 22 twips a point high, as the preview's 標楷體 measures (a narrow character 10 twips a
// point wide, a wide one 20).
// The paper check lays the lists out with the installed fonts; with HX_SHOTS set to a folder each
// is written there as a PDF.
#include <QSqlQuery>
#include <QtTest>
#include <functional>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/DailyLists.h"
#include "invoice_reports/DayTools.h"
#include "invoice_reports/RangeReports.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/PrintRender.h"
#include "platform/PrinterCatalog.h"
#include "platform/SaveDialog.h"
#include "platform/StatusPanel.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "support/InvoiceFixture.h"
#include "support/InvoiceReportTest.h"
#include "support/LocalDb.h"
#include "support/PaperCheck.h"
#include "support/PreviewTexts.h"

Q_DECLARE_METATYPE(invoice_reports::InvoiceRecord)
Q_DECLARE_METATYPE(invoice_reports::BillCard)

using namespace invoice_reports;
using testsupport::InvoiceFixture;
namespace planted = testsupport::planted;

namespace {

InvoiceRecord rec(const QString& invNo, double amount, const QString& bNo = QString(),
                  const QString& delMark = QString(), const QString& remark = QString(),
                  const QString& posID = QStringLiteral("WS01")) {
    InvoiceRecord r;
    r.invNo = invNo;
    r.invDate = QStringLiteral("2024/05/01 00:00:00");
    r.posID = posID;
    r.bNo = bNo;
    r.checkNo = QStringLiteral("C") + invNo.right(3);
    r.invAmt = amount;
    r.delMark = delMark;
    r.remark = remark;
    return r;
}

BillCard cardBill(const QString& custNo = QStringLiteral("4311")) {
    return BillCard{true, true, custNo};
}

// Cells first..last of a row text ("a#b#c;"), joined by "#".
QString cells(const QString& row, int first, int last) {
    QString t = row;
    t.chop(1);
    return t.split('#').mid(first, last - first + 1).join('#');
}

QStringList rowTexts(const DailyList& l) {
    QStringList out;
    for (const DailyRow& r : l.rows) out << r.text;
    return out;
}

QString breaks(const DailyList& l) {
    QString out;
    for (const DailyRow& r : l.rows) out += r.newPage ? '1' : '0';
    return out;
}

QStringList footerLines(const DailyList& l) {
    QStringList out;
    for (const FooterBlock& b : l.footer) out += b.lines;
    return out;
}

using Item = testsupport::LaidText;
using testsupport::FindTexts;
using testsupport::LaidTexts;

// The previews open on the screen, newest last.
QList<frmPrint*> previews() {
    return testsupport::OpenPreviews<frmPrint>();
}

}  // namespace

class tst_DailyLists : public QObject {
    Q_OBJECT
    testsupport::ReportDevices m_devices{22, {{"A4"}}};
    // A local database with the planted day, and the invoice form on it with its options cleared
    // (each made on first use in a test).
    testsupport::InvoiceFormCase<> m_case{[](InvoiceFixture& fx) {
                                              fx.planted();
                                              fx.folder.ui.clock = QDateTime(QDate(2024, 3, 2), QTime(10, 0));
                                          },
                                          [](fmHX0214& f) {
                                              f.chkWithCheckNo->setChecked(false);
                                              f.chkNoPageBreak->setChecked(false);
                                          }};
    InvoiceFixture& db() { return m_case.db(); }
    fmHX0214& form() { return m_case.form(); }
    // The one preview a list opened.
    frmPrint* onlyPreview() {
        const QList<frmPrint*> open = previews();
        if (open.size() != 1) qWarning("%d previews open", int(open.size()));
        return open.size() == 1 ? open.first() : nullptr;
    }

  private slots:
    void initTestCase() { m_devices.install(); }
    void cleanupTestCase() { m_devices.uninstall(); }
    void init() { basBase::gsAmtFmt = "#,##0"; }
    void cleanup() {
        for (frmPrint* f : previews()) delete f;
        m_case.reset();
    }

    // ---------------------------------------------------------------- models

    void detailRow_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("bNo");
        QTest::addColumn<QString>("delMark");
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("shown");  // tax#net#amount#void#note
        // clang-format off
        QTest::newRow("1050 three-part") << 1050.0 << "12345678" << "" << "" << "50#1,000#1,050##";
        QTest::newRow("1000 three-part") << 1000.0 << "12345678" << "" << "" << "48#952#1,000##";
        QTest::newRow("105 three-part") << 105.0 << "12345678" << "" << "" << "5#100#105##";
        QTest::newRow("21 three-part") << 21.0 << "12345678" << "" << "" << "1#20#21##";
        QTest::newRow("10 three-part") << 10.0 << "12345678" << "" << "" << "0#10#10##";
        QTest::newRow("two-part") << 1050.0 << "" << "" << "" << "0#1,050#1,050##";
        QTest::newRow("negative") << -105.0 << "12345678" << "" << "" << "-5#-100#-105##";
        QTest::newRow("half") << 0.5 << "" << "" << "" << "0#1#1##";
        QTest::newRow("void three-part") << 1050.0 << "12345678" << "X" << "" << "0#0#0#作廢#";
        QTest::newRow("card note") << 100.0 << "" << "" << "C/N:4311" << "0#100#100##C/N:4311";
        QTest::newRow("C/N: alone") << 100.0 << "" << "" << "C/N:" << "0#100#100##";
        QTest::newRow("small c/n:") << 100.0 << "" << "" << "c/n:4311" << "0#100#100##";
        QTest::newRow("separators") << 100.0 << "" << "" << "C/N:12#34;5" << "0#100#100##C/N:12＃34；5";
        // clang-format on
    }
    void detailRow() {
        QFETCH(double, amount);
        QFETCH(QString, bNo);
        QFETCH(QString, delMark);
        QFETCH(QString, remark);
        QFETCH(QString, shown);
        for (bool withCheckNo : {false, true}) {
            InvDetailList list("t", InvDetailList::Options{withCheckNo, false});
            list.add(rec("AA00000001", amount, bNo, delMark, remark));
            const QString row = list.list().rows.at(0).text;
            QCOMPARE(row.count('#'), 8);  // nine cells, whatever the texts hold
            QCOMPARE(cells(row, 4, 8), shown);
            QCOMPARE(cells(row, 0, 3), "01#AA00000001#" + bNo + "#" + (withCheckNo ? "C001" : ""));
        }
    }

    void detailFooter_data() {
        QTest::addColumn<QList<InvoiceRecord>>("invoices");
        QTest::addColumn<QStringList>("footer");  // left, counts, right
        const QStringList zeros = {"公司銷售#0;",   "    稅額#0;",   "個人銷售#0;",   "    稅額#0;",
                                   "  開立張數#0;", "  作廢張數#0;", "  總計張數#0;", "  總計稅額#0;",
                                   "  總計金額#0;", "現金  金額#0;", "信用卡金額#0;"};
        QTest::newRow("no invoices") << QList<InvoiceRecord>{} << zeros;
        // The personal tax is taken once, on the sum: 20 / 1.05 × 0.05 + 0.5 → 1.
        QTest::newRow("two personal 10s")
            << QList<InvoiceRecord>{rec("A1", 10), rec("A2", 10)}
            << QStringList{"公司銷售#0;",    "    稅額#0;",    "個人銷售#19;",  "    稅額#1;",
                           "  開立張數#2;",  "  作廢張數#0;",  "  總計張數#2;", "  總計稅額#1;",
                           "  總計金額#20;", "現金  金額#20;", "信用卡金額#0;"};
        QTest::newRow("void three-part counts only as void")
            << QList<InvoiceRecord>{rec("A1", 1050, "12345678", "X", "卡")}
            << QStringList{"公司銷售#0;",   "    稅額#0;",   "個人銷售#0;",   "    稅額#0;",
                           "  開立張數#0;", "  作廢張數#1;", "  總計張數#1;", "  總計稅額#0;",
                           "  總計金額#0;", "現金  金額#0;", "信用卡金額#0;"};
        QTest::newRow("company, cash and card")
            << QList<InvoiceRecord>{rec("A1", 1050, "12345678", "", "C/N:"), rec("A2", 105, "", "", "卡"),
                                    rec("A3", 2100, "", "", "c/n:1"), rec("A4", 1000, "87654321")}
            << QStringList{"公司銷售#1952;",    "    稅額#98;",      "個人銷售#2100;",   "    稅額#105;",
                           "  開立張數#4;",     "  作廢張數#0;",     "  總計張數#4;",    "  總計稅額#203;",
                           "  總計金額#4,255;", "現金  金額#3,100;", "信用卡金額#1,155;"};
    }
    void detailFooter() {
        QFETCH(QList<InvoiceRecord>, invoices);
        QFETCH(QStringList, footer);
        InvDetailList list("t", {});
        for (const InvoiceRecord& r : invoices) list.add(r);
        const DailyList l = list.list();
        QCOMPARE(footerLines(l), footer);
        QCOMPARE(l.footer.size(), size_t(3));
        QCOMPARE(l.footer[0].format, ">1400#>1200;");
        QCOMPARE(l.footer[1].format, "<2100#>1700;");
        QCOMPARE(l.footer[2].format, "<1500#>1340   ;");
        QCOMPARE((QList<int>{l.footer[0].align, l.footer[1].align, l.footer[2].align}),
                 (QList<int>{6, 7, 8}));
    }

    void titles_data() {
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<QString>("title");
        QTest::newRow("day") << QVariant("2024/05/01") << QVariant() << "20240501發票明細表";
        QTest::newRow("period") << QVariant("2024/05/01") << QVariant("2024/05/31")
                                << "20240501-0531發票明細表";
        QTest::newRow("one-day period")
            << QVariant("2024/05/01") << QVariant("2024/05/01") << "20240501-0501發票明細表";
        QTest::newRow("console's box") << QVariant("Text1") << QVariant() << "Text1發票明細表";
        QTest::newRow("empty start") << QVariant("") << QVariant("2024/05/31") << "-0531發票明細表";
        QTest::newRow("a date") << QVariant(QDate(2024, 5, 1)) << QVariant() << "20240501發票明細表";
    }
    void titles() {
        QFETCH(QVariant, from);
        QFETCH(QVariant, to);
        QFETCH(QString, title);
        QCOMPARE(InvDetailList::Title(from, to), title);
    }

    void registerPages_data() {
        QTest::addColumn<QStringList>("registers");
        QTest::addColumn<QString>("detail");   // new page before each row
        QTest::addColumn<QString>("noBreak");  // the same with 不跳頁
        QTest::addColumn<QString>("entTax");   // the entertainment-tax list
        QTest::newRow("WS01 WS01 WS02") << QStringList{"WS01", "WS01", "WS02"} << "001"
                                        << "000"
                                        << "001";
        QTest::newRow("empty first") << QStringList{"", "A", "A", "B"} << "0001"
                                     << "0000"
                                     << "0001";
        QTest::newRow("one register") << QStringList{"A", "A"} << "00"
                                      << "00"
                                      << "00";
    }
    void registerPages() {
        QFETCH(QStringList, registers);
        QFETCH(QString, detail);
        QFETCH(QString, noBreak);
        QFETCH(QString, entTax);
        InvDetailList paged("t", {false, false}), unpaged("t", {false, true});
        EntTaxList ent("2024/05/01", false);
        for (const QString& pos : registers) {
            const InvoiceRecord r = rec("A1", 100, "", "", "", pos);
            paged.add(r);
            unpaged.add(r);
            ent.add(r, BillCard());
        }
        QCOMPARE(breaks(paged.list()), detail);
        QCOMPARE(breaks(unpaged.list()), noBreak);
        QCOMPARE(breaks(ent.list()), entTax);
    }

    void cardPaidRows_data() {
        QTest::addColumn<InvoiceRecord>("invoice");
        QTest::addColumn<BillCard>("bill");
        QTest::addColumn<bool>("useCardType");
        QTest::addColumn<QString>("row");  // "" when left out
        // clang-format off
        QTest::newRow("105 with BNo") << rec("A1", 105, "12345678") << cardBill() << false << "A1#5#105##12345678#卡號:4311;";
        QTest::newRow("100 with BNo") << rec("A1", 100, "12345678") << cardBill() << false << "A1#5#100##12345678#卡號:4311;";
        QTest::newRow("105 without") << rec("A1", 105) << cardBill() << false << "A1#0#105###卡號:4311;";
        QTest::newRow("void") << rec("A1", 105, "12345678", "X") << cardBill() << false << "A1#0#105#作廢#12345678#卡號:4311;";
        QTest::newRow("card note wins") << rec("A1", 105, "", "", "C/N:999") << cardBill() << false << "A1#0#105###C/N:999;";
        QTest::newRow("not card-paid") << rec("A1", 105) << BillCard{true, false, "4311"} << false << "";
        QTest::newRow("no bill") << rec("A1", 105) << BillCard() << false << "";
        QTest::newRow("card types: whole remark") << rec("A1", 105, "", "", "刷卡#9") << cardBill() << true << "A1#0#105###刷卡＃9;";
        QTest::newRow("card types: empty remark") << rec("A1", 105) << cardBill() << true << "A1#0#105###;";
        // clang-format on
    }
    void cardPaidRows() {
        QFETCH(InvoiceRecord, invoice);
        QFETCH(BillCard, bill);
        QFETCH(bool, useCardType);
        QFETCH(QString, row);
        CardPaidList list("2024/05/01", useCardType);
        list.add(invoice, bill);
        const QStringList rows = rowTexts(list.list());
        QCOMPARE(rows.join(""), row);
    }

    // A void card-paid invoice counts in 作廢張數 and 實際開立 and in no total.
    void cardPaidFooter() {
        CardPaidList list("2024/05/01", false);
        list.add(rec("A1", 1050, "12345678"), cardBill());
        list.add(rec("A2", 2100, "12345678", "X"), cardBill());
        list.add(rec("A3", 500), BillCard());
        const DailyList l = list.list();
        QCOMPARE(footerLines(l), (QStringList{"  開立張數#1;", "  作廢張數#1;", "  實際開立#2;",
                                              "  總計稅額#50;", "  總計金額#1,050;"}));
        QCOMPARE(l.title, "發票日報表");
        QCOMPARE(l.progID, "HX0214C");
        QCOMPARE(l.headingDate, std::optional<QString>("2024/05/01"));
    }

    void ktvRows_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("sCharge");
        QTest::addColumn<QString>("delMark");
        QTest::addColumn<QString>("split");  // meal#room#tax#amount#void
        QTest::newRow("210 / 105") << 210.0 << 105.0 << ""
                                   << "100#100#10#210#";
        QTest::newRow("105 / 210") << 105.0 << 210.0 << ""
                                   << "0#100#5#105#";
        QTest::newRow("100 / none") << 100.0 << 0.0 << ""
                                    << "95#0#5#100#";
        QTest::newRow("void keeps its split") << 210.0 << 105.0 << "X"
                                              << "100#100#10#210#作廢";
    }
    void ktvRows() {
        QFETCH(double, amount);
        QFETCH(double, sCharge);
        QFETCH(QString, delMark);
        QFETCH(QString, split);
        KtvList list("2024/05/01");
        InvoiceRecord r = rec("A1", amount, "", delMark);
        r.sCharge = sCharge;
        list.add(r);
        QCOMPARE(cells(list.list().rows.at(0).text, 3, 7), split);
    }

    // Void invoices stay out of the totals row and the footer.
    void ktvTotals() {
        KtvList list("2024/05/01");
        InvoiceRecord a = rec("A1", 210), v = rec("A2", 1050, "", "X");
        a.sCharge = 105;
        list.add(a);
        list.add(v);
        const DailyList l = list.list();
        QCOMPARE(l.rows.size(), size_t(3));
        QCOMPARE(l.rows.back().text, "#總計:##100#100#10#210##;");
        QCOMPARE(footerLines(l), (QStringList{"  開立張數#1;", "  作廢張數#1;", "  總計張數#2;",
                                              "  總計稅額#10;", "  總計金額#210;"}));
    }

    void entTaxRows_data() {
        QTest::addColumn<InvoiceRecord>("invoice");
        QTest::addColumn<BillCard>("bill");
        QTest::addColumn<bool>("withCheckNo");
        QTest::addColumn<QString>("row");
        // clang-format off
        QTest::newRow("215") << rec("A1", 215) << BillCard() << false << "A1###5#210#215##;";
        QTest::newRow("100") << rec("A1", 100, "12345678") << BillCard() << false << "A1#12345678##2#98#100##;";
        QTest::newRow("1") << rec("A1", 1) << BillCard() << false << "A1###0#1#1##;";
        QTest::newRow("void: no tax") << rec("A1", 215, "", "X") << BillCard() << false << "A1###0#215#215#作廢#;";
        QTest::newRow("card bill, bill number") << rec("A1", 215) << cardBill("4311") << true << "A1##C_A1#5#210#215##卡號:4311;";
        QTest::newRow("card note wins") << rec("A1", 215, "", "", "C/N:77") << cardBill() << false << "A1###5#210#215##C/N:77;";
        // clang-format on
    }
    void entTaxRows() {
        QFETCH(InvoiceRecord, invoice);
        QFETCH(BillCard, bill);
        QFETCH(bool, withCheckNo);
        QFETCH(QString, row);
        invoice.checkNo = "C_" + invoice.invNo;
        EntTaxList list("2024/05/01", withCheckNo);
        list.add(invoice, bill);
        QCOMPARE(list.list().rows.at(0).text, row);
        QCOMPARE(list.list().headingRow.section('#', 2, 2), withCheckNo ? "帳單號碼" : "  桌  號");
    }

    void entTaxFooter() {
        EntTaxList list("2024/05/01", false);
        list.add(rec("A1", 215), BillCard());
        list.add(rec("A2", 100), BillCard());
        list.add(rec("A3", 215, "", "X"), BillCard());
        QCOMPARE(footerLines(list.list()), (QStringList{"  開立張數#2;", "  作廢張數#1;", "  總計張數#3;",
                                                        "  總計稅額#7;", "  總計金額#315;"}));
    }

    // ---------------------------------------------------------------- queries

    // The planted day through the four queries: which invoices, in which order, with which bill.
    void plantedDay() {
        using namespace planted;
        db();
        const DailyList detail = ReadInvDetail(kDay, QVariant(), {true, false});
        QCOMPARE(detail.rows.size(), size_t(6));
        QCOMPARE(detail.rows[0].text, "01#AA00000008##C008#0#80#80##;");
        QCOMPARE(detail.rows[2].text, "01#AA00000002#12345678#C002#50#1,000#1,050##C/N:1234;");
        QCOMPARE(detail.rows[3].text, "01#AA00000003##C003#0#0#0#作廢#;");
        QCOMPARE(detail.rows[4].text, "01#AA00000004##C004#0#100#100##;");
        QCOMPARE(breaks(detail), "000010");  // WS02 after ''; WS01, WS01, WS01
        QVERIFY(basBase::gvSQL.contains("InvDate = '2024/03/01 00:00:00'"));
        // The period takes the issue dates of both days; the open day's invoices too.
        QCOMPARE(ReadInvDetail(kDay, kOpDate, {}).rows.size(), size_t(8));

        // Card-paid: C002 (pay type 1) and C003 ("X", PayAmt1 100); not C004 ("X", 0), C005 (2),
        // C006 (no bill) or the cash bills.
        const DailyList card = ReadCardPaid(kDay, false);
        QCOMPARE(rowTexts(card), (QStringList{"AA00000002#50#1,050##12345678#C/N:1234;",
                                              "AA00000003#0#210#作廢##卡號:" + kCard3 + ";"}));

        // KTV by business date: the closed day, then the open day of the operating date.
        const DailyList ktv = ReadKtv(kDay);
        QCOMPARE(ktv.rows.size(), size_t(8));
        QCOMPARE(cells(ktv.rows[3].text, 0, 7), "AA00000004##C004#95#0#5#100#");  // SCharge NULL
        QCOMPARE(ktv.rows.back().text, "#總計:##1,319#100#71#1,490##;");
        QCOMPARE(footerLines(ReadKtv(kOpDate)).mid(0, 3),
                 (QStringList{"  開立張數#1;", "  作廢張數#0;", "  總計張數#1;"}));

        // Entertainment tax: by register; card numbers from the bills' captions.
        const DailyList ent = ReadEntTax(kDay, false);
        QCOMPARE(ent.rows.size(), size_t(7));
        QCOMPARE(ent.rows[0].text, "AA00000008###1#79#80##;");
        QCOMPARE(ent.rows[2].text, "AA00000002#12345678##24#1,026#1,050##C/N:1234;");
        QCOMPARE(breaks(ent), "0000100");
    }

    // A bill whose pay type the store keeps with a trailing blank ("1 ") is paid by credit card:
    // the entertainment-tax list (by the bill's caption in VIEWOCHECK) and the card-paid list (by
    // the pay type itself) note its card number, on any store file.
    void cardNotesOfAPayTypeWithABlank_data() { testsupport::FileShapeRows(); }
    void cardNotesOfAPayTypeWithABlank() {
        QFETCH(bool, indexes);
        QFETCH(bool, analyzed);
        using namespace planted;
        InvoiceFixture& fx = db();
        fx.exec("UPDATE OCHECK SET PayType = '1 ', CustNo = '6011-****-****-0005' WHERE CheckNo = 'C005'");
        testsupport::ShapeFile(indexes, analyzed, {"OCHECK", "INVOICE", "xxCODE"});
        const QString note = "##卡號:6011-****-****-0005;";
        const QStringList ent = rowTexts(ReadEntTax(kDay, false)).filter(note);
        QCOMPARE(ent, QStringList{"AA00000005###2#103#105" + note});
        const QStringList card = rowTexts(ReadCardPaid(kOpDate, false)).filter(note);
        QCOMPARE(card, QStringList{"AA00000005#0#105#" + note});
    }

    // A store file made by an earlier program keeps the VIEWOCHECK of its time, which finds a pay
    // type's caption under the RTRIM collation: on a file whose code table has no key, SQLite's
    // automatic index and its Bloom filter lose the caption of every pay type kept as "1 ". The
    // entertainment-tax list reads by the program's own view: every card-paid bill shows its card
    // number, on a file named by LocalDB= (through ODBC in the _odbc run) and on the default file
    // that cannot be written, whose view the start cannot make again; neither file is changed.
    void cardNotesWhateverViewTheFileHolds_data() {
        QTest::addColumn<bool>("named");
        QTest::newRow("named by LocalDB=") << true;
        QTest::newRow("the default file, read-only") << false;
    }
    void cardNotesWhateverViewTheFileHolds() {
        QFETCH(bool, named);
        using namespace planted;
        InvoiceFixture& fx = db();
        fx.exec("UPDATE OCHECK SET PayType = '1 ', CustNo = 'card-' || CheckNo");
        // the code table without its key and the bills without an index, as on a store's own file
        fx.exec("DROP VIEW VIEWOCHECK");
        fx.exec("CREATE TABLE codes AS SELECT * FROM xxCODE");
        fx.exec("DROP TABLE xxCODE");
        fx.exec("ALTER TABLE codes RENAME TO xxCODE");
        fx.exec(
            "CREATE VIEW VIEWOCHECK AS SELECT o.CheckNo, o.OPDate, o.CheckDate, o.POSID, o.PayType, "
            "CASE WHEN o.PayType = '' THEN '現金' ELSE COALESCE(c.Dscp, '') END AS Dscp, o.CustNo, "
            "o.CheckAmt, o.BillTime FROM OCHECK o LEFT JOIN xxCODE c ON c.CodeType = 'PayType' AND "
            "c.Code = o.PayType COLLATE RTRIM");
        testsupport::ShapeFile(false, false, {"OCHECK"});
        basADODB::CloseLocalDB();
        const QString store = fx.folder.path(named ? "store.db" : "HX60KW.db");
        if (named) QVERIFY(QFile::rename(fx.folder.path("HX60KW.db"), store));
        QFile::setPermissions(store, named ? QFile::ReadOwner | QFile::WriteOwner : QFile::ReadOwner);
        const auto restore =
            qScopeGuard([&] { QFile::setPermissions(store, QFile::ReadOwner | QFile::WriteOwner); });
        const QByteArray before = fx.folder.readFile(QFileInfo(store).fileName());
        const QString setting = !named                       ? QString()
                                : testsupport::ThroughOdbc() ? testsupport::OdbcSetting(store)
                                                             : QStringLiteral("store.db");
        QVERIFY(basADODB::OpenLocalDB(setting, QString(), fx.folder.dir.path()));

        const QStringList notes = rowTexts(ReadEntTax(kDay, false)).filter("卡號:card-");
        QCOMPARE(notes.size(), 5);  // C001, C003, C004, C005, C008; C002's remark is its note
        basADODB::CloseLocalDB();
        QCOMPARE(fx.folder.readFile(QFileInfo(store).fileName()), before);
    }

    // The store's server orders registers as it compares them: "WS01 " is register WS01, whose
    // invoices come in number order, and "ws01" is another register, after WS02; so the detailed
    // list and the entertainment-tax list, whatever collation the file declares its texts in.
    void registersInNumberOrder_data() { testsupport::DeclarationRows(); }
    void registersInNumberOrder() {
        QFETCH(QString, collation);
        InvoiceFixture& fx = db();
        const QString day = "2024/04/01";
        fx.invoice({.invNo = "AE00000001", .opDate = day, .posID = "WS01"})
            .invoice({.invNo = "AE00000005", .opDate = day, .posID = "ws01"})
            .invoice({.invNo = "AE00000002", .opDate = day, .posID = "WS01 "})
            .invoice({.invNo = "AE00000004", .opDate = day, .posID = "WS02"})
            .invoice({.invNo = "AE00000003", .opDate = day, .posID = "WS01"});
        if (!collation.isEmpty()) testsupport::DeclareTexts("INVOICE", collation);
        const auto numbers = [](const DailyList& l, int cell) {
            QStringList out;
            for (const DailyRow& r : l.rows) out << cells(r.text, cell, cell);
            return out;
        };
        const QStringList want{"AE00000001", "AE00000002", "AE00000003", "AE00000004", "AE00000005"};
        const DailyList detail = ReadInvDetail(day, QVariant(), {true, false});
        QCOMPARE(numbers(detail, 1), want);
        QCOMPARE(breaks(detail), "00011");
        const DailyList ent = ReadEntTax(day, false);
        QCOMPARE(numbers(ent, 0), want);
        QCOMPARE(breaks(ent), "00011");
    }

    // Every list in number order orders the numbers as the store's server compares them: "AF1 " is
    // AF1, before "AF1" and a tab, and "af0" comes after every number in capitals, whatever
    // collation the file declares its texts in (the order the file's index gives differs in both).
    void numberListsInNumberOrder_data() { testsupport::DeclarationRows(); }
    void numberListsInNumberOrder() {
        QFETCH(QString, collation);
        InvoiceFixture& fx = db();
        const QString day = "2024/04/02";
        for (const QString no : {"AF2", "af0", "AF1\t", "AF10", "AF1 "})
            fx.invoice({.invNo = no, .opDate = day, .checkNo = "C1"});
        fx.bill({.checkNo = "C1", .payType = "1", .payAmt1 = 1, .custNo = "4311-A"});
        if (!collation.isEmpty()) testsupport::DeclareTexts("INVOICE", collation);
        const QStringList want{"AF1", "AF1\t", "AF10", "AF2", "af0"};
        const auto numbers = [](const DailyList& l) {
            QStringList out;
            for (const DailyRow& r : l.rows) out << cells(r.text, 0, 0);
            return out;
        };
        QCOMPARE(numbers(ReadKtv(day)).mid(0, 5), want);
        QCOMPARE(numbers(ReadEntTax(day, false)), want);
        QCOMPARE(numbers(ReadCardPaid(day, false)), want);
        platform::Grid grid;
        FillKtvExport(grid, day);
        QStringList exported;
        for (int row = 1; row < grid.Rows(); ++row) exported << grid.TextMatrix(row, 0);
        QCOMPARE(exported, want);
        InvoiceSource range = RangeSource("AF0", "AF9");
        QStringList ranged;
        for (RangeInvoice r; range(r);) ranged << r.invNo;
        QCOMPARE(ranged, want.mid(0, 4));
    }

    // The issue date as drivers give it: a date value (a date-time column through ODBC) or text
    // in the ISO form; the 日 cell reads the day of each.
    void issueDateAsTheDriverGivesIt() {
        InvoiceFixture& fx = db();
        fx.exec("CREATE TABLE IssueForms (InvNo TEXT, InvDate DATETIME)");
        fx.exec(
            "INSERT INTO IssueForms VALUES ('A1', '2024-05-06 00:00:00'), ('A2', '2024/05/07 10:00:00'), "
            "('A3', '2024-05-08T00:00:00.000'), ('A4', NULL)");
        QSqlQuery rs = basADODB::Exec("SELECT InvNo, InvDate FROM IssueForms ORDER BY InvNo");
        InvoiceReader reader(rs);
        InvoiceRecord r;
        InvDetailList list("t", InvDetailList::Options{false, false});
        QStringList shown;
        while (reader.next(r)) {
            list.add(r);
            shown << QString("%1 %2").arg(r.invNo, r.invDate);
        }
        QCOMPARE(shown, (QStringList{"A1 2024/05/06", "A2 2024/05/07 10:00:00", "A3 2024/05/08", "A4 "}));
        QStringList days;
        for (const DailyRow& row : list.list().rows) days << cells(row.text, 0, 0);
        QCOMPARE(days, (QStringList{"06", "07", "08", ""}));
    }

    // Bad rows: NULL, negative and half amounts, separators in texts, a bill found twice.
    void badRows() {
        const QString day = "2024/03/05";
        InvoiceFixture& fx = db();
        // clang-format off
        fx.invoice({.invNo = "BB01", .opDate = day, .invAmt = std::nullopt, .bNo = "12345678"});
        fx.invoice({.invNo = "BB02", .opDate = day, .checkNo = "C#1;2", .invAmt = -105, .bNo = "12345678"});
        fx.invoice({.invNo = "BB03", .opDate = day, .checkNo = "C010", .invAmt = 0.5, .remark = "C/N:12#34;56"});
        fx.bill({.checkNo = "C010", .payType = "1", .payAmt1 = 1, .custNo = "4311-A"});
        fx.bill({.checkNo = "C010", .payType = "", .custNo = "9999-B"});
        // clang-format on
        QCOMPARE(rowTexts(ReadInvDetail(day, QVariant(), {true, false})),
                 (QStringList{"05#BB01#12345678##0#0#0##;", "05#BB02#12345678#C＃1；2#-5#-100#-105##;",
                              "05#BB03##C010#0#1#1##C/N:12＃34；56;"}));
        QCOMPARE(rowTexts(ReadCardPaid(day, false)), QStringList{"BB03#0#1###C/N:12＃34；56;"});
        QCOMPARE(rowTexts(ReadCardPaid(day, true)), QStringList{"BB03#0#1###C/N:12＃34；56;"});
    }

    // An amount of the local database that no double holds (SQLite keeps '1e999' written into a
    // NUMERIC column as infinity; a text past the range), and a day's sum of amounts each a double
    // holds but past its range, is the error Overflow: the list's box and ERR record name the
    // database's file, and no preview opens. No amount reads as 0 nor drops out of the sums.
    void amountsPastTheRange_data() {
        QTest::addColumn<QStringList>("amounts");  // SQL values of the day's invoices
        QTest::newRow("kept as infinity") << QStringList{"105", "'1e999'"};
        QTest::newRow("kept as text past the range") << QStringList{"105", "'1e999 元'"};
        QTest::newRow("a day's sum past the range") << QStringList{"1.7e308", "105", "1.7e308"};
    }
    void amountsPastTheRange() {
        QFETCH(QStringList, amounts);
        const QString day = "2024/03/06";
        InvoiceFixture& fx = db();
        for (int i = 0; i < amounts.size(); ++i) {
            const QString invNo = QString("OV%1").arg(i + 1, 8, 10, QChar('0'));
            fx.invoice({.invNo = invNo, .opDate = day, .invAmt = 1});
            fx.exec(QString("UPDATE INVOICE SET InvAmt = %1 WHERE InvNo = '%2'").arg(amounts[i], invNo));
        }
        QFile::remove(fx.folder.path("HX60KW.ERR"));
        form().PrintINVDetail(day);
        QVERIFY(previews().isEmpty());
        QCOMPARE(fx.folder.ui.boxes.size(), size_t(1));
        const QString named = basADODB::gCNT.DataSource() + "：Overflow";
        QVERIFY(named.contains("HX60KW.db"));
        QVERIFY2(fx.folder.ui.boxes[0].text.contains(named), qPrintable(fx.folder.ui.boxes[0].text));
        const QString err = fx.folder.errText();
        QVERIFY(err.contains("處理程序: (PrintINVdetail)") && err.contains(named));
    }

    // ---------------------------------------------------------------- the A4 frame

    // A list of the daily page on the preview's settings (margins 1200 and 1000, 10 points,
    // spacing 120, padding 70): heading line at 1400 (264 high), heading row at 1864, rows of
    // 404 twips from 2268; the footer anchor at 16838 − 1000 − 2600 = 13238, its five lines of
    // 14 points 509.6 twips each.
    void frameOfADay_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("footerPage");
        // 24 rows end at 11964, 900 below is 12864: room; 25 end at 12368, 900 below passes the
        // anchor: the footer moves on.
        QTest::newRow("short") << 2 << 1;
        QTest::newRow("24 rows") << 24 << 1;
        QTest::newRow("25 rows") << 25 << 2;
        // 33 rows fill page 1 (to 15600); row 34 opens page 2 below the repeated heading.
        QTest::newRow("40 rows") << 40 << 2;
    }
    void frameOfADay() {
        QFETCH(int, rows);
        QFETCH(int, footerPage);
        EntTaxList list("2024/05/01", false);
        for (int i = 0; i < rows; ++i) list.add(rec(QString("A%1").arg(i + 1), 100), BillCard());
        frmPrint f;
        LayOutDailyList(f, list.list());
        const platform::PrintControl& vsp = *f.vsp;
        QCOMPARE(f.fvHeader.toString(), "發票明細表");
        QCOMPARE(f.fvProgID.toString(), "HX0214");

        const auto dateLine = FindTexts(vsp, "  營業日期: 2024/05/01");
        QCOMPARE(dateLine.size(), 1);
        QCOMPARE(dateLine[0].y, 1400.0);
        QCOMPARE(dateLine[0].x, vsp.marginLeft());
        const auto heads = FindTexts(vsp, "發票號碼");
        QCOMPARE(heads[0].y, 1864.0 + 70);
        QCOMPARE(FindTexts(vsp, "A1")[0].y, 2268.0 + 70);
        const Item last = FindTexts(vsp, QString("A%1").arg(rows))[0];
        if (rows <= 33) {
            QCOMPARE(last.y, 2268.0 + (rows - 1) * 404 + 70);
        } else {
            QCOMPARE(FindTexts(vsp, "A34")[0].page, 2);
            QCOMPARE(FindTexts(vsp, "A34")[0].y, 1200.0 + 404 + 70);
        }
        // A page the table continues to begins with the heading; a page only the footer moved to
        // does not.
        QCOMPARE(heads.size(), rows > 33 ? 2 : 1);
        if (heads.size() == 2) QCOMPARE(heads[1].y, 1200.0 + 70);

        const auto counts = FindTexts(vsp, "  開立張數");
        QCOMPARE(counts.size(), 1);
        QCOMPARE(counts[0].page, footerPage);
        QCOMPARE(counts[0].y, 13238.0 + 70);
        QCOMPARE(FindTexts(vsp, "  總計金額")[0].page, footerPage);
        QCOMPARE(vsp.pageCount(), footerPage);
    }

    // The detailed list: margins 1100 and 500 (1000 at the sides), 9 points at spacing 100 (rows
    // of 338 from 1438),
    // the anchor at 16838 − 500 − 2600 = 13738; a register starts its page with the heading; the
    // three footer blocks side by side.
    void frameOfTheDetailedList() {
        InvDetailList list("20240501發票明細表", {});
        for (int i = 0; i < 3; ++i) list.add(rec(QString("A%1").arg(i + 1), 100));
        list.add(rec("B1", 100, "", "", "", "WS02"));
        frmPrint f;
        LayOutDailyList(f, list.list());
        const platform::PrintControl& vsp = *f.vsp;
        QCOMPARE(vsp.marginTop(), 1100.0);
        QCOMPARE(vsp.marginBottom(), 500.0);
        QCOMPARE(vsp.lineSpacing(), 100.0);
        QVERIFY(FindTexts(vsp, "  營業日期: ").isEmpty());
        const auto heads = FindTexts(vsp, "發票號碼");
        QCOMPARE(heads.size(), 2);
        QCOMPARE(heads[0].y, 1100.0 + 70);
        QCOMPARE(FindTexts(vsp, "A3")[0].y, 1438.0 + 2 * 338 + 70);
        QCOMPARE(heads[1].page, 2);
        QCOMPARE(heads[1].y, 1100.0 + 70);
        QCOMPARE(FindTexts(vsp, "B1")[0].page, 2);
        QCOMPARE(FindTexts(vsp, "B1")[0].y, 1438.0 + 70);
        // The bill-number column of 1 twip has no heading: eight heading cells print.
        int headCells = 0;
        for (const Item& i : LaidTexts(vsp)) headCells += i.page == 1 && i.y == 1170.0;
        QCOMPARE(headCells, 8);

        const Item company = FindTexts(vsp, "公司銷售")[0], counts = FindTexts(vsp, "  開立張數")[0],
                   cash = FindTexts(vsp, "現金  金額")[0];
        for (const Item& i : {company, counts, cash}) {
            QCOMPARE(i.page, 2);
            QCOMPARE(i.y, 13738.0 + 70);
        }
        // Side by side without overlapping: left, centred (3800 wide), right.
        QCOMPARE(company.x, 1000.0 + 1400 - 70 - 4 * 240);  // right-aligned in the first 1400
        QVERIFY2(counts.x + 3800 <= cash.x, qPrintable(QString("%1 %2").arg(counts.x).arg(cash.x)));
        QCOMPARE(vsp.pageCount(), 2);
    }

    // ---------------------------------------------------------------- the lists on the form

    void detailedListOnTheForm() {
        using namespace planted;
        fmHX0214& f = form();
        db().invoice({.invNo = "AA00000009", .opDate = kDay, .invAmt = 1250});
        f.chkWithCheckNo->setChecked(false);
        f.PrintINVDetail(kDay);
        frmPrint* p = onlyPreview();
        QVERIFY(p);
        QCOMPARE(p->fvHeader.toString(), "20240301發票明細表");
        QCOMPARE(p->vsp->pageCount(), 2);  // WS02 on its own page, the footer below it
        // The comma copy: the heading line, then the rows, the bill-number cells empty.
        platform::Grid& fg = *p->fgList;
        QCOMPARE(fg.Rows(), 1 + 7);
        QCOMPARE(fg.Cols(), 9);
        QCOMPARE(fg.TextMatrix(0, 1), "發票號碼");
        QCOMPARE(fg.TextMatrix(0, 3), "");
        QCOMPARE(fg.TextMatrix(2, 1), "AA00000001");
        QCOMPARE(fg.TextMatrix(2, 3), "");
        QVERIFY(!p->cmdSaveDoc->isHidden());
        // Saved, "1,250" stays one field.
        m_devices.saveDialog.answers = {db().folder.path("list.csv")};
        p->cmdSaveDoc_Click();
        const QString csv = platform::AnsiCodec::decode(db().folder.readFile("list.csv"));
        QVERIFY2(csv.contains("01,AA00000009,,,0,\"1,250\",\"1,250\",,"), qPrintable(csv));
        QCOMPARE(m_devices.saveDialog.calls.back().proposed, "20240301發票明細表");
    }

    // A day without invoices, a box text that is no date and an empty start: one page with the
    // heading row and a footer of zeros.
    void emptyLists_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QVariant>("to");
        QTest::addColumn<QString>("title");
        QTest::newRow("detail, no invoices")
            << "detail" << QVariant("2024/04/01") << QVariant() << "20240401發票明細表";
        QTest::newRow("detail, Text1") << "detail" << QVariant("Text1") << QVariant() << "Text1發票明細表";
        QTest::newRow("detail, empty start")
            << "detail" << QVariant("") << QVariant("2024/03/31") << "-0331發票明細表";
        QTest::newRow("card-paid, Text1") << "card" << QVariant("Text1") << QVariant() << "發票日報表";
        QTest::newRow("KTV, no invoices") << "ktv" << QVariant("2024/04/01") << QVariant() << "發票明細表";
    }
    void emptyLists() {
        QFETCH(QString, list);
        QFETCH(QVariant, from);
        QFETCH(QVariant, to);
        QFETCH(QString, title);
        fmHX0214& f = form();
        if (list == "detail") f.PrintINVDetail(from, to);
        if (list == "card") f.PrintInvList(from);
        if (list == "ktv") f.PrintKTVdetail(from);
        frmPrint* p = onlyPreview();
        QVERIFY(p);
        QCOMPARE(p->fvHeader.toString(), title);
        QCOMPARE(p->vsp->pageCount(), 1);
        QCOMPARE(FindTexts(*p->vsp, "發票號碼").size(), 1);
        QCOMPARE(FindTexts(*p->vsp, "  總計金額")[0].page, 1);
        const auto zeros = FindTexts(*p->vsp, "0");
        QVERIFY(zeros.size() >= 5);
        QVERIFY(db().folder.ui.boxes.empty());
    }

    // A connection that fails before or in the middle of a list: the error box under the
    // list's log name, no preview.
    void failingConnection_data() {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("broken");  // what is taken away
        QTest::addColumn<QString>("logName");
        QTest::newRow("detail") << "detail"
                                << "gCNT"
                                << "PrintINVdetail";
        QTest::newRow("card-paid, bills") << "card"
                                          << "OCHECK"
                                          << "PrintInvList";
        QTest::newRow("KTV") << "ktv"
                             << "gCNT"
                             << "PrintKTVdetail";
        QTest::newRow("entertainment, bills") << "ent"
                                              << "OCHECK"
                                              << "fmHX0214_cmdInvListA_Click";
    }
    void failingConnection() {
        QFETCH(QString, list);
        QFETCH(QString, broken);
        QFETCH(QString, logName);
        using namespace planted;
        fmHX0214& f = form();
        if (broken == "gCNT")
            basADODB::CloseLocalDB();
        else
            InvoiceFixture::exec(QString("DROP %1 %2").arg(broken == "OCHECK" ? "TABLE" : "VIEW", broken));
        f.txtOpDate->setText(kDay);
        if (list == "detail") f.PrintINVDetail(kDay);
        if (list == "card") f.PrintInvList(kDay);
        if (list == "ktv") f.PrintKTVdetail(kDay);
        if (list == "ent") f.cmdInvListA_Click();
        QVERIFY(previews().isEmpty());
        QCOMPARE(db().folder.ui.boxes.size(), size_t(1));
        const QString err = platform::AnsiCodec::decode(db().folder.readFile("HX60KW.ERR"));
        QVERIFY2(err.contains("處理程序: (" + logName + ")"), qPrintable(err));
        QVERIFY(!db().folder.ui.waitCursor);
    }

    // "發票日報表(娛樂稅)": the date box's business date, or the message without a list.
    void entertainmentButton() {
        using namespace planted;
        fmHX0214& f = form();
        f.txtOpDate->setText("");
        f.cmdInvListA->click();
        QCOMPARE(f.elaMsg->Caption(), "請選擇營業日期");
        QVERIFY(previews().isEmpty());

        f.chkWithCheckNo->setChecked(true);
        f.txtOpDate->setText(kDay);
        f.cmdInvListA_Click();
        frmPrint* p = onlyPreview();
        QVERIFY(p);
        QCOMPARE(p->fvProgID.toString(), "HX0214");
        QCOMPARE(FindTexts(*p->vsp, "  營業日期: " + kDay).size(), 1);
        QCOMPARE(FindTexts(*p->vsp, "帳單號碼").size(), 2);  // WS02 starts a page with the heading
        QCOMPARE(FindTexts(*p->vsp, "AA00000004")[0].page, 2);
        QVERIFY(p->cmdSaveDoc->isHidden());
        QVERIFY(!db().folder.ui.waitCursor);
    }

    // The KTV and card-paid lists as the daily page's buttons print them.
    void ktvAndCardButtons() {
        using namespace planted;
        fmHX0214& f = form();
        f.txtOpDate->setText(kDay);
        fdHX6::settings().gvKTVMode = "Y";
        f.cmdPrint_Click();
        frmPrint* p = onlyPreview();
        QVERIFY(p);
        QCOMPARE(p->fvProgID.toString(), "HX0214KA");
        QCOMPARE(FindTexts(*p->vsp, "總計:").size(), 1);
        delete p;
        f.cmdPrintInv_Click();
        p = onlyPreview();
        QVERIFY(p);
        QCOMPARE(p->fvProgID.toString(), "HX0214C");
        QCOMPARE(FindTexts(*p->vsp, "  實際開立").size(), 1);
    }

    // ---------------------------------------------------------------- paper

    // The four lists of a long day as they print on A4 with the installed fonts: every buyer's
    // number, amount and card note whole, nothing past the paper's printable area or over a line.
    // A remark holding a Tab is laid out as a blank.
    void paper() {
        m_devices.measureReal();
        const auto fixed = qScopeGuard([&] { m_devices.measureFixed(); });
        using namespace planted;
        fmHX0214& f = form();
        InvoiceFixture& fx = db();
        fdHX6::settings().gvKTVMode = "Y";
        basBase::gsCustName = "松林小館";  // an invented company
        // A long register, remarks and card notes: the table continues on further pages.
        for (int i = 0; i < 70; ++i)
            fx.invoice(
                {.invNo = QString("AB%1").arg(10000000 + i),
                 .opDate = kDay,
                 .checkNo = QString("C1%1").arg(i),
                 .invAmt = 100.0 + i * 337,
                 .bNo = i % 5 ? "" : "24536806",
                 .sCharge = i % 3 ? 0.0 : 50.0,
                 .delMark = i % 11 ? "" : "X",
                 .remark =
                     i % 4 ? "" : QString("C/N:4311-****-****-%1%2").arg(i).arg(i % 8 ? "" : "\t刷卡")});
        f.txtOpDate->setText(kDay);
        for (bool withCheckNo : {true, false}) {
            f.chkWithCheckNo->setChecked(withCheckNo);
            const std::vector<std::pair<QString, std::function<void()>>> lists = {
                {"detail", [&] { f.PrintINVDetail(kDay); }},
                {"card-paid", [&] { f.PrintInvList(kDay); }},
                {"ktv", [&] { f.PrintKTVdetail(kDay); }},
                {"entertainment-tax", [&] { f.cmdInvListA_Click(); }},
            };
            for (const auto& [name, print] : lists) {
                print();
                frmPrint* p = onlyPreview();
                QVERIFY(p);
                VERIFY_PAPER(*p->vsp, name + (withCheckNo ? "-checkno" : ""));
                delete p;
            }
        }
    }
};

QTEST_MAIN(tst_DailyLists)
#include "tst_DailyLists.moc"
