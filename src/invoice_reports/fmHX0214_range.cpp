// fmHX0214: the reports of the invoice-number-range page and the handlers of its buttons.
#include <QPushButton>
#include <QSqlQuery>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/RangeReports.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/ErrInfo.h"
#include "platform/Ui.h"

namespace invoice_reports {

namespace {

// The preview of a list laid out to its end, shown modally: returns when the user closes it
// (the form goes with it).
void showModal(std::unique_ptr<frmVSPBlank> form) {
    form.release()->Show(true);
}

}  // namespace

// The range page's buttons are connected here, once, by the frame.
void fmHX0214::InitRangeReports() {
    connect(cmdNextBatch, &QPushButton::clicked, this, [this] { cmdNextBatch_Click(); });
    connect(cmdSumInv, &QPushButton::clicked, this, [this] { cmdSumInv_Click(); });
    connect(cmdSumInv3, &QPushButton::clicked, this, [this] { cmdSumInv3_Click(); });
    connect(cmdSumInv4, &QPushButton::clicked, this, [this] { cmdSumInv4_Click(); });
}

bool fmHX0214::CheckInvNoRange() {
    const std::optional<QString> message = InvNoRangeMessage(txtInvNoB->text(), txtInvNoE->text());
    if (!message) return true;
    platform::ui().msgBox(*message, platform::vbOKOnly | platform::vbExclamation, basBase::gsAppTitle);
    return false;
}

// 下一卷號碼: the roll after the range shown, or the first roll since the period's start date.
void fmHX0214::cmdNextBatch_Click() {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_cmdNextBatch_Click"), [this] {
        RangeBoxes roll;
        if (!txtInvNoB->text().isEmpty()) {
            roll = FollowingRoll(txtInvNoB->text(), txtInvNoE->text());
        } else {
            const std::optional<QDate> since = basBase::QueryDate(txtDateB->text());
            if (!since) return;
            const std::optional<QString> first = FirstInvNoSince(*since);
            if (!first) return;
            roll = RollFrom(*first);
        }
        txtInvNoB->setText(roll.start);
        txtInvNoE->setText(roll.end);
    });
}

// A list of the range on the bill printer: the range check, the printer, the range query, the
// layout (the head with the seller block when the list has one) and the modal preview; an error
// goes to logName and shows nothing.
void fmHX0214::billPrinterList(const QString& logName, LayOutList layOut, bool withSeller) {
    basADODB::GuardLocal(logName, [&] {
        if (!CheckInvNoRange()) return;
        std::unique_ptr<frmVSPBlank> form = SelectBillPrinter();
        if (!form) return;
        RangeHead head{fdHX6::settings().gsStoreName, txtInvNoB->text(), txtInvNoE->text(), {}};
        if (withSeller) head.seller = GetSellerBlock();
        layOut(*form->vsp, head, RangeSource(head.start, head.end));
        showModal(std::move(form));
    });
}

// The three-part detail list of the range on the bill printer.
void fmHX0214::cmdSumInv_Click() {
    billPrinterList(QStringLiteral("fmHX0214_cmdSumInv_Click"), LayOutDetailList, true);
}

// The fifty-row list of the range on the bill printer, or the old format when it is chosen.
void fmHX0214::cmdSumInv3_Click() {
    if (chkInv3Lmonth->isChecked()) {
        Inv3Lmonth();
        return;
    }
    billPrinterList(QStringLiteral("fmHX0214_cmdSumInv3_Click"), LayOutFiftyRowList, false);
}

// The old-format three-part list of the range on the bill printer.
void fmHX0214::Inv3Lmonth() {
    billPrinterList(QStringLiteral("fmHX0214_Inv3Lmonth"), LayOutOldFormatList, true);
}

// The three-part list of the range for the tax return, on the default printer; its title names
// the year and month of the period page's start date.
void fmHX0214::cmdSumInv4_Click() {
    basADODB::GuardLocal(QStringLiteral("fmHX0214_Command1_Click"), [this] {
        if (!CheckInvNoRange()) return;
        auto form = std::make_unique<frmVSPBlank>();
        const std::optional<QDate> start = basBase::QueryDate(txtDateB->text());
        if (!start) throw RunError(13, QStringLiteral("Type mismatch"));
        const RangeHead head{fdHX6::settings().gsStoreName, txtInvNoB->text(), txtInvNoE->text(),
                             GetSellerBlock()};
        LayOutTaxReturnList(*form->vsp, head, *start, RangeSource(head.start, head.end));
        showModal(std::move(form));
    });
}

}  // namespace invoice_reports
