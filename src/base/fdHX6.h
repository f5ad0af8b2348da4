#pragma once
// Module fdHX6: the operating date and the store settings of the store forms, kept together in
// one StoreSettings behind settings(). Nothing in the system assigns the store settings, so they
// keep their empty values and every "Y" switch is off; start-up sets the operating date.
#include <QString>
#include <QVariant>

namespace fdHX6 {
struct StoreSettings {
    QString gsOPDate;  // the start day as "YYYY/MM/DD"
    QString gsStoreName;
    QString gsPOSID;
    QVariant gvNoBy;
    QString gsSlipFooter;
    QVariant gvDeductLabel;
    QVariant gvTaxFreeLine, gvKTVMode, gvShowWaiter, gvUseCardType, gvHideOrderAmt, gvUseTblName,
        gvGroupCheckItems;
};
// The program's one copy of the store settings.
StoreSettings& settings();
// A switch is on only when its value is exactly "Y".
inline bool IsOn(const QVariant& v) {
    return v.toString() == QLatin1String("Y");
}
// The names of payment types 1 to 3 (and 4 when asked) from the local database's code table;
// types 1 and 2 default to "信用卡" and "簽帳". True when the query ran.
bool getMainPayType(QString& name1, QString& name2, QString& name3, QString* name4 = nullptr);
}  // namespace fdHX6
