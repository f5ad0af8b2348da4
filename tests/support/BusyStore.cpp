#include "support/BusyStore.h"

#include <cmath>

namespace testsupport {

void BusyMonth(InvoiceFixture& fx) {
    constexpr int kDays = 31, kPerDay = 40, kVoidEvery = 4;  // invoices 1, 5, 9, ... of a day are void
    constexpr int kValidPerDay = kPerDay - kPerDay / kVoidEvery;
    constexpr double kSmall = 1000;  // each of WS02's two invoices of a day
    const double ws01 = busy::kMonthTotal - kDays * 2 * kSmall;
    const double each = std::floor(ws01 / (kDays * kValidPerDay));
    const double lastExtra = ws01 - each * kDays * kValidPerDay;
    const QString none = QStringLiteral("");  // an empty text, not NULL

    fx.exec("BEGIN");
    fx.code("CardType", "V1", "0.02").code("CardType", "M2", "0.015");
    for (int d = 1; d <= kDays; ++d) {
        const QString day = QStringLiteral("2024/05/%1").arg(d, 2, 10, QLatin1Char('0'));
        const QString dayKey = QStringLiteral("2405%1").arg(d, 2, 10, QLatin1Char('0'));
        for (int i = 0; i < kPerDay; ++i) {
            const bool isVoid = i % kVoidEvery == 1;
            const bool lastOfMonth = d == kDays && i == kPerDay - 1;
            const double amount = isVoid ? 98765 : each + (lastOfMonth ? lastExtra : 0);
            const QString check = dayKey + QStringLiteral("1%1").arg(i, 4, 10, QLatin1Char('0'));
            const bool card = i % 3 == 0;
            fx.invoice({.invNo = QStringLiteral("XY%1").arg(10000000 + (d - 1) * kPerDay + i),
                        .opDate = day,
                        .posID = QStringLiteral("WS01"),
                        .checkNo = check,
                        .invAmt = amount,
                        .bNo = i % 5 == 0 ? QStringLiteral("24536806") : none,
                        .sCharge = std::floor(amount * 0.45),
                        .delMark = isVoid ? QStringLiteral("X") : none,
                        .remark = card ? QStringLiteral("C/N:4311-****-****-%1").arg(1000 + i) : none,
                        .cardType = card ? (i % 2 ? QStringLiteral("V1") : QStringLiteral("M2")) : none});
            fx.bill({.checkNo = check,
                     .payType = card ? QStringLiteral("1") : none,
                     .payAmt1 = card ? amount : 0,
                     .checkAmt = amount,
                     .opDate = day});
        }
        for (int i = 0; i < 2; ++i)
            fx.invoice({.invNo = QStringLiteral("ZA%1").arg(20000000 + (d - 1) * 2 + i),
                        .opDate = day,
                        .posID = QStringLiteral("WS02"),
                        .invAmt = kSmall});
        const QString order = QStringLiteral("A1-%1").arg(d);
        InvoiceFixture::exec(
            QStringLiteral(
                "INSERT INTO ORDERH (OrderPID, OrderDate, OPDate, POSID) VALUES (?, ?, ?, 'WS01')"),
            {order, day + " 00:00:00", day + " 00:00:00"});
        InvoiceFixture::exec(QStringLiteral("INSERT INTO ORDERI (OrderPID, OrderDate, OPDate, ItemType, Amt) "
                                            "VALUES (?, ?, ?, 'NT', 12345)"),
                             {order, day + " 00:00:00", day + " 00:00:00"});
    }
    fx.param("InvHead1", QStringLiteral("24536806"))
        .param("InvHead0", QStringLiteral("嵐音歡唱股份有限公司"))
        .param("InvTaxNo", QStringLiteral("351204876"));
    fx.exec("COMMIT");
}

}  // namespace testsupport
