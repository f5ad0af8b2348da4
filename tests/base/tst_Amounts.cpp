// Amounts added in whole cents: sums whose binary fractions drift (and would fall below a whole
// number or a half before a floor or half-up step), equality to the cent, values that are no
// amount of cents, and what leaves a double's range.
#include <QtTest>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "platform/ErrInfo.h"

using namespace basBase;

class tst_Amounts : public QObject {
    Q_OBJECT
  private slots:
    // Running sums as the documents make them: the result is the decimal figure itself, so a floor
    // or a half-up step after it sees that figure.
    void sums_data() {
        QTest::addColumn<QList<double>>("amounts");
        QTest::addColumn<double>("sum");
        QTest::newRow("order slip items") << QList<double>{162.1, 270.2, 72.7} << 505.0;
        QTest::newRow("0.1 + 0.2") << QList<double>{0.1, 0.2} << 0.3;
        QTest::newRow("ten dimes") << QList<double>(10, 0.1) << 1.0;
        QTest::newRow("deduction") << QList<double>{250.0, -0.1, -0.2, 50.3} << 300.0;
        QTest::newRow("negative total") << QList<double>{-162.1, -270.2, -72.7} << -505.0;
        QTest::newRow("a fraction of a cent is rounded") << QList<double>{1.004, 1.006} << 2.01;
        QTest::newRow("no amounts") << QList<double>{} << 0.0;
    }
    void sums() {
        QFETCH(QList<double>, amounts);
        QFETCH(double, sum);
        double total = 0;
        for (double a : amounts) AddAmt(total, a);
        QCOMPARE(total, sum);  // exactly the double of the decimal figure, not merely near it
        QCOMPARE(IntFloor(total), std::floor(sum));
    }

    // 505 − 0 at 10 %, halves up: 51 (the drifting sum gives 50).
    void halfUpAfterTheSum() {
        double total = 0;
        for (double a : {162.1, 270.2, 72.7}) AddAmt(total, a);
        QCOMPARE(IntFloor(total * 10 / 100 + 0.5), 51.0);
        QCOMPARE(SumAmt(total, 51), 556.0);
    }

    void equality_data() {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("0.1 + 0.2 and 0.3") << 0.1 + 0.2 << 0.3 << true;
        QTest::newRow("a cent apart") << 10.01 << 10.02 << false;
        QTest::newRow("below half a cent") << 10.0 << 10.004 << true;
        QTest::newRow("signs") << -5.0 << 5.0 << false;
        QTest::newRow("huge, equal") << 1e20 << 1e20 << true;
        QTest::newRow("huge, apart") << 1e20 << 2e20 << false;
    }
    void equality() {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(bool, same);
        QCOMPARE(SameAmt(a, b), same);
    }

    // A figure beyond whole cents is added as it stands rather than cut to the limit.
    void outsideWholeCents() {
        QCOMPARE(SumAmt(1e20, 1e20), 2e20);
        QCOMPARE(RoundAmt(1e20), 1e20);
        QCOMPARE(AmtCents(-1.005 * 1000), qint64(-100500));
        QCOMPARE(CentsAmt(AmtCents(12345678.99)), 12345678.99);
    }

    // What leaves a double's range is the error Overflow in every helper that adds amounts or
    // turns a figure into text, never 0 nor a figure left out of a sum: an amount that is infinite
    // or no number, and a sum of finite amounts whose result is not finite. Over a seeded sweep of
    // amounts (cents, the edges of whole cents, the edges of the range, the values that are no
    // finite number), each helper raises Overflow exactly where its argument or its result
    // leaves the range, and otherwise gives what it gives for a finite figure.
    void whatLeavesTheRangeIsOverflow() {
        const double max = std::numeric_limits<double>::max();
        const double inf = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const QList<double> edges{0.0,     -0.0, 0.01, 162.1, -505.0,  9.007199254740991e13,
                                  -9.1e13, 1e20, max,  -max,  max / 2, std::nextafter(max / 2, inf),
                                  inf,     -inf, nan};
        std::mt19937_64 rnd(20260614);
        auto amount = [&]() -> double {
            switch (rnd() % 5) {
                case 0:
                    return edges[static_cast<int>(rnd() % edges.size())];
                case 1:  // near the top of the range, either sign
                    return (rnd() % 2 ? 1 : -1) *
                           std::ldexp(1.0 + double(rnd() % 1000) / 1000, 1022 + int(rnd() % 2));
                case 2:  // any bit pattern: every exponent, infinities and NaNs among them
                    return std::bit_cast<double>(rnd());
                default:  // amounts in cents
                    return double(qint64(rnd() % 2000000001) - 1000000000) / 100;
            }
        };
        const auto overflows = [](auto&& f) {
            try {
                f();
                return false;
            } catch (const RunError& e) {
                if (e.number() != 6) qWarning() << "not Overflow:" << e.description();
                return e.number() == 6 && e.description() == "Overflow";
            }
        };
        for (int i = 0; i < 60000; ++i) {
            const double a = amount(), b = amount();
            const bool finite = std::isfinite(a) && std::isfinite(b);
            const QString seen = QString::number(a, 'g', 17) + " " + QString::number(b, 'g', 17);
            QVERIFY2(overflows([&] { SumAmt(a, b); }) == (!finite || !std::isfinite(a + b)),
                     qPrintable(seen));
            if (finite && std::isfinite(a + b)) {
                double sum = a;
                AddAmt(sum, b);
                QVERIFY2(std::isfinite(sum) && SameAmt(sum, SumAmt(b, a)), qPrintable(seen));
            }
            QVERIFY2(overflows([&] { SameAmt(a, b); }) == !finite, qPrintable(seen));
            for (const auto& [name, helper] :
                 std::initializer_list<std::pair<const char*, std::function<void(double)>>>{
                     {"AmtCents", [](double v) { AmtCents(v); }},
                     {"RoundAmt", [](double v) { RoundAmt(v); }},
                     {"IntFloor", [](double v) { IntFloor(v); }},
                     {"RoundHalfEven", [](double v) { RoundHalfEven(v); }},
                     {"FormatNum", [](double v) { FormatNum(v, "#,##0.00"); }},
                     {"FormatAmt", [](double v) { FormatAmt(v); }},
                     {"PlainNumber", [](double v) { PlainNumber(v); }},
                     {"ValueText", [](double v) { ValueText(QVariant(v)); }}})
                QVERIFY2(overflows([&] { helper(a); }) == !std::isfinite(a), qPrintable(name + (" " + seen)));
        }
    }
};

QTEST_MAIN(tst_Amounts)
#include "tst_Amounts.moc"
