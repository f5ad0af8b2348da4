#pragma once
// The daily page's tools beside its lists: the one-day summary on the bill printer (full and
// short), the KTV export's rows and the invoice-number lookup's statement. Each reads INVOICE on
// gCNT under the business-date rule (InvoiceRules.h).
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "base/TextForms.h"
#include "invoice_reports/DailyLists.h"

namespace platform {
class Grid;
class PrintControl;
}  // namespace platform

namespace invoice_reports {

// ---- the one-day summary
struct DaySummary {
    QString count = QStringLiteral("0");  // CountInv as text
    QString minNo, maxNo;                 // the lowest and highest valid number ("" for NULL)
    double total = 0;                     // SumInvAmt as the number its text begins with
    QStringList voids;                    // the void numbers, as the database returns them
};
// The aggregate over the valid invoices of business date d.
QString DaySummarySql(const QString& d);
// Every column of the void invoices of business date d (no order).
QString DayVoidsSql(const QString& d);
// Runs the summary query (and, withVoids, the voids query) into s. False when the summary query
// gives no row.
bool ReadDaySummary(const QString& d, bool withVoids, DaySummary& s);
// "AA00000001-00000009": the lowest number whole, the highest from its third character.
QString SummaryRange(const DaySummary& s);
// Lays the summary out as one document on vsp: left margin 500, top 700, bold 12 points, the title
// centred, each line a paragraph with its space after. The short form leaves out the count and
// the voids and closes with the printing time in 9 points, 200 twips lower.
void LayDaySummary(platform::PrintControl& vsp, const DaySummary& s, const QString& d, bool shortForm,
                   const QDateTime& printed);

// ---- the KTV export
// The heading format of fglist: nine headings, the tenth column unnamed.
QString KtvExportHeadings();
// The invoices of the business day in number order.
basADODB::TextOrderedRead KtvExportRead(const QString& d);
// The ten cells of one invoice: number, buyer, bill, meal fee, room fee, tax, amount (amount
// format, each distinct amount's text made once in texts), void mark, card note, and an empty
// tenth cell.
QStringList KtvExportCells(const InvoiceRecord& r, basBase::AmountTexts& texts);
// fglist: the heading row, ten columns, then one row per invoice of business date d, each filled
// cell by cell (a Tab in a cell stays in it).
void FillKtvExport(platform::Grid& g, const QString& d);

// ---- the invoice-number lookup
// The invoices whose number begins with the typed text, ten columns, by number.
QString InvNoLookupSql(const QString& typed);
QString InvNoLookupHeadings();

}  // namespace invoice_reports
