#pragma once
// The three-part summaries by register: for each register (POSID) of a selection of invoices,
// its smallest and largest number, the sales and tax of its business invoices (a buyer's number
// set) and of its consumer invoices (none), the totals and the counts, void invoices apart.
//
// Two reports print it: the period summary of the period page (a decorated preview, shown
// without waiting) and the number-range summary of the range page (the bill printer, a plain
// preview shown modally). They share the figures and the queries' shape; each keeps its own
// selection, head and layout.
//
// Business tax is taken per invoice, consumer tax on the register's total, both as
// Int(A / 1.05 × 0.05 + 0.5) in doubles in that order. This is not the three-part split of the
// detail lists (SplitInvAmt), which rounds the net amount halves to even.
#include <QString>
#include <QVariant>
#include <vector>

#include "base/Amounts.h"

namespace platform {
class PrintControl;
}

namespace invoice_reports {

struct RangeHead;
struct SellerBlock;

// One valid invoice as the summary reads it: the buyer's number as a store text (NULL as "",
// trailing blanks dropped) and the amount (the number its text begins with; NULL reads 0).
struct RegisterInvoice {
    QString bNo;
    double amount = 0;
};

// The eight figures of one register's valid invoices.
struct RegisterSums {
    double businessAmount = 0, businessSales = 0, businessTax = 0;
    int businessCount = 0;
    double consumerAmount = 0, consumerSales = 0, consumerTax = 0;
    int consumerCount = 0;
};

// The tax of an amount with the 5 % tax included: Int(amount / 1.05 × 0.05 + 0.5).
double IncludedTax(double amount);

// The sums over a register's valid invoices in the order given.
RegisterSums SumRegisterInvoices(const std::vector<RegisterInvoice>& invoices);

// One register's block of a summary.
struct RegisterSummary {
    QString posID, first, last;  // the register and its smallest and largest number (voids in)
    RegisterSums sums;
    int voidCount = 0;
    double totalSales() const { return basBase::SumAmt(sums.businessSales, sums.consumerSales); }
    double totalTax() const { return basBase::SumAmt(sums.businessTax, sums.consumerTax); }
    double totalAmount() const { return basBase::SumAmt(sums.businessAmount, sums.consumerAmount); }
};

// Which invoices a summary covers, as conditions of statements on gCNT: registers picks the
// registers and their smallest and largest numbers; invoices picks each register's valid and
// void invoices (the register's own condition is added to it).
struct SummarySelection {
    QString registers;
    QString invoices;
    // the indexes that find them: a period's days, or a range's numbers (basADODB::IndexedBy)
    QString registersIndex, invoicesIndex;
};
// The period b to e by operating day (the open day, OPDate NULL, never in it), for both.
SummarySelection PeriodSelection(const QVariant& b, const QVariant& e);
// The numbers start to end as text (quoted, so trimmed); the registers only from the invoices
// issued on or after 2000/01/01 00:00:00, the invoices of each register whatever their date.
SummarySelection RangeSelection(const QString& start, const QString& end);

// The registers of the selection in POSID order, each with its sums (valid: DelMark <> 'X') and
// its void count (DelMark = 'X'); a NULL mark is neither. Runs on gCNT; a failed query raises.
std::vector<RegisterSummary> ReadRegisterSummaries(const SummarySelection& selection);

// The period summary from the start of the document to its end (the preview not shown): the
// title, the period as the boxes' texts, the seller block, one block per register.
void LayOutPeriodSummary(platform::PrintControl& vsp, const QString& dateB, const QString& dateE,
                         const SellerBlock& seller, const std::vector<RegisterSummary>& registers);
// The number-range summary on the bill printer, from the page set-up to the end of the
// document: title, store name, seller block, the range, one block per register.
void LayOutRangeSummary(platform::PrintControl& vsp, const RangeHead& head,
                        const std::vector<RegisterSummary>& registers);

}  // namespace invoice_reports
