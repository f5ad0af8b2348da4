/*
 * Tests the two keypad dialogs, the alphanumeric frmANumKey and the numeric frmNumKey, in two
 * ways: through the pure kp::alphaMode and kp::numericMode functions, and through the shown
 * singletons. Each test registers its clicks and keys with dlgtest::whenShown before making the
 * blocking ShowInput, ShowInput2 or EnterPWD call. That call returns true only on confirm and
 * writes the caller's string only then. Both dialogs are single instances shared by every slot, so
 * the tests also check that the text is emptied after each return and that no masking or text
 * carries over to the next use.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DialogTest.h"
#include "dialogs/KeypadCore.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmNumKey.h"
#include "platform/doubles/ScriptedUi.h"

using dialogs::frmANumKey;
using dialogs::frmNumKey;
namespace kp = dialogs::keypad;

namespace {
// Keys posted all at once, as when they come faster than the dialog draws.
void postKeys(QWidget* target, const QString& chars) {
    // Carriage return is mapped to the Return key and backspace to Backspace. Any other character
    // uses its upper-case code as the key code, while the event text keeps the character as typed,
    // so "a" still reads as a small letter.
    for (QChar c : chars) {
        const int k = c == QChar(13)  ? int(Qt::Key_Return)
                      : c == QChar(8) ? int(Qt::Key_Backspace)
                                      : int(c.toUpper().unicode());
        // The events are only queued here. They reach the widget once the dialog's modal loop runs
        // after the whenShown callback, all in one burst before any repaint.
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, k, Qt::NoModifier, QString(c)));
        QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, k, Qt::NoModifier, QString(c)));
    }
}
// Snapshot taken while the dialog is up, because by the time the call returns the text has been
// emptied.
struct Seen {
    QString caption, status, text;
    bool masked = false;
};
// A template, because both keypad classes offer the same member names and this helper reads them
// from either.
template <class F>
Seen seen(F& f) {
    return {f.windowTitle(), f.elaMsg->text(), f.txtDisp->text(),
            f.txtDisp->echoMode() == QLineEdit::Password};
}
}  // namespace

class TestKeypads : public QObject {
    Q_OBJECT
    platform::ScriptedUi ui;

  private slots:
    void initTestCase() { platform::setUi(&ui); }

    void modes_data() {
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<int>("op");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("masked");
        // The operations are stored as int because the data columns hold plain types; modes()
        // casts them back to kp::Op.
        const int in = int(kp::Op::ShowInput), in2 = int(kp::Op::ShowInput2), pwd = int(kp::Op::EnterPWD);
        QTest::newRow("alpha ShowInput") << false << in << ""
                                         << "英文數字輸入視窗"
                                         << "" << false;
        // As the rows show, a non-empty header replaces the caption in both keypads. In the
        // alphanumeric one it also becomes the status line; the numeric one keeps its fixed
        // prompt. An empty header falls back to the default caption.
        QTest::newRow("alpha ShowInput2 header") << false << in2 << "請輸入發票號碼"
                                                 << "請輸入發票號碼"
                                                 << "請輸入發票號碼" << false;
        QTest::newRow("alpha ShowInput2 empty") << false << in2 << ""
                                                << "英文數字輸入視窗"
                                                << "" << false;
        QTest::newRow("alpha EnterPWD") << false << pwd << ""
                                        << "密碼輸入視窗"
                                        << "請輸入密碼.." << true;
        QTest::newRow("num ShowInput") << true << in << ""
                                       << "數字輸入視窗"
                                       << "請輸入數字.." << false;
        QTest::newRow("num ShowInput2 header") << true << in2 << "桌號"
                                               << "桌號"
                                               << "請輸入數字.." << false;
        QTest::newRow("num ShowInput2 empty") << true << in2 << ""
                                              << "數字輸入視窗"
                                              << "請輸入數字.." << false;
        QTest::newRow("num EnterPWD") << true << pwd << ""
                                      << "密碼輸入視窗"
                                      << "請輸入密碼" << true;
    }
    // Each operation, through the shown dialog: caption, status, masking; a password entry
    // never leaves the next plain entry masked, because every row runs on the same instance.
    void modes() {
        QFETCH(bool, numeric);
        QFETCH(int, op);
        QFETCH(QString, header);
        QFETCH(QString, caption);
        QFETCH(QString, status);
        QFETCH(bool, masked);
        const kp::Mode m = numeric ? kp::numericMode(kp::Op(op), header) : kp::alphaMode(kp::Op(op), header);
        QCOMPARE(m.caption, caption);
        QCOMPARE(m.status, status);
        QCOMPARE(m.masked, masked);

        // The sentinel value shows whether a cancelled call wrote to the caller's string.
        QString out = "kept";
        Seen s;
        // A generic lambda, so one body drives either singleton. The final return is reached only
        // for an op outside the three cases, and QVERIFY(!ok) would then fail.
        auto drive = [&](auto& f) {
            dlgtest::whenShown(&f, [&] {
                s = seen(f);
                f.cmdExit->click();
            });
            switch (kp::Op(op)) {
                case kp::Op::ShowInput:
                    return f.ShowInput(out);
                case kp::Op::ShowInput2:
                    return f.ShowInput2(out, header);
                case kp::Op::EnterPWD:
                    return f.EnterPWD(out);
            }
            return true;
        };
        const bool ok = numeric ? drive(frmNumKey::instance()) : drive(frmANumKey::instance());
        QVERIFY(!ok);
        QCOMPARE(out, QStringLiteral("kept"));
        QCOMPARE(s.caption, caption);
        QCOMPARE(s.status, status);
        QCOMPARE(s.masked, masked);
        // The text is empty because no default was passed and exit is clicked before anything is
        // typed.
        QCOMPARE(s.text, QString());
    }

    void alphaKeys() {
        frmANumKey& f = frmANumKey::instance();
        QString out;
        dlgtest::whenShown(&f, [&] {
            // The default argument "X1" appears as the starting text, and each key appends to it.
            QCOMPARE(f.txtDisp->text(), QStringLiteral("X1"));
            f.key("A")->click();
            f.txtDisp->setCursorPosition(0);  // a caret inside the text changes nothing
            f.key("00")->click();
            f.key("7")->click();
            f.key("-")->click();
            QCOMPARE(f.txtDisp->text(), QStringLiteral("X1A007-"));
            // The delete key clears the whole text, while back removes one character. "AB1"
            // becomes "AB" below.
            f.cmdDel->click();
            f.cmdBack->click();  // on an empty text: stays empty
            QCOMPARE(f.txtDisp->text(), QString());
            for (const char* k : {"A", "B", "1"}) f.key(k)->click();
            f.cmdBack->click();
            QCOMPARE(f.txtDisp->text(), QStringLiteral("AB"));
            dlgtest::key(&f, Qt::Key_Escape);  // Esc does nothing
            QVERIFY(f.isVisible());
            dlgtest::key(&f, Qt::Key_C, "c");  // the keyboard types into the box, small letters too
            dlgtest::key(&f, Qt::Key_Return);  // Enter confirms like the confirm key
        });
        // Expected result: "AB" from the keys plus the keyboard "c", confirmed by Enter.
        QVERIFY(f.ShowInput(out, "X1"));
        QCOMPARE(out, QStringLiteral("ABc"));
        QCOMPARE(f.txtDisp->text(), QString());  // emptied after returning
    }

    void alphaLeaveAndClose() {
        frmANumKey& f = frmANumKey::instance();
        QString out = "before";
        dlgtest::whenShown(&f, [&] {
            f.key("Q")->click();
            f.cmdExit->click();
        });
        // A cancelled password entry leaves the caller's string as it was.
        QVERIFY(!f.EnterPWD(out));
        QCOMPARE(out, QStringLiteral("before"));
        QCOMPARE(f.txtDisp->text(), QString());  // the typed password does not stay
        dlgtest::whenShown(&f, [&] {
            f.key("Q")->click();
            // The close box counts as cancel, just as exit does.
            f.close();
        });
        QVERIFY(!f.ShowInput(out));
        QCOMPARE(out, QStringLiteral("before"));
        // A long text comes back whole.
        dlgtest::whenShown(&f, [&] {
            // Twelve digits, to show that nothing cuts the text short on the way back.
            for (int i = 0; i < 12; ++i) f.key("9")->click();
            f.cmdEnter->click();
        });
        QVERIFY(f.ShowInput(out));
        QCOMPARE(out, QString(12, '9'));
    }

    void fastKeys() {
        frmANumKey& a = frmANumKey::instance();
        QString out;
        // "AB12", then backspace removes the "2", "3" is added and CR confirms, which gives
        // "AB13".
        dlgtest::whenShown(&a, [&] { postKeys(a.txtDisp, "AB12\b3\r"); });
        QVERIFY(a.ShowInput(out));
        QCOMPARE(out, QStringLiteral("AB13"));
        frmNumKey& n = frmNumKey::instance();
        // The numeric pad ignores the "x". "123.4" loses its "4" to the backspace, and the "5"
        // then makes "123.5".
        dlgtest::whenShown(&n, [&] { postKeys(n.focusWidget() ? n.focusWidget() : &n, "12x3.4\b5\r"); });
        QVERIFY(n.ShowInput(out));
        QCOMPARE(out, QStringLiteral("123.5"));
    }

    void numericKeys() {
        frmNumKey& f = frmNumKey::instance();
        QString out = "before";
        dlgtest::whenShown(&f, [&] {
            // "1", "00", ".", "5" join into "100.5"; the key for a double zero adds two
            // characters.
            for (const char* k : {"1", "00", ".", "5"}) f.key(k)->click();
            QCOMPARE(f.txtDisp->text(), QStringLiteral("100.5"));
            f.key(".")->click();
            f.key(".")->click();
            QCOMPARE(f.txtDisp->text(), QStringLiteral("100.5.."));  // no check refuses a second point
            // The Delete key clears everything, like the on-screen delete. Backspace on an empty
            // text keeps it empty, and the letter is refused.
            dlgtest::key(&f, Qt::Key_Delete);
            QCOMPARE(f.txtDisp->text(), QString());
            dlgtest::key(&f, Qt::Key_Backspace, "\b");
            dlgtest::key(&f, Qt::Key_A, "a");
            QCOMPARE(f.txtDisp->text(), QString());
            dlgtest::key(&f, Qt::Key_7, "7");
            QCOMPARE(f.txtDisp->text(), QStringLiteral("7"));
            dlgtest::key(&f, Qt::Key_Escape);
        });
        QVERIFY(!f.ShowInput(out));
        QCOMPARE(out, QStringLiteral("before"));
        // After an on-screen digit the focus stands on the confirm key: Enter or Space confirms.
        for (Qt::Key k : {Qt::Key_Return, Qt::Key_Space}) {
            dlgtest::whenShown(&f, [&] {
                f.key("4")->click();
                QCOMPARE(f.focusWidget(), f.cmdEnter);
                // Space is sent with its text so that the focused confirm button takes it as a
                // press.
                dlgtest::key(&f, k, k == Qt::Key_Space ? " " : QString());
            });
            QVERIFY(f.EnterPWD(out));
            QCOMPARE(out, QStringLiteral("4"));
        }
        QCOMPARE(f.txtDisp->text(), QString());
    }

    void badDefault() {
        QString out = "x";
        const size_t boxes = ui.boxes.size();
        // A list cannot be shown as a starting text. The call then returns false at once without
        // showing the dialog, leaves out unchanged and raises exactly one error box that names the
        // routine.
        QVERIFY(!frmANumKey::instance().ShowInput(out, QVariant::fromValue(QVariantList{1, 2})));
        QCOMPARE(out, QStringLiteral("x"));
        QVERIFY(!frmANumKey::instance().isVisible());
        QCOMPARE(ui.boxes.size(), boxes + 1);
        QVERIFY(ui.boxes.back().text.contains("frmANumKey_ShowInput"));
    }

    // A call made while the dialog is already showing returns false straight away. It neither
    // writes inner nor replaces the "8" already typed, and the outer call then confirms "8".
    void askedAgainWhileShowing() {
        frmNumKey& f = frmNumKey::instance();
        QString out, inner = "inner";
        bool innerResult = true;
        dlgtest::whenShown(&f, [&] {
            f.key("8")->click();
            innerResult = f.ShowInput(inner, "1");
            QCOMPARE(f.txtDisp->text(), QStringLiteral("8"));
            f.cmdEnter->click();
        });
        QVERIFY(f.ShowInput(out));
        QVERIFY(!innerResult);
        QCOMPARE(inner, QStringLiteral("inner"));
        QCOMPARE(out, QStringLiteral("8"));
    }
};

QTEST_MAIN(TestKeypads)
#include "tst_keypads.moc"
