#pragma once
// The widths a fit of a whole grid gives, which every narrower way of fitting its columns must
// come to.
#include <vector>

#include "platform/Grid.h"

namespace testsupport {

// The widths of g's columns, in twips.
inline std::vector<int> ColWidths(const platform::Grid& g) {
    std::vector<int> widths;
    for (int c = 0; c < g.Cols(); ++c) widths.push_back(g.ColWidth(c));
    return widths;
}

// The widths an AutoSize of all of g's columns gives, fitted on a copy so that g keeps its own.
inline std::vector<int> FittedWidths(const platform::Grid& g) {
    platform::Grid copy;
    copy.setFont(g.font());
    copy.setCols(g.Cols());
    copy.setRows(g.Rows());
    for (int r = 0; r < g.Rows(); ++r)
        for (int c = 0; c < g.Cols(); ++c) copy.setTextMatrix(r, c, g.TextMatrix(r, c));
    copy.AutoSize(0, copy.Cols() - 1);
    return ColWidths(copy);
}

}  // namespace testsupport
