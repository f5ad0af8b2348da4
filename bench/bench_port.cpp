// The port documents on an SQLite store database, written through the port sink to a plain file
// (the device of the port), with the scripted Ui so that the half-second pause after initialise is
// not slept: a 200-item check in grouped mode (the reading, the look-ups of the deduction groups
// and the writes), the order slip of a 300-line order and the tickets of a 100-item round.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include "PortStore.h"
#include "base/basADODB.h"
#include "base/fdHX6.h"
#include "platform/PortSink.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ScriptedUi.h"
#include "receipt_printing/frmTM88II.h"
#include "support/OrderFixture.h"

namespace {

PortStore& store() {
    static PortStore s([](testsupport::OrderFixture& db) {
        db.check("C0200", {{"BillTime", "21:00:00"},
                           {"OrderAmt", 40000},
                           {"Service", 4000},
                           {"CheckAmt", 44000},
                           {"CashAmt", 44000}});
        for (int i = 1; i <= 200; ++i) {
            QVariantMap cols{{"RefCheckNo", "C0200"}, {"TblSeq", 1}, {"TypeNo", i % 12}};
            if (i % 25 == 0) {  // deductions
                cols["Price"] = -50;
                cols["Amt"] = -50;
                cols["Remark"] = "券";
            }
            if (i % 40 == 0) cols["Amt"] = 0;  // complimentary
            db.item(i % 3 ? "A12-1" : "A13-1", "18:42:10", QString("紅燒牛肉麵%1").arg(i), cols);
        }
        // an order of 300 lines over three rounds, and a round of 100 items for station PK
        db.header("B1-1", {{"CustTotal", 12}, {"Remark", "桌數:2"}}).header("B2-1", {{"Remark", "同:B1"}});
        for (int i = 1; i <= 300; ++i)
            db.item("B1-1", QString("18:%1:00").arg(i % 3 * 10 + 10),
                    QString("招牌紅燒牛肉麵加大碗附小菜例湯%1").arg(i),
                    {{"Qty", i % 4 + 1},
                     {"Amt", 180 * (i % 4 + 1)},
                     {"Remark", i % 10 ? "" : "少辣"},
                     {"ItemType", i % 5 ? "S1" : "A1"}});
        db.header("K1-1");
        for (int i = 1; i <= 100; ++i)
            db.item("K1-1", "18:00:00", QString("紅燒牛肉麵%1").arg(i), {{"Qty", i % 7 == 0 ? -1 : 2}});
    });
    return s;
}

void BM_PortCheck200(benchmark::State& state) {
    PortStore& s = store();
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.TM_LPTCheck("COM1", "C0200")) state.SkipWithError("TM_LPTCheck failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(s.device).size());
}
BENCHMARK(BM_PortCheck200)->Unit(benchmark::kMillisecond);

// The order slip of a 300-line order, every round listed, with both totals and a number drawn.
void BM_PortOrder300(benchmark::State& state) {
    PortStore& s = store();
    platform::SettingsStore::save("HX6", "KP", "chkPrintOrderListAll", "Y");
    platform::SettingsStore::save("HX6", "KP", "chkPrintOrderTotal", "Y");
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.TM_LPTorder("B1-1", "18:20:00", "COM1")) state.SkipWithError("TM_LPTorder failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(s.device).size());
}
BENCHMARK(BM_PortOrder300)->Unit(benchmark::kMillisecond);

// The list ticket and the item tickets of a 100-item round of one station, a number drawn.
void BM_PortKitchenTickets100(benchmark::State& state) {
    PortStore& s = store();
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.TM_LPTKPort("K1-1", "18:00:00", "PK", "COM1", "Y", "Y"))
            state.SkipWithError("TM_LPTKPort failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(s.device).size());
}
BENCHMARK(BM_PortKitchenTickets100)->Unit(benchmark::kMillisecond);

}  // namespace
