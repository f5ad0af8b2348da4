#pragma once
// The detailed invoice list as the main form's service: the invoice report form's single
// instance, created (and loaded) on first use, prints it.
#include "console/fmKWEN_services.h"

namespace invoice_reports {

class DetailedListService : public console::DetailedInvoiceList {
  public:
    void PrintINVDetail(const QString& day, const QString& dateE = QString()) override;
};

}  // namespace invoice_reports
