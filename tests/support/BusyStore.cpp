/*
 * Fills the invoice fixture with a shaped month of a store's registers, and answers the register
 * names, invoice numbers and invoice counts the tests check against it. BusyMonth walks the month
 * day by day and, within a day, register by register. For each register it inserts every invoice
 * with its bill, then that register's order and tax-free line for the day. One running number per
 * register numbers its invoices. invoicesOn and voidsOn decide each register's invoices and voids
 * on a day. For Even amounts, evenAmounts lays out beforehand each day's valid amounts in the
 * order BusyMonth issues them, so both must agree on the counts.
 */
#include "support/BusyStore.h"

#include <QRandomGenerator>
#include <array>
#include <cmath>
#include <vector>

namespace testsupport {

namespace {

using Amounts = BusyShape::Amounts;

// Indexed by register number modulo its size, so an eighth register reuses the first one's track.
const std::array<QString, 7> kTracks = {QStringLiteral("XY"), QStringLiteral("ZA"), QStringLiteral("QB"),
                                        QStringLiteral("RC"), QStringLiteral("SD"), QStringLiteral("TE"),
                                        QStringLiteral("UF")};
// The tracks AA to ZZ.
constexpr int kEveryTrack = 26 * 26;

// n parts of total, each a multiple of unit, adding up to total exactly (the last takes the rest).
std::vector<qint64> split(qint64 total, int n, qint64 unit) {
    // Every part is total/n rounded down to a multiple of unit. For example, 9,999,999,900 over 31
    // days with unit 100 gives 322,580,600 each. With n of 0 the vector is empty, and max(n, 1)
    // keeps the division from being by zero.
    std::vector<qint64> parts(static_cast<size_t>(std::max(n, 0)), total / unit / std::max(n, 1) * unit);
    // The last part absorbs the rounding, so the parts add up to total exactly; in the example
    // above the last is 322,581,900.
    if (n > 0) parts.back() = total - parts.front() * (n - 1);
    return parts;
}

// Whether invoice i of a register's day of n is void, when v of them are: spread over the day.
bool voidAt(int i, int n, int v) {
    // True exactly where i*v/n steps up, which gives v voids for any v up to n; with n 20 and v 5
    // the voids are invoices 3, 7, 11, 15 and 19.
    return (i + 1) * v / n > i * v / n;
}

double amountOf(qint64 cents) {
    return static_cast<double>(cents) / 100;
}

int daysOf(const BusyShape& s) {
    return static_cast<int>(s.first.daysTo(s.last)) + 1;
}

// The invoices of each register on day d (from 0) of the month.
int invoicesOn(const BusyShape& s, int d) {
    // On the void day, voidDayInvoices (when set) overrides both perDay and invoiceDay.
    if (s.voidDayInvoices > 0 && s.voidDay == d + 1) return s.voidDayInvoices;
    return s.invoiceDay == 0 || s.invoiceDay == d + 1 ? s.perDay : 0;
}

// The void invoices of register r on day d, where they are not drawn at random.
int voidsOn(const BusyShape& s, int d, int r) {
    // Without a void day every day has voidsPerDay voids, capped at the day's invoices.
    if (s.voidDay == 0) return std::min(s.voidsPerDay, invoicesOn(s, d));
    if (s.voidDay != d + 1) return 0;
    // dayVoids is dealt out over the registers, with the first ones taking the remainder: 7 voids
    // on 2 registers give 4 and 3.
    const int share = s.dayVoids / s.registers + (r < s.dayVoids % s.registers ? 1 : 0);
    return std::min(share, invoicesOn(s, d));
}

// Even: the amounts of each day's valid invoices, in the order issued: the month's total split
// over the days that have valid invoices (a negative day apart), each day's over its invoices;
// the last day's first a return when the shape has one.
std::vector<std::vector<qint64>> evenAmounts(const BusyShape& s) {
    const int days = daysOf(s);
    // Counts the day's non-void invoices over all registers, because BusyMonth indexes each day's
    // list with one counter running across its registers.
    std::vector<int> valid(static_cast<size_t>(days), 0);
    for (int d = 0; d < days; ++d)
        for (int r = 0; r < s.registers; ++r)
            valid[static_cast<size_t>(d)] += invoicesOn(s, d) - voidsOn(s, d, r);
    // -9,999,999 in cents. The other days carry monthCents minus this, so the month as a whole
    // still adds up to monthCents.
    const qint64 negative = -999999900;
    // Zero-based index of the negative day, or -1 when the shape names none or a day outside the
    // month.
    const int negativeDay = s.negativeDay >= 1 && s.negativeDay <= days ? s.negativeDay - 1 : -1;
    std::vector<int> rest;  // the days that carry the month's total
    for (int d = 0; d < days; ++d)
        if (valid[static_cast<size_t>(d)] > 0 && d != negativeDay) rest.push_back(d);
    const std::vector<qint64> restTotals = split(s.monthCents - (negativeDay >= 0 ? negative : 0),
                                                 static_cast<int>(rest.size()), s.cents ? 1 : 100);
    std::vector<qint64> totals(static_cast<size_t>(days), 0);
    for (size_t k = 0; k < rest.size(); ++k) totals[static_cast<size_t>(rest[k])] = restTotals[k];
    if (negativeDay >= 0) totals[static_cast<size_t>(negativeDay)] = negative;
    std::vector<std::vector<qint64>> even;
    for (int d = 0; d < days; ++d) {
        const size_t i = static_cast<size_t>(d);
        // A return needs at least one other valid invoice on the last day to carry the rest of the
        // total; the return is taken off before the others split it.
        const bool withReturn = s.returnCents != 0 && d == days - 1 && valid[i] > 1;
        std::vector<qint64> amounts;
        if (withReturn) amounts.push_back(s.returnCents);
        // In the default shape a day's 322,580,600 over its 30 valid invoices gives 10,752,600
        // each and 10,755,200 for the last.
        const std::vector<qint64> others = split(totals[i] - (withReturn ? s.returnCents : 0),
                                                 valid[i] - (withReturn ? 1 : 0), s.cents ? 1 : 100);
        amounts.insert(amounts.end(), others.begin(), others.end());
        even.push_back(amounts);
    }
    return even;
}

}  // namespace

QString BusyRegister(int i, const BusyShape& shape) {
    // Two digits, one-based: register 0 is WS01.
    QString name = QStringLiteral("WS%1").arg(i + 1, 2, 10, QLatin1Char('0'));
    // Only the letter at index 1 changes, so the name keeps its length.
    if (i == shape.fullWidthRegister) name[1] = QChar(0xFF33);  // full-width S
    return name;
}

int BusyRegisterInvoices(const BusyShape& shape) {
    int n = 0;
    for (int d = 0; d < daysOf(shape); ++d) n += invoicesOn(shape, d);
    return n;
}

QString BusyInvNo(int i, int n, const BusyShape& shape) {
    QString track = kTracks[static_cast<size_t>(i) % kTracks.size()];
    if (shape.everyTrack) {
        // With everyTrack the track comes from the invoice's place k among all registers'
        // invoices, scaled to 676 tracks. n past the register's last is held at per-1, so later
        // numbers keep its last track. For example, with two registers of 620 invoices, register
        // 1's first has k 620 and t 338, giving track NA.
        const qint64 per = std::max(BusyRegisterInvoices(shape), 1);
        const qint64 k = i * per + std::min<qint64>(n, per - 1);
        const int t = static_cast<int>(k * kEveryTrack / (std::max(shape.registers, 1) * per));
        track = QString(QChar('A' + t / 26)) + QChar('A' + t % 26);
    }
    // The number part is 10000000 plus n, eight digits while n stays under 90,000,000.
    return track + QString::number(10000000 + n);
}

void BusyMonth(InvoiceFixture& fx, const BusyShape& s) {
    // Seeded, so a Spread month comes out the same on every run for one seed.
    QRandomGenerator rng(s.seed);
    const int days = daysOf(s);
    const std::vector<std::vector<qint64>> even =
        s.amounts == Amounts::Even ? evenAmounts(s) : std::vector<std::vector<qint64>>();
    const QString none = QStringLiteral("");  // an empty text, not NULL

    // All rows go in one transaction, committed after the seller parameters are set.
    fx.exec("BEGIN");
    fx.code("CardType", "V1", "0.02").code("CardType", "M2", "0.015");
    // extreme cycles through kEndCents over every invoice of the month, across registers and days.
    int extreme = 0;
    // Each register's next invoice number, kept across days so its numbers run on through the
    // month.
    std::vector<int> running(static_cast<size_t>(s.registers), 0);
    for (int d = 0; d < days; ++d) {
        const QDate date = s.first.addDays(d);
        const QString day = date.toString(QStringLiteral("yyyy/MM/dd"));
        const QString dayKey = date.toString(QStringLiteral("yyMMdd"));
        int valid = 0;  // the day's valid invoices so far, over the registers
        for (int r = 0; r < s.registers; ++r) {
            const int perDay = invoicesOn(s, d);
            const int voids =
                s.amounts == Amounts::Spread ? rng.bounded(s.voidsPerDay + 1) : voidsOn(s, d, r);
            for (int i = 0; i < perDay; ++i) {
                const bool isVoid = voidAt(i, perDay, voids);
                // A void invoice in an Even month keeps this placeholder amount, which evenAmounts
                // does not count.
                qint64 cents = 9876500;
                if (s.amounts == Amounts::Extremes) {
                    cents = busy::kEndCents[static_cast<size_t>(extreme++) % busy::kEndCents.size()];
                } else if (s.amounts == Amounts::Spread) {
                    // bounded gives 0 to 199,999,999,998, so cents range over ±99,999,999,999; a
                    // coin flip then truncates the draw to whole units.
                    cents = rng.bounded(Q_INT64_C(199999999999)) - Q_INT64_C(99999999999);
                    if (rng.bounded(2)) cents = cents / 100 * 100;
                } else if (!isVoid) {
                    // valid walks the day's list across registers, in the same
                    // register-then-invoice order evenAmounts counted it in.
                    cents = even[static_cast<size_t>(d)][static_cast<size_t>(valid)];
                }
                if (!isVoid) ++valid;
                const double amount = amountOf(cents);
                const int digits = s.amounts == Amounts::Spread ? 9 + rng.bounded(6) : s.checkDigits;
                // The bill number is the yyMMdd date, the one-based register, and i zero-padded to
                // digits-7 places. With 11 digits, register 0's first bill on 2024/05/01 is
                // 24050110000.
                const QString check = dayKey + QString::number(r + 1) +
                                      QStringLiteral("%1").arg(i, digits - 7, 10, QLatin1Char('0'));
                const bool card = i % 3 == 0;
                // The room charge is 45% of a positive amount, rounded toward zero; zero and
                // negative amounts get none.
                const qint64 room = cents > 0 ? cents * 45 / 100 : 0;
                // running is read and advanced here, so a void takes a number like any other
                // invoice.
                fx.invoice({.invNo = BusyInvNo(r, running[static_cast<size_t>(r)]++, s),
                            .opDate = day,
                            .posID = BusyRegister(r, s),
                            .checkNo = check,
                            .invAmt = amount,
                            .bNo = i % 5 == 0 ? QStringLiteral("24536806") : none,
                            .sCharge = amountOf(room),
                            .delMark = isVoid ? QStringLiteral("X") : none,
                            .remark = card ? QStringLiteral("C/N:4311-****-****-%1").arg(1000 + i) : none,
                            .cardType = card ? (i % 2 ? QStringLiteral("V1") : QStringLiteral("M2")) : none});
                // With gapAfterVoids, the number after each void on the void day is skipped,
                // leaving a hole in the run.
                if (isVoid && s.gapAfterVoids && s.voidDay == d + 1) ++running[static_cast<size_t>(r)];
                // Invoices with i of 3, 10, 17 and so on are billed one unit more than invoiced.
                const double billed = i % 7 == 3 ? amountOf(cents + 100) : amount;
                fx.bill({.checkNo = check,
                         .payType = card ? QStringLiteral("1") : none,
                         .payAmt1 = card ? billed : 0,
                         .checkAmt = billed,
                         .opDate = day,
                         .posID = BusyRegister(r, s)});
            }
            // The peak applies only to register 0 on the month's first day.
            const bool peak = s.peakTaxFreeCents != 0 && r == 0 && d == 0;
            // Spread draws 100,000 to 999,999 whole units.
            const qint64 taxFree = s.amounts == Amounts::Spread ? (100000 + rng.bounded(900000)) * qint64(100)
                                   : peak                       ? s.peakTaxFreeCents
                                                                : s.taxFreeCents;
            // One order per register and day, named by one-based register and day (e.g. A1-1),
            // holding that day's tax-free item.
            const QString order = QStringLiteral("A%1-%2").arg(r + 1).arg(d + 1);
            InvoiceFixture::exec(
                QStringLiteral("INSERT INTO ORDERH (OrderPID, OrderDate, OPDate, POSID) VALUES (?, ?, ?, ?)"),
                {order, day + " 00:00:00", day + " 00:00:00", BusyRegister(r, s)});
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
