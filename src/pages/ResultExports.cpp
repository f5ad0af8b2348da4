// The result pages' exports: the checks, the month's closings and the invoices as comma files.
#include <QLineEdit>
#include <QPushButton>

#include "base/Guard.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/FormFrame.h"
#include "pages/ResultTools.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"

using platform::Grid;

namespace pages {

namespace {

// One save: the grid with its heading row to path; the status text once it is written.
void SaveResult(const console::StoreLink& link, Grid& g, const QString& logName, const QString& path,
                const QString& status) {
    basBase::Guard(logName, [&] {
        basADOFG::SaveGridWithHeading(g, path, Grid::flexFileCommaText);
        link.show(status);
    });
}

QString today() {
    return basBase::FormatDate(platform::ui().now(), QStringLiteral("YYYYMMDD"));
}

// A file in the program folder named "HXKW_", today and the kind.
void SaveToProgramFolder(const console::StoreLink& link, Grid& g, const QString& logName,
                         const QString& kind) {
    const QString path = console::ProgramFolder() + QStringLiteral("/HXKW_") + today() + kind;
    SaveResult(link, g, logName, path, QStringLiteral("存入") + path + QStringLiteral(" - EXCEL資料檔"));
}

// A file in the folder DAT beside the program folder named by the prefix and the processing date.
void SaveToDat(const console::StoreLink& link, Grid& g, const QString& procDate, const QString& logName,
               const QString& prefix, const QString& pattern) {
    const QString date = ProcDateDigits(procDate, pattern);
    const QString path =
        console::ProgramFolder() + QStringLiteral("/../DAT/") + prefix + date + QStringLiteral(".CSV");
    SaveResult(link, g, logName, path,
               QStringLiteral("存入DAT目錄下") + prefix + date + QStringLiteral(".csv - EXCEL資料檔"));
}

}  // namespace

void ConnectInvoicePage(QObject* context, const DayView& v, QPushButton* cmdSaveInv,
                        QPushButton* cmdSaveSlip) {
    QObject::connect(v.grid, &Grid::KeyDown, context,
                     [v](int& keyCode, int shift) { fgINV_KeyDown(v, keyCode, shift); });
    QObject::connect(cmdSaveInv, &QPushButton::clicked, context, [v] { cmdSaveInv_Click(v); });
    QObject::connect(cmdSaveSlip, &QPushButton::clicked, context, [v] { cmdSaveSlip_Click(v); });
}

QString ProcDateDigits(const QString& text, const QString& pattern) {
    const std::optional<QDateTime> d = basBase::ReadDate(text);
    return d ? basBase::FormatDate(*d, pattern) : text;
}

void cmdSaveOCheck_Click(const DayView& v) {
    SaveToProgramFolder(v.link, *v.grid, QStringLiteral("cmdSaveOCheck_Click"), QStringLiteral("帳單.CSV"));
}

void cmdSaveInv_Click(const DayView& v) {
    SaveToProgramFolder(v.link, *v.grid, QStringLiteral("fmHX0220_cmdSaveInv_Click"),
                        QStringLiteral("發票.CSV"));
}

void cmdSaveMCheck_Click(const MonthView& v) {
    SaveToDat(v.link, *v.fg3, v.txtProcDate->text(), QStringLiteral("fmHX0220_cmdSaveMCheck_Click"),
              QStringLiteral("日結記錄檔_"), QStringLiteral("YYYYMM"));
}

void cmdSaveSlip_Click(const DayView& v) {
    SaveToDat(v.link, *v.grid, v.txtProcDate->text(), QStringLiteral("fmHX0220_cmdSaveSlip_Click"),
              QStringLiteral("收支檔_"), QStringLiteral("YYYYMMDD"));
}

}  // namespace pages
