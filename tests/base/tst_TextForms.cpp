#include <QtTest>

#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "base/Guard.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "platform/AnsiCodec.h"
#include "support/BaseFixture.h"
#include "support/Overflows.h"

using namespace basBase;

class tst_TextForms : public QObject {
    Q_OBJECT
  private slots:
    void formatNum_data() {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::newRow("half up") << 1234.5 << "#,##0"
                                 << "1,235";
        QTest::newRow("half up odd") << 1235.5 << "#,##0"
                                     << "1,236";
        QTest::newRow("negative half away") << -1234.5 << "#,##0"
                                            << "-1,235";
        QTest::newRow("negative below half") << -1234.4 << "#,##0"
                                             << "-1,234";
        QTest::newRow("zero") << 0.0 << "#,##0"
                              << "0";
        QTest::newRow("negative rounds to zero") << -0.4 << "#,##0"
                                                 << "0";
        QTest::newRow("two decimals") << 1234.567 << "#,##0.00"
                                      << "1,234.57";
        QTest::newRow("decimal typed as 1.005") << 1.005 << "0.00"
                                                << "1.01";
        QTest::newRow("carry into a new digit") << 999999.5 << "#,##0"
                                                << "1,000,000";
        QTest::newRow("million") << 1234567.0 << "#,##0"
                                 << "1,234,567";
        QTest::newRow("four digits") << 7.0 << "0000"
                                     << "0007";
        QTest::newRow("four digits wider") << 12345.0 << "0000"
                                           << "12345";
        QTest::newRow("two digits") << 3.0 << "00"
                                    << "03";
        QTest::newRow("optional digits") << 5.0 << "##"
                                         << "5";
        QTest::newRow("optional digits of zero") << 0.0 << "##"
                                                 << "";
        QTest::newRow("one digit") << 0.0 << "0"
                                   << "0";
        QTest::newRow("optional decimals") << 12.5 << "#,##0.##"
                                           << "12.5";
        QTest::newRow("optional decimals whole") << 12.0 << "#,##0.##"
                                                 << "12";
        QTest::newRow("literal text") << 1250.0 << "$#,##0元"
                                      << "$1,250元";
        QTest::newRow("no placeholder") << 12.0 << "abc"
                                        << "abc12";
        QTest::newRow("small fraction") << 0.004 << "#,##0.00"
                                        << "0.00";
        QTest::newRow("tiny value") << 1e-20 << "#,##0"
                                    << "0";
        // whole cents, formatted from the count of cents: the same digits as the decimal form
        QTest::newRow("cents at one decimal") << 0.05 << "0.0"
                                              << "0.1";
        QTest::newRow("negative cents at one decimal") << -0.05 << "0.0"
                                                       << "-0.1";
        QTest::newRow("negative half") << -0.5 << "#,##0"
                                       << "-1";
        QTest::newRow("cents at three decimals") << 12.34 << "0.000"
                                                 << "12.340";
        QTest::newRow("sum of fractions") << 162.1 + 270.2 + 72.7 << "#,##0.00"
                                          << "505.00";
        QTest::newRow("largest of the cents") << 99999999999.99 << "#,##0.00"
                                              << "99,999,999,999.99";
        QTest::newRow("beyond the cents") << 12345678901234.5 << "#,##0"
                                          << "12,345,678,901,235";
    }
    void formatNum() {
        QFETCH(double, value);
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QCOMPARE(FormatNum(value, pattern), text);
    }

    void amountSetting() {
        const QString keep = gsAmtFmt;
        gsAmtFmt = "#,##0.0";
        QCOMPARE(FormatAmt(1234.56), QString("1,234.6"));
        gsAmtFmt = keep;
    }

    void roundings_data() {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("floor");
        QTest::addColumn<double>("even");
        QTest::newRow("2.5") << 2.5 << 2.0 << 2.0;
        QTest::newRow("3.5") << 3.5 << 3.0 << 4.0;
        QTest::newRow("-2.5") << -2.5 << -3.0 << -2.0;
        QTest::newRow("-12.5") << -12.5 << -13.0 << -12.0;
        QTest::newRow("200.4") << 200.4 << 200.0 << 200.0;
        QTest::newRow("200.6") << 200.6 << 200.0 << 201.0;
    }
    void roundings() {
        QFETCH(double, x);
        QFETCH(double, floor);
        QFETCH(double, even);
        QCOMPARE(IntFloor(x), floor);
        QCOMPARE(RoundHalfEven(x), even);
    }

