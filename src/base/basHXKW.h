#pragma once
// Module basHXKW: reading a comma file back into a grid.
#include <QString>

namespace platform {
class Grid;
}

namespace basHXKW {

// Replaces the grid's rows by the lines of a CP950 comma file (the column count is kept), then
// sets the fixed-row count. "File Not Found:" and the name in a box when there is no such file.
bool LoadCSV2FG(const QString& fileName, platform::Grid& fg, int fixedRows);

}  // namespace basHXKW
