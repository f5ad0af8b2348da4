// fmKWEN: the captions of the store's pay types for the reports of the result pages.
#include "base/Guard.h"
#include "base/basBase.h"
#include "console/PayTypes.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/Grid.h"

bool fmKWEN::getPayType(QString& pvPay1Cap, QString& pvPay2Cap, QString& pvPay3Cap, QString* pvPay4Cap) {
    return basBase::GuardValue(QStringLiteral("getPayType"), false, [&] {
        console::PayTypeCaptions caps = console::DefaultPayTypeCaptions();
        pvPay1Cap = caps[0];
        pvPay2Cap = caps[1];
        pvPay3Cap = caps[2];
        basBase::gvSQL = QStringLiteral("SELECT Code, Dscp") + QStringLiteral(" From XXCODE") +
                         QStringLiteral(" WHERE CodeType = 'PayType'") +
                         QStringLiteral("   AND Code in ('1', '2', '3', '4')") +
                         QStringLiteral(" ORDER BY Code");
        // Rows fgTmp kept from another request, or another store, never name these captions:
        // without the link to ask on, the defaults stay.
        basSOCKET::LinkHold hold(QStringLiteral("getPayType"));
        if (hold) {
            bool withHeader = false;
            basSOCKET::SelectData(fvAPID.toString(), basBase::gvSQL, fgTmp, Winsock1, withHeader,
                                  QStringLiteral("00"));
            console::TakePayTypeCaptions(*fgTmp, 0, caps);
        }
        pvPay1Cap = caps[0];
        pvPay2Cap = caps[1];
        pvPay3Cap = caps[2];
        if (pvPay4Cap) *pvPay4Cap = caps[3];
        return true;
    });
}
