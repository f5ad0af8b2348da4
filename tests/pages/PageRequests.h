#pragma once
// The frames the one-store pages' tests expect: a SELECT request as the store receives it, and
// the statements of the checks page (2025/03/09), the pay-type names and the month's closings.
#include <QByteArray>
#include <QString>

#include "platform/AnsiCodec.h"

namespace pagetest {

inline QByteArray select(const QString& sql) {
    return platform::AnsiCodec::encode("HX60SELECT00" + sql) + '\x03';
}

inline const QString kChecks03 = QStringLiteral(
    "Select OPDate, CheckDate, ShiftID + '-' + ShiftName as Shift, CheckNo, BillTime, CustTotal, OrderAmt, "
    "Service, Tax, Discount, CheckAmt, CashAmt, PayType, CustNo, VIPNo, UserID, Remark, POSID, FileDate, "
    "UpdDate, RNo From OCHECK Where CheckDate = '2025/03/09 00:00:00' Order By FileDate");
inline const QString kPayNames =
    QStringLiteral("Select Code, Dscp From xxCODE Where CodeType = 'PayType' Order By Code");

inline QString monthSql(const QString& first, const QString& last) {
    return QStringLiteral(
               "Select RNo, OPDate, UserID, CustTotal, OrderAmt, Service, Tax, Discount, CheckAmt, CashAmt, "
               "CardAmt, SignAmt, PPayAmt, OtherAmt, Remark, FileDate, UpdDate From M_Check Where OPDate >= "
               "'") +
           first + "' And OPDate <= '" + last + "' Order By FileDate";
}

}  // namespace pagetest
