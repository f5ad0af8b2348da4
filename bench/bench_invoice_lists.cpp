// The detailed invoice list of a month with 30,000 invoices (three registers, a page per
// register), laid out on the decorated preview with the Qt font metrics:
//   BM_DetailListVsOneTable  the list appended row by row (its comma copy included) against the
//                            same rows laid out as one table, in the same iteration: "ratio"
//   BM_DetailListScaling     300,000 invoices against 30,000 (a mean of three) in the same
//                            iteration: "ratio"; "ratio_warm" lays the large list out a second
//                            time, in memory the first one freed, as the small runs are
//   BM_DetailListPdf         the PDF of the laid-out 30,000-invoice list
//   BM_DetailListRead        the report model read from a local database of the month
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include "BenchPrinters.h"
#include "ReportSettings.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/DailyLists.h"
#include "platform/PrintControl.h"
#include "platform/PrintRender.h"
#include "platform/SettingsStore.h"

using invoice_reports::DailyList;
using invoice_reports::InvDetailList;
using invoice_reports::InvoiceRecord;

namespace {

// Invoice i of the month: registers WS01 to WS03 in turn of 10,000s, one in 20 void, one in 7
// three-part, one in 9 with a card note.
InvoiceRecord invoice(int i, int count) {
    InvoiceRecord r;
    const int perRegister = (count + 2) / 3;
    r.posID = QStringLiteral("WS%1").arg(i / perRegister + 1, 2, 10, QLatin1Char('0'));
    r.invDate = QStringLiteral("2024/05/%1 00:00:00")
                    .arg((i % perRegister) * 31 / perRegister + 1, 2, 10, QLatin1Char('0'));
    r.invNo = QStringLiteral("AB%1").arg(10000000 + i);
    r.bNo = i % 7 == 0 ? QStringLiteral("24536806") : QString();
    r.checkNo = QStringLiteral("2405%1").arg(i, 6, 10, QLatin1Char('0'));
    r.invAmt = 100 + (i * 37) % 4900;
    r.delMark = i % 20 == 0 ? QStringLiteral("X") : QString();
    r.remark = i % 9 == 0 ? QStringLiteral("C/N:4311-****-****-%1").arg(i % 10000, 4, 10, QLatin1Char('0'))
                          : QString();
    return r;
}

DailyList detailList(int count) {
    InvDetailList list(QStringLiteral("20240501-0531發票明細表"), InvDetailList::Options{true, false});
    for (int i = 0; i < count; ++i) list.add(invoice(i, count));
    return list.list();
}

// Lays the list out on a new preview; the time in seconds.
double layOutList(const DailyList& list, int* pages = nullptr) {
    frmPrint f;
    QElapsedTimer t;
    t.start();
    invoice_reports::LayOutDailyList(f, list);
    const double s = t.nsecsElapsed() / 1e9;
    if (pages) *pages = f.vsp->pageCount();
    return s;
}

// The same rows as one table, on the same page settings (on a new preview unless one is
// given); the time in seconds.
double layOutOneTable(const DailyList& list, frmPrint* on = nullptr) {
    frmPrint own;
    frmPrint& f = on ? *on : own;
    QString body;
    for (const auto& r : list.rows) body += r.text;
    QElapsedTimer t;
    t.start();
    f.ResetPage(9);
    platform::PrintControl& vsp = *f.vsp;
    vsp.setMarginBottom(500);
    vsp.setMarginTop(1100);
    vsp.startDoc();
    vsp.setLayoutPair(100, vsp.cellPadding());
    vsp.setFontSize(9);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    vsp.addTable(list.format, list.headingRow, body);
    vsp.endDoc();
    return t.nsecsElapsed() / 1e9;
}

void BM_DetailListVsOneTable(benchmark::State& state) {
    bench::UseReportSettings();
    platform::setPrinterCatalog(&bench::a4Catalog());
    const DailyList list = detailList(static_cast<int>(state.range(0)));
    double list_s = 0, table_s = 0;
    int pages = 0;
    for (auto _ : state) {
        const double a = layOutList(list, &pages);
        const double b = layOutOneTable(list);
        state.SetIterationTime(a);
        list_s += a;
        table_s += b;
    }
    state.counters["pages"] = pages;
    state.counters["oneTable_ms"] = table_s / state.iterations() * 1e3;
    state.counters["ratio"] = list_s / table_s;
}
BENCHMARK(BM_DetailListVsOneTable)
    ->Arg(5000)
    ->Arg(30000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

void BM_DetailListScaling(benchmark::State& state) {
    bench::UseReportSettings();
    platform::setPrinterCatalog(&bench::a4Catalog());
    const DailyList small = detailList(30000);
    const DailyList large = detailList(300000);
    double small_s = 0, large_s = 0, warm_s = 0;
    for (auto _ : state) {
        // The small list three times (its mean), so that one slow run does not make the ratio.
        const double a = (layOutList(small) + layOutList(small) + layOutList(small)) / 3;
        const double b = layOutList(large);
        state.SetIterationTime(b);
        small_s += a;
        large_s += b;
        // The second and third small runs reuse memory the first one freed; the large list's first
        // run pays for fresh memory pages, its second does not.
        state.PauseTiming();
        warm_s += layOutList(large);
        state.ResumeTiming();
    }
    state.counters["30k_ms"] = small_s / state.iterations() * 1e3;
    state.counters["ratio"] = large_s / small_s;
    state.counters["ratio_warm"] = warm_s / small_s;
}
BENCHMARK(BM_DetailListScaling)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

// The PDF of the list, and (for comparison, in the same iteration) of the same rows laid out as
// one table: "oneTable_ms".
void BM_DetailListPdf(benchmark::State& state) {
    bench::UseReportSettings();
    platform::setPrinterCatalog(&bench::a4Catalog());
    const DailyList list = detailList(30000);
    frmPrint f, one;
    invoice_reports::LayOutDailyList(f, list);
    layOutOneTable(list, &one);
    QTemporaryDir dir;
    const QString path = dir.filePath("list.pdf");
    double one_s = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        if (!platform::renderToPdf(f.vsp->document(), path)) state.SkipWithError("PDF not written");
        state.SetIterationTime(t.nsecsElapsed() / 1e9);
        t.restart();
        platform::renderToPdf(one.vsp->document(), dir.filePath("one.pdf"));
        one_s += t.nsecsElapsed() / 1e9;
    }
    state.counters["pages"] = f.vsp->pageCount();
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
    state.counters["oneTable_ms"] = one_s / state.iterations() * 1e3;
}
BENCHMARK(BM_DetailListPdf)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DetailListRead(benchmark::State& state) {
    bench::UseReportSettings();
    QTemporaryDir dir;
    const QString name = QStringLiteral("bench_invoice_lists");
    {
        QSqlDatabase db = basADODB::OpenSQLite(name, dir.filePath("HX60KW.db"));
        basADODB::ApplyLocalSchema(db);
        db.transaction();
        const int count = 30000;
        for (int i = 0; i < count; ++i) {
            const InvoiceRecord r = invoice(i, count);
            basADODB::Exec(
                db,
                QStringLiteral("INSERT INTO INVOICE (OPDate, InvDate, InvNo, POSID, BNo, CheckNo, InvAmt, "
                               "SCharge, DelMark, Remark) VALUES (?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                {r.invDate, r.invDate, r.invNo, r.posID, r.bNo, r.checkNo, r.invAmt, r.delMark, r.remark});
        }
        db.commit();
    }
    basADODB::gCNT.Attach(name, basADODB::DbKind::SQLite);
    size_t rows = 0;
    for (auto _ : state) {
        const DailyList l = invoice_reports::ReadInvDetail(
            QStringLiteral("2024/05/01"), QStringLiteral("2024/05/31"), InvDetailList::Options{true, false});
        rows = l.rows.size();
    }
    basADODB::gCNT.Close();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_DetailListRead)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
