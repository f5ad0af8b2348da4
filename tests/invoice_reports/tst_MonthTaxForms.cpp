// The KTV monthly list and the entertainment-tax application form of the period page: their
// figures (fee split, tax base, tax, reward, blank-invoice count) as tables of cases, and both
// reports through their buttons on a local database, read back as laid-out items with the
// fixed-advance measurer (pages, rows, totals, the modal and the modeless preview, errors).
// The paper check lays both out with Chinese seller and register data and the installed fonts;
// with HX_SHOTS set to a folder they are written there as PDF files.
#include <QDir>
#include <QtTest>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/EntTaxForm.h"
#include "invoice_reports/KtvMonthList.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/AnsiCodec.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/InvoiceFixture.h"
#include "support/InvoiceReportTest.h"
#include "support/ModalPreview.h"
#include "support/PaperCheck.h"
#include "support/PreviewTexts.h"

using namespace invoice_reports;
using testsupport::InvoiceFixture;

namespace {

using Item = testsupport::LaidText;
using testsupport::OpenPreviews;

using testsupport::TextsOf;

// The texts of all pages, one string, "|" between texts: a laid-out row reads as its cells.
QString allTexts(const platform::PrintControl& vsp) {
    return TextsOf(vsp).join('|');
}

using testsupport::DayGroupOf;

}  // namespace

