// fmHX0214: the three-part summaries by register, of a period (period page) and of a range of
// invoice numbers (range page), and the handlers of their buttons.
#include <QLineEdit>
#include <QPushButton>
#include <memory>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/RangeReports.h"
#include "invoice_reports/RegisterSummary.h"
#include "invoice_reports/fmHX0214.h"

namespace invoice_reports {

// The two summary buttons are connected here, once, by the frame.
void fmHX0214::InitRegisterSummaries() {
    connect(cmdSumList3, &QPushButton::clicked, this, [this] { cmdSumList3_Click(); });
    connect(cmdSumInv2, &QPushButton::clicked, this, [this] { cmdSumInv2_Click(); });
}

// "三聯式 發票彙總表": the period check (the pointer stays as it is), then the summary of the
// period on a new decorated preview without title or program code, left open.
void fmHX0214::cmdSumList3_Click() {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_cmdSumList3_Click"), [this] {
        const std::optional<Period> p = CheckPeriod();
        if (!p) return;
        auto preview = std::make_unique<frmPrint>();
        const std::vector<RegisterSummary> registers = ReadRegisterSummaries(PeriodSelection(p->b, p->e));
        LayOutPeriodSummary(*preview->vsp, txtDateB->text(), txtDateE->text(), GetSellerBlock(), registers);
        preview.release()->Show();
    });
}

// "三聯式發票彙總表(TM88列印)": the range check, the bill printer, then the summary of the range
// shown modally; the handler returns when the preview is closed.
void fmHX0214::cmdSumInv2_Click() {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_cmdSumInv2_Click"), [this] {
        if (!CheckInvNoRange()) return;
        std::unique_ptr<frmVSPBlank> form = SelectBillPrinter();
        if (!form) return;
        RangeHead head{fdHX6::settings().gsStoreName, txtInvNoB->text(), txtInvNoE->text(), GetSellerBlock()};
        const std::vector<RegisterSummary> registers =
            ReadRegisterSummaries(RangeSelection(head.start, head.end));
        LayOutRangeSummary(*form->vsp, head, registers);
        form.release()->Show(true);
    });
}

}  // namespace invoice_reports
