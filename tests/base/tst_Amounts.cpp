// Amounts added in whole cents: sums whose binary fractions drift (and would fall below a whole
// number or a half before a floor or half-up step), equality to the cent, and values that are no
// amount of cents.
#include <QtTest>

#include <cmath>
#include <limits>

#include "base/Amounts.h"
#include "base/TextForms.h"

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

    // What is no amount of cents: not a number counts 0; a figure beyond whole cents is added as
    // it stands rather than cut to the limit.
    void outsideWholeCents() {
        const double inf = std::numeric_limits<double>::infinity();
        QCOMPARE(AmtCents(std::nan("")), qint64(0));
        QCOMPARE(SumAmt(std::nan(""), 2.5), 2.5);
        QCOMPARE(SumAmt(inf, 1), 1.0);
        QCOMPARE(SumAmt(1e20, 1e20), 2e20);
        QCOMPARE(RoundAmt(1e20), 1e20);
        QCOMPARE(AmtCents(-1.005 * 1000), qint64(-100500));
        QCOMPARE(CentsAmt(AmtCents(12345678.99)), 12345678.99);
    }
};

QTEST_MAIN(tst_Amounts)
#include "tst_Amounts.moc"
