// What a printed text is made of: the figures the documents print stay one span, a run of letters
// beside them is text, and over random texts the spans tile the text, no span's edge falls inside a
// number and no figure holds a second number behind the first one's wide unit.
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>

#include "platform/Figures.h"

using platform::TextSpan;

namespace {

// The spans as one text: "|" between two spans, a figure in braces.
QString shown(const QString& text) {
    QString out;
    for (const TextSpan& sp : platform::textSpans(text)) {
        if (!out.isEmpty()) out += '|';
        const QString part = text.mid(sp.from, sp.to - sp.from);
        out += sp.kind == TextSpan::Figure ? '{' + part + '}' : part;
    }
    return out;
}

}  // namespace

class tst_Figures : public QObject {
    Q_OBJECT
  private slots:
    void spans_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("spans");
        // figures the documents print, each whole
        QTest::newRow("an amount and its unit") << "100,000,000元"
                                                << "{100,000,000元}";
        QTest::newRow("a negative amount with cents") << "-999,999,999.99"
                                                      << "{-999,999,999.99}";
        QTest::newRow("quantities") << "0.001 99999 -12.5 .5"
                                    << "{0.001}| |{99999}| |{-12.5}| |{.5}";
        QTest::newRow("the minus sign and full-width digits") << "−12.5 １２３４"
                                                              << "{−12.5}| |{１２３４}";
        QTest::newRow("full-width marks") << "１，２３４ 少辣；18:45上菜"
                                          << "{１，２３４}| |少|辣|{；18:45上}|菜";
        QTest::newRow("a date and a time") << "2024/02/29 12:30"
                                           << "{2024/02/29}| |{12:30}";
        QTest::newRow("a phone with its extension") << "(02)2345-6789#123"
                                                    << "{(02)2345-6789#123}";
        QTest::newRow("invoice numbers and their range") << "AB12345678 AB12345678~AB12345699"
                                                         << "{AB12345678}| |{AB12345678~AB12345699}";
        QTest::newRow("a count and a market price") << "(123456789012345) x-9999"
                                                    << "{(123456789012345)}| |{x-9999}";
        QTest::newRow("a card number after its caption") << "C/N: 4311-****-****-1234"
                                                         << "C/N:| |{4311-****-****-1234}";
        QTest::newRow("an address") << "一段100號 3樓"
                                    << "一|{段100號}| |{3樓}";
        // a number behind a figure's wide unit begins a figure of its own; a wide mark joins
        QTest::newRow("figures that touch") << "1元2元"
                                            << "{1元}|{2元}";
        QTest::newRow("a date in a name") << "年菜預購2026年1月28日取貨"
                                          << "年|菜|預|{購2026年}|{1月}|{28日}|取|貨";
        QTest::newRow("an address of floors") << "中山北路2段100號5樓之3"
                                              << "中|山|北|{路2段}|{100號}|{5樓}|{之3}";
        QTest::newRow("a list of floors") << "1樓2樓3樓4樓5樓6樓"
                                          << "{1樓}|{2樓}|{3樓}|{4樓}|{5樓}|{6樓}";
        QTest::newRow("portions") << "辣1份2份3份"
                                  << "{辣1份}|{2份}|{3份}";
        QTest::newRow("a remark of a date, a time and a phone")
            << "2026/12/31 23:59前送達02-2345-6789#1234"
            << "{2026/12/31}| |{23:59前}|送|{達02-2345-6789#1234}";
        QTest::newRow("a caption glued to its figure") << "客數:9999"
                                                       << "客|{數:9999}";
        QTest::newRow("a business number") << "統編12345678"
                                           << "統|{編12345678}";
        QTest::newRow("short units") << "200g 330ml 12.5% 12x24 x2"
                                     << "{200g}| |{330ml}| |{12.5%}| |{12x24}| |{x2}";
        QTest::newRow("numbers behind another's unit") << "3266ml4505%9585x 5%12"
                                                       << "{3266ml}|{4505%}|{9585x}| |{5%}|{12}";
        QTest::newRow("text around a figure's prefix and unit") << "(H)(Gx)9674g 9585x(Z)C(Q)"
                                                                << "(H)|{(Gx)9674g}| |{9585x}|(Z)C(Q)";
        QTest::newRow("a unit in Chinese") << "2杯 之前12:30送達"
                                           << "{2杯}| |之|{前12:30送}|達";
        QTest::newRow("a take-away table") << "外帶-999999"
                                           << "外|{帶-999999}";
        QTest::newRow("a figure ends a sentence") << "共3項."
                                                  << "{共3項}|.";
        // names that are not figures
        QTest::newRow("a name of letters and digits") << "Heineken330mlx24Can(PromoPack)"
                                                      << "Heineken|{330}|mlx|{24}|Can(PromoPack)";
        QTest::newRow("a weight behind a name") << "Sirloin 200g"
                                                << "Sirloin| |{200g}";
        QTest::newRow("a table name and its sequence") << "VIP01-3"
                                                       << "VIP|{01-3}";
        QTest::newRow("no figure") << "No Ice 去冰"
                                   << "No| |Ice| |去|冰";
        QTest::newRow("a character of two surrogates") << "😀12😀😀"
                                                       << "{😀12😀}|😀";
        QTest::newRow("blanks") << "  a  "
                                << "  |a|  ";
        QTest::newRow("empty") << ""
                               << "";
    }
    void spans() {
        QFETCH(QString, text);
        QFETCH(QString, spans);
        QCOMPARE(shown(text), spans);
    }

    void holdsFigure() {
        QVERIFY(platform::holdsFigure(u"共3項"));
        QVERIFY(platform::holdsFigure(u"１"));
        QVERIFY(!platform::holdsFigure(u"Heineken 元"));
        QVERIFY(!platform::holdsFigure(u""));
    }

    void breaksFigure() {
        const QString s = "Heineken330ml";
        QVERIFY(!platform::breaksFigure(s, 8));  // between the name and the figure
        QVERIFY(platform::breaksFigure(s, 9));
        QVERIFY(platform::breaksFigure(s, 11));  // between 330 and its unit
        QVERIFY(!platform::breaksFigure(s, 0));
        QVERIFY(!platform::breaksFigure(s, s.size()));
        // a number with its unit whole on the next line after its word; inside it, or its unit parted
        const QString price = QStringLiteral("原價99,999,999元");
        QVERIFY(!platform::breaksFigure(price, 2));
        QVERIFY(platform::breaksFigure(price, 3));
        QVERIFY(platform::breaksFigure(price, price.size() - 1));
    }

    // Over random texts of digits, marks, letters, blanks and wide characters: the spans tile the
    // text (no character of two surrogates parted), blanks are exactly the Blank spans, every digit lies in a
    // figure, no span's edge falls inside a number (digits and the marks between them, with a sign before),
    // and no run of three letters lies in a figure.
    void spansOverRandomTexts() {
        QRandomGenerator rng(58);
        QStringList alphabet;
        for (QChar c : QString::fromUtf8("0123456789,.:/-#()%~+$ abxyzGHK元杯台之１－−　"))
            alphabet << QString(c);
        alphabet << QString::fromUtf8("😀");
        const QRegularExpression number(QStringLiteral("[-+−－]?[0-9０-９]+([,.:/#~()\\-－][0-9０-９]+)*"));
        const QRegularExpression letters(QStringLiteral("[a-zA-Z]{3,}"));
        const QRegularExpression chained(QStringLiteral("[0-9０-９][元杯台之][-+−－]?[0-9０-９]"));
        for (int round = 0; round < 20000; ++round) {
            QString s;
            const int n = rng.bounded(24);
            for (int i = 0; i < n; ++i) s += alphabet[rng.bounded(static_cast<int>(alphabet.size()))];
            const std::vector<TextSpan> spans = platform::textSpans(s);
            qsizetype at = 0;
            for (const TextSpan& sp : spans) {
                QVERIFY2(sp.from == at && sp.to > sp.from, qPrintable(s));
                QVERIFY2(!s[sp.from].isLowSurrogate(), qPrintable(s));  // a character stays whole
                at = sp.to;
                for (qsizetype i = sp.from; i < sp.to; ++i) {
                    QVERIFY2(s[i].isSpace() == (sp.kind == TextSpan::Blank), qPrintable(s));
                    if (s[i].isDigit()) QVERIFY2(sp.kind == TextSpan::Figure, qPrintable(s));
                }
                if (sp.kind == TextSpan::Figure) {
                    const QString figure = s.mid(sp.from, sp.to - sp.from);
                    QVERIFY2(!letters.match(figure).hasMatch(), qPrintable(s));
                    // one number: none behind a wide letter that is the unit of a number before it
                    QVERIFY2(!chained.match(figure).hasMatch(), qPrintable(s));
                }
            }
            QCOMPARE(at, s.size());
            for (auto it = number.globalMatch(s); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                for (qsizetype b = m.capturedStart() + 1; b < m.capturedEnd(); ++b)
                    QVERIFY2(platform::breaksFigure(s, b), qPrintable(s + " at " + QString::number(b)));
            }
        }
    }

    // Every character alone is classed by its Unicode properties, also those classed without a
    // look-up (ASCII, the Chinese characters): a blank is a span of blanks, a digit (or a
    // full-width one) a figure, and any other character text.
    void everyCharacterByItsProperties() {
        for (char32_t u = 1; u <= 0xFFFF; ++u) {
            const QChar c(static_cast<char16_t>(u));
            if (c.isSurrogate()) continue;
            const QString one(c);
            const std::vector<platform::TextSpan> spans = platform::textSpans(one);
            QCOMPARE(spans.size(), size_t(1));
            const bool digit = c.isDigit() || (u >= 0xFF10 && u <= 0xFF19);
            const auto kind = c.isSpace() ? platform::TextSpan::Blank
                                          : (digit ? platform::TextSpan::Figure : platform::TextSpan::Text);
            QVERIFY2(spans[0].kind == kind, qPrintable(QString::number(u, 16)));
            QCOMPARE(platform::holdsFigure(one), digit);
        }
        // a letter of three or more is text beside a figure, a mark is not: "abc1" holds the figure
        // "1", "#1" the figure "#1"
        for (char32_t u = 0x21; u < 0x80; ++u) {
            const QChar c(static_cast<char16_t>(u));
            if (c.isDigit()) continue;
            const QString word = QString(3, c) + "1";
            const std::vector<platform::TextSpan> spans = platform::textSpans(word);
            QVERIFY2(spans.back().kind == platform::TextSpan::Figure, qPrintable(word));
            QVERIFY2((spans.back().from == 3) == c.isLetter(), qPrintable(word));
        }
    }
};

QTEST_GUILESS_MAIN(tst_Figures)
#include "tst_Figures.moc"
