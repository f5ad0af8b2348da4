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
}  // namespace fdHX6
