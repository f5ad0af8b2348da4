#include "base/Amounts.h"

#include <cmath>

namespace basBase {
namespace {
// Below 2^53 cents every count of cents is a double of its own and cents / 100 rounds back to it.
constexpr double kExactCents = 9007199254740992.0;  // 2^53

bool inCentRange(double amount) {
    return std::isfinite(amount) && std::fabs(amount) * 100 < kExactCents;
}
}  // namespace

qint64 AmtCents(double amount) {
    if (!std::isfinite(amount)) return 0;
    const double cents = std::round(amount * 100);  // halves away from zero
    if (cents >= kExactCents) return static_cast<qint64>(kExactCents);
    if (cents <= -kExactCents) return -static_cast<qint64>(kExactCents);
    return static_cast<qint64>(cents);
}

double CentsAmt(qint64 cents) {
    return static_cast<double>(cents) / 100;
}

double RoundAmt(double amount) {
    if (!inCentRange(amount)) return std::isfinite(amount) ? amount : 0;
    return CentsAmt(AmtCents(amount));
}

double SumAmt(double a, double b) {
    if (!inCentRange(a) || !inCentRange(b)) return (std::isfinite(a) ? a : 0) + (std::isfinite(b) ? b : 0);
    return CentsAmt(AmtCents(a) + AmtCents(b));
}

bool SameAmt(double a, double b) {
    if (!inCentRange(a) || !inCentRange(b)) return a == b;
    return AmtCents(a) == AmtCents(b);
}

}  // namespace basBase
