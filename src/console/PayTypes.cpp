#include "console/PayTypes.h"

#include "base/basBase.h"
#include "platform/Grid.h"

namespace console {

PayTypeCaptions DefaultPayTypeCaptions() {
    return {QStringLiteral("信用卡"), QStringLiteral("簽帳"), QStringLiteral("公司招待"),
            QStringLiteral("其它")};
}

void TakePayTypeCaptions(const platform::Grid& grid, int firstRow, PayTypeCaptions& captions) {
    for (int r = std::max(0, firstRow); r < grid.Rows(); ++r) {
        const QStringList& cells = grid.rowCells(r);
        if (cells.size() < 2) return;  // an answer without descriptions names nothing
        // a store text: a code "1 " (a CHAR column) is code 1
        const QString code = basBase::StoreText(cells[0]);
        if (code.size() != 1 || code[0] < '1' || code[0] > '4') continue;
        captions[static_cast<size_t>(code[0].unicode() - '1')] = basBase::StoreText(cells[1]);
    }
}

}  // namespace console
