// The core of the monthly invoice reports: the range text against a source of a day's numbers,
// the walk in register blocks with its sums and the order of the per-day queries, and the day
// groups and per-day queries on a local database with bad rows (NULL register, number and
// amounts, an amount as text, marks NULL, "x" and "X", NT items with NULL amounts, a closed
// connection).
#include <QSqlQuery>
#include <QtTest>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "invoice_reports/PeriodCore.h"
#include "platform/ErrInfo.h"
#include "platform/PrintControl.h"
#include "support/InvoiceFixture.h"
#include "support/InvoiceReportTest.h"
#include "support/LocalDb.h"

using namespace invoice_reports;
using testsupport::InvoiceFixture;

namespace {

// A day's numbers as a list; the duplicates are the numbers it holds more than once. Every call
// is noted.
class ListSource : public PeriodSource {
  public:
    QStringList numbers;
    DayVoids voidsGiven;
    std::optional<double> opDateVoidAmount;  // the amount of the voids read by operating day
    double taxFreeGiven = 0;
    int countGiven = 0;
    QStringList calls;

    DayVoids voids(const QString& day, const QString& posID, DayColumn c) override {
        calls << "voids " + day + " " + posID + " " + DayColumnName(c);
        DayVoids v = voidsGiven;
        if (c == DayColumn::OPDate && opDateVoidAmount) v.amount = *opDateVoidAmount;
        return v;
    }
    double taxFree(const QString& day, const QString& posID) override {
        calls << "taxFree " + day + " " + posID;
        return taxFreeGiven;
    }
    int invoiceCount(const QString& day, const QString& posID, DayColumn c) override {
        calls << "count " + day + " " + posID + " " + DayColumnName(c);
        return countGiven;
    }
    QStringList orderedNumbers(const QString& day, const QString& posID, DayColumn c) override {
        calls << "numbers " + day + " " + posID + " " + DayColumnName(c);
        QStringList sorted = numbers;
        sorted.sort();
        return sorted;
    }
    std::vector<DuplicateNo> duplicates(const QString& day, const QString& posID, DayColumn c) override {
        calls << "duplicates " + day + " " + posID + " " + DayColumnName(c);
        std::vector<DuplicateNo> out;
        QStringList seen;
        for (const QString& n : numbers) {
            if (seen.contains(n)) continue;
            seen << n;
            if (numbers.count(n) > 1) out.push_back({n, static_cast<int>(numbers.count(n))});
        }
        return out;
    }
};

// "XY" and the numbers given, eight digits each.
QStringList nos(std::initializer_list<int> values) {
    QStringList out;
    for (int v : values) out << QStringLiteral("XY%1").arg(v, 8, 10, QLatin1Char('0'));
    return out;
}
QStringList run(int from, int to) {
    QStringList out;
    for (int v = from; v <= to; ++v) out << QStringLiteral("XY%1").arg(v, 8, 10, QLatin1Char('0'));
    return out;
}

// Notes what the walk asks the report to print.
class RecordingMember : public PeriodMember {
  public:
    QStringList events;
    void openBlock(const DayGroup& first) override { events << "open " + first.posID + " " + first.track(); }
    void dayRow(const DayGroup& g, const DayFigures& f) override {
        events << "row " + g.dayText() + " " + QString::number(f.taxable);
    }
    void closeBlock(const QString& posID, const PeriodSums& s, bool last) override {
        events << QStringLiteral("close %1 issued=%2 voids=%3 taxable=%4 last=%5")
                      .arg(posID)
                      .arg(s.issued)
                      .arg(s.voids)
                      .arg(s.taxable)
                      .arg(last);
    }
    void closing(const PeriodSums& g) override {
        events << QStringLiteral("closing voids=%1 taxFree=%2 taxable=%3")
                      .arg(g.voids)
                      .arg(g.taxFree)
                      .arg(g.taxable);
    }
};

using testsupport::DayGroupOf;

// A day of tax-free items of register WS01 whose order, register and type are stored with
// trailing blanks on either side: 30 and 30 of type NT, 500 of another type.
void taxFreeDay(InvoiceFixture& fx) {
    fx.exec(
        "INSERT INTO ORDERH (OrderPID, OrderDate, OPDate, POSID) VALUES "
        "('A1-1    ', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'WS01  ')");
    fx.exec(
        "INSERT INTO ORDERI (OrderPID, OrderDate, OPDate, ItemType, Amt) VALUES "
        "('A1-1', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'NT ', 30), "
        "('A1-1 ', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'NT', 30), "
        "('A1-1', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'NTX', 500)");
}

}  // namespace

