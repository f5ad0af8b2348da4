#pragma once
// What the one-store pages ask a store for: the day a page asks about, the month around it, the
// statements of the pages' requests, and the headings of their grids (the column orders that the
// sums, the reports and the exports read).
#include <QDate>
#include <QString>
#include <optional>
#include <utility>

namespace pages {

// ---- headings of the page grids (the grid's format string: headings joined by "|")
extern const QString kChecksHeadings;      // fg1, 21 columns
extern const QString kMonthHeadings;       // fg3, 17 columns
extern const QString kInvoiceHeadings;     // fgINV, 13 columns
extern const QString kStockHeadings;       // fgMATRPT, 12 headings over 13 columns
extern const QString kProductionHeadings;  // fgProdRPT, 15 columns
extern const QString kGroupHeadings;       // fgGroup
extern const QString kUserHeadings;        // fgUser

// ---- the day of a request (read from its text by basBase::QueryDate)
// The first and the last day of the day's month.
std::pair<QDate, QDate> MonthRange(const QDate& day);

// ---- statements (dates as the logged-in store quotes them)
QString ChecksSql(const QDate& day);                              // page 3: OCHECK of the day
QString PayTypeNamesSql();                                        // page 5: the pay-type names
QString MonthClosingsSql(const QDate& first, const QDate& last);  // page 5: M_Check of the month
QString InvoicesSql(const QDate& day);                            // page 6: INVOICE of the day
QString StockSql(const QDate& day);                               // page 7: MATRPT of the day
QString ProductionSql(const QDate& day);                          // page 8: PRODRPT of the day

}  // namespace pages
