#pragma once
// The checks and invoice grids' local edit mode (Ctrl+F5) and the result pages' exports.
//
// Edit mode: Ctrl+F5 on fg1 or fgINV binds the grid to the local OCHECK or INVOICE rows of the
// processing date (txtProcDate), editable in place, each edit written at once with the row's
// UpdDate; the operating date cannot be revised. Each load of pages 3 and 6 first returns its
// grid to the result view, so no refill is ever written to the local tables.
//
// Exports: each save writes its grid, heading row first, as a CP950 comma file to a fixed name
// in the program folder or in DAT beside it, and names the file in the status panel.
#include <QString>

class fmKWEN;

namespace platform {
class Grid;
}

namespace pages {

// ---- edit mode
void fg1_KeyDown(fmKWEN& f, int keyCode, int shift);
void fgINV_KeyDown(fmKWEN& f, int keyCode, int shift);
// The statements the edit mode opens for a processing date (as typed in txtProcDate).
QString CheckEditSql(const QString& procDate);
QString InvoiceEditSql(const QString& procDate);
// The result view: unbound, read-only, list-box selection, the normal colour.
void ResultView(platform::Grid& g);

// ---- exports
void cmdSaveOCheck_Click(fmKWEN& f);
void cmdSaveInv_Click(fmKWEN& f);
void cmdSaveMCheck_Click(fmKWEN& f);
void cmdSaveSlip_Click(fmKWEN& f);
// The date part of a DAT file name: the processing date's digits in pattern ("YYYYMM",
// "YYYYMMDD") when it reads as a date, else the text unchanged.
QString ProcDateDigits(const QString& text, const QString& pattern);

}  // namespace pages
