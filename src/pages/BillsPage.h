#pragma once
// The checks page (tab 3, "帳單"): the click that names the chosen check, the jump to the last
// check and the two sums of fg1, shown in the main form's status panel. Nothing is written to the
// grid or to the store.
#include "pages/PageViews.h"

class QObject;

namespace pages {

// Connects fg1 (its click and Ctrl+F5) and the page's buttons to their handlers for as long as
// context lives: these four, the day report, the export.
void ConnectChecksPage(QObject* context, const ChecksView& page);

// "帳單號碼:" and the check number of the current row.
void fg1_Click(const ChecksView& page);
// The last check becomes the current row and the top visible row.
void cmdBottom_Click(const ChecksView& page);
// "目前結帳總金額:" and the settled amounts summed from the current row to the last (cells
// that hold a whole number text only).
void cmdCalc_Click(const ChecksView& page);
// "總金額:" and the settled amounts, ", 現收:" and the cash amounts of the selected rows (each
// cell read as the number its text begins with), from two selected rows on.
void cmdCalcChecks_Click(const ChecksView& page);

}  // namespace pages
