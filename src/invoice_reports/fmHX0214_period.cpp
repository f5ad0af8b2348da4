// fmHX0214: the reports of the period page (monthly lists, filing statement, card-type summary)
// and the handlers of the page's report buttons.
#include "invoice_reports/fmHX0214.h"

namespace invoice_reports {

// The period page's report buttons are connected here, once, by the frame.
void fmHX0214::InitPeriodReports() {}

// The filing statement of the register invoices of the period.
void fmHX0214::PrintMonthRPT(const QVariant&, const QVariant&) {}

// The monthly invoice list of the period.
void fmHX0214::PrintMonthList(const QVariant&, const QVariant&) {}

// The monthly invoice list of a KTV store.
void fmHX0214::PrintKTVMonthList(const QVariant&, const QVariant&) {}

// The card-type summary of the period.
void fmHX0214::PrintCardTypeSum(const QVariant&, const QVariant&) {}

}  // namespace invoice_reports
