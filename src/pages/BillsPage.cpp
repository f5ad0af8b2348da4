#include "pages/BillsPage.h"

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/fmKWEN.h"
#include "pages/PageCommon.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"

using platform::Grid;

namespace pages {
namespace {
constexpr int kCheckNoCol = 3;
constexpr int kSettledCol = 10;
constexpr int kCashCol = 11;
}  // namespace

void fg1_Click(fmKWEN& f) {
    basBase::Guard(QStringLiteral("fmOPQuery_fg1_Click"), [&] {
        const Grid& g = *f.fg1;
        if (g.Rows() > 1 && g.Row() > 0)
            f.elaMsg->setCaption(QStringLiteral("帳單號碼:") + CellOf(g, g.Row(), kCheckNoCol));
    });
}

void cmdBottom_Click(fmKWEN& f) {
    Grid& g = *f.fg1;
    if (g.Rows() <= g.FixedRows()) return;  // no check to move to
    // Each step is skipped when it fails.
    basBase::GuardSilent(QStringLiteral("cmdBottom_Click"), [&] { g.setRow(g.Rows() - 1); });
    basBase::GuardSilent(QStringLiteral("cmdBottom_Click"), [&] { g.setTopRow(g.Row()); });
}

void cmdCalc_Click(fmKWEN& f) {
    basBase::Guard(QStringLiteral("fmHX0220_cmdCalc_Click"), [&] {
        const Grid& g = *f.fg1;
        if (g.Row() < 1) return;
        const double sum =
            g.Cols() > kSettledCol ? g.ColSum(kSettledCol, g.Row(), g.Rows() - 1, basBase::SumAmt) : 0.0;
        basBase::gvMsg = QStringLiteral("目前結帳總金額:") + basBase::FormatAmt(sum);
        basADOFG::DispElaMsg(f.elaMsg, basBase::gvMsg);
    });
}

void cmdCalcChecks_Click(fmKWEN& f) {
    basBase::Guard(QStringLiteral("fmHX0220_cmdCalcChecks_Click"), [&] {
        const Grid& g = *f.fg1;
        if (g.Rows() <= g.FixedRows()) return;
        const std::vector<int> rows = g.SelectedRows();
        if (rows.size() < 2) return;
        double total = 0, cash = 0;
        for (int r : rows) {
            basBase::AddAmt(total, basBase::Val(CellOf(g, r, kSettledCol)));
            basBase::AddAmt(cash, basBase::Val(CellOf(g, r, kCashCol)));
        }
        basBase::gvMsg = QStringLiteral("總金額:") + basBase::FormatAmt(total) + QStringLiteral(", 現收:") +
                         basBase::PlainNumber(cash);
        basADOFG::DispElaMsg(f.elaMsg, basBase::gvMsg);
    });
}

}  // namespace pages
