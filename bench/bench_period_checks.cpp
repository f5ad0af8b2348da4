// The bill and invoice check of the period page over the first 1,000 and the first 10,000 bills
// of a generated store (tests/fixtures/make_store.py --sqlite, a void rate of 0.2 so that a bill
// has about 1.2 invoices): the bill query, one invoice query per bill, and the layout on an A4 page in two
// columns with the Qt font metrics (no rendering), once as generated and once with every bill listed. Both
// sizes run in the same iteration: "ratio" is the time of 10,000 over the time of 1,000.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "invoice_reports/PeriodChecks.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"

#include "GeneratedStore.h"

using namespace invoice_reports;

namespace {

const QDate kFirstDay(2025, 3, 1);

class CheckBench {
  public:
    CheckBench()
        : m_store({{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)}},
                  {"--registers", "2", "--invoices-per-day", "1000", "--days", "12", "--from",
                   kFirstDay.toString("yyyy/MM/dd"), "--void-rate", "0.2", "--tables", "40"}) {
        QSqlQuery rs = basADODB::Exec(QStringLiteral("SELECT Count(*) FROM INVOICE WHERE CheckNo <> ''"));
        rs.next();
        const double invoices = rs.value(0).toDouble();
        rs = basADODB::Exec(QStringLiteral("SELECT Count(*) FROM OCHECK"));
        rs.next();
        m_invoicesPerBill = invoices / rs.value(0).toDouble();
    }

    // The last day of the shortest period from the first day that holds at least n bills.
    QDate periodEndFor(int n) const {
        for (QDate e = kFirstDay;; e = e.addDays(1)) {
            if (static_cast<int>(ReadBills(kFirstDay, e).size()) >= n) return e;
            if (e > kFirstDay.addDays(40)) qFatal("too few bills");
        }
    }
    double invoicesPerBill() const { return m_invoicesPerBill; }

  private:
    GeneratedStore m_store;
    double m_invoicesPerBill = 0;
};

CheckBench& ground() {
    static CheckBench b;
    return b;
}

// The check of the first n bills of the period up to e: seconds, and the pages. With allListed
// every bill's amount is taken one higher, so that every bill differs and prints its two lines.
double run(int n, const QDate& e, bool allListed, int& pages) {
    QElapsedTimer t;
    t.start();
    platform::PrintControl vsp;
    std::vector<BillAmount> bills = ReadBills(kFirstDay, e);
    bills.resize(std::min(bills.size(), static_cast<size_t>(n)));
    if (allListed)
        for (BillAmount& b : bills) b.amount += 1;
    LayOutInvCheck(vsp, QStringLiteral("2025/03/01"), e.toString("yyyy/MM/dd"), bills);
    const double s = t.nsecsElapsed() / 1e9;
    pages = vsp.pageCount();
    return s;
}

void BM_InvCheck(benchmark::State& state) {
    const QDate smallEnd = ground().periodEndFor(1000), largeEnd = ground().periodEndFor(10000);
    const bool allListed = state.range(0) != 0;
    TimeSmallAndLarge(state, [&](bool large, int& pages) {
        return large ? run(10000, largeEnd, allListed, pages) : run(1000, smallEnd, allListed, pages);
    });
    state.counters["inv_per_bill"] = ground().invoicesPerBill();
}

}  // namespace

// Argument 0: the generated bills as they are (their valid invoices add up, few are listed);
// 1: every bill listed.
BENCHMARK(BM_InvCheck)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
