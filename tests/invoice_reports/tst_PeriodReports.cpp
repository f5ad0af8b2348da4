// The monthly reports of the period page on a local database of December 2000 with two
// registers, a gap, a duplicate, voids, NT items, a void issued after midnight of the last night
// and an invoice of the open day: the filing statement (laid-out items, page per register, its
// comma copy against a golden file), the monthly list (pages, sizes, the tax-free line, the void
// amount by operating day) and the list on the bill printer (one run of blocks, sizes, void rows,
// four-digit suffixes), each through its button or public operation as the user runs it; the
// refusals (end before start, a box that is no date, no bill printer, a closed connection).
// The paper check lays the three reports out with the installed fonts; with HX_SHOTS set to a
// folder they are written there as PDF files.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/PeriodReports.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/AnsiCodec.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/GoldenBytes.h"
#include "support/InvoiceFixture.h"
#include "support/InvoiceReportTest.h"
#include "support/ModalPreview.h"
#include "support/PaperCheck.h"
#include "support/PreviewTexts.h"

using namespace invoice_reports;
using testsupport::InvoiceFixture;

namespace {

constexpr double kRollWidth = 4536;

using Item = testsupport::LaidText;
using testsupport::LaidTexts;

// The first text equal to text; page 0 when there is none.
Item find(const platform::PrintControl& vsp, const QString& text) {
    return testsupport::FindTexts(vsp, text).value(0);
}

using testsupport::TextsOf;

using testsupport::OpenPreviews;

void closeAll() {
    for (PreviewForm* f : OpenPreviews<PreviewForm>()) f->cmdExit->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

const QDate kB(2000, 12, 1), kE(2000, 12, 31);

}  // namespace

class tst_PeriodReports : public QObject {
    Q_OBJECT
    testsupport::ReportDevices m_devices{24,
                                         {{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)},
                                          {"Bill", QSizeF(kRollWidth, 60000)}}};
    testsupport::InvoiceFormCase<> m_case{[this](InvoiceFixture& fx) {
        fx.folder.ui.clock = QDateTime(QDate(2001, 1, 2), QTime(10, 0));
        fdHX6::settings().gsOPDate = QStringLiteral("2001/01/02");  // put back by the fixture
        december(fx);
    }};

    platform::ScriptedUi& ui() { return m_case.ui(); }
    QString errFile() { return m_case.errText(); }

    // December 2000 of two registers (amounts in brackets are voids):
    //   WS01 12/01  XY00000001 100, XY00000002 (200), XY00000003 300, XY00000005 500; NT items 50
    //               and NULL: a gap before 05
    //   WS01 12/02  XY00000006 100, XY00000007 100 twice: a duplicate
    //   WS01 12/31  XY00000009 100, XY00000010 (400) issued 2001/01/01 after midnight
    //   WS02 12/01  ZA00000001 1000, ZA00000002 500 (as text)
    //   the open day: XY00000011 (OPDate NULL); November: XY00000000
    void december(InvoiceFixture& fx) {
        fx.exec("BEGIN");
        auto inv = [&](const QString& no, const QString& day, double amt, const QString& mark = "",
                       const QString& pos = "WS01") {
            fx.invoice({.invNo = no, .opDate = day, .posID = pos, .invAmt = amt, .delMark = mark});
        };
        inv("XY00000001", "2000/12/01", 100);
        inv("XY00000002", "2000/12/01", 200, "X");
        inv("XY00000003", "2000/12/01", 300);
        inv("XY00000005", "2000/12/01", 500);
        inv("XY00000006", "2000/12/02", 100);
        inv("XY00000007", "2000/12/02", 100);
        inv("XY00000007", "2000/12/02", 100);
        inv("XY00000009", "2000/12/31", 100);
        fx.invoice({.invNo = "XY00000010",
                    .opDate = "2000/12/31",
                    .invDate = "2001/01/01",
                    .invAmt = 400,
                    .delMark = "X"});
        inv("ZA00000001", "2000/12/01", 1000, "", "WS02");
        fx.exec(
            "INSERT INTO INVOICE (OPDate, InvDate, InvNo, POSID, InvAmt, DelMark) VALUES "
            "('2000/12/01 00:00:00', '2000/12/01 00:00:00', 'ZA00000002', 'WS02', '500', '')");
        fx.invoice({.invNo = "XY00000011", .opDate = std::nullopt, .invDate = "2001/01/02", .invAmt = 70});
        inv("XY00000000", "2000/11/30", 90);
        fx.exec(
            "INSERT INTO ORDERH (OrderPID, OrderDate, OPDate, POSID) VALUES "
            "('A1-1', '2000/12/01 00:00:00', '2000/12/01 00:00:00', 'WS01')");
        fx.exec(
            "INSERT INTO ORDERI (OrderPID, OrderDate, OPDate, ItemType, Amt) VALUES "
            "('A1-1', '2000/12/01 00:00:00', '2000/12/01 00:00:00', 'NT', 50), "
            "('A1-1', '2000/12/01 00:00:00', '2000/12/01 00:00:00', 'NT', NULL), "
            "('A1-1', '2000/12/01 00:00:00', '2000/12/01 00:00:00', 'S1', 700)");
        fx.param("InvHead1", QStringLiteral(".24536806"))
            .param("InvHead0", QStringLiteral("栗霧餐飲有限公司"))
            .param("InvTaxNo", QStringLiteral("351204876"));
        fx.exec("COMMIT");
    }

