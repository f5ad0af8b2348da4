#pragma once
// Texts of the store figures on the all-stores grid and the live page: a plain number (decimal,
// no grouping, a fraction keeps its decimals) and the "#,##0" form (thousands grouped with
// commas, rounded half away from zero to whole units). A value that is no finite number has no
// text: the run-time error Overflow, as in FormatNum.
#include <QString>

#include "base/TextForms.h"
#include "platform/ErrInfo.h"

namespace basBase {

inline QString PlainNumber(double v) {
    if (InRange(v) == 0) return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

inline QString GroupedNumber(double v) {
    return basBase::FormatNum(v, QStringLiteral("#,##0"));
}

}  // namespace basBase
