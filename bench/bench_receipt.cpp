// The receipt-printer form's documents of 300 lines on an SQLite store database: the framed order
// slip and the kitchen ticket of a 300-line batch; the roll order slip listing every batch of an
// order of three batches of 100 (the caller's the second) and the grouped reprint of that order.
// Queries, running numbers, layout with the Qt font metrics; preview off, the pages go to a listed
// test printer (no rendering).
#include <benchmark/benchmark.h>

#include "SlipStore.h"
#include "platform/PrintControl.h"
#include "receipt_printing/frmTM88II.h"

namespace {

SlipStore& store() {
    static SlipStore s({{"OrderPrinter"}, {"KitchenPrinter"}}, [](testsupport::OrderFixture& db) {
        platform::SettingsStore::save("HX6", "KP", "OPrinter", "OrderPrinter");
        platform::SettingsStore::save("HX6", "KP", "KPrinter", "KitchenPrinter");
        platform::SettingsStore::save("HX6", "KP", "chkPrintOrderListAll", "Y");
        platform::SettingsStore::save("HX6", "KP", "chkPrintOrderTotal", "Y");
        fdHX6::settings().gvNoBy = "A";
        fdHX6::settings().gsOPDate = "2025/03/10";
        db.header("A12-1", {{"CustTotal", 6}});
        for (int i = 1; i <= 300; ++i)
            db.item("A12-1", "18:42:10", QString("紅燒牛肉麵%1").arg(i),
                    {{"Remark", i % 10 == 0 ? QVariant("少辣") : QVariant("")},
                     {"ItemType", i % 4 == 0 ? "A1" : "S1"}});
        db.header("B12-1", {{"CustTotal", 6}});
        const char* batches[] = {"18:20:00", "18:42:10", "19:05:30"};
        for (int i = 1; i <= 300; ++i)
            db.item("B12-1", batches[(i - 1) / 100], QString("紅燒牛肉麵%1").arg(i % 40),
                    {{"Remark", i % 10 == 0 ? QVariant("少辣") : QVariant("")},
                     {"ItemType", i % 4 == 0 ? "A1" : "S1"},
                     {"ServType", i % 7 == 0 ? "外帶" : ""}});
    });
    return s;
}

void BM_PrintOrder300(benchmark::State& state) {
    SlipStore& s = store();
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.PrintOrder("A12-1", "18:42:10", false)) state.SkipWithError("PrintOrder failed");
    }
    state.counters["pages"] = form.vsp->pageCount();
    state.counters["jobs"] = static_cast<double>(s.catalog.jobs.size());
}
BENCHMARK(BM_PrintOrder300)->Unit(benchmark::kMillisecond);

void BM_PrintKB300(benchmark::State& state) {
    store();
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.PrintKB("A12-1", "18:42:10", "PK", false)) state.SkipWithError("PrintKB failed");
    }
    state.counters["pages"] = form.vsp->pageCount();
}
BENCHMARK(BM_PrintKB300)->Unit(benchmark::kMillisecond);

void BM_PrintOrderS1EveryBatch300(benchmark::State& state) {
    store();
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.PrintOrderS1("B12-1", "18:42:10", false)) state.SkipWithError("PrintOrderS1 failed");
    }
    state.counters["pages"] = form.vsp->pageCount();
}
BENCHMARK(BM_PrintOrderS1EveryBatch300)->Unit(benchmark::kMillisecond);

void BM_RePrintOrderGrouped300(benchmark::State& state) {
    store();
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.RePrintOrder("B12-1", "2025/03/10")) state.SkipWithError("RePrintOrder failed");
    }
    state.counters["pages"] = form.vsp->pageCount();
}
BENCHMARK(BM_RePrintOrderGrouped300)->Unit(benchmark::kMillisecond);

}  // namespace
