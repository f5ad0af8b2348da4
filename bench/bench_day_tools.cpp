// The daily page's tools on large local databases:
//   BM_InvNoLookup   "%" typed: the statement, the list filled and fitted, until the list shows;
//                    load_ms (statement and filling) against fit_ms (the widths fitted), and
//                    the time against a tenth of the invoices (a mean of three) in the same run:
//                    "ratio"
//   BM_KtvExport     the KTV export of one business day (rows filled and the Tab file saved),
//                    against 10× the invoices: the first export of each size apart, then the
//                    mean of three more ("ratio"; "first_ratio" for the first exports)
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

#include "ReportSettings.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/frmSelect.h"
#include "invoice_reports/DayTools.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"

namespace {

// The report settings and the business day every benchmark here runs with.
void UseBenchSettings() {
    bench::UseReportSettings();
    fdHX6::settings().gsOPDate = QStringLiteral("2024/05/02");
}

// A local database of count invoices of one business day, attached as gCNT while it lives.
class InvoiceDb {
  public:
    explicit InvoiceDb(int count) : m_name(QStringLiteral("bench_day_tools_%1").arg(count)) {
        {
            QSqlDatabase db = basADODB::OpenSQLite(m_name, m_dir.filePath("HX60KW.db"));
            basADODB::ApplyLocalSchema(db);
            // Generated in one statement: numbers in order, one in 7 three-part, one in 20 void,
            // one in 9 with a card note.
            QSqlQuery q(db);
            q.exec(
                QStringLiteral(
                    "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i + 1 < %1) "
                    "INSERT INTO INVOICE (OPDate, InvDate, InvNo, POSID, StoreID, BNo, CheckNo, InvAmt, "
                    "SCharge, "
                    "DelMark, Remark, FileDate) SELECT '2024/05/01 00:00:00', '2024/05/01 00:00:00', "
                    "printf('AB%08d', 10000000 + i), 'WS01', 'S01', CASE WHEN i % 7 = 0 THEN '24536806' ELSE "
                    "'' "
                    "END, printf('2405%06d', i), 100 + (i * 37) % 4900, (i * 13) % 300, CASE WHEN i % 20 = 0 "
                    "THEN 'X' ELSE '' END, CASE WHEN i % 9 = 0 THEN printf('C/N:4311-****-****-%04d', i % "
                    "10000) "
                    "ELSE '' END, '2024/05/01 12:00:00' FROM s")
                    .arg(count));
        }
        basADODB::gCNT.Attach(m_name, basADODB::DbKind::SQLite);
    }
    ~InvoiceDb() { basADODB::gCNT.Close(); }
    QString path(const QString& name) const { return m_dir.filePath(name); }

  private:
    QTemporaryDir m_dir;
    QString m_name;
};

// The lookup of "%" until its list shows; the list is closed as soon as it shows.
double lookupUntilShown() {
    dialogs::frmSelect& pick = dialogs::frmSelect::instance();
    QElapsedTimer t;
    t.start();
    double shown = 0;
    // The list lets events run before it shows: wait for it to show.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, &pick, [&] {
        if (!pick.isVisible()) return;
        poll.stop();
        shown = t.nsecsElapsed() / 1e9;
        pick.cmdCancel->click();
    });
    poll.start();
    QSqlQuery rs = basADODB::Exec(invoice_reports::InvNoLookupSql(QStringLiteral("%")));
    rs.next();
    pick.PickRST(rs, invoice_reports::InvNoLookupHeadings(), QStringLiteral("發票資料"), true);
    return shown;
}

void BM_InvNoLookup(benchmark::State& state) {
    UseBenchSettings();
    const int n = static_cast<int>(state.range(0));
    double tenth_s = 0, full_s = 0, load_s = 0, fit_s = 0;
    {
        InvoiceDb db(n / 10);
        lookupUntilShown();  // the list's window made once
        for (int i = 0; i < 3; ++i) tenth_s += lookupUntilShown() / 3;
    }
    InvoiceDb db(n);
    for (auto _ : state) full_s += lookupUntilShown();
    // The two parts of filling the list, apart.
    platform::Grid g;
    QElapsedTimer t;
    t.start();
    QSqlQuery rs = basADODB::Exec(invoice_reports::InvNoLookupSql(QStringLiteral("%")));
    basADOFG::FGLoadRST(g, rs);
    load_s = t.nsecsElapsed() / 1e9;
    t.restart();
    g.AutoSize(0, g.Cols() - 1);
    fit_s = t.nsecsElapsed() / 1e9;
    const double it = static_cast<double>(state.iterations());
    state.counters["shown_ms"] = full_s / it * 1e3;
    state.counters["load_ms"] = load_s * 1e3;
    state.counters["fit_ms"] = fit_s * 1e3;
    state.counters["tenth_ms"] = tenth_s * 1e3;
    state.counters["ratio"] = (full_s / it) / tenth_s;
}
BENCHMARK(BM_InvNoLookup)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(2);

double ktvExport(const InvoiceDb& db) {
    platform::Grid fglist;
    fglist.setFixedCols(0);
    QElapsedTimer t;
    t.start();
    invoice_reports::FillKtvExport(fglist, QStringLiteral("2024/05/01"));
    basADOFG::SaveGridWithHeading(fglist, db.path(QStringLiteral("ktv.xls")),
                                  platform::Grid::flexFileTabText);
    return t.nsecsElapsed() / 1e9;
}

void BM_KtvExport(benchmark::State& state) {
    UseBenchSettings();
    const int n = static_cast<int>(state.range(0));
    // Each size is measured the same way: its first export apart (the program's memory grows to
    // the size of its list then, a cost of the first export only), then the mean of as many
    // exports again. "ratio" compares the exports again, "first_ratio" the first exports.
    double small_first = 0, small_s = 0, large_first = 0, large_s = 0;
    {
        InvoiceDb db(n);
        small_first = ktvExport(db);
        for (auto _ : state) small_s += ktvExport(db);
    }
    const double it = static_cast<double>(state.iterations());
    {
        InvoiceDb db(n * 10);
        large_first = ktvExport(db);
        for (int i = 0; i < state.iterations(); ++i) large_s += ktvExport(db);
    }
    state.counters["export_ms"] = small_s / it * 1e3;
    state.counters["x10_ms"] = large_s / it * 1e3;
    state.counters["ratio"] = large_s / small_s;
    state.counters["first_ms"] = small_first * 1e3;
    state.counters["x10_first_ms"] = large_first * 1e3;
    state.counters["first_ratio"] = large_first / small_first;
}
BENCHMARK(BM_KtvExport)->Arg(20000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
