// frmTM88II: the pack slip (打包單) of one ordering round written to a receipt-printer port: the
// round's items of a take-away order, or the take-away items of a dine-in table, with a quantity
// summary, the subtotal and, for a delivery area, the customer's block.
#include "receipt_printing/PortPack.h"
#include "receipt_printing/frmTM88II.h"

bool frmTM88II::TM_LPTpack(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                           const QString& pvLPTport) {
    const QString seq = pvTblSeq.isNull() ? QString() : pvTblSeq.toString();
    const receipt::PortPackReader reader(pvTblName, seq, pvOrderTime);
    std::optional<receipt::PortPackData> data;
    return PortDocument(
        PortRuleOf(QStringLiteral("TM_LPTpack")), pvLPTport,
        [&] {
            data = reader.Read();
            return data.has_value();
        },
        [&](receipt::EscPosWriter& out) {
            receipt::PortPackSettings set;
            set.orderTime = pvOrderTime;
            set.order = pvTblName + QStringLiteral(" - ") + seq;
            set.sumByKitchenType = m_load.fvPackSumKPTYPE == QLatin1String("Y");
            set.printOrderTotal = KpOn("chkPrintOrderTotal");
            receipt::PortPackWriter(out, reader, *data, set).Write();
            return true;
        });
}
