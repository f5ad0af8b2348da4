// The checks page loading 20,000 checks from a simulated store (request to fitted widths), the
// grid's fitted widths over 21 columns, and the day revenue report of 5,000 and 50,000 checks
// laid out, each beside the way it was done before (the same run gives the ratio).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFontMetrics>
#include <QTemporaryDir>
#include <chrono>
#include <memory>

#include "BenchPrinters.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "dialogs/PreviewForm.h"
#include "pages/DayReport.h"
#include "pages/PageQueries.h"
#include "pages/StorePageLoads.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/SettingsStore.h"
#include "platform/Twips.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/StoreSim.h"

namespace {

// n checks of one day with varied texts, as an SQL statement for the store's OCHECK.
QString checksSql(int n) {
    return QStringLiteral(
               "WITH RECURSIVE k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < %1) "
               "INSERT INTO OCHECK (CheckNo, OPDate, CheckDate, ShiftID, ShiftName, BillTime, CustTotal, "
               "OrderAmt, "
               "Service, Tax, Discount, DeductAmt, CheckAmt, CashAmt, PayType, CustNo, VIPNo, ServID, "
               "UserID, "
               "Remark, POSID, FileDate, UpdDate) "
               "SELECT printf('240210%05d', i), '2024/02/10 00:00:00', '2024/02/10 00:00:00', 1 + i % 2, "
               "CASE i % 2 WHEN 0 THEN '早班' ELSE '晚班' END, "
               "printf('%02d:%02d:%02d', 10 + i % 12, i % 60, (i * 7) % 60), 1 + i % 6, 100 + (i * 37) % "
               "5000, "
               "(i * 3) % 400, 0, i % 7 * 10, 0, 100 + (i * 37) % 5000, (i * 11) % 3000, "
               "CASE i % 5 WHEN 0 THEN '1' WHEN 1 THEN '' WHEN 2 THEN '2' WHEN 3 THEN 'X' ELSE '' END, "
               "CASE WHEN i % 9 = 0 THEN printf('C%04d', i % 500) ELSE '' END, "
               "CASE WHEN i % 4 = 0 THEN printf('M%05d', i % 3000) ELSE '' END, 'S01', printf('C%02d', i % "
               "12), "
               "CASE WHEN i % 40 = 0 THEN '會員折扣 九折' ELSE '' END, printf('WS%02d', 1 + i % 3), "
               "printf('2024/02/10 %02d:%02d:%02d', 10 + i % 12, i % 60, (i * 13) % 60), "
               "printf('2024/02/10 %02d:%02d:%02d', 11 + i % 12, i % 60, (i * 17) % 60) FROM k")
        .arg(n);
}

struct Folder {
    QTemporaryDir dir;
    Folder() {
        platform::SettingsStore::setRoot(dir.filePath("settings"));
        basBase::gsIniFile = dir.filePath("HX60KW.INI");
        basBase::gsLogFile = dir.filePath("HX60KW.LOG");
        basBase::gsErrFile = dir.filePath("HX60KW.ERR");
    }
};

// Page 3's load of 20,000 checks on a logged-in link, from the request to the fitted widths;
// fit_ms is the widths' part of it. With argument 1 the store's answer is the same bytes
// written from a script, so the time is the console's part alone (the simulated store's SQL
// left out).
void BM_ChecksPageLoad20k(benchmark::State& state) {
    Folder folder;
    storesim::StoreSimulator sim;
    storesim::StoreConfig c;
    c.setupSql = {checksSql(20000)};
    sim.addStore(c);
    if (!sim.start()) {
        state.SkipWithError(qPrintable(sim.lastError()));
        return;
    }
    platform::ScriptedUi ui;
    ui.realTimeScale = 1.0;  // real waits, ended as soon as the answer is in
    platform::setUi(&ui);
    fmKWEN form;
    form.fvAPID = QStringLiteral("HX60");
    form.fvPortNo = QString::number(sim.port());
    form.fvLoginPWD = c.password;
    basSOCKET::giTimeout = 60;
    if (!form.ConnectAndWaitLogin(sim.address(0), 70)) {
        state.SkipWithError("no login");
        return;
    }
    if (state.range(0) == 1) {
        // the answer as the store gives it, taken once and then scripted
        bool withHeader = false;
        basSOCKET::SelectData(QStringLiteral("HX60"), pages::ChecksSql(QDate(2024, 2, 10)), form.fg1,
                              form.Winsock1, withHeader, QStringLiteral("00"));
        sim.scriptPayload(0, QStringLiteral("SELECT"), QString(), basSOCKET::gsReplyBody);
    }
    double fitMs = 0;
    const pages::DayView checks{form.storeLink(), form.fg1, form.txtProcDate};
    for (auto _ : state) {
        if (!pages::LoadChecks(checks, QStringLiteral("2024/02/10"))) state.SkipWithError("load failed");
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        form.fg1->AutoSize(0, form.fg1->Cols() - 1);
        fitMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    state.counters["rows"] = form.fg1->Rows() - 1;
    state.counters["fit_ms"] = fitMs;
    form.cmdClose_Click();
}
BENCHMARK(BM_ChecksPageLoad20k)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(10);

// A hidden grid of n rows of the checks page's 21 columns.
std::unique_ptr<platform::Grid> checksGrid(int n) {
    auto g = std::make_unique<platform::Grid>();
    g->setCols(21);
    g->setFontSize(11.25);
    for (int i = 0; i < n; ++i)
        g->AddItem(QStringLiteral(
                       "2024/02/10 00:00:00\t2024/02/10 00:00:00\t%1-%2\t240210%3\t%4\t%5\t%6\t%7\t0\t%8\t"
                       "%6\t%9\t%10\t\tM%11\tC%12\t%13\tWS01\t2024/02/10 %4\t2024/02/10 %4\t%14")
                       .arg(1 + i % 2)
                       .arg(i % 2 ? "晚班" : "早班")
                       .arg(i, 5, 10, QChar('0'))
                       .arg(QString("%1:%2:%3")
                                .arg(10 + i % 12)
                                .arg(i % 60, 2, 10, QChar('0'))
                                .arg(i * 7 % 60, 2, 10, QChar('0')))
                       .arg(1 + i % 6)
                       .arg(100 + i * 37 % 5000)
                       .arg(i * 3 % 400)
                       .arg(i % 7 * 10)
                       .arg(i * 11 % 3000)
                       .arg(i % 5 == 0 ? "1" : "")
                       .arg(i % 3000)
                       .arg(i % 12)
                       .arg(i % 40 == 0 ? "會員折扣 九折" : "")
                       .arg(i + 1));
    return g;
}

// Fitted widths over 21 columns, and the same widths measured text by text as before.
void BM_AutoSize(benchmark::State& state) {
    auto g = checksGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) g->AutoSize(0, 20);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AutoSize)->Arg(20000)->Arg(50000)->Unit(benchmark::kMillisecond);

void BM_AutoSizeTextByText(benchmark::State& state) {
    auto g = checksGrid(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const QFontMetrics fm(g->font());
        for (int c = 0; c < 21; ++c) {
            int w = 0;
            for (int r = 0; r < g->Rows(); ++r) w = std::max(w, fm.horizontalAdvance(g->TextMatrix(r, c)));
            g->setColWidth(c, static_cast<int>(platform::pxToTwips(w + 10)));
        }
    }
}
BENCHMARK(BM_AutoSizeTextByText)->Arg(50000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The day report of n checks, from the grid to the ended document. The timed runs follow one
// untimed run, whose time is first_ms: the first report of a size also grows the heap (its page
// faults are first_faults).
void BM_DayReport(benchmark::State& state) {
    platform::setPrinterCatalog(&bench::a4Catalog());
    auto g = checksGrid(static_cast<int>(state.range(0)));
    int pages = 0;
    auto report = [&] {
        frmPrint p;
        pages::LayDayReport(*p.vsp, pages::BuildDayReport(*g), QStringLiteral("2024/02/10"),
                            QStringLiteral("10:00:00"), console::DefaultPayTypeCaptions());
        pages = p.vsp->pageCount();
    };
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const auto t0 = std::chrono::steady_clock::now();
    report();
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    getrusage(RUSAGE_SELF, &after);
    state.counters["first_faults"] = static_cast<double>(after.ru_minflt - before.ru_minflt);
    for (auto _ : state) report();
    state.counters["pages"] = pages;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DayReport)
    ->Arg(5000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Complexity(benchmark::oN);

// The check table of 5,000 checks appended one row per call, as the report was laid out before.
void BM_DayReportRowByRow(benchmark::State& state) {
    platform::setPrinterCatalog(&bench::a4Catalog());
    auto g = checksGrid(5000);
    const pages::DayReport report = pages::BuildDayReport(*g);
    const QString fmt = QStringLiteral("^1240#^1000#>840#>1200#>1140#>1140#>1140#>1200#<1000;");
    const QString head =
        QStringLiteral("帳單號碼#結帳時間#來客數#消費金額 #服務費 #折扣額 #代小#結帳金額 #付款別;");
    for (auto _ : state) {
        frmPrint p;
        p.vsp->startDoc();
        p.vsp->addTable(fmt, QString(), head);
        for (const QStringList& row : report.rows)
            p.vsp->addTable(fmt, head, row.join('#') + ';', platform::TableAppend::ContinueLast);
        p.vsp->endDoc();
    }
}
BENCHMARK(BM_DayReportRowByRow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
