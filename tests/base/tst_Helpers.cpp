/*
 * Qt test cases for the basBase helpers: where a form is placed on the primary screen, how clear,
 * view and edit modes treat child widgets picked by object name, which focus move a key code
 * gives, how Wait sums sleep time, what ShellWait returns, path checks and trailing separators,
 * and port readiness through PortSink's device table. Each slot builds its own widgets, temporary
 * directory or scripted UI. A scripted UI is installed with platform::setUi before any helper that
 * must report to it is called.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QScreen>
#include <QtTest>

#include "base/basBase.h"
#include "platform/PortSink.h"
#include "platform/Twips.h"
#include "support/BaseFixture.h"

using namespace basBase;

class tst_Helpers : public QObject {
    Q_OBJECT
  private slots:
    void placement() {
        QWidget form;
        const QRect s = QGuiApplication::primaryScreen()->geometry();
        // The form fills the screen height less 375 twips, and the first check expects it at the
        // screen's top edge.
        form.resize(300, s.height() - platform::twipsToPx(375));
        CenterForm(&form);
        QCOMPARE(form.y(), s.y());
        // Centring across: on a screen 1920 wide the expected x is s.x() + (1920 - 300) / 2 =
        // s.x() + 810.
        QCOMPARE(form.x(), s.x() + (s.width() - 300) / 2);
        form.resize(300, 200);
        PlaceBottomRight(&form);
        QCOMPARE(form.x() + 300, s.x() + s.width());
        // Bottom-right placement leaves a gap of 375 twips between the form's bottom and the
        // screen's bottom, and none on the right.
        QCOMPARE(form.y() + 200 + platform::twipsToPx(375), s.y() + s.height());
    }

    void modes() {
        QWidget form;
        auto* txtName = new QLineEdit(&form);
        txtName->setObjectName("txtName");
        auto* TxtOther = new QLineEdit(&form);
        TxtOther->setObjectName("TxtOther");
        auto* txtNoTab = new QLineEdit(&form);
        txtNoTab->setObjectName("txtNoTab");
        txtNoTab->setFocusPolicy(Qt::NoFocus);
        auto* txtClickOnly = new QLineEdit(&form);  // clickable, but Tab passes over it
        txtClickOnly->setObjectName("txtClickOnly");
        txtClickOnly->setFocusPolicy(Qt::ClickFocus);
        auto* chkA = new QCheckBox(&form);
        chkA->setObjectName("chkA");
        txtName->setText("a");
        TxtOther->setText("b");
        ClearInputs(&form);
        QCOMPARE(txtName->text(), QString());
        QCOMPARE(TxtOther->text(), QString("b"));  // the prefix is compared in lower case exactly
        // View mode makes the matching line edit read-only, leaves TxtOther alone, and disables
        // the check box.
        SetViewMode(&form);
        QVERIFY(txtName->isReadOnly());
        QVERIFY(!TxtOther->isReadOnly());
        QVERIFY(!chkA->isEnabled());
        SetEditMode(&form);
        QVERIFY(!txtName->isReadOnly());
        // Edit mode keeps read-only any box that Tab cannot reach, whether it has no focus at all
        // or click focus only.
        QVERIFY(txtNoTab->isReadOnly());
        QVERIFY(txtClickOnly->isReadOnly());
        // Editable boxes get a pale yellow base and the boxes left read-only get grey.
        QCOMPARE(txtName->palette().color(QPalette::Base), QColor(255, 255, 192));
        QCOMPARE(txtNoTab->palette().color(QPalette::Base), QColor(224, 224, 224));
        QVERIFY(!chkA->isEnabled());  // edit mode does not enable check boxes again
    }

    void keyToTab_data() {
        QTest::addColumn<int>("keyCode");
        QTest::addColumn<int>("focusAfter");  // index of the box that has the focus afterwards
        // Enter and Down move forward from box 1 to box 2, Up moves back to box 0, and Tab and
        // Left leave the focus where it was.
        QTest::newRow("Enter") << 13 << 2;
        QTest::newRow("Down") << 40 << 2;
        QTest::newRow("Up") << 38 << 0;
        QTest::newRow("Tab") << 9 << 1;
        QTest::newRow("Left") << 37 << 1;
    }
    void keyToTab() {
        QFETCH(int, keyCode);
        QFETCH(int, focusAfter);
        QWidget form;
        QLineEdit* boxes[3];
        for (QLineEdit*& b : boxes) b = new QLineEdit(&form);
        for (int i = 0; i < 2; ++i) QWidget::setTabOrder(boxes[i], boxes[i + 1]);
        form.show();
        form.activateWindow();
        // The window must be active before setFocus can give focus to one of its boxes.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // The focus starts on the middle box so that a move either way can be seen.
        boxes[1]->setFocus();
        QTRY_VERIFY(boxes[1]->hasFocus());
        KeyToTab(keyCode);
        // Events are processed before the check so that any queued focus change has taken effect.
        QCoreApplication::processEvents();
        QVERIFY(boxes[focusAfter]->hasFocus());
    }

    void waitSleepsWholeMilliseconds() {
        platform::ScriptedUi ui;
        platform::setUi(&ui);
        Wait(0.1f);
        Wait(0.5f);
        // 0.1 s and 0.5 s become 100 and 500 whole milliseconds, which add up to the 600 recorded
        // by the scripted UI.
        QCOMPARE(ui.sleptMs, 600);
    }

    void shellWait() {
        platform::ScriptedUi ui;
        platform::setUi(&ui);
        // A program that cannot be started gives a negative result, and a program that exits gives
        // its exit code.
        QVERIFY(ShellWait("no-such-program-here", {}) < 0);
        QCOMPARE(ShellWait("true", {}), 0);
        QCOMPARE(ShellWait("sh", {"-c", "exit 3"}), 3);
        // an argument is never a command line
        QCOMPARE(ShellWait("test", {"a; exit 5", "=", "a; exit 5"}), 0);
        // a program killed by a signal is not a success
        QVERIFY(ShellWait("sh", {"-c", "kill -9 $$"}) < 0);
    }

    void files() {
        QTemporaryDir d;
        const QString f = d.filePath("a.txt");
        QFile(f).open(QIODevice::WriteOnly);
        QVERIFY(IsFile(f));
        QVERIFY(!IsDirectory(f));
        QVERIFY(IsDirectory(d.path()));
        QVERIFY(!IsFile(d.path()));
        QVERIFY(!IsFile(d.filePath("missing")));
        QVERIFY(!IsDirectory(d.filePath("missing")));
        QCOMPARE(AddTrailingSep("C:\\DAT", "\\"), QString("C:\\DAT\\"));
        QCOMPARE(AddTrailingSep("C:\\DAT\\", "\\"), QString("C:\\DAT\\"));
        // An empty path stays empty rather than becoming a bare separator.
        QCOMPARE(AddTrailingSep("", "\\"), QString());
        QCOMPARE(AddTrailingSep("a/", "//"), QString("a///"));  // only a last character equal to it
    }

    void portReady() {
        QTemporaryDir d;
        // The current folder is the temporary one, so a port name taken as a file name would show
        // up there.
        QDir::setCurrent(d.path());
        platform::PortSink::clearDevices();
        platform::PortSink::setDevice("LPT1", "/dev/null");
        platform::PortSink::setDevice("COM2", d.filePath("missing-device"));
        // The port name is matched without regard to case.
        QVERIFY(IsPortReady("lpt1"));
        QVERIFY(!IsPortReady("COM2"));  // a missing device is not created
        QVERIFY(!QFile::exists(d.filePath("missing-device")));
        // A name with no entry in the device table is not ready.
        QVERIFY(!IsPortReady("PRN"));
        QVERIFY(!IsPortReady("COMX.TXT"));
        QVERIFY(!QFile::exists(d.filePath("COMX.TXT")));
        // A mapped name followed by a path does not count as that port.
        QVERIFY(!IsPortReady("LPT1/../../etc/passwd"));
        // Names with no entry of their own fall back to a numbered device one below the port's
        // number: COM3 gives ttyS2 and LPT2 gives lp1.
        QCOMPARE(platform::PortSink::devicePath("com3"), QString("/dev/ttyS2"));
        QCOMPARE(platform::PortSink::devicePath("LPT2"), QString("/dev/lp1"));
        // The device table is emptied again so that it does not carry over into other tests.
        platform::PortSink::clearDevices();
    }
};

QTEST_MAIN(tst_Helpers)
#include "tst_Helpers.moc"
