// fmHX0214: the reports of the period page (monthly lists, filing statement, card-type summary)
// and the handlers of the page's report buttons.
#include <QLineEdit>
#include <QPushButton>

#include "base/Guard.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/ErrInfo.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"

namespace invoice_reports {

// The period page's report buttons are connected here, once, by the frame.
void fmHX0214::InitPeriodReports() {
    connect(cmdMonthList, &QPushButton::clicked, this, [this] { cmdMonthList_Click(); });
    connect(cmdMonthRpt, &QPushButton::clicked, this, [this] { cmdMonthRpt_Click(); });
}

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
    basBase::Guard(logName, [&] {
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
        if (fdHX6::IsOn(fdHX6::gvKTVMode))
            PrintKTVMonthList(p.b, p.e);
        else
            PrintMonthList(p.b, p.e);
    });
}

// "月發票明細表(申報用)": the filing statement of the period.
void fmHX0214::cmdMonthRpt_Click() {
    RunPeriodButton(QStringLiteral("fmHX0214_cmdMonthRpt_Click"), [this](const Period& p) { PrintMonthRPT(p.b, p.e); });
}

// The filing statement of the register invoices of the period.
void fmHX0214::PrintMonthRPT(const QVariant&, const QVariant&) {}

// The monthly invoice list of the period.
void fmHX0214::PrintMonthList(const QVariant&, const QVariant&) {}

// The card-type summary of the period.
void fmHX0214::PrintCardTypeSum(const QVariant&, const QVariant&) {}

}  // namespace invoice_reports
