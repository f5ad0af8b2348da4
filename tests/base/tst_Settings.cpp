#include <QtTest>
#include <random>

#include "base/basBase.h"
#include "platform/AnsiCodec.h"
#include "platform/TextFileForm.h"
#include "support/BaseFixture.h"

using namespace basBase;

class tst_Settings : public QObject {
    Q_OBJECT
  private slots:
    void defaultsWithoutFile() {
        testsupport::ProgramFolder pf;
        pf.init();
        QCOMPARE(gsCalendar, QString("YYYY/MM/DD"));
        QCOMPARE(gsDateSep, QString("/"));
        QCOMPARE(gsAmtFmt, QString("#,##0"));
        QCOMPARE(gsUserID, GetLoginUser().left(20));
        QCOMPARE(gsCustName, QString());
        QCOMPARE(gsDateQuote, QString("'"));
        QCOMPARE(gsIniFile, pf.path("HX60KW.INI"));
        QCOMPARE(gsLogFile, pf.path("HX60KW.LOG"));
        QCOMPARE(gsErrFile, pf.path("HX60KW.ERR"));
        // no key: the scrambler refuses and start-up says so once in the LOG file
        QVERIFY(!ScrambleKeyReady());
        QVERIFY(!EncryptHex("abc").has_value());
        QCOMPARE(pf.readFile("HX60KW.LOG").count("ScrambleKey"), 1);
    }

    void readsSettings() {
        testsupport::ProgramFolder pf;
        const QByteArray longId(25, 'U');
        pf.init("[param]\r\nCustName=" + platform::AnsiCodec::encode(QString::fromUtf8("許記餐廳")) +
                "\r\nDefUserID=" + longId + "\r\nCalendar=CC/MM/DD\r\nScrambleKey=K3y!z9\r\n");
        QCOMPARE(gsCustName, QString::fromUtf8("許記餐廳"));
        QCOMPARE(gsUserID, QString(longId));  // taken unchanged, also past 20 characters
        QCOMPARE(gsCalendar, QString("CC/MM/DD"));
        QVERIFY(ScrambleKeyReady());
        QVERIFY(!pf.readFile("HX60KW.LOG").contains("ScrambleKey"));
    }

    // A key that breaks the rule is not used, and the message says the rule, whatever the key's
    // length in characters: "台北abcd" has six.
    void malformedKeyFailsClosed_data() {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("short") << QByteArray("abc");
        QTest::newRow("long") << QByteArray("abcdefg");
        QTest::newRow("not ascii") << QByteArray(
            "ab\xA4\xA4"
            "cd");
        QTest::newRow("six characters, two Chinese") << platform::AnsiCodec::encode("台北abcd");
    }
    void malformedKeyFailsClosed() {
        QFETCH(QByteArray, key);
        testsupport::ProgramFolder pf;
        pf.init("[PARAM]\r\nScrambleKey=" + key + "\r\n");
        QVERIFY(!ScrambleKeyReady());
        QCOMPARE(ScrambleKeyMessage(), QString("ScrambleKey 格式錯誤: 須為 6 個可列印的 ASCII "
                                               "字元(英數字或符號); 見 HX60KW.INI 的 [PARAM]"));
    }

