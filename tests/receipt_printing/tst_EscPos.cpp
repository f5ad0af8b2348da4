// The ESC/POS vocabulary of the port documents and the writer's text lines: each word's bytes and
// how they are handed over (one write a command), text in Big5 with its line ends; the writer
// takes no text but laid-out lines, and the laying keeps every line within the printer's columns
// and every figure whole.
#include <QRandomGenerator>
#include <QtTest>
#include <concepts>
#include <stdexcept>

#include "platform/AnsiCodec.h"
#include "platform/Figures.h"
#include "receipt_printing/EscPos.h"
#include "receipt_printing/PortText.h"
#include "support/MemorySink.h"

using platform::AnsiCodec;
using receipt::EscPosWriter;
using receipt::EscWord;
using receipt::PortLines;

Q_DECLARE_METATYPE(EscWord)

namespace {

// A writer that takes a text of the document's own, passing by the laying of its lines.
template <class W>
constexpr bool writesLine = requires(W& w) {
    w.line(QString());
};
template <class W>
constexpr bool writesText = requires(W& w) {
    w.text(QString(), QByteArray());
};
template <class W>
constexpr bool writesLfLine = requires(W& w) {
    w.lfLine(QString());
};
template <class W>
constexpr bool writesLines = requires(W& w) {
    w.lines(QStringList());
};
template <class W>
constexpr bool putsText = requires(W& w) {
    w.put(QString());
}
|| requires(W& w) {
    w.put(QStringList());
};
template <class W>
constexpr bool endsWithText = requires(W& w) {
    w.emptyLine(QByteArray());
};
static_assert(!writesLine<EscPosWriter> && !writesText<EscPosWriter> && !writesLfLine<EscPosWriter> &&
                  !writesLines<EscPosWriter> && !putsText<EscPosWriter> && !endsWithText<EscPosWriter>,
              "a port document could write a line around its laying");
static_assert(!std::constructible_from<PortLines, QStringList, int> &&
                  !std::constructible_from<PortLines, QStringList>,
              "laid-out lines come only from the laying");

// Pieces of the texts the documents lay out: Chinese characters, words, blanks and the figures of
// their domains (a time, an amount with its unit, a quantity, a date, a telephone with its
// extension, a name's size, full-width digits); and whole figures a document lays out as such.
const QStringList kPieces{"紅",
                          "燒",
                          "牛",
                          "肉",
                          "請",
                          "於",
                          "前",
                          "送",
                          "達",
                          " ",
                          " ",
                          "Sirloin",
                          "Heineken",
                          "x",
                          "ml",
                          "12:30",
                          "1,200元",
                          "-999,999,999.99",
                          "0.001",
                          "99999",
                          "200g",
                          "2026/12/13",
                          "(02)2345-6789#123",
                          "330mlx24",
                          "１２３４",
                          "年",
                          "月",
                          "樓",
                          "Mr.Wang",
                          "Premium",
                          "e-mail:wang.da-ming@mail.example",
                          "ＶＩＰ"};
const QStringList kWholeFigures{"(02)2345-6789#123", "AB12345678/", " x-12.5", "[單號12345678]",
                                "客數: 99999"};
const QString kText = QStringLiteral("紅燒牛肉麵宮保雞丁 Sirloin Heineken(Promo)請於出餐時間之前送達");

}  // namespace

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
        out.put(receipt::LayText(QString::fromUtf8("點單 A1"), out.columns()));
        out.put(receipt::LayText(QString::fromUtf8("한x"), out.columns()), receipt::LineEnd::Lf);
        out.emptyLine();
        out.rule(3);
        const std::vector<QByteArray> want = {QByteArray::fromHex("c249b3e62041310d0a"), QByteArray("?x\n"),
                                              QByteArray("\r\n"), QByteArray("---\r\n")};
        QCOMPARE(sink.writes, want);
    }

    // Runs of texts holding figures and of whole figures, laid into the columns of every mode with
    // and without a narrower first line: no line passes its columns, nothing is lost or added, no
    // line ends inside a figure (a whole run, or a figure of a text by what the paper and the port
    // take for one) or inside a word of narrow text that fits a line, and a first line is left
    // without text only for a figure that does not fit it. A word that begins a narrower first
    // line (nothing but blanks before it) and does not fit it fills that line and goes on.
    void laidRunsKeepColumnsAndFigures() {
        QRandomGenerator rng(20260058);
        const auto below = [&](int n) { return int(rng.bounded(n)); };
        struct Whole {
            qsizetype from, to;
            bool word;
        };
        for (int round = 0; round < 3000; ++round) {
            const int columns = QList<int>{19, 21, 39, 42}[below(4)];
            const int firstColumns = below(3) == 0 ? 1 + below(columns) : 0;
            const int firstChars = below(3) == 0 ? 1 + below(20) : 0;
            std::vector<receipt::PortRun> runs;
            QString all;
            QList<Whole> wholes;  // in `all`: a whole run's, a text's figures and words
            for (int r = below(4) + 1; r > 0; --r) {
                if (below(3) == 0) {
                    const QString figure = kWholeFigures[below(kWholeFigures.size())];
                    wholes.append({all.size(), all.size() + figure.size(), false});
                    runs.push_back(receipt::FigureRun(figure));
                    all += figure;
                } else {
                    QString text;
                    for (int n = below(12); n > 0; --n) text += kPieces[below(kPieces.size())];
                    for (const platform::TextSpan& span : platform::textSpans(text)) {
                        // a word: a span of text of more than one character (not one wide character)
                        const bool word = span.kind == platform::TextSpan::Text && span.to - span.from > 1 &&
                                          !text[span.from].isHighSurrogate();
                        if (span.kind == platform::TextSpan::Figure || word)
                            wholes.append({all.size() + span.from, all.size() + span.to, word});
                    }
                    runs.push_back(receipt::TextRun(text));
                    all += text;
                }
            }
            const QStringList lines = receipt::LayRuns(runs, columns, firstColumns, firstChars).texts();
            const QString where = QStringLiteral("%1 at %2/%3/%4: %5")
                                      .arg(all)
                                      .arg(columns)
                                      .arg(firstColumns)
                                      .arg(firstChars)
                                      .arg(lines.join(" | "));
            QCOMPARE(lines.join(QString()), all);
            const bool narrowFirst = firstColumns > 0 || firstChars > 0;
            qsizetype at = 0;
            for (int i = 0; i < lines.size(); ++i) {
                QVERIFY2(AnsiCodec::byteWidth(lines[i]) <= columns, qPrintable(where));
                at += lines[i].size();
                for (const Whole& w : wholes)
                    QVERIFY2(!(w.from < at && at < w.to) ||
                                 AnsiCodec::byteWidth(all.mid(w.from, w.to - w.from)) > columns ||
                                 (w.word && i == 0 && narrowFirst && all.left(w.from).trimmed().isEmpty()),
                             qPrintable("a figure or a word parted: " + where));
            }
            // a first line without text: the text begins with a figure that does not fit it
            qsizetype text = 0;
            while (text < all.size() && all[text].isSpace()) ++text;
            if (lines.size() > 1 && lines[0].trimmed().isEmpty() && text < all.size())
                QVERIFY2(
                    std::any_of(wholes.begin(), wholes.end(),
                                [&](const Whole& w) { return !w.word && w.from <= text && text < w.to; }),
                    qPrintable("a first line left empty: " + where));
        }
    }

    // The quick laying (a run or a stretch of a text that fits the line in hand added at once)
    // gives the lines of the laying piece by piece, over texts of mixed scripts, figures, words of
    // letters, words longer than a line, line ends and whole figures, at the printer's columns and
    // at columns and first-line bounds that the text or its first run fills exactly.
    void quickLayingAsPieceByPiece() {
        QRandomGenerator rng(20260065);
        const auto below = [&](int n) { return int(rng.bounded(n)); };
        QStringList pieces = kPieces;
        pieces << "Mr.Wang"
               << "e-mail:wang.da-ming@example.com"
               << "Premium"
               << "ＶＩＰ"
               << "1樓2樓3樓"
               << "2026年1月28日"
               << "Worcestershire-Sauce-Extra"
               << "，"
               << "\n"
               << "\r\n"
               << "𠀋";
        int exact = 0;
        for (int round = 0; round < 20000; ++round) {
            std::vector<receipt::PortRun> runs;
            for (int r = below(4) + 1; r > 0; --r) {
                if (below(4) == 0) {
                    runs.push_back(receipt::FigureRun(kWholeFigures[below(kWholeFigures.size())]));
                    continue;
                }
                QString text;
                for (int n = below(10); n > 0; --n) {
                    const QString& piece = pieces[below(pieces.size())];
                    text += piece.contains('\n') && below(3) ? QString(" ") : piece;
                }
                runs.push_back(receipt::TextRun(text));
            }
            int columns = QList<int>{19, 21, 39, 42}[below(4)];
            int firstColumns = below(3) == 0 ? 1 + below(columns) : 0;
            int firstChars = below(3) == 0 ? 1 + below(20) : 0;
            if (below(2) == 0) {
                // a line, or its first line, that the text or its first run fills to the column
                QString all, first = runs.front().text;
                for (const receipt::PortRun& run : runs) all += run.text;
                const int width = int(AnsiCodec::byteWidth(below(2) ? all : first));
                if (width >= 2 && !all.contains('\n')) {
                    ++exact;
                    columns = std::max(width, int(AnsiCodec::byteWidth(first)));
                    if (below(2)) firstColumns = int(AnsiCodec::byteWidth(first));
                    if (below(2)) firstChars = int(first.size());
                }
            }
            QStringList quick = receipt::LayRuns(runs, columns, firstColumns, firstChars).texts();
            const QStringList pieceByPiece =
                receipt::LayRunsPieceByPiece(runs, columns, firstColumns, firstChars).texts();
            // a text, and a caption with its figure, as the documents lay them out
            if (firstColumns == 0 && firstChars == 0 && runs.size() == 1 && !runs[0].whole)
                quick = receipt::LayText(runs[0].text, columns).texts();
            if (firstColumns == 0 && firstChars == 0 && runs.size() == 2 && !runs[0].whole && runs[1].whole)
                quick = receipt::CaptionLines(runs[0].text, runs[1].text, columns).texts();
            QString all;
            for (const receipt::PortRun& run : runs)
                all += (run.whole ? "[" : "{") + run.text + (run.whole ? "]" : "}");
            QVERIFY2(quick == pieceByPiece,
                     qPrintable(QStringLiteral("%1 at %2/%3/%4: %5 against %6")
                                    .arg(all)
                                    .arg(columns)
                                    .arg(firstColumns)
                                    .arg(firstChars)
                                    .arg(quick.join(" | "), pieceByPiece.join(" | "))));
        }
        QVERIFY(exact > 2000);
    }

    // A rule is the line of its dashes where the printer's line holds it, else the dashes laid out
    // as any text, at every mode.
    void rulesAsLaidOut() {
        for (EscWord mode : {EscWord::NormalSize, EscWord::DoubleWidth}) {
            for (int spacing : {0, 1}) {
                for (int n = 0; n <= 45; ++n) {
                    testsupport::MemorySink sink, laid;
                    EscPosWriter out(sink), byLaying(laid);
                    for (EscPosWriter* w : {&out, &byLaying}) {
                        w->put(EscWord::RightSpacing, {spacing});
                        w->put(mode);
                    }
                    sink.writes.clear();
                    laid.writes.clear();
                    out.rule(n);
                    byLaying.put(receipt::LayRunsPieceByPiece({receipt::TextRun(QString(n, '-'))},
                                                              byLaying.columns()));
                    QCOMPARE(sink.writes, laid.writes);
                }
            }
        }
    }

    // The item lines of every document's rule at its columns, over names of any length (none
    // included) and the figures of its domain: no line passes the columns (a fill of blanks aside),
    // the figures and the column stand whole, the column on the first line, and the first line
    // holds the start of the name unless the name begins with a figure that does not fit it.
    void itemLinesKeepColumnsAndFigures() {
        QRandomGenerator rng(58);
        const auto below = [&](int n) { return int(rng.bounded(n)); };
        // each at the columns of its document
        const std::vector<std::pair<receipt::PortItemRule, int>> rules{
            {{.field = 30, .longFrom = 31}, 39},                                     // order slip
            {{.field = 30, .longFrom = 30, .firstChars = 15, .mostChars = 30}, 39},  // check
            {{.field = 32, .longFrom = 33, .firstChars = 16, .mostChars = 31}, 39},  // complimentary line
            {{.firstChars = 20, .mostChars = 40, .fill = 40}, 21},                   // item ticket
            {{.field = 16, .firstChars = 8}, 21}};                                   // pack slip
        const QStringList prices{"", "(1880)", "(999999999.99)", "(123456789012345)"};
        const QStringList quantities{"2", "0.001", "99999", "-12.5", "-9999"};
        // a market price of 15 digits times its quantity is an amount of more
        const QStringList amounts{"", "0", "-1.5", "999999999.99", "-999999999.99", "-1234567890123.45"};
        for (int round = 0; round < 3000; ++round) {
            const auto& [rule, columns] = rules[size_t(below(int(rules.size())))];
            QString name;
            if (below(2) == 0) {
                for (int n = below(3) == 0 ? 0 : below(45); n > 0; --n) name += kText[below(kText.size())];
            } else {
                // words of letters among Chinese: 台灣啤酒Premium, 客戶：王大明先生Mr.Wang
                for (int n = below(8); n > 0; --n) name += kPieces[below(kPieces.size())];
            }
            const QString figures = (columns > 21 ? prices[below(prices.size())] : QString()) + " x" +
                                    quantities[below(quantities.size())];
            const QString amount = amounts[below(amounts.size())];
            const QString column =
                amount.isEmpty() || rule.field == 0 ? QString() : " " + basBase::PadLeftNum(amount, 7);
            const QStringList lines = receipt::PortItemLines({name, figures, column}, rule, columns).texts();
            const QString where =
                QStringLiteral("\"%1\" \"%2\" \"%3\" at %4: ").arg(name, figures, column).arg(columns) +
                lines.join(" | ");
            for (const QString& line : lines) {
                QString printed = line;
                while (printed.endsWith(' ')) printed.chop(1);
                QVERIFY2(AnsiCodec::byteWidth(printed) <= columns, qPrintable(where));
            }
            QVERIFY2(std::any_of(lines.begin(), lines.end(),
                                 [&](const QString& l) { return l.contains(figures); }),
                     qPrintable("figures parted: " + where));
            if (rule.field > 0) QVERIFY2(lines[0].endsWith(column), qPrintable("column: " + where));
            const std::vector<platform::TextSpan> spans = platform::textSpans(name);
            const auto first = std::find_if(spans.begin(), spans.end(), [](const auto& s) {
                return s.kind != platform::TextSpan::Blank;
            });
            if (first != spans.end() && first->kind != platform::TextSpan::Figure)
                QVERIFY2(!lines[0].chopped(column.size()).trimmed().isEmpty(),
                         qPrintable("first line empty: " + where));
        }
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

    // Lines laid for the normal width are refused in double width, where the printer would wrap
    // them, and write nothing; lines laid for the double width are written.
    void refusesLinesLaidWiderThanItsLine() {
        testsupport::MemorySink sink;
        EscPosWriter out(sink);
        const QString text = QString::fromUtf8("紅燒牛肉麵宮保雞丁請於出餐時間之前12:30送達");
        out.put(EscWord::DoubleWidth);
        sink.writes.clear();
        QVERIFY_THROWS_EXCEPTION(std::logic_error, out.put(receipt::LayText(text, 42)));
        QVERIFY(sink.writes.empty());
        out.put(receipt::LayText(text, out.columns()));
        QCOMPARE(sink.writes.size(), size_t(3));
    }
};

QTEST_GUILESS_MAIN(tst_EscPos)
#include "tst_EscPos.moc"
