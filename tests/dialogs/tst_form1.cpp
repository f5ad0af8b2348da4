/*
 * Checks the live-video settings and the start/stop cycle of Form1. initTestCase points basBase at
 * an INI in a temporary folder and writes the server, the user and a scrambled password into it.
 * Both slots depend on that setup: settingsFromIni reads the INI directly, and Form1 shows the
 * same server and a password.
 */
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "base/basBase.h"
#include "dialogs/Form1.h"
#include "platform/LiveVideo.h"
#include "platform/doubles/ScriptedUi.h"

using dialogs::Form1;

class TestForm1 : public QObject {
    Q_OBJECT
    platform::ScriptedUi ui;
    // The temporary folder belongs to the test object, so the INI written in initTestCase is still
    // there for every later slot.
    QTemporaryDir dir;

  private slots:
    void initTestCase() {
        platform::setUi(&ui);
        basBase::gsIniFile = dir.filePath("HX60KW.ini");
        basBase::gsScrambleKey = "Kq7#x2";
        basBase::WriteINI(basBase::gsIniFile, "PARAM", "LiveAVServer", "192.168.1.20");
        basBase::WriteINI(basBase::gsIniFile, "PARAM", "LiveAVUser", "admin00001");
        // The password is stored only in scrambled form, made with the key set two lines above;
        // reading it back needs that same key in gsScrambleKey.
        basBase::WriteINI(basBase::gsIniFile, "PARAM", "LiveAVPwd", *basBase::EncryptHex("x9z"));
    }

    void settingsFromIni() {
        const dialogs::LiveVideoSettings s = dialogs::LiveVideoSettings::fromIni(basBase::gsIniFile);
        QCOMPARE(s.server, QStringLiteral("192.168.1.20"));
        QCOMPARE(s.user, QStringLiteral("admin00001"));
        QCOMPARE(s.password, QStringLiteral("x9z"));
        basBase::gsScrambleKey.clear();  // no key: no password rather than a wrong one
        QCOMPARE(dialogs::LiveVideoSettings::fromIni(basBase::gsIniFile).password, QString());
        // Put the key back, or the Form1 built in cycle would find no password and hasPassword
        // would fail.
        basBase::gsScrambleKey = "Kq7#x2";
    }

    // Start 5 s, stop 3 s, start again ...; the cycle ends when the window closes.
    void cycle() {
        Form1 f;
        f.show();
        QCOMPARE(f.LiveAV1->server(), QStringLiteral("192.168.1.20"));
        QVERIFY(f.LiveAV1->hasPassword());
        QCOMPARE(f.Label1->text(), QStringLiteral("Label1"));
        f.Command2->click();
        QCOMPARE(f.Label1->text(), QStringLiteral("LiveAV1.Start"));
        QVERIFY(f.LiveAV1->isRunning());
        QVERIFY(f.Timer1.isActive());
        QCOMPARE(f.Timer1.interval(), 5000);
        f.Command2->click();  // a second click starts no second cycle
        QVERIFY(f.LiveAV1->isRunning());
        // The timer handler is called directly rather than waited for. Each tick flips the state:
        // a running player is stopped and the next wait becomes 3000 ms; a stopped one is started
        // and the wait becomes 5000 ms.
        f.Timer1_Timer();
        QVERIFY(!f.LiveAV1->isRunning());
        QCOMPARE(f.Timer1.interval(), 3000);
        // Stopping leaves the label as it was; only the start call sets it.
        QCOMPARE(f.Label1->text(), QStringLiteral("LiveAV1.Start"));
        f.Timer1_Timer();
        QVERIFY(f.LiveAV1->isRunning());
        QCOMPARE(f.Timer1.interval(), 5000);
        // Closing the window has to end the whole cycle: the timer is stopped, the player is
        // stopped and cycling() is false.
        f.close();
        QVERIFY(!f.Timer1.isActive());
        QVERIFY(!f.LiveAV1->isRunning());
        QVERIFY(!f.cycling());
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
