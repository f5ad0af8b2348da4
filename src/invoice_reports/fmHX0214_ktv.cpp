// fmHX0214: the period page's KTV monthly list and the entertainment-tax application form.
#include <QPushButton>
#include <memory>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/EntTaxForm.h"
#include "invoice_reports/KtvMonthList.h"
#include "invoice_reports/RangeReports.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/PrintControl.h"
#include "platform/Ui.h"

namespace invoice_reports {

// The entertainment-tax button is connected here, once, by the frame.
void fmHX0214::InitTaxFormReports() {
    connect(cmdMonthRpt2, &QPushButton::clicked, this, [this] { cmdMonthRpt2_Click(); });
}

// The monthly invoice list of a KTV store on a new decorated preview, shown without waiting.
void fmHX0214::PrintKTVMonthList(const QVariant& pvDateB, const QVariant& pvDateE) {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_PrintKTVMonthList"), [&] {
        const auto [b, e] = PeriodDays(pvDateB, pvDateE);
        auto preview = std::make_unique<frmPrint>();
        preview->fvHeader = QStringLiteral("月發票明細表");
        preview->fvProgID = QStringLiteral("HX0214KB");
        const std::vector<DayGroup> groups = ReadDayGroups(b, e, KtvMonthList::Query());
        DbPeriodSource src;
        KtvMonthList::LayOut(*preview->vsp, b, e, groups, src);
        preview.release()->Show();
    });
}

// "月發票明細表(娛樂稅)": the entertainment-tax application form of the period for the register
// WS01, in a plain preview the handler waits on.
void fmHX0214::cmdMonthRpt2_Click() {
    RunPeriodButton(QStringLiteral("fmHX0214_cmdMonthRpt2_Click"), [this](const Period& p) {
        auto preview = std::make_unique<frmVSPBlank>();
        const std::vector<DayGroup> groups = ReadDayGroups(p.b, p.e, EntTaxForm::Query());
        EntTaxForm::Input in;
        in.b = p.b;
        in.e = p.e;
        in.seller = GetSellerBlock();
        in.blanks = BlankInvoices{txtUnUseNoB->text(), txtUnUseNoE->text()};
        DbPeriodSource src;
        EntTaxForm::LayOut(*preview->vsp, in, groups, src);
        platform::ui().setWaitCursor(false);
        preview.release()->Show(true);
    });
}

}  // namespace invoice_reports
