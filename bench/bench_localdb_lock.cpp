// The wait of the local database's uses while another program holds the file locked past the busy
// time-out (the real one, 5 s): a process of the benchmark's own takes an exclusive lock on the
// SQLite file and keeps it; the console's start fails to open the database; then one action (one
// event's handlers) makes six look-ups, as a framed check does. The figures are the wall times of
// the action's first use, of each later use, and of the whole action, natively and through the
// SQLite ODBC driver (HX_TEST_ODBC_DRIVER, else the packaged library), and how often the open was
// tried.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/Actions.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/HeldProcess.h"

namespace {

constexpr int kUses = 6;

QString odbcDriver() {
    const QString set = qEnvironmentVariable("HX_TEST_ODBC_DRIVER");
    return set.isEmpty() ? QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so") : set;
}

void useUnderLock(benchmark::State& state, bool odbc) {
    platform::ScriptedUi ui;
    platform::setUi(&ui);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("HX60KW.db"));
    basADODB::OpenLocalDB(QString(), QString(), dir.path());  // the file with the local schema
    basADODB::Exec(QStringLiteral("INSERT INTO xxPARAM VALUES ('OPDate', '2025/03/10')"));
    basADODB::CloseLocalDB();
    const QString setting =
        odbc ? QStringLiteral("ODBC:Driver=") + odbcDriver() + QStringLiteral(";Database=") + db : QString();
    if (odbc && !QFileInfo::exists(odbcDriver())) {
        state.SkipWithError("the SQLite ODBC driver is not installed");
        return;
    }
    // Another program holding an exclusive lock on the file.
    testsupport::HeldProcess lock([&] {
        sqlite3* h = nullptr;
        sqlite3_open(QFile::encodeName(db).constData(), &h);
        sqlite3_exec(h, "BEGIN EXCLUSIVE; UPDATE xxPARAM SET ParamValue = ParamValue", nullptr, nullptr,
                     nullptr);
        testsupport::HeldProcess::Hold();
    });
    if (!lock.held()) {
        state.SkipWithError("no lock taken");
        return;
    }
    double first = 0, later = 0, whole = 0;
    int tries = 0;
    for (auto _ : state) {
        {
            const platform::ActionScope start;
            if (basADODB::OpenLocalDB(setting, QString(), dir.path()))
                state.SkipWithError("opened under the lock");
        }
        const int triedAtStart = basADODB::gCNT.OpensTried();
        QElapsedTimer t;
        t.start();
        {
            const platform::ActionScope action;
            QString v;
            basADODB::getParamValue(QStringLiteral("OPDate"), v);
            first = t.nsecsElapsed() / 1e9;
            for (int i = 1; i < kUses; ++i) basADODB::getParamValue(QStringLiteral("OPDate"), v);
        }
        whole = t.nsecsElapsed() / 1e9;
        later = (whole - first) / (kUses - 1);
        tries = basADODB::gCNT.OpensTried() - triedAtStart;
        basADODB::CloseLocalDB();
    }
    state.counters["first_use_s"] = first;
    state.counters["later_use_s"] = later;
    state.counters["action_s"] = whole;
    state.counters["opens_tried"] = tries;
    platform::setUi(nullptr);
}

void BM_UseUnderLock_Native(benchmark::State& state) {
    useUnderLock(state, false);
}
BENCHMARK(BM_UseUnderLock_Native)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_UseUnderLock_Odbc(benchmark::State& state) {
    useUnderLock(state, true);
}
BENCHMARK(BM_UseUnderLock_Odbc)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
