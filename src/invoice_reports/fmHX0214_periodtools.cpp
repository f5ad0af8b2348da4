// fmHX0214: the period page's void list (bill printer), card-type summary (decorated preview) and
// bill and invoice check (the shared plain preview, on a printer the user picks).
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <memory>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "dialogs/frmPickF2.h"
#include "invoice_reports/PeriodChecks.h"
#include "invoice_reports/PeriodCore.h"
#include "invoice_reports/RangeReports.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/Ui.h"

namespace invoice_reports {

// The three buttons are connected here, once, by the frame.
void fmHX0214::InitPeriodTools() {
    connect(cmdVoidList, &QPushButton::clicked, this, [this] { cmdVoidList_Click(); });
    connect(cmdCardTypeSum, &QPushButton::clicked, this, [this] { cmdCardTypeSum_Click(); });
    connect(cmdInvCheck, &QPushButton::clicked, this, [this] { cmdInvCheck_Click(); });
}

// "作廢明細表 (TM88格式)": the period (no hourglass), then the bill printer; the list of the voids
// in a modal preview.
void fmHX0214::cmdVoidList_Click() {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_cmdVoidList_Click"), [this] {
        const std::optional<Period> p = CheckPeriod();
        if (!p) return;
        std::unique_ptr<frmVSPBlank> form = SelectBillPrinter();
        if (!form) return;
        QSqlQuery rs = basADODB::RunSQL(VoidListSql(p->b, p->e));
        LayOutVoidList(*form->vsp, fdHX6::settings().gsStoreName, p->b, p->e, rs);
        form.release()->Show(true);
    });
    platform::ui().setWaitCursor(false);
}

// "卡別統計表": the period check with the hourglass, then the summary.
void fmHX0214::cmdCardTypeSum_Click() {
    RunPeriodButton(QStringLiteral("fmHX0214_cmdCardTypeSum_Click"),
                    [this](const Period& p) { PrintCardTypeSum(p.b, p.e); });
}

// The card-type summary of the period on a new decorated preview, shown without waiting. The
// register box counts when its option is ticked, also while the box is hidden.
void fmHX0214::PrintCardTypeSum(const QVariant& pvDateB, const QVariant& pvDateE) {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_PrintCardTypeSum"), [&] {
        const auto [b, e] = PeriodDays(pvDateB, pvDateE);
        auto form = std::make_unique<frmPrint>();
        form->fvHeader = QStringLiteral("發票卡別明細表");
        form->fvProgID = QStringLiteral("HX0214B");
        std::optional<QString> posID;
        if (chkByPOSID->isChecked()) posID = txtPOSID->text();
        LayOutCardTypeSum(*form->vsp, b, e, posID);
        form.release()->Show(false);
    });
}

// "帳單發票差異檢查表(2D)": the period, the bills, then a printer picked from the print control's
// list; the check on the shared plain preview, shown modally. A cancelled pick ends silently.
void fmHX0214::cmdInvCheck_Click() {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_cmdInvCheck_Click"), [this] {
        const std::optional<Period> p = CheckPeriod();
        if (!p) return;
        const std::vector<BillAmount> bills = ReadBills(p->b, p->e);

        dialogs::frmPickF2& pick = dialogs::frmPickF2::instance();
        frmVSPBlank* preview = frmVSPBlank::defaultInstance();
        platform::PrintControl& vsp = *preview->vsp;
        pick.fgCode->setRows(1);
        for (int i = 0; i < vsp.deviceCount(); ++i)
            pick.fgCode->AddItemCells(QStringList{QString::number(i), vsp.deviceName(i)});
        if (!pick.PickList(QString(), QStringLiteral("印表機名稱"))) return;
        vsp.setDevice(pick.PickDscp);

        preview->fvHeader = QStringLiteral("帳單發票差異檢查表");
        preview->fvProgID = QStringLiteral("HX0214(2D)");
        LayOutInvCheck(vsp, txtDateB->text(), txtDateE->text(), bills);
        preview->Show(true);
    });
}

}  // namespace invoice_reports
