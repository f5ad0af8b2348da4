/*
 * Exercises frmSure, a modal box that shows a message, a tab-separated list or a query result laid
 * on its side, above OK and Cancel buttons. The return-mode argument chooses which buttons show
 * and where OK sits, and a short-size flag chooses the form height. fillList resets the shared
 * instance's list grid before each showing. Each SHOWMSG call is driven by a dlgtest::whenShown
 * callback that reads the layout while the box is open and then answers. Positions are given in
 * twips and compared after conversion to pixels.
 */
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <utility>

#include "DialogTest.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "dialogs/frmSure.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/doubles/ScriptedUi.h"

using dialogs::frmSure;

class TestSure : public QObject {
    Q_OBJECT
    platform::ScriptedUi ui;
    // Holds the local database opened in initTestCase, which pickRst writes its table into.
    QTemporaryDir dir;

    void fillList(const QStringList& lines) {
        frmSure& f = frmSure::instance();
        // Clearing the rows drops the lines of earlier tests. SetList's second argument is 1 only
        // when lines were added.
        f.fgList->setRows(0);
        for (const QString& l : lines) f.AddLine(l);
        f.SetList(0, lines.isEmpty() ? 0 : 1, 12);
    }

  private slots:
    void initTestCase() {
        platform::setUi(&ui);
        QVERIFY(basADODB::OpenLocalDB(QString(), QString(), dir.path()));
    }
    void cleanupTestCase() { basADODB::CloseLocalDB(); }

