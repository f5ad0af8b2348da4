// Every invoice report of the daily and the period page laid out with the installed fonts on a
// busy store's month (tests/support/BusyStore.h: ten voids a day, a month of 99,999,999): each
// report through the form's operation or button as the user runs it, on A4 or the bill printer's
// roll, then the paper check (no figure split, nothing cut, past the printable area or crossed by
// a line). With HX_SHOTS set to a folder each document is written there as a PDF. The same
// documents, and those of the number-range page, come out the same from the month kept with the
// trailing blanks of CHAR columns.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <functional>
#include <memory>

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
#include "support/StoreBlanks.h"

using namespace invoice_reports;
using testsupport::InvoiceFixture;
namespace busy = testsupport::busy;

namespace {

constexpr double kRollWidth = 4536;
// The last day of the busy month: its invoice carries the month's last cents.
const QString kDay = busy::kLast;

}  // namespace

class tst_BusyStore : public QObject {
    Q_OBJECT
    testsupport::ReportDevices m_devices{24,
                                         {{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)},
                                          {"Bill", QSizeF(kRollWidth, 60000)}}};
    testsupport::InvoiceFormCase<> m_case{[](InvoiceFixture& fx) {
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        fdHX6::settings().gsStoreName = QStringLiteral("嵐音歡唱 汐鈴店");
        fdHX6::settings().gvTaxFreeLine = "Y";
        testsupport::BusyMonth(fx);
    }};

    QStringList m_faults;

    // One laid-out document, handed on under its name.
    using Take = std::function<void(const platform::PrintControl&, const QString&)>;

    // The paper check of one document; its faults are kept under its name.
    void check(const platform::PrintControl& vsp, const QString& name) {
        QVERIFY(testsupport::SavePaperShot(vsp, name));
        QVERIFY2(vsp.pageCount() > 0, qPrintable(name));
        for (const QString& f : testsupport::PaperFaults(vsp.document())) m_faults << name + ": " + f;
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
        f.txtOpDate->setText(kDay);
        f.txtDateB->setText(busy::kFirst);
        f.txtDateE->setText(busy::kLast);
        return f;
    }

    // The lists of one day: the detailed list (with and without bill numbers), the card-paid,
    // the KTV and the entertainment-tax list; and the detailed list of the whole month.
    void dailyDocuments(const Take& take) {
        fmHX0214& f = form();
        fdHX6::settings().gvKTVMode = "Y";
        for (bool withCheckNo : {true, false}) {
            f.chkWithCheckNo->setChecked(withCheckNo);
            const QString tail = withCheckNo ? "-checkno" : "";
            f.PrintINVDetail(kDay);
            takeShown<frmPrint>(take, "busy-detail" + tail);
            f.PrintInvList(kDay);
            takeShown<frmPrint>(take, "busy-card-paid" + tail);
            f.PrintKTVdetail(kDay);
            takeShown<frmPrint>(take, "busy-ktv" + tail);
            f.cmdInvListA_Click();
            takeShown<frmPrint>(take, "busy-entertainment-tax" + tail);
        }
        f.PrintINVDetail(busy::kFirst, busy::kLast);
        takeShown<frmPrint>(take, "busy-detail-month");
    }

    // The monthly reports: the filing statement, the monthly list and its KTV form, the
    // entertainment-tax form, the list on the bill printer, the void list, the card-type
    // summary, the three-part summary by register and the bill and invoice check.
    void periodDocuments(const Take& take) {
        fmHX0214& f = form();
        f.txtUnUseNoB->setText("XY10001241");
        f.txtUnUseNoE->setText("XY10001250");
        f.PrintMonthRPT(QDate(2024, 5, 1), QDate(2024, 5, 31));
        takeShown<frmVSPBlank>(take, "busy-filing-statement");
        f.PrintMonthList(QDate(2024, 5, 1), QDate(2024, 5, 31));
        takeShown<frmPrint>(take, "busy-month-list");
        f.PrintKTVMonthList(QDate(2024, 5, 1), QDate(2024, 5, 31));
        takeShown<frmPrint>(take, "busy-ktv-month-list");
        takeModal(take, f.cmdMonthRpt2, "busy-entertainment-tax-form");
        takeModal(take, f.cmdTM88MonthRpt, "busy-bill-month-list");
        takeModal(take, f.cmdVoidList, "busy-void-list");
        f.PrintCardTypeSum(QDate(2024, 5, 1), QDate(2024, 5, 31));
        takeShown<frmPrint>(take, "busy-card-type-sum");
        f.cmdSumList3->click();
        takeShown<frmPrint>(take, "busy-three-part-summary");
        for (const QString printer : {"A4", "Bill"}) {
            frmVSPBlank inv;
            inv.vsp->setDevice(printer);
            LayOutInvCheck(*inv.vsp, busy::kFirst, busy::kLast,
                           ReadBills(QDate(2024, 5, 1), QDate(2024, 5, 31)));
            take(*inv.vsp, "busy-inv-check-" + QString(printer).toLower());
        }
    }

    // The number-range page on the month's first roll of WS01 (found by 下一卷號碼): the lists
    // on the bill printer, the tax-return list and the range summary.
    void rangeDocuments(const Take& take) {
        fmHX0214& f = form();
        f.txtInvNoB->clear();
        f.txtInvNoE->clear();
        f.cmdNextBatch->click();
        QCOMPARE(f.txtInvNoB->text() + "-" + f.txtInvNoE->text(), "XY10000000-XY10000249");
        takeModal(take, f.cmdSumInv, "busy-range-detail");
        f.chkInv3Lmonth->setChecked(false);
        takeModal(take, f.cmdSumInv3, "busy-range-fifty-rows");
        f.chkInv3Lmonth->setChecked(true);
        takeModal(take, f.cmdSumInv3, "busy-range-old-format");
        f.chkInv3Lmonth->setChecked(false);
        takeModal(take, f.cmdSumInv4, "busy-range-tax-return");
        takeModal(take, f.cmdSumInv2, "busy-range-summary");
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

  private slots:
    void initTestCase() {
        m_devices.install();
        m_devices.measureReal();
    }
    void cleanupTestCase() { m_devices.uninstall(); }
    void init() { m_faults.clear(); }
    void cleanup() { m_case.reset(); }

    void dailyLists() {
        dailyDocuments([this](const platform::PrintControl& vsp, const QString& name) { check(vsp, name); });
        QVERIFY2(m_faults.isEmpty(), qPrintable(testsupport::PaperFaultText(m_faults)));
    }

    void periodReports() {
        periodDocuments([this](const platform::PrintControl& vsp, const QString& name) { check(vsp, name); });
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
};

QTEST_MAIN(tst_BusyStore)
#include "tst_BusyStore.moc"