class tst_PeriodCore : public QObject {
    Q_OBJECT

  private slots:
    // ---------------------------------------------------------------- range text

    void rangeText_data() {
        QTest::addColumn<QStringList>("numbers");  // the day's numbers (first and last from them)
        QTest::addColumn<int>("s");
        QTest::addColumn<bool>("gaps");
        QTest::addColumn<bool>("dups");
        QTest::addColumn<QString>("expected");  // lines joined by "|"

        QTest::newRow("one run, S=3") << run(1, 50) << 3 << true << true << "XY00000001-00000050";
        QTest::newRow("one run, S=7") << run(1, 50) << 7 << true << true << "XY00000001-0050";
        QTest::newRow("gap, S=3") << run(1, 5) + run(8, 10) << 3 << true << false
                                  << "XY00000001-00000005|XY00000008-00000010";
        QTest::newRow("gap, S=7") << run(1, 5) + run(8, 10) << 7 << true << true
                                  << "XY00000001-0005|XY00000008-0010";
        QTest::newRow("gap, runs off")
            << run(1, 5) + run(8, 10) << 3 << false << false << "XY00000001-00000010";
        QTest::newRow("03 twice") << run(1, 3) + nos({3}) << 3 << true << true
                                  << "XY00000001-00000003|XY00000003-00000003|重號:XY00000003X2!!";
        QTest::newRow("03 twice, S=7") << run(1, 3) + nos({3}) << 7 << true << true
                                       << "XY00000001-0003|XY00000003-0003|重號:XY00000003X2!!";
        // A gap and a duplicate offsetting each other: still rebuilt, so the gap shows.
        QTest::newRow("offset") << nos({1, 2, 3, 5, 5}) << 3 << true << false
                                << "XY00000001-00000003|XY00000005-00000005|XY00000005-00000005";
        QTest::newRow("offset, marks") << nos({1, 2, 3, 5, 5}) << 3 << true << true
                                       << "XY00000001-00000003|XY00000005-00000005|XY00000005-00000005|"
                                          "重號:XY00000005X2!!";
        QTest::newRow("marks, runs off")
            << run(1, 10) + nos({5}) << 3 << false << true << "XY00000001-00000010|重號:XY00000005X2!!";
        QTest::newRow("single") << nos({7}) << 3 << true << true << "XY00000007-00000007";
        QTest::newRow("single, S=7") << nos({7}) << 7 << true << false << "XY00000007-0007";
        QTest::newRow("ten runs, S=7") << nos({1, 3, 5, 7, 9, 11, 13, 15, 17, 19}) << 7 << true << false
                                       << "XY00000001-0001|XY00000003-0003|XY00000005-0005|XY00000007-0007|"
                                          "XY00000009-0009|XY00000011-0011|XY00000013-0013|XY00000015-0015|"
                                          "XY00000017-0017|XY00000019-0019";
        QTest::newRow("three times") << nos({1, 2, 2, 2, 3}) << 3 << true << true
                                     << "XY00000001-00000002|XY00000002-00000002|XY00000002-00000003|"
                                        "重號:XY00000002X3!!";
    }
    void rangeText() {
        QFETCH(QStringList, numbers);
        QFETCH(int, s);
        QFETCH(bool, gaps);
        QFETCH(bool, dups);
        QFETCH(QString, expected);
        ListSource src;
        src.numbers = numbers;
        QStringList sorted = numbers;
        sorted.sort();
        const RangeOptions o{s, gaps, dups, DayColumn::OPDate};
        const QString text = MakeRangeText(sorted.first(), sorted.last(), "2024/03/01", "WS01", o, src);
        QCOMPARE(text.split("\r\n").join('|'), expected);
        // The number query runs on every day with gap runs on, and only then.
        QCOMPARE(src.calls.contains("numbers 2024/03/01 WS01 OPDate"), gaps);
        QCOMPARE(src.calls.contains("duplicates 2024/03/01 WS01 OPDate"), dups);
    }

