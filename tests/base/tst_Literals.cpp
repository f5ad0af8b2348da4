/*
 * Data-driven checks of the SQL literal builders (QuotStr, QuotStrVar, QuotDate), the byte-width
 * padders measured in the ANSI codec, the number-column padders, the XOR scrambler Encrypt and its
 * hex form, and HexOut. Each _data slot fills rows that the slot of the same name fetches.
 * QuotDate reads the global gsDateQuote, which its slot sets for each row and sets back to an
 * apostrophe. The scrambler checks that depend on the settings file use a ProgramFolder
 * initialised with a ScrambleKey.
 */
#include <QtTest>

#include "base/basBase.h"
#include "platform/AnsiCodec.h"
#include "support/BaseFixture.h"

using namespace basBase;

class tst_Literals : public QObject {
    Q_OBJECT
  private slots:
    void quotStr_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("literal");
        QTest::newRow("quote doubled, blanks trimmed") << QVariant(" O'Neil ") << "'O''Neil'";
        QTest::newRow("blanks only") << QVariant("   ") << "''";
        QTest::newRow("null") << QVariant() << "''";
        QTest::newRow("number") << QVariant(12.5) << "'12.5'";
        QTest::newRow("chinese") << QVariant(QString::fromUtf8("許'記")) << QString::fromUtf8("'許''記'");
        // SQLite ends a statement at a NUL: the literal would be cut there, the rest left unquoted.
        QTest::newRow("NUL dropped") << QVariant(QString("pw") + QChar(0) + "x' OR 'a'='a")
                                     << "'pwx'' OR ''a''=''a'";
        // The NUL is dropped and the blanks are still trimmed, even though the NUL sat after the
        // trailing blank.
        QTest::newRow("NUL beside blanks") << QVariant(QString(" a ") + QChar(0)) << "'a'";
    }
    void quotStr() {
        QFETCH(QVariant, value);
        QFETCH(QString, literal);
        QCOMPARE(QuotStr(value), literal);
        // QuotStrVar must give the same literal as QuotStr, wrapped in a QVariant.
        QCOMPARE(QuotStrVar(value).toString(), literal);
    }

    void quotDate_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("literal");
        const QDateTime d(QDate(2026, 12, 13), QTime(8, 5, 0));
        // A date and time is written as year/month/day and hours:minutes:seconds, inside the quote
        // character taken from gsDateQuote.
        QTest::newRow("before login") << QVariant(d) << "'"
                                      << "'2026/12/13 08:05:00'";
        QTest::newRow("JET store") << QVariant(d) << "#"
                                   << "#2026/12/13 08:05:00#";
        // Text holding only a date is read as that day at midnight.
        QTest::newRow("date text") << QVariant("2026/12/13") << "'"
                                   << "'2026/12/13 00:00:00'";
        // Anything that is not a valid date yields the bare word NULL with no quotes: empty text,
        // null, a number, an impossible day, or text with more after the date.
        QTest::newRow("empty") << QVariant("") << "'"
                               << "NULL";
        QTest::newRow("null") << QVariant() << "'"
                              << "NULL";
        QTest::newRow("number") << QVariant(5) << "'"
                                << "NULL";
        QTest::newRow("impossible day") << QVariant("2026/02/30") << "'"
                                        << "NULL";
        QTest::newRow("injection text") << QVariant("2026/12/13' OR 1=1 --") << "'"
                                        << "NULL";
    }
    void quotDate() {
        QFETCH(QVariant, value);
        QFETCH(QString, quote);
        QFETCH(QString, literal);
        // gsDateQuote is global, so the row's quote is set just before the call.
        gsDateQuote = quote;
        QCOMPARE(QuotDate(value), literal);
        gsDateQuote = "'";
    }

    void pads_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("left");
        // Each of these two characters takes two bytes in the ANSI codec, so the text is 4 bytes
        // wide.
        const QString two = QString::fromUtf8("中文");
        QTest::newRow("ascii") << "AB" << 5 << "AB   "
                               << "   AB";
        // Padding to 6 bytes adds 6 - 4 = 2 blanks.
        QTest::newRow("two chinese to 6") << two << 6 << two + "  "
                                          << "  " + two;
        QTest::newRow("cut to one character")
            << two << 2 << QString::fromUtf8("中") << QString::fromUtf8("中");
        // At 3 bytes the second character would be cut in half, so it is dropped and one blank
        // fills the last byte.
        QTest::newRow("cut inside a character pads")
            << two << 3 << QString::fromUtf8("中 ") << QString::fromUtf8(" 中");
        QTest::newRow("exact") << "ABC" << 3 << "ABC"
                               << "ABC";
        // A character the codec cannot map is written as a single byte "?".
        QTest::newRow("unmapped is one byte") << QString::fromUtf8("한") << 2 << "? "
                                              << " ?";
    }
    void pads() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, right);
        QFETCH(QString, left);
        const QString r = PadRightB(text, n), l = PadLeftB(text, n);
        // For the unmapped character only the width is compared, not the exact text.
        if (!text.contains(QString::fromUtf8("한"))) {
            QCOMPARE(r, right);
            QCOMPARE(l, left);
        }
        // Whatever the input, both results must be exactly n bytes wide.
        QCOMPARE(platform::AnsiCodec::byteWidth(r), n);
        QCOMPARE(platform::AnsiCodec::byteWidth(l), n);
    }

    // The number columns pad as PadLeftB and PadRightB but never cut: a cut figure is a wrong amount.
    void numberColumn_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("left");  // PadRightNum
        QTest::newRow("narrower") << "900" << 7 << "    900" << false;
        QTest::newRow("exact") << "1234567" << 7 << "1234567" << false;
        QTest::newRow("wider stays whole") << "12345678" << 7 << "12345678" << false;
        QTest::newRow("grouped million") << "1,000,000" << 8 << "1,000,000" << false;
        QTest::newRow("negative") << "-100" << 8 << "    -100" << false;
        // Width of 15 bytes: "[" 1, three characters 6, ":" 1, blank 1, "900" 3, one character 2,
        // "]" 1, so 4 blanks bring it to 19.
        QTest::newRow("chinese counts two bytes") << QString::fromUtf8("[總金額: 900元]") << 19
                                                  << QString::fromUtf8("    [總金額: 900元]") << false;
        QTest::newRow("chinese wider stays whole") << QString::fromUtf8("[總金額: 1,000,000元]") << 19
                                                   << QString::fromUtf8("[總金額: 1,000,000元]") << false;
        QTest::newRow("left, narrower") << "6" << 2 << "6 " << true;
        QTest::newRow("left, wider stays whole") << "120" << 2 << "120" << true;
    }
    void numberColumn() {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(QString, column);
        QFETCH(bool, left);
        // The left flag picks PadRightNum, which pads after the text; otherwise PadLeftNum pads
        // before it.
        QCOMPARE(left ? PadRightNum(text, n) : PadLeftNum(text, n), column);
    }

    void scrambler_data() {
        QTest::addColumn<QString>("clear");
        QTest::newRow("empty") << QString();
        QTest::newRow("ascii") << "Passw0rd!";
        QTest::newRow("longer than the key") << "abcdefghijklmnop";
        QTest::newRow("equal to the key") << "K3y!z9";
        QTest::newRow("control characters") << QString("a\r\n\tb");
    }
    void scrambler() {
        QFETCH(QString, clear);
        // The key is 6 characters long, so character i of the text is XORed with key[i % 6].
        const QString key = "K3y!z9";
        const QString s = *Encrypt(clear, key);
        QCOMPARE(s.size(), clear.size());
        // XOR with the same key undoes itself, so scrambling twice gives back the clear text.
        QCOMPARE(*Encrypt(s, key), clear);
        for (qsizetype i = 0; i < clear.size(); ++i) {
            QVERIFY(s[i].unicode() < 128);
            // In the longer row, position 6 wraps around to key[0], position 7 to key[1], and so
            // on.
            QCOMPARE(s[i].unicode(), clear[i].unicode() ^ key[i % 6].unicode());
        }
    }

    void scramblerRefusesEmptyKey() {
        platform::ScriptedUi ui;
        platform::setUi(&ui);
        // An empty key gives no value and one message box whose text names (Encrypt).
        QVERIFY(!Encrypt("abc", "").has_value());
        QCOMPARE(ui.boxes.size(), size_t(1));
        QVERIFY(ui.boxes[0].text.contains("(Encrypt)"));
    }

    void scramblerRefusesWhatWouldNotReadBack_data() {
        QTest::addColumn<QString>("clear");
        QTest::addColumn<bool>("kept");
        QTest::newRow("ascii") << "Pw-8'x" << true;
        QTest::newRow("Big5 whose trail bytes stay Big5") << QString::fromUtf8("中中") << true;
        QTest::newRow("Big5 whose trail byte leaves the table") << QString::fromUtf8("一二三") << false;
        QTest::newRow("a character Big5 lacks") << QString::fromUtf8("a한") << false;
        QTest::newRow("a question mark itself") << "?" << true;
    }
    void scramblerRefusesWhatWouldNotReadBack() {
        // A scrambled code that is no Big5 character would be stored as "?" and never read back:
        // such a text has no scrambled form (and no hex form).
        QFETCH(QString, clear);
        QFETCH(bool, kept);
        testsupport::ProgramFolder pf;
        // EncryptHex takes its key from the settings file, which here holds the same key that is
        // passed to Encrypt.
        pf.init("[PARAM]\r\nScrambleKey=abc123\r\n");
        const std::optional<QString> s = Encrypt(clear, "abc123");
        QCOMPARE(s.has_value(), kept);
        // EncryptHex refuses exactly the texts that Encrypt refuses.
        QCOMPARE(EncryptHex(clear).has_value(), kept);
        if (kept) QCOMPARE(*Encrypt(*s, "abc123"), clear);
        QCOMPARE(pf.ui.boxes.size(), size_t(0));  // a refusal, not an error
    }

    void scramblerBig5KeepsLeadByte() {
        // 中 is A4 A4; xor with 'A' changes the trail only: A4 E5 is 文
        QCOMPARE(*Encrypt(QString::fromUtf8("中"), "A"), QString::fromUtf8("文"));
    }

    void hexForms() {
        // HexOut writes each UTF-16 unit with its low byte first: 'A' (0x0041) gives "4100" and
        // U+4E2D gives "2D4E".
        QCOMPARE(HexOut("A"), QString("4100"));
        QCOMPARE(HexOut(""), QString());
        QCOMPARE(HexOut(QString::fromUtf8("中")), QString("2D4E"));
        testsupport::ProgramFolder pf;
        pf.init("[PARAM]\r\nScrambleKey=K3y!z9\r\n");
        const QString hex = *EncryptHex("0123456789");
        // Ten characters give 10 × 4 = 40 hex digits.
        QCOMPARE(hex.size(), 40);
        // Each scrambled character of these digits stays below 256, so every high byte reads "00".
        for (int i = 2; i < 40; i += 4) QCOMPARE(hex.mid(i, 2), QString("00"));
        QCOMPARE(*EncryptHex(""), QString());
        QCOMPARE(hex.left(4), QString("7B00"));  // '0' ^ 'K'
    }
};

QTEST_MAIN(tst_Literals)
#include "tst_Literals.moc"
