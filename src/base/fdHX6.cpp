#include "base/fdHX6.h"

namespace fdHX6 {
QString gsOPDate;
QString gsStoreName;
QString gsPOSID;
QVariant gvNoBy;
QString gsSlipFooter;
QVariant gvDeductLabel;
QVariant gvTaxFreeLine, gvKTVMode, gvShowWaiter, gvUseCardType, gvHideOrderAmt, gvUseTblName,
    gvGroupCheckItems;
}  // namespace fdHX6
