#pragma once
// Module fdHX6: the operating date and the store settings of the store forms. Nothing in the
// system assigns the store settings, so they keep their empty values and every "Y" switch is off.
#include <QString>
#include <QVariant>

namespace fdHX6 {
extern QString gsOPDate;  // the start day as "YYYY/MM/DD"
extern QString gsStoreName;
extern QString gsPOSID;
extern QVariant gvNoBy;
extern QString gsSlipFooter;
extern QVariant gvDeductLabel;
extern QVariant gvTaxFreeLine, gvKTVMode, gvShowWaiter, gvUseCardType, gvHideOrderAmt, gvUseTblName,
    gvGroupCheckItems;
// A switch is on only when its value is exactly "Y".
inline bool IsOn(const QVariant& v) {
    return v.toString() == QLatin1String("Y");
}
// The names of payment types 1 to 3 (and 4 when asked) from the local database's code table;
// types 1 and 2 default to "信用卡" and "簽帳". True when the query ran.
bool getMainPayType(QString& name1, QString& name2, QString& name3, QString* name4 = nullptr);
}  // namespace fdHX6