    // Val: the leading number of a text; whole numbers and those with a fraction or exponent
    // give the value the text writes, whatever way it is read.
    void val_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::newRow("invoice digits") << "00012345" << 12345.0;
        QTest::newRow("15 digits") << "123456789012345" << 123456789012345.0;
        QTest::newRow("16 digits") << "1234567890123456" << 1234567890123456.0;
        QTest::newRow("blanks, sign") << " \t-35" << -35.0;
        QTest::newRow("plus") << "+7" << 7.0;
        QTest::newRow("minus zero") << "-0" << -0.0;
        QTest::newRow("trailing text") << "42abc" << 42.0;
        QTest::newRow("trailing sign") << "5-" << 5.0;
        QTest::newRow("fraction") << "162.1" << 162.1;
        QTest::newRow("point only after") << "12." << 12.0;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        QTest::newRow("bare exponent mark") << "7E" << 7.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("full-width digits") << QString::fromUtf8("１２") << 0.0;
        QTest::newRow("too large") << "1e999" << 0.0;
    }
    void val() {
        QFETCH(QString, text);
        QFETCH(double, value);
        QCOMPARE(Val(text), value);
        QCOMPARE(std::signbit(Val(text)), std::signbit(value));
    }

    // A figure a store gave: its leading number, read in time linear in its length however long
    // it is; one beyond a double's range is the run-time error Overflow (Val, for typed text,
    // reads it as 0). A text without a number is 0, as ever.
    void figureBeyondADoublesRange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("overflow");
        QTest::addColumn<double>("value");
        const double max = std::numeric_limits<double>::max();
        QTest::newRow("8 MiB of nines") << QString(8 * 1024 * 1024, '9') << true << 0.0;
        QTest::newRow("8 MiB of nines, negative") << "-" + QString(8 * 1024 * 1024, '9') << true << 0.0;
        QTest::newRow("1e999") << "1e999" << true << 0.0;
        QTest::newRow("a 309-digit whole number") << "2" + QString(308, '0') << true << 0.0;
        QTest::newRow("the largest double") << "1.7976931348623157e308" << false << max;
        QTest::newRow("past its rounding") << "1.797693134862315808e308" << true << 0.0;
        QTest::newRow("its digits, 8 MiB of zeros after the point")
            << "179769313486231570" + QString(291, '0') + "." + QString(8 * 1024 * 1024, '0') << false << max;
        QTest::newRow("leading zeros, 8 MiB") << QString(8 * 1024 * 1024, '0') + "25" << false << 25.0;
        QTest::newRow("zeros after the point, 8 MiB")
            << "0." + QString(8 * 1024 * 1024, '0') + "7" << false << 0.0;
        QTest::newRow("an exponent of 8 MiB digits")
            << "1e" + QString(8 * 1024 * 1024, '0') + "3" << false << 1000.0;
        QTest::newRow("an exponent of 8 MiB digits, past range")
            << "1e" + QString(8 * 1024 * 1024, '9') << true << 0.0;
        QTest::newRow("below range") << "1e-999" << false << 0.0;
        QTest::newRow("no number") << "abc" << false << 0.0;
        QTest::newRow("empty") << "" << false << 0.0;
        // The text of a value that is no finite number, as SQLite and the toolkit write it.
        QTest::newRow("inf") << "inf" << true << 0.0;
        QTest::newRow("-Inf, blanks around") << " -Inf " << true << 0.0;
        QTest::newRow("Infinity") << "Infinity" << true << 0.0;
        QTest::newRow("nan") << "nan" << true << 0.0;
        QTest::newRow("-NaN") << "-NaN" << true << 0.0;
        // ... and texts that only begin like one: no number.
        QTest::newRow("a word") << "Info" << false << 0.0;
        QTest::newRow("inf and a unit") << "inf元" << false << 0.0;
        // An older runtime's texts for infinity and no number: its "1." is no number 1.
        QTest::newRow("1.#INF") << "1.#INF" << true << 0.0;
        QTest::newRow("-1.#INF") << "-1.#INF" << true << 0.0;
        QTest::newRow("-1.#IND") << "-1.#IND" << true << 0.0;
        QTest::newRow("1.#QNAN") << "1.#QNAN" << true << 0.0;
        QTest::newRow("1.#SNAN, blanks before") << "  1.#SNAN" << true << 0.0;
        QTest::newRow("1.#INF00, with a precision's digits") << "1.#INF00" << true << 0.0;
        QTest::newRow("1.#INF and a unit") << "1.#INF元" << true << 0.0;
        QTest::newRow("1.# and no letter") << "1.#5" << false << 1.0;
        QTest::newRow("12.#INF") << "12.#INF" << false << 12.0;
        // Exponent forms, as a store's server writes a large float.
        QTest::newRow("1.05E+06") << "1.05E+06" << false << 1050000.0;
        QTest::newRow("2.5e-3") << "2.5e-3" << false << 0.0025;
        QTest::newRow("an e without digits") << "7e元" << false << 7.0;
    }
    void figureBeyondADoublesRange() {
        QFETCH(QString, text);
        QFETCH(bool, overflow);
        QFETCH(double, value);
        QCOMPARE(LeadingNumber(text).has_value(), !overflow);
        QCOMPARE(Val(text), value);
        for (const QVariant& v : {QVariant(text), QVariant(text.toLatin1())}) {
            try {
                QCOMPARE(ValOf(v), value);
                QVERIFY(!overflow);
            } catch (const RunError& e) {
                QVERIFY(overflow);
                QCOMPARE(e.number(), 6L);
            }
        }
        if (!overflow) QCOMPARE(FigureVal(text), value);
    }

    // Over a seeded sweep of number texts (short and long digit runs, points, exponents to the
    // edges of the range and beyond, signs, text after them) the leading number reads exactly as
    // the general conversion reads it, and is none exactly where that gives no finite number.
    void leadingNumberAsTheGeneralConversion() {
        std::mt19937_64 rnd(20250312);
        auto digits = [&](int n) {
            QString d;
            for (int i = 0; i < n; ++i) d += QChar('0' + int(rnd() % 10));
            return d;
        };
        for (int i = 0; i < 40000; ++i) {
            const int kind = int(rnd() % 4);
            const int len = kind == 0   ? int(rnd() % 20) + 1
                            : kind == 1 ? int(rnd() % 400) + 1
                                        : int(rnd() % 40) + 1;
            QString t = QString(rnd() % 3 == 0 ? "-" : "") + QString(int(rnd() % 4), '0') + digits(len);
            if (rnd() % 2) t += "." + digits(int(rnd() % (kind == 3 ? 900 : 30)));
            if (rnd() % 2)
                t += QString(rnd() % 2 ? "e" : "E") + (rnd() % 2 ? "-" : "+") + QString::number(rnd() % 700);
            bool ok = false;
            const double want = t.toDouble(&ok);
            const std::optional<double> got = LeadingNumber(t + (rnd() % 2 ? "元" : ""));
            if (!std::isfinite(want)) {
                QVERIFY2(!got, qPrintable(t));
                continue;
            }
            // The general conversion reads a number below the range as not ok, and 0.
            QVERIFY2(got, qPrintable(t));
            QVERIFY2(
                std::bit_cast<quint64>(*got) == std::bit_cast<quint64>(want) ||
                    (!ok && *got == 0 && want == 0),
                qPrintable(t + " " + QString::number(*got, 'g', 17) + " " + QString::number(want, 'g', 17)));
        }
    }

    // A number handed over as one reads exactly as its text would (sign of zero included), for
    // whole numbers, amounts, the edges of the double range and values of any bit pattern; one
    // that is infinite or no number (as SQLite hands over '1e999' kept in a NUMERIC column) is
    // the error Overflow, as its text is.
    void numbersReadAsTheirText() {
        using testsupport::ReadOrOverflow;
        const auto sameAsText = [&](const QVariant& v) {
            const std::optional<double> viaText =
                ReadOrOverflow([&] { return v.isNull() ? 0 : FigureVal(v.toString()); });
            const std::optional<double> got = ReadOrOverflow([&] { return ValOf(v); });
            const bool same = viaText.has_value() == got.has_value() &&
                              (!got || std::bit_cast<quint64>(*got) == std::bit_cast<quint64>(*viaText));
            if (!same) qWarning() << v << "reads" << got.value_or(-1) << "its text" << v.toString();
            return same;
        };
        for (double d : {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::numeric_limits<double>::quiet_NaN()})
            QVERIFY(!ReadOrOverflow([&] { return ValOf(QVariant(d)); }));
        const double lim = std::numeric_limits<double>::max();
        for (double d :
             {0.0, -0.0, 1.0, -50.0, 0.1, 162.1, 504.99999999999994, 1e21, -1e-7, 123456789.125, 9e15 + 1,
              lim, -lim, std::numeric_limits<double>::min(), std::numeric_limits<double>::denorm_min(),
              -4e-320, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
              std::numeric_limits<double>::quiet_NaN()})
            QVERIFY(sameAsText(QVariant(d)));
        for (const QVariant& v :
             {QVariant(0), QVariant(-7), QVariant(qint64(1) << 62), QVariant(qint64(-9007199254740993)),
              QVariant(quint64(18446744073709551615ULL)), QVariant(4000000000U),
              QVariant(QMetaType(QMetaType::Double)), QVariant(QMetaType(QMetaType::LongLong)), QVariant(),
              QVariant(" 12.5元"), QVariant("abc"), QVariant(true), QVariant(0.1f)})
            QVERIFY(sameAsText(v));
        std::mt19937_64 bits(20261215);
        for (int i = 0; i < 20000; ++i) QVERIFY(sameAsText(QVariant(std::bit_cast<double>(bits()))));
        for (int i = 0; i < 20000; ++i)  // amounts in cents, as the database sums them
            QVERIFY(sameAsText(QVariant(double(qint64(bits() % 2000000001) - 1000000000) / 100)));
    }

    // A figure that becomes a whole number of a narrower kind is cut toward zero, and is the
    // error Overflow where it is no finite number or its whole number lies past the kind's range:
    // over the edges of each kind (the doubles next to them) and a seeded sweep of magnitudes,
    // against the whole number worked out exactly. A value the database hands over as a whole
    // number is taken exactly, past 2^53 too.
    void wholeNumbersInTheirKind() {
        using testsupport::Overflows;
        const auto sweep = [&](auto kind) {
            using T = decltype(kind);
            const long double lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
            std::vector<double> values{0.0,
                                       -0.0,
                                       0.99,
                                       -0.99,
                                       std::numeric_limits<double>::infinity(),
                                       -std::numeric_limits<double>::infinity(),
                                       std::numeric_limits<double>::quiet_NaN(),
                                       1e300,
                                       -1e300,
                                       1e12,
                                       -3e9};
            for (long double edge : {lo, hi, lo - 1, hi + 1}) {
                const double e = static_cast<double>(edge);
                for (double v : {e, std::nextafter(e, 0.0), std::nextafter(e, 1e300),
                                 std::nextafter(e, -1e300), e + 0.5, e - 0.5})
                    values.push_back(v);
            }
            std::mt19937_64 rnd(20261217);
            for (int i = 0; i < 20000; ++i)
                values.push_back(std::ldexp(double(rnd() % 1000000) / 1000000.0, int(rnd() % 70)) *
                                 (rnd() % 2 ? -1 : 1));
            for (double v : values) {
                const long double t = std::trunc(static_cast<long double>(v));
                const bool past = !std::isfinite(v) || t < lo || t > hi;
                T got = 0;
                const bool over = Overflows([&] { got = WholeInRange<T>(v); });
                QVERIFY2(over == past, qPrintable(QString::number(v, 'g', 17)));
                if (!past)
                    QVERIFY2(static_cast<long double>(got) == t, qPrintable(QString::number(v, 'g', 17)));
                // the same figure as a text a store gave, and as a value of its database
                if (std::isfinite(v) && v != 0) {
                    const QString text = QString::number(v, 'g', 17);
                    QCOMPARE(Overflows([&] { got = WholeOf<T>(QVariant(text)); }), past);
                    QCOMPARE(Overflows([&] { got = WholeOf<T>(QVariant(v)); }), past);
                }
            }
        };
        sweep(qint16());
        sweep(int());
        sweep(qint64());
        sweep(quint32());
        for (const QString& t : {QString("1.#INF"), QString("-1.#IND"), QString("1e400"), QString("inf")})
            QVERIFY(Overflows([&] { WholeOf<int>(QVariant(t)); }));
        QCOMPARE(WholeOf<qint64>(QVariant(qint64(9007199254740993))), qint64(9007199254740993));
        QCOMPARE(WholeOf<int>(QVariant(qint64(-2147483648LL))), int(-2147483647 - 1));
        QVERIFY(Overflows([] { WholeOf<int>(QVariant(qint64(2147483648LL))); }));
        QVERIFY(Overflows([] { WholeOf<qint64>(QVariant(quint64(9223372036854775808ULL))); }));
        QCOMPARE(WholeOf<int>(QVariant()), 0);
        QCOMPARE(WholeOf<int>(QVariant("12.9元")), 12);
    }

    void dateText_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("midnight") << QVariant(QDateTime(QDate(2024, 5, 1), QTime(0, 0))) << "2024/05/01";
        QTest::newRow("with time") << QVariant(QDateTime(QDate(2024, 5, 1), QTime(18, 5, 40)))
                                   << "2024/05/01 18:05:40";
        QTest::newRow("date") << QVariant(QDate(2024, 12, 31)) << "2024/12/31";
        QTest::newRow("text") << QVariant("2024/2/9") << "2024/02/09";
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("no date") << QVariant("abc") << "";
    }
    void dateText() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(DateText(value), text);
    }

    // A value read from the database as a grid shows it, whatever the driver made of it.
    void valueText_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("date and time")
            << QVariant(QDateTime(QDate(2023, 11, 14), QTime(12, 5, 9, 0))) << "2023/11/14 12:05:09";
        QTest::newRow("date") << QVariant(QDate(2023, 11, 14)) << "2023/11/14";
        QTest::newRow("round double") << QVariant(100000.0) << "100000";
        QTest::newRow("large round double") << QVariant(99999999.0) << "99999999";
        QTest::newRow("double with cents") << QVariant(0.1 + 0.2) << "0.3";
        QTest::newRow("negative double") << QVariant(-2.5) << "-2.5";
        QTest::newRow("whole number") << QVariant(qlonglong(25030910001)) << "25030910001";
        QTest::newRow("text kept") << QVariant("2023-11-14 1e+05 ") << "2023-11-14 1e+05 ";
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::Double)) << "";
    }
    void valueText() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(ValueText(value), text);
    }

    void cellText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("seps");
        QTest::addColumn<QString>("cell");
        QTest::newRow("hash table") << "A#1;2|3"
                                    << "#;" << QString::fromUtf8("A＃1；2|3");
        QTest::newRow("bar table") << "A#1;2|3"
                                   << "|;" << QString::fromUtf8("A#1；2｜3");
        QTest::newRow("plain") << QString::fromUtf8("少冰") << "|;" << QString::fromUtf8("少冰");
    }
    void cellText() {
        QFETCH(QString, text);
        QFETCH(QString, seps);
        QFETCH(QString, cell);
        QCOMPARE(CellText(text, seps), cell);
    }

    // An Overflow is named by what its figure is and where it came from, inside out ("store：
    // figure：Overflow"); a name already given is not given twice, an empty one adds nothing, and
    // any other error passes as it is. The name is made only when there is an Overflow to name.
    void overflowNamed() {
        const auto description = [](auto&& f) {
            try {
                f();
            } catch (const RunError& e) {
                return QString::number(e.number()) + " " + e.description();
            }
            return QString("none");
        };
        int made = 0;
        const auto store = [&] {
            ++made;
            return QString("分店A 127.0.0.2:3501");
        };
        QCOMPARE(NameOverflow(store, [] { return FigureVal(u"12.5"); }), 12.5);
        QCOMPARE(made, 0);
        QCOMPARE(description([&] {
                     NameOverflow(store, [] {
                         NameOverflow(QString("帳單號碼 C1 結帳金額"), [] { FigureVal(u"1e999"); });
                     });
                 }),
                 QString("6 分店A 127.0.0.2:3501：帳單號碼 C1 結帳金額：Overflow"));
        QCOMPARE(description(
                     [&] { NameOverflow(store, [&] { NameOverflow(store, [] { InRange(1e308 * 10); }); }); }),
                 QString("6 分店A 127.0.0.2:3501：Overflow"));
        QCOMPARE(description([] { NameOverflow(QString(), [] { RaiseOverflow(); }); }),
                 QString("6 Overflow"));
        QCOMPARE(description([&] { NameOverflow(store, [] { throw RunError(11, "Division by zero"); }); }),
                 QString("11 Division by zero"));
        // Handed to a guard: the report names it.
        testsupport::ProgramFolder fx;
        fx.init();
        QVERIFY(!GuardSilent("tst_named", NamingOverflow(QString("HX60KW.db"), [] { FigureVal(u"-inf"); })));
        QVERIFY(fx.errText().contains(QString::fromUtf8("\r\n     HX60KW.db：Overflow\r\n")));
    }

    void guard() {
        testsupport::ProgramFolder fx;
        fx.init();
        int ran = 0;
        QVERIFY(GuardSilent("tst_guard_ok", [&] { ++ran; }));
        QVERIFY(!GuardSilent("tst_guard_fail", [&] { throw RunError(5, "Invalid procedure call"); }));
        QCOMPARE(ran, 1);
        QVERIFY(fx.errText().contains("tst_guard_fail"));
        QCOMPARE(GuardValue(
                     "tst_guard_value", -1, [] { return 7; }, ErrReport::Silent),
                 7);
        QCOMPARE(
            GuardValue(
                "tst_guard_value", -1, []() -> int { throw RunError(6, "Overflow"); }, ErrReport::Silent),
            -1);
        // The report carries the number and description of the error the body raised.
        const QString err = fx.errText();
        QVERIFY(err.contains(QString::fromUtf8("(tst_guard_fail)\r\n執行錯誤, 代碼: 5\r\n")));
        QVERIFY(err.contains("Invalid procedure call"));
        QVERIFY(fx.ui.boxes.empty());

        // The box form shows it; an undo runs before the box (the box lets events run), and
        // only when the body failed.
        size_t boxesAtUndo = 99;
        QVERIFY(!GuardUndo(
            "tst_guard_undo", [&] { boxesAtUndo = fx.ui.boxes.size(); },
            [] { throw RunError(11, "Division by zero"); }));
        QCOMPARE(boxesAtUndo, size_t(0));
        QCOMPARE(fx.ui.boxes.size(), size_t(1));
        QVERIFY(fx.ui.boxes[0].text.contains(QString::fromUtf8("代碼: 11")));
        QVERIFY(fx.ui.boxes[0].text.contains("Division by zero"));
        bool undone = false;
        QVERIFY(GuardUndo(
            "tst_guard_undo", [&] { undone = true; }, [] {}));
        QVERIFY(!undone);
    }

    // A guard whose log name is made only for a report (a procedure run for every row of a long
    // document): a body that runs through never makes it; one that fails is reported under it.
    void guardNamedOnlyForItsReport() {
        testsupport::ProgramFolder fx;
        fx.init();
        int made = 0;
        const auto name = [&] {
            ++made;
            return QStringLiteral("tst_late_name");
        };
        for (int i = 0; i < 3; ++i)
            QVERIFY(Guard(
                name, [] {}, ErrReport::Silent));
        QCOMPARE(made, 0);
        QVERIFY(!Guard(
            name, [] { throw RunError(5, "Invalid procedure call"); }, ErrReport::Silent));
        QCOMPARE(made, 1);
        QVERIFY(fx.errText().contains(QString::fromUtf8("(tst_late_name)\r\n執行錯誤, 代碼: 5\r\n")));
    }
};

QTEST_MAIN(tst_TextForms)
#include "tst_TextForms.moc"
