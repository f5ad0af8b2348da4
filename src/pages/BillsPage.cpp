/*
 * Wires the checks page's grid fg1 and its buttons to handlers that only read the grid and write
 * to the main form's status panel. Each connection captures its own copy of the ChecksView, so the
 * handlers run as long as context lives. A click shows the current row's check number, and
 * cmdBottom scrolls to the last check. cmdCalc sums the settled column from the current row down.
 * cmdCalcChecks sums the settled and cash columns over the selected rows. The sums are checked for
 * overflow, and an overflow names the store, then the cell or the sum.
 */
#include "pages/BillsPage.h"

#include <QPushButton>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basBase.h"
#include "pages/DayReport.h"
#include "pages/PageCommon.h"
#include "pages/ResultTools.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"

using platform::Grid;

namespace pages {
namespace {
// Column 3 holds the check number; it also names the cell in an overflow error.
constexpr int kCheckNoCol = 3;
constexpr int kSettledCol = 10;
constexpr int kCashCol = 11;
}  // namespace

// The page view is captured by value in every lambda, so a handler never depends on the caller's
// ChecksView outliving the call.
void ConnectChecksPage(QObject* context, const ChecksView& v) {
    QObject::connect(v.grid, &Grid::Click, context, [v] { fg1_Click(v); });
    QObject::connect(v.grid, &Grid::KeyDown, context,
                     [v](int& keyCode, int shift) { fg1_KeyDown(v, keyCode, shift); });
    QObject::connect(v.cmdBottom, &QPushButton::clicked, context, [v] { cmdBottom_Click(v); });
    QObject::connect(v.cmdCalc, &QPushButton::clicked, context, [v] { cmdCalc_Click(v); });
    QObject::connect(v.cmdCalcChecks, &QPushButton::clicked, context, [v] { cmdCalcChecks_Click(v); });
    QObject::connect(v.cmdPrint, &QPushButton::clicked, context, [v] { cmdPrint_Click(v); });
    QObject::connect(v.cmdSaveOCheck, &QPushButton::clicked, context, [v] { cmdSaveOCheck_Click(v); });
}

void fg1_Click(const ChecksView& v) {
    basBase::Guard(QStringLiteral("fmOPQuery_fg1_Click"), [&] {
        const Grid& g = *v.grid;
        // Rows() > 1 means there is at least one check below the heading row; Row() > 0 keeps the
        // heading's text out of the caption.
        if (g.Rows() > 1 && g.Row() > 0)
            v.link.panel->setCaption(QStringLiteral("帳單號碼:") + CellOf(g, g.Row(), kCheckNoCol));
    });
}

void cmdBottom_Click(const ChecksView& v) {
    Grid& g = *v.grid;
    // With only fixed rows, setRow(Rows() - 1) would land on the heading.
    if (g.Rows() <= g.FixedRows()) return;  // no check to move to
    // Each step is skipped when it fails.
    basBase::GuardSilent(QStringLiteral("cmdBottom_Click"), [&] { g.setRow(g.Rows() - 1); });
    // This runs even when setRow failed, and then scrolls to whichever row is current.
    basBase::GuardSilent(QStringLiteral("cmdBottom_Click"), [&] { g.setTopRow(g.Row()); });
}

// The sums of the checks page. A figure beyond a double's range, read from a check's cell or
// made by a sum, is the error Overflow naming the store and the check's cell or the sum.

void cmdCalc_Click(const ChecksView& v) {
    basBase::Guard(QStringLiteral("fmHX0220_cmdCalc_Click"), [&] {
        basBase::NameOverflow(v.link.storeName(), [&] {
            const Grid& g = *v.grid;
            // Row 0 is the heading, so nothing is shown until a check row is current.
            if (g.Row() < 1) return;
            const QString label = QStringLiteral("目前結帳總金額");
            double sum = 0;
            // the cells that hold a number (Grid::CellNumber), as the grid sums a column
            if (g.Cols() > kSettledCol)
                for (int r = g.Row(); r < g.Rows(); ++r)
                    if (const std::optional<double> amount =
                            ReadCell(g, r, kCheckNoCol, kSettledCol, Grid::CellNumber))
                        basBase::NameOverflow(label, [&] { basBase::AddAmt(sum, *amount); });
            v.link.show(label + QStringLiteral(":") + basBase::FormatAmt(sum));
        });
    });
}

void cmdCalcChecks_Click(const ChecksView& v) {
    basBase::Guard(QStringLiteral("fmHX0220_cmdCalcChecks_Click"), [&] {
        basBase::NameOverflow(v.link.storeName(), [&] {
            const Grid& g = *v.grid;
            if (g.Rows() <= g.FixedRows()) return;
            const std::vector<int> rows = g.SelectedRows();
            // With a single selected row there is nothing to add up, so nothing is shown.
            if (rows.size() < 2) return;
            double total = 0, cash = 0;
            for (int r : rows) {
                // FigureVal reads a value from every row, even from text that is not a plain
                // number.
                const double settled = ReadCell(g, r, kCheckNoCol, kSettledCol, basBase::FigureVal);
                const double cashAmt = ReadCell(g, r, kCheckNoCol, kCashCol, basBase::FigureVal);
                basBase::NameOverflow(QStringLiteral("總金額"), [&] { basBase::AddAmt(total, settled); });
                basBase::NameOverflow(QStringLiteral("現收"), [&] { basBase::AddAmt(cash, cashAmt); });
            }
            // The total is shown with FormatAmt and the cash with PlainNumber, so the two figures
            // can look different.
            v.link.show(QStringLiteral("總金額:") + basBase::FormatAmt(total) + QStringLiteral(", 現收:") +
                        basBase::PlainNumber(cash));
        });
    });
}

}  // namespace pages
