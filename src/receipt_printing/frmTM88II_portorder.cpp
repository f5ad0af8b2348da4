// frmTM88II: the order slip written to a receipt-printer port: the current round of an open order,
// every round of it, or a closed order of a business date, with the amounts, the totals and, for
// a new round, the next order-slip number.
#include "base/TextForms.h"
#include "base/fdHX6.h"
#include "receipt_printing/PortOrder.h"
#include "receipt_printing/frmTM88II.h"

bool frmTM88II::TM_LPTorder(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvLPTport,
                            const std::optional<QString>& pvCopy,
                            const std::optional<QVariant>& pvOrderDate) {
    receipt::PortOrderQuery query{pvOrderPID, pvOrderTime, pvOrderDate ? *pvOrderDate : QVariant()};
    std::optional<receipt::PortOrderData> data;
    return PortDocument(
        PortRuleOf(QStringLiteral("TM_LPTorder")), pvLPTport,
        [&] {
            query.everyRound = m_load.fvPrintOrderListAll == QLatin1String("Y");
            data = receipt::ReadPortOrder(query);
            return data.has_value();
        },
        [&](receipt::EscPosWriter& out) {
            if (pvCopy && *pvCopy == QLatin1String("Y")) {
                // a copy: the title stays
            } else if (pvOrderTime.isEmpty() || query.closed()) {
                m_obj.fvSlipTitle = QStringLiteral("補印明細");
            } else {
                m_obj.fvSlipTitle = basBase::FormatNum(DrawOrderSlipNo(), QStringLiteral("0000"));
            }
            receipt::PortOrderSettings set;
            set.orderTime = pvOrderTime;
            set.everyRound = query.everyRound;
            set.takeOutNS = m_load.fvTakeOutNS == QLatin1String("Y");
            set.hideAmt = fdHX6::IsOn(fdHX6::settings().gvHideOrderAmt);
            set.noSeqNo = KpOn("chkNoSeqNo");
            set.printOrderTotal = KpOn("chkPrintOrderTotal");
            set.slipFooter = fdHX6::settings().gsSlipFooter;
            receipt::PortOrderWriter(out, *data, set).Write();
            return true;
        });
}
