#include "pages/PageCommon.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"

namespace pages {

QString CellOf(const platform::Grid& grid, int row, int col) {
    const QStringList& cells = grid.rowCells(row);
    return col >= 0 && col < cells.size() ? cells[col] : QString();
}

bool ShowStatus(fmKWEN& form, const QString& text) {
    basBase::gvMsg = text;
    basADOFG::DispElaMsg(form.elaMsg, basBase::gvMsg);
    return false;
}

bool ShowTimeOut(fmKWEN& form) {
    const bool outOfStep = basSOCKET::LinkLostText() == basSOCKET::OutOfStepText();
    return ShowStatus(form, outOfStep ? basSOCKET::OutOfStepText() : QStringLiteral("作業逾時"));
}

bool Ask(fmKWEN& f, platform::Grid* grid, bool withHeader) {
    const quint64 before = basSOCKET::ReplySerial();
    basSOCKET::SelectData(f.fvAPID.toString(), basBase::gvSQL, grid, f.Winsock1, withHeader,
                          QStringLiteral("00"));
    return basSOCKET::ReplySerial() != before && basSOCKET::LinkLostText().isEmpty();
}

QString ProgramBaseName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void FitWidths(platform::Grid* grid) {
    if (grid->Cols() > 0) grid->AutoSize(0, grid->Cols() - 1);
}

}  // namespace pages
