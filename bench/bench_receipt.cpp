// The receipt-printer form's framed order slip and kitchen ticket of a 300-line batch on an SQLite
// store database: queries, running number, layout with the Qt font metrics; preview off, the
// pages go to a listed test printer (no rendering).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "base/basADODB.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "receipt_printing/frmTM88II.h"
#include "support/OrderFixture.h"

namespace {

struct Store {
    QTemporaryDir dir;
    platform::ListPrinterCatalog catalog;
    Store() {
        platform::SettingsStore::setRoot(dir.filePath("settings"));
        platform::SettingsStore::save("HX6", "KP", "OPrinter", "OrderPrinter");
        platform::SettingsStore::save("HX6", "KP", "KPrinter", "KitchenPrinter");
        catalog.printers = {{"OrderPrinter"}, {"KitchenPrinter"}};
        catalog.defaultName = "OrderPrinter";
        platform::setPrinterCatalog(&catalog);
        fdHX6::gvNoBy = "A";
        fdHX6::gsSlipFooter = "謝謝光臨";
        {
            testsupport::OrderFixture db(dir.path());
            db.header("A12-1", {{"CustTotal", 6}});
            for (int i = 1; i <= 300; ++i)
                db.item("A12-1", "18:42:10", QString("紅燒牛肉麵%1").arg(i),
                        {{"Remark", i % 10 == 0 ? QVariant("少辣") : QVariant("")},
                         {"ItemType", i % 4 == 0 ? "A1" : "S1"}});
        }
        // the store database as the program opens it: every draw of a number written through
        basADODB::OpenLocalDB(QString(), QString(), dir.path());
    }
    ~Store() {
        basADODB::CloseLocalDB();
        platform::setPrinterCatalog(nullptr);
    }
};

Store& store() {
    static Store s;
    return s;
}

void BM_PrintOrder300(benchmark::State& state) {
    Store& s = store();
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

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
