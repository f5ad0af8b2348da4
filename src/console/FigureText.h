#pragma once
// Texts of the store figures on the all-stores grid and the live page: a plain number (decimal,
// no grouping, a fraction keeps its decimals) and the "#,##0" form (thousands grouped with
// commas, rounded half away from zero to whole units).
#include <QString>
#include <cmath>

namespace console {

inline QString PlainNumber(double v) {
    if (!std::isfinite(v) || v == 0) return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

inline QString GroupedNumber(double v) {
    if (!std::isfinite(v)) v = 0;
    const double r = std::round(v);
    if (r == 0) return QStringLiteral("0");
    const QString digits = QString::number(std::fabs(r), 'f', 0);
    QString out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return r < 0 ? QStringLiteral("-") + out : out;
}

}  // namespace console
