// The three-part summary by register of a period, on a generated store of a year (three
// registers, 300 invoices a day: tests/fixtures/make_store.py --sqlite): the register, invoice
// and void queries on the local database and the layout on the decorated preview with the Qt font
// metrics (no rendering). A month and the whole year run in the same iteration: "ratio" is the
// time of the year over the time of the month.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/RangeReports.h"
#include "invoice_reports/RegisterSummary.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"

#include "GeneratedStore.h"

using namespace invoice_reports;

namespace {

// A folder with the program's files and the generated store of 2025 on the local database.
class SummaryBench {
  public:
    SummaryBench()
        : m_store({{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)}},
                  {"--registers", "3", "--invoices-per-day", "300", "--from", "2025/01/01", "--days", "365",
                   "--tables", "40"}) {}

  private:
    GeneratedStore m_store;
};

SummaryBench& ground() {
    static SummaryBench b;
    return b;
}

// The queries and the layout of the summary of b to e on a new preview; seconds.
double run(const QDate& b, const QDate& e, int& pages) {
    QElapsedTimer t;
    t.start();
    frmPrint f;
    const std::vector<RegisterSummary> regs = ReadRegisterSummaries(PeriodSelection(b, e));
    LayOutPeriodSummary(*f.vsp, b.toString("yyyy/MM/dd"), e.toString("yyyy/MM/dd"), GetSellerBlock(), regs);
    const double s = t.nsecsElapsed() / 1e9;
    if (regs.size() != 3) qFatal("three registers expected");
    pages = f.vsp->pageCount();
    return s;
}

// January ("month") and the whole year ("year") in each iteration.
void BM_SumList3MonthAndYear(benchmark::State& state) {
    ground();
    const QDate first(2025, 1, 1);
    TimeSmallAndLarge(
        state,
        [&](bool year, int& pages) {
            return run(first, year ? QDate(2025, 12, 31) : QDate(2025, 1, 31), pages);
        },
        "month", "year");
}
BENCHMARK(BM_SumList3MonthAndYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
