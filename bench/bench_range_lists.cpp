// The old-format three-part list (bill printer) and the tax-return list (A4) over the first
// 1,000 and the first 10,000 invoices of a generated store (tests/fixtures/make_store.py
// --sqlite), from the range query on the local database to the end of the layout with the Qt
// font metrics (no rendering). Both sizes run in the same iteration: "ratio" is the time of
// 10,000 over the time of 1,000.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/RangeReports.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ListPrinterCatalog.h"

#include "GeneratedStore.h"

using namespace invoice_reports;

namespace {

// A folder with the program's files and a generated store of a little over 10,000 invoices on
// the local database.
class RangeBench {
  public:
    RangeBench()
        : m_store({{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)},
                   {"Bill", QSizeF(4536, 30000)}},
                  {"--registers", "2", "--invoices-per-day", "1000", "--days", "11", "--tables", "40"}) {
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        m_first = bound(0);
    }

    // The range of the first n invoice numbers.
    RangeHead head(int n) const {
        return RangeHead{QStringLiteral("栗霧小館"), m_first, bound(n - 1),
                         SellerBlock{"24536806", QStringLiteral("松霧餐飲有限公司"), "351204876"}};
    }

  private:
    static QString bound(int offset) {
        QSqlQuery rs = basADODB::Exec(
            QStringLiteral(
                "SELECT InvNo FROM INVOICE WHERE InvDate > '2000/01/01' ORDER BY InvNo LIMIT 1 OFFSET %1")
                .arg(offset));
        if (!rs.next()) qFatal("too few invoices");
        return rs.value(0).toString();
    }

    GeneratedStore m_store;
    QString m_first;
};

RangeBench& ground() {
    static RangeBench b;
    return b;
}

using LayOut = void (*)(frmVSPBlank&, const RangeHead&, const InvoiceSource&);

// The query and the layout of one list on a new preview; seconds, and its pages.
double run(LayOut layOut, const RangeHead& head, int& pages) {
    QElapsedTimer t;
    t.start();
    frmVSPBlank f;
    layOut(f, head, RangeSource(head.start, head.end));
    const double s = t.nsecsElapsed() / 1e9;
    pages = f.vsp->pageCount();
    return s;
}

void scaling(benchmark::State& state, LayOut layOut) {
    const RangeHead small = ground().head(1000), large = ground().head(10000);
    TimeSmallAndLarge(state,
                      [&](bool isLarge, int& pages) { return run(layOut, isLarge ? large : small, pages); });
}

void BM_Inv3Lmonth(benchmark::State& state) {
    scaling(state, [](frmVSPBlank& f, const RangeHead& h, const InvoiceSource& next) {
        f.vsp->setDevice(QStringLiteral("Bill"));
        LayOutOldFormatList(*f.vsp, h, next);
    });
}
BENCHMARK(BM_Inv3Lmonth)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TaxReturnList(benchmark::State& state) {
    scaling(state, [](frmVSPBlank& f, const RangeHead& h, const InvoiceSource& next) {
        LayOutTaxReturnList(*f.vsp, h, QDate(2025, 3, 1), next);
    });
}
BENCHMARK(BM_TaxReturnList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
