// Every invoice report of the daily and the period page laid out with the installed fonts on a
// busy store's month (tests/support/BusyStore.h: ten voids a day, a month of 99,999,999): each
// report through the form's operation or button as the user runs it, on A4 or the bill printer's
// roll, then the paper check (no figure split, nothing cut, past the printable area or crossed by
// a line). With HX_SHOTS set to a folder each document is written there as a PDF.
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

    // The paper check of one document; its faults are kept under its name.
    void check(const platform::PrintControl& vsp, const QString& name) {
        QVERIFY(testsupport::SavePaperShot(vsp, name));
        QVERIFY2(vsp.pageCount() > 0, qPrintable(name));
        for (const QString& f : testsupport::PaperFaults(vsp.document())) m_faults << name + ": " + f;
    }
    // The document of the preview a modeless report left open, checked, then the preview closed.
    template <class Form>
    void checkShown(const QString& name) {
        const QList<Form*> open = testsupport::OpenPreviews<Form>();
        QVERIFY2(open.size() == 1, qPrintable(name + ": no preview"));
        check(*open.first()->vsp, name);
        delete open.first();
    }
    void checkModal(QPushButton* button, const QString& name) {
        QVERIFY2(testsupport::PressForModalPreview(button, [&](frmVSPBlank& p) { check(*p.vsp, name); }),
                 qPrintable(name + ": no preview"));
    }
    fmHX0214& form() {
        fmHX0214& f = m_case.form();
        f.txtOpDate->setText(kDay);
        f.txtDateB->setText(busy::kFirst);
        f.txtDateE->setText(busy::kLast);
        return f;
    }

  private slots:
    void initTestCase() {
        m_devices.install();
        m_devices.measureReal();
    }
    void cleanupTestCase() { m_devices.uninstall(); }
    void init() { m_faults.clear(); }
    void cleanup() { m_case.reset(); }

    // The lists of one day: the detailed list (with and without bill numbers), the card-paid,
    // the KTV and the entertainment-tax list; and the detailed list of the whole month.
    void dailyLists() {
        fmHX0214& f = form();
        fdHX6::settings().gvKTVMode = "Y";
        for (bool withCheckNo : {true, false}) {
            f.chkWithCheckNo->setChecked(withCheckNo);
            const QString tail = withCheckNo ? "-checkno" : "";
            f.PrintINVDetail(kDay);
            checkShown<frmPrint>("busy-detail" + tail);
            f.PrintInvList(kDay);
            checkShown<frmPrint>("busy-card-paid" + tail);
            f.PrintKTVdetail(kDay);
            checkShown<frmPrint>("busy-ktv" + tail);
            f.cmdInvListA_Click();
            checkShown<frmPrint>("busy-entertainment-tax" + tail);
        }
        f.PrintINVDetail(busy::kFirst, busy::kLast);
        checkShown<frmPrint>("busy-detail-month");
        QVERIFY2(m_faults.isEmpty(), qPrintable(testsupport::PaperFaultText(m_faults)));
    }

    // The monthly reports: the filing statement, the monthly list and its KTV form, the
    // entertainment-tax form, the list on the bill printer, the void list, the card-type
    // summary, the three-part summary by register and the bill and invoice check.
    void periodReports() {
        fmHX0214& f = form();
        f.txtUnUseNoB->setText("XY10001241");
        f.txtUnUseNoE->setText("XY10001250");
        f.PrintMonthRPT(QDate(2024, 5, 1), QDate(2024, 5, 31));
        checkShown<frmVSPBlank>("busy-filing-statement");
        f.PrintMonthList(QDate(2024, 5, 1), QDate(2024, 5, 31));
        checkShown<frmPrint>("busy-month-list");
        f.PrintKTVMonthList(QDate(2024, 5, 1), QDate(2024, 5, 31));
        checkShown<frmPrint>("busy-ktv-month-list");
        checkModal(f.cmdMonthRpt2, "busy-entertainment-tax-form");
        checkModal(f.cmdTM88MonthRpt, "busy-bill-month-list");
        checkModal(f.cmdVoidList, "busy-void-list");
        f.PrintCardTypeSum(QDate(2024, 5, 1), QDate(2024, 5, 31));
        checkShown<frmPrint>("busy-card-type-sum");
        f.cmdSumList3->click();
        checkShown<frmPrint>("busy-three-part-summary");
        for (const QString printer : {"A4", "Bill"}) {
            frmVSPBlank inv;
            inv.vsp->setDevice(printer);
            LayOutInvCheck(*inv.vsp, busy::kFirst, busy::kLast,
                           ReadBills(QDate(2024, 5, 1), QDate(2024, 5, 31)));
            check(*inv.vsp, "busy-inv-check-" + QString(printer).toLower());
        }
        QVERIFY2(m_faults.isEmpty(), qPrintable(testsupport::PaperFaultText(m_faults)));
    }
};

QTEST_MAIN(tst_BusyStore)
#include "tst_BusyStore.moc"
