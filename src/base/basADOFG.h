#pragma once
// Module basADOFG: filling grids from the local database, the status-panel message and the
// comma file of a grid.
#include <QSqlQuery>
#include <QString>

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
// "RNo"), cells of text-type columns as quoted SQL text. Refuses a name that exists.
bool SaveFG2CSV(platform::Grid& fg, const QString& fileName);
// The grid's own text save (comma or Tab mode) with its heading row as the file's first line:
// the fixed rows become ordinary for the save and the first one is a heading again afterwards,
// also when the save fails (the error then goes on to the caller).
void SaveGridWithHeading(platform::Grid& fg, const QString& fileName, int kind);

}  // namespace basADOFG
