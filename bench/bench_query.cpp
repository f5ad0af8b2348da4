// The query cycle over 200 simulated stores that answer at once (loopback): login, seven
// one-value SELECTs and the close per store, the rows of fgList and the totals row.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <vector>

#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "support/StoreSim.h"

namespace {

constexpr int kStores = 200;

void BM_QueryCycle(benchmark::State& state) {
    QTemporaryDir dir;
    platform::SettingsStore::setRoot(dir.filePath("settings"));
    basBase::gsIniFile = dir.filePath("HX60KW.INI");
    basBase::gsLogFile = dir.filePath("HX60KW.LOG");
    basBase::gsErrFile = dir.filePath("HX60KW.ERR");

    storesim::StoreSimulator sim;
    for (int i = 0; i < kStores; ++i) {
        storesim::StoreConfig c;
        c.name = QStringLiteral("store%1").arg(i + 1);
        c.setupSql = {
            QStringLiteral("INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('OPDate', '2025/03/10')"),
            QStringLiteral("INSERT INTO ORDERH (OrderPID, OPDate, CheckNo, BillTime, CustTotal, OrderAmt) "
                           "VALUES ('A1-1', NULL, '', '', 4, 1200)"),
            QStringLiteral("INSERT INTO OCHECK (CheckNo, OPDate, BillTime, CheckAmt) VALUES "
                           "('C1', NULL, '20:15:00', %1)")
                .arg(10000 + i),
            QStringLiteral(
                "INSERT INTO ORDERI (OrderPID, OPDate, ItemName, Amt) VALUES ('支出-1', NULL, '支出', 100)"),
            QStringLiteral("INSERT INTO M_Check (OPDate, OrderAmt) VALUES ('2025/03/05 00:00:00', 5000)"),
        };
        sim.addStore(c);
    }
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
    form.fgList->setFormatString(
        QStringLiteral("分店名|IP|PWD|目前客數|結帳金額|未買單金額|累計營業額|支出|狀態"));
    form.fgStore->setRows(1);
    for (int i = 0; i < kStores; ++i)
        form.fgStore->AddItem(
            QStringList{sim.address(i), sim.address(i), QStringLiteral("1234"), {}, {}, {}}.join('\t'));
    form.txtTrySec->setText(QStringLiteral("7"));
    basSOCKET::giTimeout = 60;

    std::vector<double> perStore;
    int failures = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        form.cmdQry_Click();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        perStore.push_back(ms / kStores);
        if (form.fgList->Rows() != kStores + 2 || form.txtDisconnectCnt->text() != QLatin1String("0"))
            ++failures;
    }
    std::sort(perStore.begin(), perStore.end());
    const double median = perStore.empty() ? 0 : perStore[perStore.size() / 2];
    state.counters["ms_per_store"] = median;
    state.counters["vs_700ms_polling"] = median > 0 ? 700.0 / median : 0;
    state.counters["failures"] = failures;
    state.counters["cores"] = QThread::idealThreadCount();
    platform::SettingsStore::setRoot(QString());
}
BENCHMARK(BM_QueryCycle)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
