// The three-part summaries by register: the sums and their two tax rules, the registers read from
// a local database for a period and for a number range (bad rows included), both layouts read back
// as laid-out items with the fixed-advance measurer, and the two buttons as the user presses them.
// The paper check lays both summaries out with the installed fonts; with HX_SHOTS set to a folder
// they are written there as PDF files.
#include <QDir>
#include <QSqlQuery>
#include <QtTest>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/PeriodCore.h"
#include "invoice_reports/RangeReports.h"
#include "invoice_reports/RegisterSummary.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/AnsiCodec.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/InvoiceFixture.h"
#include "support/InvoiceReportTest.h"
#include "support/LocalDb.h"
#include "support/ModalPreview.h"
#include "support/PaperCheck.h"
#include "support/PreviewTexts.h"

using namespace invoice_reports;
using testsupport::InvoiceFixture;
using testsupport::InvoiceRow;

namespace {

constexpr double kRollWidth = 4536;

using Item = testsupport::LaidText;
using testsupport::LaidTexts;
using testsupport::TextsOf;
// The texts from the first one equal to from, n of them.
QStringList slice(const QStringList& all, const QString& from, int n) {
    const qsizetype at = all.indexOf(from);
    return at < 0 ? QStringList() : all.mid(at, n);
}

// The worked example's register WS01 (one business invoice of 1050, two consumer invoices of 10,
// a void), from AB12345001 on, of the operating day day.
void workedExample(InvoiceFixture& fx, const QString& day, const QString& prefix = "AB1234500") {
    fx.invoice({.invNo = prefix + "1", .opDate = day, .invAmt = 1050, .bNo = "24536806"})
        .invoice({.invNo = prefix + "2", .opDate = day, .invAmt = 10})
        .invoice({.invNo = prefix + "3", .opDate = day, .invAmt = 10})
        .invoice({.invNo = prefix + "4", .opDate = day, .invAmt = 80, .delMark = "X"});
}

// What the example's block says, in both layouts' words (indent before the lines under a caption;
// an empty line leaves no text).
QStringList exampleFigures(const QString& indent) {
    return {"營業人",
            indent + "應稅銷售額: 1,000",
            indent + "應稅稅額: 50",
            "非營業人",
            indent + "應稅銷售額: 19",
            indent + "應稅稅額: 1",
            " ",
            "銷售總金額: 1,019",
            "總稅額: 51",
            "發票總金額: 1,070",
            "使用份數 ",
            indent + "營業人: 1, 非營業人: 2",
            indent + "作廢 : 1"};
}

// How many lines lie between two texts of the first register block (1: the next line).
double linesBetween(const platform::PrintControl& vsp, const QString& upper, const QString& lower,
                    const QString& line1, const QString& line2) {
    QHash<QString, double> y;
    for (const Item& i : LaidTexts(vsp))
        if (!y.contains(i.text)) y[i.text] = i.y;
    return (y[lower] - y[upper]) / (y[line2] - y[line1]);
}

SellerBlock seller() {
    return SellerBlock{"24536806", QStringLiteral("栗霧餐飲股份有限公司"), "351204876"};
}

}  // namespace

