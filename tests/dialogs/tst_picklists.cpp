/*
 * Exercises the grid loaders and the pick-list dialogs against a fixture table tCode with three
 * rows. Each dialog is modal, so every test first registers a dlgtest::whenShown callback that
 * clicks, presses keys or closes while the dialog is open, then calls the pick method and checks
 * its result and the picked fields. The scripted UI records message boxes in ui.boxes, which tests
 * compare by count or by the last entry. initTestCase must run first, because it installs that UI
 * and creates the table. frmSelect, frmPickF2 and frmCode are used through their shared instance()
 * objects, so each test sets up the rows it relies on.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include "DialogTest.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "dialogs/PickLoad.h"
#include "dialogs/frmCode.h"
#include "dialogs/frmPickF2.h"
#include "dialogs/frmSelect.h"
#include "platform/Grid.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/LocalDb.h"

using dialogs::frmCode;
using dialogs::frmPickF2;
using dialogs::frmSelect;

class TestPickLists : public QObject {
    Q_OBJECT
    platform::ScriptedUi ui;
    // Holds the fixture database for the whole run, and OpenFixtureDb is pointed at it again after
    // closedDatabase closes it.
    QTemporaryDir dir;
    // Ordering by Code makes grid row 1 A1, row 2 B2 and row 3 C3, and the row numbers clicked or
    // keyed below depend on that order.
    const QString kCodes = "SELECT Code, Dscp FROM tCode ORDER BY Code";
    // Yields the same two columns but never a record, for the empty-result paths.
    const QString kNone = "SELECT Code, Dscp FROM tCode WHERE 1 = 0";

  private slots:
    void initTestCase() {
        // Must come before any loader or dialog runs, so that message boxes are recorded rather
        // than shown.
        platform::setUi(&ui);
        testsupport::OpenFixtureDb(dir.path());
        basADODB::Exec("CREATE TABLE tCode (Code TEXT, Dscp TEXT, Memo TEXT)");
        // B2 has a NULL Memo, and Memo is the third field that two-column grids drop.
        basADODB::Exec(
            "INSERT INTO tCode VALUES ('A1', '現金', 'm1'), ('B2', '信用卡', NULL), ('C3', '禮券', 'm3')");
    }
    void cleanupTestCase() { basADODB::CloseLocalDB(); }

    void loadNoRedraw() {
        platform::Grid g;
        g.setCols(2);
        g.setRows(5);
        // Starting at -1 shows whether the loader writes the count at all.
        long n = -1;
        QVERIFY(dialogs::FGLoad_NoRedraw(g, "SELECT Code, Dscp, Memo FROM tCode ORDER BY Code", &n));
        // Four means the heading row plus the three records, the same as Rows().
        QCOMPARE(n, 4L);
        QCOMPARE(g.Rows(), 4);
        QCOMPARE(g.Cols(), 2);  // the third field is dropped
        QCOMPARE(g.TextMatrix(2, 1), QStringLiteral("信用卡"));
        QCOMPARE(g.RowData(3), 9);
        // After a load with records, drawing is switched on again.
        QVERIFY(g.Redraw());
        // No record: only the heading row stays; the count and the caller's drawing switch are left.
        g.setRedraw(false);
        QVERIFY(!dialogs::FGLoad_NoRedraw(g, kNone, &n));
        QCOMPARE(g.Rows(), 1);
        QCOMPARE(n, 4L);
        QVERIFY(!g.Redraw());
        g.setRedraw(true);
        // A failing statement keeps the rows and reports the statement.
        QVERIFY(dialogs::FGLoad_NoRedraw(g, kCodes));
        QVERIFY(!dialogs::FGLoad_NoRedraw(g, "SELECT Nope FROM tMissing", &n));
        QCOMPARE(g.Rows(), 4);
        // The box text is the routine name, CRLF, then "pvSQL:" followed by the statement.
        QVERIFY(ui.boxes.back().text.contains("FGLoad_NoRedraw\r\npvSQL:SELECT Nope FROM tMissing"));
        QVERIFY(g.Redraw());
    }

    // Dates and round amounts as the driver hands them over (through ODBC a date column is a
    // date and time, a REAL a double) show as the reports show them, in both loads of the family.
    void loadDatesAndRoundAmounts() {
        basADODB::Exec("CREATE TABLE tDated (Code TEXT, Amt REAL, At DATETIME)");
        basADODB::Exec("INSERT INTO tDated VALUES ('A1', 100000, '2023-11-14 12:05:09')");
        const QString sql = "SELECT Code, Amt, At FROM tDated";
        // Through ODBC the date comes back as a date and time and is shown with slashes; otherwise
        // it appears as the stored text.
        const QString at = testsupport::ThroughOdbc() ? "2023/11/14 12:05:09" : "2023-11-14 12:05:09";
        platform::Grid g;
        g.setCols(3);
        QVERIFY(dialogs::FGLoad_NoRedraw(g, sql));
        // 100000 stored as REAL is expected as "100000", with no decimals or exponent.
        QCOMPARE(g.rowCells(1), QStringList({"A1", "100000", at}));
        platform::Grid picked;
        QSqlQuery rs = basADODB::Exec(sql);
        // FGLoadRST fills a grid with no columns set from an already executed query.
        QVERIFY(basADOFG::FGLoadRST(picked, rs));
        QCOMPARE(picked.rowCells(1), QStringList({"A1", "100000", at}));
        // Dropped so that reruns against the same database can create the table again.
        basADODB::Exec("DROP TABLE tDated");
    }

    void selectOk() {
        frmSelect& f = frmSelect::instance();
        QSqlQuery rs = basADODB::Exec(kCodes);
        size_t boxes = 0;
        bool openAfterOk = false;
        dlgtest::whenShown(&f, [&] {
            // Counted inside the callback, because earlier tests may already have added boxes.
            boxes = ui.boxes.size();
            f.fgCode->setRow(0);  // no data row current
            f.cmdOK->click();
            openAfterOk = f.isVisible();
            // Row 2 is B2 in kCodes order.
            dlgtest::clickCell(f.fgCode, 2, 0);
            dlgtest::key(&f, Qt::Key_Return);  // Enter on a data row: as OK
        });
        // The second argument gives the headings split on "|", and the third gives the window
        // title.
        QVERIFY(f.PickRST(rs, QStringLiteral("代碼|說明"), QStringLiteral("發票資料")));
        QVERIFY(openAfterOk);
        // Exactly one box, from the OK attempt on the heading row, and the dialog stayed open.
        QCOMPARE(ui.boxes.size(), boxes + 1);
        QCOMPARE(ui.boxes.back().text, QStringLiteral("請選擇一筆資料"));
        QCOMPARE(f.PickCode, QStringLiteral("B2"));
        QCOMPARE(f.PickDscp, QStringLiteral("信用卡"));
        QCOMPARE(f.fgCode->TextMatrix(0, 1), QStringLiteral("說明"));
        QCOMPARE(f.windowTitle(), QStringLiteral("發票資料"));
    }

    void selectCancel() {
        frmSelect& f = frmSelect::instance();
        // The three ways out are Escape, the Cancel button and closing the window. Each must
        // return false with both picked fields empty. A fresh query is run on every pass.
        for (int how = 0; how < 3; ++how) {
            QSqlQuery rs = basADODB::Exec(kCodes);
            dlgtest::whenShown(&f, [&] {
                if (how == 0) dlgtest::key(&f, Qt::Key_Escape);
                if (how == 1) f.cmdCancel->click();
                if (how == 2) f.close();
            });
            QVERIFY(!f.PickRST(rs));
            QCOMPARE(f.PickCode, QString());
            QCOMPARE(f.PickDscp, QString());
        }
        QSqlQuery none = basADODB::Exec(kNone);
        bool shown = false;
        dlgtest::whenShown(&f, [&] {
            shown = true;
            f.cmdCancel->click();
        });
        // An empty result returns false without showing the dialog; drain runs pending events, so
        // a late showing would still set shown.
        QVERIFY(!f.PickRST(none));
        dlgtest::drain();
        QVERIFY(!shown);
    }

    void selectSingleButton() {
        frmSelect& f = frmSelect::instance();
        QSqlQuery rs = basADODB::Exec(kCodes);
        // Starts true so that the callback's false reading is what the test sees.
        bool okShown = true;
        dlgtest::whenShown(&f, [&] {
            okShown = f.cmdOK->isVisible();
            // Space picks the current row; with no movement that is the first data row, A1.
            dlgtest::key(&f, Qt::Key_Space, " ");
        });
        // The fourth argument true hides the OK button.
        QVERIFY(f.PickRST(rs, std::nullopt, std::nullopt, true));
        QVERIFY(!okShown);
        QCOMPARE(f.PickCode, QStringLiteral("A1"));
        rs = basADODB::Exec(kCodes);
        dlgtest::whenShown(&f, [&] {
            okShown = f.cmdOK->isVisible();
            f.cmdCancel->click();
        });
        // The default call shows OK again, so the single-button setting does not carry over to the
        // next pick.
        QVERIFY(!f.PickRST(rs));
        QVERIFY(okShown);
    }

    // The printer pick: rows 0 and 1 with the printers' names; the second gives "1".
    void printerPick() {
        frmPickF2& f = frmPickF2::instance();
        // Keeping only the heading row drops the rows of earlier picks, so the two items become
        // rows 1 and 2. Each item is a code and a name separated by a tab.
        f.fgCode->setRows(1);
        f.fgCode->AddItem(QStringLiteral("0\t帳單印表機"));
        f.fgCode->AddItem(QStringLiteral("1\t廚房出單機"));
        QString heading;
        dlgtest::whenShown(&f, [&] {
            heading = f.fgCode->TextMatrix(0, 1);
            dlgtest::clickCell(f.fgCode, 0, 1);  // the heading row is no pick
            QVERIFY(f.isVisible());
            dlgtest::clickCell(f.fgCode, 2, 1);
        });
        // With an empty first argument, the rows added above are listed as they are, under the
        // given heading.
        QVERIFY(f.PickList(QString(), QStringLiteral("印表機名稱")));
        // The list ends above 取消: no row hides under the button.
        QVERIFY(f.fgCode->geometry().bottom() < f.cmdCancel->geometry().top());
        QCOMPARE(heading, QStringLiteral("印表機名稱"));
        QCOMPARE(f.PickCode, QStringLiteral("1"));
        QCOMPARE(f.PickDscp, QStringLiteral("廚房出單機"));
    }

    void pickF2Keys() {
        frmPickF2& f = frmPickF2::instance();
        QSqlQuery rs = basADODB::Exec(kCodes);
        bool openAfterHeadingEnter = false;
        dlgtest::whenShown(&f, [&] {
            f.fgCode->setRow(0);
            // The heading row is made current here, so Enter must leave the dialog open.
            dlgtest::key(&f, Qt::Key_Return);  // the heading row is never a pick
            openAfterHeadingEnter = f.isVisible();
            dlgtest::key(&f, Qt::Key_Escape);
        });
        QVERIFY(!f.PickRST(rs));
        QVERIFY(openAfterHeadingEnter);
        QCOMPARE(f.PickCode, QString());
        rs = basADODB::Exec(kCodes);
        dlgtest::whenShown(&f, [&] {
            // Down moves from row 1 to row 2, so Space picks B2.
            dlgtest::key(&f, Qt::Key_Down);
            dlgtest::key(&f, Qt::Key_Space, " ");
        });
        QVERIFY(f.PickRST(rs));
        QCOMPARE(f.PickCode, QStringLiteral("B2"));
        // With no headings given, the first column is headed 代碼.
        QCOMPARE(f.fgCode->TextMatrix(0, 0), QStringLiteral("代碼"));
        // An empty result shows an empty list, not the rows of the pick before.
        QSqlQuery none = basADODB::Exec(kNone);
        // Starts at -1 so the test can tell the callback ran.
        int rows = -1;
        dlgtest::whenShown(&f, [&] {
            rows = f.fgCode->Rows();
            dlgtest::key(&f, Qt::Key_Return);
            // Enter on an empty list is not expected to close it, so Cancel ends the showing if it
            // is still open.
            if (f.isVisible()) f.cmdCancel->click();
        });
        QVERIFY(!f.PickRST(none));
        // Only the heading row remains.
        QCOMPARE(rows, 1);
    }

    void pickF2ShowPick() {
        frmPickF2& f = frmPickF2::instance();
        QLineEdit code, dscp;
        // Row 3 is C3, whose code and description go into the two line edits.
        dlgtest::whenShown(&f, [&] { dlgtest::clickCell(f.fgCode, 3, 0); });
        QVERIFY(f.ShowPick(kCodes, &code, &dscp, QStringLiteral("付款"), QStringLiteral("名稱")));
        QCOMPARE(code.text(), QStringLiteral("C3"));
        QCOMPARE(dscp.text(), QStringLiteral("禮券"));
        dlgtest::whenShown(&f, [&] { f.cmdCancel->click(); });
        // Cancel returns false and leaves the code box as it was.
        QVERIFY(!f.ShowPick(kCodes, &code));
        QCOMPARE(code.text(), QStringLiteral("C3"));
    }

    void code() {
        frmCode& f = frmCode::instance();
        QLineEdit t1, t2;
        t1.setText("old1");
        t2.setText("old2");
        bool shown = false;
        dlgtest::whenShown(&f, [&] { shown = true; });
        QVERIFY(!f.ShowPick(kNone, &t1, &t2));  // nothing to pick: not shown
        dlgtest::drain();
        QVERIFY(!shown);
        QCOMPARE(t1.text(), QStringLiteral("old1"));

        dlgtest::whenShown(&f, [&] { dlgtest::key(&f, Qt::Key_Escape); });
        // frmCode returns true once it was shown, even when dismissed; fvCode stays empty and both
        // boxes keep their text.
        QVERIFY(f.ShowPick(kCodes, &t1, &t2));  // shown, then dismissed
        QCOMPARE(f.fvCode, QString());
        QCOMPARE(t1.text(), QStringLiteral("old1"));
        QCOMPARE(t2.text(), QStringLiteral("old2"));

        int cols = 0;
        QString caption;
        dlgtest::whenShown(&f, [&] {
            cols = f.fgCode->Cols();
            caption = f.windowTitle();
            dlgtest::clickCell(f.fgCode, 2, 2);
        });
        // Of the four fields, only three columns are shown. Clicking row 2 in any column picks B2.
        QVERIFY(f.ShowPick("SELECT Code, Dscp, Memo, Code FROM tCode ORDER BY Code", &t1));
        QCOMPARE(cols, 3);
        QCOMPARE(caption, QStringLiteral("代碼輸入輔助視窗"));
        QCOMPARE(f.fvCode, QStringLiteral("B2"));
        QCOMPARE(t1.text(), QStringLiteral("B2"));
        // Only boxes that are passed are written.
        QCOMPARE(t2.text(), QStringLiteral("old2"));  // no second box given

        // Enter with no movement picks the first row, A1, and fills both boxes.
        dlgtest::whenShown(&f, [&] { dlgtest::key(&f, Qt::Key_Return); });
        QVERIFY(f.ShowPick(kCodes, &t1, &t2));
        QCOMPARE(t1.text(), QStringLiteral("A1"));
        QCOMPARE(t2.text(), QStringLiteral("現金"));
    }

    void closedDatabase() {
        // With the database closed, the load fails: the loader's box is shown and ShowPick returns
        // false. The database is reopened for cleanupTestCase.
        basADODB::CloseLocalDB();
        QLineEdit t1;
        QVERIFY(!frmCode::instance().ShowPick(kCodes, &t1));
        QVERIFY(ui.boxes.back().text.contains("FGLoad_NoRedraw"));
        testsupport::OpenFixtureDb(dir.path());
    }
};

QTEST_MAIN(TestPickLists)
#include "tst_picklists.moc"
