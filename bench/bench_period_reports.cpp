// The filing statement and the KTV monthly list of a month and of a year of a generated store
// (tests/fixtures/make_store.py --sqlite: three registers, 300 invoices a day, the whole of 2025),
// from the day-group query and every per-day query each report runs on the local database to the
// end of the layout (the statement with its comma copy), with the Qt font metrics (no rendering).
// Both periods run in the same iteration: "ratio" is the year's time over the month's.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/KtvMonthList.h"
#include "invoice_reports/PeriodReports.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"

using namespace invoice_reports;

namespace {

// A folder with the program's files and the generated year on the local database, with the
// local schema's indexes.
class PeriodBench {
  public:
    PeriodBench() {
        platform::SettingsStore::setRoot(m_dir.filePath("settings"));
        basBase::gsIniFile = m_dir.filePath("HX60KW.INI");
        basBase::gsLogFile = m_dir.filePath("HX60KW.LOG");
        basBase::gsErrFile = m_dir.filePath("HX60KW.ERR");
        basBase::gsAmtFmt = QStringLiteral("#,##0");
        platform::setUi(&m_ui);
        m_catalog.printers = {{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)}};
        m_catalog.defaultName = "A4";
        platform::setPrinterCatalog(&m_catalog);

        const QString db = m_dir.filePath("store.db");
        const int rc = QProcess::execute(
            "python3", {HX_FIXTURES_DIR "/make_store.py", "--sqlite", db, "--registers", "3", "--invoices-per-day",
                        "300", "--from", "2025/01/01", "--to", "2025/12/31", "--tables", "40"});
        if (rc != 0 || !basADODB::OpenLocalDB(db, QString(), m_dir.path())) qFatal("no generated store");
        basADODB::ApplyLocalSchema(basADODB::gCNT.Database());
    }
    ~PeriodBench() {
        basADODB::CloseLocalDB();
        platform::setPrinterCatalog(nullptr);
        platform::SettingsStore::setRoot(QString());
    }

  private:
    QTemporaryDir m_dir;
    platform::ScriptedUi m_ui;
    platform::ListPrinterCatalog m_catalog;
};

PeriodBench& ground() {
    static PeriodBench b;
    return b;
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

// A report of March 2025 and of the whole year in each iteration; the year's time is the
// iteration's.
void monthAndYear(benchmark::State& state, double (*report)(const QDate&, const QDate&, int&)) {
    ground();
    double monthS = 0, yearS = 0;
    int monthPages = 0, yearPages = 0;
    for (auto _ : state) {
        monthS += report(QDate(2025, 3, 1), QDate(2025, 3, 31), monthPages);
        const double y = report(QDate(2025, 1, 1), QDate(2025, 12, 31), yearPages);
        yearS += y;
        state.SetIterationTime(y);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["month_ms"] = monthS / n * 1e3;
    state.counters["year_ms"] = yearS / n * 1e3;
    state.counters["ratio"] = yearS / monthS;
    state.counters["pages_month"] = monthPages;
    state.counters["pages_year"] = yearPages;
    state.counters["cores"] = QThread::idealThreadCount();
}

void BM_FilingStatementMonthAndYear(benchmark::State& state) {
    monthAndYear(state, statement);
}
BENCHMARK(BM_FilingStatementMonthAndYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_KtvMonthListMonthAndYear(benchmark::State& state) {
    monthAndYear(state, ktvList);
}
BENCHMARK(BM_KtvMonthListMonthAndYear)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