    void readIni_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("section in any case") << QByteArray("[Param]\r\nAPID=AB12\r\n") << "apid"
                                             << "AB12";
        QTest::newRow("blanks around") << QByteArray("[PARAM]\r\n  APID =  AB12  \r\n") << "APID"
                                       << "AB12";
        QTest::newRow("first duplicate wins") << QByteArray("[PARAM]\nA=1\nA=2\n") << "A"
                                              << "1";
        QTest::newRow("CR-only lines") << QByteArray("[PARAM]\rA=1\rB=2\r") << "B"
                                       << "2";
        QTest::newRow("no section") << QByteArray("A=1\r\n") << "A"
                                    << "";
        QTest::newRow("other section") << QByteArray("[X]\r\nA=1\r\n[PARAM]\r\nB=2\r\n") << "A"
                                       << "";
        QTest::newRow("quotes dropped") << QByteArray("[PARAM]\r\nA=\"x y\"\r\n") << "A"
                                        << "x y";
        QTest::newRow("200 bytes read as 127")
            << QByteArray("[PARAM]\r\nA=" + QByteArray(200, 'x') + "\r\n") << "A" << QString(127, 'x');
        QTest::newRow("cap cuts at a whole character")
            << QByteArray("[PARAM]\r\nA=x" + QByteArray("\xA4\xA4").repeated(70) + "\r\n") << "A"
            << "x" + QString::fromUtf8("中").repeated(63);
        QTest::newRow("a user-defined character becomes ?") << QByteArray("[PARAM]\r\nA=\x81\x40z\r\n") << "A"
                                                            << "?@z";
        QTest::newRow("bytes that are no text: the file is not read")
            << QByteArray("[PARAM]\r\nA=\xA4\x20z\r\n") << "A"
            << "";
        QTest::newRow("10 KB line before")
            << QByteArray("[PARAM]\r\nJ=" + QByteArray(10240, 'j') + "\r\nA=ok\r\n") << "A"
            << "ok";
    }
    void readIni() {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, value);
        testsupport::ProgramFolder pf;
        pf.writeFile("a.ini", file);
        QCOMPARE(ReadINI(pf.path("a.ini"), "PARAM", key), value);
    }

    void writeIniRoundTrip_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("big5 with 0x5C trail")
            << QString::fromUtf8("許功蓋") << QByteArray("\xB3\x5C\xA5\x5C\xBB\\");
        QTest::newRow("plain") << "3501" << QByteArray("3501");
        QTest::newRow("leading blank") << " a" << QByteArray("@HEX:2061");
        QTest::newRow("leading quote") << "\"a\"" << QByteArray("@HEX:226122");
        QTest::newRow("control character") << QString("a\rb") << QByteArray("@HEX:610D62");
        QTest::newRow("longer than the cap")
            << QString(130, 'y') << "@HEX:" + QByteArray(130, 'y').toHex().toUpper();
        QTest::newRow("looks like the mark")
            << "@HEX:41" << QByteArray("@HEX:40484558 3A3431").replace(" ", "");
    }
    void writeIniRoundTrip() {
        QFETCH(QString, value);
        QFETCH(QByteArray, stored);
        testsupport::ProgramFolder pf;
        pf.writeFile("a.ini", "; comment\r\n[PARAM]\r\nOther=\xA4\xA4\r\nK=old\r\n[B]\r\nK=keep\r\n");
        WriteINI(pf.path("a.ini"), "param", "K", value);
        QCOMPARE(ReadINI(pf.path("a.ini"), "PARAM", "K"), value);
        QCOMPARE(pf.readFile("a.ini"),
                 "; comment\r\n[PARAM]\r\nOther=\xA4\xA4\r\nK=" + stored + "\r\n[B]\r\nK=keep\r\n");
    }

    void writeIniCreatesFileSectionAndKey() {
        testsupport::ProgramFolder pf;
        WriteINI(pf.path("new.ini"), "PARAM", "A", "1");
        WriteINI(pf.path("new.ini"), "PARAM", "B", "2");
        WriteINI(pf.path("new.ini"), "X", "C", "3");
        QCOMPARE(pf.readFile("new.ini"), QByteArray("[PARAM]\r\nA=1\r\nB=2\r\n[X]\r\nC=3\r\n"));
    }

    // A settings file saved as UTF-8 with the byte-order mark is read as UTF-8, and a value written
    // back keeps that form, the other lines byte for byte.
    void utf8FileWithMark() {
        testsupport::ProgramFolder pf;
        const QByteArray mark("\xEF\xBB\xBF");
        const QByteArray rest =
            "; 總店設定\r\n[PARAM]\r\nScrambleKey=K3y!z9\r\nCustName=許記餐廳\r\nAmtFmt=#,##0.00\r\n";
        pf.init(mark + rest);
        QVERIFY(ScrambleKeyReady());
        QCOMPARE(gsCustName, QString::fromUtf8("許記餐廳"));
        QCOMPARE(gsAmtFmt, QString("#,##0.00"));
        WriteINI(gsIniFile, "PARAM", "CustName", QString::fromUtf8("功夫小館"));
        WriteINI(gsIniFile, "PARAM", "TCP_VNC_PWD", QString(2, QChar(0)));
        QCOMPARE(pf.readFile("HX60KW.INI"),
                 mark + QByteArray(rest).replace("許記餐廳", "功夫小館").append("TCP_VNC_PWD=@HEX:0000\r\n"));
        QCOMPARE(ReadINI(gsIniFile, "param", "CustName"), QString::fromUtf8("功夫小館"));
        QCOMPARE(ReadINI(gsIniFile, "PARAM", "TCP_VNC_PWD"), QString(2, QChar(0)));
    }

    // A settings file in a form the program's text reader does not read (saved as UTF-8 without
    // the mark or as UTF-16, or with bytes that are no text) has no keys and is never written: the
    // start says so in a box with the file and its form, and a write fails, leaving it byte for
    // byte (a write would have put CP950 lines into it).
    void unreadForms_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("likelyForm");
        const QString text = "[PARAM]\r\nScrambleKey=K3y!z9\r\nCustName=許記餐廳\r\n";
        QByteArray utf16("\xFF\xFE");
        utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QTest::newRow("UTF-8 without the mark") << text.toUtf8() << "UTF-8 (無 BOM)";
        QTest::newRow("UTF-16") << utf16 << "UTF-16";
        QByteArray utf16NoMark(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        QTest::newRow("UTF-16 without the mark") << utf16NoMark << "UTF-16";
        QTest::newRow("a NUL") << QByteArray("[PARAM]\r\nScrambleKey=K3y!z9\r\nA=\0\r\n", 34)
                               << "含有 NUL 位元組的資料";
        QTest::newRow("512 NULs") << QByteArray(512, '\0') << "含有 NUL 位元組的資料";
        QTest::newRow("bytes that are no text")
            << QByteArray("[PARAM]\r\nScrambleKey=K3y!z9\r\nA=\xA4\x20\r\n") << "Big5 以外的編碼";
    }
    void unreadForms() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, likelyForm);
        testsupport::ProgramFolder pf;
        pf.init(bytes);
        QCOMPARE(pf.ui.boxes.size(), size_t(1));
        const QString unread = QDir::toNativeSeparators(gsIniFile) + " 不是 Big5 文字檔(看來是 " +
                               likelyForm + "), 無法讀取; 請另存為 Big5 或含 BOM 的 UTF-8";
        QCOMPARE(pf.ui.boxes[0].text, unread);
        QVERIFY(!ScrambleKeyReady());
        // The key is in the file: the key's message says the file was not read and why, not that
        // the key is to be set.
        QCOMPARE(ScrambleKeyMessage(), "密碼金鑰無法讀取: HX60KW.INI 看來是 " + likelyForm +
                                           ", 未讀取; 請另存為 Big5 或含 BOM 的 UTF-8");
        QCOMPARE(ReadINI(gsIniFile, "PARAM", "ScrambleKey"), QString());
        QVERIFY(!WriteINI(gsIniFile, "PARAM", "CustName", "x"));
        QCOMPARE(pf.readFile("HX60KW.INI"), bytes);
        QVERIFY(pf.errText().contains("(WriteINI)"));
    }

    // The form a file without a mark seems to be in, over a seeded sweep: CP950 text of any
    // length with NUL bytes put anywhere (one, or a run, at either side of a two-byte unit) is
    // never taken for UTF-16; text of Latin lines with Chinese in it, as UTF-16 of either byte
    // order without the mark, always is.
    void nulIsNotUtf16Sweep() {
        std::mt19937 rng(64);
        const QString pool = QStringLiteral("許記餐廳台北店功夫小館ABCxyz0123=,.[]");
        auto someText = [&](int n) {
            QString t;
            for (int i = 0; i < n; ++i) t += pool[int(rng() % pool.size())];
            return t;
        };
        for (int round = 0; round < 2000; ++round) {
            QByteArray ansi = platform::AnsiCodec::encode(someText(1 + int(rng() % 40)));
            const int nuls = 1 + int(rng() % 3);
            const qsizetype at = qsizetype(rng() % (ansi.size() + 1));
            ansi.insert(at, QByteArray(round % 2 ? nuls : 1, '\0'));
            const platform::TextFileText read = platform::TextFileForm::read(ansi);
            QVERIFY2(read.likelyForm == "含有 NUL 位元組的資料", ansi.toHex().constData());

            const QString latin = "[PARAM]\r\nCustName=" + someText(int(rng() % 12)) + "\r\n";
            QByteArray le(reinterpret_cast<const char*>(latin.utf16()), latin.size() * 2);
            QByteArray be;
            for (QChar c : latin) be += char(c.unicode() >> 8), be += char(c.unicode() & 0xFF);
            QCOMPARE(platform::TextFileForm::read(le).likelyForm, QString("UTF-16"));
            QCOMPARE(platform::TextFileForm::read(be).likelyForm, QString("UTF-16"));
        }
    }

    void utf8MarkAlone() {
        testsupport::ProgramFolder pf;
        pf.init("\xEF\xBB\xBF");
        QCOMPARE(gsCalendar, QString("YYYY/MM/DD"));
        QVERIFY(!ScrambleKeyReady());
        WriteINI(gsIniFile, "PARAM", "CustName", QString::fromUtf8("許記"));
        QCOMPARE(pf.readFile("HX60KW.INI"), QByteArray("\xEF\xBB\xBF[PARAM]\r\nCustName=許記\r\n"));
        QCOMPARE(ReadINI(gsIniFile, "PARAM", "CustName"), QString::fromUtf8("許記"));
    }

    void scrambledPasswordStoredInMarkedForm() {
        // A password whose scrambled form holds control characters is kept in the marked form and
        // reads back to the same scrambled text, so it descrambles to the same password.
        testsupport::ProgramFolder pf;
        const QString key = "K3y!z9";
        const QString scrambled = *Encrypt("K3yabc", key);  // first three characters scramble to code 0
        QCOMPARE(scrambled.left(3), QString(3, QChar(0)));
        WriteINI(pf.path("HX60KW.INI"), "PARAM", "TCP_VNC_PWD", scrambled);
        QCOMPARE(pf.readFile("HX60KW.INI"), QByteArray("[PARAM]\r\nTCP_VNC_PWD=@HEX:00000040185A\r\n"));
        QCOMPARE(*Encrypt(ReadINI(pf.path("HX60KW.INI"), "PARAM", "TCP_VNC_PWD"), key), QString("K3yabc"));
    }
};

QTEST_MAIN(tst_Settings)
#include "tst_Settings.moc"
