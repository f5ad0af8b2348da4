#pragma once
// The core the monthly invoice reports of the period page share: the invoices of a period
// grouped by register and operating day (day groups), the figures read for each day group, the
// text of a day's invoice-number range, the day table, and the walk over the day groups in
// register blocks with block and grand sums.
//
// The per-day figures and the range text come from a PeriodSource: DbPeriodSource runs the
// queries on gCNT (each built in gvSQL); a test hands in its own. MakeRangeText and
// WalkRegisterBlocks read nothing else, so they can be checked without a database.
//
//   std::vector<DayGroup> groups = ReadDayGroups(b, e);
//   DbPeriodSource src;
//   MyReport report;                        // a PeriodMember: heading, rows, totals, closing
//   WalkRegisterBlocks(groups, options, src, report);
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>
#include <vector>

namespace platform {
class PrintControl;
}

namespace invoice_reports {

// The column that says which invoices belong to a day in the per-day queries: the operating
// day or the issue date.
enum class DayColumn { OPDate, InvDate };
QString DayColumnName(DayColumn c);

// ---- day groups
// What a report adds to the day-group query.
struct DayGroupQuery {
    bool withSCharge = false;  // the column Sum(SCharge) named SumSCharge
    bool validOnly = false;    // only rows whose DelMark is the empty text
    QString onlyPOSID;         // only this register ("" for every register)
};

// One register on one operating day. Missing values read as "" and 0.
struct DayGroup {
    QString posID;
    QString opDate;  // "YYYY/MM/DD"
    QString minNo, maxNo;
    double gross = 0;    // SumInvAmt: the number its text begins with
    double sCharge = 0;  // SumSCharge, when the query selected it
    // The day of the month, two digits (the last two characters of opDate).
    QString dayText() const { return opDate.right(2); }
    // The track of the day's first number.
    QString track() const { return minNo.left(2); }
};

// The invoices with OPDate from b to e (OPDate not NULL), grouped by POSID and OPDate and
// ordered by both; registers grouped and ordered as the store's server compares texts (a register
// stored with trailing blanks on some invoices is one register).
QString DayGroupSql(const QVariant& b, const QVariant& e, const DayGroupQuery& q = {});
// Runs the query in gvSQL on gCNT.
std::vector<DayGroup> ReadDayGroups(const QVariant& b, const QVariant& e, const DayGroupQuery& q = {});

// ---- the source of the per-day figures
struct DayVoids {
    int count = 0;
    double amount = 0;
    QString list;  // each number followed by ".", in the order read
};
struct DuplicateNo {
    QString invNo;
    int count = 0;
};

// Each query selects the register's invoices of one day (day "YYYY/MM/DD") by a day column.
class PeriodSource {
  public:
    virtual ~PeriodSource() = default;
    // The void invoices (DelMark not empty; NULL is no void).
    virtual DayVoids voids(const QString& day, const QString& posID, DayColumn c) = 0;
    // Sum of Amt of the NT items of the register's orders of that operating day (0 when none).
    virtual double taxFree(const QString& day, const QString& posID) = 0;
    // The number of invoices, void ones included.
    virtual int invoiceCount(const QString& day, const QString& posID, DayColumn c) = 0;
    // The invoice numbers, void ones included, in number order.
    virtual QStringList orderedNumbers(const QString& day, const QString& posID, DayColumn c) = 0;
    // The numbers that occur more than once, with their counts.
    virtual std::vector<DuplicateNo> duplicates(const QString& day, const QString& posID, DayColumn c) = 0;
};

// The queries on gCNT, each built in gvSQL.
class DbPeriodSource : public PeriodSource {
  public:
    DayVoids voids(const QString& day, const QString& posID, DayColumn c) override;
    double taxFree(const QString& day, const QString& posID) override;
    int invoiceCount(const QString& day, const QString& posID, DayColumn c) override;
    QStringList orderedNumbers(const QString& day, const QString& posID, DayColumn c) override;
    std::vector<DuplicateNo> duplicates(const QString& day, const QString& posID, DayColumn c) override;

