#pragma once
// The statements that the live pass and the query cycle both send to a store, exactly as the
// stores expect them, and the text a store that cannot be read shows.
#include <QDate>
#include <QString>

namespace console::storeSql {

inline const QString kLoginFailed = QStringLiteral("連線失敗");

inline QString sqlOPDate() {
    return QStringLiteral("SELECT paramvalue from xxParam ") + QStringLiteral("  Where ParamID = 'OPDate' ");
}
inline QString sqlExpenses() {
    return QStringLiteral("SELECT Sum(i.AMt) as SumAmt ") + QStringLiteral("  FROM ORDERI i ") +
           QStringLiteral("  Where i.OPDate is NULL ") +
           QStringLiteral("    And left(i.ItemName, 2)  = '支出'");
}
inline QString sqlSettled() {
    return QStringLiteral("SELECT Sum(CheckAmt) as SumAmt ") + QStringLiteral("  FROM OCHECK ") +
           QStringLiteral("  Where OPDate is NULL ") + QStringLiteral("  AND BillTime <> '' ");
}
inline QString sqlMonthTakings(const QDate& opDate) {
    return QStringLiteral("SELECT Sum(OrderAmt) as SumAmt ") + QStringLiteral("  FROM M_Check ") +
           QStringLiteral("  Where year(OPDate) = ") + QString::number(opDate.year()) +
           QStringLiteral("    And Month(OPDate) = ") + QString::number(opDate.month());
}

}  // namespace console::storeSql
