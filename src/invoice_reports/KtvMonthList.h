#pragma once
// The monthly invoice list of a KTV store: for each register one row per operating day with the
// range of the day's valid invoice numbers, the day's takings split into a meal fee and a room
// fee (both net of the 5 % tax), the day's total and the numbers of the day's void invoices;
// then the register's sums, void count and total; the void count and total of the whole period
// close the list.
//
// The day groups hold valid invoices only (DelMark the empty text) with their room charges; the
// voids of a row are those issued (InvDate) on its operating day by its register.
//
//   std::vector<DayGroup> groups = ReadDayGroups(b, e, KtvMonthList::Query());
//   DbPeriodSource src;
//   KtvMonthList::LayOut(vsp, b, e, groups, src);   // from the start of the document to its end
#include <QDate>
#include <vector>

#include "invoice_reports/PeriodCore.h"

namespace platform {
class PrintControl;
}

namespace invoice_reports {

namespace KtvMonthList {

// The additions to the day-group query: the room-charge sum, valid invoices only.
DayGroupQuery Query();
// The per-day choices: the void query by issue date; no tax-free or count query; the range text
// first-last with the eight digits, no gap runs, no duplicate marks.
WalkOptions Walk();

// The heading of the day rows and their format.
extern const QString kFormat;  // "^550#^2600#>1100#>1100#>1220#<4200;"
extern const QString kHeadings;  // "日#開立發票起迄號碼#餐飲費#包廂費#總金額#     誤開發票作廢號碼;"

// One day's row: day, range text, meal fee and room fee (plain numbers), total (amount
// format), void list; store texts as cells of the separators seps.
QString DayRow(const DayGroup& g, const DayFigures& f, const QString& seps = QStringLiteral("#;"));

// The whole list on vsp, from starting the document to ending it (the preview's settings stand).
void LayOut(platform::PrintControl& vsp, const QDate& b, const QDate& e, const std::vector<DayGroup>& groups,
            PeriodSource& src);

}  // namespace KtvMonthList

}  // namespace invoice_reports