    void layout_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("msg");
        QTest::addColumn<QString>("ret");
        QTest::addColumn<bool>("shortSize");
        QTest::addColumn<bool>("listShown");
        QTest::addColumn<bool>("msgShown");
        QTest::addColumn<bool>("cancelShown");
        QTest::addColumn<int>("okLeft");
        QTest::addColumn<int>("height");
        // The first line is the heading row; cells are separated by tabs.
        const QStringList stores = {"分店\t結果", "台北店\tOK", "台中店\t連線失敗"};
        // "N", in either case, shows OK alone at 2160 twips. "Y" and an empty mode show both
        // buttons, with OK at 815 and Cancel at 3505.
        QTest::newRow("N: OK alone") << QStringList() << "是否同時變更各分店密碼?"
                                     << "N" << false << false << true << false << 2160 << 5910;
        QTest::newRow("n as N") << QStringList() << "x"
                                << "n" << false << false << true << false << 2160 << 5910;
        QTest::newRow("Y: both") << QStringList() << "x"
                                 << "Y" << false << false << true << true << 815 << 5910;
        // With no list, the short-size flag lowers the height from 5910 to 4200.
        QTest::newRow("empty: both, short") << QStringList() << "找不到發票"
                                            << "" << true << false << true << true << 815 << 4200;
        // A message of spaces hides the message label while the list shows.
        QTest::newRow("list, blank message") << stores << "   "
                                             << "Y" << true << true << false << true << 815 << 5910;
        // Once lines are present, the short-size flag does not shorten the form, even when a
        // one-column list is hidden.
        QTest::newRow("one column: hidden, still tall")
            << QStringList{"分店", "台北店"} << "x"
            << "Y" << true << false << true << true << 815 << 5910;
    }
    void layout() {
        QFETCH(QStringList, lines);
        QFETCH(QString, msg);
        QFETCH(QString, ret);
        QFETCH(bool, shortSize);
        QFETCH(bool, listShown);
        QFETCH(bool, msgShown);
        QFETCH(bool, cancelShown);
        QFETCH(int, okLeft);
        QFETCH(int, height);
        frmSure& f = frmSure::instance();
        fillList(lines);
        bool seenList = false, seenMsg = false, seenCancel = false;
        int seenOk = -1, seenCancelLeft = -1;
        QString seenTitle, seenOkText;
        dlgtest::whenShown(&f, [&] {
            seenList = f.elaList->isVisible();
            seenMsg = f.ela1->isVisible();
            seenCancel = f.cmdCancel->isVisible();
            seenOk = f.cmdOK->x();
            seenCancelLeft = f.cmdCancel->x();
            seenTitle = f.windowTitle();
            seenOkText = f.cmdOK->text();
            f.cmdOK->click();
        });
        // nullptr means no query. The last three arguments are the OK text, the Cancel text and
        // the short-size flag.
        QVERIFY(f.SHOWMSG(msg, "變更密碼", ret, nullptr, QStringLiteral("是"), QStringLiteral("不要"),
                          shortSize));
        QCOMPARE(seenList, listShown);
        QCOMPARE(seenMsg, msgShown);
        QCOMPARE(seenCancel, cancelShown);
        QCOMPARE(seenOk, platform::twipsToPx(okLeft));
        // Cancel's position is checked only when it is visible.
        if (cancelShown) QCOMPARE(seenCancelLeft, platform::twipsToPx(3505));
        QCOMPARE(f.formHeightTwips(), height);
        QCOMPARE(seenTitle, QStringLiteral("變更密碼"));
        QCOMPARE(seenOkText, QStringLiteral("是"));
    }

    void answers() {
        frmSure& f = frmSure::instance();
        fillList({});
        // Cancel answers false.
        dlgtest::whenShown(&f, [&] { f.cmdCancel->click(); });
        QVERIFY(!f.SHOWMSG("找不到發票", "訊息視窗", "", nullptr, QStringLiteral("確定"),
                           QStringLiteral("取消")));
        dlgtest::whenShown(&f, [&] { f.cmdOK->click(); });
        QVERIFY(f.SHOWMSG("x", "t", "N", nullptr, QStringLiteral("確定"), QStringLiteral("取消")));
        // The close box answers False right after a showing that ended with OK, and unloads.
        f.AddLine("a\tb");
        dlgtest::whenShown(&f, [&] { f.close(); });
        QVERIFY(!f.SHOWMSG("x", "t", "N", nullptr, QStringLiteral("確定"), QStringLiteral("取消")));
        f.AddLine("c\td");  // loads again: the earlier lines are gone
        QCOMPARE(f.fgList->Rows(), 1);
    }

    // On activation the box lets the waiting window messages run once: an event posted after the
    // first run of the showing, just before the box opens, is handled in that run, with the box
    // open, before the box waits for the user.
    void activationRunsTheWaitingEvents() {
        // inRun is above zero only while doEvents is running. The hook stored in afterFirstRun
        // runs once, after the first doEvents call returns, because std::exchange clears it.
        struct RunCountingUi : platform::ScriptedUi {
            int inRun = 0;
            std::function<void()> afterFirstRun;
            void doEvents() override {
                ++inRun;
                ScriptedUi::doEvents();
                --inRun;
                if (auto next = std::exchange(afterFirstRun, nullptr)) next();
            }
        } counting;
        platform::setUi(&counting);
        frmSure& f = frmSure::instance();
        fillList({});
        bool handled = false, openWhenHandled = false, inActivationRun = false;
        counting.afterFirstRun = [&] {
            // Queued, so it runs at the next event processing; the test expects that to be the
            // activation run while the box is open.
            QMetaObject::invokeMethod(
                &f,
                [&] {
                    handled = true;
                    openWhenHandled = f.isVisible();
                    inActivationRun = counting.inRun > 0;
                    f.cmdOK->click();
                },
                Qt::QueuedConnection);
        };
        const bool ok = f.SHOWMSG("x", "t", "N", nullptr, QStringLiteral("確定"), QStringLiteral("取消"));
        // Restored before the checks, because counting is a local that goes away when the test
        // ends.
        platform::setUi(&ui);
        QVERIFY(handled);
        QVERIFY(openWhenHandled);
        QVERIFY(inActivationRun);
        QVERIFY(ok);
    }

    void addLineColumns() {
        frmSure& f = frmSure::instance();
        fillList({"a\tb\tc\td", "1\t2\t3\t4"});
        // The column count follows the last line added: 4 here, then 3, and the earlier cells are
        // kept.
        QCOMPARE(f.fgList->Cols(), 4);
        f.AddLine("x\ty\tz");
        QCOMPARE(f.fgList->Cols(), 3);
        QCOMPARE(f.fgList->Rows(), 3);
        QCOMPARE(f.fgList->TextMatrix(1, 2), QStringLiteral("3"));
        // ClearMsgFrom empties both the rows and the columns.
        f.ClearMsgFrom();
        QCOMPARE(f.fgList->Rows(), 0);
        QCOMPARE(f.fgList->Cols(), 0);
    }

    // A result on its side: two fields, three records give two rows and four columns.
    void pickRst() {
        basADODB::Exec("CREATE TABLE tStore (StoreName TEXT, Amt INTEGER)");
        basADODB::Exec("INSERT INTO tStore VALUES ('台北店', 100), ('台中店', NULL), ('高雄店', 300)");
        // Each field becomes a row, with its name in fixed column 0, and the three records fill
        // columns 1 to 3.
        QSqlQuery rs = basADODB::Exec("SELECT StoreName, Amt FROM tStore");
        frmSure& f = frmSure::instance();
        int rows = -1, cols = -1;
        dlgtest::whenShown(&f, [&] {
            rows = f.fgList->Rows();
            cols = f.fgList->Cols();
            f.cmdOK->click();
        });
        QVERIFY(f.SHOWMSG("清單", "t", "Y", &rs, QStringLiteral("確定"), QStringLiteral("取消")));
        QCOMPARE(rows, 2);
        QCOMPARE(cols, 4);
        QCOMPARE(f.fgList->FixedCols(), 1);
        QCOMPARE(f.fgList->TextMatrix(0, 0), QStringLiteral("StoreName"));
        QCOMPARE(f.fgList->TextMatrix(1, 0), QStringLiteral("Amt"));
        QCOMPARE(f.fgList->TextMatrix(0, 3), QStringLiteral("高雄店"));
        QCOMPARE(f.fgList->TextMatrix(1, 2), QString());  // Null
        QSqlQuery none = basADODB::Exec("SELECT StoreName, Amt FROM tStore WHERE 1 = 0");
        // An empty result leaves no rows.
        f.PickRST(none);
        QCOMPARE(f.fgList->Rows(), 0);
        // amounts the database hands over as doubles show in plain decimals
        QSqlQuery amounts = basADODB::Exec("SELECT 100000.0 AS Amt, 2.5 AS Rate");
        f.PickRST(amounts);
        QCOMPARE(f.fgList->TextMatrix(0, 1), QStringLiteral("100000"));
        QCOMPARE(f.fgList->TextMatrix(1, 1), QStringLiteral("2.5"));
    }
};

QTEST_MAIN(TestSure)
#include "tst_sure.moc"
