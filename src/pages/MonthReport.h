#pragma once
// The month revenue report "月營收金額報表" of the month page: the store line, one row per daily
// closing of fg3 under a yellow heading, and a totals row "合計", on a new decorated preview whose
// comma mirror holds the store line, the heading and the day rows. The report is a model built
// from the grid (row texts and sums) and its layout on the preview.
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

#include "pages/PageViews.h"

class PreviewForm;
class QObject;
class QPushButton;
namespace platform {
class Grid;
}

namespace pages {

struct MonthReport {
    std::vector<QStringList> rows;  // ten cells per closing, as the grid holds them
    QStringList totals;             // the totals row's ten cells
};

// The report's rows and totals from the closings of fg3 (rows 1 on).
MonthReport BuildMonthReport(const platform::Grid& fg3);

// Lays the report out as a whole document on the preview's print control, with the table
// separator "|;", and fills the preview's comma mirror.
void LayMonthReport(PreviewForm& preview, const MonthReport& report, const QString& storeName);

// Connects the month page's 列印 and save to their handlers for as long as context lives.
void ConnectMonthPage(QObject* context, const MonthView& page, QPushButton* cmdPrintDD,
                      QPushButton* cmdSaveMCheck);

// 列印 of the month page: the report of the closings fg3 shows now, on a new preview shown
// modeless.
void cmdPrintDD_Click(const MonthView& page);

}  // namespace pages
