#pragma once
// Small pieces the result pages share.
#include <QString>

#include "base/NumText.h"
#include "console/StoreLink.h"

namespace platform {
class Grid;
}

namespace pages {

// The text of a cell of an existing row; a column the store's answer did not bring reads "".
QString CellOf(const platform::Grid& grid, int row, int col);

// A cell of the store's figures as an Overflow names it: its row by the key column's heading
// and text, the cell by its column's heading ("帳單號碼 C1 結帳金額").
QString CellName(const platform::Grid& grid, int row, int keyCol, int col);
// read applied to the text of a cell of the store's figures (basBase::FigureVal, or a reader of
// the grid's own): an Overflow it raises names the cell (CellName).
template <class Read>
auto ReadCell(const platform::Grid& grid, int row, int keyCol, int col, Read&& read) {
    return basBase::NameOverflow([&] { return CellName(grid, row, keyCol, col); },
                                 [&] { return read(CellOf(grid, row, col)); });
}

// Shows text in the link's status panel (with its beeps); the result is false, so a load can end
// with it and the switch leaves the text standing.
bool ShowStatus(const console::StoreLink& link, const QString& text);

// The status line of a request that took no answer: "作業逾時" when none came in time, else why
// the link was lost (basSOCKET::UnansweredText): the user's own close (斷線), the store's close or
// reset, an answer that belonged to another request or past the bound.
bool ShowTimeOut(const console::StoreLink& link);
// Fits every column of the grid to its contents.
void FitWidths(platform::Grid* grid);

// Sends sql (kept in gvSQL too) as a SELECT into grid over the link (code "00"; the column names
// as row 0 when withHeader). False when no reply was taken for it (no answer in time, the link
// dropped or not open, an answer out of step): the grid then holds its fixed rows only.
bool Ask(const console::StoreLink& link, platform::Grid* grid, const QString& sql, bool withHeader = false);

// The program's executable name without extension (the reports' program code).
QString ProgramBaseName();

}  // namespace pages
