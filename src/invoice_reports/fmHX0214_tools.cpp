// fmHX0214: the daily page's tools beside its lists — the one-day summary on the bill printer
// (full and short), the KTV export to a Tab-separated file, and the invoice-number lookup.
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <memory>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmSelect.h"
#include "dialogs/frmSure.h"
#include "invoice_reports/DayTools.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/SaveDialog.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"

using platform::ui;

namespace invoice_reports {

void fmHX0214::InitDailyTools() {
    connect(cmdPrintTM, &QPushButton::clicked, this, [this] { cmdPrintTM_Click(); });
    connect(cmdPrintTM_S, &QPushButton::clicked, this, [this] { cmdPrintTM_S_Click(); });
    connect(cmdKTVSaveCSV, &QPushButton::clicked, this, [this] { cmdKTVSaveCSV_Click(); });
    connect(cmdQryInvNo, &QPushButton::clicked, this, [this] { cmdQryInvNo_Click(); });
}

void fmHX0214::cmdPrintTM_Click() {
    PrintDaySummary(false);
}

void fmHX0214::cmdPrintTM_S_Click() {
    PrintDaySummary(true);
}

// The summary of the business date on a new preview whose printer is the bill printer; the
// preview is shown modal and goes when it is closed. Nothing shows after a missing printer, a
// summary without a row or an error.
void fmHX0214::PrintDaySummary(bool shortForm) {
    basADODB::GuardLocal(shortForm ? "fmHX0214_cmdPrintTM_S_Click" : "fmHX0214_cmdPrintTM_Click", [&] {
        const std::optional<QString> d = DailyBusinessDate();
        if (!d) return;
        ui().setWaitCursor(true);
        auto preview = std::make_unique<frmVSPBlank>();
        if (!preview->UseBillPrinter()) return;
        DaySummary s;
        if (!ReadDaySummary(*d, !shortForm, s)) {
            basBase::gvMsg = QStringLiteral("找不到資料");
            basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
            return;
        }
        ui().setWaitCursor(false);
        LayDaySummary(*preview->vsp, s, *d, shortForm, ui().now());
        preview.release()->Show(true);
    });
    ui().setWaitCursor(false);
}

void fmHX0214::cmdKTVSaveCSV_Click() {
    basADODB::GuardLocal("fmHX0214_cmdKTVSaveCSV_Click", [&] {
        const std::optional<QString> d = DailyBusinessDate();
        if (!d) return;
        ui().setWaitCursor(true);
        FillKtvExport(*fglist, *d);
        const std::optional<QString> name = platform::saveDialog().getSaveFileName(
            this, m_dlgFileName, QStringLiteral("EXCEL檔案(*.xls)|*.xls|"));
        if (!name || name->isEmpty()) return;
        m_dlgFileName = *name;
        basADOFG::SaveGridWithHeading(*fglist, *name, platform::Grid::flexFileTabText);
        basBase::gvMsg = QStringLiteral("存入.csv - EXCEL資料檔: ") + *name;
        ui().msgBox(basBase::gvMsg, platform::vbExclamation | platform::vbOKOnly, basBase::gsAppTitle);
    });
    ui().setWaitCursor(false);
}

void fmHX0214::cmdQryInvNo_Click() {
    basADODB::GuardLocal("fmHX0214_cmdQryInvNo_Click", [&] {
        QString typed;
        if (!dialogs::frmANumKey::instance().ShowInput2(typed, QStringLiteral("請輸入發票號碼"))) return;
        if (typed.isEmpty()) return;
        QSqlQuery rs = basADODB::RunSQL(InvNoLookupSql(typed));
        if (!rs.next()) {
            dialogs::frmSure::instance().SHOWMSG(QStringLiteral("找不到發票"), QStringLiteral("訊息視窗"),
                                                 QStringLiteral("Y"), nullptr, QStringLiteral("確定"),
                                                 QStringLiteral("取消"), false);
            return;
        }
        dialogs::frmSelect::instance().PickRST(rs, InvNoLookupHeadings(), QStringLiteral("發票資料"), true);
    });
}

}  // namespace invoice_reports
