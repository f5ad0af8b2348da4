#pragma once
// The month sheet of the calendar dialog, without any widget: which cell holds which day, how
// many week rows the month needs, its title, and the month steps of the arrow buttons.
#include <QDate>
#include <QString>
#include <array>

namespace dialogs::calendar {

// The calendar shows years 100 to 9999; other dates count as no date.
bool inRange(const QDate& d);

struct MonthLayout {
    QDate date;                  // the date the sheet was drawn for
    int days = 0;                // 28 to 31
    int firstCol = 0;            // column of the 1st: Sunday 0 ... Saturday 6
    int weekRows = 5;            // rows the heights are computed for: 6 when row 6 is used, else 5
    int selRow = 1, selCol = 0;  // the cell of the date's day
    // Day cells: rows 1 to 6, columns 0 to 6; " 1" to " 31", the empty text outside the month.
    std::array<std::array<QString, 7>, 7> cells;
    QString title;     // "2024年 3月"
    QString monthTag;  // "2024/03"
    QString dateText;  // "2024/03/05"
};

MonthLayout layoutMonth(const QDate& date);

// The date one or more calendar months away, keeping the day or taking the last day of a shorter
// month; an invalid date when the result leaves the calendar's years.
QDate stepMonth(const QDate& date, int months);

// A division of lengths in whole twips: both operands rounded to whole twips (halves to even),
// the quotient cut to a whole number.
int wholeTwipsDiv(double a, double b);

QString dateText(const QDate& d);         // "YYYY/MM/DD"
QDate readDateText(const QString& text);  // the reverse; invalid when it is no such text

}  // namespace dialogs::calendar
