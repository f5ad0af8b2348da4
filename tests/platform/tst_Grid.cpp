// The grid control: its model operations as tables of cases, its comma-text save, and a shown
// grid with two fixed rows.
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

#include "platform/AnsiCodec.h"
#include "platform/ErrInfo.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "support/GridFit.h"
#include "support/Shots.h"

using platform::Grid;
using platform::twipsToPx;

namespace {
// Runs a script of operations, one per entry: "rows N", "cols N", "fixed N", "fixedcols N",
// "add TEXT", "addat I TEXT", "remove [I]", "row N", "col N", "text TEXT", "set R C TEXT",
// "clear", "format FMT", "seps XY".
void run(Grid& g, const QStringList& script) {
    for (const QString& line : script) {
        const QString op = line.section(' ', 0, 0);
        const QString rest = line.section(' ', 1);
        const int n = rest.section(' ', 0, 0).toInt();
        if (op == "rows")
            g.setRows(n);
        else if (op == "cols")
            g.setCols(n);
        else if (op == "fixed")
            g.setFixedRows(n);
        else if (op == "fixedcols")
            g.setFixedCols(n);
        else if (op == "add")
            g.AddItem(rest);
        else if (op == "addat")
            g.AddItem(rest.section(' ', 1), n);
        else if (op == "remove")
            rest.isEmpty() ? g.RemoveItem() : g.RemoveItem(n);
        else if (op == "row")
            g.setRow(n);
        else if (op == "col")
            g.setCol(n);
        else if (op == "text")
            g.setText(rest);
        else if (op == "set")
            g.setTextMatrix(n, rest.section(' ', 1, 1).toInt(), rest.section(' ', 2));
        else if (op == "clear")
            g.Clear();
        else if (op == "format")
            g.setFormatString(rest);
        else if (op == "seps")
            g.setClipSeparators(rest);
        else
            QFAIL(qPrintable("unknown operation " + op));
    }
}

// "rows x cols f fixedRows/fixedCols @ row,col : cells of each row joined by ',' and rows by '/'"
QString dump(const Grid& g) {
    QStringList rows;
    for (int r = 0; r < g.Rows(); ++r) rows << g.rowCells(r).join(',');
    return QString("%1x%2 f%3/%4 @%5,%6 : %7")
        .arg(g.Rows())
        .arg(g.Cols())
        .arg(g.FixedRows())
        .arg(g.FixedCols())
        .arg(g.Row())
        .arg(g.Col())
        .arg(rows.join('/'));
}
}  // namespace

