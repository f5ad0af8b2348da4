// Every invoice report of the daily, the period and the number-range page laid out with the
// installed fonts on busy stores' months (tests/support/BusyStore.h): the usual busy store (ten
// voids a day, a month of 99,999,999) and a sweep of generated months at the ends of the domain
// and over seeded spreads. Each report runs through the form's operation or button as the user
// runs it, on A4 or the bill printer's roll, then the paper check (no figure split, nothing cut,
// past the printable area or crossed by a line; at the usual store no figure under 7 points).
// With HX_SHOTS set to a folder each document is written there as a PDF. The same documents come
// out the same from the usual store's month kept with the trailing blanks of CHAR columns.
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>
#include <functional>
#include <memory>

#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/PeriodChecks.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "support/BusyStore.h"
#include "support/InvoiceFixture.h"
#include "support/InvoiceReportTest.h"
#include "support/ModalPreview.h"
#include "support/PaperCheck.h"
#include "support/PreviewTexts.h"
#include "support/StatementPlans.h"
#include "support/StoreBlanks.h"

using namespace invoice_reports;
using testsupport::InvoiceFixture;
namespace busy = testsupport::busy;

namespace {

constexpr double kRollWidth = 4536;
using Amounts = testsupport::BusyShape::Amounts;

// The shapes every report is laid out on: the usual busy store (no figure drawn under 7 points
// there), then the sweep: a leap-year February of three registers adding to exactly 100,000,000
// with a day of -9,999,999, amounts with cents, twelve voids a day, six-digit tax-free sales and
// 12-digit bill numbers; the ends of the domain with 9-digit bill numbers; seeded random spreads
// (bill numbers of 9 to 14 digits); a store of seven registers over a 31-day month; a month without
// invoices and a month of one. The sweep's store and seller names are twenty characters long.
struct Shape {
    const char* name;
    testsupport::BusyShape shape;
    QString day;  // the day of the daily lists and summaries
    bool usual = false;
    bool fullWidthNames = false;  // the store's, the seller's and the company's names kFullWidthName
};
const QString kLongName = QStringLiteral("嵐音歡唱股份有限公司汐鈴旗艦店二館三樓東");
// A name of forty full-width characters, the most the name fields hold.
const QString kFullWidthName = kLongName + QStringLiteral("ＶＩＰ包廂Ａ區１２０８號門市部營業處本館");
// A month of two registers of four invoices a day, but for the 12th: 240 on each register, of
// which 120 void, each void followed by a number never issued; that day's row of 120 runs of
// numbers and 120 void numbers is taller than a page.
testsupport::BusyShape dayOfVoids() {
    return {.registers = 2,
            .perDay = 4,
            .voidsPerDay = 0,
            .voidDay = 12,
            .dayVoids = 240,
            .voidDayInvoices = 240,
            .gapAfterVoids = true,
            .sellerName = kFullWidthName};
}
// A sweep month of the last ten days of February 2024: three registers of sixteen invoices a day,
// twelve of them void.
testsupport::BusyShape sweepMonth(Amounts amounts, quint32 seed = 1) {
    return {.first = {2024, 2, 20},
            .last = {2024, 2, 29},
            .registers = 3,
            .perDay = 16,
            .voidsPerDay = 12,
            .amounts = amounts,
            .seed = seed,
            .sellerName = kLongName};
}
// The ends of the domain: 9-digit bill numbers and tax-free sales of 999,999 a day.
testsupport::BusyShape endsOfTheDomain() {
    testsupport::BusyShape s = sweepMonth(Amounts::Extremes);
    s.checkDigits = 9;
    s.taxFreeCents = 99999900;
    return s;
}
// A 31-day month of seven registers, the seventh named with a full-width letter, of eight invoices
// a day each, the tracks running from AA to ZZ: the month adds up to exactly 999,999,999 with a
// return of -999,999,999.99 on its last day, which holds forty voids (no other day any); a register's
// first day has tax-free sales of 99,999,999.99; the bill numbers have 15 digits.
testsupport::BusyShape sevenRegisters() {
    return {.first = {2024, 12, 1},
            .last = {2024, 12, 31},
            .registers = 7,
            .perDay = 8,
            .voidsPerDay = 0,
            .voidDay = 31,
            .dayVoids = 40,
            .fullWidthRegister = 6,
            .everyTrack = true,
            .returnCents = Q_INT64_C(-99999999999),
            .monthCents = Q_INT64_C(99999999900),
            .checkDigits = 15,
            .peakTaxFreeCents = Q_INT64_C(9999999999),
            .sellerName = kLongName};
}
const Shape kShapes[] = {
    {"usual busy store", {}, busy::kLast, true},
    {"leap February of 100,000,000",
     {.first = {2024, 2, 1},
      .last = {2024, 2, 29},
      .registers = 3,
      .perDay = 16,
      .voidsPerDay = 12,
      .monthCents = Q_INT64_C(10000000000),
      .cents = true,
      .negativeDay = 29,
      .checkDigits = 12,
      .taxFreeCents = 12345678,
      .sellerName = kLongName},
     "2024/02/29"},
    {"ends of the domain", endsOfTheDomain(), "2024/02/29"},
    {"spread, seed 50", sweepMonth(Amounts::Spread, 50), "2024/02/25"},
    {"spread, seed 51", sweepMonth(Amounts::Spread, 51), "2024/02/21"},
    {"seven registers, every track", sevenRegisters(), "2024/12/31"},
    {"month without invoices", {.first = {2025, 2, 1}, .last = {2025, 2, 28}, .registers = 0}, "2025/02/28"},
    {"month of one invoice",
     {.first = {2025, 2, 1},
      .last = {2025, 2, 28},
      .registers = 1,
      .perDay = 1,
      .voidsPerDay = 0,
      .invoiceDay = 14},
     "2025/02/14"},
    {"a day of 120 voids in 120 runs", dayOfVoids(), "2024/05/12", false, true},
};

}  // namespace

