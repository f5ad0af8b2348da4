#pragma once
// Amounts of money added exactly.
//
// An amount is a decimal figure of whole cents, which a double holds only approximately (162.1 is
// 162.0999…), so doubles added one to another drift: 162.1 + 270.2 + 72.7 gives
// 504.99999999999994, and a later floor or half-up step of a document turns it into 504. Every
// sum of amounts is made by SumAmt: each amount is taken to whole cents, the cents are added as
// integers and the sum is the double nearest to them (505 exactly), so any rounding step after it
// sees the decimal figure. Two amounts are equal when they agree to the cent.
//
// An amount that is no finite number, and a sum that leaves a double's range, is the run-time
// error Overflow (platform/ErrInfo.h): it never counts as 0 nor drops out of a sum.
#include <QtGlobal>

namespace basBase {

// The amount in whole cents: the nearest cent, halves away from zero; the nearest representable
// count beyond the range of whole cents.
qint64 AmtCents(double amount);
// The amount that a count of cents makes.
double CentsAmt(qint64 cents);
// An amount taken to whole cents (a sum the database made, read back).
double RoundAmt(double amount);
// The sum of two amounts, each taken to whole cents (a difference: the second negated). Beyond the
// range in which a double holds whole cents exactly (about 9·10^13) the doubles are added as they
// are; a sum beyond a double's range is Overflow.
double SumAmt(double a, double b);
// sum += amount, through SumAmt.
inline void AddAmt(double& sum, double amount) {
    sum = SumAmt(sum, amount);
}
// The two amounts agree to the cent (beyond the range of whole cents: equal as doubles).
bool SameAmt(double a, double b);

}  // namespace basBase
