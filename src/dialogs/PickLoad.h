#pragma once
// Filling a pick list from a statement on the local database, with the grid's drawing off.
#include <QString>

class QObject;

namespace platform {
class Grid;
}

namespace dialogs {

// Runs pvSQL on gCNT and puts its records under the grid's heading row (only the heading row
// stays; columns and headings are not touched; fields beyond the columns are dropped; row mark
// 9). False when there is no record or the statement fails (logged with the statement); then the
// record count and, when there is no record, the grid's drawing switch are left as they were.
// pvRecCount gets the records plus the heading row.
bool FGLoad_NoRedraw(platform::Grid& pFG, const QString& pvSQL, long* pvRecCount = nullptr);

// Writes a text into a caller's control that has a Text property (a text box).
void setControlText(QObject* control, const QString& text);

}  // namespace dialogs
