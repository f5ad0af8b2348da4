// frmTM88II: the check written to a receipt-printer port.
#include "base/fdHX6.h"
#include "platform/SettingsStore.h"
#include "receipt_printing/CheckData.h"
#include "receipt_printing/PortCheck.h"
#include "receipt_printing/frmTM88II.h"

namespace {
// Only an exact upper-case "Y" counts as on; "y" or "Yes" count as off.
bool isY(const QString& v) {
    return v == QLatin1String("Y");
}
}  // namespace

// The settings are gathered and the check is read in the read step, which runs after
// PortDocument's Load, so the m_load values are current. The write step runs only after a
// successful read, which is why it can use *data.
bool frmTM88II::TM_LPTCheck(const QString& pvLPTport, const QString& pvCheckNo) {
    const receipt::CheckReader reader(receipt::kPortCheckRules, pvCheckNo);
    std::optional<receipt::CheckData> data;
    receipt::PortCheckSettings set;
    return PortDocument(
        PortRuleOf(QStringLiteral("TM_LPTCheck")), pvLPTport,
        [&] {
            set.hideTimeMark = isY(m_load.fvHideTimeMark);
            set.checkInvNo = isY(m_load.fvCheckInvNo);
            set.printVIPName = isY(m_load.fvPrintVIPName);
            set.printCheckSkip = isY(m_load.fvPrintCheckSkip);
            set.printCheckEnterTime = isY(m_load.fvPrintCheckEnterTime);
            set.taxCap = m_load.fvTaxCap;
            set.showWaiter = fdHX6::IsOn(fdHX6::settings().gvShowWaiter);
            set.deductLabel = fdHX6::settings().gvDeductLabel.toString();
            set.slipFooter = fdHX6::settings().gsSlipFooter;
            set.opDate = fdHX6::settings().gsOPDate;
            set.noSeqNo = KpOn("chkNoSeqNo");
            set.printSalesTotal = KpOn("chkPrintSalesTotal");
            set.noDiscountNote = KpOn("chkNoDiscountNote");

            receipt::CheckSwitches sw;
            sw.checkInvNo = set.checkInvNo;
            sw.useCardType = fdHX6::IsOn(fdHX6::settings().gvUseCardType);
            sw.groupItems = fdHX6::IsOn(fdHX6::settings().gvGroupCheckItems);
            data = reader.Read(sw);
            if (!data) return false;
            m_obj.fvServID = data->bill.ServID;
            m_obj.fvUserID = data->bill.UserID;
            m_obj.fvPayCap = data->payCap;
            // When the check has no table, fvOrderPID keeps the value it had before.
            if (data->table) m_obj.fvOrderPID = *data->table;
            return true;
        },
        [&](receipt::EscPosWriter& out) {
            // The writer receives the check number and fvOrderPID along with the data and settings
            // read above.
            receipt::PortCheckWriter(out, reader, *data, set, pvCheckNo, m_obj.fvOrderPID).Write();
            return true;
        });
}