    fmHX0214& form() { return m_case.form(); }

    // The form with a period in its date boxes (December 2000 unless told).
    fmHX0214& periodForm(const QString& b = "2000/12/01", const QString& e = "2000/12/31") {
        fmHX0214& f = form();
        f.txtDateB->setText(b);
        f.txtDateE->setText(e);
        return f;
    }

    // Presses the bill-printer button; the modal preview it shows is handed to check, then
    // closed. Returns whether one was shown.
    bool pressBill(const std::function<void(frmVSPBlank&)>& check = {}) {
        return testsupport::PressForModalPreview(form().cmdTM88MonthRpt, check);
    }

  private slots:
    void initTestCase() { m_devices.install(); }
    void cleanupTestCase() { m_devices.uninstall(); }
    void init() { m_case.db(); }
    void cleanup() {
        closeAll();
        m_case.reset();
    }

    // ---------------------------------------------------------------- filing statement

    // Through its button: WS01 on the first page after the seller block, WS02 on the second with
    // the blank invoices and the grand totals; the comma copy saved byte for byte.
    void filingStatement() {
        fmHX0214& f = periodForm();
        f.txtUnUseNoB->setText("XY00000101");
        f.txtUnUseNoE->setText("XY00000150");
        f.cmdMonthRpt->click();
        QVERIFY(!ui().waitCursor);
        const QList<frmVSPBlank*> open = OpenPreviews<frmVSPBlank>();
        QCOMPARE(open.size(), 1);
        frmVSPBlank& p = *open.first();
        QVERIFY(!p.isModal());
        const platform::PrintControl& vsp = *p.vsp;
        QCOMPARE(vsp.pageCount(), 2);
        QCOMPARE(find(vsp, "營業人使用二聯式收銀機統一發票明細表").size, 12.0);
        QCOMPARE(find(vsp, "中華民國89年12-12月").size, 10.0);
        QCOMPARE(find(vsp, "24536806").page, 1);
        QCOMPARE(find(vsp, "收銀機編號: WS01  發票字軌: XY").page, 1);
        QCOMPARE(find(vsp, "收銀機編號: WS02  發票字軌: ZA").page, 2);
        QCOMPARE(find(vsp, "WS01總金額").size, 13.0);
        QCOMPARE(find(vsp, "WS01總金額").page, 1);
        QCOMPARE(find(vsp, "  開立張數").page, 1);  // printed captions keep their blanks
        QCOMPARE(find(vsp, "WS02總金額").size, 12.0);
        QCOMPARE(find(vsp, "空白發票").page, 2);
        QCOMPARE(find(vsp, "免稅合計").size, 14.0);
        QCOMPARE(find(vsp, "2,800").page, 2);
        // A range of several lines stays in its cell: one text per line.
        QVERIFY(find(vsp, "重號:XY00000007X2!!").page == 1);
        // The day table is 10,550 twips on a text area of 10,506: it is laid out all the same.
        QCOMPARE(vsp.pageWidth() - vsp.marginLeft() - vsp.marginRight(), 10506.0);

        QTemporaryDir dir;
        p.SaveCSV(dir.path(), QStringLiteral("filing"));
        QFile csv(dir.filePath("filing.CSV"));
        QVERIFY(csv.open(QIODevice::ReadOnly));
        const QByteArray got = csv.readAll();
        const QByteArray want = testsupport::GoldenFile(
            QStringLiteral(HX_SOURCE_DIR "/tests/invoice_reports/golden/filing_2000_12.csv"));
        QVERIFY2(got == want, qPrintable(testsupport::ByteDiff(got, want)));
    }

