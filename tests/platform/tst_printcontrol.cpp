// The print control's layout, read back as laid-out items (text, page, X, Y) with the fixed-advance
// measurer: at 10 points a narrow character is 100 twips wide, a wide one 200, a line 240 high.
// The test printer's paper is 12000 × 16000 twips; with 1000-twip margins the area runs from
// X 1000 to 11000 and from Y 1000 to 15000.
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/ErrInfo.h"
#include "platform/Figures.h"
#include "platform/PrintControl.h"
#include "platform/PrintRender.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/TextFileForm.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "support/PaperCheck.h"

using namespace platform;

namespace {
struct Found {
    int page = -1;
    double x = -1, y = -1;
};
}  // namespace

class tst_PrintControl : public QObject {
    Q_OBJECT

    FixedAdvanceMeasurer m_measurer;
    ListPrinterCatalog m_catalog;
    QTemporaryDir m_dir;
    std::unique_ptr<PrintControl> vsp;

    // Every text item as "page:x:y:text", in layout order.
    QStringList texts() const {
        QStringList out;
        const PrintDoc& d = vsp->document();
        for (int p = 0; p < d.pageCount(); ++p)
            for (const PrintItem& it : d.pages[static_cast<size_t>(p)].items)
                if (it.kind == PrintItem::Text)
                    out << QStringLiteral("%1:%2:%3:%4").arg(p + 1).arg(it.x).arg(it.y).arg(it.text);
        return out;
    }
    QList<Found> find(const QString& text) const {
        QList<Found> out;
        const PrintDoc& d = vsp->document();
        for (int p = 0; p < d.pageCount(); ++p)
            for (const PrintItem& it : d.pages[static_cast<size_t>(p)].items)
                if (it.kind == PrintItem::Text && it.text == text) out << Found{p + 1, it.x, it.y};
        return out;
    }
    Found one(const QString& text) const {
        const auto all = find(text);
        return all.isEmpty() ? Found() : all.first();
    }
    int lineCount(int page) const {
        int n = 0;
        for (const PrintItem& it : vsp->document().pages[static_cast<size_t>(page - 1)].items)
            n += it.kind == PrintItem::Line;
        return n;
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        SettingsStore::setRoot(m_dir.path());
        setDefaultMeasurer(&m_measurer);
        m_catalog.printers = {
            {"Test", QSizeF(12000, 16000)}, {"帳單機", QSizeF(4536, 30000)}, {"Other", QSizeF(11906, 16838)}};
        m_catalog.defaultName = "Test";
        setPrinterCatalog(&m_catalog);
    }
    void cleanupTestCase() {
        setPrinterCatalog(nullptr);
        setDefaultMeasurer(nullptr);
    }
    void init() {
        m_catalog.jobs.clear();
        m_catalog.answers.clear();
        m_catalog.printerDialogs = 0;
        vsp = std::make_unique<PrintControl>();
        vsp->setPreview(true);
        for (auto set : {&PrintControl::setMarginLeft, &PrintControl::setMarginTop,
                         &PrintControl::setMarginRight, &PrintControl::setMarginBottom})
            (vsp.get()->*set)(1000);
        vsp->setFontName("標楷體");
        vsp->setFontSize(10);
        vsp->setLayoutPair(100, 0);
    }

