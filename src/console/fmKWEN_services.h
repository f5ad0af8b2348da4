#pragma once
// Services the main form needs from the folders above it. The store result pages, the order
// window and the store administration implement them; the program's start wires them to the
// form before it is shown. A service that is not wired is simply not offered.
#include <QString>

class fmKWEN;

namespace console {

// The loads of the one-store pages, run by the page switch once the chosen store is logged in.
class StorePageLoads {
  public:
    virtual ~StorePageLoads() = default;
    // Runs the load of page newTab for the query date opDate. Returns false when the load has
    // ended the switch itself (the switch then skips its closing step).
    virtual bool LoadPage(fmKWEN& form, int newTab, const QString& opDate) = 0;
};

// The order-item window fmOrderI: the main form's set-up loads it once without showing it.
class OrderWindow {
  public:
    virtual ~OrderWindow() = default;
    virtual void Load() = 0;
};

// The management lock of the set-up page: its two buttons.
class ManagementLock {
  public:
    virtual ~ManagementLock() = default;
    virtual void cmdSet_Click(fmKWEN& form) = 0;
    virtual void cmdSetPWD_Click(fmKWEN& form) = 0;
};

// The operator listing of page 9: the page's load hands over to it once the store is logged in.
class OperatorListing {
  public:
    virtual ~OperatorListing() = default;
    virtual void cmdQryGroup_Click(fmKWEN& form) = 0;
};

// The detailed invoice list of the invoice report form: the invoices issued on a day, or from it
// to an end date.
class DetailedInvoiceList {
  public:
    virtual ~DetailedInvoiceList() = default;
    virtual void PrintINVDetail(const QString& day, const QString& dateE = QString()) = 0;
};

}  // namespace console