    // The period line takes the year of b and the months of both ends; the tax-free line follows
    // the total and the store setting; a period without invoices prints no block.
    void filingStatementVariants_data() {
        QTest::addColumn<QDate>("b");
        QTest::addColumn<QDate>("e");
        QTest::addColumn<QString>("taxFreeSetting");
        QTest::addColumn<QString>("periodLine");
        QTest::addColumn<bool>("blocks");
        QTest::addColumn<bool>("taxFreeLine");
        QTest::newRow("over the new year") << QDate(2000, 12, 15) << QDate(2001, 1, 14) << ""
                                           << "中華民國89年12-1月" << true << false;
        QTest::newRow("no invoices, setting Y") << QDate(2011, 3, 1) << QDate(2011, 3, 31) << "Y"
                                                << "中華民國100年3-3月" << false << true;
        QTest::newRow("no invoices") << QDate(2012, 3, 1) << QDate(2012, 3, 1) << ""
                                     << "中華民國101年3-3月" << false << false;
        QTest::newRow("tax-free above 0") << kB << kB << "N"
                                          << "中華民國89年12-12月" << true << true;
    }
    void filingStatementVariants() {
        QFETCH(QDate, b);
        QFETCH(QDate, e);
        QFETCH(QString, taxFreeSetting);
        QFETCH(QString, periodLine);
        QFETCH(bool, blocks);
        QFETCH(bool, taxFreeLine);
        fdHX6::settings().gvTaxFreeLine = taxFreeSetting;
        form().PrintMonthRPT(b, e);
        const QList<frmVSPBlank*> open = OpenPreviews<frmVSPBlank>();
        QCOMPARE(open.size(), 1);
        const platform::PrintControl& vsp = *open.first()->vsp;
        QCOMPARE(find(vsp, periodLine).page, 1);
        QCOMPARE(find(vsp, "  開立張數").page != 0, blocks);
        QCOMPARE(find(vsp, "免稅合計").page != 0, taxFreeLine);
        QVERIFY(find(vsp, "作廢總張數").page != 0);
        QCOMPARE(find(vsp, "營業人名稱").page, 1);
    }

    // ---------------------------------------------------------------- monthly list

    void monthList_data() {
        QTest::addColumn<QString>("taxFreeSetting");
        QTest::newRow("setting empty") << "";
        QTest::newRow("setting Y") << "Y";
    }
    // A page per register; the voids counted and listed by issue date, their amount taken off by
    // operating day: the grand amount is the sum of the valid invoices of the period.
    void monthList() {
        QFETCH(QString, taxFreeSetting);
        fdHX6::settings().gvTaxFreeLine = taxFreeSetting;
        fdHX6::settings().gvKTVMode = "";
        fmHX0214& f = periodForm();
        f.cmdMonthList->click();
        const QList<frmPrint*> open = OpenPreviews<frmPrint>();
        QCOMPARE(open.size(), 1);
        frmPrint& p = *open.first();
        QCOMPARE(p.fvHeader.toString(), QString("月發票明細表"));
        QCOMPARE(p.fvProgID.toString(), QString("HX0214A"));
        const platform::PrintControl& vsp = *p.vsp;
        QCOMPARE(vsp.pageCount(), 2);
        QCOMPARE(find(vsp, "收銀機編號: WS01   發票字軌: XY").page, 1);
        QCOMPARE(find(vsp, "收銀機編號: WS02   發票字軌: ZA").page, 2);
        QCOMPARE(find(vsp, "日期: 2000/12/01 - 2000/12/31").size, 11.0);
        QCOMPARE(find(vsp, "WS01總金額").size, 14.0);
        QCOMPARE(find(vsp, "WS02總金額").size, 12.0);
        const QStringList t = TextsOf(vsp);
        // 12/31 by issue date holds XY00000009 only: the range is rebuilt from it, no void listed;
        // the void's 400 is taken off the day's 500 all the same.
        QVERIFY(t.contains("XY00000009-00000009"));
        QVERIFY(!t.contains("XY00000010."));
        QVERIFY(t.contains("XY00000007-00000007"));  // the duplicate breaks the run
        QVERIFY(!t.contains("重號:XY00000007X2!!"));
        QVERIFY(t.contains("1,250"));  // WS01: 850 + 300 + 100
        QCOMPARE(find(vsp, "2,800").page, 2);
        QCOMPARE(find(vsp, "作廢總張數").size, 14.0);
        QCOMPARE(find(vsp, "免稅合計").page != 0, taxFreeSetting == "Y");
    }

