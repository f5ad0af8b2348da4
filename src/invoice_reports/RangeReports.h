#pragma once
// The reports of a range of invoice numbers and the rules they share with the period reports.
//
// An invoice number is ten characters: the track, two capital letters "A" to "Z", and eight
// digits. Ranges compare numbers as text (both bounds included, ordered by number as text), so a
// range may cross tracks. A roll is 250 numbers: the first four characters are its prefix and
// the last six its running number.
//
// The reports are laid out from a source of invoices (the range query on gCNT, or a list in the
// tests) onto a print control; the form's buttons check the range, choose the printer, lay the
// list out and show the preview modally (fmHX0214_range.cpp).
//
//   detail list        LayOutDetailList     head with store and seller, one table, total, counts
//   fifty-row list     LayOutFiftyRowList   pages of 50 rows, each with its total line
//   old-format list    LayOutOldFormatList  blocks of 50 with block summaries, grand totals, feeds
//   tax-return list    LayOutTaxReturnList  the old-format blocks on A4 in two text columns, a
//                                           title and a filing block on every block page
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

#include "base/basADODB.h"

class QSqlQuery;
class frmVSPBlank;

namespace platform {
class PrintControl;
}

namespace invoice_reports {

// ---- invoice numbers
// The message of the first failure of the range check, start box first: a text that is not ten
// characters long, or whose first or second character is not "A" to "Z"; nullopt when both pass.
std::optional<QString> InvNoRangeMessage(const QString& start, const QString& end);

// The texts of the two number boxes.
struct RangeBoxes {
    QString start, end;
};
// The roll after the range shown: the start's prefix with the end's running number + 1, and
// that + 249. A running number past 999999 is written with seven digits (no carry into the
// prefix; the range check then refuses the eleven characters).
RangeBoxes FollowingRoll(const QString& start, const QString& end);
// The roll that begins with the first number issued since a date.
RangeBoxes RollFrom(const QString& firstInvNo);
// The first number issued on or after the day, read on gCNT; nullopt when none was.
std::optional<QString> FirstInvNoSince(const QDate& day);

// ---- the invoices of a range
// The read: every column of INVOICE with InvNo from start to end (quoted, so trimmed) and
// InvDate after 2000/01/01 00:00:00, ordered by InvNo.
basADODB::TextOrderedRead InvoiceRangeRead(const QString& start, const QString& end);

// One invoice as the range lists read it.
struct RangeInvoice {
    QString invNo, bNo;   // as text, NULL as ""
    double amount = 0;    // InvAmt: the number its text begins with; NULL and other texts read 0
    bool isVoid = false;  // DelMark "X"
};
// Gives the next invoice, false after the last.
using InvoiceSource = std::function<bool(RangeInvoice&)>;
// The invoices of the range, read on gCNT (InvoiceRangeRead) and given in number order.
InvoiceSource RangeSource(const QString& start, const QString& end);

// ---- the three-part split
struct InvSplit {
    double net = 0, tax = 0;
};
// A buyer's number that is not empty as a store text (IsThreePart): net = amount / 1.05 to the whole
// unit, halves to even, and tax the rest; otherwise tax 0 and net the amount.
InvSplit SplitInvAmt(double amount, const QVariant& bNo);

// ---- the seller block
struct SellerBlock {
    QString number, name, taxNo;  // InvHead1, InvHead0, InvTaxNo
};
// One value: with dropDot, one leading "." removed; then blanks trimmed at both ends.
QString SellerValue(const QString& raw, bool dropDot);
// The three parameters, each "" when getParamValue finds no value.
SellerBlock GetSellerBlock();
// How a report prints the block: the table format and the three captions (with their cell
// separator).
struct SellerStyle {
    QString format;
    QString captions[3];
};
extern const SellerStyle kSellerRange;        // the number-range lists
extern const SellerStyle kSellerBillMonth;    // the monthly list on the bill printer
extern const SellerStyle kSellerFiling;       // the filing statement and the tax application form
extern const SellerStyle kSellerRegisterSum;  // the three-part summary by register
// Three one-row tables without a heading, in the order number, name, tax number; the values as
// cell texts of the separators in force.
void PrintSellerBlock(platform::PrintControl& vsp, const SellerBlock& seller, const SellerStyle& style);
// The three bodies PrintSellerBlock adds, for the separators seps (a report's comma copy takes them too).
QStringList SellerBodies(const SellerBlock& seller, const SellerStyle& style, const QString& seps);

// ---- the bill printer
// A new plain preview printing on the store's bill printer; none (after the message) when that
// printer is not installed, the form then deleted unshown.
std::unique_ptr<frmVSPBlank> SelectBillPrinter();

// ---- the lists
// What the head of a list shows.
struct RangeHead {
    QString storeName;
    QString start, end;  // the texts of the number boxes
    SellerBlock seller;
};

// One row of the detail and fifty-row lists: a void invoice shows its amount and "作廢", any
// other its net ("#,##0") and its tax as a plain number.
QString DetailRow(const RangeInvoice& r, const QString& seps);
// One row of the old-format and tax-return lists: a three-part invoice shows its net and tax, a
// two-part one its amount and 0, a void one only its number and "作廢".
QString OldFormatRow(const RangeInvoice& r, const QString& seps);

// Walks the invoices in blocks of at most 50 rows (voids count): row for each invoice, then
// close(more) after the 50th row of a block and after the last row, more telling whether
// another invoice follows. No invoice: no call at all.
void ForEachBlock(const InvoiceSource& next, const std::function<void(const RangeInvoice&)>& row,
                  const std::function<void(bool more)>& close);

// The figures of one block of the old-format and tax-return lists (void amounts in none).
struct BlockFigures {
    int threeCount = 0, twoCount = 0, voids = 0;
    double threeSales = 0, threeTax = 0, twoSales = 0, twoTax = 0;
    void add(const RangeInvoice& r);
    BlockFigures& operator+=(const BlockFigures& o);
};

// Each list from page set-up to end of document (the document is ended, the preview not shown).
void LayOutDetailList(platform::PrintControl& vsp, const RangeHead& head, const InvoiceSource& next);
void LayOutFiftyRowList(platform::PrintControl& vsp, const RangeHead& head, const InvoiceSource& next);
void LayOutOldFormatList(platform::PrintControl& vsp, const RangeHead& head, const InvoiceSource& next);
// The title's Taiwan year and month are those of the period page's start date.
void LayOutTaxReturnList(platform::PrintControl& vsp, const RangeHead& head, const QDate& startDate,
                         const InvoiceSource& next);

// The title's second line: "中華民國" year "年" month "月份", the year counted from 1912.
QString TaxReturnPeriod(const QDate& d);

}  // namespace invoice_reports
