// Reading texts from the local database: a month's invoices (20,000 rows, seven text columns each)
// read whole, natively and through the SQLite ODBC driver (HX_TEST_ODBC_DRIVER, else the packaged
// library), on a file made with the local schema and on one whose INVOICE table declares its texts
// TEXT, as a file made before the schema declared their length. The figure is the time per text
// value read.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "base/basADODB.h"

namespace {

constexpr int kRows = 20000;
const char* const kRead = "SELECT InvNo, InvDate, POSID, BNo, CheckNo, DelMark, Remark FROM INVOICE";
constexpr int kTexts = 7;

QString odbcDriver() {
    const QString set = qEnvironmentVariable("HX_TEST_ODBC_DRIVER");
    return set.isEmpty() ? QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so") : set;
}

// The file HX60KW.db in dir with the local schema and kRows invoices; with declaredText, its INVOICE
// table made again with every VARCHAR(255) column declared TEXT.
void makeFile(const QTemporaryDir& dir, bool declaredText) {
    basADODB::OpenLocalDB(QString(), QString(), dir.path());
    if (declaredText) {
        QSqlQuery q = basADODB::Exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'INVOICE'"));
        q.next();
        const QString sql =
            q.value(0).toString().replace(QStringLiteral("VARCHAR(255)"), QStringLiteral("TEXT"));
        q.finish();
        basADODB::Exec(QStringLiteral("DROP TABLE INVOICE"));
        basADODB::Exec(sql);
    }
    basADODB::Exec(QStringLiteral("BEGIN"));
    for (int i = 0; i < kRows; ++i)
        basADODB::Exec(
            QStringLiteral("INSERT INTO INVOICE (OPDate, InvDate, InvNo, POSID, BNo, CheckNo, InvAmt, "
                           "SCharge, DelMark, Remark) VALUES ('2025/03/%1 00:00:00', '2025/03/%1 "
                           "00:00:00', 'AB%2', 'WS01', '', '%3', 120, 0, '', '備註%4')")
                .arg(i % 28 + 1, 2, 10, QLatin1Char('0'))
                .arg(10000000 + i)
                .arg(i / 3)
                .arg(i % 7));
    basADODB::Exec(QStringLiteral("COMMIT"));
    basADODB::CloseLocalDB();
}

void readTexts(benchmark::State& state, bool odbc, bool declaredText) {
    if (odbc && !QFileInfo::exists(odbcDriver())) {
        state.SkipWithError("the SQLite ODBC driver is not installed");
        return;
    }
    QTemporaryDir dir;
    makeFile(dir, declaredText);
    const QString setting = odbc ? QStringLiteral("ODBC:Driver=") + odbcDriver() +
                                       QStringLiteral(";Database=") +
                                       QDir(dir.path()).filePath(QStringLiteral("HX60KW.db"))
                                 : QString();
    if (!basADODB::OpenLocalDB(setting, QString(), dir.path())) {
        state.SkipWithError("the file does not open");
        return;
    }
    qint64 chars = 0;
    for (auto _ : state) {
        QSqlQuery q = basADODB::Exec(QString::fromLatin1(kRead));
        while (q.next())
            for (int i = 0; i < kTexts; ++i) chars += q.value(i).toString().size();
    }
    benchmark::DoNotOptimize(chars);
    state.SetItemsProcessed(state.iterations() * kRows * kTexts);
    basADODB::CloseLocalDB();
}

void BM_ReadTexts_Native(benchmark::State& state) {
    readTexts(state, false, false);
}
BENCHMARK(BM_ReadTexts_Native)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTexts_Odbc(benchmark::State& state) {
    readTexts(state, true, false);
}
BENCHMARK(BM_ReadTexts_Odbc)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadTexts_Odbc_DeclaredText(benchmark::State& state) {
    readTexts(state, true, true);
}
BENCHMARK(BM_ReadTexts_Odbc_DeclaredText)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
