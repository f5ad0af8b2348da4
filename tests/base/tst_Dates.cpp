/*
 * Checks the date helpers, which read the global calendar format gsCalendar and separator
 * gsDateSep. DBDateDisp shows a stored date in that format and DateText turns driver date values
 * into the local form. DBDateSave turns typed text back into the stored YYYY/MM/DD form,
 * dateAddSep puts separators into bare digits and ROCDate8 gives the CC/MM/DD form. The program
 * folder fixture is made once for all tests, and its ui record collects the message boxes that the
 * helpers raise.
 */
#include <QtTest>

#include "base/TextForms.h"
#include "base/basBase.h"
#include "support/BaseFixture.h"

using namespace basBase;

class tst_Dates : public QObject {
    Q_OBJECT
    testsupport::ProgramFolder* pf = nullptr;
  private slots:
    void initTestCase() {
        pf = new testsupport::ProgramFolder;
        pf->init("[PARAM]\r\nScrambleKey=abcdef\r\n");
    }
    void cleanupTestCase() { delete pf; }
    // Rows change both globals, so each test starts again from YYYY/MM/DD and "/".
    void init() {
        gsCalendar = "YYYY/MM/DD";
        gsDateSep = "/";
    }

    void disp_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        // The time of day is dropped when the date is shown.
        const QVariant d1(QDateTime(QDate(2006, 7, 5), QTime(13, 1)));
        const QVariant d2("2026/12/13");
        // Each entry holds a format, then its text for 2006/07/05 and for 2026/12/13. CC is the
        // year less 1911, written without leading zeros: 2006 gives 95 and 2026 gives 115, so
        // CCMMDD has six or seven digits.
        const QList<std::tuple<const char*, QString, QString>> table = {
            {"CCMMDD", "950705", "1151213"},
            {"YYYY/MM", "2006/07", "2026/12"},
            {"YYMMDD", "060705", "261213"},
            {"CC/MM/DD", "95/07/05", "115/12/13"},
            {"YYYY/MM/DD", "2006/07/05", "2026/12/13"},
            {"YY/MM/DD", "06/07/05", "26/12/13"},
            {"DD.MM.YYYY", "05.07.2006", "13.12.2026"},
        };
        for (const auto& [fmt, a, b] : table) {
            QTest::newRow(qPrintable(QString(fmt) + " 2006")) << fmt << "/" << d1 << a;
            QTest::newRow(qPrintable(QString(fmt) + " 2026")) << fmt << "/" << d2 << b;
        }
        QTest::newRow("separator -") << "CC/MM/DD"
                                     << "-" << d2 << "115-12-13";
        // YYYY/MM keeps "/" whatever gsDateSep holds.
        QTest::newRow("YYYY/MM ignores separator") << "YYYY/MM"
                                                   << "-" << d2 << "2026/12";
        // The year 1900 gives 1900 − 1911 = −11, which is shown with its sign.
        QTest::newRow("before 1912") << "CC/MM/DD"
                                     << "/" << QVariant("1900/01/02") << "-11/01/02";
        QTest::newRow("empty") << "YYYY/MM/DD"
                               << "/" << QVariant("") << "";
        QTest::newRow("abc") << "YYYY/MM/DD"
                             << "/" << QVariant("abc") << "";
        QTest::newRow("impossible") << "YYYY/MM/DD"
                                    << "/" << QVariant("2026/02/30") << "";
        // Only text with separators is taken as a stored date; bare digits and numbers give empty
        // text.
        QTest::newRow("digits only") << "YYYY/MM/DD"
                                     << "/" << QVariant("20260213") << "";
        QTest::newRow("number") << "YYYY/MM/DD"
                                << "/" << QVariant(9575) << "";
    }
    void disp() {
        QFETCH(QString, format);
        QFETCH(QString, sep);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        gsCalendar = format;
        gsDateSep = sep;
        QCOMPARE(DBDateDisp(value), shown);
    }

    // A date column as a driver gives it: a date, a date and time, or text in the forms drivers
    // write (the ISO form with "T" and a fraction of a second included).
    void dateColumns_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");  // DateText
        const QDateTime noon(QDate(2024, 5, 1), QTime(12, 30, 5));
        QTest::newRow("date") << QVariant(QDate(2024, 5, 1)) << "2024/05/01";
        QTest::newRow("date and time") << QVariant(noon) << "2024/05/01 12:30:05";
        // A time of exactly midnight is dropped, while any other time is kept to the second.
        QTest::newRow("midnight") << QVariant(QDateTime(QDate(2024, 5, 1), QTime(0, 0))) << "2024/05/01";
        QTest::newRow("ISO with T and fraction") << QVariant("2024-05-01T00:00:00.000") << "2024/05/01";
        QTest::newRow("ISO with T") << QVariant("2024-05-01T12:30:05") << "2024/05/01 12:30:05";
        // The text that QVariant itself gives for the date-time must also read back.
        QTest::newRow("as a date-time prints")
            << QVariant(QVariant(noon).toString()) << "2024/05/01 12:30:05";
        QTest::newRow("ISO with blank") << QVariant("2024-05-01 12:30:05") << "2024/05/01 12:30:05";
        // A fraction of a second is dropped, whether it follows a point or a comma.
        QTest::newRow("fraction, comma") << QVariant("2024-05-01 12:30:05,250") << "2024/05/01 12:30:05";
        QTest::newRow("local form") << QVariant("2024/05/01 00:00:00") << "2024/05/01";
        QTest::newRow("short") << QVariant("2024/5/1") << "2024/05/01";
        QTest::newRow("bytes") << QVariant(QByteArray("2024-05-01 00:00:00")) << "2024/05/01";
        // An impossible hour, a fraction without seconds or trailing words make the whole value
        // empty rather than a partial date.
        QTest::newRow("no such hour") << QVariant("2024-05-01T25:00:00") << "";
        QTest::newRow("fraction without seconds") << QVariant("2024-05-01T12:30.5") << "";
        QTest::newRow("trailing text") << QVariant("2024-05-01Tnoon") << "";
        QTest::newRow("null") << QVariant() << "";
        QTest::newRow("invalid date") << QVariant(QDate()) << "";
    }
    void dateColumns() {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(DateText(value), text);
    }

    void save_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // In CC forms the typed year has 1911 added, so 95 becomes 2006, and any separator is
        // accepted.
        QTest::newRow("CC two digits") << "CC/MM/DD"
                                       << "95/07/05"
                                       << "2006/07/05";
        QTest::newRow("CC any separator") << "CC/MM/DD"
                                          << "95-07-05"
                                          << "2006/07/05";
        QTest::newRow("CC three digits") << "CC/MM/DD"
                                         << "115/12/13"
                                         << "2026/12/13";
        // Without separators, seven digits are read as a three-digit CC year and six digits as a
        // two-digit one.
        QTest::newRow("CC bare three digits") << "CC/MM/DD"
                                              << "1151213"
                                              << "2026/12/13";
        QTest::newRow("CC bare two digits") << "CC/MM/DD"
                                            << "950705"
                                            << "2006/07/05";
        QTest::newRow("CC impossible") << "CC/MM/DD"
                                       << "115/02/30"
                                       << "";
        QTest::newRow("CC letters") << "CC/MM/DD"
                                    << "ab/cd/ef"
                                    << "";
        QTest::newRow("CCMMDD") << "CCMMDD"
                                << "1151213"
                                << "2026/12/13";
        QTest::newRow("CCMMDD two digits") << "CCMMDD"
                                           << "950705"
                                           << "2006/07/05";
        QTest::newRow("CCMMDD with separators") << "CCMMDD"
                                                << "115/12/13"
                                                << "2026/12/13";
        QTest::newRow("YYYY exact") << "YYYY/MM/DD"
                                    << "2006/07/05"
                                    << "2006/07/05";
        // YYYY/MM/DD needs ten characters: "2006/7/5" is refused, but padded with blanks to ten it
        // passes and comes back trimmed and not zero-filled.
        QTest::newRow("YYYY short") << "YYYY/MM/DD"
                                    << "2006/7/5"
                                    << "";
        QTest::newRow("YYYY padded to ten") << "YYYY/MM/DD"
                                            << " 2006/7/5 "
                                            << "2006/7/5";
        QTest::newRow("YYYY impossible") << "YYYY/MM/DD"
                                         << "2026/02/30"
                                         << "";
        QTest::newRow("YY") << "YY/MM/DD"
                            << "06/07/05"
                            << "2006/07/05";
        // The bare YYMMDD form is not read back, while YY/MM/DD is.
        QTest::newRow("YYMMDD digits") << "YYMMDD"
                                       << "060705"
                                       << "";
        QTest::newRow("empty") << "YYYY/MM/DD"
                               << ""
                               << "";
    }
    void save() {
        QFETCH(QString, format);
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        gsCalendar = format;
        QCOMPARE(DBDateSave(typed), saved);
    }

    void shownDatesReadBack_data() {
        QTest::addColumn<QString>("format");
        QTest::newRow("CC/MM/DD") << "CC/MM/DD";
        QTest::newRow("CCMMDD") << "CCMMDD";
        QTest::newRow("YYYY/MM/DD") << "YYYY/MM/DD";
    }
    void shownDatesReadBack() {
        QFETCH(QString, format);
        gsCalendar = format;
        // Display, then separators, then save must give back the stored date. 2010 shows as 99 and
        // 2011 as 100, which covers the change from a two-digit to a three-digit CC.
        for (const char* d : {"2006/07/05", "2010/12/31", "2011/01/01", "2026/12/13"})
            QCOMPARE(DBDateSave(dateAddSep(DBDateDisp(QString(d)))), QString(d));
    }

    void addSep_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result");
        // Six digits split 2/2/2, seven split 3/2/2 and eight split 4/2/2. Text that already has a
        // separator is returned unchanged, and any other length gives empty text.
        QTest::newRow("6") << "950705"
                           << "95/07/05";
        QTest::newRow("7") << "1151213"
                           << "115/12/13";
        QTest::newRow("8") << "20060705"
                           << "2006/07/05";
        QTest::newRow("has separator") << "95/7/5"
                                       << "95/7/5";
        QTest::newRow("4") << "9575"
                           << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void addSep() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QCOMPARE(dateAddSep(typed), result);
    }

    void rocDate8() {
        QCOMPARE(ROCDate8(QVariant("2006/07/05")), QString("95/07/05"));
        QCOMPARE(ROCDate8(QVariant(QDate(2026, 12, 13))), QString("115/12/13"));
        // With no argument the fixture's scripted clock is used, which reads 2026/12/13 here.
        QCOMPARE(ROCDate8(), QString("115/12/13"));  // now: the scripted clock
        const size_t boxes = pf->ui.boxes.size();
        // Text that is not a date gives empty text and raises exactly one message box that names
        // ROCDate8.
        QCOMPARE(ROCDate8(QVariant("abc")), QString());
        QCOMPARE(pf->ui.boxes.size(), boxes + 1);
        QVERIFY(pf->ui.boxes.back().text.contains("(ROCDate8)"));
    }
};

QTEST_MAIN(tst_Dates)
#include "tst_Dates.moc"