class tst_Grid : public QObject {
    Q_OBJECT
  private slots:
    void model_data() {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new grid") << QStringList{} << "1x2 f1/0 @-1,0 : ,";
        QTest::newRow("add splits at Tab, fills, drops")
            << QStringList{"cols 3", "add a\tb", "add 1\t2\t3\t4"} << "3x3 f1/0 @1,0 : ,,/a,b,/1,2,3";
        QTest::newRow("add at row") << QStringList{"add x", "add y", "row 2", "addat 1 z"}
                                    << "4x2 f1/0 @3,0 : ,/z,/x,/y,";
        QTest::newRow("add at end index") << QStringList{"add x", "addat 2 y"} << "3x2 f1/0 @1,0 : ,/x,/y,";
        QTest::newRow("other separator")
            << QStringList{"seps |;", "add a|b\tc"} << "2x2 f1/0 @1,0 : ,/a,b\tc";
        QTest::newRow("remove given")
            << QStringList{"add a", "add b", "add c", "remove 2"} << "3x2 f1/0 @1,0 : ,/a,/c,";
        QTest::newRow("remove current")
            << QStringList{"add a", "add b", "add c", "row 2", "remove"} << "3x2 f1/0 @2,0 : ,/a,/c,";
        QTest::newRow("remove last row moves current up")
            << QStringList{"add a", "add b", "row 2", "remove"} << "2x2 f1/0 @1,0 : ,/a,";
        QTest::newRow("remove only data row") << QStringList{"add a", "remove"} << "1x2 f1/0 @-1,0 : ,";
        QTest::newRow("rows add at end") << QStringList{"set 0 0 h", "rows 3"} << "3x2 f1/0 @1,0 : h,/,/,";
        QTest::newRow("rows cut at end")
            << QStringList{"add a", "add b", "add c", "row 3", "rows 2"} << "2x2 f1/0 @1,0 : ,/a,";
        QTest::newRow("rows to fixed count keeps headings")
            << QStringList{"format 店名|IP", "add a\tb", "rows 1"} << "1x2 f1/0 @-1,0 : 店名,IP";
        QTest::newRow("rows 0 empties") << QStringList{"add a", "rows 0"} << "0x2 f0/0 @-1,0 : ";
        QTest::newRow("fixed rows") << QStringList{"add a", "add b", "fixed 2"} << "3x2 f2/0 @2,0 : ,/a,/b,";
        QTest::newRow("fixed beyond rows adds") << QStringList{"fixed 3"} << "3x2 f3/0 @-1,0 : ,/,/,";
        QTest::newRow("fixed cols") << QStringList{"cols 4", "fixedcols 1"} << "1x4 f1/1 @-1,0 : ,,,";
        QTest::newRow("cols cut and add")
            << QStringList{"add a\tb", "cols 1", "cols 3"} << "2x3 f1/0 @1,0 : ,,/a,,";
        QTest::newRow("current cell text")
            << QStringList{"add a\tb", "add c\td", "row 2", "col 1", "text x"} << "3x2 f1/0 @2,1 : ,/a,b/c,x";
        QTest::newRow("clear") << QStringList{"format a|b", "add 1\t2"} << "2x2 f1/0 @1,0 : a,b/1,2";
        QTest::newRow("clear empties every cell")
            << QStringList{"format a|b", "add 1\t2", "clear"} << "2x2 f1/0 @1,0 : ,/,";
        QTest::newRow("format string")
            << QStringList{"add x", "format ^店名|IP|>金額"} << "2x3 f1/0 @1,0 : 店名,IP,金額/x,,";
    }
    void model() {
        QFETCH(QStringList, script);
        QFETCH(QString, expected);
        Grid g;
        run(g, script);
        QCOMPARE(dump(g), expected);
    }

    void outOfRangeIsARunTimeError_data() {
        QTest::addColumn<QStringList>("script");
        QTest::newRow("read past last row") << QStringList{"set 2 0 x"};
        QTest::newRow("column past last") << QStringList{"set 0 2 x"};
        QTest::newRow("current row past last") << QStringList{"row 1"};
        QTest::newRow("remove past last") << QStringList{"remove 1"};
        QTest::newRow("remove without current row") << QStringList{"remove"};
        QTest::newRow("add past end") << QStringList{"addat 5 x"};
        QTest::newRow("text without current row") << QStringList{"text x"};
    }
    void outOfRangeIsARunTimeError() {
        QFETCH(QStringList, script);
        Grid g;
        QVERIFY_THROWS_EXCEPTION(RunError, run(g, script));
        QVERIFY_THROWS_EXCEPTION(RunError, g.TextMatrix(1, 0));
    }

    // The format string's marks set the alignment; AutoSize widens a column to its widest cell;
    // the user values travel with their rows.
    void formatAlignmentAutoSizeAndRowData() {
        Grid g;
        g.setFormatString("^店名|IP|>金額|x");
        QCOMPARE(g.ColAlignment(0), int(Grid::flexAlignCenterCenter));
        QCOMPARE(g.ColAlignment(1), 0);
        QCOMPARE(g.ColAlignment(2), int(Grid::flexAlignRightCenter));

        g.setColWidth(1, 1500);
        g.AddItem("a\t一二三四五六七八九十一二三四五六七八九十\tb\tc");
        g.AutoSize(0, 2);
        QVERIFY(g.ColWidth(1) > g.ColWidth(0));
        QVERIFY(g.ColWidth(1) > 1500);

        g.setRowData(1, 9);
        QCOMPARE(g.RowData(0), 0);
        g.AddItem("b", 1);
        QCOMPARE(g.RowData(2), 9);
        QCOMPARE(g.RowData(1), 0);
    }

