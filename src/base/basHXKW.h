#pragma once
// Module basHXKW: reading a comma file back into a grid.
#include <QString>

#include "platform/TextFileForm.h"

namespace platform {
class Grid;
}

namespace basHXKW {

// Replaces the grid's rows by the lines of a CP950 comma file (the column count is kept), then
// sets the fixed-row count. Each line is one row, cut into cells at every comma and every Tab;
// double quotes are kept as text (the file has no quoting), and cells beyond the grid's columns
// are not kept. "File Not Found:" and the name in a box when there is no such file.
// A file that begins with the UTF-8 byte-order mark is read as UTF-8; a file in a form that is not
// read (UTF-8 without the mark, UTF-16) is refused with a box naming the file and the form it
// seems to be in, and the grid keeps its rows. When form is given it receives how the file was
// read (its text left out): its form, its gaps, or the form that was refused.
bool LoadCSV2FG(const QString& fileName, platform::Grid& fg, int fixedRows,
                platform::TextFileText* form = nullptr);

}  // namespace basHXKW
