#include "base/Amounts.h"

#include <cmath>

#include "platform/ErrInfo.h"

namespace basBase {
namespace {
// Below 2^53 cents every count of cents is a double of its own and cents / 100 rounds back to it.
constexpr double kExactCents = 9007199254740992.0;  // 2^53

// Whether the amount is held in whole cents exactly; one that is no finite number is Overflow.
bool inCentRange(double amount) {
    return std::fabs(InRange(amount)) * 100 < kExactCents;
}
}  // namespace

qint64 AmtCents(double amount) {
    const double cents = std::round(InRange(amount) * 100);  // halves away from zero
    if (cents >= kExactCents) return static_cast<qint64>(kExactCents);
    if (cents <= -kExactCents) return -static_cast<qint64>(kExactCents);
    return static_cast<qint64>(cents);
}

double CentsAmt(qint64 cents) {
    return static_cast<double>(cents) / 100;
}

double RoundAmt(double amount) {
    if (!inCentRange(amount)) return amount;
    return CentsAmt(AmtCents(amount));
}

double SumAmt(double a, double b) {
    if (!inCentRange(a) || !inCentRange(b)) return InRange(a + b);
    return CentsAmt(AmtCents(a) + AmtCents(b));
}

bool SameAmt(double a, double b) {
    const bool centsA = inCentRange(a), centsB = inCentRange(b);  // each side that is no number: Overflow
    if (!centsA || !centsB) return a == b;
    return AmtCents(a) == AmtCents(b);
}

}  // namespace basBase