    static QString VoidsSql(const QString& day, const QString& posID, DayColumn c);
    static QString TaxFreeSql(const QString& day, const QString& posID);
    static QString CountSql(const QString& day, const QString& posID, DayColumn c);
    static QString NumbersSql(const QString& day, const QString& posID, DayColumn c);
    static QString DuplicatesSql(const QString& day, const QString& posID, DayColumn c);
};

// ---- the range text
struct RangeOptions {
    int suffixStart = 3;          // S: the suffix of a number is its characters S to 10
    bool gapRuns = true;          // one line per unbroken run of numbers
    bool duplicateMarks = false;  // a "重號:" line for each number issued twice or more
    DayColumn column = DayColumn::OPDate;
};

// The eight-digit value of a number (characters 3 to 10, the number they begin with).
double InvNoValue(const QString& invNo);
// The suffix of a number: characters S to 10.
QString InvNoSuffix(const QString& invNo, int suffixStart);

// The range text of one day group: first & "-" & suffix of last. With gap runs, the day's
// ordered numbers are read by the day column and, when they are not the one unbroken run from
// first to last (a neighbour not exactly one apart: a gap or a number read twice; or the first or
// last read not the day group's, as when the group is by operating day and the numbers by issue
// date), the text is one line per run of the numbers read (CR LF between lines); with no number
// read the single line stays. With duplicate marks, a line "重號:" number "X" count "!!" for each
// number issued more than once.
QString MakeRangeText(const QString& first, const QString& last, const QString& day, const QString& posID,
                      const RangeOptions& options, PeriodSource& src);

// ---- the figures of one day group
struct DayFigures {
    int voidCount = 0;
    double voidAmount = 0;
    QString voidList;
    double taxFree = 0;
    int invoiceCount = 0;
    double taxable = 0;  // gross − void amount − tax-free amount
    QString rangeText;
};

// Which per-day queries a report runs (the range text is always made).
struct FigureQueries {
    bool voids = true;
    bool taxFree = true;
    bool count = true;
    // With the issue date as day column: the void amount taken off the day group's gross is that
    // of the voids of its operating day (the voids the gross holds), read by a second void query;
    // the void count and list stay by issue date.
    bool voidAmountByOPDate = false;
};

// The per-day queries in their order (voids, the operating day's void amount when asked for,
// tax-free, count), the taxable amount and the range text.
DayFigures ReadDayFigures(const DayGroup& g, const RangeOptions& options, PeriodSource& src,
                          const FigureQueries& which = {});

// ---- the day table of the filing statement and the monthly list ("#" and ";" separators)
extern const QString kDayTableFormat;  // "^550#^2600#>750#>1200#<5450;"
extern const QString kDayTableHeadings;  // "日#開立發票起迄號碼#免稅#應稅金額#     誤開發票作廢號碼;"
// One day's row: day, range text, tax-free (plain number), taxable (amount format), void list;
// the store texts as cells of the separators seps.
QString DayTableRow(const DayGroup& g, const DayFigures& f, const QString& seps = QStringLiteral("#;"));

// The void list of a day as the last column of a table of that format prints it in the current
// font of vsp: the numbers, each with its ".", laid out by the print control's list layout
// (listCell), so that a line breaks only between two numbers.
QString VoidListCell(const QString& list, platform::PrintControl& vsp, const QString& format);
// The figures of a day as a table of that format prints them: its void list laid out by
// VoidListCell.
DayFigures WithVoidListCell(const DayFigures& f, platform::PrintControl& vsp, const QString& format);

// The day table of one register's block (the void numbers in its last column), laid out when
// the block's days are all known: a day's figure that would not read in its column takes room
// from the void numbers for the whole block and its heading (PrintControl::figureRoom), and each
// day's void numbers are laid out for the column they then have. In the print control's settings
// at layOut. No row passes the page's bottom margin: a row the room left cannot hold goes on to
// the next page, under the block's head and the column headings written again there; a row that
// even a page under them cannot hold is continued over pages, its lines of numbers cut between
// two lines, each piece with its day (its figures only in the first).
class DayTableBlock {
  public:
    // A day's row in a table of the separators "#;" ("...;").
    using RowText = std::function<QString(const DayGroup&, const DayFigures&)>;
    DayTableBlock(platform::PrintControl& vsp, const QString& format, const QString& headings, RowText row);
    // A new block, no day yet, under its head, which head writes (the lines above its table: the
    // period and the register), and again at the top of each page the block goes on to.
    void open(std::function<void()> head = {});
    void add(const DayGroup& g, const DayFigures& f);
    // The heading and the days' rows, then the rows of tail ("...;" each) continuing the table.
    void layOut(const QString& tail = QString());

  private:
    // One row of the table in format: on this page, on the next, or continued over pages.
    void placeRow(const QString& format, const QString& row);
    // The next page with the block's head and the column headings.
    void nextPage(const QString& format);

    platform::PrintControl& m_vsp;
    QString m_format, m_headings;
    RowText m_row;
    std::function<void()> m_head;
    std::vector<std::pair<DayGroup, DayFigures>> m_days;
    double m_headHeight = 0;  // of the head as written at open
    bool m_pageTop = false;   // no row yet under the column headings written at a page's top
};

// ---- register blocks
// The sums a walk keeps; a report prints the ones it needs.
struct PeriodSums {
    int issued = 0;  // invoice counts, voids included
    int voids = 0;
    double gross = 0, voidAmount = 0, taxFree = 0, taxable = 0, sCharge = 0;
    void add(const DayGroup& g, const DayFigures& f);
};

// What a report prints at each step of the walk.
class PeriodMember {
  public:
    virtual ~PeriodMember() = default;
    // A block opens at the first day group of a register (the block sums are 0).
    virtual void openBlock(const DayGroup& first) = 0;
    // One day group, before its figures are added to the sums.
    virtual void dayRow(const DayGroup& g, const DayFigures& f) = 0;
    // A block closes: last is true for the block closed after the last day group.
    virtual void closeBlock(const QString& posID, const PeriodSums& block, bool last) = 0;
    // After everything (also when no block was opened).
    virtual void closing(const PeriodSums& grand) = 0;
};

struct WalkOptions {
    RangeOptions range;
    FigureQueries queries;
};

// Walks the day groups in order: a change of register closes the open block and opens another;
// each day group gets its figures (from src), its row, and is added to the block and grand sums;
// the last block is closed, then the closing. Returns the grand sums.
PeriodSums WalkRegisterBlocks(const std::vector<DayGroup>& groups, const WalkOptions& options,
                              PeriodSource& src, PeriodMember& member);

// ---- texts of the period
// "中華民國" year of b − 1911 ("00") "年" month of b "-" month of e "月".
QString TaiwanPeriodLine(const QDate& b, const QDate& e);
// The period's first and last day in the short date form: b " - " e (the reports' "日期: " line).
QString PeriodDatesText(const QVariant& b, const QVariant& e);
// A period argument as a day (a date, or a text that reads as one); an invalid date for none.
QDate PeriodDay(const QVariant& v);
// The two ends of the period a public operation is given, as days; the conversion error (a
// run-time error, type mismatch) when either is no date, before anything is read or shown.
std::pair<QDate, QDate> PeriodDays(const QVariant& b, const QVariant& e);

}  // namespace invoice_reports
