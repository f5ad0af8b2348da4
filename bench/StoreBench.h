#pragma once
// The ground of the benchmarks that visit many simulated stores in one operation: settings, LOG
// and ERR in a folder of their own, the scripted Ui waiting for real (a wait ends as soon as the
// answer is in), the store picker filled with the stores, and the median time per store with its
// ratio to a baseline.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <vector>

#include "base/basBase.h"
#include "console/fmKWEN.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/StoreSim.h"

class StoreBench {
  public:
    StoreBench() {
        platform::SettingsStore::setRoot(m_dir.filePath("settings"));
        basBase::gsIniFile = m_dir.filePath("HX60KW.INI");
        basBase::gsLogFile = m_dir.filePath("HX60KW.LOG");
        basBase::gsErrFile = m_dir.filePath("HX60KW.ERR");
        m_ui.realTimeScale = 1.0;
        platform::setUi(&m_ui);
    }
    ~StoreBench() { platform::SettingsStore::setRoot(QString()); }

    // The form's link settings, the all-stores grid's headings and every store of sim in the
    // picker, each logging in with "1234" and a login wait of 7 seconds.
    static void fillPicker(fmKWEN& form, const storesim::StoreSimulator& sim) {
        form.fvAPID = QStringLiteral("HX60");
        form.fvPortNo = QString::number(sim.port());
        form.fgList->setFormatString(
            QStringLiteral("分店名|IP|PWD|目前客數|結帳金額|未買單金額|累計營業額|支出|狀態"));
        form.fgStore->setRows(1);
        for (int i = 0; i < sim.storeCount(); ++i)
            form.fgStore->AddItem(
                QStringList{sim.address(i), sim.address(i), QStringLiteral("1234"), {}, {}, {}}.join('\t'));
        form.txtTrySec->setText(QStringLiteral("7"));
    }

    // Runs one visit of all stores and notes its time per store.
    template <class Run>
    void time(int stores, Run run) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        m_perStore.push_back(ms / stores);
    }

    // The median time per store, its ratio to baselineMs (under ratioName), the failures and the
    // machine's cores.
    void report(benchmark::State& state, double baselineMs, const char* ratioName, int failures) {
        std::sort(m_perStore.begin(), m_perStore.end());
        const double median = m_perStore.empty() ? 0 : m_perStore[m_perStore.size() / 2];
        state.counters["ms_per_store"] = median;
        state.counters[ratioName] = median > 0 ? baselineMs / median : 0;
        state.counters["failures"] = failures;
        state.counters["cores"] = QThread::idealThreadCount();
    }

  private:
    QTemporaryDir m_dir;
    platform::ScriptedUi m_ui;
    std::vector<double> m_perStore;
};
