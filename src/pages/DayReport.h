#pragma once
// The day revenue report "當日營收統計" of the checks page: one row per check of fg1 with a bold
// totals row, then the summary of the takings by kind of payment, on a new decorated preview.
// The report is a model built from the grid (row texts and sums) and its layout on the print
// control.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "console/PayTypes.h"
#include "pages/PageViews.h"

namespace platform {
class Grid;
class PrintControl;
}  // namespace platform

namespace pages {

struct DayReport {
    std::vector<QStringList> rows;     // nine cells per check, in grid order
    QStringList totals;                // the totals row's nine cells
    double cash = 0;                   // sum of the cash amounts
    std::array<double, 3> payTypes{};  // non-cash parts of pay types 1, 2 and 3
    double other = 0;                  // non-cash parts of any other pay type
    double settled = 0;                // sum of the settled amounts
};

// The report's rows and sums from the checks of fg1 (rows 1 on).
DayReport BuildDayReport(const platform::Grid& fg1);

// Lays the report out as a whole document: the processing date and the time, the check table
// and, 3000 twips above the bottom margin (on a new page when the table ends less than 4000
// twips above it), the summary with the pay-type captions.
void LayDayReport(platform::PrintControl& vsp, const DayReport& report, const QString& procDate,
                  const QString& time, const console::PayTypeCaptions& captions);

// The report of the checks fg1 shows now, on a new preview shown modeless.
void PrintCurDayRpt(const ChecksView& page);
// 列印 of the checks page; refused with the busy line while another operation holds the link.
void cmdPrint_Click(const ChecksView& page);

}  // namespace pages
