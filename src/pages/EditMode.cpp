// The local edit mode of the checks grid fg1 and the invoice grid fgINV.
#include <QLineEdit>
#include <QPalette>
#include <memory>

#include "base/EditRecordset.h"
#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "pages/PageCommon.h"
#include "pages/ResultTools.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/VbKeys.h"

using platform::Grid;

namespace pages {

namespace {

// 116 is the VB key code of F5.
constexpr int kKeyF5 = 116;
// A pale yellow background marks a grid that is in edit mode; ResultView restores the default
// palette.
const QColor kEditBack(255, 255, 128);

// The date literal is quoted in the SQL dialect of the shared connection gCNT.
QString procDateCondition(const QString& procDate) {
    return QStringLiteral("OPDate = ") + basBase::QuotDate(procDate, basADODB::gCNT.Dialect());
}

// Gives the OCHECK rows of one processing date, with the check number, RNo, the UpdDate stamp and
// the four date columns the recordset uses.
basADODB::EditRecordset::Query checkEdit(const QString& procDate) {
    return {
        QStringLiteral("OPDate, CheckDate, ShiftID, CheckNo, BillTime, CustTotal, OrderAmt, Service, Tax, "
                       "Discount, CheckAmt, CashAmt, PayType, CustNo, UserID, Remark, POSID, FileDate, "
                       "UpdDate, RNo"),
        QStringLiteral("OCHECK"),
        procDateCondition(procDate),
        QStringLiteral("CheckNo"),
        QStringLiteral("RNo"),
        QStringLiteral("UpdDate"),
        {QStringLiteral("OPDate"), QStringLiteral("CheckDate"), QStringLiteral("FileDate"),
         QStringLiteral("UpdDate")}};
}

// Amt is computed as InvAmt minus SCharge, next to both of its parts.
basADODB::EditRecordset::Query invoiceEdit(const QString& procDate) {
    return {QStringLiteral(
                "RNo, DelMark, InvNo, BNo, CheckNo, InvMonth, InvDate, InvType, InvAmt - SCharge AS Amt, "
                "SCharge, InvAmt, UserID, Remark, POSID, FileDate, UpdDate"),
            QStringLiteral("INVOICE"),
            procDateCondition(procDate),
            QStringLiteral("InvNo"),
            QStringLiteral("RNo"),
            QStringLiteral("UpdDate"),
            {QStringLiteral("InvDate"), QStringLiteral("FileDate"), QStringLiteral("UpdDate")}};
}

using CellEditHandler = std::optional<QString> (*)(const DayView&, int, int, const QString&);

// A grid in the edit mode: the recordset it shows; each cell the user edits goes to the grid's
// CellEdit handler.
class EditBinding : public platform::GridSource {
  public:
    // The DayView is copied into the binding, while the grid is held by reference and must outlive
    // it.
    EditBinding(const DayView& page, std::shared_ptr<basADODB::EditRecordset> rs, CellEditHandler onEdit)
        : m_page(page), m_grid(*page.grid), m_rs(std::move(rs)), m_onEdit(onEdit) {}
    QStringList Fields() const override { return m_rs->Fields(); }
    int RecordCount() const override { return m_rs->RecordCount(); }
    QStringList RecordTexts(int record) const override { return m_rs->RecordTexts(record); }
    // A record index becomes a grid row by adding the fixed rows, and writeCell subtracts them
    // again. With one heading row, record 0 is grid row 1.
    std::optional<QString> Write(int record, int field, const QString& text) override {
        return m_onEdit(m_page, record + m_grid.FixedRows(), field, text);
    }
    basADODB::EditRecordset& Recordset() const { return *m_rs; }

  private:
    DayView m_page;
    const Grid& m_grid;
    std::shared_ptr<basADODB::EditRecordset> m_rs;
    CellEditHandler m_onEdit;
};

// The write both grids share: the cell's text into the bound row, with its stamp.
std::optional<QString> writeCell(const Grid& g, int row, int col, const QString& text) {
    // Once ResultView has cleared the source, or any other source is set, the edit is dropped and
    // nothing is written.
    auto* binding = dynamic_cast<EditBinding*>(g.DataSource());
    if (!binding) return std::nullopt;
    return binding->Recordset().Write(row - g.FixedRows(), col, text);
}

// Ctrl+F5 alone opens the edit mode of the grid on the processing date's local rows.
void openEditMode(const DayView& v, int keyCode, int shift, const char* logName,
                  basADODB::EditRecordset::Query (*query)(const QString&), CellEditHandler onEdit) {
    // Only Ctrl together with F5 opens edit mode; Ctrl+Shift+F5 or F5 alone does nothing.
    if (keyCode != kKeyF5 || shift != platform::vbCtrlMask) return;
    Grid& g = *v.grid;
    basADODB::GuardLocal(logName, [&] {
        const QString procDate = v.txtProcDate->text();
        // The current operating date's rows are refused, and a message goes to the status panel.
        if (procDate == fdHX6::settings().gsOPDate) {
            basADOFG::DispElaMsg(v.link.panel, QStringLiteral("當日資料無法修訂"));
            return;
        }
        basADODB::EditRecordset::Query q = query(procDate);
        auto rs = std::make_shared<basADODB::EditRecordset>(basADODB::gCNT, std::move(q));
        // gvSQL keeps the edit query's SQL.
        basBase::gvSQL = rs->Sql();
        // The recordset is shared between this binding and nothing else here, so it lives as long
        // as the grid keeps the binding as its source.
        g.setDataSource(std::make_shared<EditBinding>(v, rs, onEdit));
        FitWidths(&g);
        QPalette pal = g.palette();
        pal.setColor(QPalette::Base, kEditBack);
        g.setPalette(pal);
        g.setEditable(true);
        // Free selection lets single cells be chosen for editing.
        g.setSelectionMode(Grid::flexSelectionFree);
    });
}

}  // namespace

// Gives the same SQL that Ctrl+F5 opens on fg1 for this date.
QString CheckEditSql(const QString& procDate) {
    return basADODB::EditRecordset::SqlOf(checkEdit(procDate));
}

QString InvoiceEditSql(const QString& procDate) {
    return basADODB::EditRecordset::SqlOf(invoiceEdit(procDate));
}

void fg1_KeyDown(const DayView& v, int keyCode, int shift) {
    openEditMode(v, keyCode, shift, "fmHX0220_fg1_KeyDown", checkEdit, fg1_CellEdit);
}

void fgINV_KeyDown(const DayView& v, int keyCode, int shift) {
    openEditMode(v, keyCode, shift, "fmHX0220_fgINV_KeyDown", invoiceEdit, fgINV_CellEdit);
}

std::optional<QString> fg1_CellEdit(const DayView& v, int row, int col, const QString& text) {
    return writeCell(*v.grid, row, col, text);
}

// Same as fg1_CellEdit: both grids write through their own binding.
std::optional<QString> fgINV_CellEdit(const DayView& v, int row, int col, const QString& text) {
    return writeCell(*v.grid, row, col, text);
}

// Leaves edit mode: with the binding gone, later writes through writeCell are dropped, and the
// grid goes back to read-only list selection with the default colours.
void ResultView(Grid& g) {
    g.setDataSource(nullptr);
    g.setEditable(false);
    g.setSelectionMode(Grid::flexSelectionListBox);
    g.setPalette(QPalette());
}

}  // namespace pages
