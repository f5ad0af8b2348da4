/*
 * Hands the main form's request to the invoice report form's single instance, turning an empty end
 * date into a null variant.
 */
#include "invoice_reports/DetailedListService.h"

#include "invoice_reports/fmHX0214.h"

namespace invoice_reports {

void DetailedListService::PrintINVDetail(const QString& day, const QString& dateE) {
    fmHX0214::instance().PrintINVDetail(day, dateE.isEmpty() ? QVariant() : QVariant(dateE));
}

}  // namespace invoice_reports
