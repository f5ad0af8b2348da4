#pragma once
// The monthly invoice reports of the period page built on the period core (PeriodCore.h):
//
//   filing statement        LayOutFilingStatement  plain preview, its five-column comma copy;
//                                                  a page per register, seller and blank invoices
//   monthly invoice list    LayOutMonthList        decorated preview; a page per register
//   list on the bill printer LayOutBillMonthList   the bill printer's roll; blocks one after the
//                                                  other, seller block, void rows
//
// Each lays out a whole document (started and ended) from the period's day groups and a source
// of the per-day figures; the form's handlers read the day groups on gCNT and show the preview.
#include <QDate>
#include <QString>
#include <array>
#include <vector>

#include "invoice_reports/PeriodCore.h"
#include "invoice_reports/RangeReports.h"

class PreviewForm;

namespace platform {
class PrintControl;
}

namespace invoice_reports {

// What every one of them needs besides the day groups.
struct PeriodHead {
    QDate b, e;
    bool taxFreeLine = false;  // the store setting gvTaxFreeLine is "Y"
};

// The blank invoices of the settings page, as typed.
struct BlankInvoices {
    QString first, last;
    bool shown() const { return !first.isEmpty() && !last.isEmpty(); }
    // The eight-digit value of the last less that of the first, plus 1.
    double count() const;
    // Their one-row table: "空白發票", first " - " last (cell texts of seps), "張數", the count.
    QString row(const QString& seps) const;
};
extern const QString kBlankInvoicesFormat;  // "^2000#^3400#^1000#>800;"

// The totals that close a register block of the filing statement, the list on the bill printer
// and the entertainment-tax form: 開立張數, 作廢張數, 實際開立 and the register's 總金額 (its
// taxable amount; posID a cell text of seps).
struct BlockTotal {
    QString caption, value;
};
std::array<BlockTotal, 4> BlockTotals(const QString& posID, const PeriodSums& s, const QString& seps);
// Adds them as one-row tables of format, the three counts after two blanks.
void AddBlockTotals(platform::PrintControl& vsp, const QString& format,
                    const std::array<BlockTotal, 4>& totals);

// The options of each report's range text and per-day queries.
WalkOptions FilingStatementOptions();
WalkOptions MonthListOptions();
WalkOptions BillMonthListOptions();

// The statement on a plain preview after ResetPage(5): every line also one row of its comma copy.
void LayOutFilingStatement(PreviewForm& form, const PeriodHead& head, const SellerBlock& seller,
                           const BlankInvoices& blanks, const std::vector<DayGroup>& groups,
                           PeriodSource& src);
// The list on a decorated preview (its title and program code are the caller's).
void LayOutMonthList(platform::PrintControl& vsp, const PeriodHead& head, const std::vector<DayGroup>& groups,
                     PeriodSource& src);
// The list on the bill printer's print control.
void LayOutBillMonthList(platform::PrintControl& vsp, const PeriodHead& head, const SellerBlock& seller,
                         const std::vector<DayGroup>& groups, PeriodSource& src);

}  // namespace invoice_reports