    void textPlacedByAlignmentCode_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("x");
        QTest::addColumn<int>("vAlign");
        QTest::newRow("0 left from current X") << 0 << 2000.0 << 0;
        QTest::newRow("1 centred") << 1 << 5900.0 << 0;
        QTest::newRow("2 right") << 2 << 10800.0 << 0;
        QTest::newRow("3 left, bottom group") << 3 << 2000.0 << 1;
        QTest::newRow("6 left, baseline group") << 6 << 2000.0 << 2;
        QTest::newRow("7 centred, baseline group") << 7 << 5900.0 << 2;
        QTest::newRow("8 right, baseline group") << 8 << 10800.0 << 2;
        QTest::newRow("unknown code acts as 0") << 12 << 2000.0 << 0;
    }
    void textPlacedByAlignmentCode() {
        QFETCH(int, code);
        QFETCH(double, x);
        QFETCH(int, vAlign);
        vsp->startDoc();
        vsp->setAlignmentCode(code);
        vsp->setCurrentX(2000);
        vsp->setCurrentY(3000);
        vsp->text("AB");
        const PrintItem& it = vsp->document().pages[0].items.back();
        QCOMPARE(it.x, x);
        QCOMPARE(it.y, 3000.0);
        QCOMPARE(it.vAlign, vAlign);
        QCOMPARE(vsp->currentX(), x + 200);  // after the text, on the same line
        QCOMPARE(vsp->currentY(), 3000.0);
    }

    void textLineEnds() {
        vsp->startDoc();
        vsp->setCurrentX(3000);
        vsp->text("AB\r\nCD");
        vsp->text("中\n");
        vsp->text("E");
        QCOMPARE(texts(),
                 QStringList({"1:3000:1000:AB", "1:1000:1240:CD", "1:1200:1240:中", "1:1000:1480:E"}));
        // A larger font on the line moves the next line down by its own height.
        vsp->setFontSize(20);
        vsp->text("F\r\n");
        QCOMPARE(vsp->currentY(), 1480.0 + 480);
        QCOMPARE(vsp->currentX(), 1000.0);
    }

    void paragraphWraps_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Area 1000 wide: ten narrow or five wide characters a line.
        QTest::newRow("words break at blanks")
            << 0 << "hello world again"
            << QStringList{"1:1000:1000:hello", "1:1000:1240:world", "1:1000:1480:again"};
        QTest::newRow("wide characters break anywhere")
            << 0 << "一二三四五六七" << QStringList{"1:1000:1000:一二三四五", "1:1000:1240:六七"};
        QTest::newRow("a word longer than the line is cut")
            << 0 << "abcdefghijklm" << QStringList{"1:1000:1000:abcdefghij", "1:1000:1240:klm"};
        QTest::newRow("a word behind wide characters goes whole to the next line")
            << 0 << "台灣啤酒Premium" << QStringList{"1:1000:1000:台灣啤酒", "1:1000:1240:Premium"};
        QTest::newRow("a word behind wide characters longer than the line is cut")
            << 0 << "台灣Premiumlager" << QStringList{"1:1000:1000:台灣Premiu", "1:1000:1240:mlager"};
        QTest::newRow("centred lines")
            << 7 << "hello world" << QStringList{"1:1250:1000:hello", "1:1250:1240:world"};
        QTest::newRow("right lines") << 2 << "ab cdefghijk"
                                     << QStringList{"1:1800:1000:ab", "1:1100:1240:cdefghijk"};
        QTest::newRow("empty paragraph is an empty line") << 0 << "" << QStringList{};
    }
    void paragraphWraps() {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        vsp->setMarginRight(10000);
        vsp->startDoc();
        vsp->setAlignmentCode(code);
        vsp->paragraph(text);
        QCOMPARE(texts(), expected);
        QCOMPARE(vsp->currentY(), 1000.0 + 240 * std::max<qsizetype>(1, expected.size()));
        QCOMPARE(vsp->currentX(), 1000.0);
    }

    void paragraphContinuesText() {
        vsp->startDoc();
        vsp->text("AB");
        vsp->paragraph("CD");
        vsp->paragraph("EF");
        QCOMPARE(texts(), QStringList({"1:1000:1000:AB", "1:1200:1000:CD", "1:1000:1240:EF"}));
    }

    void automaticPageBreak() {
        vsp->startDoc();
        // 14000 twips of area hold 58 lines of 240.
        for (int i = 1; i <= 60; ++i) vsp->paragraph(QString::number(i));
        QCOMPARE(vsp->pageCount(), 2);
        QCOMPARE(one("58").page, 1);
        QCOMPARE(one("58").y, 1000.0 + 57 * 240);
        QCOMPARE(one("59").page, 2);
        QCOMPARE(one("59").y, 1000.0);
        QCOMPARE(vsp->currentPage(), 2);
        QCOMPARE(vsp->currentY(), 1480.0);
    }

    void twoTextColumns() {
        vsp->startDoc();
        vsp->paragraph("head");
        vsp->setTextColumns(2);  // the columns begin below the head
        QCOMPARE(vsp->currentY(), 1240.0);
        for (int i = 1; i <= 120; ++i) vsp->paragraph(QString::number(i));
        // Column width (10000 - 360) / 2 = 4820; the second column starts at 1000 + 4820 + 360.
        QCOMPARE(one("1").x, 1000.0);
        QCOMPARE(one("1").y, 1240.0);
        QCOMPARE(one("57").y, 1240.0 + 56 * 240);  // (15000 - 1240) / 240 = 57 lines
        QCOMPARE(one("58").page, 1);
        QCOMPARE(one("58").x, 6180.0);
        QCOMPARE(one("58").y, 1240.0);
        // On the next page both columns begin at the top margin.
        QCOMPARE(one("115").page, 2);
        QCOMPARE(one("115").x, 1000.0);
        QCOMPARE(one("115").y, 1000.0);
        QCOMPARE(one("120").x, 1000.0);
        // Moving to the second column goes to its top; centred text centres in the column.
        vsp->setCurrentColumn(2);
        QCOMPARE(vsp->currentY(), 1000.0);
        vsp->setAlignmentCode(1);
        vsp->paragraph("AB");
        QCOMPARE(one("AB").x, 6180.0 + (4820 - 200) / 2);
    }

    // Margins a report sets after the document has started: a line not yet begun starts at the
    // new left edge; the columns of a page begin at the top margin set to the current Y.
    void marginsSetInsideTheDocument() {
        vsp->startDoc();
        vsp->setMarginLeft(300);
        vsp->paragraph("head");
        vsp->text("A");
        vsp->setMarginLeft(2000);  // a line already begun keeps its place
        vsp->text("B");
        vsp->paragraph("");
        vsp->paragraph("C");
        QCOMPARE(texts(), QStringList({"1:300:1000:head", "1:300:1240:A", "1:400:1240:B", "1:2000:1480:C"}));
        // A title, then two columns below it that start at the new top margin.
        vsp->newPage();
        vsp->setMarginLeft(1000);
        vsp->paragraph("title");
        vsp->setMarginTop(vsp->currentY());
        vsp->setTextColumns(2);
        vsp->paragraph("left");
        vsp->setCurrentColumn(2);
        vsp->paragraph("right");
        QCOMPARE(one("left").y, 1240.0);
        QCOMPARE(one("right").y, 1240.0);
        QCOMPARE(one("right").x, 6180.0);
        // A new page whose top margin goes back: the position follows the margin.
        vsp->newPage();
        vsp->setMarginTop(400);
        vsp->setTextColumns(1);
        vsp->paragraph("page3");
        QCOMPARE(one("page3").page, 3);
        QCOMPARE(one("page3").y, 400.0);
        QCOMPARE(one("page3").x, 1000.0);
    }

    void tablePlacement_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("padding");
        QTest::addColumn<QStringList>("expected");
        // Format "<1000|^2000|>1500;": 4500 wide.
        QTest::newRow("left") << 6 << 0.0 << QStringList{"1:1000:1000:a",  "1:2950:1000:b", "1:5400:1000:c",
                                                         "1:1000:1240:dd", "1:2950:1240:e", "1:5400:1240:f"};
        QTest::newRow("centred") << 7 << 0.0
                                 << QStringList{"1:3750:1000:a",  "1:5700:1000:b", "1:8150:1000:c",
                                                "1:3750:1240:dd", "1:5700:1240:e", "1:8150:1240:f"};
        QTest::newRow("right") << 2 << 0.0
                               << QStringList{"1:6500:1000:a",  "1:8450:1000:b", "1:10900:1000:c",
                                              "1:6500:1240:dd", "1:8450:1240:e", "1:10900:1240:f"};
        QTest::newRow("left with padding 50")
            << 0 << 50.0 << QStringList{"1:1050:1050:a",  "1:2950:1050:b", "1:5350:1050:c",
                                        "1:1050:1390:dd", "1:2950:1390:e", "1:5350:1390:f"};
    }
    void tablePlacement() {
        QFETCH(int, code);
        QFETCH(double, padding);
        QFETCH(QStringList, expected);
        vsp->startDoc();
        vsp->setLayoutPair(100, padding);
        vsp->setAlignmentCode(code);
        vsp->setCurrentX(4000);  // tables start at the column's edge, not at the current X
        vsp->addTable("<1000|^2000|>1500;", "", "a|b|c;dd|e|f;");
        QCOMPARE(texts(), expected);
        QCOMPARE(vsp->currentY(), 1000.0 + 2 * (240 + 2 * padding));  // just below the table
        QCOMPARE(vsp->currentX(), 1000.0);
    }

    void formatStrings_data() {
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("blanks after a width, # separator")
            << "#;"
            << "<1500#>1300   ;"
            << "a#b;" << QStringList{"1:1000:1000:a", "1:3700:1000:b"};
        QTest::newRow("no mark takes left, no final ;")
            << "|;"
            << "2500|^750|>1000 "
            << "a|b|c;" << QStringList{"1:1000:1000:a", "1:3825:1000:b", "1:5150:1000:c"};
        QTest::newRow("stray blanks and unknown marks")
            << "|;"
            << " < 1000 | ~2000|*>500"
            << "a|b|c" << QStringList{"1:1000:1000:a", "1:2000:1000:b", "1:4400:1000:c"};
        QTest::newRow("missing width fits the widest cell")
            << "|;"
            << "|>1000;"
            << "abc|x;a|y;"
            << QStringList{"1:1000:1000:abc", "1:2200:1000:x", "1:1000:1240:a", "1:2200:1240:y"};
        QTest::newRow("more cells than columns are dropped")
            << "|;"
            << "<1000|<1000;"
            << "a|b|c;" << QStringList{"1:1000:1000:a", "1:2000:1000:b"};
        QTest::newRow("fewer cells leave the rest empty")
            << "|;"
            << "<1000|<1000|<1000;"
            << "a;b|c;" << QStringList{"1:1000:1000:a", "1:1000:1240:b", "1:2000:1240:c"};
        QTest::newRow("empty format takes the cells as they come")
            << "|;"
            << ""
            << "ab|c;" << QStringList{"1:1000:1000:ab", "1:1200:1000:c"};
        QTest::newRow("an empty row keeps its height")
            << "|;"
            << "<1000;"
            << "a;;b;" << QStringList{"1:1000:1000:a", "1:1000:1480:b"};
        QTest::newRow("width 1 hides a column in effect")
            << "|;"
            << "<1|<1000;"
            << "99|a;" << QStringList{"1:1000:1000:99", "1:1001:1000:a"};
    }
    void formatStrings() {
        QFETCH(QString, sep);
        QFETCH(QString, format);
        QFETCH(QString, body);
        QFETCH(QStringList, expected);
        vsp->startDoc();
        vsp->setTableSeparator(sep);
        vsp->addTable(format, "", body);
        QCOMPARE(texts(), expected);
    }

    void sameFormatUnderAnotherSeparator() {
        // The format and heading texts of the table before, read again under another separator:
        // two columns now where there was one.
        vsp->startDoc();
        vsp->setTableSeparator("|;");
        vsp->addTable("<1000#<1000;", "h#k;", "a#b;");
        vsp->setTableSeparator("#;");
        vsp->addTable("<1000#<1000;", "h#k;", "a#b;");
        QStringList cells;
        for (const QString& t : texts()) cells << t.section(':', 3);
        QCOMPARE(cells, QStringList({"h#k", "a#b", "h", "k", "a", "b"}));
    }

    void hiddenColumnTextIsClipped() {
        vsp->startDoc();
        vsp->addTable("<1|<1000;", "", "99|a;");
        const PrintItem& hidden = vsp->document().pages[0].items[0];
        QVERIFY(hidden.clip);
        QCOMPARE(hidden.clipRect.width(), 1.0);
        QVERIFY(!vsp->document().pages[0].items[1].clip);
    }

    void wrappedCellsMakeTallRows() {
        vsp->startDoc();
        vsp->setLayoutPair(100, 50);
        vsp->addTable("<600|>1000;", "", "abcdefgh|1;x|2;");
        // 500 twips inside the first cell: "abcde" and "fgh"; the row is two lines high.
        QCOMPARE(texts(), QStringList({"1:1050:1050:abcde", "1:1050:1290:fgh", "1:2450:1050:1",
                                       "1:1050:1630:x", "1:2450:1630:2"}));
        QCOMPARE(vsp->currentY(), 1000.0 + 580 + 340);
    }

    // A centred table wider than the area between the margins stands centred on the paper, its
    // left edge no nearer the paper's edge than the printable inset; a left one at the margin.
    void tableWiderThanArea_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("left");
        QTest::newRow("centred, 11000 on 12000") << 7 << "^5500|^5500;" << 500.0;
        QTest::newRow("centred, wider than the paper") << 1 << "^6000|^6000|^6000;" << kPrintableInset;
        QTest::newRow("left, at the margin") << 6 << "^5500|^5500;" << 1000.0;
    }
    void tableWiderThanArea() {
        QFETCH(int, code);
        QFETCH(QString, format);
        QFETCH(double, left);
        vsp->startDoc();
        vsp->setLayoutPair(100, 0);
        vsp->setAlignmentCode(code);
        vsp->addTable(format, "x|y|z", "1|2|3;");
        const double half = format.startsWith("^5500") ? 5500 : 6000;
        QCOMPARE(one("x").x, left + (half - 100) / 2);
        QCOMPARE(one("1").x, left + (half - 100) / 2);
        QCOMPARE(vsp->pageCount(), 1);
    }

    // A Tab in a text, a paragraph or a cell is laid out as a blank: measured and drawn alike.
    void tabsLaidOutAsBlanks() {
        vsp->startDoc();
        vsp->setLayoutPair(100, 0);
        vsp->text("a\tb\r\n");
        vsp->paragraph("c\td");
        vsp->addTable("<1000|<1000;", "", "e\tf|g;");
        QCOMPARE(texts(),
                 QStringList({"1:1000:1000:a b", "1:1000:1240:c d", "1:1000:1480:e f", "1:2000:1480:g"}));
        QCOMPARE(vsp->textWidth("a\tb"), vsp->textWidth("a b"));
        QCOMPARE(vsp->document().pages[0].items[0].w, 300.0);
    }

    // The control starts with every line of a table drawn; border 0 draws none.
    void startingBorderDrawsEveryLine() {
        QCOMPARE(vsp->tableBorderCode(), int(kBorderAll));
        vsp->startDoc();
        vsp->addTable("<1000|<1000;", "", "a|b;c|d;");
        const int drawn = lineCount(1);
        QVERIFY(drawn >= 5);  // box, column line, row line
        vsp->setTableBorderCode(kBorderNone);
        vsp->addTable("<1000|<1000;", "", "a|b;c|d;");
        QCOMPARE(lineCount(1), drawn);
    }

    // The layout marks where it broke a text: the line before the break (and whether the break
    // stood at a blank) and the line after it, in a cell and in a paragraph; a line end of the text
    // itself is no break.
    void wrapMarksItsBreaks() {
        vsp->startDoc();
        vsp->setLayoutPair(100, 50);
        vsp->addTable("<600;", "", "abcdefgh;");
        vsp->setMarginRight(12000 - 1000 - 700);  // 700 twips a line
        vsp->paragraph("ab cdefg\r\nhi");
        QStringList marks;
        for (const PrintItem& it : vsp->document().pages[0].items)
            if (it.kind == PrintItem::Text) marks << it.text + ":" + QString::number(it.wrap);
        QCOMPARE(marks, QStringList({"abcde:1", "fgh:2", "ab:5", "cdefg:2", "hi:0"}));
    }

    // The height tableHeight gives is the height the same table then takes.
    void tableHeightMeasuresWithoutLayingOut() {
        vsp->startDoc();
        vsp->setLayoutPair(120, 70);
        const double h = vsp->tableHeight("<600|>1000;", "abcdefgh|1;x|2;");
        QCOMPARE(vsp->pageCount(), 0);
        const double top = vsp->currentY();
        vsp->addTable("<600|>1000;", "", "abcdefgh|1;x|2;");
        QCOMPARE(vsp->currentY() - top, h);
        QCOMPARE(h, 2 * 288 + 288 + 4 * 70.0);
    }

    // A table measured and then added is laid out as one added without measuring it, also where
    // what its layout depends on changed in between (the measured rows must not be placed then),
    // where other tables were measured in between, and when it is added twice.
    void measuredTablePlacedAsLaidOut_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<QString>("heading");
        QTest::newRow("unchanged") << 0 << "";
        QTest::newRow("font size") << 1 << "";
        QTest::newRow("bold") << 2 << "";
        QTest::newRow("cell padding") << 3 << "";
        QTest::newRow("line spacing") << 4 << "";
        QTest::newRow("separators") << 5 << "";
        QTest::newRow("measurer") << 6 << "";
        QTest::newRow("a heading widening a column") << 0 << "a|b|a wide heading;";
        QTest::newRow("three others measured between") << 7 << "";
        QTest::newRow("six others measured between") << 8 << "";
        QTest::newRow("added twice") << 9 << "";
    }
    void measuredTablePlacedAsLaidOut() {
        QFETCH(int, change);
        QFETCH(QString, heading);
        // a wrapped cell, a figure drawn smaller and a column as wide as its widest line
        const QString format = "<600|>1000|^;", body = "abcdefgh|12345678901234|x;ab|1|yy yy;";
        FixedAdvanceMeasurer wider(12.0);
        PrintControl fresh;
        auto layOut = [&](PrintControl& c, bool measure) {
            c.setMeasurer(nullptr);
            for (auto set : {&PrintControl::setMarginLeft, &PrintControl::setMarginTop,
                             &PrintControl::setMarginRight, &PrintControl::setMarginBottom})
                (c.*set)(1000);
            c.setFontName("標楷體");
            c.setFontSize(10);
            c.setFontBold(false);
            c.setLayoutPair(100, 50);
            c.setTableSeparator("|;");
            c.startDoc();
            double measured = 0;
            if (measure) {
                measured = c.tableHeight(format, body);
                for (int i = 0; i < (change == 7 ? 3 : change == 8 ? 6 : 0); ++i)
                    c.tableHeight("<500;", QString("other %1;").arg(i));
            }
            switch (change) {
                case 1:
                    c.setFontSize(12);
                    break;
                case 2:
                    c.setFontBold(true);
                    break;
                case 3:
                    c.setLayoutPair(100, 20);
                    break;
                case 4:
                    c.setLayoutPair(150, 50);
                    break;
                case 5:
                    c.setTableSeparator("!;");
                    break;
                case 6:
                    c.setMeasurer(&wider);
                    break;
            }
            const double top = c.currentY();
            c.addTable(format, heading, body);
            if (change == 9) c.addTable(format, heading, body);
            if (measure && change == 0 && heading.isEmpty()) QCOMPARE(c.currentY() - top, measured);
        };
        layOut(*vsp, true);
        layOut(fresh, false);
        auto items = [](const PrintControl& c) {
            QStringList out;
            const PrintDoc& d = c.document();
            for (const PrintPage& p : d.pages)
                for (const PrintItem& it : p.items)
                    out << QString("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                               .arg(it.kind)
                               .arg(it.x)
                               .arg(it.y)
                               .arg(it.w)
                               .arg(it.h)
                               .arg(it.text)
                               .arg(it.font >= 0 ? d.fonts[static_cast<size_t>(it.font)].size : 0)
                               .arg(it.wrap)
                               .arg(it.clip);
            return out;
        };
        QVERIFY(items(*vsp).size() > 6);
        QCOMPARE(items(*vsp), items(fresh));
    }

    void headingRepeatsAfterBreak() {
        vsp->startDoc();
        vsp->setTableBorderCode(7);
        QString body;
        for (int i = 1; i <= 80; ++i) body += QString("r%1|%1;").arg(i);
        vsp->addTable("<2000|>1000;", "品名|數量;", body);
        // 58 rows of 240 on a page: the heading and 57 rows on page 1, the heading and 23 on page 2.
        QCOMPARE(vsp->pageCount(), 2);
        const auto heads = find("品名");
        QCOMPARE(heads.size(), 2);
        QCOMPARE(heads[0].page, 1);
        QCOMPARE(heads[1].page, 2);
        QCOMPARE(heads[1].y, 1000.0);
        QCOMPARE(one("r57").page, 1);
        QCOMPARE(one("r58").page, 2);
        QCOMPARE(one("r58").y, 1240.0);
        QCOMPARE(vsp->currentY(), 1240.0 + 23 * 240);
        QVERIFY(lineCount(1) > 0 && lineCount(2) > 0);  // each piece gets its borders
    }

    // A row taller than a page (a cell of 130 lines; 58 lines of 240 twips on a page) goes on to
    // the next page and over the pages after it, cut between two lines, under the heading on each,
    // its borders drawn on each; nothing passes the bottom margin; a later row follows its last
    // piece.
    void rowTallerThanAPageGoesOnOverPages() {
        vsp->startDoc();
        vsp->setTableBorderCode(kBorderAll);
        QStringList numbers;
        for (int i = 1; i <= 130; ++i) numbers << QString("N%1").arg(i, 3, 10, QChar('0'));
        vsp->addTable("<1000|<2000;", "日|號碼;", "a|b;");
        vsp->addTable("<1000|<2000;", "日|號碼;", "12|" + numbers.join("\r\n") + ";",
                      TableAppend::ContinueLast);
        vsp->addTable("<1000|<2000;", "日|號碼;", "13|N131;", TableAppend::ContinueLast);
        QCOMPARE(vsp->pageCount(), 4);
        const double bottom = vsp->pageHeight() - vsp->marginBottom();
        for (const PrintPage& p : vsp->document().pages)
            for (const PrintItem& it : p.items) QVERIFY2(it.y + it.h <= bottom + 0.01, qPrintable(it.text));
        // 57 lines under the heading on a page
        QCOMPARE(one("a").page, 1);
        QCOMPARE(one("12").page, 2);
        QCOMPARE(one("N001").y, 1240.0);
        QCOMPARE(one("N057").page, 2);
        QCOMPARE(one("N058").page, 3);
        QCOMPARE(one("N058").y, 1240.0);
        QCOMPARE(one("N115").page, 4);
        QCOMPARE(find("日").size(), 4);
        QCOMPARE(one("13").page, 4);
        QCOMPARE(one("13").y, one("N130").y + 240);
        for (int page = 1; page <= 4; ++page) QVERIFY(lineCount(page) > 0);
    }

    void appendContinuesWithoutHeading() {
        vsp->startDoc();
        vsp->addTable("<2000|>1000;", "品名|數量;", "a|1;");
        vsp->addTable("<2000|>1000;", "品名|數量;", "b|2;", TableAppend::ContinueLast);
        QCOMPARE(find("品名").size(), 1);
        QCOMPARE(one("b").y, 1480.0);
        // Continued across a page break, the heading comes back on the new page.
        QString body;
        for (int i = 1; i <= 60; ++i) body += QString("c%1|%1;").arg(i);
        vsp->addTable("<2000|>1000;", "", body, TableAppend::ContinueLast);
        const auto heads = find("品名");
        QCOMPARE(heads.size(), 2);
        QCOMPARE(heads[1].page, 2);
        QCOMPARE(heads[1].y, 1000.0);
        QCOMPARE(one("c56").page, 2);
        QCOMPARE(one("c56").y, 1240.0);
    }

    void appendWithoutEarlierTableIsPlain() {
        vsp->startDoc();
        vsp->addTable(">1200|>1200;", "", "小計|100元;", TableAppend::ContinueLast);
        QCOMPARE(texts().size(), 2);
    }

    void appendFlagNeverPrintsTheHeading() {
        vsp->startDoc();
        vsp->addTable("<2000|>1000;", "品名|數量;", "a|1;", TableAppend::ContinueLast);
        QCOMPARE(find("品名").size(), 0);
        QCOMPARE(one("a").y, 1000.0);
        // The heading still comes back after a page break.
        QString body;
        for (int i = 1; i <= 60; ++i) body += QString("c%1|%1;").arg(i);
        vsp->addTable("<2000|>1000;", "", body, TableAppend::ContinueLast);
        QCOMPARE(find("品名").size(), 1);
        QCOMPARE(one("品名").page, 2);
    }

    void headingStaysWithFirstRow() {
        vsp->startDoc();
        vsp->setCurrentY(14700);  // room for the heading, not for a row below it
        vsp->addTable("<2000;", "H;", "a;");
        QCOMPARE(one("H").page, 2);
        QCOMPARE(one("a").y, 1240.0);
    }

    void shadesAndBorders() {
        vsp->startDoc();
        vsp->setTableBorderCode(4);
        vsp->addTable("<1000|<1000;", "h1|h2;", "a|b;", TableShade(0xC0C0C0L),
                      TableShade(QColor(255, 255, 0)));
        int fills = 0;
        QRgb first = 0;
        for (const PrintItem& it : vsp->document().pages[0].items)
            if (it.kind == PrintItem::Fill && fills++ == 0) first = it.color;
        QCOMPARE(fills, 4);
        QCOMPARE(QColor::fromRgb(first), QColor(0xC0, 0xC0, 0xC0));
        QCOMPARE(lineCount(1), 4);  // the box
        vsp->setTableBorderCode(0);
        vsp->addTable("<1000;", "", "c;");
        QCOMPARE(lineCount(1), 4);
    }

    // The lines of each border style on a three-column table with a heading and three rows: box 4,
    // column lines 2, row lines 2 (none under the heading row itself), under the headings 1.
    void borderStyles_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("lines");
        const int counts[] = {0, 1, 1, 2, 4, 6, 3, 9, 6, 7, 1};
        for (int code = 0; code <= 10; ++code) QTest::addRow("%d", code) << code << counts[code];
        QTest::newRow("unknown 11") << 11 << 0;
        QTest::newRow("negative") << -1 << 0;
    }
    void borderStyles() {
        QFETCH(int, code);
        QFETCH(int, lines);
        vsp->startDoc();
        vsp->setTableBorderCode(code);
        vsp->addTable("<1000|<1000|<1000;", "h1|h2|h3;", "a|b|c;d|e|f;g|h|i;");
        QCOMPARE(lineCount(1), lines);
    }

    // Rows appended one by one right below each other draw the lines they drew as separate
    // pieces, the column edges as one line each from the first row's top to the last row's
    // bottom; a piece that starts elsewhere draws its own.
    void appendedRowsExtendTheirBorders() {
        vsp->startDoc();
        vsp->setTableBorderCode(5);  // box and column lines
        const double top = vsp->currentY();
        vsp->addTable("<2000|>1000;", "品名|數量;", "a|1;");
        for (const char* row : {"b|2;", "c|3;"})
            vsp->addTable("<2000|>1000;", "品名|數量;", row, TableAppend::ContinueLast);
        const double bottom = vsp->currentY();
        auto lines = [&](bool vertical) {
            QList<QLineF> out;
            for (const PrintItem& it : vsp->document().pages[0].items)
                if (it.kind == PrintItem::Line && (it.w == 0) == vertical)
                    out << QLineF(it.x, it.y, it.x + it.w, it.y + it.h);
            return out;
        };
        QCOMPARE(lines(true).size(), 3);
        for (const QLineF& l : lines(true))
            QCOMPARE((QList<double>{l.y1(), l.y2()}), (QList<double>{top, bottom}));
        QCOMPARE(lines(false).size(), 4);  // the top, and the bottom of each piece
        vsp->setCurrentY(bottom + 500);
        vsp->addTable("<2000|>1000;", "品名|數量;", "d|4;", TableAppend::ContinueLast);
        QCOMPARE(lines(true).size(), 6);
        QCOMPARE(lines(true).last().y1(), bottom + 500);
    }

    // A row of other columns appended right below (as wide in all) keeps the column lines of the
    // rows above out of its cells: each draws the column edges it has.
    void appendedRowOfOtherColumnsDrawsItsOwnLines() {
        vsp->startDoc();
        vsp->setTableBorderCode(5);  // box and column lines
        const double left = (vsp->pageWidth() - 3000) / 2;
        vsp->setAlignmentCode(7);
        vsp->addTable("<1000|<1000|>1000;", "", "01|a|1;");
        const double split = vsp->currentY();
        vsp->addTable(">500|2500;", "", "v|b;", TableAppend::ContinueLast);
        QList<double> inner;  // the column lines between the edges, through the appended row
        for (const PrintItem& it : vsp->document().pages[0].items)
            if (it.kind == PrintItem::Line && it.w == 0 && it.y + it.h > split + 0.01 && it.x > left + 0.01 &&
                it.x < left + 2999.99)
                inner << it.x - left;
        QCOMPARE(inner, QList<double>{500});
    }

    void overlayWritesNeverBreak() {
        vsp->startDoc();
        vsp->paragraph("one");
        vsp->newPage();
        vsp->paragraph("two");
        const double y = vsp->currentY();
        vsp->startOverlay(1);
        vsp->setCurrentY(16000 - 1000 + 150);  // below the bottom margin
        vsp->setAlignmentCode(8);
        vsp->text("頁次:1/2");
        vsp->paragraph("more");
        vsp->endOverlay();
        QCOMPARE(vsp->pageCount(), 2);
        QCOMPARE(one("頁次:1/2").page, 1);
        QCOMPARE(one("頁次:1/2").y, 15150.0);
        QCOMPARE(one("頁次:1/2").x, 11000.0 - 4 * 100 - 2 * 200);
        QCOMPARE(vsp->currentY(), y);  // the layout's own position is kept
        QVERIFY_THROWS_EXCEPTION(RunError, vsp->startOverlay(3));
    }

    void graphicsNeverBreak() {
        vsp->startDoc();
        vsp->drawLine(0, 15900, 12000, 15900);
        vsp->drawRectangle(100, 15500, 200, 15950);
        vsp->drawPicture(QImage(32, 32, QImage::Format_RGB32), 800, 500, 1280, 980);
        QCOMPARE(vsp->pageCount(), 1);
        const PrintItem& pic = vsp->document().pages[0].items.back();
        QCOMPARE(pic.kind, PrintItem::Picture);
        QCOMPARE(QRectF(pic.x, pic.y, pic.w, pic.h), QRectF(800, 500, 480, 480));
    }

    void emptyDocumentPrintsNothing() {
        vsp->setPreview(false);
        int ends = 0;
        connect(vsp.get(), &PrintControl::EndDocEvent, this, [&] { ++ends; });
        vsp->startDoc();
        vsp->endDoc();
        QCOMPARE(ends, 1);
        QCOMPARE(vsp->pageCount(), 0);
        QVERIFY(m_catalog.jobs.empty());
        QVERIFY(!vsp->printDoc(true, 1, 1));
        QCOMPARE(m_catalog.printerDialogs, 0);
    }

    void newPageRaisesEventAndCreatesPages() {
        int pages = 0;
        connect(vsp.get(), &PrintControl::NewPageEvent, this, [&] { ++pages; });
        vsp->startDoc();
        vsp->newPage();
        vsp->paragraph("x");
        vsp->endDoc();
        QCOMPARE(vsp->pageCount(), 2);
        QCOMPARE(pages, 1);
        QCOMPARE(one("x").page, 2);
    }

    void previewOffPrintsOnEnd() {
        vsp->setPreview(false);
        vsp->setJobName("補印<A1>20240101");
        vsp->startDoc();
        vsp->paragraph("x");
        vsp->newPage();
        vsp->endDoc();
        QCOMPARE(m_catalog.jobs.size(), size_t(1));
        QCOMPARE(m_catalog.jobs[0].printer, QString("Test"));
        QCOMPARE(m_catalog.jobs[0].jobName, QString("補印<A1>20240101"));
        QCOMPARE(m_catalog.jobs[0].from, 1);
        QCOMPARE(m_catalog.jobs[0].to, 2);
    }

    void printRangesAndDialogs() {
        vsp->startDoc();
        for (int i = 0; i < 3; ++i) vsp->newPage();
        vsp->endDoc();
        QVERIFY(vsp->printDoc(false, 2, 2));
        QCOMPARE(m_catalog.jobs.back().from, 2);
        QCOMPARE(m_catalog.jobs.back().to, 2);
        // A cancelled printer dialog prints nothing and keeps the printer.
        QVERIFY(!vsp->printDialog(2));
        QCOMPARE(vsp->device(), QString("Test"));
        m_catalog.answers.push_back({true, "Other", 0, 0, -1});
        QVERIFY(vsp->printDialog(2));
        QCOMPARE(vsp->device(), QString("Other"));
        m_catalog.answers.push_back({true, "", 3, 4, -1});
        QVERIFY(vsp->printDoc(true, 1, 4));
        QCOMPARE(m_catalog.jobs.back().printer, QString("Other"));
        QCOMPARE(m_catalog.jobs.back().from, 3);
        m_catalog.answers.push_back({true, "", 0, 0, 1});
        QVERIFY(vsp->printDialog(1));
        QCOMPARE(vsp->orientation(), 1);
    }

    void devicesAndPaper() {
        QCOMPARE(vsp->deviceCount(), 3);
        QCOMPARE(vsp->deviceName(1), QString("帳單機"));
        QCOMPARE(vsp->deviceName(3), QString());
        QVERIFY_THROWS_EXCEPTION(RunError, vsp->setDevice("test"));  // the case counts
        QVERIFY_THROWS_EXCEPTION(RunError, vsp->setDevice("沒有這台"));
        QCOMPARE(vsp->device(), QString("Test"));
        vsp->setDevice("帳單機");
        QCOMPARE(vsp->pageWidth(), 4536.0);  // the roll's narrow page
        // Without a default printer the control starts with no device; a slip that sets its
        // printer and then sets back the device it found does not fail.
        m_catalog.defaultName.clear();
        {
            PrintControl noDefault;
            const QString before = noDefault.device();
            QCOMPARE(before, QString());
            noDefault.setDevice("Other");
            noDefault.setDevice(before);
            QCOMPARE(noDefault.device(), QString());
        }
        m_catalog.defaultName = "Test";
        vsp->setOrientation(1);
        QCOMPARE(vsp->pageWidth(), 30000.0);
        vsp->setOrientation(0);
        // The paper of a printer is a setting over the printer's own.
        PrinterCatalog::savePaperSetting("帳單機", QSizeF(4000, 20000));
        QCOMPARE(vsp->pageWidth(), 4000.0);
        vsp->startDoc();
        PrinterCatalog::savePaperSetting("帳單機", QSizeF());
        QCOMPARE(vsp->pageHeight(), 20000.0);  // an open document keeps its page
        vsp->endDoc();
    }

    // A figure is never broken: a text holding one breaks only at blanks, between wide characters
    // and between a wide character and narrow ones without a digit; a figure wider than its cell
    // is drawn smaller (in quarter points) until it fits, and the text is wrapped at that size.
    // Cells W twips wide, no padding.
    void figuresInCells_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<double>("size");
        QTest::newRow("fits as it is") << "100,000,000元" << 1400 << QStringList{"100,000,000元"} << 10.0;
        QTest::newRow("元 stays with its figure")
            << "合計100,000,000元" << 1400 << QStringList{"合", "計100,000,000元"} << 9.25;
        QTest::newRow("a quantity drawn smaller") << "12.5" << 300 << QStringList{"12.5"} << 7.5;
        QTest::newRow("a ten-character negative") << "-9,999,999" << 900 << QStringList{"-9,999,999"} << 9.0;
        QTest::newRow("a take-away table") << "外帶-999999" << 800 << QStringList{"外", "帶-999999"} << 8.75;
        QTest::newRow("a date and its time at their blank")
            << "2024/02/29 12:00:00" << 1000 << QStringList{"2024/02/29", "12:00:00"} << 10.0;
        QTest::newRow("a word beside a figure")
            << "ab 1234567890123" << 1000 << QStringList{"ab", "1234567890123"} << 7.5;
        QTest::newRow("a caption and its figure on the next line")
            << "合計 ab 12" << 800 << QStringList{"合計", "ab 12"} << 10.0;
        QTest::newRow("wide, then narrow without a digit")
            << "品名abcdef 12" << 800 << QStringList{"品名", "abcdef", "12"} << 10.0;
        // the blanks before a text stay on its first line, those after it on its last where they fit
        QTest::newRow("leading blanks") << "  合計12元" << 600 << QStringList{"  合", "計12元"} << 10.0;
        QTest::newRow("trailing blanks") << "合計 12  " << 500 << QStringList{"合計", "12  "} << 10.0;
        QTest::newRow("each line of the text on its own")
            << "ab\r\n合計12" << 400 << QStringList{"ab", "合", "計12"} << 10.0;
        QTest::newRow("no figure: a word cut as before")
            << "abcdefghijklm" << 1000 << QStringList{"abcdefghij", "klm"} << 10.0;
        // a name of letters and digits is text: it wraps between letters and digits at its size
        QTest::newRow("a name of letters and digits")
            << "Heineken330mlx24Can" << 800 << QStringList{"Heineken", "330mlx24", "Can"} << 10.0;
    }
    void figuresInCells() {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QFETCH(double, size);
        vsp->startDoc();
        vsp->addTable(QString("<%1;").arg(width), "", text + ";");
        QStringList laid;
        for (const PrintItem& it : vsp->document().pages[0].items) {
            if (it.kind != PrintItem::Text) continue;
            laid << it.text;
            QCOMPARE(vsp->document().fonts[static_cast<size_t>(it.font)].size, size);
            QVERIFY(!it.clip);
            QVERIFY(it.w <= width);
        }
        QCOMPARE(laid, lines);
    }

    // The size under which a figure no longer reads: on slip paper (no wider than the 4x8 form) 7
    // points and two thirds of its text's size, on wider paper 6 points.
    void figureFloor_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("floor");
        QTest::newRow("roll, small text") << "帳單機" << 9.0 << 7.0;
        QTest::newRow("roll, the rows of an order slip") << "帳單機" << 13.0 << 13.0 * 2 / 3;
        QTest::newRow("wide paper") << "Test" << 13.0 << 6.0;
    }
    void figureFloor() {
        QFETCH(QString, printer);
        QFETCH(double, points);
        QFETCH(double, floor);
        vsp->setDevice(printer);
        QCOMPARE(vsp->figureFloor(points), floor);
        vsp->startDoc();  // a document keeps its paper
        QCOMPARE(vsp->figureFloor(points), floor);
    }

    // A figure that would be drawn under the floor in its column takes the width it needs at the
    // table's size from the donor columns, the nearest first, each keeping half its width, its own
    // widest figure and its heading on one line, and where it would still not read, all but a
    // character, that heading and its own figures at the floor; the table keeps its width. Where
    // every figure reads, the format stays. 10 points, no padding: "0.001" is 500 twips wide, 350 at the
    // roll's floor of 7 points, 300 at the 6 points of wide paper.
    void figureRoom_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("body");
        QTest::addColumn<std::vector<int>>("donors");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("room");
        QTest::newRow("every figure reads") << "帳單機"
                                            << "1000|>300;"
                                            << "牛肉麵|12.5;" << std::vector<int>{0} << ""
                                            << "1000|>300;";
        QTest::newRow("a quantity takes from the name") << "帳單機"
                                                        << "1000|>300;"
                                                        << "牛肉麵|0.001;" << std::vector<int>{0} << ""
                                                        << "<800|>500;";
        QTest::newRow("wide paper reads it smaller") << "Test"
                                                     << "1000|>300;"
                                                     << "牛肉麵|0.001;" << std::vector<int>{0} << ""
                                                     << "1000|>300;";
        QTest::newRow("the nearest donor keeps its heading")
            << "帳單機"
            << "<400|>300|<1000;"
            << "ab|0.001|cd;" << std::vector<int>{0, 2} << "號碼|數量|備註;"
            << "<400|>500|<800;";
        QTest::newRow("a donor keeps half its width") << "帳單機"
                                                      << "<300|>300|<300;"
                                                      << "ab|0.001|cd;" << std::vector<int>{0, 2} << ""
                                                      << "<150|>500|<250;";
        // where half its width is not enough, a donor gives all but a character ("中" is 200 wide)
        QTest::newRow("a donor gives beyond half its width for a figure to read")
            << "帳單機"
            << "<460|>100;"
            << "ab|0.001;" << std::vector<int>{0} << ""
            << "<210|>350;";
        // and where that is not enough either, a column of figures what it has beyond half its width
        QTest::newRow("a column of figures gives beyond the donors")
            << "帳單機"
            << "<300|>100|>600;"
            << "ab|0.001|12;" << std::vector<int>{0} << ""
            << "<150|>350|>500;";
        // "1234567890" is 1000 wide, 700 at the floor: it gives what it does not need to read
        QTest::newRow("a donor keeps its own figures as far as they read")
            << "帳單機"
            << "<1000|>300;"
            << "1234567890|0.001;" << std::vector<int>{0} << ""
            << "<950|>350;";
        QTest::newRow("a donor keeps its own figures") << "帳單機"
                                                       << "<1200|>300;"
                                                       << "1234567890|0.001;" << std::vector<int>{0} << ""
                                                       << "<1000|>500;";
        QTest::newRow("the last column by -1") << "帳單機"
                                               << "<300|<1000;"
                                               << "0.001|ab;" << std::vector<int>{-1} << ""
                                               << "<500|<800;";
        QTest::newRow("the widest figure of every row")
            << "帳單機"
            << "<2000|>300;"
            << "ab|1;cd|-12.5;ef|99999;" << std::vector<int>{0} << ""
            << "<1800|>500;";
        // the body's rows as the table takes them
        QTest::newRow("a last row without its separator") << "帳單機"
                                                          << "1000|>300;"
                                                          << "ab|1;牛肉麵|0.001" << std::vector<int>{0} << ""
                                                          << "<800|>500;";
        QTest::newRow("cells past the last column are not the table's")
            << "帳單機"
            << "1000|>300;"
            << "ab|12|0.001|-999999;" << std::vector<int>{0} << ""
            << "1000|>300;";
        QTest::newRow("a Tab is a blank") << "帳單機"
                                          << "1000|>300;"
                                          << "ab|\t0.001;" << std::vector<int>{0} << ""
                                          << "<800|>500;";
        QTest::newRow("a cell of two lines") << "帳單機"
                                             << "1000|>300;"
                                             << "ab|1\r\n0.001;" << std::vector<int>{0} << ""
                                             << "<800|>500;";
        QTest::newRow("a column without a width takes its widest cell")
            << "帳單機"
            << "<1000|>;"
            << "ab|0.001;" << std::vector<int>{0} << ""
            << "<1000|>;";
    }
    void figureRoom() {
        QFETCH(QString, printer);
        QFETCH(QString, format);
        QFETCH(QString, body);
        QFETCH(std::vector<int>, donors);
        QFETCH(QString, heading);
        QFETCH(QString, room);
        vsp->setDevice(printer);
        vsp->setLayoutPair(100, 0);
        QCOMPARE(vsp->figureRoom(format, body, donors, heading), room);
        if (room == format) return;
        // laid out in the room it takes, every figure reads
        vsp->startDoc();
        vsp->addTable(room, heading, body);
        for (const PrintItem& it : vsp->document().pages[0].items)
            if (it.kind == PrintItem::Text)
                QVERIFY2(vsp->document().fonts[static_cast<size_t>(it.font)].size >= vsp->figureFloor(10),
                         qPrintable(it.text));
    }

    // The table's cells are measured where they stand in its body, as views of it: over a seeded
    // spread of texts in the documents' faces, sizes and weights with the installed fonts, a view
    // measures as its own copy does in a measurer that never met a view, also once the body is
    // written over and gone and another text has its characters.
    void viewsMeasureAsTheirCopies() {
        QRandomGenerator rng(65);
        const auto pick = [&](const QStringList& from) {
            return from[rng.bounded(static_cast<int>(from.size()))];
        };
        const QStringList pieces{"1,234.56",
                                 "-999,999,999.99",
                                 "0.001",
                                 "12:30",
                                 "2026/12/31",
                                 "牛肉麵",
                                 "中",
                                 "Heineken",
                                 "x2",
                                 "100元",
                                 "ＶＩＰ",
                                 "１２３",
                                 " ",
                                 "#1234",
                                 "(02)2345-6789",
                                 "11",
                                 "ff",
                                 "AV",
                                 "Wo"};
        const QStringList faces{"新細明體", "細明體", "標楷體", "Arial", "Courier New", "Times New Roman"};
        QtTextMeasurer views, copies;
        for (int i = 0; i < 3000; ++i) {
            QString text;
            for (int k = 1 + rng.bounded(4); k > 0; --k) text += pick(pieces);
            const PrintFont f{pick(faces), 6 + rng.bounded(40) * 0.25, rng.bounded(2) == 1};
            auto body = std::make_unique<QString>(QStringLiteral("前|") + text + QStringLiteral("|後;"));
            const double seen = views.width(QString::fromRawData(body->constData() + 2, text.size()), f);
            body->fill(QChar('9'));
            body.reset();
            const double own = copies.width(text, f);
            QVERIFY2(
                seen == own,
                qPrintable(QString("%1 %2 pt: %3, its copy %4").arg(text).arg(f.size).arg(seen).arg(own)));
            QVERIFY(views.width(text, f) == own);
            const QString nines(text.size(), QChar('9'));
            QVERIFY(views.width(nines, f) == copies.width(nines, f));
        }
    }

    // Over a seeded spread of tables on the roll with the installed fonts (figures, names and
    // remarks in columns of 400 to 2000 twips, in the documents' sizes): figureRoom keeps the
    // format exactly where the table laid out in it draws no figure under the floor.
    void figureRoomWhereTheLayoutNeedsIt() {
        QtTextMeasurer real;
        vsp->setMeasurer(&real);
        vsp->setDevice("帳單機");
        vsp->setFontName("新細明體");
        vsp->setLayoutPair(100, 50);
        QRandomGenerator rng(6507);
        const auto pick = [&](const QStringList& from) {
            return from[rng.bounded(static_cast<int>(from.size()))];
        };
        const QStringList cells{"1",
                                "12.5",
                                "-0.001",
                                "9999.999",
                                "999,999,999.99",
                                "-99,999,999",
                                "2026/12/31 23:59",
                                "牛肉麵",
                                "招牌紅燒牛肉麵加大碗",
                                "A1-1",
                                "外帶-999999",
                                "1樓2樓3樓",
                                "12:30",
                                "",
                                "備註 02-2345-6789#1234"};
        int changed = 0, kept = 0;
        for (int i = 0; i < 400; ++i) {
            const int n = 2 + rng.bounded(3);
            QString format;
            for (int c = 0; c < n; ++c)
                format += QString("%1%2|").arg(c ? ">" : "<").arg(400 + 100 * rng.bounded(17));
            format.chop(1);
            format += ";";
            QString body;
            for (int r = 1 + rng.bounded(4); r > 0; --r) {
                QStringList row;
                for (int c = 0; c < n; ++c) row << pick(cells);
                body += row.join("|") + ";";
            }
            const double size = pick({"9", "10", "11", "12", "13", "14"}).toDouble();
            vsp->setFontSize(size);
            vsp->startDoc();
            vsp->addTable(format, QString(), body);
            vsp->endDoc();
            bool under = false;
            for (const PrintItem& it : vsp->document().pages[0].items)
                if (it.kind == PrintItem::Text && holdsFigure(it.text) &&
                    vsp->document().fonts[static_cast<size_t>(it.font)].size < vsp->figureFloor(size) - 0.001)
                    under = true;
            const QString room = vsp->figureRoom(format, body, {0});
            QVERIFY2(under || room == format, qPrintable(format + " " + body + QString(" %1 pt").arg(size)));
            ++(room != format ? changed : kept);
        }
        QVERIFY(changed > 20 && kept > 20);
        vsp->setMeasurer(nullptr);
    }

    // A long list hands figureRoom its rows split already: the format is the one figureRoom gives
    // for the same rows as a body text. Over a seeded sweep of tables on both papers (figures
    // short and long, texts, line ends, tabs, empty cells, rows of fewer and more cells than
    // columns, columns with and without a width), both where the format stays and where it gives.
    void figureRoomOfRowsAsOfTheirText() {
        const QStringList pieces = {"12.5",       "-0.001",
                                    "1,234,567",  "99999999999",
                                    "2024/05/31", "牛肉麵",
                                    "ab",         "C/N:4311-****-1234",
                                    "作廢",       "",
                                    " ",          "1\r\n2",
                                    "a\t9",       "99999999999999999"};
        QRandomGenerator rng(65);
        int kept = 0, given = 0;
        for (const char* printer : {"帳單機", "Test"}) {
            vsp->setDevice(printer);
            for (int t = 0; t < 400; ++t) {
                const int n = 1 + static_cast<int>(rng.bounded(4));
                QStringList widths;
                for (int c = 0; c < n; ++c)
                    widths << (rng.bounded(8) ? QString(">%1").arg(100 * (1 + rng.bounded(15)))
                                              : QString("<"));
                const QString format = widths.join('|') + ';';
                std::vector<QStringList> rows;
                QString body;
                for (int r = 0, count = 1 + static_cast<int>(rng.bounded(4)); r < count; ++r) {
                    QStringList cells;
                    for (int c = 0, m = n - 1 + static_cast<int>(rng.bounded(3)); c < m; ++c)
                        cells << pieces[rng.bounded(pieces.size())] +
                                     (rng.bounded(3) ? QString() : pieces[rng.bounded(pieces.size())]);
                    rows.push_back(cells);
                    body += cells.join('|') + ';';
                }
                const QString ofText = vsp->figureRoom(format, body, {0, -1}, "");
                QCOMPARE(vsp->figureRoom(format, rows, {0, -1}, ""), ofText);
                (ofText == format ? kept : given) += 1;
            }
        }
        QVERIFY2(kept > 50 && given > 50, qPrintable(QString("%1 kept, %2 given").arg(kept).arg(given)));
    }

    // A row handed over as its cells is laid out as the same row handed over as its text: rows
    // appended one by one to a table over pages (its heading repeated), with tabs, line ends,
    // empty cells, fewer and more cells than columns, figures drawn smaller.
    void aRowOfCellsAsItsText() {
        const QStringList pieces = {"12.5", "-0.001", "99999999999", "牛肉麵牛肉麵", "ab cd ef",
                                    "",     "1\r\n2", "a\tb",        "作廢"};
        const auto laid = [](const PrintControl& c) {
            QStringList out;
            const PrintDoc& d = c.document();
            for (int p = 0; p < d.pageCount(); ++p)
                for (const PrintItem& it : d.pages[static_cast<size_t>(p)].items)
                    out << QStringLiteral("%1:%2:%3:%4:%5:%6:%7:%8:%9")
                               .arg(p + 1)
                               .arg(int(it.kind))
                               .arg(it.x)
                               .arg(it.y)
                               .arg(it.w)
                               .arg(it.h)
                               .arg(it.text)
                               .arg(d.fonts.empty() || it.font < 0 ? 0.0 : d.fonts[size_t(it.font)].size)
                               .arg(QString::number(it.wrap) + (it.clip ? "c" : ""));
            return out;
        };
        QRandomGenerator rng(7);
        PrintControl asText;
        for (PrintControl* c : {vsp.get(), &asText}) {
            c->setPreview(true);
            for (auto set : {&PrintControl::setMarginLeft, &PrintControl::setMarginTop,
                             &PrintControl::setMarginRight, &PrintControl::setMarginBottom})
                (c->*set)(1000);
            c->setFontName("標楷體");
            c->setFontSize(10);
            c->setLayoutPair(100, 50);
            c->startDoc();
            c->addTable("<1200|>500|^900;", "", "名稱|數量|備註;");
        }
        for (int r = 0; r < 120; ++r) {
            QStringList cells;
            for (int c = 0, m = 2 + static_cast<int>(rng.bounded(3)); c < m; ++c)
                cells << pieces[rng.bounded(pieces.size())];
            vsp->addTableRow("<1200|>500|^900;", "名稱|數量|備註;", cells, TableAppend::ContinueLast);
            asText.addTable("<1200|>500|^900;", "名稱|數量|備註;", cells.join('|') + ';',
                            TableAppend::ContinueLast);
        }
        vsp->endDoc();
        asText.endDoc();
        QVERIFY(vsp->pageCount() > 2);
        QCOMPARE(laid(*vsp), laid(asText));
    }

    // The fonts of cells whose figures are drawn smaller are kept from figureRoom's measure to the
    // row's layout: over a seeded spread of rows on the roll with the installed fonts, each body
    // laid out in two formats in turn and at changing sizes, the tables come out item for item as
    // where every row is laid out afresh (the measurer set again before it, which forgets them).
    void figureFontsKeptAsMeasured() {
        QtTextMeasurer real;
        PrintControl kept, fresh;
        for (PrintControl* p : {&kept, &fresh}) {
            p->setMeasurer(&real);
            p->setDevice("帳單機");
            p->setFontName("新細明體");
            p->setLayoutPair(100, 50);
            p->startDoc();
        }
        QRandomGenerator rng(6571);
        const auto pick = [&](const QStringList& from) {
            return from[rng.bounded(static_cast<int>(from.size()))];
        };
        const QStringList cells{"12.5",
                                "-0.001",
                                "9999.999",
                                "999,999,999.99",
                                "2026/12/31 23:59",
                                "牛肉麵",
                                "招牌紅燒牛肉麵加大碗-999999",
                                "1樓2樓3樓4樓5樓6樓",
                                "年菜預購2026年1月28日取貨",
                                "備註 02-2345-6789#1234",
                                ""};
        int smaller = 0;
        for (int i = 0; i < 300; ++i) {
            const QString body = pick(cells) + "|" + pick(cells) + "|" + pick(cells) + ";";
            for (int turn = 0; turn < 2; ++turn) {
                const QString format = QString("<%1|^%2|>%3;")
                                           .arg(600 + 200 * rng.bounded(9))
                                           .arg(400 + 100 * rng.bounded(5))
                                           .arg(500 + 100 * rng.bounded(9));
                const double size = pick({"10", "12", "13", "14"}).toDouble();
                fresh.setMeasurer(&real);
                for (PrintControl* p : {&kept, &fresh}) {
                    p->setFontSize(size);
                    p->addTable(p->figureRoom(format, body, {0}), "", body);
                }
            }
        }
        const PrintDoc &warm = kept.document(), &cold = fresh.document();
        QCOMPARE(warm.pageCount(), cold.pageCount());
        for (size_t pg = 0; pg < warm.pages.size(); ++pg) {
            const std::vector<PrintItem>&a = warm.pages[pg].items, &b = cold.pages[pg].items;
            QCOMPARE(a.size(), b.size());
            for (size_t k = 0; k < a.size(); ++k) {
                QCOMPARE(a[k].kind, b[k].kind);
                QCOMPARE(a[k].text, b[k].text);
                QCOMPARE(QRectF(a[k].x, a[k].y, a[k].w, a[k].h), QRectF(b[k].x, b[k].y, b[k].w, b[k].h));
                if (a[k].kind != PrintItem::Text) continue;
                const PrintFont &fa = warm.fonts[static_cast<size_t>(a[k].font)],
                                &fb = cold.fonts[static_cast<size_t>(b[k].font)];
                QVERIFY2(fa == fb, qPrintable(a[k].text));
                if (fa.size < 10) ++smaller;
            }
        }
        QVERIFY(smaller > 50);
    }

    // A cell drawn smaller keeps its text's bottom where the row's other texts have theirs, and its
    // row is as high as its lines are: 10 points, 240 a line; 5 points, 120.
    void smallerCellsInTheirRows() {
        vsp->startDoc();
        vsp->setLayoutPair(100, 50);
        vsp->addTable("<300|<1000;", "", "12.5|ab;12.5 1000|cd;");
        const std::vector<PrintItem>& items = vsp->document().pages[0].items;
        QStringList laid;
        for (const PrintItem& it : items)
            if (it.kind == PrintItem::Text)
                laid << QString("%1:%2:%3:%4")
                            .arg(it.text)
                            .arg(it.y)
                            .arg(it.h)
                            .arg(vsp->document().fonts[static_cast<size_t>(it.font)].size);
        // row 1: 50 + 240 + 50; row 2: 50 + (240 - 120) + 2 * 120 + 50
        QCOMPARE(laid, QStringList({"12.5:1170:120:5", "ab:1050:240:10", "12.5:1510:120:5", "1000:1630:120:5",
                                    "cd:1390:240:10"}));
        QCOMPARE(vsp->currentY(), 1000.0 + 340 + 460);
        QCOMPARE(vsp->tableHeight("<300|<1000;", "12.5|ab;12.5 1000|cd;"), 340.0 + 460);
    }

    // A paragraph whose figure is wider than its line is drawn smaller as a whole, on the line's
    // pitch, its bottom where the full size's would be.
    void paragraphFigureDrawnSmaller() {
        vsp->setMarginRight(12000 - 1000 - 1000);  // 1000 twips a line
        vsp->startDoc();
        vsp->paragraph("共12345678901234筆");
        vsp->paragraph("共12筆");
        QCOMPARE(texts(), QStringList({"1:1000:1108:共12345678901234筆", "1:1000:1240:共12筆"}));
        const PrintDoc& d = vsp->document();
        QCOMPARE(d.fonts[static_cast<size_t>(d.pages[0].items[0].font)].size, 5.5);
        QCOMPARE(vsp->currentY(), 1480.0);
    }

    // A list's items laid out for a cell: a line end only between two items, the separator's blanks
    // dropped at it; an item wider than the cell alone on its line, then drawn smaller, whole.
    void listCells_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("cell");
        const QString n = "AB0000000%1";
        QTest::newRow("none") << 0 << ", " << -1 << "";
        QTest::newRow("one") << 1 << ", " << -1 << n.arg(1);
        QTest::newRow("two a line") << 5 << ", " << -1
                                    << n.arg(1) + ", " + n.arg(2) + ",\r\n" + n.arg(3) + ", " + n.arg(4) +
                                           ",\r\n" + n.arg(5);
        QTest::newRow("by its column") << 3 << ", " << 1 << n.arg(1) + ", " + n.arg(2) + ",\r\n" + n.arg(3);
        QTest::newRow("wider than its cell")
            << 3 << "." << 0 << n.arg(1) + ".\r\n" + n.arg(2) + ".\r\n" + n.arg(3);
        QTest::newRow("ended items, no separator")
            << 3 << "" << -1 << n.arg(1) + "." + n.arg(2) + ".\r\n" + n.arg(3) + ".";
    }
    void listCells() {
        QFETCH(int, items);
        QFETCH(QString, separator);
        QFETCH(int, column);
        QFETCH(QString, cell);
        vsp->setLayoutPair(100, 50);  // 2400 twips inside the second column, 450 inside the first
        QStringList list;
        for (int i = 1; i <= items; ++i)
            list << QString("AB0000000%1").arg(i) + (separator.isEmpty() ? "." : "");
        const QString format = "<550|<2500;";
        QCOMPARE(vsp->listCell(list, separator, format, column), cell);
        QCOMPARE(vsp->listCell(list, separator, column == 0 ? 550 : 2500), cell);
        QCOMPARE(vsp->listLines(list, separator, column == 0 ? 450 : 2400), cell);
        // laid out in its cell, every line is whole
        vsp->startDoc();
        vsp->addTable(QString("<%1;").arg(column == 0 ? 550 : 2500), "", cell + ";");
        QStringList laid;
        for (const PrintItem& it : vsp->document().pages[0].items)
            if (it.kind == PrintItem::Text) laid << it.text;
        QCOMPARE(laid, cell.isEmpty() ? QStringList() : cell.split("\r\n"));
    }

    // Over a seeded spread of cells (amounts to 999,999,999.99 with and without cents, negatives,
    // quantities, long numbers, dates, take-away tables, captions and words, in the documents'
    // faces and sizes, in columns of 500 to 2500 twips) laid out with the installed fonts: the paper
    // check finds no figure broken, no cell cut and nothing over a line. A cell holds one figure
    // with words before and after it, as the documents print them: between two figures a blank is a
    // break the paper check counts as parting a figure from its neighbour, which the layout takes
    // only where the two do not fit on one line (a date and its time in a narrow column).
    void figuresWholeWithTheInstalledFonts() {
        QtTextMeasurer real;
        vsp->setMeasurer(&real);
        QRandomGenerator rng(50);
        const auto pick = [&](const QStringList& from) {
            return from[rng.bounded(static_cast<int>(from.size()))];
        };
        const auto amount = [&] {
            const qint64 cents = rng.bounded(Q_INT64_C(199999999999)) - Q_INT64_C(99999999999);
            const bool withCents = rng.bounded(2);
            QString t = QLocale::c().toString(std::abs(cents) / 100);
            if (withCents) t += QString(".%1").arg(std::abs(cents) % 100, 2, 10, QChar('0'));
            return (cents < 0 ? "-" : "") + t;
        };
        const auto figure = [&]() -> QString {
            switch (rng.bounded(7)) {
                case 0:
                    return amount();
                case 1:
                    return pick(
                        {"-9,999,999", "-1234567.50", "100,000,000", "999,999,999.99", "-999,999,999.99"});
                case 2:
                    return pick({"0.5", "12.5", "-1.5", "999", "1000", "9999"});
                case 3:
                    return QString::number(rng.bounded(Q_INT64_C(100000000), Q_INT64_C(99999999999999)));
                case 4:
                    return pick({"2024/02/29", "23:59:59", "XY10001241-1250"});
                case 5:
                    return pick({"外帶-999999", "共400筆", "100,000,000元", "C/N:4311-****-****-1234"});
                default:
                    return QString::number(rng.bounded(1000000));
            }
        };
        const QStringList words = {"合計", "總金額", "元", "國民旅遊卡", "備註", "支出", "作廢", "筆"};
        const QStringList faces = {"標楷體", "細明體", "新細明體", "Tahoma", "Arial"};
        vsp->startDoc();
        for (int table = 0; table < 40; ++table) {
            vsp->setFontName(pick(faces));
            vsp->setFontSize(9 + rng.bounded(6));
            vsp->setFontBold(rng.bounded(2));
            vsp->setLayoutPair(100, rng.bounded(2) ? 50 : 20);
            QString format, body;
            for (int c = 0; c < 4; ++c)
                format += QString("%1%2|").arg(pick({"<", "^", ">"})).arg(500 + rng.bounded(2000));
            for (int r = 0; r < 5; ++r) {
                for (int c = 0; c < 4; ++c) {
                    QString cell;
                    const auto blank = [&] { return rng.bounded(2) ? QString(" ") : QString(); };
                    if (rng.bounded(2)) cell += pick(words) + blank();
                    cell += rng.bounded(4) ? figure() : pick(words);
                    if (rng.bounded(2)) cell += blank() + pick(words);
                    body += cell + (c < 3 ? "|" : ";");
                }
            }
            vsp->addTable(format, "", body);
        }
        vsp->endDoc();
        const QStringList faults = testsupport::PaperFaults(vsp->document());
        QVERIFY2(faults.isEmpty(), qPrintable(testsupport::PaperFaultText(faults)));
    }

    void largeTable() {
        vsp->startDoc();
        QString body;
        for (int i = 0; i < 10000; ++i) body += QString("%1|b|c|d|e|f|g|h;").arg(i);
        vsp->addTable("<1000|<1000|<1000|<1000|<1000|<1000|<1000|>1000;", "H1|H2|H3|H4|H5|H6|H7|H8;", body);
        vsp->endDoc();
        // 57 rows and the heading on each page.
        QCOMPARE(vsp->pageCount(), (10000 + 56) / 57);
        QCOMPARE(find("H8").size(), vsp->pageCount());
        QCOMPARE(one("9999").page, vsp->pageCount());
    }

    void layoutTextFile() {
        const QString path = m_dir.filePath("list.txt");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("\xa4\xa4\xa4\xe5\r\nA\tB\r\n"));  // 中文 in CP950
        f.close();
        vsp->layoutFile(path);
        QCOMPARE(texts(), QStringList({"1:1000:1000:中文", "1:1000:1240:A       B"}));
        QVERIFY(!vsp->inDoc());
        QVERIFY_THROWS_EXCEPTION(RunError, vsp->layoutFile(m_dir.filePath("missing.txt")));
        // The file goes through the program's one text reader: UTF-8 after the mark is read, a
        // form it does not read is refused with the file and its form, and no document starts.
        const QString text = QStringLiteral("中文\r\nA\tB\r\n");
        QByteArray utf16("\xFF\xFE");
        utf16 += QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        for (const auto& [bytes, likelyForm] : std::initializer_list<std::pair<QByteArray, QString>>{
                 {"\xEF\xBB\xBF" + text.toUtf8(), QString()},
                 {text.toUtf8(), "UTF-8 (無 BOM)"},
                 {utf16, "UTF-16"}}) {
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            if (likelyForm.isEmpty()) {
                vsp->layoutFile(path);
                QCOMPARE(texts(), QStringList({"1:1000:1000:中文", "1:1000:1240:A       B"}));
                continue;
            }
            try {
                vsp->layoutFile(path);
                QFAIL(qPrintable("read: " + likelyForm));
            } catch (const RunError& e) {
                QCOMPARE(e.description(), TextFileForm::unreadText(path, likelyForm));
                QVERIFY(e.description().contains(likelyForm));
            }
            QVERIFY(!vsp->inDoc());
        }
    }

    void unknownFontStillMeasures() {
        QtTextMeasurer qt;
        PrintFont f{"沒有這個字型", 10, false};
        QVERIFY(qt.width("中文abc", f) > 0);
        QVERIFY(qt.lineHeight(f) > 0);
    }

    void rendersToPdf() {
        vsp->startDoc();
        vsp->paragraph("營業日報表");
        vsp->addTable("<2000|>1000;", "品名|數量;", "a|1;");
        vsp->endDoc();
        const QString path = m_dir.filePath("out.pdf");
        QVERIFY(vsp->saveToPdf(path));
        QFile pdf(path);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QVERIFY(pdf.read(5) == "%PDF-");
    }
};

QTEST_MAIN(tst_PrintControl)
#include "tst_printcontrol.moc"
