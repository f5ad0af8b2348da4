// The check to port in grouped mode at 20, 200 and 2,000 items, on an SQLite store database of its
// own, written through the port sink to a plain file with the scripted Ui: every 25th item a
// deduction of a name of its own, whose rows the check looks up, every 40th complimentary. The
// time (and under callgrind the instructions) of a check should grow as its items do.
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

QString checkOf(int items) {
    return QStringLiteral("C%1").arg(items, 4, 10, QLatin1Char('0'));
}

PortStore& store() {
    static PortStore s([](testsupport::OrderFixture& db) {
        for (const int n : {20, 200, 2000}) {
            const QString check = checkOf(n);
            db.check(check, {{"BillTime", "21:00:00"},
                             {"OrderAmt", 200 * n},
                             {"Service", 20 * n},
                             {"CheckAmt", 220 * n},
                             {"CashAmt", 220 * n}});
            for (int i = 1; i <= n; ++i) {
                QVariantMap cols{{"RefCheckNo", check}, {"TblSeq", 1}, {"TypeNo", i % 12}};
                QString name = QString("紅燒牛肉麵%1").arg(i);
                if (i % 25 == 0) {
                    cols.insert({{"Price", -50}, {"Amt", -50}, {"Remark", "券"}});
                    name = QString("折價券%1").arg(i);
                }
                if (i % 40 == 0) cols["Amt"] = 0;
                db.item(QString("%1-%2").arg(check).arg(i % 3 + 1), "18:42:10", name, cols);
            }
        }
    });
    return s;
}

void BM_PortCheckItems(benchmark::State& state) {
    store();
    frmTM88II form;
    form.Load();
    const QString check = checkOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (!form.TM_LPTCheck("COM1", check)) state.SkipWithError("TM_LPTCheck failed");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PortCheckItems)->Arg(20)->Arg(200)->Arg(2000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
