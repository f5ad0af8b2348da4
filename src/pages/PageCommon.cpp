/*
 * Helpers shared by the pages: cell reads that give "" for a column a row lacks, naming a figure's
 * cell for an Overflow, status lines on the store link, and a SELECT whose answer is judged by the
 * reply serial.
 */
#include "pages/PageCommon.h"

#include <QCoreApplication>
#include <QFileInfo>

#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "platform/Grid.h"

namespace pages {

QString CellOf(const platform::Grid& grid, int row, int col) {
    const QStringList& cells = grid.rowCells(row);
    // A negative column or one past the row's cells reads "".
    return col >= 0 && col < cells.size() ? cells[col] : QString();
}

QString CellName(const platform::Grid& grid, int row, int keyCol, int col) {
    // In a grid with no rows both headings read "". The key text is trimmed, so " C1 " gives "帳單號碼
    // C1 結帳金額".
    const auto heading = [&](int c) { return grid.Rows() > 0 ? CellOf(grid, 0, c) : QString(); };
    return heading(keyCol) + QLatin1Char(' ') + CellOf(grid, row, keyCol).trimmed() + QLatin1Char(' ') +
           heading(col);
}

bool ShowStatus(const console::StoreLink& link, const QString& text) {
    link.show(text);
    return false;
}

bool ShowTimeOut(const console::StoreLink& link) {
    return ShowStatus(link, basSOCKET::UnansweredText(QStringLiteral("作業逾時")));
}

bool Ask(const console::StoreLink& link, platform::Grid* grid, const QString& sql, bool withHeader) {
    basBase::gvSQL = sql;
    const quint64 before = basSOCKET::ReplySerial();
    basSOCKET::SelectData(link.apid(), sql, grid, link.socket, withHeader, QStringLiteral("00"));
    // The request counts as answered only when a reply came in during SelectData (the serial
    // moved) and no lost-link text is set.
    return basSOCKET::ReplySerial() != before && basSOCKET::LinkLostText().isEmpty();
}

QString ProgramBaseName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void FitWidths(platform::Grid* grid) {
    if (grid->Cols() > 0) grid->AutoSize(0, grid->Cols() - 1);
}

}  // namespace pages
