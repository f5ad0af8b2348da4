// The check written to a port: a 200-item check in grouped mode on an SQLite store database,
// written through the port sink to a plain file (the device of the port), with the scripted Ui so
// that the half-second pause after initialise is not slept. What remains is the reading, the
// look-ups of the deduction groups and the writes themselves.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "base/basADODB.h"
#include "base/fdHX6.h"
#include "platform/PortSink.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "receipt_printing/frmTM88II.h"
#include "support/OrderFixture.h"

namespace {

struct Store {
    QTemporaryDir dir;
    platform::ScriptedUi ui;
    QString device;
    Store() {
        platform::setUi(&ui);
        platform::SettingsStore::setRoot(dir.filePath("settings"));
        fdHX6::gvGroupCheckItems = "Y";
        fdHX6::gsSlipFooter = "謝謝光臨";
        fdHX6::gsOPDate = "2026/12/13";
        {
            testsupport::OrderFixture db(dir.path());
            db.check("C0200", {{"BillTime", "21:00:00"}, {"OrderAmt", 40000}, {"Service", 4000},
                               {"CheckAmt", 44000}, {"CashAmt", 44000}});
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
        }
        basADODB::OpenLocalDB(QString(), QString(), dir.path());
        device = dir.filePath("COM1.out");
        QFile(device).open(QIODevice::WriteOnly);
        platform::PortSink::setDevice("COM1", device);
    }
    ~Store() {
        basADODB::CloseLocalDB();
        platform::PortSink::clearDevices();
    }
};

void BM_PortCheck200(benchmark::State& state) {
    static Store s;
    frmTM88II form;
    form.Load();
    for (auto _ : state) {
        if (!form.TM_LPTCheck("COM1", "C0200")) state.SkipWithError("TM_LPTCheck failed");
    }
    state.counters["bytes"] = static_cast<double>(QFileInfo(s.device).size());
}
BENCHMARK(BM_PortCheck200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
