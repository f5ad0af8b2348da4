// The wait of the local database's uses while another program holds the file locked past the busy
// time-out (the real one, 5 s): a process of the benchmark's own takes an exclusive lock on the
// SQLite file and keeps it.
//
// UseUnderLock: the console's start fails to open the database; then one action (one event's
// handlers) makes six look-ups, as a framed check does. The figures are the wall times of the
// action's first use, of each later use, and of the whole action, and how often the open was tried.
//
// ActionUnderLock: the database is open when the other program takes its lock (as any writer
// does); then one action runs what a user's click runs: a framed check printed, an order slip's
// number drawn (with its audit row when the draw fails), a parameter looked up and an audit row
// written, one cell written in edit mode (the write and the row read back). The figure is the wall
// time of the action.
//
// Each natively and through the SQLite ODBC driver (HX_TEST_ODBC_DRIVER, else the packaged library).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <memory>

#include "base/EditRecordset.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/Actions.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"
#include "receipt_printing/OrderRecords.h"
#include "receipt_printing/frmTM88II.h"
#include "support/HeldProcess.h"
#include "support/OrderFixture.h"

namespace {

constexpr int kUses = 6;

QString odbcDriver() {
    const QString set = qEnvironmentVariable("HX_TEST_ODBC_DRIVER");
    return set.isEmpty() ? QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so") : set;
}

// Another program's exclusive lock on the SQLite file at path, held until the holder ends.
std::unique_ptr<testsupport::HeldProcess> lockFile(const QString& path) {
    auto lock = std::make_unique<testsupport::HeldProcess>([&] {
        sqlite3* h = nullptr;
        sqlite3_open(QFile::encodeName(path).constData(), &h);
        sqlite3_exec(h, "BEGIN EXCLUSIVE; UPDATE xxPARAM SET ParamValue = ParamValue", nullptr, nullptr,
                     nullptr);
        testsupport::HeldProcess::Hold();
    });
    return lock->held() ? std::move(lock) : nullptr;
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
    const std::unique_ptr<testsupport::HeldProcess> lock = lockFile(db);
    if (!lock) {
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

enum class Click { FramedCheck, NumberDraw, LookUpAndAudit, EditCell };

void actionUnderLock(benchmark::State& state, Click click, bool odbc) {
    platform::ScriptedUi ui;
    platform::setUi(&ui);
    QTemporaryDir dir;
    platform::SettingsStore::setRoot(dir.filePath("settings"));
    platform::ListPrinterCatalog catalog;
    catalog.printers = {{"CheckPrinter", QSizeF(4536, 8700)}};
    catalog.defaultName = "CheckPrinter";
    platform::setPrinterCatalog(&catalog);
    const QString db = dir.filePath(QStringLiteral("HX60KW.db"));
    {
        testsupport::OrderFixture fx(dir.path());
        fx.param("OPDate", "2025/03/10");
        fx.check("B1", {{"BillTime", "20:10:00"}, {"OrderAmt", 300}, {"CheckAmt", 300}, {"CustTotal", 2}});
        fx.header("A1-1", {{"CheckNo", "B1"}});
        for (int i = 1; i <= 3; ++i)
            fx.item("A1-1", "18:42:10", QString("牛肉麵%1").arg(i), {{"RefCheckNo", "B1"}});
    }
    if (odbc && !QFileInfo::exists(odbcDriver())) {
        state.SkipWithError("the SQLite ODBC driver is not installed");
        return;
    }
    const QString setting =
        odbc ? QStringLiteral("ODBC:Driver=") + odbcDriver() + QStringLiteral(";Database=") + db : QString();
    if (!basADODB::OpenLocalDB(setting, QString(), dir.path())) {
        state.SkipWithError("the store file does not open");
        return;
    }
    frmTM88II form;  // loaded by the print, as a first print loads it
    std::unique_ptr<basADODB::EditRecordset> rs;
    if (click == Click::EditCell)
        rs = std::make_unique<basADODB::EditRecordset>(
            basADODB::gCNT,
            basADODB::EditRecordset::Query{
                "CheckNo, Remark, UpdDate", "OCHECK", "", "CheckNo", "CheckNo", "UpdDate", {"UpdDate"}});
    const std::unique_ptr<testsupport::HeldProcess> lock = lockFile(db);
    if (!lock) {
        state.SkipWithError("no lock taken");
        return;
    }
    double whole = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        {
            const platform::ActionScope action;
            switch (click) {
                case Click::FramedCheck:
                    if (form.PrintCheck("CheckPrinter", "B1", false))
                        state.SkipWithError("printed under the lock");
                    break;
                case Click::NumberDraw:
                    if (receipt::DrawOrderSlipNo(QStringLiteral("點單自動跳號錯誤:")) != 0)
                        state.SkipWithError("drawn under the lock");
                    break;
                case Click::LookUpAndAudit: {
                    QString v;
                    basADODB::getParamValue(QStringLiteral("OPDate"), v);
                    basADODB::WriteAPLog(QStringLiteral("HX60KW"), QStringLiteral("bench"),
                                         QStringLiteral("x"));
                    break;
                }
                case Click::EditCell:
                    if (!rs->Write(0, 1, QStringLiteral("x"))) state.SkipWithError("written under the lock");
                    break;
            }
        }
        whole = t.nsecsElapsed() / 1e9;
    }
    state.counters["action_s"] = whole;
    rs.reset();
    basADODB::CloseLocalDB();
    platform::setPrinterCatalog(nullptr);
    platform::setUi(nullptr);
}

#define HX_ACTION_UNDER_LOCK(name, click)                                                  \
    void BM_##name##_Native(benchmark::State& state) {                                     \
        actionUnderLock(state, click, false);                                              \
    }                                                                                      \
    BENCHMARK(BM_##name##_Native)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime(); \
    void BM_##name##_Odbc(benchmark::State& state) {                                       \
        actionUnderLock(state, click, true);                                               \
    }                                                                                      \
    BENCHMARK(BM_##name##_Odbc)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

HX_ACTION_UNDER_LOCK(FramedCheckUnderLock, Click::FramedCheck)
HX_ACTION_UNDER_LOCK(NumberDrawUnderLock, Click::NumberDraw)
HX_ACTION_UNDER_LOCK(LookUpAndAuditUnderLock, Click::LookUpAndAudit)
HX_ACTION_UNDER_LOCK(EditCellUnderLock, Click::EditCell)

// The look-up of a parameter with no lock on the file: what each statement pays for the lock's
// one wait an action (figures per look-up, in an action, as the program runs them).
void lookUpUnlocked(benchmark::State& state, bool odbc) {
    platform::ScriptedUi ui;
    platform::setUi(&ui);
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("HX60KW.db"));
    basADODB::OpenLocalDB(QString(), QString(), dir.path());
    basADODB::Exec(QStringLiteral("INSERT INTO xxPARAM VALUES ('OPDate', '2025/03/10')"));
    if (odbc && !QFileInfo::exists(odbcDriver())) {
        state.SkipWithError("the SQLite ODBC driver is not installed");
        return;
    }
    if (odbc)
        basADODB::OpenLocalDB(
            QStringLiteral("ODBC:Driver=") + odbcDriver() + QStringLiteral(";Database=") + db, QString(),
            dir.path());
    const platform::ActionScope action;
    QString v;
    for (auto _ : state)
        if (!basADODB::getParamValue(QStringLiteral("OPDate"), v)) state.SkipWithError("no parameter");
    basADODB::CloseLocalDB();
    platform::setUi(nullptr);
}
void BM_LookUpUnlocked_Native(benchmark::State& state) {
    lookUpUnlocked(state, false);
}
BENCHMARK(BM_LookUpUnlocked_Native)->Unit(benchmark::kMicrosecond);
void BM_LookUpUnlocked_Odbc(benchmark::State& state) {
    lookUpUnlocked(state, true);
}
BENCHMARK(BM_LookUpUnlocked_Odbc)->Unit(benchmark::kMicrosecond);

}  // namespace
