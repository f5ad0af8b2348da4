// fmHX0214: the reports of the invoice-number-range page and the handlers of its buttons.
#include "invoice_reports/fmHX0214.h"

namespace invoice_reports {

// The range page's buttons are connected here, once, by the frame.
void fmHX0214::InitRangeReports() {}

// The old-format three-part list of the number range.
void fmHX0214::Inv3Lmonth() {}

}  // namespace invoice_reports
