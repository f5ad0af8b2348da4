// Grids filled from the local database, the status-panel message, and the comma files of grids.
#include <QtTest>

#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/basHXKW.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "support/BaseFixture.h"
#include "support/Shots.h"

using basADODB::Exec;
using platform::Grid;

namespace {
QStringList rowOf(const Grid& g, int r) {
    // Whole rows are compared as lists of cell texts.
    return g.rowCells(r);
}

// A grid of the given rows (row 0 the heading row).
void fill(Grid& g, const std::vector<QStringList>& rows) {
    // Emptying the grid first makes the first given row land at row 0. The column count comes from
    // the first row, so rows must not be empty.
    g.setRows(0);
    g.setCols(static_cast<int>(rows.front().size()));
    for (const QStringList& r : rows) g.AddItemCells(r);
    // Row 0 becomes the heading row once it exists.
    g.setFixedRows(1);
}
}  // namespace

class tst_GridHelpers : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> pf;

  private slots:
    void init() {
        // Each test gets a new program folder and local database, so the tables below never carry
        // over between tests.
        pf = std::make_unique<testsupport::ProgramFolder>();
        pf->init();
        QVERIFY(basADODB::gCNT.IsOpen());
        Exec("CREATE TABLE T (Name TEXT, Amt INTEGER)");
        // These rows give a NULL name, a NULL amount and a Tab inside a cell.
        Exec("INSERT INTO T VALUES ('a', 1), (NULL, 2), ('tab\there', NULL)");
        // saveRefusesAnExistingName takes this message text, looked up by the key FileExist, for
        // its box.
        Exec("INSERT INTO Msg VALUES ('FileExist', '檔案已存在, 請更換檔名')");
    }
    void cleanup() {
        // The database is closed before the fixture and its folder are removed.
        basADODB::CloseLocalDB();
        pf.reset();
    }

    // ---- loading from the database

    void loadResult() {
        Grid g;
        long n = -1;
        QSqlQuery rs = Exec("SELECT Name, Amt FROM T ORDER BY rowid");
        // The heading row takes the field names, the records follow it, and n receives the record
        // count of 3. A NULL value shows as an empty cell.
        QVERIFY(basADOFG::FGLoadRST(g, rs, &n));
        QCOMPARE(n, 3L);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.Cols(), 2);
        QCOMPARE(rowOf(g, 0), QStringList({"Name", "Amt"}));
        QCOMPARE(rowOf(g, 1), QStringList({"a", "1"}));
        QCOMPARE(rowOf(g, 2), QStringList({"", "2"}));
        QCOMPARE(rowOf(g, 3), QStringList({"tab\there", ""}));  // a Tab stays inside its cell
        QCOMPARE(g.RowData(3), 9);
        QVERIFY(g.Redraw());
        // field types are not the grid's text types: the comma file writes these cells as they are
        QVERIFY(g.ColDataType(0) != Grid::flexDTString);
    }

    void loadResultClosedOrAtEnd() {
        Grid g;
        g.setFormatString("x|y|z");
        long n = -1;
        QSqlQuery closed;
        // A closed query and an empty result both return false. In either case n stays −1 and the
        // grid keeps its three columns from the format string, with no message box.
        QVERIFY(!basADOFG::FGLoadRST(g, closed, &n));
        QSqlQuery rs = Exec("SELECT Name FROM T WHERE 0");
        QVERIFY(!basADOFG::FGLoadRST(g, rs, &n));
        QCOMPARE(n, -1L);
        QCOMPARE(g.Cols(), 3);
        QCOMPARE(g.TextMatrix(0, 2), "z");
        QVERIFY(pf->ui.boxes.empty());
    }

    void loadRowsInPlaceOfCurrentRow() {
        Grid g;
        g.setCols(2);
        g.setRows(10);
        for (int r = 0; r < 10; ++r) g.setTextMatrix(r, 0, QString::number(r));
        g.setRow(4);
        long n = -1;
        // The two records replace the current row 4 and push the rows below it down, so 10 − 1 + 2
        // = 11 rows. The current row moves to the last inserted row, 5, and the old row 5 becomes
        // row 6.
        QVERIFY(basADOFG::FGLoadRow(g, "SELECT Name, Amt FROM T WHERE Amt IS NOT NULL ORDER BY Amt", &n));
        QCOMPARE(n, 2L);
        QCOMPARE(g.Rows(), 11);
        QCOMPARE(g.Row(), 5);
        QCOMPARE(rowOf(g, 3), QStringList({"3", ""}));
        QCOMPARE(rowOf(g, 4), QStringList({"a", "1"}));
        QCOMPARE(rowOf(g, 5), QStringList({"", "2"}));
        QCOMPARE(rowOf(g, 6), QStringList({"5", ""}));
        QCOMPARE(g.RowData(5), 9);

        // no record: the grid stays; a failing statement: reported, the grid stays
        QVERIFY(!basADOFG::FGLoadRow(g, "SELECT Name FROM T WHERE 0", &n));
        QVERIFY(!basADOFG::FGLoadRow(g, "SELECT Nope FROM T", &n));
        QCOMPARE(g.Rows(), 11);
        QCOMPARE(n, 2L);
        QVERIFY(g.Redraw());
        QCOMPARE(pf->ui.boxes.size(), size_t(1));
        QVERIFY(pf->errText().contains("basADOFG_FGLoadRow"));
    }

    void loadRowWithoutCurrentRowOrDatabase() {
        Grid g;  // only its heading row: no current row
        // A grid with only its heading row has no current row, so nothing is loaded.
        QVERIFY(!basADOFG::FGLoadRow(g, "SELECT Name FROM T"));
        QCOMPARE(g.Rows(), 1);
        basADODB::CloseLocalDB();
        g.setRows(3);
        g.setRow(1);
        // With the database closed the call fails and the grid keeps its three rows. The two calls
        // raise a single box between them.
        QVERIFY(!basADOFG::FGLoadRow(g, "SELECT Name FROM T"));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(pf->ui.boxes.size(), size_t(1));
    }

    // ---- status panel

    void statusMessage_data() {
        QTest::addColumn<int>("beeps");
        QTest::addColumn<int>("expectedBeeps");
        QTest::newRow("default") << -99 << 2;
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("below one") << -1 << 0;
        QTest::newRow("three") << 3 << 3;
    }
    void statusMessage() {
        QFETCH(int, beeps);
        QFETCH(int, expectedBeeps);
        platform::StatusPanel ela;
        ela.show();
        QList<int> gauge;
        connect(&ela, &platform::StatusPanel::FloodPercentChanged, this, [&](int p) { gauge << p; });
        // −99 marks the call that leaves out the beep count: the default gives 2 beeps and counts
        // below one give none.
        if (beeps == -99)
            basADOFG::DispElaMsg(&ela, "請先選擇一家分店..");
        else
            basADOFG::DispElaMsg(&ela, "請先選擇一家分店..", beeps);
        QCOMPARE(ela.Caption(), "請先選擇一家分店..");
        // The gauge is filled to 100 and then cleared, with a 200 ms pause as the fixture records
        // it.
        QCOMPARE(gauge, QList<int>({100, 0}));
        QCOMPARE(pf->ui.beeps, expectedBeeps);
        QCOMPARE(pf->ui.sleptMs, 200);
    }

    void statusMessageOnAnObjectWithoutTheProperties() {
        QObject plain;
        // An object without the panel's properties, and a null pointer, each raise a box that
        // names DispElaMsg instead of failing.
        basADOFG::DispElaMsg(&plain, "x");
        basADOFG::DispElaMsg(nullptr, "x");
        QCOMPARE(pf->ui.boxes.size(), size_t(2));
        QVERIFY(pf->errText().contains("DispElaMsg"));
    }

    void panelGaugeStaysWithinItsRange() {
        platform::StatusPanel ela;
        ela.resize(300, 24);
        ela.setCaption("10秒後開始連線");
        // The percent is clamped to 0–100, so 150 reads back as 100 and −5 as 0.
        ela.setFloodPercent(150);
        QCOMPARE(ela.FloodPercent(), 100);
        testsupport::SaveShot(&ela, "statuspanel");
        ela.setFloodPercent(-5);
        QCOMPARE(ela.FloodPercent(), 0);
    }

    // ---- comma files

    void saveRules_data() {
        QTest::addColumn<QString>("corner");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QByteArray>("line2");
        // Only a corner cell of exactly "RNo" drops the first column from the heading and from
        // every line. A different case or a trailing blank keeps it.
        QTest::newRow("RNo left out") << "RNo" << 0 << "x" << QByteArray("x,5");
        QTest::newRow("rno kept") << "rno" << 0 << "x" << QByteArray("1,x,5");
        QTest::newRow("RNo blank kept") << "RNo " << 0 << "x" << QByteArray("1,x,5");
        // Cells of the text types are trimmed and written in single quotes with each inner quote
        // doubled, so " O'Neil " becomes 'O''Neil'. Cells of other types, dates among them, are
        // written as they are, blanks included.
        QTest::newRow("text type") << "No" << int(Grid::flexDTString) << " O'Neil "
                                   << QByteArray("1,'O''Neil',5");
        QTest::newRow("text type 30") << "No" << int(Grid::flexDTStringC) << "a" << QByteArray("1,'a',5");
        QTest::newRow("other type") << "No" << 0 << " O'Neil " << QByteArray("1, O'Neil ,5");
        QTest::newRow("date type") << "No" << int(Grid::flexDTDate) << "2025/03/10"
                                   << QByteArray("1,2025/03/10,5");
        // The file has no quoting: quotes are written as they are.
        QTest::newRow("leading quote") << "No" << 0 << "\"q\" x" << QByteArray("1,\"q\" x,5");
        QTest::newRow("inner quote") << "No" << 0 << "5\" pan" << QByteArray("1,5\" pan,5");
        QTest::newRow("big5") << "No" << 0 << "栗霧小館" << platform::AnsiCodec::encode("1,栗霧小館,5");
        // A cell that would not read back the same: refused, nothing written (line2 null).
        QTest::newRow("comma") << "No" << 0 << "1,050" << QByteArray();
        QTest::newRow("text type comma") << "No" << int(Grid::flexDTString) << "a,b" << QByteArray();
        QTest::newRow("line end") << "No" << 0 << "a\r\nb" << QByteArray();
        QTest::newRow("tab") << "No" << 0 << "a\tb" << QByteArray();
        QTest::newRow("not in Big5") << "No" << 0 << "㐀記" << QByteArray();
    }
    void saveRules() {
        QFETCH(QString, corner);
        QFETCH(int, type);
        QFETCH(QString, cell);
        QFETCH(QByteArray, line2);
        Grid g;
        fill(g, {{corner, "Name", "Amt"}, {"1", cell, "5"}});
        g.setColDataType(1, type);
        // A refused cell writes no file and raises one box that starts with its row, its column
        // and its heading.
        if (line2.isNull()) {
            QVERIFY(!basADOFG::SaveFG2CSV(g, pf->path("out.csv")));
            QVERIFY(!QFileInfo::exists(pf->path("out.csv")));
            QCOMPARE(pf->ui.boxes.size(), size_t(1));
            QVERIFY2(pf->ui.boxes[0].text.startsWith("第 1 列第 2 欄(Name)含有") &&
                         pf->ui.boxes[0].text.endsWith(", 無法存檔"),
                     qPrintable(pf->ui.boxes[0].text));
            return;
        }
        QVERIFY(basADOFG::SaveFG2CSV(g, pf->path("out.csv")));
        // The heading line loses its corner cell only for RNo.
        const QByteArray head = corner == "RNo" ? "Name,Amt" : (corner + ",Name,Amt").toLatin1();
        QCOMPARE(pf->readFile("out.csv"), head + "\r\n" + line2 + "\r\n");
    }

    void saveEmptyAndHeadingOnly() {
        Grid g;
        g.setRows(0);
        // A grid with no rows writes nothing. A heading-only grid writes just its heading line,
        // encoded by AnsiCodec and ended by CR LF.
        QVERIFY(!basADOFG::SaveFG2CSV(g, pf->path("none.csv")));
        QVERIFY(!QFileInfo::exists(pf->path("none.csv")));
        g.setFormatString("店名|IP");
        QVERIFY(basADOFG::SaveFG2CSV(g, pf->path("head.csv")));
        QCOMPARE(pf->readFile("head.csv"), platform::AnsiCodec::encode("店名,IP\r\n"));
        QVERIFY(pf->ui.boxes.empty());
    }

    void saveRefusesAnExistingName() {
        pf->writeFile("IP.TXT", "old");
        Grid g;
        // An existing file is left as it is. The box shows the message from the Msg table with OK
        // only, and the same text is kept in gvMsg.
        QVERIFY(!basADOFG::SaveFG2CSV(g, pf->path("IP.TXT")));
        QCOMPARE(pf->readFile("IP.TXT"), QByteArray("old"));
        QCOMPARE(pf->ui.boxes.size(), size_t(1));
        QCOMPARE(pf->ui.boxes[0].text, "檔案已存在, 請更換檔名");
        QCOMPARE(pf->ui.boxes[0].style, int(platform::vbOKOnly));
        QCOMPARE(basBase::gvMsg, "檔案已存在, 請更換檔名");
    }

    void saveIntoAFolderThatDoesNotExist() {
        Grid g;
        // A missing folder is reported as an error that names SaveFG2CSV.
        QVERIFY(!basADOFG::SaveFG2CSV(g, pf->path("no/such/IP.TXT")));
        QCOMPARE(pf->ui.boxes.size(), size_t(1));
        QVERIFY(pf->errText().contains("SaveFG2CSV"));
    }

    // What the writer writes the reader reads back into the same cells: quotes are text.
    void roundTrip() {
        Grid g;
        fill(g, {{"店名", "IP", "密碼", "a", "b", "c"},
                 {"\"栗霧\"小館", "127.0.0.1", "\"pw\"", "\"1", "", "x\"\"y"},
                 {"嵐音歡唱", "127.0.0.2", "p'w", "", "O'Neil", "\""},
                 {"", "", "", "", "", ""}});
        QVERIFY(basADOFG::SaveFG2CSV(g, pf->path("ip.txt")));
        Grid back;
        back.setCols(6);
        // This row must be replaced by the file's contents, so back ends with 4 rows and 1 fixed
        // row.
        back.AddItem("old\trow");
        QVERIFY(basHXKW::LoadCSV2FG(pf->path("ip.txt"), back, 1));
        QCOMPARE(back.Rows(), 4);
        QCOMPARE(back.FixedRows(), 1);
        // Quotes, blanks and an all-empty last row come back cell for cell.
        for (int r = 0; r < 4; ++r) QCOMPARE(rowOf(back, r), rowOf(g, r));
    }

    void loadStoreList() {
        pf->writeFile("ip.txt", platform::AnsiCodec::encode("店名,IP,密碼,a,b,c\r\n"
                                                            "S01,127.0.0.1,pw,,,\r\n"
                                                            "S02,127.0.0.2\r\n"              // 2 fields
                                                            "S03,127.0.0.3,p,1,2,3,4,5\r\n"  // 8 fields
                                                            "'x',a\"b,\r\n"));
        Grid g;
        g.setCols(6);
        // Short lines are padded with empty cells and long lines are cut, so the grid stays at 6
        // columns.
        QVERIFY(basHXKW::LoadCSV2FG(pf->path("ip.txt"), g, 1));
        QCOMPARE(g.Cols(), 6);
        QCOMPARE(g.Rows(), 5);
        QCOMPARE(g.FixedRows(), 1);
        QCOMPARE(rowOf(g, 0), QStringList({"店名", "IP", "密碼", "a", "b", "c"}));
        QCOMPARE(rowOf(g, 2), QStringList({"S02", "127.0.0.2", "", "", "", ""}));
        QCOMPARE(rowOf(g, 3), QStringList({"S03", "127.0.0.3", "p", "1", "2", "3"}));
        QCOMPARE(rowOf(g, 4), QStringList({"'x'", "a\"b", "", "", "", ""}));  // quotes inside stay text
    }

    // One line one row, every comma and Tab a column break, quotes kept as text: a quote never
    // joins lines nor hides a comma, whether it is closed later or not.
    void loadQuotesAndTabs_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::newRow("a name in quotes")
            << QByteArray("h\r\n\"好記\"小吃,1.1.1.1\r\nB,2\r\n")
            << QList<QStringList>{{"\"好記\"小吃", "1.1.1.1", ""}, {"B", "2", ""}};
        QTest::newRow("a quote closed on a later line")
            << QByteArray("h\r\n\"A,1.1.1.1,p1\r\nB\",2.2.2.2,p2\r\nC,3.3.3.3,p3\r\n")
            << QList<QStringList>{{"\"A", "1.1.1.1", "p1"}, {"B\"", "2.2.2.2", "p2"}, {"C", "3.3.3.3", "p3"}};
        QTest::newRow("a quote that is never closed")
            << QByteArray("h\r\nA,\"open,x\r\nB,C\"\"\r\nD\r\n")
            << QList<QStringList>{{"A", "\"open", "x"}, {"B", "C\"\"", ""}, {"D", "", ""}};
        QTest::newRow("a comma in quotes")
            << QByteArray("h\r\n\"a,b\",c\r\n") << QList<QStringList>{{"\"a", "b\"", "c"}};
        QTest::newRow("a Tab") << QByteArray("h\r\nA\tB,C\r\n") << QList<QStringList>{{"A", "B", "C"}};
        QTest::newRow("an empty line, LF and CR line ends")
            << QByteArray("h\n\nA\rB") << QList<QStringList>{{"", "", ""}, {"A", "", ""}, {"B", "", ""}};
    }
    void loadQuotesAndTabs() {
        QFETCH(QByteArray, file);
        QFETCH(QList<QStringList>, rows);
        // The table is written in UTF-8 source text, so it is encoded before it is written to the
        // file.
        pf->writeFile("q.txt", platform::AnsiCodec::encode(QString::fromUtf8(file)));
        Grid g;
        g.setCols(3);
        QVERIFY(basHXKW::LoadCSV2FG(pf->path("q.txt"), g, 1));
        // The loaded rows number the data lines plus the heading row.
        QCOMPARE(g.Rows(), rows.size() + 1);
        for (int r = 0; r < rows.size(); ++r) QCOMPARE(rowOf(g, r + 1), rows[r]);
    }

    void loadBadFiles() {
        Grid g;
        g.setCols(3);
        // a user-defined character (a pair the code page's table lacks) reads as "?"
        pf->writeFile("big5.txt", "h\r\n\x81\x40,ok\r\n\xA4\xA4\r\n");
        platform::TextFileText how;
        QVERIFY(basHXKW::LoadCSV2FG(pf->path("big5.txt"), g, 1, &how));
        // gaps is set when a character could not be read.
        QVERIFY(how.gaps);
        QCOMPARE(rowOf(g, 1), QStringList({"?@", "ok", ""}));  // the trail byte is read on its own
        QCOMPARE(g.TextMatrix(2, 0), "中");
        // an empty file: only the asked-for fixed row
        pf->writeFile("empty.txt", "");
        // An empty file replaces what was there, leaving only the fixed row.
        QVERIFY(basHXKW::LoadCSV2FG(pf->path("empty.txt"), g, 1));
        QCOMPARE(g.Rows(), 1);
        QVERIFY(pf->ui.boxes.empty());
        // bytes that are no Big5 text (a lead byte without its trail) are not read: the grid stays
        g.AddItem("kept");
        pf->writeFile("broken.txt", "h\r\n\x81\x20,ok\r\n");
        // Unreadable bytes make the load fail before the grid is touched, so it keeps its 2 rows.
        // One box shows the unreadText message built from the path and the likely encoding.
        QVERIFY(!basHXKW::LoadCSV2FG(pf->path("broken.txt"), g, 1, &how));
        QCOMPARE(how.likelyForm, QString("Big5 以外的編碼"));
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(pf->ui.boxes.size(), size_t(1));
        QCOMPARE(pf->ui.boxes[0].text,
                 platform::TextFileForm::unreadText(pf->path("broken.txt"), how.likelyForm));
    }

    void loadMissingFile_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "ip.txt";
        QTest::newRow("folder") << "";
        QTest::newRow("missing folder") << "no/such/ip.txt";
    }
    void loadMissingFile() {
        QFETCH(QString, name);
        // An empty name stands for the folder itself, which is not read as a file.
        const QString path = name.isEmpty() ? pf->dir.path() : pf->path(name);
        Grid g;
        g.setFormatString("a|b");
        g.AddItem("1\t2");
        // Each case fails with one OK-only "File Not Found:" box and keeps both existing rows.
        QVERIFY(!basHXKW::LoadCSV2FG(path, g, 1));
        QCOMPARE(pf->ui.boxes.size(), size_t(1));
        QCOMPARE(pf->ui.boxes[0].text, "File Not Found:" + path);
        QCOMPARE(pf->ui.boxes[0].style, int(platform::vbOKOnly));
        QCOMPARE(g.Rows(), 2);
        QCOMPARE(g.TextMatrix(1, 1), "2");
    }
};

QTEST_MAIN(tst_GridHelpers)
#include "tst_GridHelpers.moc"
