// The receipt-printer form's framed check and roll check of a 200-item check on an SQLite store
// database (grouped items over two tables, deduction groups with their look-ups, complimentary
// items): queries and layout with the Qt font metrics; preview off, the pages go to a listed test
// printer (no rendering).
#include <benchmark/benchmark.h>

#include "SlipStore.h"
#include "platform/PrintControl.h"
#include "receipt_printing/frmTM88II.h"

namespace {

SlipStore& store() {
    static SlipStore s(
        {{"CheckPrinter", QSizeF(4536, 8700)}, {"RollPrinter", QSizeF(4536, 200000)}},
        [](testsupport::OrderFixture& db) {
            fdHX6::settings().gvGroupCheckItems = "Y";
            db.check("B1", {{"BillTime", "20:10:00"},
                            {"OrderAmt", 30000},
                            {"Service", 3000},
                            {"CheckAmt", 33000},
                            {"CustTotal", 8}});
            db.header("A12-1", {{"CheckNo", "B1"}}).header("A15-1", {{"CheckNo", "B1"}});
            for (int i = 1; i <= 200; ++i) {
                const QString table = i <= 120 ? "A12-1" : "A15-1";
                QVariantMap cols{{"RefCheckNo", "B1"}, {"TypeNo", i % 20}, {"Price", 150}, {"Amt", 150}};
                if (i % 25 == 0)
                    cols.insert({{"Price", -50}, {"Amt", -50}, {"Remark", QString("券%1").arg(i)}});
                if (i % 30 == 0) cols.insert({{"Amt", 0}, {"DelMark", "F"}});
                db.item(table, "18:42:10", QString("紅燒牛肉麵%1").arg(i % 25 == 0 ? 0 : i), cols);
            }
        });
    return s;
}

void BM_PrintCheck200(benchmark::State& state) {
    store();
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.PrintCheck("CheckPrinter", "B1", false)) state.SkipWithError("PrintCheck failed");
    }
    state.counters["pages"] = form.vsp->pageCount();
}
BENCHMARK(BM_PrintCheck200)->Unit(benchmark::kMillisecond);

void BM_PrintCheckS1_200(benchmark::State& state) {
    store();
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.PrintCheckS1("RollPrinter", "B1", false)) state.SkipWithError("PrintCheckS1 failed");
    }
    state.counters["pages"] = form.vsp->pageCount();
}
BENCHMARK(BM_PrintCheckS1_200)->Unit(benchmark::kMillisecond);

}  // namespace