class tst_BusyStore : public QObject {
    Q_OBJECT
    testsupport::ReportDevices m_devices{24,
                                         {{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)},
                                          {"Bill", QSizeF(kRollWidth, 60000)}}};
    const Shape* m_shape = &kShapes[0];
    testsupport::InvoiceFormCase<> m_case{[this](InvoiceFixture& fx) {
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        fdHX6::settings().gsStoreName = m_shape->usual            ? QStringLiteral("嵐音歡唱 汐鈴店")
                                        : m_shape->fullWidthNames ? kFullWidthName
                                                                  : kLongName;
        if (m_shape->fullWidthNames) basBase::gsCustName = kFullWidthName;
        fdHX6::settings().gvTaxFreeLine = "Y";
        testsupport::BusyMonth(fx, m_shape->shape);
    }};

    QStringList m_faults;
    QString m_custName;

    // One laid-out document, handed on under its name.
    using Take = std::function<void(const platform::PrintControl&, const QString&)>;

    // The paper check of one document; its faults are kept under its name. At the usual store no
    // figure is drawn under 7 points.
    void check(const platform::PrintControl& vsp, const QString& name) {
        QVERIFY(testsupport::SavePaperShot(vsp, name));
        QVERIFY2(vsp.pageCount() > 0, qPrintable(name));
        QStringList faults = testsupport::PaperFaults(vsp.document());
        faults << testsupport::FigureFloorFaults(vsp.document());
        if (m_shape->usual) faults << testsupport::SmallFigures(vsp.document(), 7);
        for (const QString& f : faults) m_faults << name + ": " + f;
    }
    Take checked() {
        return [this](const platform::PrintControl& vsp, const QString& name) { check(vsp, name); };
    }
    // The document of the preview a modeless report left open, handed on, then the preview closed.
    template <class Form>
    void takeShown(const Take& take, const QString& name) {
        const QList<Form*> open = testsupport::OpenPreviews<Form>();
        QVERIFY2(open.size() == 1, qPrintable(name + ": no preview"));
        take(*open.first()->vsp, name);
        delete open.first();
    }
    void takeModal(const Take& take, QPushButton* button, const QString& name) {
        QVERIFY2(testsupport::PressForModalPreview(button, [&](frmVSPBlank& p) { take(*p.vsp, name); }),
                 qPrintable(name + ": no preview"));
    }
    fmHX0214& form() {
        fmHX0214& f = m_case.form();
        const testsupport::BusyShape& s = m_shape->shape;
        f.txtOpDate->setText(m_shape->day);
        f.txtDateB->setText(s.first.toString("yyyy/MM/dd"));
        f.txtDateE->setText(s.last.toString("yyyy/MM/dd"));
        return f;
    }
    // The name of a document in the shape's row: its PDF's name under HX_SHOTS.
    QString name(const QString& document) const {
        QString tag = QTest::currentDataTag();
        tag.replace(QRegularExpression("[^A-Za-z0-9]+"), "-");
        return document + "-" + tag;
    }

    // The lists of one day: the detailed list (with and without bill numbers), the card-paid,
    // the KTV and the entertainment-tax list; the detailed list of the whole period; the one-day
    // summaries on the bill printer.
    void dailyDocuments(const Take& take) {
        fmHX0214& f = form();
        const QString day = m_shape->day;
        fdHX6::settings().gvKTVMode = "Y";
        for (bool withCheckNo : {true, false}) {
            f.chkWithCheckNo->setChecked(withCheckNo);
            const QString tail = withCheckNo ? "-checkno" : "";
            f.PrintINVDetail(day);
            takeShown<frmPrint>(take, name("detail" + tail));
            f.PrintInvList(day);
            takeShown<frmPrint>(take, name("card-paid" + tail));
            f.PrintKTVdetail(day);
            takeShown<frmPrint>(take, name("ktv" + tail));
            f.cmdInvListA_Click();
            takeShown<frmPrint>(take, name("entertainment-tax" + tail));
        }
        f.PrintINVDetail(f.txtDateB->text(), f.txtDateE->text());
        takeShown<frmPrint>(take, name("detail-period"));
        takeModal(take, f.cmdPrintTM, name("day-summary"));
        takeModal(take, f.cmdPrintTM_S, name("day-summary-short"));
    }

    // The period reports: the filing statement, the monthly list and its KTV form, the
    // entertainment-tax form, the list on the bill printer, the void list, the card-type
    // summary, the three-part summary by register and the bill and invoice check.
    void periodDocuments(const Take& take) {
        fmHX0214& f = form();
        const testsupport::BusyShape& s = m_shape->shape;
        // the ten numbers after the first register's last
        const int issued = testsupport::BusyRegisterInvoices(s);
        f.txtUnUseNoB->setText(testsupport::BusyInvNo(0, issued, s));
        f.txtUnUseNoE->setText(testsupport::BusyInvNo(0, issued + 9, s));
        f.PrintMonthRPT(s.first, s.last);
        takeShown<frmVSPBlank>(take, name("filing-statement"));
        f.PrintMonthList(s.first, s.last);
        takeShown<frmPrint>(take, name("month-list"));
        f.PrintKTVMonthList(s.first, s.last);
        takeShown<frmPrint>(take, name("ktv-month-list"));
        takeModal(take, f.cmdMonthRpt2, name("entertainment-tax-form"));
        takeModal(take, f.cmdTM88MonthRpt, name("bill-month-list"));
        takeModal(take, f.cmdVoidList, name("void-list"));
        f.PrintCardTypeSum(s.first, s.last);
        takeShown<frmPrint>(take, name("card-type-sum"));
        f.cmdSumList3->click();
        takeShown<frmPrint>(take, name("three-part-summary"));
        for (const QString printer : {"A4", "Bill"}) {
            frmVSPBlank inv;
            inv.vsp->setDevice(printer);
            LayOutInvCheck(*inv.vsp, f.txtDateB->text(), f.txtDateE->text(), ReadBills(s.first, s.last));
            take(*inv.vsp, name("inv-check-" + QString(printer).toLower()));
        }
    }

    // The lists of a range of the first register's numbers (its first 120): the detail list, the
    // fifty-row and the old-format list and the summary by register on the bill printer, the list
    // for the tax return on A4.
    void rangeDocuments(const Take& take) {
        fmHX0214& f = form();
        f.txtInvNoB->setText(testsupport::BusyInvNo(0, 0, m_shape->shape));
        f.txtInvNoE->setText(testsupport::BusyInvNo(0, 119, m_shape->shape));
        takeModal(take, f.cmdSumInv, name("range-detail"));
        f.chkInv3Lmonth->setChecked(false);
        takeModal(take, f.cmdSumInv3, name("range-fifty-rows"));
        f.chkInv3Lmonth->setChecked(true);
        takeModal(take, f.cmdSumInv3, name("range-old-format"));
        takeModal(take, f.cmdSumInv2, name("range-summary"));
        takeModal(take, f.cmdSumInv4, name("range-tax-return"));
    }

    // Every text of every document, with its page, place, size and weight, by document; and the
    // procedures the ERR file names, under "ERR".
    QMap<QString, QStringList> laidOut() {
        QMap<QString, QStringList> docs;
        const Take take = [&](const platform::PrintControl& vsp, const QString& name) {
            QStringList& texts = docs[name];
            for (const testsupport::LaidText& t : testsupport::LaidTexts(vsp))
                texts << QString("%1|%2|%3|%4|%5|%6")
                             .arg(t.page)
                             .arg(t.x)
                             .arg(t.y)
                             .arg(t.size)
                             .arg(t.bold)
                             .arg(t.text);
        };
        dailyDocuments(take);
        periodDocuments(take);
        rangeDocuments(take);
        for (const QString& line : m_case.errText().split("\r\n"))
            if (!line.startsWith("**")) docs["ERR"] << line;
        return docs;
    }

    // The data of a test run on every shape: one row a shape.
    static void shapes() {
        QTest::addColumn<int>("shape");
        for (int i = 0; i < int(std::size(kShapes)); ++i) QTest::newRow(kShapes[i].name) << i;
    }

  private slots:
    void initTestCase() {
        m_devices.install();
        m_devices.measureReal();
    }
    void cleanupTestCase() { m_devices.uninstall(); }
    void init() {
        m_faults.clear();
        m_custName = basBase::gsCustName;
    }
    void cleanup() {
        m_case.reset();
        basBase::gsCustName = m_custName;
    }

    void dailyLists_data() { shapes(); }
    void dailyLists() {
        QFETCH(int, shape);
        m_shape = &kShapes[shape];
        dailyDocuments(checked());
        QVERIFY2(m_faults.isEmpty(), qPrintable(testsupport::PaperFaultText(m_faults)));
    }

    void periodReports_data() { shapes(); }
    void periodReports() {
        QFETCH(int, shape);
        m_shape = &kShapes[shape];
        periodDocuments(checked());
        QVERIFY2(m_faults.isEmpty(), qPrintable(testsupport::PaperFaultText(m_faults)));
    }

    void rangeLists_data() { shapes(); }
    void rangeLists() {
        QFETCH(int, shape);
        m_shape = &kShapes[shape];
        rangeDocuments(checked());
        QVERIFY2(m_faults.isEmpty(), qPrintable(testsupport::PaperFaultText(m_faults)));
    }

    // A register's day of 120 runs of numbers and 120 voids on the filing statement, the monthly
    // list and its KTV form (there one range and the voids): it goes on to the next page, and
    // where it is taller than a page it is continued over pages; no invoice number below the
    // page's bottom margin, and every page holding one of the day's numbers names its register
    // above the rows and holds the day in its first column.
    void aDayTallerThanAPage() {
        const Shape* shape = std::find_if(std::begin(kShapes), std::end(kShapes),
                                          [](const Shape& k) { return k.fullWidthNames; });
        m_shape = shape;
        const testsupport::BusyShape& s = shape->shape;
        fmHX0214& f = form();
        const auto numberOf = [](const QString& text) {
            static const QRegularExpression number("^([A-Z]{2})(\\d{8})[-.]");
            return number.match(text);
        };
        // the numbers of the 12th: after the four of each of the eleven days before it
        const int dayFirst = 11 * s.perDay,
                  dayLast = dayFirst + s.voidDayInvoices + s.dayVoids / s.registers - 1;
        const auto look = [&](const platform::PrintControl& vsp, const QString& name) {
            const platform::PrintDoc& doc = vsp.document();
            const double bottom = vsp.pageHeight() - vsp.marginBottom();
            int dayPages = 0;
            for (int p = 0; p < doc.pageCount(); ++p) {
                QStringList registers, days;
                QString dayTrack;
                for (const platform::PrintItem& it : doc.pages[static_cast<size_t>(p)].items) {
                    if (it.kind != platform::PrintItem::Text) continue;
                    if (it.text.startsWith(QStringLiteral("收銀機編號: "))) registers << it.text.mid(7, 4);
                    if (it.text == "12") days << it.text;
                    const QRegularExpressionMatch m = numberOf(it.text);
                    if (!m.hasMatch()) continue;
                    QVERIFY2(it.y + it.h <= bottom + 0.01,
                             qPrintable(QString("%1, page %2: %3 below the bottom margin")
                                            .arg(name)
                                            .arg(p + 1)
                                            .arg(it.text)));
                    const int n = m.captured(2).toInt() - 10000000;
                    if (n >= dayFirst && n <= dayLast) dayTrack = m.captured(1);
                }
                if (dayTrack.isEmpty()) continue;
                ++dayPages;
                const QString reg = dayTrack == "XY" ? "WS01" : "WS02";
                QVERIFY2(registers.contains(reg),
                         qPrintable(QString("%1, page %2: no %3").arg(name).arg(p + 1).arg(reg)));
                QVERIFY2(!days.isEmpty(), qPrintable(QString("%1, page %2: no day").arg(name).arg(p + 1)));
            }
            // a page of its own at the least for each register's day, more where it is continued
            const int least = name.contains("ktv") ? s.registers : 2 * s.registers;
            QVERIFY2(dayPages >= least,
                     qPrintable(QString("%1: the day on %2 pages").arg(name).arg(dayPages)));
            check(vsp, name);
        };
        f.PrintMonthRPT(s.first, s.last);
        takeShown<frmVSPBlank>(look, "tall-day-filing-statement");
        f.PrintMonthList(s.first, s.last);
        takeShown<frmPrint>(look, "tall-day-month-list");
        f.PrintKTVMonthList(s.first, s.last);
        takeShown<frmPrint>(look, "tall-day-ktv-month-list");
        QVERIFY2(m_faults.isEmpty(), qPrintable(testsupport::PaperFaultText(m_faults)));
    }

    // The month kept by a store file with CHAR columns: every text (bill, invoice and order
    // numbers, registers, marks, pay types, codes, item types, parameters) padded with trailing
    // blanks to its column's width, each column's width drawn from the seed. The store's server
    // ignores them in every comparison, so every document of the daily, period and number-range
    // pages lays out the same texts at the same places as on the month without them: the same
    // invoices, voids, tax-free sums, card notes, three-part invoices and registers.
    void paddedTextsGiveTheSameDocuments_data() {
        QTest::addColumn<quint32>("seed");
        QTest::newRow("seed 1") << 1u;
        QTest::newRow("seed 2") << 2u;
    }
    void paddedTextsGiveTheSameDocuments() {
        QFETCH(quint32, seed);
        m_shape = &kShapes[0];
        const QMap<QString, QStringList> plain = laidOut();
        QVERIFY(plain.size() > 20);
        m_case.reset();
        m_case.db();
        QVERIFY(testsupport::PadStoreTexts(seed) > 50);
        const QMap<QString, QStringList> padded = laidOut();
        QCOMPARE(padded.keys(), plain.keys());
        for (const QString& name : plain.keys()) {
            const QStringList& a = plain[name];
            const QStringList& b = padded[name];
            qsizetype i = 0;
            while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
            QVERIFY2(a.size() == b.size() && i == a.size(),
                     qPrintable(QString("%1, text %2: %3 | padded: %4")
                                    .arg(name)
                                    .arg(i)
                                    .arg(a.value(i, "(none)"), b.value(i, "(none)"))));
        }
    }

    // Every statement the documents of the three pages run gives the store's server's answer on
    // any store file whatever plan SQLite takes: on their rows padded at random with trailing
    // blanks and joined by further rows, under the file's own indexes, none, or its indexes
    // under RTRIM, each with and without ANALYZE, through this run's driver
    // (support/StatementPlans.h). The store names its pay type 1, so that the bills' captions are
    // read through the code table.
    void everyStatementInEveryPlan() {
        m_shape = &kShapes[3];
        m_case.db().code("PayType", "1", "信用卡");
        testsupport::StatementPlans plans;
        laidOut();
        const QStringList faults = plans.faults({1, 2, 3}, 40);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
    }
};

QTEST_MAIN(tst_BusyStore)
#include "tst_BusyStore.moc"