class tst_MonthTaxForms : public QObject {
    Q_OBJECT
    testsupport::ReportDevices m_devices{24,
                                         {{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)}}};
    testsupport::InvoiceFormCase<> m_case;

    InvoiceFixture& db() { return m_case.db(); }
    platform::ScriptedUi& ui() { return m_case.ui(); }
    fmHX0214& form(const QString& b = "2024/05/01", const QString& e = "2024/05/31") {
        fmHX0214& f = m_case.form();
        f.txtDateB->setText(b);
        f.txtDateE->setText(e);
        return f;
    }
    QString errFile() { return m_case.errText(); }

    // Presses the entertainment-tax button; its modal preview is handed to check while it is
    // open, then closed. Returns whether a preview was shown.
    bool pressTaxForm(const std::function<void(frmVSPBlank&)>& check = {}) {
        return testsupport::PressForModalPreview(m_case.form().cmdMonthRpt2, check);
    }

    // Presses the list button in a KTV store; the modeless preview it left open, or none.
    frmPrint* pressKtvList() {
        fdHX6::settings().gvKTVMode = "Y";  // put back by the fixture
        QTest::mouseClick(m_case.form().cmdMonthList, Qt::LeftButton);
        const QList<frmPrint*> open = OpenPreviews<frmPrint>();
        return open.isEmpty() ? nullptr : open.last();
    }

    // The two registers of the KTV fixture: WS01 on 05/01 to 05/03 (a void on 05/01, an invoice
    // with a NULL mark on 05/03), WS02 on 05/01 (its 05/02 all void).
    void ktvInvoices() {
        InvoiceFixture& fx = db();
        fx.exec("BEGIN");
        fx.invoice({.invNo = "XY00000001", .opDate = "2024/05/01", .invAmt = 1050, .sCharge = 525});
        fx.invoice({.invNo = "XY00000002", .opDate = "2024/05/01", .invAmt = 300, .delMark = "X"});
        fx.invoice({.invNo = "XY00000003", .opDate = "2024/05/02", .invAmt = 1000, .sCharge = 1200});
        fx.invoice({.invNo = "XY00000005", .opDate = "2024/05/03", .invAmt = 210, .sCharge = std::nullopt});
        fx.invoice({.invNo = "XY00000006", .opDate = "2024/05/03", .invAmt = 90, .delMark = std::nullopt});
        fx.invoice({.invNo = "XZ00000101",
                    .opDate = "2024/05/01",
                    .posID = "WS02",
                    .invAmt = 2100,
                    .sCharge = 2100});
        fx.invoice(
            {.invNo = "XZ00000102", .opDate = "2024/05/02", .posID = "WS02", .invAmt = 500, .delMark = "X"});
        fx.exec("COMMIT");
    }

  private slots:
    void initTestCase() { m_devices.install(); }
    void cleanupTestCase() { m_devices.uninstall(); }
    void cleanup() {
        for (frmPrint* f : OpenPreviews<frmPrint>()) f->cmdExit->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_case.reset();
    }

    // ---------------------------------------------------------------- figures

    // A KTV day's row: the room charge above the total moves the whole total to the room fee.
    void ktvDayRow_data() {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("room");
        QTest::addColumn<QString>("row");
        QTest::newRow("half room") << 1050.0 << 525.0 << "01#XY00000001-00000009#500#500#1,050#;";
        QTest::newRow("room above total") << 1000.0 << 1200.0 << "01#XY00000001-00000009#0#952#1,000#;";
        QTest::newRow("no room charge") << 1000.0 << 0.0 << "01#XY00000001-00000009#952#0#1,000#;";
        QTest::newRow("nothing") << 0.0 << 0.0 << "01#XY00000001-00000009#0#0#0#;";
    }
    void ktvDayRow() {
        QFETCH(double, total);
        QFETCH(double, room);
        QFETCH(QString, row);
        DayFigures f;
        f.rangeText = "XY00000001-00000009";
        QCOMPARE(KtvMonthList::DayRow(
                     DayGroupOf("WS01", "2024/05/01", "XY00000001", "XY00000009", total, room), f),
                 row);
    }

    void taxChain_data() {
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("base");
        QTest::newRow("11,000") << 11000.0 << 10000.0;
        QTest::newRow("half up") << 55.0 << 50.0;  // 50 exactly
        QTest::newRow("1,000") << 1000.0 << 909.0;
        QTest::newRow("negative net") << -110.0 << -100.0;
    }
    void taxChain() {
        QFETCH(double, net);
        QFETCH(double, base);
        QCOMPARE(EntTaxForm::TaxBase(net), base);
    }

    void taxDue_data() {
        QTest::addColumn<double>("baseTotal");
        QTest::addColumn<double>("tax");
        QTest::addColumn<double>("reward");
        QTest::addColumn<double>("due");
        QTest::newRow("10,000") << 10000.0 << 500.0 << 5.0 << 495.0;
        QTest::newRow("9,990 halves up") << 9990.0 << 500.0 << 5.0 << 495.0;
        QTest::newRow("nothing") << 0.0 << 0.0 << 0.0 << 0.0;
        QTest::newRow("reward half up") << 1000.0 << 50.0 << 1.0 << 49.0;  // 0.5 → 1
    }
    void taxDue() {
        QFETCH(double, baseTotal);
        const EntTaxForm::TaxDue d = EntTaxForm::TaxDueOf(baseTotal);
        QTEST(d.tax, "tax");
        QTEST(d.reward, "reward");
        QTEST(d.due, "due");
    }

    void blankCount_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("count");
        QTest::newRow("fifty") << "XY00000001"
                               << "XY00000050" << 50.0;
        QTest::newRow("no numbers") << "空白"
                                    << "ABCD" << 1.0;
        QTest::newRow("start above end") << "XY00000050"
                                         << "XY00000001" << -48.0;
        QTest::newRow("leading digits only") << "XY12ab"
                                             << "XY20" << 9.0;
    }
    void blankCount() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QTEST((BlankInvoices{start, end}.count()), "count");
    }

    // ---------------------------------------------------------------- the KTV list

    // Two registers: WS02 on a page of its own with its own "合計:" row; the closing line over
    // both. Only valid invoices make rows (a NULL mark is not valid); voids count by issue date
    // on days with a row; a day whose invoices are all void has no row and its void no count.
    void ktvListOfTwoRegisters() {
        ktvInvoices();
        form();
        frmPrint* f = pressKtvList();
        QVERIFY(f);
        QVERIFY(!f->isModal());
        QCOMPARE(f->fvHeader.toString(), QString("月發票明細表"));
        QCOMPARE(f->fvProgID.toString(), QString("HX0214KB"));
        const platform::PrintControl& vsp = *f->vsp;
        QCOMPARE(vsp.pageCount(), 2);

        const QString p1 = TextsOf(vsp, 1).join('|'), p2 = TextsOf(vsp, 2).join('|');
        QVERIFY(p1.contains("日期: 2024/05/01 - 2024/05/31|收銀機編號: WS01   發票字軌: XY"));
        QVERIFY(p1.contains("01|XY00000001-00000001|500|500|1,050|XY00000002.|"));
        QVERIFY(p1.contains("02|XY00000003-00000003|0|952|1,000|"));
        QVERIFY(p1.contains("03|XY00000005-00000005|200|0|210|"));
        QVERIFY(!p1.contains("XY00000006"));
        QVERIFY(p1.contains("合計:|700|1452|2260"));
        QVERIFY(p1.contains("作廢張數|1|WS01總金額|2,260"));
        QVERIFY(!p1.contains("WS02"));

        QVERIFY(p2.contains("收銀機編號: WS02   發票字軌: XZ"));
        QVERIFY(p2.contains("01|XZ00000101-00000101|0|2000|2,100"));
        QVERIFY(!p2.contains("XZ00000102"));
        QVERIFY(p2.contains("合計:|0|2000|2100"));
        QVERIFY(p2.contains("作廢張數|0|WS02總金額|2,100"));
        // The closing line after the last block, before the page decoration.
        QVERIFY(p2.contains("WS02總金額|2,100|作廢總張數|1|合計總金額|4,360|月發票明細表"));
        QVERIFY(!p1.contains("作廢總張數"));
    }

    // A period without valid invoices: no block, the closing line with 0 and 0.
    void ktvListOfNothing() {
        db().invoice({.invNo = "XY00000001", .opDate = "2024/05/01", .invAmt = 100, .delMark = "X"});
        form();
        frmPrint* f = pressKtvList();
        QVERIFY(f);
        QCOMPARE(f->vsp->pageCount(), 1);
        QVERIFY(allTexts(*f->vsp).startsWith("作廢總張數|0|合計總金額|0|月發票明細表"));
    }

    // ---------------------------------------------------------------- the entertainment-tax form

    // WS01 only; the void issued after midnight of the last night takes its amount off its
    // operating day's net sales, while the counts and the void list go by issue date.
    void taxFormWithLateVoid() {
        InvoiceFixture& fx = db();
        fx.param("InvHead1", "24536806").param("InvHead0", "嵐音歡唱有限公司").param("InvTaxNo", "351204876");
        fx.exec("BEGIN");
        fx.invoice({.invNo = "XY00000001", .opDate = "2024/05/30", .invAmt = 5500});
        fx.invoice({.invNo = "XY00000002", .opDate = "2024/05/30", .invAmt = 300, .delMark = "X"});
        fx.invoice({.invNo = "XY00000003", .opDate = "2024/05/31", .invAmt = 6600});
        fx.invoice({.invNo = "XY00000004",
                    .opDate = "2024/05/31",
                    .invDate = "2024/06/01",
                    .invAmt = 1100,
                    .delMark = "X"});
        fx.invoice({.invNo = "XZ00000001", .opDate = "2024/05/31", .posID = "WS02", .invAmt = 9999});
        fx.exec("COMMIT");
        form("2024/05/01", "2024/05/31");
        m_case.form().txtPOSID->setText("WS02");
        m_case.form().txtUnUseNoB->setText("XY00000005");
        m_case.form().txtUnUseNoE->setText("XY00000050");
        QVERIFY(pressTaxForm([](frmVSPBlank& f) {
            const platform::PrintControl& vsp = *f.vsp;
            const QString all = allTexts(vsp);
            QVERIFY(
                all.startsWith("免用娛樂票券代徵娛樂稅款申請表|中華民國113年5-5月|"
                               "  統一編號|24536806|營業人名稱|嵐音歡唱有限公司|  稅籍編號|351204876|"
                               "日期: 2024/05/01 - 2024/05/31|收銀機編號: WS01  發票字軌: XY  稅率: 5%"));
            QVERIFY(all.contains("30|XY00000001-00000002|2|5,500|5,000|XY00000002.|"));
            // 31: gross 7,700 less the late void 1,100; one invoice issued that day, no void.
            QVERIFY(all.contains("31|XY00000003-00000004|1|6,600|6,000|合計|3|12,100|11,000|"));
            QVERIFY(all.contains("  開立張數|3|  作廢張數|1|  實際開立|2|WS01總金額|12,100|"));
            QVERIFY(all.contains("代徵娛樂稅|550|獎勵金|6|應繳娛樂稅|544|"));
            QVERIFY(all.endsWith("空白發票|XY00000005 - XY00000050|張數|46"));
            QVERIFY(!all.contains("XZ0"));
            QVERIFY(!all.contains("WS02"));
            // The register line stands on the date's line, at its right.
            const QList<Item> items = testsupport::LaidTexts(vsp);
            auto at = [&](const QString& t) {
                for (const Item& i : items)
                    if (i.text.startsWith(t)) return i;
                return Item{};
            };
            QCOMPARE(at("收銀機編號").y, at("日期: ").y);
            QVERIFY(at("收銀機編號").x > at("日期: ").x);
        }));
        QVERIFY(!ui().waitCursor);
    }

    // No WS01 invoice: the head and the tax lines at 0; the blank-invoice line only when both
    // boxes are filled, its texts as typed; empty seller parameters print their captions.
    void taxFormWithoutRegister_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("tail");
        QTest::newRow("both boxes") << "空白"
                                    << "ABCD"
                                    << "應繳娛樂稅|0|空白發票|空白 - ABCD|張數|1";
        QTest::newRow("only the start") << "XY00000001"
                                        << ""
                                        << "應繳娛樂稅|0";
        QTest::newRow("neither") << ""
                                 << ""
                                 << "應繳娛樂稅|0";
    }
    void taxFormWithoutRegister() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, tail);
        db().invoice({.invNo = "XZ00000001", .opDate = "2024/05/31", .posID = "WS02", .invAmt = 9999});
        form();
        m_case.form().txtUnUseNoB->setText(start);
        m_case.form().txtUnUseNoE->setText(end);
        QVERIFY(pressTaxForm([&](frmVSPBlank& f) {
            const QString all = allTexts(*f.vsp);
            QVERIFY(all.startsWith(
                "免用娛樂票券代徵娛樂稅款申請表|中華民國113年5-5月|  統一編號|營業人名稱|  稅籍編號|"
                "代徵娛樂稅|0|獎勵金|0|應繳娛樂稅|0"));
            QVERIFY(all.endsWith(tail));
            QVERIFY(!all.contains("合計"));
            QVERIFY(!all.contains("開立張數"));
        }));
    }

    // ---------------------------------------------------------------- errors

    // An end before the start: the period message, no preview.
    void taxFormEndBeforeStart() {
        form("2024/05/02", "2024/05/01");
        QVERIFY(!pressTaxForm());
        QCOMPARE(basBase::gvMsg, QString("結束日期比開始日期大, 請檢查"));
    }

    // A closed connection: each report logs under its own name and shows nothing.
    void closedConnection() {
        form();
        basADODB::CloseLocalDB();
        QVERIFY(!pressTaxForm());
        QVERIFY(errFile().contains("fmHX0214_cmdMonthRpt2_Click"));
        QVERIFY(!pressKtvList());
        QVERIFY(errFile().contains("fmHX0214_PrintKTVMonthList"));
        QVERIFY(!ui().waitCursor);
    }

    // ---------------------------------------------------------------- paper

    // Both forms of a month of two registers laid out with the installed fonts on A4: the KTV list
    // (wider than the area between the margins) centred on the paper and inside its printable area.
    void paper() {
        platform::QtTextMeasurer real;
        std::vector<DayGroup> groups;
        struct Source : PeriodSource {
            DayVoids voids(const QString& day, const QString&, DayColumn) override {
                if (day.endsWith("03")) return DayVoids{2, 600, "XY00000210.XY00000233."};
                return {};
            }
            double taxFree(const QString&, const QString&) override { return 0; }
            int invoiceCount(const QString&, const QString&, DayColumn) override { return 40; }
            QStringList orderedNumbers(const QString&, const QString&, DayColumn) override { return {}; }
            std::vector<DuplicateNo> duplicates(const QString&, const QString&, DayColumn) override {
                return {};
            }
        } src;
        for (const QString pos : {"WS01", "WS02"})
            for (int d = 1; d <= 31; ++d) {
                const int first = (pos == QString("WS01") ? 100 : 5000) + d * 40;
                groups.push_back(DayGroupOf(pos, QString("2024/05/%1").arg(d, 2, 10, QChar('0')),
                                            QString("XY%1").arg(first, 8, 10, QChar('0')),
                                            QString("XY%1").arg(first + 39, 8, 10, QChar('0')),
                                            38000 + d * 731, 12000 + d * 97));
            }
        {
            frmPrint f;
            f.vsp->setMeasurer(&real);
            f.fvHeader = QStringLiteral("月發票明細表");
            f.fvProgID = QStringLiteral("HX0214KB");
            KtvMonthList::LayOut(*f.vsp, QDate(2024, 5, 1), QDate(2024, 5, 31), groups, src);
            VERIFY_PAPER(*f.vsp, "ktv_month_list");
        }
        {
            frmVSPBlank f;
            f.vsp->setMeasurer(&real);
            groups.resize(31);
            EntTaxForm::Input in{QDate(2024, 5, 1), QDate(2024, 5, 31),
                                 SellerBlock{"24536806", QStringLiteral("嵐音歡唱股份有限公司"), "351204876"},
                                 BlankInvoices{"XY00009001", "XY00009050"}};
            EntTaxForm::LayOut(*f.vsp, in, groups, src);
            VERIFY_PAPER(*f.vsp, "ent_tax_form");
        }
    }
};

QTEST_MAIN(tst_MonthTaxForms)
#include "tst_MonthTaxForms.moc"