    void commaTextSave() {
        QTemporaryDir dir;
        const QString file = dir.filePath("out.csv");
        Grid g;
        g.setFormatString("店名|金額|備註");
        g.AddItem("栗霧小館\t1,050\t\"q\"");
        g.AddItem("嵐音\t5\tsay \"hi\"");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("an older and longer file");
        }
        g.SaveGrid(file, Grid::flexFileCommaText);
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(),
                 platform::AnsiCodec::encode("栗霧小館,\"1,050\",\"\"\"q\"\"\"\r\n嵐音,5,say \"hi\"\r\n"));
        f.close();
        // the headings are written when the fixed rows are set to 0 first
        g.setFixedRows(0);
        QVERIFY(g.SaveBytes().startsWith(platform::AnsiCodec::encode("店名,金額,備註\r\n")));
        QVERIFY_THROWS_EXCEPTION(RunError, g.SaveGrid(dir.filePath("no/such/out.csv")));
    }

    // The saved bytes of one row, written out by hand: quotes only where a field needs them,
    // each character in CP950 (one "?" for a character outside it), CR LF after the row.
    void saveBytes_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("line");
        const int comma = Grid::flexFileCommaText, tab = Grid::flexFileTabText;
        QTest::newRow("plain") << comma << QStringList{"許功蓋", "", "5"} << "許功蓋,,5\r\n";
        QTest::newRow("quote inside, not first") << comma << QStringList{"say \"許\""} << "say \"許\"\r\n";
        QTest::newRow("first quote, Big5 between quotes")
            << comma << QStringList{"\"許\"功\""} << "\"\"\"許\"\"功\"\"\"\r\n";
        QTest::newRow("line break and comma")
            << comma << QStringList{"a\r\nb", "1,050"} << "\"a\r\nb\",\"1,050\"\r\n";
        QTest::newRow("tab kind keeps commas")
            << tab << QStringList{"1,050", "a\tb"} << "1,050\t\"a\tb\"\r\n";
        QTest::newRow("outside CP950") << comma << QStringList{"店😀", "㐀,"} << "店?,\"?,\"\r\n";
    }
    void saveBytes() {
        QFETCH(int, kind);
        QFETCH(QStringList, cells);
        QFETCH(QString, line);
        Grid g;
        g.setFixedRows(0);
        g.setRows(0);
        g.setCols(static_cast<int>(cells.size()));
        g.AddItemCells(cells);
        g.AddItemCells(cells);
        QCOMPARE(g.SaveBytes(kind), platform::AnsiCodec::encode(line + line));
    }

    void userPicksAndMovesReachTheModel() {
        Grid g;
        g.setFormatString("a|b");
        for (int i = 0; i < 5; ++i) g.AddItem(QString("r%1\tx").arg(i));
        g.setSelectionMode(Grid::flexSelectionListBox);
        g.setIsSelected(4, true);
        g.resize(300, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();
        QTableView* body = g.findChildren<QTableView*>()[1];
        const QRect cell = body->visualRect(body->model()->index(1, 0));
        QTest::mouseClick(body->viewport(), Qt::LeftButton, Qt::ControlModifier, cell.center());
        QCOMPARE(g.Row(), 2);
        QVERIFY(g.IsSelected(2));
        QVERIFY(g.IsSelected(4));  // a pick made in code survives the redraw
        QVERIFY(!g.IsSelected(3));
        g.AddItem("r5\ty");  // a change redraws the views; the picks stay
        QCoreApplication::processEvents();
        QVERIFY(g.IsSelected(2) && g.IsSelected(4));
        QTest::keyClick(body, Qt::Key_Down);
        QCOMPARE(g.Row(), 3);
    }

    // The range sum counts a cell only when its whole text is a number; the others add nothing.
    void colSum_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("counted");
        QTest::newRow("whole number") << " 1200 " << 1200.0;
        QTest::newRow("grouped") << "12,345,678.5" << 12345678.5;
        QTest::newRow("signs") << "-5" << -5.0;
        QTest::newRow("plus, fraction only") << "+.5" << 0.5;
        QTest::newRow("point at the end") << "7." << 7.0;
        QTest::newRow("group of two") << "1,23" << 0.0;
        QTest::newRow("first group of four") << "1234,567" << 0.0;
        QTest::newRow("comma in the fraction") << "1.2,3" << 0.0;
        QTest::newRow("trailing letters") << "12abc" << 0.0;
        QTest::newRow("sign alone") << "-" << 0.0;
        QTest::newRow("point alone") << "." << 0.0;
        QTest::newRow("empty") << "" << 0.0;
        // Exponent forms are numbers, as a store's server writes a large float.
        QTest::newRow("1.05E+06") << "1.05E+06" << 1050000.0;
        QTest::newRow("2.5e-3") << "2.5e-3" << 0.0025;
        QTest::newRow("grouped, exponent") << "1,234e3" << 1234000.0;
        QTest::newRow("an e without digits") << "7e" << 0.0;
        QTest::newRow("1.# and no letter") << "1.#5" << 0.0;
    }
    void colSum() {
        QFETCH(QString, text);
        QFETCH(double, counted);
        Grid g;
        g.setCols(2);
        g.AddItem("x\t10");
        g.AddItem("y\t" + text);
        g.AddItem("z\t100");
        QCOMPARE(g.ColSum(1, 1, 3), 110 + counted);
        QCOMPARE(g.ColSum(1, 3, 2), 100 + counted);  // either order
        QCOMPARE(g.ColSum(1, 3, 3), 100.0);
        QVERIFY_THROWS_EXCEPTION(RunError, g.ColSum(2, 1, 3));
        QVERIFY_THROWS_EXCEPTION(RunError, g.ColSum(1, 1, 4));
    }

    // A cell holding a number no double can hold (beyond its range, the text of an infinite value
    // or of no number), and a sum of cells that leaves the range, is the run-time error Overflow,
    // never a cell that adds nothing nor a sum that drops it.
    void colSumOfANumberBeyondRange() {
        Grid g;
        g.setCols(1);
        g.AddItem("10");
        g.AddItem("1" + QString(400, '0'));
        g.AddItem(QString(8 * 1024 * 1024, '9'));
        g.AddItem("-Inf");
        g.AddItem(" nan ");
        g.AddItem("1.7976931348623157e308");
        g.AddItem("17976931348623157" + QString(292, '0'));  // the largest double
        g.AddItem("1e400");
        g.AddItem("1.#INF");  // an older runtime's texts for infinity and no number
        g.AddItem("-1.#IND");
        g.AddItem(" 1.#QNAN");
        QCOMPARE(g.ColSum(0, 1, 1), 10.0);
        QCOMPARE(Grid::CellNumber(g.TextMatrix(6, 0)), std::numeric_limits<double>::max());
        for (int r : {2, 3, 4, 5, 8, 9, 10, 11}) {
            try {
                g.ColSum(0, r, r);
                QFAIL("no error");
            } catch (const RunError& e) {
                QCOMPARE(e.number(), 6L);
            }
        }
        QCOMPARE(g.ColSum(0, 7, 7), std::numeric_limits<double>::max());
        Grid near;  // the largest double, in its exponent form, and 1e292: past the range
        near.setCols(1);
        near.AddItem("1.7976931348623157e308");
        near.AddItem("1e292");
        for (auto add :
             {static_cast<double (*)(double, double)>(nullptr), +[](double a, double b) { return a + b; }}) {
            try {
                near.ColSum(0, 1, 2, add);
                QFAIL("no error");
            } catch (const RunError& e) {
                QCOMPARE(e.number(), 6L);
            }
            try {
                g.ColSum(0, 6, 7, add);
                QFAIL("no error");
            } catch (const RunError& e) {
                QCOMPARE(e.number(), 6L);
            }
        }
        for (int r : {2, 3}) {
            try {
                g.ColSum(0, 1, r);
                QFAIL("no error");
            } catch (const RunError& e) {
                QCOMPARE(e.number(), 6L);
            }
        }
    }

    void selectedRowsInGridOrder() {
        Grid g;
        g.setCols(1);
        for (int i = 0; i < 6; ++i) g.AddItem(QString::number(i));
        g.setSelectionMode(Grid::flexSelectionListBox);
        for (int r : {5, 2, 4}) g.setIsSelected(r, true);
        g.setIsSelected(0, true);  // a fixed row is no selected row
        QCOMPARE(g.SelectedRows(), (std::vector<int>{2, 4, 5}));
    }

    // The top row scrolls the rows, as far as they go, and stays through the grid's refresh.
    void topRow() {
        Grid hidden;
        hidden.setCols(1);
        for (int i = 0; i < 50; ++i) hidden.AddItem(QString::number(i));
        QCOMPARE(hidden.TopRow(), 1);
        hidden.setTopRow(30);
        QCOMPARE(hidden.TopRow(), 30);
        QVERIFY_THROWS_EXCEPTION(RunError, hidden.setTopRow(51));

        Grid g;
        g.setCols(2);
        for (int i = 0; i < 200; ++i) g.AddItem(QString::number(i) + "\tx");
        g.resize(300, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.setTopRow(120);
        QCOMPARE(g.TopRow(), 120);
        g.setTextMatrix(5, 1, "changed");  // a refresh of the views
        QCoreApplication::processEvents();
        QCOMPARE(g.TopRow(), 120);
        g.setRow(200);
        g.setTopRow(200);  // the last row cannot reach the top: the rows end at the bottom
        const int top = g.TopRow();
        QVERIFY(top > 120 && top < 200);
        QTableView* body = g.findChildren<QTableView*>()[1];
        QVERIFY(body->viewport()->rect().contains(body->visualRect(body->model()->index(199, 0)).center()));
        g.setRows(10);  // a top row no longer there is forgotten
        g.setRows(200);
        QCoreApplication::processEvents();
        QVERIFY(g.TopRow() < 10);
    }

    // Fitted widths hold each text whole, whether its characters are measured one by one or the
    // text as a whole (combining marks, surrogate pairs).
    void autoSizeFitsEachText_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("digits and punctuation") << "2025/03/10 19:44:50";
        QTest::newRow("Chinese and Latin") << "栗霧小館 汐鈴店 WS01";
        QTest::newRow("full-width") << "ＡＢ＃｜；１２";
        QTest::newRow("combining marks") << QString::fromUtf8("e\u0301e\u0301e\u0301");
        QTest::newRow("surrogate pair") << QString::fromUtf8("\U0002000B\U0002000B");
    }
    void autoSizeFitsEachText() {
        QFETCH(QString, text);
        Grid g;
        g.setCols(2);
        // Its last character met alone first: a character known from an earlier text still
        // decides how a later text is measured.
        g.AddItem("c\t" + text.right(1));
        g.AddItem("a\t" + text);
        g.AddItem("b\t" + text.left(1));
        auto fitsWhole = [&] {
            g.AutoSize(0, 1);
            const int whole = QFontMetrics(g.font()).horizontalAdvance(text);
            const int px = twipsToPx(g.ColWidth(1));
            QVERIFY2(px >= whole + 9 && px <= whole + 13,
                     qPrintable(QString("%1 px for %2").arg(px).arg(whole)));
        };
        fitsWhole();
        // Fitted again in a font twice the size: measured in that font, not with the widths
        // kept from the first.
        g.setFontSize(g.FontSize() * 2);
        fitsWhole();
    }

    // Widening to each row as it changes, after one fit at the start, gives at every step the widths
    // a fit of the whole grid gives: rows listed with only their first cells and filled in one by
    // one later (as the query cycle fills its stores' rows), rows added whole, rows left as they
    // were; random texts (Latin, digits and grouped figures, Chinese, full-width forms, combining
    // marks, surrogate pairs) under a few faces and sizes.
    void widenToFitEqualsAutoSize_data() {
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::newRow("default 9") << QString() << 9.0;
        QTest::newRow("Ming 14") << "AR PL UMing TW" << 14.0;
        QTest::newRow("Liberation Sans 11.25") << "Liberation Sans" << 11.25;
        QTest::newRow("Kai 20") << "AR PL UKai TW" << 20.0;
    }
    void widenToFitEqualsAutoSize() {
        QFETCH(QString, family);
        QFETCH(double, points);
        const QStringList pieces = {
            "a",        "W",  "1",  "9,999", "-250.5",  " ",          "店",        "總計",
            "連線失敗", "Ａ", "｜", "é",     "e\u0301", "\U0002000B", "127.0.0.2", "栗霧小館 汐鈴店"};
        for (quint32 seed = 1; seed <= 20; ++seed) {
            QRandomGenerator rng(seed);
            auto text = [&] {
                QString t;
                for (int n = rng.bounded(5); n > 0; --n) t += pieces[rng.bounded(pieces.size())];
                return t;
            };
            Grid g;
            if (!family.isEmpty()) g.setFont(QFont(family));
            g.setFontSize(points);
            g.setCols(1 + rng.bounded(9));
            for (int c = 0; c < g.Cols(); ++c) g.setTextMatrix(0, c, text());
            for (int n = rng.bounded(12); n > 0; --n) g.AddItemCells({text()});
            g.AutoSize(0, g.Cols() - 1);
            for (int step = 0; step < 40; ++step) {
                int row;
                if (g.Rows() == 1 || rng.bounded(4) == 0) {
                    QStringList cells;
                    for (int c = 0; c < g.Cols(); ++c) cells << text();
                    g.AddItemCells(cells);
                    row = g.Rows() - 1;
                } else {
                    // The empty cells of a row filled in; a row without any is left as it was.
                    row = 1 + rng.bounded(g.Rows() - 1);
                    for (int c = 0; c < g.Cols(); ++c)
                        if (g.TextMatrix(row, c).isEmpty()) g.setTextMatrix(row, c, text());
                }
                g.WidenToFit(row, 0, g.Cols() - 1);
                QVERIFY2(testsupport::ColWidths(g) == testsupport::FittedWidths(g),
                         qPrintable(QString("seed %1, step %2").arg(seed).arg(step)));
            }
        }
    }

    void shownWithTwoFixedRows() {
        Grid g;
        g.setFormatString("^店名|IP|>今日營收");
        g.setFixedRows(2);
        g.setTextMatrix(1, 0, "分店");
        g.setTextMatrix(1, 1, "位址");
        g.setTextMatrix(1, 2, "元");
        for (int i = 1; i <= 60; ++i) g.AddItem(QString("S%1\t127.0.0.%1\t%2").arg(i).arg(i * 1000));
        g.setColWidth(0, 1500);
        g.setColWidth(1, 2000);
        g.setColWidth(2, 1500);
        g.resize(360, 240);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCoreApplication::processEvents();
        testsupport::SaveShot(&g, "grid_two_fixed_rows");

        // Scrolled to the last row, the two heading rows stay in their own frozen view on top.
        g.setRow(g.Rows() - 1);
        QCoreApplication::processEvents();
        auto views = g.findChildren<QTableView*>();
        QCOMPARE(views.size(), 2);
        QTableView* bodyView = views[1];
        QVERIFY(bodyView->verticalScrollBar()->value() > 0);
        QCOMPARE(views[0]->verticalScrollBar()->value(), 0);
        QVERIFY(views[0]->geometry().bottom() < bodyView->geometry().top());
        QCOMPARE(views[0]->model()->rowCount(), 2);
        QCOMPARE(views[0]->model()->index(1, 1).data().toString(), "位址");
        QCOMPARE(bodyView->model()->index(0, 0).data().toString(), "S1");
        testsupport::SaveShot(&g, "grid_two_fixed_rows_scrolled");
    }
};

QTEST_MAIN(tst_Grid)
#include "tst_Grid.moc"
