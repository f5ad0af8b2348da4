// The 4×8-inch slip form's check of 200 items over three merged tables and its order slip of a
// 200-line round on an SQLite store database: queries and layout with the Qt font metrics;
// preview off, the pages go to a listed 4-inch test printer (no rendering); the scripted Ui.
#include <benchmark/benchmark.h>

#include "SlipStore.h"
#include "platform/PrintControl.h"
#include "platform/Ui.h"
#include "platform/doubles/ScriptedUi.h"
#include "receipt_printing/frmWP4X8.h"

namespace {

struct Store {
    platform::ScriptedUi ui;  // the status beeps and pending events of the order slip take no time
    SlipStore bench{
        {{"Slip4X8", QSizeF(5760, 11520)}}, [](testsupport::OrderFixture& db) {
            platform::SettingsStore::save("HX6", "KP", "OPrinter", "Slip4X8");
            fdHX6::settings().gvNoBy = "A";
            db.check("B1", {{"OrderAmt", 30000}, {"Service", 3000}, {"CheckAmt", 33000}});
            db.header("R1-1", {{"CustTotal", 6}});
            const char* tables[] = {"A12-1", "A15-1", "B03-1"};
            for (int i = 1; i <= 200; ++i) {
                db.item(tables[i % 3], "18:42:10", QString("紅燒牛肉麵%1").arg(i),
                        {{"RefCheckNo", "B1"}, {"CustTotal", 4}, {"ItemType", i % 7 == 0 ? "S2" : "S1"}});
                db.item("R1-1", "19:05:00", QString("宮保雞丁%1").arg(i),
                        {{"Remark", i % 5 == 0 ? "少辣" : ""}});
            }
        }};
    Store() { platform::setUi(&ui); }
    ~Store() { platform::setUi(nullptr); }
};

Store& store() {
    static Store s;
    return s;
}

void BM_WP4X8Check200(benchmark::State& state) {
    store();
    frmWP4X8 form;
    form.Load();
    for (auto _ : state) {
        if (!form.PrintCheck("Slip4X8", "B1", false)) state.SkipWithError("PrintCheck failed");
    }
    state.counters["pages"] = form.vsp->pageCount();
}
BENCHMARK(BM_WP4X8Check200)->Unit(benchmark::kMillisecond);

void BM_WP4X8Order200(benchmark::State& state) {
    store();
    frmWP4X8 form;
    form.Load();
    for (auto _ : state) {
        if (!form.PrintOrder("R1-1", "19:05:00", false, QString("Y")))
            state.SkipWithError("PrintOrder failed");
    }
    state.counters["pages"] = form.vsp->pageCount();
}
BENCHMARK(BM_WP4X8Order200)->Unit(benchmark::kMillisecond);

}  // namespace
