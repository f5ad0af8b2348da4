/*
 * Turns a date into a widget-free month sheet and checks dates against the calendar's years.
 * layoutMonth counts the month's days, finds the weekday column of the 1st and fills the cells row
 * by row from row 1, noting the cell of the date's own day. stepMonth and readDateText pass their
 * results through inRange, so a date outside years 100 to 9999 comes back invalid. dateText and
 * readDateText share one text form, yyyy/MM/dd.
 */
#include "dialogs/CalendarMonth.h"

#include <cmath>

namespace dialogs::calendar {

bool inRange(const QDate& d) {
    return d.isValid() && d.year() >= 100 && d.year() <= 9999;
}

QString dateText(const QDate& d) {
    return d.toString(QStringLiteral("yyyy/MM/dd"));
}

QDate readDateText(const QString& text) {
    const QDate d = QDate::fromString(text.trimmed(), QStringLiteral("yyyy/MM/dd"));
    return inRange(d) ? d : QDate();
}

MonthLayout layoutMonth(const QDate& date) {
    MonthLayout m;
    m.date = date;
    const QDate first(date.year(), date.month(), 1);
    // The distance to the 1st of the next month, e.g. 29 for February 2024.
    m.days = first.daysTo(first.addMonths(1));
    // The modulo maps Sunday's 7 to 0 and leaves Monday to Saturday at 1 to 6; 1 March 2024, a
    // Friday (5), goes to column 5.
    m.firstCol = first.dayOfWeek() % 7;  // Qt counts Monday 1 ... Sunday 7
    // Column starts one before firstCol, so the first increment puts day 1 at firstCol; row 0 is
    // never written here.
    int row = 1, col = m.firstCol - 1;
    for (int n = 1; n <= m.days; ++n) {
        if (++col > 6) {
            col = 0;
            ++row;
        }
        if (n == date.day()) {
            m.selRow = row;
            m.selCol = col;
        }
        m.cells[row][col] = QStringLiteral(" ") + QString::number(n);
    }
    // A 28-day February starting on Sunday ends in row 4 but still counts as 5 rows; 31 days
    // starting Saturday reach row 6.
    m.weekRows = row == 6 ? 6 : 5;
    m.title = QString::number(date.year()) + QStringLiteral("年 ") + QString::number(date.month()) +
              QStringLiteral("月");
    m.monthTag = date.toString(QStringLiteral("yyyy/MM"));
    m.dateText = dateText(date);
    return m;
}

QDate stepMonth(const QDate& date, int months) {
    const QDate d = date.addMonths(months);
    return inRange(d) ? d : QDate();
}

int wholeTwipsDiv(double a, double b) {
    // With the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; a divisor that rounds to 0
    // yields 0 instead of dividing, and trunc cuts toward zero, so -7 / 2 gives -3.
    const double ra = std::nearbyint(a), rb = std::nearbyint(b);  // default rounding: halves to even
    if (rb == 0) return 0;
    return static_cast<int>(std::trunc(ra / rb));
}

}  // namespace dialogs::calendar
