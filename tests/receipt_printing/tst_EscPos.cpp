// The ESC/POS vocabulary of the port documents and the writer's text lines: each word's bytes and
// how they are handed over (one write a command), text in Big5 with its line ends.
#include <QtTest>

#include "receipt_printing/EscPos.h"
#include "support/MemorySink.h"

using receipt::EscPosWriter;
using receipt::EscWord;

Q_DECLARE_METATYPE(EscWord)

class tst_EscPos : public QObject {
    Q_OBJECT

  private slots:
    // The commands of each word, one write each, as hex.
    void vocabulary_data() {
        QTest::addColumn<EscWord>("word");
        QTest::addColumn<QList<int>>("args");
        QTest::addColumn<QStringList>("writes");
        QTest::newRow("initialise") << EscWord::Initialise << QList<int>{} << QStringList{"1b40"};
        QTest::newRow("left alignment") << EscWord::LeftAlign << QList<int>{} << QStringList{"1b6100"};
        QTest::newRow("double size") << EscWord::DoubleSize << QList<int>{}
                                     << QStringList{"1b2130", "1c210c"};
        QTest::newRow("double width")
            << EscWord::DoubleWidth << QList<int>{} << QStringList{"1b2120", "1c2104"};
        QTest::newRow("normal size") << EscWord::NormalSize << QList<int>{}
                                     << QStringList{"1b2100", "1c2100"};
        QTest::newRow("normal size, single-byte half")
            << EscWord::NormalSizeSingle << QList<int>{} << QStringList{"1b2100"};
        QTest::newRow("line spacing 85") << EscWord::LineSpacing << QList<int>{85} << QStringList{"1b3355"};
        QTest::newRow("line spacing 100") << EscWord::LineSpacing << QList<int>{100} << QStringList{"1b3364"};
        QTest::newRow("Chinese spacing 1 1")
            << EscWord::CjkSpacing << QList<int>{1, 1} << QStringList{"1c530101"};
        QTest::newRow("Chinese spacing 0 0")
            << EscWord::CjkSpacing << QList<int>{0, 0} << QStringList{"1c530000"};
        QTest::newRow("right spacing") << EscWord::RightSpacing << QList<int>{1} << QStringList{"1b2001"};
        QTest::newRow("reverse on") << EscWord::ReverseOn << QList<int>{} << QStringList{"1d4201"};
        QTest::newRow("reverse off") << EscWord::ReverseOff << QList<int>{} << QStringList{"1d4200"};
        QTest::newRow("feed 4") << EscWord::Feed << QList<int>{4} << QStringList{"1b6404"};
        QTest::newRow("cut, one write") << EscWord::Cut << QList<int>{} << QStringList{"1b6901"};
    }
    void vocabulary() {
        QFETCH(EscWord, word);
        QFETCH(QList<int>, args);
        QFETCH(QStringList, writes);
        testsupport::MemorySink sink;
        EscPosWriter(sink).put(word, std::vector<int>(args.begin(), args.end()));
        QStringList got;
        for (const QByteArray& w : sink.writes) got << QString::fromLatin1(w.toHex());
        QCOMPARE(got, writes);
    }

    // Text lines: Big5 bytes, a character Big5 lacks as "?", CR LF or LF alone, one write a line.
    void textLines() {
        testsupport::MemorySink sink;
        EscPosWriter out(sink);
        out.line(QString::fromUtf8("點單 A1"));
        out.lfLine(QString::fromUtf8("한x"));
        out.emptyLine();
        out.rule(3);
        const std::vector<QByteArray> want = {QByteArray::fromHex("c249b3e62041310d0a"), QByteArray("?x\n"),
                                              QByteArray("\r\n"), QByteArray("---\r\n")};
        QCOMPARE(sink.writes, want);
    }

    // The printer's columns follow the size and spacing words written: 42 at normal size, 21 in
    // double width or size, 39 and 19 with the right-side spacing of 1 that the order slip and the
    // check set; the single-byte half of normal size and the initialise go back to them.
    void columnsFollowTheModes() {
        testsupport::MemorySink sink;
        EscPosWriter out(sink);
        QList<int> got{out.columns()};
        for (EscWord w :
             {EscWord::DoubleSize, EscWord::NormalSize, EscWord::DoubleWidth, EscWord::NormalSizeSingle}) {
            out.put(w);
            got << out.columns();
        }
        out.put(EscWord::RightSpacing, {1});
        got << out.columns();
        out.put(EscWord::DoubleSize);
        got << out.columns();
        out.put(EscWord::Initialise);
        got << out.columns();
        QCOMPARE(got, (QList<int>{42, 21, 42, 21, 42, 39, 19, 42}));
    }
};

QTEST_GUILESS_MAIN(tst_EscPos)
#include "tst_EscPos.moc"
