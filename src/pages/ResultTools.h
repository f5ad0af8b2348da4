#pragma once
// The checks and invoice grids' local edit mode (Ctrl+F5) and the result pages' exports.
//
// Edit mode: Ctrl+F5 on fg1 or fgINV binds the grid to the local OCHECK or INVOICE rows of the
// processing date (txtProcDate), editable in place; each cell the user edits goes to the grid's
// CellEdit handler, which writes it at once with the row's UpdDate (typed to its column: a
// number, a date, or NULL for an emptied number or date; a text the column cannot take is
// refused and the cell put back); the operating date cannot be revised. Each load of pages 3 and
// 6 first returns its grid to the result view, so no refill is ever written to the local tables.
//
// Exports: each save writes its grid, heading row first, as a CP950 comma file to a fixed name
// in the program folder or in DAT beside it, and names the file in the status panel.
#include <QString>
#include <optional>

#include "pages/PageViews.h"

class QObject;
class QPushButton;
namespace platform {
class Grid;
}

namespace pages {

// Connects fgINV (its Ctrl+F5) and the invoice page's two saves to their handlers for as long
// as context lives.
void ConnectInvoicePage(QObject* context, const DayView& page, QPushButton* cmdSaveInv,
                        QPushButton* cmdSaveSlip);

// ---- edit mode
void fg1_KeyDown(const DayView& page, int keyCode, int shift);
void fgINV_KeyDown(const DayView& page, int keyCode, int shift);
// The grid's event for a cell (row, col, as the grid counts them) the user edited in the edit
// mode: the text goes to the bound row through the one write both grids share. The refusal (the
// recordset's message) or nullopt when written; nothing while the grid is not in the edit mode.
std::optional<QString> fg1_CellEdit(const DayView& page, int row, int col, const QString& text);
std::optional<QString> fgINV_CellEdit(const DayView& page, int row, int col, const QString& text);
// The statements the edit mode opens for a processing date (as typed in txtProcDate).
QString CheckEditSql(const QString& procDate);
QString InvoiceEditSql(const QString& procDate);
// The result view: unbound, read-only, list-box selection, the normal colour.
void ResultView(platform::Grid& g);

// ---- exports
void cmdSaveOCheck_Click(const DayView& page);
void cmdSaveInv_Click(const DayView& page);
void cmdSaveMCheck_Click(const MonthView& page);
void cmdSaveSlip_Click(const DayView& page);
// The date part of a DAT file name: the processing date's digits in pattern ("YYYYMM",
// "YYYYMMDD") when it reads as a date, else the text unchanged.
QString ProcDateDigits(const QString& text, const QString& pattern);

}  // namespace pages
