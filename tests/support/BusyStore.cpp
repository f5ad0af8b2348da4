#include "support/BusyStore.h"

#include <QRandomGenerator>
#include <array>
#include <cmath>
#include <vector>

namespace testsupport {

namespace {

const std::array<QString, 3> kTracks = {QStringLiteral("XY"), QStringLiteral("ZA"), QStringLiteral("QB")};

// n parts of total, each a multiple of unit, adding up to total exactly (the last takes the rest).
std::vector<qint64> split(qint64 total, int n, qint64 unit) {
    std::vector<qint64> parts(static_cast<size_t>(std::max(n, 0)), total / unit / std::max(n, 1) * unit);
    if (n > 0) parts.back() = total - parts.front() * (n - 1);
    return parts;
}

// Whether invoice i of a register's day of n is void, when v of them are: spread over the day.
bool voidAt(int i, int n, int v) {
    return (i + 1) * v / n > i * v / n;
}

double amountOf(qint64 cents) {
    return static_cast<double>(cents) / 100;
}

}  // namespace

QString BusyRegister(int i) {
    return QStringLiteral("WS%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

QString BusyFirstInvNo(int i) {
    return kTracks[static_cast<size_t>(i) % kTracks.size()] + QStringLiteral("10000000");
}

void BusyMonth(InvoiceFixture& fx, const BusyShape& s) {
    using Amounts = BusyShape::Amounts;
    QRandomGenerator rng(s.seed);
    const int days = static_cast<int>(s.first.daysTo(s.last)) + 1;
    const int validPerDay = s.registers * (s.perDay - s.voidsPerDay);
    // Even: each day's valid invoices, split from the month's total
    const qint64 unit = s.cents ? 1 : 100;
    std::vector<std::vector<qint64>> even;
    if (s.amounts == Amounts::Even) {
        const qint64 negative = -999999900;
        const bool withNegative = s.negativeDay >= 1 && s.negativeDay <= days;
        const std::vector<qint64> dayTotals =
            split(s.monthCents - (withNegative ? negative : 0), withNegative ? days - 1 : days, unit);
        for (int d = 0, k = 0; d < days; ++d)
            even.push_back(
                split(withNegative && d + 1 == s.negativeDay ? negative : dayTotals[k++], validPerDay, unit));
    }
    const QString none = QStringLiteral("");  // an empty text, not NULL

    fx.exec("BEGIN");
    fx.code("CardType", "V1", "0.02").code("CardType", "M2", "0.015");
    int extreme = 0;
    std::vector<int> running(static_cast<size_t>(s.registers), 0);
    for (int d = 0; d < days; ++d) {
        const QDate date = s.first.addDays(d);
        const QString day = date.toString(QStringLiteral("yyyy/MM/dd"));
        const QString dayKey = date.toString(QStringLiteral("yyMMdd"));
        int valid = 0;  // the day's valid invoices so far, over the registers
        for (int r = 0; r < s.registers; ++r) {
            const int voids = s.amounts == Amounts::Spread ? rng.bounded(s.voidsPerDay + 1) : s.voidsPerDay;
            for (int i = 0; i < s.perDay; ++i) {
                const bool isVoid = voidAt(i, s.perDay, voids);
                qint64 cents = 9876500;
                if (s.amounts == Amounts::Extremes) {
                    cents = busy::kEndCents[static_cast<size_t>(extreme++) % busy::kEndCents.size()];
                } else if (s.amounts == Amounts::Spread) {
                    cents = rng.bounded(Q_INT64_C(199999999999)) - Q_INT64_C(99999999999);
                    if (rng.bounded(2)) cents = cents / 100 * 100;
                } else if (!isVoid) {
                    cents = even[static_cast<size_t>(d)][static_cast<size_t>(valid)];
                }
                if (!isVoid) ++valid;
                const double amount = amountOf(cents);
                const int digits = s.amounts == Amounts::Spread ? 9 + rng.bounded(6) : s.checkDigits;
                const QString check = dayKey + QString::number(r + 1) +
                                      QStringLiteral("%1").arg(i, digits - 7, 10, QLatin1Char('0'));
                const bool card = i % 3 == 0;
                const qint64 room = cents > 0 ? cents * 45 / 100 : 0;
                fx.invoice({.invNo = kTracks[static_cast<size_t>(r) % kTracks.size()] +
                                     QString::number(10000000 + running[static_cast<size_t>(r)]++),
                            .opDate = day,
                            .posID = BusyRegister(r),
                            .checkNo = check,
                            .invAmt = amount,
                            .bNo = i % 5 == 0 ? QStringLiteral("24536806") : none,
                            .sCharge = amountOf(room),
                            .delMark = isVoid ? QStringLiteral("X") : none,
                            .remark = card ? QStringLiteral("C/N:4311-****-****-%1").arg(1000 + i) : none,
                            .cardType = card ? (i % 2 ? QStringLiteral("V1") : QStringLiteral("M2")) : none});
                const double billed = i % 7 == 3 ? amountOf(cents + 100) : amount;
                fx.bill({.checkNo = check,
                         .payType = card ? QStringLiteral("1") : none,
                         .payAmt1 = card ? billed : 0,
                         .checkAmt = billed,
                         .opDate = day,
                         .posID = BusyRegister(r)});
            }
            const qint64 taxFree =
                s.amounts == Amounts::Spread ? (100000 + rng.bounded(900000)) * qint64(100) : s.taxFreeCents;
            const QString order = QStringLiteral("A%1-%2").arg(r + 1).arg(d + 1);
            InvoiceFixture::exec(
                QStringLiteral("INSERT INTO ORDERH (OrderPID, OrderDate, OPDate, POSID) VALUES (?, ?, ?, ?)"),
                {order, day + " 00:00:00", day + " 00:00:00", BusyRegister(r)});
            InvoiceFixture::exec(
                QStringLiteral("INSERT INTO ORDERI (OrderPID, OrderDate, OPDate, ItemType, Amt) "
                               "VALUES (?, ?, ?, 'NT', ?)"),
                {order, day + " 00:00:00", day + " 00:00:00", amountOf(taxFree)});
        }
    }
    fx.param("InvHead1", QStringLiteral("24536806"))
        .param("InvHead0", s.sellerName)
        .param("InvTaxNo", QStringLiteral("351204876"));
    fx.exec("COMMIT");
}

}  // namespace testsupport
