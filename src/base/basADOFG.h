#pragma once
// Module basADOFG: filling grids from the local database, the status-panel message and the
// comma file of a grid.
#include <QSqlQuery>
#include <QString>

#include "platform/TextFileForm.h"

class QObject;
namespace platform {
class Grid;
}

namespace basADOFG {

// Loads a result, from its current record to its end, into the grid: row 0 the field names,
// one row per record (user value 9), each column's data type the field's. A result positioned
// before its first record starts at the first. False, and the grid unchanged, for a closed
// result or one at its end.
bool FGLoadRST(platform::Grid& fg, QSqlQuery& rs, long* recCount = nullptr);
// Runs the statement on gCNT and puts its records in place of the grid's current row; the last
// record's row becomes the current row.
bool FGLoadRow(platform::Grid& fg, const QString& sql, long* recCount = nullptr);
// Shows the text in a status panel (any object with the properties Caption and FloodPercent):
// the gauge fills, the beeps sound, 0.2 s pass, the gauge empties; the text stays.
void DispElaMsg(QObject* panel, const QString& msg, int beeps = 2);
// Writes the grid as a CP950 comma file: row 0 first (without column 0 when cell (0, 0) is
// "RNo"), cells of text-type columns as quoted SQL text, every cell as it is otherwise (no quotes,
// no escapes), so the file reads back into the same cells. Refuses a name that exists, and a cell
// the file cannot carry (CommaCellRefusal), with a box; nothing is written then.
bool SaveFG2CSV(platform::Grid& fg, const QString& fileName);
// The cell (r, c) as a message names it: its row (row 0 the heading row), its column and the
// column's heading.
QString CellName(const platform::Grid& fg, int r, int c);
// Why text cannot be written as cell (r, c) of a comma file in form and read back the same
// (basBase::TextUse::CommaCell: a comma, a control character, a character the form lacks), the
// message naming the cell; empty when it can.
QString CommaCellRefusal(const platform::Grid& fg, int r, int c, const QString& text,
                         platform::TextForm form = platform::TextForm::Ansi);
// The grid's own text save (comma or Tab mode) with its heading row as the file's first line:
// the fixed rows become ordinary for the save and the first one is a heading again afterwards,
// also when the save fails (the error then goes on to the caller).
void SaveGridWithHeading(platform::Grid& fg, const QString& fileName, int kind);

}  // namespace basADOFG
