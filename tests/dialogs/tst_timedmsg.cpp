/*
 * Drives the timed message box through a scripted UI double. Each test shows the box with SHOWMSG
 * or ShowGo and acts on it from a callback that runs once the box is shown. It then checks what
 * the box displayed, how many timer ticks and beeps it took, and that it closed and stopped its
 * timer. The box instance and the double's beep and message-box counters are shared across tests,
 * so counts are compared as differences.
 */
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include "DialogTest.h"
#include "base/basBase.h"
#include "dialogs/frmMsg.h"
#include "platform/doubles/ScriptedUi.h"

using dialogs::frmMsg;

class TestTimedMsg : public QObject {
    Q_OBJECT
    platform::ScriptedUi ui;

  private slots:
    void initTestCase() {
        // Beeps and message boxes go to the double, where the tests can count them.
        platform::setUi(&ui);
        basBase::gsCustName = QStringLiteral("和風小館");
    }

    void countdown_data() {
        QTest::addColumn<QVariant>("seconds");
        QTest::addColumn<int>("ticks");  // ticks until the box closes
        QTest::addColumn<int>("beeps");
        // In every row the beeps are one fewer than the ticks, so the closing tick does not beep;
        // a seconds value that is left out gives three ticks.
        QTest::newRow("left out: 3") << QVariant() << 3 << 2;
        QTest::newRow("0") << QVariant(0) << 1 << 0;
        // Zero and negative counts still take one tick to close.
        QTest::newRow("negative") << QVariant(-4) << 1 << 0;
        QTest::newRow("1") << QVariant(1) << 1 << 0;
        QTest::newRow("20") << QVariant(20) << 20 << 19;
        QTest::newRow("text 2") << QVariant("2") << 2 << 1;
        QTest::newRow("2.5 rounds to even") << QVariant(2.5) << 2 << 1;
    }
    // The box is shown; its timer's ticks are run by hand until it closes by itself.
    void countdown() {
        QFETCH(QVariant, seconds);
        QFETCH(int, ticks);
        QFETCH(int, beeps);
        frmMsg& f = frmMsg::instance();
        // Beeps accumulate in the shared double across rows, so only this row's difference is
        // compared.
        const int beepsBefore = ui.beeps;
        int ran = 0;
        bool timerRunning = false;
        QString shownText, custName;
        dlgtest::whenShown(&f, [&] {
            shownText = f.txtMsg->toPlainText();
            custName = f.lblCustName->text();
            timerRunning = f.Timer1.isActive() && f.Timer1.interval() == 1000;
            // Ticks are run by hand instead of waiting on the 1000 ms timer; the cap of 100 ends
            // the loop if the box never closes, and the tick comparison then fails.
            while (f.isVisible() && ran < 100) {
                ++ran;
                f.Timer1_Timer();
            }
        });
        f.SHOWMSG(QStringLiteral("作業完成, 程式將自動結束,\r\n請重新進入."), seconds);
        QCOMPARE(ran, ticks);
        QCOMPARE(ui.beeps - beepsBefore, beeps);
        QVERIFY(timerRunning);
        QVERIFY(!f.Timer1.isActive());
        QVERIFY(!f.isLoaded());
        QCOMPARE(shownText, QStringLiteral("作業完成, 程式將自動結束,\n請重新進入."));  // line breaks kept
        QCOMPARE(custName, QStringLiteral("和風小館"));
    }

    // A key or a click on the message closes the box at once.
    void earlyClose() {
        frmMsg& f = frmMsg::instance();
        dlgtest::whenShown(&f, [&] { dlgtest::key(&f, Qt::Key_Escape); });
        f.SHOWMSG("連線密碼不能超過8碼", 20);
        QVERIFY(!f.isVisible());
        QVERIFY(!f.Timer1.isActive());
        dlgtest::whenShown(&f, [&] { QTest::mouseClick(f.txtMsg->viewport(), Qt::LeftButton); });
        f.SHOWMSG("輸入密碼錯誤. 程式將強制結束!!", 20);
        QVERIFY(!f.isVisible());
        QVERIFY(!f.isLoaded());
    }

    void badSeconds() {
        frmMsg& f = frmMsg::instance();
        const size_t boxes = ui.boxes.size();
        // 40000 seconds is refused: the box is not shown, and one message box naming
        // frmMsg_ShowMsg is raised instead.
        f.SHOWMSG("x", 40000);
        QVERIFY(!f.isVisible());
        QCOMPARE(ui.boxes.size(), boxes + 1);
        QVERIFY(ui.boxes.back().text.contains("frmMsg_ShowMsg"));
    }

    void showGoDoesNotWait() {
        frmMsg& f = frmMsg::instance();
        f.ShowGo("訊息", 2);
        QVERIFY(f.isVisible());
        // ShowGo returned with the box still open, so this call finds it visible and leaves its
        // text as it was.
        f.SHOWMSG("second");  // already showing: dropped
        QCOMPARE(f.txtMsg->toPlainText(), QStringLiteral("訊息"));
        // Two ticks for the 2 seconds given to ShowGo close it.
        f.Timer1_Timer();
        f.Timer1_Timer();
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(TestTimedMsg)
#include "tst_timedmsg.moc"
