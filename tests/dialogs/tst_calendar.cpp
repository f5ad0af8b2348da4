#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "DialogTest.h"
#include "dialogs/CalendarMonth.h"
#include "dialogs/frmFgDate.h"
#include "platform/Grid.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/Shots.h"

using dialogs::frmFgDate;
namespace cal = dialogs::calendar;

class TestCalendar : public QObject {
    Q_OBJECT
    platform::ScriptedUi ui;

  private slots:
    void initTestCase() { platform::setUi(&ui); }

    void monthLayout_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("steps");  // months stepped by the next-month button (negative: back)
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("firstCol");
        QTest::addColumn<int>("weekRows");
        QTest::addColumn<int>("selRow");
        QTest::addColumn<int>("selCol");
        QTest::addColumn<QString>("lastCell");  // row,col of the month's last day
        QTest::newRow("February 2024") << QDate(2024, 2, 10) << 0 << "2024/02/10"
                                       << "2024年 2月" << 4 << 5 << 2 << 6 << "5,4";
        QTest::newRow("March 2024") << QDate(2024, 3, 5) << 0 << "2024/03/05"
                                    << "2024年 3月" << 5 << 6 << 2 << 2 << "6,0";
        QTest::newRow("February 2015") << QDate(2015, 2, 1) << 0 << "2015/02/01"
                                       << "2015年 2月" << 0 << 5 << 1 << 0 << "4,6";
        QTest::newRow("Jan 31 -> Feb 29") << QDate(2024, 1, 31) << 1 << "2024/02/29"
                                          << "2024年 2月" << 4 << 5 << 5 << 4 << "5,4";
        QTest::newRow("Jan 31 -> Feb 29 -> Mar 29") << QDate(2024, 1, 31) << 2 << "2024/03/29"
                                                    << "2024年 3月" << 5 << 6 << 5 << 5 << "6,0";
        QTest::newRow("December -> January") << QDate(2023, 12, 15) << 1 << "2024/01/15"
                                             << "2024年 1月" << 1 << 5 << 3 << 1 << "5,3";
        QTest::newRow("January -> December") << QDate(2024, 1, 15) << -1 << "2023/12/15"
                                             << "2023年 12月" << 5 << 6 << 3 << 5 << "6,0";
    }

    // The month sheet (pure) and the dialog's arrow buttons give the same sheet.
    void monthLayout() {
        QFETCH(QDate, date);
        QFETCH(int, steps);
        QFETCH(QString, dateText);
        QFETCH(QString, title);
        QFETCH(int, firstCol);
        QFETCH(int, weekRows);
        QFETCH(int, selRow);
        QFETCH(int, selCol);
        QFETCH(QString, lastCell);

        QDate d = date;
        for (int i = 0; i < std::abs(steps); ++i) d = cal::stepMonth(d, steps > 0 ? 1 : -1);
        const cal::MonthLayout m = cal::layoutMonth(d);
        QCOMPARE(m.dateText, dateText);
        QCOMPARE(m.title, title);
        QCOMPARE(m.firstCol, firstCol);
        QCOMPARE(m.weekRows, weekRows);
        QCOMPARE(m.selRow, selRow);
        QCOMPARE(m.selCol, selCol);
        const int lr = lastCell.section(',', 0, 0).toInt(), lc = lastCell.section(',', 1, 1).toInt();
        QCOMPARE(m.cells[lr][lc], QStringLiteral(" %1").arg(m.days));
        QCOMPARE(m.cells[1][firstCol], QStringLiteral(" 1"));
        if (firstCol > 0) QCOMPARE(m.cells[1][firstCol - 1], QString());

        // The same through the dialog: draw the start month, press the arrows, read the grid.
        frmFgDate& f = frmFgDate::instance();
        f.DoCalendar(date);
        for (int i = 0; i < std::abs(steps); ++i) (steps > 0 ? f.imgNext : f.imgPrev)->click();
        QCOMPARE(f.lblDate->text(), dateText);
        QCOMPARE(f.Label1->text(), title);
        QCOMPARE(f.fgCal->Row(), selRow);
        QCOMPARE(f.fgCal->Col(), selCol);
        QCOMPARE(f.fgCal->TextMatrix(0, 0), QStringLiteral("週日"));
        QCOMPARE(f.fgCal->TextMatrix(lr, lc), QStringLiteral(" %1").arg(m.days));
        QCOMPARE(f.fgCal->Tag, dateText.left(7));
        // Heights for the week rows in whole twips: (4455 - heading row) \ rows; a sixth row the
        // month does not need takes none.
        const int heading = f.fgCal->RowHeight(0);
        QVERIFY(heading >= 300);
        QCOMPARE(f.fgCal->RowHeight(1), (4455 - heading) / weekRows);
        QCOMPARE(f.fgCal->RowHeight(6), weekRows == 6 ? (4455 - heading) / weekRows : 0);
        QCOMPARE(f.fgCal->ColWidth(3), 6975 / 7);
    }

    // At the form's size the whole month and its heading show: no scroll bar, every heading cell
    // and every cell of the month's weeks inside the grid's viewport, for months of four, five and
    // six weeks. With HX_SHOTS set the dialog is saved as a picture.
    void wholeMonthWithoutScrollBars_data() {
        QTest::addColumn<QDate>("date");
        QTest::newRow("February 2015, four weeks") << QDate(2015, 2, 1);
        QTest::newRow("February 2024, five weeks") << QDate(2024, 2, 10);
        QTest::newRow("March 2024, six weeks") << QDate(2024, 3, 5);
    }
    void wholeMonthWithoutScrollBars() {
        QFETCH(QDate, date);
        frmFgDate& f = frmFgDate::instance();
        QStringList faults;
        dlgtest::whenShown(&f, [&] {
            const int weekRows = cal::layoutMonth(date).weekRows;
            dlgtest::drain();  // the grid's views laid out as they are when first painted
            for (bool heading : {true, false}) {
                QTableView* v = dlgtest::gridView(f.fgCal, heading);
                if (v->verticalScrollBar()->isVisible() || v->horizontalScrollBar()->isVisible())
                    faults << QStringLiteral("scroll bar on the %1").arg(heading ? "heading" : "weeks");
                const QRect room = v->viewport()->rect();
                for (int r = 0; r < (heading ? 1 : weekRows); ++r)
                    for (int c = 0; c < 7; ++c) {
                        const QRect cell = v->visualRect(v->model()->index(r, c));
                        if (!room.contains(cell))
                            faults << QStringLiteral("cell %1,%2 outside the grid")
                                          .arg(heading ? 0 : r + 1)
                                          .arg(c);
                    }
            }
            testsupport::SaveShot(&f, QStringLiteral("calendar_") + date.toString("yyyy_MM"));
            f.cmdExit->click();
        });
        QVERIFY(!f.PickDate(date));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    }

    void wholeTwips() {
        QCOMPARE(cal::wholeTwipsDiv(4155, 5), 831);
        QCOMPARE(cal::wholeTwipsDiv(4155.5, 6), 692);  // 4156 \ 6
        QCOMPARE(cal::wholeTwipsDiv(4154.5, 6), 692);  // halves to even: 4154 \ 6
    }

    void outOfRangeSteps() {
        QVERIFY(!cal::stepMonth(QDate(9999, 12, 1), 1).isValid());
        QVERIFY(!cal::stepMonth(QDate(100, 1, 1), -1).isValid());
        // The arrow at the calendar's edge logs the error and leaves the sheet as it was.
        frmFgDate& f = frmFgDate::instance();
        f.DoCalendar(QDate(9999, 12, 3));
        const size_t boxes = ui.boxes.size();
        f.imgNext->click();
        QCOMPARE(f.lblDate->text(), QStringLiteral("9999/12/03"));
        QCOMPARE(ui.boxes.size(), boxes + 1);
        QVERIFY(ui.boxes.back().text.contains("imgNext_Click"));
    }

    // First call without an argument: today's month (the scripted clock's), today selected.
    void firstCallShowsToday() {
        frmFgDate& f = frmFgDate::instance();
        f.close();  // unload whatever earlier tests drew
        QString shownDate;
        dlgtest::whenShown(&f, [&] {
            shownDate = f.lblDate->text();
            f.cmdExit->click();
        });
        QVERIFY(!f.PickDate());
        QCOMPARE(shownDate, ui.clock.date().toString("yyyy/MM/dd"));
    }

    void pickAndReuse() {
        frmFgDate& f = frmFgDate::instance();
        f.DATEPICKED = QVariant();
        dlgtest::whenShown(&f, [&] {
            dlgtest::clickCell(f.fgCal, 0, 2);  // heading: nothing
            QVERIFY(f.isVisible());
            dlgtest::clickCell(f.fgCal, 1, 0);  // empty cell before the 1st: nothing
            QVERIFY(f.isVisible());
            dlgtest::clickCell(f.fgCal, 2, 2);  // the 5th
        });
        QVERIFY(f.PickDate(QDate(2024, 3, 20)));
        QCOMPARE(f.DATEPICKED.toDate(), QDate(2024, 3, 5));

        // The next call without an argument shows March 2024 with the 5th; Esc leaves.
        QString shown;
        int row = -1, col = -1;
        dlgtest::whenShown(&f, [&] {
            shown = f.lblDate->text();
            row = f.fgCal->Row();
            col = f.fgCal->Col();
            dlgtest::key(&f, Qt::Key_Escape);
        });
        QVERIFY(!f.PickDate());
        QCOMPARE(shown, QStringLiteral("2024/03/05"));
        QCOMPARE(row, 2);
        QCOMPARE(col, 2);
        QCOMPARE(f.DATEPICKED.toDate(), QDate(2024, 3, 5));
    }

    void notADate_data() {
        QTest::addColumn<QVariant>("arg");
        QTest::newRow("text") << QVariant("abc");
        QTest::newRow("bad day") << QVariant("2024/02/30");
        QTest::newRow("year 10000") << QVariant(QDate(10000, 1, 1));
        QTest::newRow("year 50") << QVariant(QDate(50, 1, 1));
        QTest::newRow("number") << QVariant(12.5);
    }
    void notADate() {
        QFETCH(QVariant, arg);
        frmFgDate& f = frmFgDate::instance();
        QString shown;
        dlgtest::whenShown(&f, [&] {
            shown = f.lblDate->text();
            f.cmdExit->click();
        });
        QVERIFY(!f.PickDate(arg));
        QCOMPARE(shown, ui.clock.date().toString("yyyy/MM/dd"));
    }

    // The close box counts as cancel and unloads: the next call starts from today again.
    void titleBarClose() {
        frmFgDate& f = frmFgDate::instance();
        f.DATEPICKED = QDate(2020, 1, 1);
        dlgtest::whenShown(&f, [&] { f.close(); });
        QVERIFY(!f.PickDate(QDate(2024, 3, 1)));
        QCOMPARE(f.DATEPICKED.toDate(), QDate(2020, 1, 1));
        QString shown;
        dlgtest::whenShown(&f, [&] {
            shown = f.lblDate->text();
            f.cmdExit->click();
        });
        QVERIFY(!f.PickDate());
        QCOMPARE(shown, ui.clock.date().toString("yyyy/MM/dd"));
    }

    // A second request while the dialog shows returns as cancelled and leaves the first one open.
    void askedAgainWhileShowing() {
        frmFgDate& f = frmFgDate::instance();
        int inner = -1;
        bool stillShown = false;
        dlgtest::whenShown(&f, [&] {
            inner = f.PickDate(QDate(2000, 1, 1)) ? 1 : 0;
            stillShown = f.isVisible();
            dlgtest::clickCell(f.fgCal, 3, 3);  // 2024/03/13 (the first call's month)
        });
        QVERIFY(f.PickDate(QDate(2024, 3, 1)));
        QCOMPARE(inner, 0);
        QVERIFY(stillShown);
        QCOMPARE(f.DATEPICKED.toDate(), QDate(2024, 3, 13));
    }
};

QTEST_MAIN(TestCalendar)
#include "tst_calendar.moc"
