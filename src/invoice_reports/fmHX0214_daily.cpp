// fmHX0214: the reports of the daily page — the detailed invoice list, the card-paid, KTV and
// entertainment-tax daily lists — and the handlers of the page's report buttons. Each list is
// built as its report model (DailyLists.h) and laid out on a new preview by the A4 daily list
// frame; an error on the way is reported under the list's log name and shows no preview.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/fdHX6.h"
#include "invoice_reports/DailyLists.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/Ui.h"

namespace invoice_reports {

// The daily page's report buttons are connected here, once, by the frame.
void fmHX0214::InitDailyReports() {
    connect(cmdInvListA, &QPushButton::clicked, this, [this] { cmdInvListA_Click(); });
    InitDailyTools();
}

// The detailed invoice list of the invoices issued on pvOPDate, or from pvOPDate to pvDateE.
void fmHX0214::PrintINVDetail(const QVariant& pvOPDate, const QVariant& pvDateE) {
    basADODB::GuardLocal("PrintINVdetail", [&] {
        const InvDetailList::Options options{chkWithCheckNo->isChecked(), chkNoPageBreak->isChecked()};
        ShowDailyList(ReadInvDetail(pvOPDate, pvDateE, options));
    });
}

// The card-paid invoice list of the invoices issued on pvOPDate.
void fmHX0214::PrintInvList(const QVariant& pvOPDate) {
    basADODB::GuardLocal("PrintInvList", [&] {
        ShowDailyList(ReadCardPaid(pvOPDate, fdHX6::IsOn(fdHX6::settings().gvUseCardType)));
    });
}

// The KTV daily list of business date pvOPDate.
void fmHX0214::PrintKTVdetail(const QVariant& pvOPDate) {
    basADODB::GuardLocal("PrintKTVdetail", [&] { ShowDailyList(ReadKtv(pvOPDate.toString())); });
}

// "發票日報表(娛樂稅)": the entertainment-tax daily list of the business date in txtOpDate.
void fmHX0214::cmdInvListA_Click() {
    basADODB::GuardLocal("fmHX0214_cmdInvListA_Click", [&] {
        const std::optional<QString> d = DailyBusinessDate();
        if (!d) return;
        platform::ui().setWaitCursor(true);
        ShowDailyList(ReadEntTax(*d, chkWithCheckNo->isChecked()));
    });
    platform::ui().setWaitCursor(false);
}

}  // namespace invoice_reports
