// The KTV monthly list over a generated store of three registers with 300 valid invoices a day
// for a year (tests/fixtures/make_store.py --sqlite), from the day-group query and the per-day
// void queries on the local database to the end of the layout on the decorated preview with the
// Qt font metrics (no rendering). A month (March) and the whole year run in the same iteration:
// "ratio" is the time of the year over the time of the month.
#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "BenchPrinters.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/KtvMonthList.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/doubles/ScriptedUi.h"

using namespace invoice_reports;

namespace {

// A folder with the program's files and the generated year on the local database.
class KtvBench {
  public:
    KtvBench() {
        platform::SettingsStore::setRoot(m_dir.filePath("settings"));
        basBase::gsIniFile = m_dir.filePath("HX60KW.INI");
        basBase::gsLogFile = m_dir.filePath("HX60KW.LOG");
        basBase::gsErrFile = m_dir.filePath("HX60KW.ERR");
        basBase::gsAmtFmt = QStringLiteral("#,##0");
        platform::setUi(&m_ui);
        platform::setPrinterCatalog(&bench::a4Catalog());
        const QString db = m_dir.filePath("store.db");
        const int rc = QProcess::execute(
            "python3", {HX_FIXTURES_DIR "/make_store.py", "--sqlite", db, "--registers", "3", "--invoices-per-day",
                        "300", "--from", "2025/01/01", "--to", "2025/12/31", "--tables", "40"});
        if (rc != 0 || !basADODB::OpenLocalDB(db, QString(), m_dir.path())) qFatal("no generated store");
    }
    ~KtvBench() {
        basADODB::CloseLocalDB();
        platform::setPrinterCatalog(nullptr);
        platform::SettingsStore::setRoot(QString());
    }

  private:
    QTemporaryDir m_dir;
    platform::ScriptedUi m_ui;
};

KtvBench& ground() {
    static KtvBench b;
    return b;
}

// The list of one period on a new preview; seconds, and its pages.
double run(const QDate& b, const QDate& e, int& pages) {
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

void BM_KtvMonthList(benchmark::State& state) {
    ground();
    double monthS = 0, yearS = 0;
    int monthPages = 0, yearPages = 0;
    for (auto _ : state) {
        monthS += run(QDate(2025, 3, 1), QDate(2025, 3, 31), monthPages);
        const double y = run(QDate(2025, 1, 1), QDate(2025, 12, 31), yearPages);
        yearS += y;
        state.SetIterationTime(y);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_month"] = monthS / n * 1e3;
    state.counters["ms_year"] = yearS / n * 1e3;
    state.counters["ratio"] = yearS / monthS;
    state.counters["pages_month"] = monthPages;
    state.counters["pages_year"] = yearPages;
    state.counters["cores"] = QThread::idealThreadCount();
}
BENCHMARK(BM_KtvMonthList)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
