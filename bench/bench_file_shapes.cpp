// The reads of the invoice reports, the checks and the slips on store files of every shape, each
// beside the same read as the program built it before its comparisons of store texts dropped
// trailing blanks by rtrim() (its statement kept here as text), in the same iteration: "ms_now" and
// "ms_before" are their times, "ratio" now over before. A read of several statements (the
// register summary) runs them all.
//
// The store: 1,000,000 invoices of four registers (2,000 a day over 500 days, numbers in turn over
// the registers), 250,000 checks and orders, 500,000 item lines; the last 1,000 orders open. Its
// shapes: the schema's indexes ("own"), none, the schema's indexes with every column compared
// under RTRIM ("rtrim"), the schema's and one on each column a report filters on, with ANALYZE
// ("extra"), ANALYZE ("analyze"), and statistics that lie: every table of 10 rows ("ten") or every
// key matching 1,000,000 rows ("million"). The files are made once into bench-cache/ of the build
// folder (about half a minute, 4.5 GB) and kept for later runs. Each read runs natively and through
// the SQLite ODBC driver (HX_TEST_ODBC_DRIVER, else the packaged library). The times are the
// shortest of each read's runs, in turns with the other read (three, or as many as half a second
// holds for a quick read): one iteration, so that the whole run is bounded by the reads' own
// times (a fast read beside a slow one is not repeated for it).
#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "invoice_reports/DailyLists.h"
#include "invoice_reports/DayTools.h"
#include "invoice_reports/InvoiceRules.h"
#include "invoice_reports/PeriodChecks.h"
#include "invoice_reports/PeriodCore.h"
#include "invoice_reports/RangeReports.h"
#include "invoice_reports/RegisterSummary.h"
#include "receipt_printing/CheckData.h"
#include "receipt_printing/PortOrder.h"
#include "support/StatementPlans.h"

using namespace invoice_reports;

namespace {

constexpr int kInvoices = 1000000;

QString cacheDir() {
    return QStringLiteral(HX_BENCH_CACHE_DIR);
}

QString odbcDriver() {
    const QString set = qEnvironmentVariable("HX_TEST_ODBC_DRIVER");
    return set.isEmpty() ? QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so") : set;
}

// ---------------------------------------------------------------- the files

const char* const kShapes[] = {"own", "none", "rtrim", "extra", "analyze", "ten", "million"};

QString shapePath(const QString& shape) {
    return QDir(cacheDir()).filePath(QStringLiteral("store-%1-%2.db").arg(kInvoices).arg(shape));
}

// A plain connection to a file for making it, removed with this object.
class Maker {
  public:
    explicit Maker(const QString& path) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("shapes_make"));
        db.setDatabaseName(path);
        if (!db.open()) qFatal("cannot make %s", qPrintable(path));
        run("PRAGMA journal_mode = OFF");
        run("PRAGMA synchronous = OFF");
        run("PRAGMA cache_size = -200000");
    }
    ~Maker() {
        {
            QSqlDatabase db = QSqlDatabase::database(QStringLiteral("shapes_make"), false);
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("shapes_make"));
    }
    QSqlDatabase db() const { return QSqlDatabase::database(QStringLiteral("shapes_make"), false); }
    QSqlQuery run(const QString& sql) const {
        QSqlQuery q(db());
        if (!q.exec(sql)) qFatal("%s: %s", qPrintable(sql.left(200)), qPrintable(q.lastError().text()));
        return q;
    }
    QStringList column(const QString& sql) const {
        QStringList out;
        QSqlQuery q = run(sql);
        while (q.next()) out << q.value(0).toString();
        return out;
    }
};

