#pragma once
// The statements that the live pass and the query cycle send to a store, and the text a store
// that cannot be read shows. A store gets each statement byte for byte as the system has always
// sent it (a changed spelling would be a new text on the link and in the store's logs), so where
// two statements ask the same sum in two spellings each keeps its own, and only the parts they
// share are written once.
#include <QDate>
#include <QString>

namespace console::storeSql {

inline const QString kLoginFailed = QStringLiteral("連線失敗");

inline QString sqlOPDate() {
    return QStringLiteral("SELECT paramvalue from xxParam ") + QStringLiteral("  Where ParamID = 'OPDate' ");
}

// ---- orders and their items of the open business day (no business date yet)

inline QString openDayOrders() {
    return QStringLiteral("  FROM ORDERH h ") + QStringLiteral("  Where 1 = 1 ") +
           QStringLiteral("  AND h.OPDate is NULL ");
}
// The orders of the open day not yet billed: no check number or no bill time.
inline QString unbilledOrders() {
    return openDayOrders() + QStringLiteral("  AND ( h.CheckNo = '' or h.BillTime = '' )");
}
inline QString openDayItems() {
    return QStringLiteral("  FROM ORDERI i ") + QStringLiteral("  Where i.OPDate is NULL ");
}

// The guests of every order of the open day (the live pass).
inline QString sqlGuests() {
    return QStringLiteral("SELECT Sum(h.CustTotal) as SumCustTotal ") + openDayOrders();
}
// The guests still seated: those of the unbilled orders (the cycle).
inline QString sqlOpenGuests() {
    return QStringLiteral("SELECT Sum(h.CustTotal) as SumCustTotal ") + unbilledOrders();
}
// The amount of the unbilled orders (the cycle).
inline QString sqlUnbilled() {
    return QStringLiteral("SELECT Sum(h.OrderAmt) as SumAmt ") + unbilledOrders();
}

// The expenses taken off the takings (the pass and the cycle): the items named 支出….
inline QString sqlExpenses() {
    return QStringLiteral("SELECT Sum(i.AMt) as SumAmt ") + openDayItems() +
           QStringLiteral("    And left(i.ItemName, 2)  = '支出'");
}
// The same sum for the cycle's expenses column, in that column's own spelling ("Amt", three
// blanks before "And", a blank at the end).
inline QString sqlExpenseItems() {
    return QStringLiteral("SELECT Sum(i.Amt) as SumAmt ") + openDayItems() +
           QStringLiteral("   And left(i.ItemName, 2)  = '支出' ");
}

// The settled checks of the open day.
inline QString sqlSettled() {
    return QStringLiteral("SELECT Sum(CheckAmt) as SumAmt ") + QStringLiteral("  FROM OCHECK ") +
           QStringLiteral("  Where OPDate is NULL ") + QStringLiteral("  AND BillTime <> '' ");
}

// The takings of the closed days of the business date's month.
inline QString sqlMonthTakings(const QDate& opDate) {
    return QStringLiteral("SELECT Sum(OrderAmt) as SumAmt ") + QStringLiteral("  FROM M_Check ") +
           QStringLiteral("  Where year(OPDate) = ") + QString::number(opDate.year()) +
           QStringLiteral("    And Month(OPDate) = ") + QString::number(opDate.month());
}

}  // namespace console::storeSql
