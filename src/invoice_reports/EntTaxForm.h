#pragma once
// The entertainment-tax application form of a period ("免用娛樂票券代徵娛樂稅款申請表"): for the
// register WS01, one row per operating day with the invoice-number range, the number of
// invoices, the net sales and the entertainment-tax base; then the register's counts and amount,
// the tax at 5 % of the base total, a reward of 1 % of the tax, the amount due and the range of
// blank invoices.
//
// The net sales of a day subtract the amount of the voids of its operating day (the voids its
// gross holds); the void count, the void list and the invoice count are those of the issue date.
//
//   std::vector<DayGroup> groups = ReadDayGroups(b, e, EntTaxForm::Query());
//   DbPeriodSource src;
//   EntTaxForm::LayOut(vsp, input, groups, src);   // page set-up to end of document
#include <QDate>
#include <QString>
#include <vector>

#include "invoice_reports/PeriodCore.h"
#include "invoice_reports/PeriodReports.h"
#include "invoice_reports/RangeReports.h"

namespace platform {
class PrintControl;
}

namespace invoice_reports {

namespace EntTaxForm {

// The one register the form covers.
extern const QString kRegister;  // "WS01"

// The day-group query's addition: the register WS01 only.
DayGroupQuery Query();
// The per-day choices: voids, tax-free sales and count by issue date, the void amount by
// operating day; the range text first-last with the eight digits, no gap runs, no duplicate marks.
WalkOptions Walk();

// The tax base of a day's net sales: Int(net / (1 + 0.05 + 0.05) + 0.5).
double TaxBase(double netSales);

// What the form's tax lines show for a tax-base total.
struct TaxDue {
    double tax = 0;     // Int(0.05 × base total + 0.5)
    double reward = 0;  // Int(0.01 × tax + 0.5)
    double due = 0;     // tax − reward
};
TaxDue TaxDueOf(double taxBaseTotal);

// The day rows' heading and format.
extern const QString kFormat;  // ">600#^2600#>600#>1400#>1400#<4100;"
extern const QString kHeadings;  // "日#開立發票起迄號碼#張數#總銷售淨額#娛樂稅淨額#     誤開發票作廢號碼;"

// One day's row: day, range text, invoice count (plain), net sales and tax base (amount
// format), void list; store texts as cells of the separators seps.
QString DayRow(const DayGroup& g, const DayFigures& f, const QString& seps = QStringLiteral("#;"));

// What the form prints besides the day groups.
struct Input {
    QDate b, e;
    SellerBlock seller;
    BlankInvoices blanks;  // the settings page's boxes, as typed (not checked)
};

// The whole form on vsp: its page set-up, the document from start to end.
void LayOut(platform::PrintControl& vsp, const Input& in, const std::vector<DayGroup>& groups,
            PeriodSource& src);

}  // namespace EntTaxForm

}  // namespace invoice_reports