class tst_RegisterSummary : public QObject {
    Q_OBJECT
    // Narrow enough for the summary's longest line to fit the roll (the print control wraps a
    // paragraph at the right margin).
    testsupport::ReportDevices m_devices{24,
                                         {{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)},
                                          {"Bill", QSizeF(kRollWidth, 60000)}},
                                         6};
    testsupport::InvoiceFormCase<> m_case{[](InvoiceFixture& fx) {
        fx.folder.ui.clock = QDateTime(QDate(2024, 5, 20), QTime(10, 0));
        fdHX6::settings().gsOPDate = QStringLiteral("2024/05/20");  // put back by the fixture
    }};

    InvoiceFixture& db() { return m_case.db(); }
    platform::ScriptedUi& ui() { return m_case.ui(); }
    fmHX0214& form() { return m_case.form(); }
    QString errFile() { return m_case.errText(); }

    void setPeriod(const QString& b, const QString& e) {
        form().txtDateB->setText(b);
        form().txtDateE->setText(e);
    }
    void setRange(const QString& b, const QString& e) {
        form().txtInvNoB->setText(b);
        form().txtInvNoE->setText(e);
    }

    // Presses the range summary's button; the modal preview it shows is handed to check while it
    // is open, then closed. Returns whether a preview was shown.
    bool pressModal(const std::function<void(frmVSPBlank&)>& check = {}) {
        return testsupport::PressForModalPreview(form().cmdSumInv2, check);
    }

  private slots:
    void initTestCase() { m_devices.install(); }
    void cleanupTestCase() { m_devices.uninstall(); }
    void cleanup() {
        for (frmPrint* f : testsupport::OpenPreviews<frmPrint>()) delete f;
        m_case.reset();
    }

    // ---------------------------------------------------------------- sums

    void sums_data() {
        QTest::addColumn<QList<double>>("business");
        QTest::addColumn<QList<double>>("consumer");
        QTest::addColumn<QList<double>>("expected");  // business sales, tax; consumer sales, tax
        using L = QList<double>;
        QTest::newRow("100") << L{100} << L{} << L{95, 5, 0, 0};
        QTest::newRow("10: no tax") << L{10} << L{} << L{10, 0, 0, 0};
        QTest::newRow("11") << L{11} << L{} << L{10, 1, 0, 0};
        QTest::newRow("1000") << L{1000} << L{} << L{952, 48, 0, 0};
        QTest::newRow("1050") << L{1050} << L{} << L{1000, 50, 0, 0};
        QTest::newRow("business tax per invoice") << L{10, 10} << L{} << L{20, 0, 0, 0};
        QTest::newRow("consumer tax on the total") << L{} << L{10, 10} << L{0, 0, 19, 1};
        QTest::newRow("worked example") << L{1050} << L{10, 10} << L{1000, 50, 19, 1};
        QTest::newRow("none") << L{} << L{} << L{0, 0, 0, 0};
        QTest::newRow("negative amount") << L{-1050} << L{-20} << L{-1000, -50, -19, -1};
    }
    void sums() {
        QFETCH(QList<double>, business);
        QFETCH(QList<double>, consumer);
        QFETCH(QList<double>, expected);
        std::vector<RegisterInvoice> rows;
        for (double a : business) rows.push_back({"24536806", a});
        for (double a : consumer) rows.push_back({QString(), a});
        const RegisterSums s = SumRegisterInvoices(rows);
        QCOMPARE(s.businessSales, expected[0]);
        QCOMPARE(s.businessTax, expected[1]);
        QCOMPARE(s.consumerSales, expected[2]);
        QCOMPARE(s.consumerTax, expected[3]);
        QCOMPARE(s.businessCount, int(business.size()));
        QCOMPARE(s.consumerCount, int(consumer.size()));
        QCOMPARE(s.businessAmount, s.businessSales + s.businessTax);
        QCOMPARE(s.consumerAmount, s.consumerSales + s.consumerTax);
    }

    // ---------------------------------------------------------------- the registers of a selection

    // The worked example, a second register starting from 0, and the rows no summary takes: a
    // NULL mark (neither summed nor void, but inside the range), the open day, a day outside.
    void periodRegisters() {
        InvoiceFixture& fx = db();
        workedExample(fx, "2024/05/02");
        fx.invoice({.invNo = "AB12345005", .opDate = "2024/05/03", .invAmt = 500, .delMark = std::nullopt})
            .invoice({.invNo = "AB12345006", .opDate = std::nullopt, .invDate = "2024/05/03", .invAmt = 900})
            .invoice({.invNo = "AB12345000", .opDate = "2024/04/30", .invAmt = 700})
            .invoice({.invNo = "CD00000001", .opDate = "2024/05/01", .posID = "WS02", .invAmt = 210})
            .invoice({.invNo = "CD00000002",
                      .opDate = "2024/05/01",
                      .posID = "WS02",
                      .invAmt = 105,
                      .bNo = "24536806 "})  // a buyer's number kept with a CHAR column's blank
            .invoice({.invNo = "EF00000001",
                      .opDate = "2024/05/01",
                      .posID = "WS03",
                      .invAmt = 300,
                      .delMark = "X"});
        const std::vector<RegisterSummary> regs =
            ReadRegisterSummaries(PeriodSelection(QDate(2024, 5, 1), QDate(2024, 5, 3)));
        QCOMPARE(regs.size(), size_t(3));

        const RegisterSummary& a = regs[0];
        QCOMPARE(a.posID, QString("WS01"));
        QCOMPARE(a.first, QString("AB12345001"));
        QCOMPARE(a.last, QString("AB12345005"));  // the NULL mark counts in the range only
        QCOMPARE(a.sums.businessSales, 1000.0);
        QCOMPARE(a.sums.businessTax, 50.0);
        QCOMPARE(a.sums.consumerSales, 19.0);
        QCOMPARE(a.sums.consumerTax, 1.0);
        QCOMPARE(a.totalSales(), 1019.0);
        QCOMPARE(a.totalTax(), 51.0);
        QCOMPARE(a.totalAmount(), 1070.0);
        QCOMPARE(a.sums.businessCount, 1);
        QCOMPARE(a.sums.consumerCount, 2);
        QCOMPARE(a.voidCount, 1);

        const RegisterSummary& b = regs[1];
        QCOMPARE(b.posID, QString("WS02"));
        QCOMPARE(b.sums.businessCount, 1);
        QCOMPARE(b.sums.businessTax, 5.0);
        QCOMPARE(b.sums.consumerTax, 10.0);
        QCOMPARE(b.voidCount, 0);
        QCOMPARE(b.totalAmount(), b.totalSales() + b.totalTax());
        QCOMPARE(b.totalAmount(), 315.0);

        const RegisterSummary& c = regs[2];  // every invoice void
        QCOMPARE(c.first, QString("EF00000001"));
        QCOMPARE(c.totalAmount(), 0.0);
        QCOMPARE(c.sums.businessCount + c.sums.consumerCount, 0);
        QCOMPARE(c.voidCount, 1);
    }

    // The range: registers only from invoices issued on or after 2000/01/01 00:00:00 (that instant
    // included), but each register's invoices whatever their date.
    void rangeRegisters() {
        InvoiceFixture& fx = db();
        fx.invoice({.invNo = "AB00000001",
                    .invDate = "1999/12/31",
                    .posID = "WS01",
                    .invAmt = 1050,
                    .bNo = "24536806"})
            .invoice({.invNo = "AB00000002", .invDate = "2000/01/01", .posID = "WS01", .invAmt = 10})
            .invoice({.invNo = "AB00000003", .invDate = "2024/05/01", .posID = "WS01", .invAmt = 10})
            .invoice({.invNo = "AB00000004",
                      .invDate = "2024/05/01",
                      .posID = "WS01",
                      .invAmt = 5,
                      .delMark = "X"})
            .invoice({.invNo = "AB00000005", .invDate = "1999/12/31", .posID = "WS02", .invAmt = 500})
            .invoice({.invNo = "AB00000006", .invDate = "2024/05/01", .posID = "WS03", .invAmt = 500})
            .invoice({.invNo = "AB00000007", .invDate = "2024/05/01", .posID = "WS01", .invAmt = 9})
            .invoice({.invNo = "AB00000099", .invDate = "2024/05/01", .posID = "WS01", .invAmt = 9999});
        InvoiceFixture::exec("UPDATE INVOICE SET InvDate = NULL WHERE InvNo IN ('AB00000006', 'AB00000007')");
        const std::vector<RegisterSummary> regs =
            ReadRegisterSummaries(RangeSelection(" AB00000001 ", "AB00000050"));
        QCOMPARE(regs.size(), size_t(1));  // WS02 only before 2000, WS03 without a date
        const RegisterSummary& a = regs[0];
        QCOMPARE(a.first, QString("AB00000002"));
        QCOMPARE(a.last, QString("AB00000004"));
        QCOMPARE(a.sums.businessCount, 1);  // the 1999 invoice is summed
        QCOMPARE(a.sums.consumerCount, 3);  // 10, 10 and the undated 9
        QCOMPARE(a.sums.consumerTax, 1.0);
        QCOMPARE(a.totalAmount(), 1079.0);
        QCOMPARE(a.voidCount, 1);

        QVERIFY(ReadRegisterSummaries(RangeSelection("AB00000050", "AB00000001")).empty());
    }

    // A copy from a case-blind server declares its texts COLLATE NOCASE: the registers "WS01" and
    // "ws01" stay two, each with its own numbers and figures, in the register summaries (by period
    // and by number range) and in the day groups, and "WS01 " is WS01, as on a file whose texts
    // declare BINARY or nothing.
    void registersApartWhateverTheTextsDeclare_data() { testsupport::DeclarationRows(); }
    void registersApartWhateverTheTextsDeclare() {
        QFETCH(QString, collation);
        InvoiceFixture& fx = db();
        const QString day = "2024/05/01";
        fx.invoice({.invNo = "AB00000001", .opDate = day, .posID = "ws01", .invAmt = 1000})
            .invoice({.invNo = "AB00000002", .opDate = day, .posID = "WS01", .invAmt = 150})
            .invoice({.invNo = "AB00000003", .opDate = day, .posID = "ws01", .invAmt = 2000})
            .invoice({.invNo = "AB00000004", .opDate = day, .posID = "WS01", .invAmt = 200})
            .invoice({.invNo = "AB00000005", .opDate = day, .posID = "ws01", .invAmt = 4000})
            .invoice({.invNo = "AB00000006", .opDate = day, .posID = "WS01 ", .invAmt = 50});
        if (!collation.isEmpty()) testsupport::DeclareTexts("INVOICE", collation);
        const QStringList want{"WS01 AB00000002-AB00000006 400", "ws01 AB00000001-AB00000005 7000"};
        const auto summaries = [](const std::vector<RegisterSummary>& regs) {
            QStringList out;
            for (const RegisterSummary& r : regs)
                out << QString("%1 %2-%3 %4").arg(r.posID, r.first, r.last).arg(r.totalAmount());
            return out;
        };
        QCOMPARE(summaries(ReadRegisterSummaries(PeriodSelection(day, day))), want);
        QCOMPARE(summaries(ReadRegisterSummaries(RangeSelection("AB00000001", "AB00000009"))), want);
        QStringList groups;
        for (const DayGroup& g : ReadDayGroups(day, day, {}))
            groups << QString("%1 %2-%3 %4").arg(g.posID, g.minNo, g.maxNo).arg(g.gross);
        QCOMPARE(groups, want);
    }

    // ---------------------------------------------------------------- layouts

    void periodLayout() {
        RegisterSummary a{"WS01", "AB12345001", "AB12345004",
                          SumRegisterInvoices({{"24536806", 1050}, {QString(), 10}, {QString(), 10}}), 1};
        RegisterSummary b{"WS02", "CD00000001", "CD00000001", SumRegisterInvoices({{QString(), 100}}), 0};
        frmPrint f;
        LayOutPeriodSummary(*f.vsp, "2024/05/01", "2024/05/31", seller(), {a, b});
        const QStringList all = TextsOf(*f.vsp);
        QCOMPARE(slice(all, "三聯式收銀機 統一發票彙總表", 8),
                 (QStringList{"三聯式收銀機 統一發票彙總表", "日期: 2024/05/01-2024/05/31", "  統一編號",
                              "24536806", "營業人名稱", "栗霧餐飲股份有限公司", "  稅籍編號", "351204876"}));
        QCOMPARE(
            slice(all, "收銀機編號: WS01", 15),
            QStringList({"收銀機編號: WS01", "發票號碼: AB12345001 - AB12345004"}) + exampleFigures("  "));
        QCOMPARE(slice(all, "收銀機編號: WS02", 15),
                 (QStringList{"收銀機編號: WS02", "發票號碼: CD00000001 - CD00000001", "營業人",
                              "  應稅銷售額: 0", "  應稅稅額: 0", "非營業人", "  應稅銷售額: 95",
                              "  應稅稅額: 5", " ", "銷售總金額: 95", "總稅額: 5", "發票總金額: 100",
                              "使用份數 ", "  營業人: 0, 非營業人: 1", "  作廢 : 0"}));
        QCOMPARE(linesBetween(*f.vsp, "  應稅稅額: 50", "非營業人", "非營業人", "  應稅銷售額: 19"), 1.0);
        // The title centred, the rest from the left margin; no title or program code on the page.
        const QList<Item> items = LaidTexts(*f.vsp);
        const auto at = [&](const QString& t) {
            for (const Item& i : items)
                if (i.text == t) return i.x;
            return -1.0;
        };
        QVERIFY(at("三聯式收銀機 統一發票彙總表") > f.vsp->marginLeft() + 1000);
        QCOMPARE(at("營業人"), f.vsp->marginLeft());
        QCOMPARE(at("收銀機編號: WS02"), f.vsp->marginLeft());
        QVERIFY(!f.fvHeader.isValid() || f.fvHeader.toString().isEmpty());
        QVERIFY(all.contains("程式編號:"));
    }

    void rangeLayout() {
        RegisterSummary a{"WS01", "AB12345001", "AB12345004",
                          SumRegisterInvoices({{"24536806", 1050}, {QString(), 10}, {QString(), 10}}), 1};
        frmVSPBlank f;
        f.vsp->setDevice("Bill");
        const RangeHead head{QString(), "AB12345001", "AB12345004 ", seller()};
        LayOutRangeSummary(*f.vsp, head, {a, a});
        const QStringList all = TextsOf(*f.vsp);
        QCOMPARE(all.mid(0, 9), (QStringList{"三聯式發票彙總表", "店名: ", "統一編號", "24536806", "營業人",
                                             "栗霧餐飲股份有限公司", "稅籍編號", "351204876", "統計號碼"}));
        QCOMPARE(slice(all, "起:AB12345001", 2), (QStringList{"起:AB12345001", "迄: AB12345004 "}));
        const QStringList block =
            QStringList({"收銀機編號:WS01", "號碼起: AB12345001", "號碼迄: AB12345004"}) +
            exampleFigures("    ");
        QCOMPARE(slice(all, "收銀機編號:WS01", 16), block);
        // The empty lines after the business tax and after the total amount.
        const auto lines = [&](const QString& upper, const QString& lower) {
            return linesBetween(*f.vsp, upper, lower, "非營業人", "    應稅銷售額: 19");
        };
        QCOMPARE(lines("    應稅稅額: 50", "非營業人"), 2.0);
        QCOMPARE(lines("發票總金額: 1,070", "使用份數 "), 2.0);
        QCOMPARE(lines("總稅額: 51", "發票總金額: 1,070"), 1.0);
        QCOMPARE(all.count("收銀機編號:WS01"), 2);  // the second register from 0: the same figures
        QCOMPARE(all.mid(all.lastIndexOf("收銀機編號:WS01")), block);
        // Alignment code 7 throughout: every line centred on the roll.
        for (const Item& i : LaidTexts(*f.vsp))
            if (i.text.startsWith("營業人:") || i.text == "營業人")
                QVERIFY2(i.x > f.vsp->marginLeft(), qPrintable(i.text));
        QCOMPARE(f.vsp->marginLeft(), 350.0);
        QCOMPARE(f.vsp->marginTop(), 700.0);
    }

    // ---------------------------------------------------------------- buttons

    // The period summary through its button: shown without waiting, on a decorated preview.
    void periodButton() {
        workedExample(db(), "2024/05/02");
        db().param("InvHead0", QStringLiteral(".栗霧餐飲"));
        setPeriod("2024/05/01", "2024/05/31");
        form().elaMsg->setCaption("");
        QTest::mouseClick(form().cmdSumList3, Qt::LeftButton);
        const QList<frmPrint*> open = testsupport::OpenPreviews<frmPrint>();
        QCOMPARE(open.size(), 1);
        QVERIFY(!open[0]->isModal());
        const QStringList all = TextsOf(*open[0]->vsp);
        // Missing seller parameters print their captions alone; the leading "." of a name goes.
        QCOMPARE(slice(all, "  統一編號", 4),
                 (QStringList{"  統一編號", "營業人名稱", "栗霧餐飲", "  稅籍編號"}));
        QCOMPARE(
            slice(all, "收銀機編號: WS01", 15),
            QStringList({"收銀機編號: WS01", "發票號碼: AB12345001 - AB12345004"}) + exampleFigures("  "));
        QVERIFY(!ui().waitCursor);
        QVERIFY(ui().boxes.empty());
        QCOMPARE(form().elaMsg->Caption(), QString());
    }

    // An end before the start: the period message and no preview; a box that is no date and a
    // closed database: logged under the button's name, no preview.
    void periodButtonRefusals_data() {
        QTest::addColumn<QString>("dateB");
        QTest::addColumn<QString>("dateE");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("message");  // "" : the error is logged
        QTest::newRow("end before start") << "2024/05/02"
                                          << "2024/05/01" << false << "結束日期比開始日期大, 請檢查";
        QTest::newRow("empty start") << ""
                                     << "2024/05/01" << false << "";
        QTest::newRow("closed database") << "2024/05/01"
                                         << "2024/05/31" << true << "";
    }
    void periodButtonRefusals() {
        QFETCH(QString, dateB);
        QFETCH(QString, dateE);
        QFETCH(bool, closed);
        QFETCH(QString, message);
        workedExample(db(), "2024/05/02");
        setPeriod(dateB, dateE);
        form().elaMsg->setCaption("");
        if (closed) basADODB::CloseLocalDB();
        form().cmdSumList3_Click();
        QVERIFY(testsupport::OpenPreviews<frmPrint>().isEmpty());
        QCOMPARE(form().elaMsg->Caption(), message);
        QCOMPARE(errFile().contains("fmHX0214_cmdSumList3_Click"), message.isEmpty());
        QCOMPARE(form().txtDateB->text(), dateB);
    }

    // The range summary through its button, on the bill printer, modally.
    void rangeButton() {
        workedExample(db(), "2024/05/02");
        fdHX6::settings().gsStoreName = QStringLiteral("栗霧小館 汐鈴店");
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        setRange("AB12345001", "AB12345009");
        QString device;
        QStringList all;
        QVERIFY(pressModal([&](frmVSPBlank& p) {
            device = p.vsp->device();
            all = TextsOf(*p.vsp);
        }));
        QCOMPARE(device, QString("Bill"));
        QVERIFY(all.contains("店名: 栗霧小館 汐鈴店"));
        QCOMPARE(slice(all, "收銀機編號:WS01", 16),
                 QStringList({"收銀機編號:WS01", "號碼起: AB12345001", "號碼迄: AB12345004"}) +
                     exampleFigures("    "));
        QVERIFY(ui().boxes.empty());
        QVERIFY(testsupport::OpenPreviews<frmVSPBlank>().isEmpty());
    }

    // A refused range and a missing bill printer stop before any preview, with their messages; a
    // closed database is logged under the button's name.
    void rangeButtonRefusals_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("message");  // "" : the error is logged
        QTest::newRow("short start") << "AB1234500"
                                     << "Bill" << false << "發票號碼長度應該要10碼";
        QTest::newRow("lower case") << "ab12345001"
                                    << "Bill" << false << "發票號碼前2碼必需是A-Z";
        QTest::newRow("no bill printer") << "AB12345001"
                                         << "" << false << "帳單印表機未安裝:";
        QTest::newRow("printer not installed") << "AB12345001"
                                               << "Kitchen" << false << "帳單印表機未安裝:Kitchen";
        QTest::newRow("closed database") << "AB12345001"
                                         << "Bill" << true << "";
    }
    void rangeButtonRefusals() {
        QFETCH(QString, start);
        QFETCH(QString, printer);
        QFETCH(bool, closed);
        QFETCH(QString, message);
        db();  // the settings of the fixture's folder
        platform::SettingsStore::save("HX6", "KP", "CPrinter", printer);
        setRange(start, "AB12345009");
        if (closed) basADODB::CloseLocalDB();
        QVERIFY(!pressModal());
        QCOMPARE(ui().boxes.size(), size_t(1));
        if (!message.isEmpty()) QCOMPARE(ui().boxes[0].text, message);
        QCOMPARE(errFile().contains("fmHX0214_cmdSumInv2_Click"), message.isEmpty());
        int blanks = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) blanks += qobject_cast<frmVSPBlank*>(w) != nullptr;
        QCOMPARE(blanks, 0);
    }

    // ---------------------------------------------------------------- paper

    // The period summary on A4 and the range summary on the roll, laid out with the installed
    // fonts: every figure whole, nothing past the printable area or over a line.
    void paper() {
        platform::QtTextMeasurer real;
        std::vector<RegisterSummary> regs;
        for (int r = 0; r < 3; ++r) {
            std::vector<RegisterInvoice> rows;
            for (int i = 0; i < 40 + r * 25; ++i)
                rows.push_back(
                    {i % 4 == 0 ? QStringLiteral("24536806") : QString(), 80.0 + i * 13757 % 50000});
            const int first = 12340000 + r * 1000, last = first + int(rows.size()) + r - 1;
            regs.push_back(RegisterSummary{QStringLiteral("WS0%1").arg(r + 1),
                                           QStringLiteral("XY%1").arg(first),
                                           QStringLiteral("XY%1").arg(last), SumRegisterInvoices(rows), r});
        }
        {
            frmPrint f;
            f.vsp->setMeasurer(&real);
            LayOutPeriodSummary(*f.vsp, "2024/05/01", "2024/05/31", seller(), regs);
            VERIFY_PAPER(*f.vsp, "period_summary_a4");
        }
        {
            frmVSPBlank f;
            f.vsp->setMeasurer(&real);
            f.vsp->setDevice("Bill");
            const RangeHead head{QStringLiteral("栗霧小館 汐鈴店"), "XY12340000", "XY12342999", seller()};
            LayOutRangeSummary(*f.vsp, head, regs);
            VERIFY_PAPER(*f.vsp, "range_summary_roll");
        }
    }
};

QTEST_MAIN(tst_RegisterSummary)
#include "tst_RegisterSummary.moc"
