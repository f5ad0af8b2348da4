#pragma once
// A busy store's month on the invoice fixture, at the largest figures its data carries: every day
// of May 2024 on register WS01, forty invoices a day of which ten void (void numbers spread over
// the day's range), 11-digit bill numbers, buyer's numbers, card notes and card types, room
// charges, a tax-free item a day, and a bill for every invoice; register WS02 two small invoices
// a day. The valid invoices of the month add up to 99,999,999 (WS01 alone to 99,937,999), so a
// register's month, the month's totals and the fee sums of the KTV lists reach eight digits.
//
//   testsupport::InvoiceFixture fx;
//   testsupport::BusyMonth(fx);   // then report on busy::kFirst to busy::kLast
#include <QString>

#include "support/InvoiceFixture.h"

namespace testsupport {

namespace busy {
inline const QString kFirst = QStringLiteral("2024/05/01");
inline const QString kLast = QStringLiteral("2024/05/31");
constexpr double kMonthTotal = 99999999;
}  // namespace busy

void BusyMonth(InvoiceFixture& fx);

}  // namespace testsupport
