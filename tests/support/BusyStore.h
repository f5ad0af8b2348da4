#pragma once
// A busy store's month on the invoice fixture, shaped by a BusyShape: every day of the month on
// each register, invoices of which some void (void numbers spread over the day's range), bill
// numbers of 9 to 14 digits, buyer's numbers, card notes and card types, room charges, tax-free
// sales a day on each register and a bill for every invoice (every seventh bill a unit off its
// invoice, for the bill and invoice check). The amounts are one of:
// - Even: the valid invoices of the month add up to monthCents exactly, split evenly over the days
//   and their invoices (with cents or in whole units); a day may add up to -9,999,999 instead,
//   the other days then carrying the rest;
// - Extremes: each invoice an amount from the ends of the domain (busy::kEndCents) in turn;
// - Spread: a seeded random spread of amounts from -999,999,999.99 to 999,999,999.99, with and
//   without cents, of void counts, bill number lengths and tax-free sales.
// The default shape is May 2024 on WS01 and WS02, twenty invoices a day on each of which five
// void, whose valid invoices add up to 99,999,999: a register's month, the month's totals and the fee sums of
// the KTV lists reach eight digits.
// A shape may also name one register with a full-width letter, run the invoices' tracks from AA to
// ZZ, put all the voids on one day, hold a return in an Even month, take invoices on one day
// alone (none at all with no registers), give one register's day large tax-free sales, and give
// the day of the voids more invoices, its numbers broken into a run for each void.
//
//   testsupport::InvoiceFixture fx;
//   testsupport::BusyMonth(fx);   // then report on busy::kFirst to busy::kLast
//   testsupport::BusyMonth(fx, {.first = {2024, 2, 1}, .last = {2024, 2, 29}, .registers = 3});
#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "support/InvoiceFixture.h"

namespace testsupport {

namespace busy {
inline const QString kFirst = QStringLiteral("2024/05/01");
inline const QString kLast = QStringLiteral("2024/05/31");
constexpr double kMonthTotal = 99999999;
// Amounts from the ends of the domain, in cents: ±999,999,999.99, 100,000,000, -9,999,999,
// -1234567.50, 999,999,999, 0.01 and 0.
constexpr std::array<qint64, 8> kEndCents = {Q_INT64_C(99999999999),
                                             Q_INT64_C(-99999999999),
                                             Q_INT64_C(10000000000),
                                             Q_INT64_C(-999999900),
                                             Q_INT64_C(-123456750),
                                             Q_INT64_C(99999999900),
                                             1,
                                             0};
}  // namespace busy

struct BusyShape {
    enum class Amounts { Even, Extremes, Spread };
    QDate first = QDate(2024, 5, 1), last = QDate(2024, 5, 31);
    int registers = 2;  // WS01 to WS07 (tracks XY, ZA, QB, RC, SD, TE, UF); 0: no invoice at all
    int perDay = 20;    // invoices a day on each register
    int voidsPerDay = 5;
    int voidDay = 0;             // the day of the month holding all dayVoids voids, spread over its
    int dayVoids = 0;            // registers; the other days none (0: voidsPerDay every day)
    int invoiceDay = 0;          // the day of the month that alone has invoices (0: every day)
    int voidDayInvoices = 0;     // the invoices of each register on voidDay (0: perDay)
    bool gapAfterVoids = false;  // on voidDay the number after each void is never issued: a run a void
    int fullWidthRegister = -1;  // the register named with a full-width letter ("WＳ07"; -1: none)
    bool everyTrack = false;     // the tracks run from AA to ZZ over the invoices, register by register
    qint64 returnCents = 0;      // Even: the first valid invoice of the last day is this return
    Amounts amounts = Amounts::Even;
    qint64 monthCents = 9999999900;  // Even
    bool cents = false;              // Even: the amounts carry cents
    int negativeDay = 0;             // Even: the day of the month adding up to -9,999,999 (0: none)
    quint32 seed = 1;                // Spread
    int checkDigits = 11;            // 9 to 14 (Spread: each bill at random)
    qint64 taxFreeCents = 1234500;   // a register's tax-free sales a day (Spread: six digits at random)
    qint64 peakTaxFreeCents = 0;     // the first register's on the first day (0: as the others)
    QString sellerName = QStringLiteral("嵐音歡唱股份有限公司");  // the seller block's InvHead0
};

// Register i of a shape; the number of its invoice n (from 0, in the order issued; a number past
// its last continues its last track).
QString BusyRegister(int i, const BusyShape& shape = {});
QString BusyInvNo(int i, int n, const BusyShape& shape = {});
// The invoices a register issues over the shape's month.
int BusyRegisterInvoices(const BusyShape& shape);

void BusyMonth(InvoiceFixture& fx, const BusyShape& shape = {});

}  // namespace testsupport
