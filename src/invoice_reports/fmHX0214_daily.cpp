// fmHX0214: the reports of the daily page — the detailed invoice list, the card-paid and KTV
// daily lists — and the handlers of the page's report buttons.
#include "invoice_reports/fmHX0214.h"

namespace invoice_reports {

// The daily page's report buttons are connected here, once, by the frame.
void fmHX0214::InitDailyReports() {}

// The detailed invoice list of the invoices issued on pvOPDate, or from pvOPDate to pvDateE.
void fmHX0214::PrintINVDetail(const QVariant&, const QVariant&) {}

// The card-paid invoice list of the invoices issued on pvOPDate.
void fmHX0214::PrintInvList(const QVariant&) {}

// The KTV daily list of business date pvOPDate.
void fmHX0214::PrintKTVdetail(const QVariant&) {}

}  // namespace invoice_reports