    // AB00000100 of operating day 02/29 issued after midnight on 03/01, AB00000101-104 and 106 of
    // 03/01: the 03/01 row reads six numbers by issue date over a span of six, yet 105 was never
    // issued; the range shows both runs, as the filing statement (by operating day) does.
    void monthListShowsANumberMissingBehindAnEqualCount() {
        m_case.db().exec("BEGIN");
        m_case.db().invoice(
            {.invNo = "AB00000100", .opDate = "2024/02/29", .invDate = "2024/03/01", .invAmt = 100});
        for (const char* no : {"AB00000101", "AB00000102", "AB00000103", "AB00000104", "AB00000106"})
            m_case.db().invoice({.invNo = no, .opDate = "2024/03/01", .invAmt = 100});
        m_case.db().exec("COMMIT");
        form().PrintMonthList(QDate(2024, 2, 1), QDate(2024, 3, 31));
        QStringList t = TextsOf(*OpenPreviews<frmPrint>().value(0)->vsp);
        QVERIFY(t.contains("AB00000100-00000104"));
        QVERIFY(t.contains("AB00000106-00000106"));
        QVERIFY(!t.contains("AB00000101-00000106"));
        closeAll();
        form().PrintMonthRPT(QDate(2024, 2, 1), QDate(2024, 3, 31));
        t = TextsOf(*OpenPreviews<frmVSPBlank>().value(0)->vsp);
        QVERIFY(t.contains("AB00000101-00000104"));
        QVERIFY(t.contains("AB00000106-00000106"));
    }

    // The public operations given ends that are no dates: the conversion error under the
    // operation's name, nothing read, no preview.
    void publicOperationsGivenNonDates_data() {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QVariant>("b");
        QTest::addColumn<QVariant>("e");
        for (const char* op : {"PrintMonthRPT", "PrintMonthList", "PrintKTVMonthList", "PrintCardTypeSum"}) {
            QTest::addRow("%s, text", op) << op << QVariant("abc") << QVariant(kE);
            QTest::addRow("%s, no such day", op) << op << QVariant(kB) << QVariant("2000/02/30");
            QTest::addRow("%s, empty", op) << op << QVariant() << QVariant();
        }
    }
    void publicOperationsGivenNonDates() {
        QFETCH(QString, operation);
        QFETCH(QVariant, b);
        QFETCH(QVariant, e);
        fmHX0214& f = form();
        const std::map<QString, void (fmHX0214::*)(const QVariant&, const QVariant&)> ops{
            {"PrintMonthRPT", &fmHX0214::PrintMonthRPT},
            {"PrintMonthList", &fmHX0214::PrintMonthList},
            {"PrintKTVMonthList", &fmHX0214::PrintKTVMonthList},
            {"PrintCardTypeSum", &fmHX0214::PrintCardTypeSum}};
        basBase::gvSQL.clear();
        (f.*ops.at(operation))(b, e);
        QVERIFY(errFile().contains("fmHX0214_" + operation));
        QVERIFY(errFile().contains("Type mismatch"));
        QVERIFY(OpenPreviews<PreviewForm>().isEmpty());
        QCOMPARE(basBase::gvSQL, QString());
    }

    // ---------------------------------------------------------------- bill printer

    void billMonthList() {
        fdHX6::settings().gvTaxFreeLine = "Y";
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        periodForm();
        QStringList t;
        QList<Item> items;
        QString device;
        QVERIFY(pressBill([&](frmVSPBlank& p) {
            device = p.vsp->device();
            t = TextsOf(*p.vsp);
            items = LaidTexts(*p.vsp);
        }));
        QCOMPARE(device, QString("Bill"));
        QVERIFY(!ui().waitCursor);
        auto at = [&](const QString& text) {
            for (const Item& i : items)
                if (i.text == text) return i;
            return Item{};
        };
        QCOMPARE(at("二聯式發票明細表").size, 12.0);
        QCOMPARE(at("中華民國89年12-12月").size, 10.0);
        QCOMPARE(at("營業人名稱").page, 1);
        QCOMPARE(at("收銀機編號: WS02  發票字軌: ZA").page, 1);  // no new page
        QCOMPARE(at("WS01總金額").size, 13.0);
        QCOMPARE(at("WS02總金額").size, 12.0);
        QVERIFY(at("WS01總金額").y < at("收銀機編號: WS02  發票字軌: ZA").y);
        for (const char* s : {"XY00000001-0003", "XY00000005-0005", "XY00000006-0007", "XY00000007-0007",
                              "重號:XY00000007X2!!", "XY00000009-0010", "作廢", "XY00000002.", "XY00000010.",
                              "免稅合計", "50", "應稅合計", "2,750", "合計金額", "2,800", "1,250", "850"})
            QVERIFY2(t.contains(QString::fromUtf8(s)), s);
        QCOMPARE(at("作廢張數").size, 13.0);
        QCOMPARE(t.count("  作廢張數"), 2);
    }

