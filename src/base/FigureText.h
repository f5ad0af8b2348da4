#pragma once
// Texts of the store figures on the all-stores grid and the live page: a plain number (decimal,
// no grouping, a fraction keeps its decimals) and the "#,##0" form (thousands grouped with
// commas, rounded half away from zero to whole units).
#include <QString>
#include <cmath>

#include "base/TextForms.h"

namespace basBase {

inline QString PlainNumber(double v) {
    if (!std::isfinite(v) || v == 0) return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

inline QString GroupedNumber(double v) {
    return basBase::FormatNum(v, QStringLiteral("#,##0"));
}

}  // namespace basBase
