#pragma once
// The captions of a store's pay types 1 to 4, as its code table xxCODE (CodeType 'PayType')
// names them, read from the rows of a grid that holds the code in column 0 and the description
// in column 1.
#include <QString>
#include <array>

namespace platform {
class Grid;
}

namespace console {

using PayTypeCaptions = std::array<QString, 4>;

// The defaults of pay types 1 to 4 when the store names none.
PayTypeCaptions DefaultPayTypeCaptions();

// For each row from firstRow on whose column 0 is exactly "1", "2", "3" or "4", the caption of
// that pay type becomes the row's column 1; a later row with the same code replaces an earlier
// one, and any other code ("01", " 1", "5") changes nothing; rows without a description column
// name nothing.
void TakePayTypeCaptions(const platform::Grid& grid, int firstRow, PayTypeCaptions& captions);

}  // namespace console
