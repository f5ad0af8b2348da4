#pragma once
// The ground of the benchmarks over a large generated store: settings, LOG and ERR in a folder of
// their own, the scripted Ui, a fixed list of printers (the first is the default) and a store
// written by tests/fixtures/make_store.py --sqlite with the given options, open as gCNT while the
// ground lives. TimeSmallAndLarge times a report at two sizes in the same iterations.
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <string>
#include <vector>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"

class GeneratedStore {
  public:
    GeneratedStore(const std::vector<platform::ListPrinterCatalog::Printer>& printers,
                   const QStringList& makeStoreOptions) {
        platform::SettingsStore::setRoot(m_dir.filePath("settings"));
        basBase::gsIniFile = m_dir.filePath("HX60KW.INI");
        basBase::gsLogFile = m_dir.filePath("HX60KW.LOG");
        basBase::gsErrFile = m_dir.filePath("HX60KW.ERR");
        platform::setUi(&m_ui);
        m_catalog.printers = printers;
        m_catalog.defaultName = printers.empty() ? QString() : printers.front().name;
        platform::setPrinterCatalog(&m_catalog);

        const QString db = m_dir.filePath("store.db");
        const int rc = QProcess::execute(
            "python3", QStringList{HX_FIXTURES_DIR "/make_store.py", "--sqlite", db} + makeStoreOptions);
        if (rc != 0 || !Open()) qFatal("no generated store");
    }
    // Opens gCNT on the store (again, where a benchmark of another store had it).
    bool Open() { return basADODB::OpenLocalDB(m_dir.filePath("store.db"), QString(), m_dir.path()); }
    ~GeneratedStore() {
        basADODB::CloseLocalDB();
        platform::setPrinterCatalog(nullptr);
        platform::SettingsStore::setRoot(QString());
    }
    GeneratedStore(const GeneratedStore&) = delete;
    GeneratedStore& operator=(const GeneratedStore&) = delete;

  private:
    QTemporaryDir m_dir;
    platform::ScriptedUi m_ui;
    platform::ListPrinterCatalog m_catalog;
};

// Runs run(false) (the small size) and run(true) (the large one) in every iteration; each gives
// its seconds and sets the pages it laid out. The iteration's time is the large run's; the
// counters give both means in ms ("ms_" and the size's name), "ratio" (large over small), the
// pages of each ("pages_" and the name) and the machine's cores.
template <class Run>
void TimeSmallAndLarge(benchmark::State& state, Run run, const std::string& small = "1000",
                       const std::string& large = "10000") {
    double smallS = 0, largeS = 0;
    int smallPages = 0, largePages = 0;
    for (auto _ : state) {
        smallS += run(false, smallPages);
        const double l = run(true, largePages);
        largeS += l;
        state.SetIterationTime(l);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ms_" + small] = smallS / n * 1e3;
    state.counters["ms_" + large] = largeS / n * 1e3;
    state.counters["ratio"] = largeS / smallS;
    state.counters["pages_" + small] = smallPages;
    state.counters["pages_" + large] = largePages;
    state.counters["cores"] = QThread::idealThreadCount();
}
