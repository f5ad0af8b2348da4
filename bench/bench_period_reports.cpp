// The filing statement and the KTV monthly list of a month and of a year of a generated store
// (tests/fixtures/make_store.py --sqlite: three registers, 300 invoices a day, the whole of 2025),
// from the day-group query and every per-day query each report runs on the local database to the
// end of the layout (the statement with its comma copy), with the Qt font metrics (no rendering).
// Both periods run in the same iteration: "ratio" is the year's time over the month's. The filing
// statement runs also on the same year with 1 % of its item lines sold tax-free, whose daily
// tax-free sums it reads (the generated year has none).
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <memory>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/KtvMonthList.h"
#include "invoice_reports/PeriodReports.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"

#include "GeneratedStore.h"

using namespace invoice_reports;

namespace {

// The generated year on the local database, with the local schema's indexes; its options after
// the year's.
class PeriodBench {
  public:
    explicit PeriodBench(const QStringList& options)
        : m_store({{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)}},
                  QStringList{"--registers", "3", "--invoices-per-day", "300", "--from", "2025/01/01", "--to",
                              "2025/12/31", "--tables", "40"} +
                      options) {
        basBase::gsAmtFmt = QStringLiteral("#,##0");
        basADODB::ApplyLocalSchema(basADODB::gCNT.Database());
    }
    void use() {
        if (!m_store.Open()) qFatal("no generated store");
    }

  private:
    GeneratedStore m_store;
};

// The year as generated (without tax-free items), or with 1 % of its item lines tax-free; open as
// gCNT.
PeriodBench& ground(bool taxFree = false) {
    static PeriodBench* current = nullptr;
    static std::unique_ptr<PeriodBench> plain, withTaxFree;
    std::unique_ptr<PeriodBench>& b = taxFree ? withTaxFree : plain;
    if (!b)
        b = std::make_unique<PeriodBench>(taxFree ? QStringList{"--tax-free-rate", "0.01"} : QStringList{});
    if (current && current != b.get()) b->use();
    current = b.get();
    return *b;
}

// The statement of the period as PrintMonthRPT makes it, short of showing it; seconds.
double statement(const QDate& b, const QDate& e, int& pages) {
    QElapsedTimer t;
    t.start();
    frmVSPBlank f;
    f.ResetPage(5);
    const PeriodHead head{b, e, false};
    const std::vector<DayGroup> groups = ReadDayGroups(b, e);
    DbPeriodSource src;
    LayOutFilingStatement(f, head, SellerBlock{"24536806", QStringLiteral("栗霧餐飲有限公司"), "351204876"},
                          BlankInvoices{}, groups, src);
    const double s = t.nsecsElapsed() / 1e9;
    pages = f.vsp->pageCount();
    return s;
}

// The KTV monthly list of the period as PrintKTVMonthList makes it, short of showing it; seconds.
double ktvList(const QDate& b, const QDate& e, int& pages) {
    QElapsedTimer t;
    t.start();
    frmPrint f;
    const std::vector<DayGroup> groups = ReadDayGroups(b, e, KtvMonthList::Query());
    DbPeriodSource src;
    KtvMonthList::LayOut(*f.vsp, b, e, groups, src);
    const double s = t.nsecsElapsed() / 1e9;
    pages = f.vsp->pageCount();
    return s;
}

// A report of March 2025 ("month") and of the whole year ("year") in each iteration; the year's
// time is the iteration's.
void monthAndYear(benchmark::State& state, double (*report)(const QDate&, const QDate&, int&),
                  bool taxFree = false) {
    ground(taxFree);
    TimeSmallAndLarge(
        state,
        [&](bool year, int& pages) {
            return year ? report(QDate(2025, 1, 1), QDate(2025, 12, 31), pages)
                        : report(QDate(2025, 3, 1), QDate(2025, 3, 31), pages);
        },
        "month", "year");
}

void BM_FilingStatementMonthAndYear(benchmark::State& state) {
    monthAndYear(state, statement);
}
BENCHMARK(BM_FilingStatementMonthAndYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FilingStatementMonthAndYearTaxFree(benchmark::State& state) {
    monthAndYear(state, statement, true);
}
BENCHMARK(BM_FilingStatementMonthAndYearTaxFree)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_KtvMonthListMonthAndYear(benchmark::State& state) {
    monthAndYear(state, ktvList);
}
BENCHMARK(BM_KtvMonthListMonthAndYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
