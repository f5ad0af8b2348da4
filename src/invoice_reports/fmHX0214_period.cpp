// fmHX0214: the reports of the period page (monthly lists, filing statement)
// and the handlers of the page's report buttons.
#include <QLineEdit>
#include <QPushButton>
#include <tuple>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/PeriodReports.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/ErrInfo.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"

namespace invoice_reports {

// The period page's report buttons are connected here, once, by the frame.
void fmHX0214::InitPeriodReports() {
    connect(cmdMonthList, &QPushButton::clicked, this, [this] { cmdMonthList_Click(); });
    connect(cmdMonthRpt, &QPushButton::clicked, this, [this] { cmdMonthRpt_Click(); });
    connect(cmdTM88MonthRpt, &QPushButton::clicked, this, [this] { cmdTM88MonthRpt_Click(); });
}

namespace {

PeriodHead periodHead(const QVariant& pvDateB, const QVariant& pvDateE) {
    PeriodHead h;
    std::tie(h.b, h.e) = PeriodDays(pvDateB, pvDateE);
    h.taxFreeLine = fdHX6::IsOn(fdHX6::settings().gvTaxFreeLine);
    return h;
}

}  // namespace

std::optional<fmHX0214::Period> fmHX0214::CheckPeriod() {
    const std::optional<QDate> b = basBase::QueryDate(txtDateB->text());
    const std::optional<QDate> e = basBase::QueryDate(txtDateE->text());
    if (!b || !e) throw RunError(13, QStringLiteral("Type mismatch"));
    if (*e < *b) {
        basBase::gvMsg = QStringLiteral("結束日期比開始日期大, 請檢查");
        basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
        return std::nullopt;
    }
    return Period{*b, *e};
}

void fmHX0214::RunPeriodButton(const QString& logName, const std::function<void(const Period&)>& report) {
    basADODB::GuardLocal(logName, [&] {
        const std::optional<Period> p = CheckPeriod();
        if (!p) return;
        platform::ui().setWaitCursor(true);
        report(*p);
    });
    platform::ui().setWaitCursor(false);
}

// "列印 月發票明細表": the KTV monthly list in a KTV store, the monthly invoice list elsewhere.
void fmHX0214::cmdMonthList_Click() {
    RunPeriodButton(QStringLiteral("fmHX0214_cmdMonthList_Click"), [this](const Period& p) {
        if (fdHX6::IsOn(fdHX6::settings().gvKTVMode))
            PrintKTVMonthList(p.b, p.e);
        else
            PrintMonthList(p.b, p.e);
    });
}

// "月發票明細表(申報用)": the filing statement of the period.
void fmHX0214::cmdMonthRpt_Click() {
    RunPeriodButton(QStringLiteral("fmHX0214_cmdMonthRpt_Click"),
                    [this](const Period& p) { PrintMonthRPT(p.b, p.e); });
}

// The filing statement of the register invoices of the period, on a plain preview with its
// comma copy, shown without waiting.
void fmHX0214::PrintMonthRPT(const QVariant& pvDateB, const QVariant& pvDateE) {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_PrintMonthRPT"), [&] {
        const PeriodHead head = periodHead(pvDateB, pvDateE);
        auto form = std::make_unique<frmVSPBlank>();
        form->ResetPage(5);
        const std::vector<DayGroup> groups = ReadDayGroups(head.b, head.e);
        DbPeriodSource src;
        const BlankInvoices blanks{txtUnUseNoB->text(), txtUnUseNoE->text()};
        LayOutFilingStatement(*form, head, GetSellerBlock(), blanks, groups, src);
        form.release()->Show(false);
    });
}

// The monthly invoice list of the period, on a decorated preview shown without waiting.
void fmHX0214::PrintMonthList(const QVariant& pvDateB, const QVariant& pvDateE) {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_PrintMonthList"), [&] {
        const PeriodHead head = periodHead(pvDateB, pvDateE);
        auto form = std::make_unique<frmPrint>();
        form->fvHeader = QStringLiteral("月發票明細表");
        form->fvProgID = QStringLiteral("HX0214A");
        const std::vector<DayGroup> groups = ReadDayGroups(head.b, head.e);
        DbPeriodSource src;
        LayOutMonthList(*form->vsp, head, groups, src);
        form.release()->Show(false);
    });
}

// "月發票明細表(TM88格式)": the bill printer first, then the period; the list laid out on the
// bill printer's preview, shown modally.
void fmHX0214::cmdTM88MonthRpt_Click() {
    bool waiting = false;
    basADODB::GuardLocal(QStringLiteral("fmHX0214_cmdTM88MonthRpt_Click"), [&] {
        std::unique_ptr<frmVSPBlank> form = SelectBillPrinter();
        if (!form) return;
        const std::optional<Period> p = CheckPeriod();
        if (!p) return;
        platform::ui().setWaitCursor(true);
        waiting = true;
        PeriodHead head = periodHead(p->b, p->e);
        const std::vector<DayGroup> groups = ReadDayGroups(head.b, head.e);
        DbPeriodSource src;
        LayOutBillMonthList(*form->vsp, head, GetSellerBlock(), groups, src);
        platform::ui().setWaitCursor(false);
        form.release()->Show(true);
    });
    if (waiting) platform::ui().setWaitCursor(false);
}

}  // namespace invoice_reports