    void billMonthListWithoutTaxFreeLine() {
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        periodForm("2011/05/01", "2011/05/31");
        QStringList t;
        QVERIFY(pressBill([&](frmVSPBlank& p) { t = TextsOf(*p.vsp); }));
        QVERIFY(t.contains("中華民國100年5-5月"));
        QVERIFY(!t.contains("免稅合計"));
        QVERIFY(!t.contains("  開立張數"));
        QVERIFY(t.contains("作廢張數") && t.contains("合計金額"));
    }

    // ---------------------------------------------------------------- refusals

    // No bill printer: only its message, whatever the dates; the printer installed and the end
    // before the start: the status line with two beeps, no preview.
    void billPrinterFirst() {
        fmHX0214& f = periodForm("2000/12/31", "2000/12/01");
        f.elaMsg->setCaption("");
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "");
        QVERIFY(!pressBill());
        QCOMPARE(ui().boxes.size(), size_t(1));
        QCOMPARE(ui().boxes[0].text, QString("帳單印表機未安裝:"));
        QCOMPARE(f.elaMsg->Caption(), QString());
        QCOMPARE(ui().beeps, 0);

        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        QVERIFY(!pressBill());
        QCOMPARE(ui().boxes.size(), size_t(1));
        QCOMPARE(f.elaMsg->Caption(), QString("結束日期比開始日期大, 請檢查"));
        QCOMPARE(ui().beeps, 2);
        QVERIFY(!ui().waitCursor);
    }

    void billPeriodNotADate() {
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        periodForm("", "2000/12/31");
        QVERIFY(!pressBill());
        QVERIFY(errFile().contains("fmHX0214_cmdTM88MonthRpt_Click"));
        QVERIFY(!ui().waitCursor);
    }

    void closedConnection_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("logName");
        QTest::newRow("filing statement") << "cmdMonthRpt"
                                          << "fmHX0214_PrintMonthRPT";
        QTest::newRow("monthly list") << "cmdMonthList"
                                      << "fmHX0214_PrintMonthList";
        QTest::newRow("bill printer") << "cmdTM88MonthRpt"
                                      << "fmHX0214_cmdTM88MonthRpt_Click";
    }
    void closedConnection() {
        QFETCH(QString, button);
        QFETCH(QString, logName);
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        fdHX6::settings().gvKTVMode = "";
        fmHX0214& f = periodForm();
        basADODB::CloseLocalDB();
        if (button == "cmdTM88MonthRpt")
            QVERIFY(!pressBill());
        else
            f.findChild<QPushButton*>(button)->click();
        QVERIFY(errFile().contains(logName));
        QVERIFY(OpenPreviews<PreviewForm>().isEmpty());
        QVERIFY(!ui().waitCursor);
    }

    // ---------------------------------------------------------------- paper

    // The three reports of the period laid out with the installed fonts: the filing statement
    // and the monthly list on A4, the list on the bill printer's roll.
    void paper() {
        platform::QtTextMeasurer real;
        platform::setDefaultMeasurer(&real);
        const auto fixed = qScopeGuard([&] { platform::setDefaultMeasurer(&m_devices.measurer); });
        fdHX6::settings().gvTaxFreeLine = "Y";
        fdHX6::settings().gvKTVMode = "";
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        fmHX0214& f = periodForm();
        f.txtUnUseNoB->setText("XY00000101");
        f.txtUnUseNoE->setText("XY00000150");
        f.cmdMonthRpt->click();
        VERIFY_PAPER(*OpenPreviews<frmVSPBlank>().first()->vsp, "filing_statement");
        closeAll();
        f.cmdMonthList->click();
        VERIFY_PAPER(*OpenPreviews<frmPrint>().first()->vsp, "month_list");
        closeAll();
        QVERIFY(pressBill([&](frmVSPBlank& p) { VERIFY_PAPER(*p.vsp, "bill_month_list"); }));
    }
};

QTEST_MAIN(tst_PeriodReports)
#include "tst_PeriodReports.moc"