// The rows: tables (and the view) of the local schema, no index.
void makeRows(const QString& path) {
    QFile::remove(path);
    Maker m(path);
    basADODB::ApplyLocalSchema(m.db());
    for (const QString& index :
         m.column("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
        m.run("DROP INDEX " + index);
    const QString day = QStringLiteral("strftime('%Y/%m/%d 00:00:00', '2024-01-01', '+' || (%1) || ' days')");
    m.run("BEGIN");
    // invoices: 2,000 a day, the registers in turn; one void in 53, one three-part in 11, one card
    // payment in 17; four invoices a check
    m.run(QStringLiteral(
              "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
              "INSERT INTO INVOICE (OPDate, InvDate, InvNo, InvMonth, InvType, POSID, StoreID, BNo, CheckNo, "
              "InvAmt, SCharge, DelMark, Remark, CardType, UserID, FileDate, UpdDate) "
              "SELECT %2, %2, printf('AB%08d', i + 1), '', '07', 'WS0' || (1 + i % 4), 'S01', "
              "CASE WHEN i % 11 = 0 THEN '24536806' ELSE '' END, printf('C%07d', i / 4), 100 + i % 900, 0, "
              "CASE WHEN i % 53 = 0 THEN 'X' ELSE '' END, CASE WHEN i % 17 = 0 THEN 'C/N:1234' ELSE '' END, "
              "CASE WHEN i % 17 = 0 THEN '01' ELSE '' END, 'U1', %2, %2 FROM n")
              .arg(kInvoices - 1)
              .arg(day.arg("i / 2000")));
    // checks and orders: one for every four invoices; the last 1,000 open
    const int orders = kInvoices / 4;
    const QString opDate =
        QStringLiteral("CASE WHEN k >= %1 THEN NULL ELSE %2 END").arg(orders - 1000).arg(day.arg("k / 500"));
    m.run(QStringLiteral(
              "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
              "INSERT INTO OCHECK (CheckNo, OPDate, CheckDate, BillTime, CustTotal, OrderAmt, CheckAmt, "
              "CashAmt, PayType, CustNo, POSID, FileDate, UpdDate) "
              "SELECT printf('C%07d', k), %2, %3, '12:00:00', 2, 400, 400, 400, "
              "CASE WHEN k % 5 = 0 THEN '1' ELSE '' END, '', 'WS0' || (1 + k % 4), %3, %3 FROM n")
              .arg(orders - 1)
              .arg(opDate, day.arg("k / 500")));
    m.run(QStringLiteral(
              "WITH RECURSIVE n(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM n WHERE k < %1) "
              "INSERT INTO ORDERH (OrderPID, OrderDate, OPDate, AreaNo, TblNo, TblName, TblSeq, CheckNo, "
              "BillTime, CustTotal, OrderAmt, UserID, ServID, Remark, POSID, FileDate) "
              "SELECT 'A' || (k % 40) || '-' || k, %3, %2, '1', 1 + k % 40, 'A' || (k % 40), 1, "
              "printf('C%07d', k), '12:00:00', 2, 400, 'U1', 'U1', '', 'WS0' || (1 + k % 4), %3 FROM n")
              .arg(orders - 1)
              .arg(opDate, day.arg("k / 500")));
    m.run(QStringLiteral(
              "WITH RECURSIVE n(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM n WHERE j < %1) "
              "INSERT INTO ORDERI (OrderPID, OrderDate, OPDate, OrderTime, ListNo, TypeNo, ItemName, "
              "ItemType, PriceType, PriceCap, Price, Qty, Amt, Remark, DelMark, KPort, KPMark, KSMark, "
              "RefKPType, OrderUserID, RefCheckNo, ServType, POSID, TblName, TblSeq, CustTotal, "
              "FileDate, UpdDate) "
              "SELECT 'A' || (k % 40) || '-' || k, %3, %2, '12:00:00', 1 + j % 2, 1, '品項' || (j % 30), "
              "CASE WHEN j % 50 = 1 THEN 'NT' ELSE 'S1' END, '1', '', 200, 1, 200, '', '', 'PK', '', '', "
              "'K1', 'U1', printf('C%07d', k), '', 'WS0' || (1 + k % 4), 'A' || (k % 40), 1, 2, %3, %3 "
              "FROM (SELECT j, j / 2 AS k FROM n)")
              .arg(2 * orders - 1)
              .arg(opDate, day.arg("k / 500")));
    m.run("COMMIT");
}

// The schema's indexes with every column in their lists compared under RTRIM (expressions as
// they are).
QString rtrimIndex(const QString& sql) {
    static const QRegularExpression parts(QStringLiteral("^(.*?\\()(.*)\\)\\s*$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = parts.match(sql);
    QStringList keys;
    for (const QString& key : m.captured(2).split(',')) {
        const QString k = key.trimmed();
        keys << (k.contains('(') ? k : k + QStringLiteral(" COLLATE RTRIM"));
    }
    return m.captured(1) + keys.join(QStringLiteral(", ")) + ')';
}

// Each row of statistics with the same number of figures, every one the lie.
void lie(const Maker& m, bool tenRows) {
    QList<std::pair<QString, int>> stats;
    QSqlQuery q = m.run("SELECT rowid, stat FROM sqlite_stat1");
    while (q.next()) stats << std::pair{q.value(0).toString(), int(q.value(1).toString().split(' ').size())};
    q.finish();
    for (const auto& [rowid, figures] : stats) {
        QStringList l(figures, tenRows ? QStringLiteral("10") : QStringLiteral("1000000"));
        if (tenRows)
            for (int k = 1; k < figures; ++k) l[k] = QStringLiteral("1");
        m.run("UPDATE sqlite_stat1 SET stat = '" + l.join(' ') + "' WHERE rowid = " + rowid);
    }
}

void makeShapes() {
    bool all = true;
    for (const char* s : kShapes) all = all && QFileInfo::exists(shapePath(s));
    if (all) return;
    QDir().mkpath(cacheDir());
    const QString rows = shapePath("none");
    makeRows(rows);
    QStringList schemaIndexes;
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("schema.db");
        {
            Maker m(path);
            basADODB::ApplyLocalSchema(m.db());
            schemaIndexes =
                m.column("SELECT sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        }
    }
    const auto from = [&](const QString& shape, const QString& source) {
        QFile::remove(shapePath(shape));
        if (!QFile::copy(source, shapePath(shape))) qFatal("cannot copy to %s", qPrintable(shapePath(shape)));
        return std::make_unique<Maker>(shapePath(shape));
    };
    {
        auto m = from("own", rows);
        for (const QString& index : schemaIndexes) m->run(index);
    }
    {
        auto m = from("rtrim", rows);
        for (const QString& index : schemaIndexes) m->run(rtrimIndex(index));
    }
    {
        auto m = from("analyze", shapePath("own"));
        m->run("ANALYZE");
    }
    {
        auto m = from("ten", shapePath("analyze"));
        lie(*m, true);
    }
    {
        auto m = from("million", shapePath("analyze"));
        lie(*m, false);
    }
    {
        auto m = from("extra", shapePath("own"));
        for (const char* index :
             {"INVOICE (POSID)", "INVOICE (DelMark)", "INVOICE (InvDate, POSID)", "INVOICE (OPDate, DelMark)",
              "INVOICE (CardType)", "INVOICE (POSID, InvNo)", "ORDERI (OrderPID)",
              "ORDERI (ItemType, OPDate)", "ORDERI (OPDate)", "ORDERH (OrderPID)", "ORDERH (POSID)",
              "OCHECK (POSID)", "OCHECK (OPDate, CheckNo)"}) {
            const QString name = QString::fromLatin1(index).remove(QRegularExpression("[^A-Za-z]"));
            m->run(QStringLiteral("CREATE INDEX IX_EXTRA_%1 ON %2").arg(name, index));
        }
        m->run("ANALYZE");
    }
}

// ---------------------------------------------------------------- the reads

// The values of the reads: a day, a month, a register, a range of 251 numbers, a check, an open
// order and a closed one.
const QString kDay = QStringLiteral("2024/06/15");
const QDate kFirst(2024, 6, 1), kLast(2024, 6, 30);
const QString kRegister = QStringLiteral("WS02");
const QString kRangeStart = QStringLiteral("AB00500001"), kRangeEnd = QStringLiteral("AB00500251");
const QString kCheck = QStringLiteral("C0083000");
const QString kOpenOrder = QStringLiteral("A39-249599"), kClosedOrder = QStringLiteral("A0-100000");
const QString kClosedOrderDate = QStringLiteral("2024/07/19");

// A read as the program builds it now: statements, each run and read to its end.
using Statements = std::function<QStringList()>;

struct Read {
    const char* name;
    Statements now;
    // The statements as built before: texts with {D} the day, {B} and {E} the month, {P} the
    // register, {S} and {X} the range, {Z} 2000/01/01, {C} the check, {O} the order, {OD} its day.
    QStringList before;
    // A read in the order of text keys: run as the program runs it (basADODB::RunInTextOrder, its
    // check of the order included) in place of now's statements.
    std::function<basADODB::TextOrderedRead()> ordered = {};
};

// A read in the order of text keys, as the program builds it.
Read orderedRead(const char* name, std::function<basADODB::TextOrderedRead()> ordered,
                 const QString& before) {
    return {name, {}, {before}, std::move(ordered)};
}

QString dateLiteral(const QVariant& d) {
    return basBase::QuotDate(d, basADODB::gCNT.Dialect());
}

QString filled(QString sql, const QString& posID = kRegister) {
    return sql.replace("{D}", dateLiteral(kDay))
        .replace("{B}", dateLiteral(kFirst))
        .replace("{E}", dateLiteral(kLast))
        .replace("{P}", posID)
        .replace("{S}", kRangeStart)
        .replace("{X}", kRangeEnd)
        .replace("{Z}", dateLiteral(QStringLiteral("2000/01/01")))
        .replace("{C}", kCheck)
        .replace("{OD}", dateLiteral(kClosedOrderDate))
        .replace("{O}", kOpenOrder);
}

// The statements a reader of the program runs, as it builds them on this file (recorded on gCNT,
// natively; nothing is written to the file).
QStringList recorded(const std::function<void()>& run) {
    testsupport::StatementTrace trace;
    run();
    // the names of the functions SQLite's own driver registered given back (Exec translates again)
    static const QRegularExpression registered(QStringLiteral("\\bhx_(left|right|isnull)\\s*\\("),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList out;
    for (QString sql : trace.reads())
        if (!sql.contains("xxCODE") && !sql.contains("xxPARAM")) out << sql.replace(registered, "\\1(");
    return out;
}

// The register summary of the range or the month: the registers, then each one's valid invoices
// and voids.
const char* const kSummaryRegisters =
    "SELECT POSID, Min(MinNO) AS MinNO, Max(MaxNo) AS MaxNo, Sum(SumInvAmt) AS SumInvAmt FROM (SELECT POSID, "
    "Min(InvNo) AS MinNO, Max(InvNo) AS MaxNo, Sum(InvAmt) AS SumInvAmt FROM INVOICE WHERE {W} GROUP BY "
    "POSID) "
    "GROUP BY POSID COLLATE RTRIM ORDER BY POSID COLLATE RTRIM";
const char* const kSummaryValid =
    "SELECT InvNo, InvDate, InvType, BNo, CheckNo, InvAmt, DelMark, Remark, POSID FROM INVOICE WHERE {I} AND "
    "(POSID >= '{P}' AND POSID < '{P}!' AND POSID = '{P}' COLLATE RTRIM) AND DelMark <> 'X' COLLATE RTRIM";
const char* const kSummaryVoids =
    "SELECT InvNo, InvAmt FROM INVOICE WHERE {I} AND (POSID >= '{P}' AND POSID < '{P}!' AND POSID = '{P}' "
    "COLLATE RTRIM) AND (DelMark = 'X' COLLATE RTRIM)";
const char* const kRangeBefore =
    "(InvNo >= '{S}' AND InvNo < '{X}!' AND InvNo >= '{S}' COLLATE RTRIM AND InvNo <= '{X}' COLLATE RTRIM)";
const char* const kMonthBefore = "OPDate >= {B} AND OPDate <= {E} AND OPDate IS NOT NULL";
// The check's head and its invoices, as both the roll and the framed check read them.
const char* const kCheckHeadThen =
    "SELECT * From OCHECK WHERE (CheckNo >= '{C}' AND CheckNo < '{C}!' AND CheckNo = '{C}' COLLATE RTRIM) "
    "ORDER "
    "BY CheckNo";
const char* const kCheckInvoicesThen =
    "Select * From INVOICE  WHERE (CheckNo >= '{C}' AND CheckNo < '{C}!' AND CheckNo = '{C}' COLLATE RTRIM)  "
    " "
    "AND (DelMark >= '' AND DelMark < '!' AND DelMark = '' COLLATE RTRIM)  ORDER BY InvNo";

QStringList summaryBefore(const QString& registers, const QString& invoices) {
    QStringList out{QString(kSummaryRegisters).replace("{W}", registers)};
    for (const char* p : {"WS01", "WS02", "WS03", "WS04"}) {
        out << filled(QString(kSummaryValid).replace("{I}", invoices), p);
        out << filled(QString(kSummaryVoids).replace("{I}", invoices), p);
    }
    return out;
}

std::vector<Read> reads() {
    using DPS = DbPeriodSource;
    const DayColumn op = DayColumn::OPDate, inv = DayColumn::InvDate;
    const QString range = kRangeBefore;
    std::vector<Read> r = {
        {"DayGroups",
         [] { return QStringList{DayGroupSql(kFirst, kLast)}; },
         {"SELECT POSID, OPDate, Min(MinNO) AS MinNO, Max(MaxNo) AS MaxNo, Sum(SumInvAmt) AS SumInvAmt FROM "
          "(SELECT POSID, OPDate, Min(InvNo) AS MinNO, Max(InvNo) AS MaxNo, Sum(InvAmt) AS SumInvAmt FROM "
          "INVOICE "
          "WHERE OPDate >= {B} AND OPDate <= {E} AND OPDate IS NOT NULL GROUP BY POSID, OPDate) GROUP BY "
          "POSID "
          "COLLATE RTRIM, OPDate ORDER BY POSID COLLATE RTRIM, OPDate"}},
        {"DayGroupsOfWS01",
         [] {
             return QStringList{DayGroupSql(kFirst, kLast, {false, false, "WS01"})};
         },
         {"SELECT POSID, OPDate, Min(InvNo) AS MinNO, Max(InvNo) AS MaxNo, Sum(InvAmt) AS SumInvAmt FROM "
          "INVOICE "
          "WHERE OPDate >= {B} AND OPDate <= {E} AND OPDate IS NOT NULL AND (POSID = 'WS01' COLLATE RTRIM) "
          "GROUP "
          "BY OPDate ORDER BY OPDate"}},
        {"VoidsByOPDate",
         [=] { return QStringList{DPS::VoidsSql(kDay, kRegister, op)}; },
         {"SELECT InvNo, InvAmt FROM INVOICE WHERE OPDate = {D} AND (POSID = '{P}' COLLATE RTRIM) AND "
          "DelMark <> "
          "'' COLLATE RTRIM"}},
        {"VoidsByInvDate",
         [=] { return QStringList{DPS::VoidsSql(kDay, kRegister, inv)}; },
         {"SELECT InvNo, InvAmt FROM INVOICE WHERE InvDate = {D} AND (POSID = '{P}' COLLATE RTRIM) AND "
          "DelMark <> "
          "'' COLLATE RTRIM"}},
        {"TaxFree",
         [] { return QStringList{DPS::TaxFreeSql(kDay, kRegister)}; },
         {"SELECT Sum(i.Amt) AS SumAmt FROM ORDERI i INNER JOIN ORDERH h ON i.OPDate = h.OPDate AND "
          "(i.OrderPID >= "
          "rtrim(h.OrderPID) AND i.OrderPID < rtrim(h.OrderPID) || '!' AND h.OrderPID >= rtrim(i.OrderPID) "
          "AND "
          "h.OrderPID < rtrim(i.OrderPID) || '!' AND i.OrderPID = h.OrderPID COLLATE RTRIM) WHERE i.OPDate = "
          "{D} "
          "AND (i.ItemType >= 'NT' AND i.ItemType < 'NT!' AND i.ItemType = 'NT' COLLATE RTRIM) AND (h.POSID "
          ">= "
          "'{P}' AND h.POSID < '{P}!' AND h.POSID = '{P}' COLLATE RTRIM)"}},
        {"CountByOPDate",
         [=] { return QStringList{DPS::CountSql(kDay, kRegister, op)}; },
         {"SELECT Count(*) AS CountInv FROM INVOICE WHERE OPDate = {D} AND (POSID = '{P}' COLLATE RTRIM)"}},
        {"CountByInvDate",
         [=] { return QStringList{DPS::CountSql(kDay, kRegister, inv)}; },
         {"SELECT Count(*) AS CountInv FROM INVOICE WHERE InvDate = {D} AND (POSID = '{P}' COLLATE RTRIM)"}},
        {"Numbers",
         [=] { return QStringList{DPS::NumbersSql(kDay, kRegister, op)}; },
         {"SELECT InvNo FROM INVOICE WHERE OPDate = {D} AND (POSID = '{P}' COLLATE RTRIM) ORDER BY InvNo"}},
        {"Duplicates",
         [=] { return QStringList{DPS::DuplicatesSql(kDay, kRegister, op)}; },
         {"SELECT OPDate, InvNo, Count(InvNo) AS CountInv FROM INVOICE WHERE OPDate = {D} AND (POSID = '{P}' "
          "COLLATE RTRIM) GROUP BY OPDate, InvNo COLLATE RTRIM HAVING Count(InvNo) > 1"}},
        {"RegisterSummaryOfRange",
         [] { return recorded([] { ReadRegisterSummaries(RangeSelection(kRangeStart, kRangeEnd)); }); },
         summaryBefore(filled(range) + " AND InvDate >= " + filled("{Z}"), filled(range))},
        {"RegisterSummaryOfMonth",
         [] { return recorded([] { ReadRegisterSummaries(PeriodSelection(kFirst, kLast)); }); },
         summaryBefore(filled(kMonthBefore), filled(kMonthBefore))},
        orderedRead(
            "RangeList", [] { return InvoiceRangeRead(kRangeStart, kRangeEnd); },
            QStringLiteral("SELECT * FROM INVOICE WHERE ") + range + " AND InvDate > {Z} ORDER BY InvNo"),
        {"DaySummary",
         [] { return QStringList{DaySummarySql(kDay)}; },
         {"SELECT COUNT(InvNo) AS CountInv, MIN(InvNo) AS MinNO, MAX(InvNo) AS MaxNo, SUM(InvAmt) AS "
          "SumInvAmt "
          "FROM INVOICE WHERE (OPDate = {D}) AND (DelMark = '' COLLATE RTRIM)"}},
        {"DayVoids",
         [] { return QStringList{DayVoidsSql(kDay)}; },
         {"SELECT * FROM INVOICE WHERE (OPDate = {D}) AND (DelMark = 'X' COLLATE RTRIM)"}},
        orderedRead(
            "KtvExport", [] { return KtvExportRead(kDay); },
            "SELECT InvNo, InvDate, InvType, BNo, CheckNo, InvAmt, DelMark, Remark, SCharge FROM INVOICE "
            "WHERE OPDate = {D} ORDER BY InvNo"),
        {"DetailList",
         [] { return QStringList{InvDetailList::Query(kDay)}; },
         {"SELECT InvNo, InvDate, InvType, BNo, CheckNo, InvAmt, DelMark, Remark, POSID FROM INVOICE WHERE "
          "InvDate "
          "= {D} ORDER BY POSID, InvDate, InvNo"}},
        orderedRead(
            "CardPaidList", [] { return CardPaidList::Query(kDay); },
            "SELECT InvNo, InvDate, BNo, CheckNo, InvAmt, DelMark, Remark FROM INVOICE WHERE InvDate = "
            "{D} ORDER BY InvNo"),
        orderedRead(
            "KtvList", [] { return KtvList::Query(kDay); },
            "SELECT InvNo, BNo, CheckNo, InvAmt, DelMark, Remark, SCharge FROM INVOICE WHERE OPDate = "
            "{D} ORDER BY InvNo"),
        orderedRead(
            "EntTaxList", [] { return EntTaxList::Query(kDay); },
            "SELECT InvNo, BNo, CheckNo, InvAmt, DelMark, Remark, POSID FROM INVOICE WHERE OPDate = {D} "
            "ORDER BY POSID, InvNo"),
        {"VoidList",
         [] { return QStringList{VoidListSql(kFirst, kLast)}; },
         {"SELECT * FROM INVOICE WHERE OPDate >= {B} AND OPDate <= {E} AND OPDate IS NOT NULL AND (DelMark = "
          "'X' "
          "COLLATE RTRIM) ORDER BY OPDate, InvNo"}},
        {"CardTypeDays",
         [] { return QStringList{CardTypeDaysSql(kFirst, kLast, "01", std::nullopt)}; },
         {"SELECT InvDate, Count(InvNo) AS InvCount, Sum(InvAmt) AS InvAmt FROM INVOICE WHERE InvDate >= {B} "
          "AND "
          "InvDate <= {E} AND InvDate IS NOT NULL AND (CardType >= '01' AND CardType < '01!' AND CardType = "
          "'01' "
          "COLLATE RTRIM) AND DelMark <> 'X' COLLATE RTRIM GROUP BY InvDate ORDER BY InvDate"}},
        {"CardTypeDaysOfRegister",
         [] { return QStringList{CardTypeDaysSql(kFirst, kLast, "01", kRegister)}; },
         {"SELECT InvDate, Count(InvNo) AS InvCount, Sum(InvAmt) AS InvAmt FROM INVOICE WHERE InvDate >= {B} "
          "AND "
          "InvDate <= {E} AND InvDate IS NOT NULL AND (CardType >= '01' AND CardType < '01!' AND CardType = "
          "'01' "
          "COLLATE RTRIM) AND (POSID >= '{P}' AND POSID < '{P}!' AND POSID = '{P}' COLLATE RTRIM) AND "
          "DelMark <> "
          "'X' COLLATE RTRIM GROUP BY InvDate ORDER BY InvDate"}},
        {"BillCheck",
         [] { return QStringList{BillQuerySql(kFirst, kLast)}; },
         {"SELECT CheckNo, CheckAmt FROM OCHECK WHERE OPDate >= {B} AND OPDate <= {E} AND OPDate IS NOT NULL "
          "ORDER "
          "BY CheckNo"}},
        {"BillInvoices",
         [] { return QStringList{BillInvoicesSql(kCheck)}; },
         {"SELECT InvNo, InvAmt FROM INVOICE WHERE (CheckNo >= '{C}' AND CheckNo < '{C}!' AND CheckNo = "
          "'{C}' "
          "COLLATE RTRIM) AND DelMark <> 'X' COLLATE RTRIM"}},
        {"RollCheck",
         [] {
             return recorded([] {
                 receipt::CheckReader(receipt::kRollCheckRules, kCheck).Read({true, false, false});
             });
         },
         {kCheckHeadThen, kCheckInvoicesThen,
          "SELECT * From ORDERI WHERE (RefCheckNo >= '{C}' AND RefCheckNo < '{C}!' AND RefCheckNo = '{C}' "
          "COLLATE "
          "RTRIM) order by OrderPID, OrderTime, ListNo"}},
        {"FramedCheckGrouped",
         [] {
             return recorded([] {
                 receipt::CheckReader(receipt::kFramedCheckRules, kCheck).Read({true, false, true});
             });
         },
         {kCheckHeadThen, kCheckInvoicesThen,
          "SELECT h.CheckNo, h.OrderPID, h.CustTotal   , i.TypeNo, i.ItemName   , ItemType, PriceType, "
          "PriceCap    , "
          "Avg(Price) as Price, Sum(Qty) as Qty, Sum(Amt) as Amt  FROM ORDERH h INNER JOIN ORDERI i   ON "
          "(h.OrderDate = I.OrderDate)   AND ((I.OrderPID >= rtrim(h.OrderPID) AND I.OrderPID < "
          "rtrim(h.OrderPID) "
          "|| '!' AND I.OrderPID = h.OrderPID COLLATE RTRIM)) WHERE (h.CheckNo >= '{C}' AND h.CheckNo < "
          "'{C}!' AND "
          "h.CheckNo = '{C}' COLLATE RTRIM)   AND i.DelMark <> 'f' COLLATE RTRIM AND i.DelMark <> 'F' "
          "COLLATE RTRIM "
          " GROUP BY h.CheckNo COLLATE RTRIM, h.OrderPID COLLATE RTRIM, i.TypeNo COLLATE RTRIM, i.ItemName "
          "COLLATE "
          "RTRIM, h.CustTotal COLLATE RTRIM, ItemType COLLATE RTRIM, PriceType COLLATE RTRIM, PriceCap "
          "COLLATE RTRIM "
          "ORDER BY h.CheckNo COLLATE RTRIM, h.OrderPID COLLATE RTRIM, i.TypeNo COLLATE RTRIM, i.ItemName "
          "COLLATE "
          "RTRIM, h.CustTotal COLLATE RTRIM, ItemType COLLATE RTRIM, PriceType COLLATE RTRIM, PriceCap "
          "COLLATE "
          "RTRIM"}},
        {"OpenOrderSlip",
         [] {
             return recorded([] {
                 receipt::ReadPortOrder({kOpenOrder, QStringLiteral("12:00:00"), QVariant()});
             });
         },
         {" SELECT * From ORDERH Where (OrderPID >= '{O}' AND OrderPID < '{O}!' AND OrderPID = '{O}' COLLATE "
          "RTRIM)   "
          "AND OPDate Is Null",
          " SELECT * From ORDERI Where (OrderPID >= '{O}' AND OrderPID < '{O}!' AND OrderPID = '{O}' COLLATE "
          "RTRIM)   "
          "AND OPDate Is Null   AND (Right(RTrim(itemname), 2)) <> '..' COLLATE RTRIM    AND (OrderTime >= "
          "'12:00:00' "
          "AND OrderTime < '12:00:00!' AND OrderTime = '12:00:00' COLLATE RTRIM)   ORDER BY ListNO"}},
        {"ClosedOrderSlip",
         [] {
             return recorded([] {
                 receipt::ReadPortOrder({kClosedOrder, QString(), kClosedOrderDate, true});
             });
         },
         {QStringLiteral(
              " SELECT * From ORDERH Where (OrderPID >= '%1' AND OrderPID < '%1!' AND OrderPID = '%1' "
              "COLLATE RTRIM)   AND OrderDate = {OD}")
              .arg(kClosedOrder),
          QStringLiteral(
              " SELECT * From ORDERI Where (OrderPID >= '%1' AND OrderPID < '%1!' AND OrderPID = '%1' "
              "COLLATE RTRIM)   AND OrderDate = {OD}   AND (Right(RTrim(itemname), 2)) <> '..' COLLATE "
              "RTRIM    ORDER BY FileDate, ListNo ")
              .arg(kClosedOrder)}},
    };
    for (Read& read : r)
        for (QString& sql : read.before) sql = filled(sql);
    return r;
}

// The names of the reads, in their order (the benchmarks are named before any file is made).
const char* const kReadNames[] = {"DayGroups",
                                  "DayGroupsOfWS01",
                                  "VoidsByOPDate",
                                  "VoidsByInvDate",
                                  "TaxFree",
                                  "CountByOPDate",
                                  "CountByInvDate",
                                  "Numbers",
                                  "Duplicates",
                                  "RegisterSummaryOfRange",
                                  "RegisterSummaryOfMonth",
                                  "RangeList",
                                  "DaySummary",
                                  "DayVoids",
                                  "KtvExport",
                                  "DetailList",
                                  "CardPaidList",
                                  "KtvList",
                                  "EntTaxList",
                                  "VoidList",
                                  "CardTypeDays",
                                  "CardTypeDaysOfRegister",
                                  "BillCheck",
                                  "BillInvoices",
                                  "RollCheck",
                                  "FramedCheckGrouped",
                                  "OpenOrderSlip",
                                  "ClosedOrderSlip"};

// ---------------------------------------------------------------- running

// gCNT on a shape, natively or through ODBC; a benchmark ground of the program's settings.
class Ground {
  public:
    Ground() {
        basBase::gsIniFile = m_dir.filePath("HX60KW.INI");
        basBase::gsLogFile = m_dir.filePath("HX60KW.LOG");
        basBase::gsErrFile = m_dir.filePath("HX60KW.ERR");
        makeShapes();
        m_reads = reads();
        if (m_reads.size() != std::size(kReadNames)) qFatal("a read without its name");
        for (size_t i = 0; i < m_reads.size(); ++i)
            if (qstrcmp(m_reads[i].name, kReadNames[i]) != 0)
                qFatal("read %s named %s", m_reads[i].name, kReadNames[i]);
    }
    const std::vector<Read>& readList() const { return m_reads; }
    bool open(const QString& shape, bool odbc) {
        const QString setting =
            odbc ? "ODBC:Driver=" + odbcDriver() + ";Database=" + shapePath(shape) : shapePath(shape);
        return basADODB::OpenLocalDB(setting, QString(), m_dir.path());
    }

  private:
    QTemporaryDir m_dir;
    std::vector<Read> m_reads;
};

Ground& ground() {
    static Ground g;
    return g;
}

// The values of the row a query stands on that it read.
qint64 rowValues(const QSqlQuery& q) {
    qint64 values = 0;
    const int n = q.record().count();
    for (int i = 0; i < n; ++i) values += q.value(i).isValid();
    return values;
}

// Runs the statements, each read to its end; the values read.
qint64 runAll(const QStringList& statements) {
    qint64 values = 0;
    for (const QString& sql : statements) {
        QSqlQuery q = basADODB::Exec(sql);
        while (q.next()) values += rowValues(q);
    }
    return values;
}

// Runs a read in the order of text keys as the program does; the values read.
qint64 runOrdered(const basADODB::TextOrderedRead& read) {
    qint64 values = 0;
    basADODB::RunInTextOrder(
        read, [&] { values = 0; }, [&](const QSqlQuery& q) { values += rowValues(q); });
    return values;
}

void readOnShape(benchmark::State& state, int read, const QString& shape, bool odbc) {
    if (odbc && !QFileInfo::exists(odbcDriver())) {
        state.SkipWithError("the SQLite ODBC driver is not installed");
        return;
    }
    const Read& r = ground().readList()[size_t(read)];
    // the program's statements as it builds them on this file (through ODBC: as on the same file)
    if (!ground().open(shape, false)) {
        state.SkipWithError("the file does not open");
        return;
    }
    const QStringList now = r.now ? r.now() : QStringList();
    const basADODB::TextOrderedRead ordered = r.ordered ? r.ordered() : basADODB::TextOrderedRead();
    if (odbc && !ground().open(shape, true)) {
        state.SkipWithError("the file does not open through ODBC");
        return;
    }
    // each iteration runs each read in turns (now, before, before, now, now, before, ...) and keeps
    // its shortest time: on a busy machine the shortest is the read's own. Three turns at least, and
    // for a quick read as many more as half a second holds (at most 1,000), so that a read of
    // microseconds is timed as steadily as one of seconds.
    double nowMin = 1e30, beforeMin = 1e30;
    qint64 nowValues = 0, beforeValues = 0;
    const auto timed = [](const std::function<qint64()>& run, qint64& values) {
        QElapsedTimer t;
        t.start();
        values = run();
        return t.nsecsElapsed() / 1e9;
    };
    const std::function<qint64()> runNow = [&] { return r.ordered ? runOrdered(ordered) : runAll(now); };
    const std::function<qint64()> runBefore = [&] { return runAll(r.before); };
    for (auto _ : state) {
        double n = 1e30, b = 1e30;
        QElapsedTimer spent;
        spent.start();
        for (int turn = 0; turn < 1000 && (turn < 3 || spent.elapsed() < 500); ++turn) {
            const bool nowFirst = turn % 2 == 0;
            const double first = nowFirst ? timed(runNow, nowValues) : timed(runBefore, beforeValues);
            const double second = nowFirst ? timed(runBefore, beforeValues) : timed(runNow, nowValues);
            n = std::min(n, nowFirst ? first : second);
            b = std::min(b, nowFirst ? second : first);
        }
        nowMin = std::min(nowMin, n);
        beforeMin = std::min(beforeMin, b);
        state.SetIterationTime(n);
    }
    basADODB::CloseLocalDB();
    state.counters["ms_now"] = nowMin * 1e3;
    state.counters["ms_before"] = beforeMin * 1e3;
    state.counters["ratio"] = nowMin / beforeMin;
    state.counters["values"] = double(nowValues);
    state.counters["cores"] = QThread::idealThreadCount();
    if (nowValues != beforeValues) state.SkipWithError("the two reads do not read the same values");
}

// One benchmark a read, a shape and a driver: BM_Read/<read>/<shape>/<native|odbc>.
const bool kRegistered = [] {
    const auto& names = kReadNames;
    for (int read = 0; read < int(std::size(names)); ++read)
        for (const char* shape : kShapes)
            for (const bool odbc : {false, true})
                benchmark::RegisterBenchmark(
                    (std::string("BM_Read/") + names[read] + "/" + shape + (odbc ? "/odbc" : "/native"))
                        .c_str(),
                    [read, shape, odbc](benchmark::State& s) { readOnShape(s, read, shape, odbc); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
    return true;
}();

}  // namespace