    // No number read by the day column (an invoice issued after midnight, read by issue date):
    // the single line stays.
    void rangeTextWithoutNumbers() {
        ListSource src;
        const RangeOptions o{3, true, false, DayColumn::InvDate};
        QCOMPARE(MakeRangeText("XY00000001", "XY00000009", "2024/03/01", "WS01", o, src),
                 QString("XY00000001-00000009"));
        QCOMPARE(src.calls, QStringList{"numbers 2024/03/01 WS01 InvDate"});
    }

    // The day group is by operating day, the numbers by issue date: numbers that do not begin and
    // end with the group's are rebuilt, also when their count equals the group's span.
    void rangeTextAgainstTheGroup_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<QString>("expected");
        // 100 of the day before, issued after midnight; 105 never issued: count 6, span 6
        QTest::newRow("missing number hidden by the count")
            << "XY00000101"
            << "XY00000106" << nos({100, 101, 102, 103, 104, 106})
            << "XY00000100-00000104|XY00000106-00000106";
        QTest::newRow("unbroken, but shifted") << "XY00000101"
                                               << "XY00000103" << run(102, 104) << "XY00000102-00000104";
        QTest::newRow("the group's own run") << "XY00000101"
                                             << "XY00000106" << run(101, 106) << "XY00000101-00000106";
    }
    void rangeTextAgainstTheGroup() {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, numbers);
        QFETCH(QString, expected);
        ListSource src;
        src.numbers = numbers;
        const RangeOptions o{3, true, false, DayColumn::InvDate};
        QCOMPARE(MakeRangeText(first, last, "2024/03/01", "WS01", o, src).split("\r\n").join('|'), expected);
    }

    // ---------------------------------------------------------------- walk

    void walkInBlocks() {
        ListSource src;
        src.numbers = nos({1});
        src.countGiven = 1;
        src.voidsGiven = DayVoids{1, 30, "XY00000001."};
        src.taxFreeGiven = 20;
        const std::vector<DayGroup> groups{DayGroupOf("WS01", "2024/03/01", "XY00000001", "XY00000001", 100),
                                           DayGroupOf("WS01", "2024/03/02", "XY00000001", "XY00000001", 200),
                                           DayGroupOf("WS02", "2024/03/01", "ZA00000001", "ZA00000001", 50)};
        RecordingMember m;
        const PeriodSums grand = WalkRegisterBlocks(groups, WalkOptions{}, src, m);
        QCOMPARE(m.events, (QStringList{"open WS01 XY", "row 01 50", "row 02 150",
                                        "close WS01 issued=2 voids=2 taxable=200 last=0", "open WS02 ZA",
                                        "row 01 0", "close WS02 issued=1 voids=1 taxable=0 last=1",
                                        "closing voids=3 taxFree=60 taxable=200"}));
        QCOMPARE(grand.gross, 350.0);
        // The per-day queries in their order, then the range text's.
        QCOMPARE(src.calls.mid(0, 4),
                 (QStringList{"voids 2024/03/01 WS01 OPDate", "taxFree 2024/03/01 WS01",
                              "count 2024/03/01 WS01 OPDate", "numbers 2024/03/01 WS01 OPDate"}));
    }

    void walkWithoutGroups() {
        ListSource src;
        RecordingMember m;
        WalkRegisterBlocks({}, WalkOptions{}, src, m);
        QCOMPARE(m.events, QStringList{"closing voids=0 taxFree=0 taxable=0"});
        QVERIFY(src.calls.isEmpty());
    }

    // A report that reads only the voids (by issue date) and makes the single-line range.
    void walkWithFewerQueries() {
        ListSource src;
        src.voidsGiven = DayVoids{2, 0, "A.B."};
        RecordingMember m;
        WalkOptions o;
        o.range = RangeOptions{3, false, false, DayColumn::InvDate};
        o.queries = FigureQueries{true, false, false};
        WalkRegisterBlocks({DayGroupOf("WS01", "2024/03/01", "XY00000001", "XY00000009", 10)}, o, src, m);
        QCOMPARE(src.calls, QStringList{"voids 2024/03/01 WS01 InvDate"});
    }

    // The monthly list's choice: count and list by issue date, the amount by operating day.
    void voidAmountByOperatingDay() {
        ListSource src;
        src.voidsGiven = DayVoids{1, 30, "XY00000002."};
        src.opDateVoidAmount = 70;
        src.taxFreeGiven = 5;
        FigureQueries q;
        q.voidAmountByOPDate = true;
        const DayFigures f = ReadDayFigures(DayGroupOf("WS01", "2024/03/01", "XY00000001", "XY00000002", 100),
                                            RangeOptions{3, true, false, DayColumn::InvDate}, src, q);
        QCOMPARE(f.voidCount, 1);
        QCOMPARE(f.voidList, QString("XY00000002."));
        QCOMPARE(f.voidAmount, 70.0);
        QCOMPARE(f.taxable, 25.0);
        QCOMPARE(src.calls.mid(0, 2),
                 (QStringList{"voids 2024/03/01 WS01 InvDate", "voids 2024/03/01 WS01 OPDate"}));
    }

    // A day's void list in its cell breaks only between two numbers: at 10 points each number
    // with its "." is 1100 twips wide, the padding 50 on either side.
    void voidListCell_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("voids");
        QTest::addColumn<QList<int>>("perLine");
        QTest::newRow("none") << "^550#<3400;" << 0 << QList<int>{0};
        QTest::newRow("three fill the line") << "^550#<3400;" << 3 << QList<int>{3};
        QTest::newRow("the fourth on the next") << "^550#<3400;" << 4 << QList<int>{3, 1};
        QTest::newRow("ten in the day table") << "^550#^2600#>750#>1200#<5450;" << 10 << QList<int>{4, 4, 2};
        QTest::newRow("bar separators") << ">550|3100;" << 5 << QList<int>{2, 2, 1};
        QTest::newRow("narrower than a number") << ">550|600;" << 2 << QList<int>{1, 1};
    }
    void voidListCell() {
        QFETCH(QString, format);
        QFETCH(int, voids);
        QFETCH(QList<int>, perLine);
        platform::FixedAdvanceMeasurer fixed(10);
        platform::PrintControl vsp;
        vsp.setMeasurer(&fixed);
        vsp.setTableSeparator(format.contains('|') ? "|;" : "#;");
        vsp.setLayoutPair(100, 50);
        vsp.setFontSize(10);
        QString list;
        for (const QString& no : run(11, 10 + voids)) list += no + '.';
        const QStringList lines = VoidListCell(list, vsp, format).split("\r\n");
        QCOMPARE(lines.join(QString()), list);
        QList<int> counts;
        for (const QString& l : lines) counts << int(l.count('.'));
        QCOMPARE(counts, perLine);
    }

    void periodLine_data() {
        QTest::addColumn<QDate>("b");
        QTest::addColumn<QDate>("e");
        QTest::addColumn<QString>("line");
        QTest::newRow("one month") << QDate(2000, 12, 1) << QDate(2000, 12, 31) << "中華民國89年12-12月";
        QTest::newRow("over the new year")
            << QDate(2000, 12, 15) << QDate(2001, 1, 14) << "中華民國89年12-1月";
        QTest::newRow("three digits") << QDate(2011, 1, 1) << QDate(2011, 2, 28) << "中華民國100年1-2月";
        QTest::newRow("two-digit year kept")
            << QDate(1912, 3, 1) << QDate(1912, 3, 31) << "中華民國01年3-3月";
    }
    void periodLine() {
        QFETCH(QDate, b);
        QFETCH(QDate, e);
        QFETCH(QString, line);
        QCOMPARE(TaiwanPeriodLine(b, e), line);
    }

    // ---------------------------------------------------------------- on the local database

    void dayGroupsAndQueries() {
        InvoiceFixture fx;
        const QString d1 = "2024/03/01", d2 = "2024/03/02";
        fx.exec("BEGIN");
        fx.invoice({.invNo = "XY00000001", .opDate = d1, .invAmt = 100});
        fx.invoice({.invNo = "XY00000002", .opDate = d1, .invAmt = 200, .delMark = "X"});
        fx.invoice({.invNo = "XY00000003", .opDate = d1, .invAmt = 300, .delMark = "x"});
        fx.invoice({.invNo = "XY00000004", .opDate = d1, .invAmt = 400, .delMark = std::nullopt});
        fx.invoice({.invNo = "XY00000005", .opDate = d1, .invDate = d2, .invAmt = 500});  // after midnight
        fx.invoice({.invNo = "XY00000006", .opDate = d2, .invAmt = std::nullopt});
        fx.invoice({.invNo = "XY00000007", .opDate = std::nullopt, .invAmt = 70});  // the open day
        fx.invoice({.invNo = "", .opDate = d2, .posID = std::nullopt, .invAmt = 9});
        fx.exec(
            "INSERT INTO INVOICE (OPDate, InvDate, InvNo, POSID, InvAmt, DelMark) VALUES "
            "('2024/03/02 00:00:00', '2024/03/02 00:00:00', NULL, 'WS09', 'abc', '')");
        fx.exec(
            "INSERT INTO INVOICE (OPDate, InvDate, InvNo, POSID, InvAmt, DelMark) VALUES "
            "('2024/03/02 00:00:00', '2024/03/02 00:00:00', 'XY00000008', 'WS01', '12 x', 'X')");
        fx.exec(
            "INSERT INTO ORDERH (OrderPID, OrderDate, OPDate, POSID) VALUES "
            "('A1-1', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'WS01'), "
            "('A1-2', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'WS02')");
        fx.exec(
            "INSERT INTO ORDERI (OrderPID, OrderDate, OPDate, ItemType, Amt) VALUES "
            "('A1-1', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'NT', 30), "
            "('A1-1', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'NT', NULL), "
            "('A1-1', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'S1', 500), "
            "('A1-2', '2024/03/01 00:00:00', '2024/03/01 00:00:00', 'NT', NULL)");
        fx.exec("COMMIT");

        const std::vector<DayGroup> g = ReadDayGroups(QDate(2024, 3, 1), QDate(2024, 3, 2));
        QStringList rows;
        for (const DayGroup& x : g)
            rows << QStringList{x.posID, x.opDate, x.minNo, x.maxNo, QString::number(x.gross)}.join(',');
        QCOMPARE(rows, (QStringList{",2024/03/02,,,9", "WS01,2024/03/01,XY00000001,XY00000005,1500",
                                    "WS01,2024/03/02,XY00000006,XY00000008,12", "WS09,2024/03/02,,,0"}));

        DbPeriodSource src;
        // "X" and "x" are voids, NULL is not; by issue date the after-midnight invoice is not in d1.
        const DayVoids v = src.voids(d1, "WS01", DayColumn::OPDate);
        QCOMPARE(v.count, 2);
        QCOMPARE(v.amount, 500.0);
        QCOMPARE(v.list, QString("XY00000002.XY00000003."));
        QCOMPARE(src.voids(d2, "WS01", DayColumn::OPDate).amount, 12.0);  // "12 x" reads 12
        QCOMPARE(src.taxFree(d1, "WS01"), 30.0);
        QCOMPARE(src.taxFree(d1, "WS02"), 0.0);  // only NULL amounts
        QCOMPARE(src.taxFree(d2, "WS01"), 0.0);  // no row
        QCOMPARE(src.invoiceCount(d1, "WS01", DayColumn::OPDate), 5);
        QCOMPARE(src.invoiceCount(d1, "WS01", DayColumn::InvDate), 4);
        QCOMPARE(src.invoiceCount(d2, "WS01", DayColumn::InvDate), 3);
        QCOMPARE(src.orderedNumbers(d2, "WS01", DayColumn::InvDate),
                 (QStringList{"XY00000005", "XY00000006", "XY00000008"}));
        QVERIFY(src.duplicates(d1, "WS01", DayColumn::OPDate).empty());

        // The KTV and entertainment-tax variations of the day-group query.
        DayGroupQuery q;
        q.withSCharge = true;
        q.validOnly = true;
        q.onlyPOSID = "WS01";
        const std::vector<DayGroup> valid = ReadDayGroups(QDate(2024, 3, 1), QDate(2024, 3, 1), q);
        QCOMPARE(valid.size(), size_t(1));
        QCOMPARE(valid[0].gross, 600.0);  // 100 and 500; the NULL mark is not '' either
    }

    // A register stored as "A" on some invoices and "A " on others is one register: one group a
    // day, its numbers and sums over both spellings, ordered as "A" (before "A\t", which the
    // stored order puts between them; a tab is no blank to drop). The invoices are grouped in the
    // order of an index, not sorted: only the few groups are.
    void dayGroupsOfARegisterStoredWithBlanks() {
        InvoiceFixture fx;
        const QString d1 = "2024/03/01", d2 = "2024/03/02";
        fx.exec("BEGIN");
        fx.invoice({.invNo = "XY00000002", .opDate = d1, .posID = "A", .invAmt = 100, .sCharge = 10});
        fx.invoice({.invNo = "XY00000001", .opDate = d1, .posID = "A ", .invAmt = 20, .sCharge = 2});
        fx.invoice({.invNo = "XY00000005", .opDate = d1, .posID = "A ", .invAmt = 1000, .sCharge = 100});
        fx.invoice({.invNo = "XY00000006", .opDate = d1, .posID = "A  ", .invAmt = 9, .delMark = "X"});
        fx.invoice({.invNo = "XY00000003", .opDate = d1, .posID = "A\t", .invAmt = 7});
        fx.invoice({.invNo = "XY00000009", .opDate = d2, .posID = "A  ", .invAmt = 5});
        fx.invoice({.invNo = "XY00000004", .opDate = d1, .posID = "B", .invAmt = 50});
        fx.exec("COMMIT");

        const auto rows = [](const DayGroupQuery& q) {
            QStringList out;
            for (const DayGroup& g : ReadDayGroups(QDate(2024, 3, 1), QDate(2024, 3, 2), q))
                out << g.posID + ',' + g.opDate + ',' + g.minNo + ',' + g.maxNo + ',' +
                           QString::number(g.gross) + ',' + QString::number(g.sCharge);
            return out;
        };
        QCOMPARE(rows({}),
                 (QStringList{
                     "A,2024/03/01,XY00000001,XY00000006,1129,0", "A,2024/03/02,XY00000009,XY00000009,5,0",
                     "A\t,2024/03/01,XY00000003,XY00000003,7,0", "B,2024/03/01,XY00000004,XY00000004,50,0"}));
        DayGroupQuery valid;
        valid.withSCharge = valid.validOnly = true;
        QCOMPARE(rows(valid),
                 (QStringList{
                     "A,2024/03/01,XY00000001,XY00000005,1120,112", "A,2024/03/02,XY00000009,XY00000009,5,0",
                     "A\t,2024/03/01,XY00000003,XY00000003,7,0", "B,2024/03/01,XY00000004,XY00000004,50,0"}));
        const DayGroupQuery registerA{.onlyPOSID = "A"};
        QCOMPARE(rows(registerA), (QStringList{"A,2024/03/01,XY00000001,XY00000006,1129,0",
                                               "A,2024/03/02,XY00000009,XY00000009,5,0"}));

        for (const DayGroupQuery& q : {DayGroupQuery{}, valid, registerA}) {
            QSqlQuery p =
                basADODB::Exec("EXPLAIN QUERY PLAN " + DayGroupSql(QDate(2024, 3, 1), QDate(2024, 3, 2), q));
            QList<std::pair<int, QString>> plan;  // parent and detail
            while (p.next()) plan.append({p.value(1).toInt(), p.value(3).toString()});
            QStringList text;
            for (const auto& [parent, detail] : plan) text << QString::number(parent) + " " + detail;
            const auto search = std::find_if(plan.begin(), plan.end(), [](const auto& row) {
                return row.second.startsWith("SEARCH INVOICE USING") && row.second.contains("INDEX");
            });
            QVERIFY2(search != plan.end(), qPrintable(text.join('\n')));
            for (const auto& [parent, detail] : plan)
                QVERIFY2(parent != search->first || !detail.contains("TEMP B-TREE"),
                         qPrintable(text.join('\n')));
        }
    }

    // The per-day queries find the register's invoices of the day by an index on the register, as
    // compared, and the day (not the day's invoices of every register).
    void aRegistersDayIsFoundByItsIndex() {
        InvoiceFixture fx;
        const QString day = "2024/03/01", posID = "WS01";
        const auto plan = [](const QString& sql) {
            QSqlQuery q = basADODB::Exec("EXPLAIN QUERY PLAN " + sql);
            QStringList rows;
            while (q.next()) rows << q.value(3).toString();
            return rows.join('\n');
        };
        for (const DayColumn c : {DayColumn::OPDate, DayColumn::InvDate}) {
            // the index on the register without its blanks (an expression to the plan) and the day
            const QString index = "(<expr>=? AND " + DayColumnName(c) + "=?)";
            QStringList sqls{DbPeriodSource::VoidsSql(day, posID, c), DbPeriodSource::CountSql(day, posID, c),
                             DbPeriodSource::NumbersSql(day, posID, c)};
            if (c == DayColumn::OPDate) sqls << DbPeriodSource::DuplicatesSql(day, posID, c);
            for (const QString& sql : sqls) {
                const QString p = plan(sql);
                QVERIFY2(p.contains("INVOICE USING") && p.contains(index), qPrintable(sql + "\n" + p));
            }
        }
    }

    // The day's tax-free sum reads the day's tax-free items by their index on day and type (few
    // or none, however many the store sold on other days) and each item's order head by day and
    // order, whatever blanks the store keeps behind an order, register or type.
    void taxFreeSumByTheDaysTaxFreeItems() {
        InvoiceFixture fx;
        taxFreeDay(fx);
        QCOMPARE(DbPeriodSource().taxFree("2024/03/01", "WS01"), 60.0);
        QSqlQuery q =
            basADODB::Exec("EXPLAIN QUERY PLAN " + DbPeriodSource::TaxFreeSql("2024/03/01", "WS01"));
        QStringList plan;
        while (q.next()) plan << q.value(3).toString();
        QCOMPARE(plan.size(), 2);
        QVERIFY2(plan[0].contains("USING INDEX IX_ORDERI_5 (OPDate=? AND ItemType>? AND ItemType<?)"),
                 qPrintable(plan.join('\n')));
        QVERIFY2(plan[1].contains("USING INDEX IX_ORDERH_2 (OPDate=? AND OrderPID>? AND OrderPID<?)"),
                 qPrintable(plan.join('\n')));
    }

    // The same sum on any store file: with or without the schema's order indexes (a LocalDB file
    // of the store's own has none), with or without ANALYZE's statistics, whatever plan SQLite
    // then takes for the join of the items with their heads.
    void taxFreeSumWhateverTheFile_data() { testsupport::FileShapeRows(); }
    void taxFreeSumWhateverTheFile() {
        QFETCH(bool, indexes);
        QFETCH(bool, analyzed);
        InvoiceFixture fx;
        taxFreeDay(fx);
        testsupport::ShapeFile(indexes, analyzed, {"ORDERH", "ORDERI"});
        QCOMPARE(DbPeriodSource().taxFree("2024/03/01", "WS01"), 60.0);
    }

    void duplicatesOnTheDatabase() {
        InvoiceFixture fx;
        fx.invoice({.invNo = "XY00000003", .opDate = "2024/03/01", .invAmt = 1})
            .invoice({.invNo = "XY00000003", .opDate = "2024/03/01", .invAmt = 1})
            .invoice({.invNo = "XY00000004", .opDate = "2024/03/01", .invAmt = 1});
        DbPeriodSource src;
        const std::vector<DuplicateNo> d = src.duplicates("2024/03/01", "WS01", DayColumn::OPDate);
        QCOMPARE(d.size(), size_t(1));
        QCOMPARE(d[0].invNo, QString("XY00000003"));
        QCOMPARE(d[0].count, 2);
    }

    void closedConnectionRaises() {
        InvoiceFixture fx;
        basADODB::CloseLocalDB();
        QVERIFY_THROWS_EXCEPTION(RunError, ReadDayGroups(QDate(2024, 3, 1), QDate(2024, 3, 2)));
    }
};

QTEST_MAIN(tst_PeriodCore)
#include "tst_PeriodCore.moc"
