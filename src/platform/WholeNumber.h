#pragma once
// Whole numbers made of figures, by the one overflow rule (ErrInfo.h).
#include <cmath>
#include <concepts>
#include <limits>

#include "platform/ErrInfo.h"

// The whole number of kind T that v makes, cut toward zero as a conversion cuts it (a caller that
// rounds rounds first); when v is no finite number, or the whole number lies past the range of T,
// the run-time error Overflow. Every figure of a store or a file that becomes a whole number of a
// narrower kind (a position, a count, a size, seconds) goes through it: no such figure is ever a
// cut or wrapped value.
template <std::integral T>
T WholeInRange(double v) {
    const double t = std::trunc(InRange(v));
    // the bounds as doubles exactly: the lowest value and the power of two past the highest
    constexpr double low = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double pastHigh = static_cast<double>(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
    if (!(t >= low && t < pastHigh)) RaiseOverflow();
    return static_cast<T>(t);
}
