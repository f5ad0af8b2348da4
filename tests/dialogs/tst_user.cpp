/*
 * Exercises the user-entry dialog through ShowInput, whose mode letter picks the caption, which
 * rows show and whether the code and name are locked. A callback that runs once the dialog is
 * shown types and clicks like a user. ShowInput then either returns true and writes the edited
 * code, name and password back into its reference arguments, or returns false and clears all three
 * on cancel or close. Other tests cover the 20-character limit, the refusal of the frame end mark
 * and how Enter moves the focus through the shown boxes.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "DialogTest.h"
#include "dialogs/fmUser.h"
#include "platform/doubles/ScriptedUi.h"

using dialogs::fmUser;

class TestUser : public QObject {
    Q_OBJECT
    platform::ScriptedUi ui;

  private slots:
    // Refusal messages go to the double, where they are read back from ui.boxes.
    void initTestCase() { platform::setUi(&ui); }

    void modes_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("pwdRow");
        QTest::addColumn<bool>("locked");
        QTest::addColumn<QString>("shownCode");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("backCode");  // after typing "9" into every editable box and 確認
        QTest::addColumn<QString>("backName");
        QTest::addColumn<QString>("backPwd");
        // A starts empty and editable, so each box ends as just "9"; in A, U and D the password
        // comes back empty even though it went in as "old".
        QTest::newRow("A") << "A"
                           << "新增作業人員" << false << false << ""
                           << ""
                           << "9"
                           << "9"
                           << "";
        QTest::newRow("U") << "U"
                           << "修改作業人員" << false << false << "S01"
                           << "王小明"
                           << "S019"
                           << "王小明9"
                           << "";
        // P shows only an empty password row; it returns the code unchanged with the typed
        // password, and the name comes back empty.
        QTest::newRow("P") << "P"
                           << "設定密碼" << true << false << "S01"
                           << ""
                           << "S01"
                           << ""
                           << "9";
        QTest::newRow("D") << "D"
                           << "刪除作業人員" << false << true << "S01"
                           << "王小明"
                           << "S01"
                           << "王小明"
                           << "";
        // Lowercase a and p do not act as A and P: they get the locked deletion view, caption
        // included.
        QTest::newRow("a: deletion view") << "a"
                                          << "刪除作業人員" << false << true << "S01"
                                          << "王小明"
                                          << "S01"
                                          << "王小明"
                                          << "";
        QTest::newRow("p: deletion view") << "p"
                                          << "刪除作業人員" << false << true << "S01"
                                          << "王小明"
                                          << "S01"
                                          << "王小明"
                                          << "";
    }
    void modes() {
        QFETCH(QString, mode);
        QFETCH(QString, caption);
        QFETCH(bool, pwdRow);
        QFETCH(bool, locked);
        QFETCH(QString, shownCode);
        QFETCH(QString, shownName);
        QFETCH(QString, backCode);
        QFETCH(QString, backName);
        QFETCH(QString, backPwd);
        fmUser& f = fmUser::instance();
        // These start values show whether a mode loads, edits or clears what it was given.
        QString id = "S01", name = "王小明", pwd = "old";
        QString seenCaption, seenCode, seenName;
        bool seenPwdRow = false, seenNameRow = false, seenLocked = false;
        dlgtest::whenShown(&f, [&] {
            seenCaption = f.windowTitle();
            seenCode = f.txtUserID->text();
            seenName = f.txtUserName->text();
            // Visibility is read while the dialog is shown, so it reflects the mode's layout; the
            // name row is expected exactly when the password row is not.
            seenPwdRow = f.txtPWD->isVisible() && f.lblPWD->isVisible();
            seenNameRow = f.txtUserName->isVisible() && f.txtUserID->isVisible();
            seenLocked = f.txtUserID->isReadOnly() && f.txtUserName->isReadOnly();
            for (QLineEdit* e : {f.txtUserID, f.txtUserName, f.txtPWD})
                if (e->isVisible() && !e->isReadOnly()) e->setText(e->text() + "9");
            f.cmdOK->click();
        });
        // The callback runs inside ShowInput, so the seen values are set by the time it returns.
        QVERIFY(f.ShowInput(mode, id, name, pwd));
        QCOMPARE(seenCaption, caption);
        QCOMPARE(seenPwdRow, pwdRow);
        QCOMPARE(seenNameRow, !pwdRow);
        QCOMPARE(seenLocked, locked);
        QCOMPARE(seenCode, shownCode);  // P keeps the code in the hidden box
        QCOMPARE(seenName, shownName);
        QCOMPARE(id, backCode);
        QCOMPARE(name, backName);
        QCOMPARE(pwd, backPwd);
    }

    void cancelAndClose() {
        fmUser& f = fmUser::instance();
        // Both the 取消 button and closing the window count as a cancel.
        for (bool closeBox : {false, true}) {
            QString id = "S01", name = "王", pwd = "p";
            // The (void) cast gives both branches of the conditional the same void type, since
            // close returns bool.
            dlgtest::whenShown(&f, [&] { closeBox ? (void)f.close() : f.cmdCancel->click(); });
            QVERIFY(!f.ShowInput("U", id, name, pwd));
            // A cancel clears all three arguments instead of leaving their start values.
            QCOMPARE(id, QString());
            QCOMPARE(name, QString());
            QCOMPARE(pwd, QString());
        }
    }

    void limit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        // The limit counts characters: twenty Chinese characters fit just as twenty ASCII ones do.
        QTest::newRow("20") << QString(20, 'x') << true;
        QTest::newRow("21") << QString(21, 'x') << false;
        QTest::newRow("20 Chinese") << QString(20, QChar(0x738B)) << true;
        QTest::newRow("21 Chinese") << QString(21, QChar(0x738B)) << false;
        // Twenty-five blanks fit although that is over 20, so blank-only text is not held to the
        // length; empty text also fits.
        QTest::newRow("blanks only") << QString(25, ' ') << true;
        QTest::newRow("empty") << QString() << true;
    }
    void limit() {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        QCOMPARE(dialogs::fitsUserText(text), fits);
    }

    // A code over 20 characters stops the click on 取消 and keeps the focus in the box; the name
    // box refuses Enter's move the same way.
    void refusedLeave() {
        fmUser& f = fmUser::instance();
        QString id, name, pwd;
        QStringList messages;
        bool openAfterCancel = false, openAfterEnter = false;
        QWidget* focusAfterEnter = nullptr;
        dlgtest::whenShown(&f, [&] {
            const size_t before = ui.boxes.size();
            f.txtUserID->setFocus();
            f.txtUserID->setText(QString(21, 'x'));
            // A mouse click moves the focus as a user's would; the overlong code refuses that
            // move, and the dialog stays open.
            QTest::mouseClick(f.cmdCancel, Qt::LeftButton);
            openAfterCancel = f.isVisible();
            f.txtUserID->setText(QString(20, 'x'));
            dlgtest::key(&f, Qt::Key_Return);
            // Lets the queued focus change and any refusal run before the state is read.
            QCoreApplication::processEvents();
            f.txtUserName->setText(QString(21, QChar(0x738B)));
            dlgtest::key(&f, Qt::Key_Return);
            QCoreApplication::processEvents();
            focusAfterEnter = f.focusWidget();
            openAfterEnter = f.isVisible();
            // Only messages raised during this callback are collected, since the double also keeps
            // earlier ones.
            for (size_t i = before; i < ui.boxes.size(); ++i) messages << ui.boxes[i].text;
            f.txtUserName->setText("王小明");
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        });
        QVERIFY(f.ShowInput("A", id, name, pwd));
        QVERIFY(openAfterCancel);
        QVERIFY(openAfterEnter);
        QCOMPARE(focusAfterEnter, f.txtUserName);
        QCOMPARE(messages, (QStringList{"作業人員代碼不可超過20個字", "作業人員姓名不可超過20個字"}));
        // A code of exactly 20 characters is accepted and returned.
        QCOMPARE(id, QString(20, 'x'));
        QCOMPARE(name, QStringLiteral("王小明"));
    }

    // A code or name holding Chr(3), the end mark of the store link's frames, is refused like one
    // that is too long: a message, the focus kept, 確認 not taken; the corrected text goes through.
    void endMarkRefused() {
        fmUser& f = fmUser::instance();
        QString id, name, pwd;
        QStringList messages;
        QList<bool> stayedOpen;
        QList<QWidget*> focusAfter;
        dlgtest::whenShown(&f, [&] {
            const size_t before = ui.boxes.size();
            for (QLineEdit* box : {f.txtUserID, f.txtUserName}) {
                box->setFocus();
                // At 17 characters the text is under the limit, so only the end mark can cause the
                // refusal.
                box->setText(QStringLiteral("王") + QChar(3) + "HX60SERVER04DEL");  // 17 characters
                QTest::mouseClick(f.cmdOK, Qt::LeftButton);
                QCoreApplication::processEvents();
                stayedOpen << f.isVisible();
                focusAfter << f.focusWidget();
                // Each box is corrected before the next is tried, so the second refusal comes from
                // the name alone.
                box->setText(box == f.txtUserID ? "S01" : "王小明");
            }
            for (size_t i = before; i < ui.boxes.size(); ++i) messages << ui.boxes[i].text;
            QTest::mouseClick(f.cmdOK, Qt::LeftButton);
        });
        QVERIFY(f.ShowInput("A", id, name, pwd));
        QCOMPARE(stayedOpen, (QList<bool>{true, true}));
        QCOMPARE(focusAfter, (QList<QWidget*>{f.txtUserID, f.txtUserName}));
        QCOMPARE(messages, (QStringList{"作業人員代碼含有不可使用的字元", "作業人員姓名含有不可使用的字元"}));
        QCOMPARE(id, QString("S01"));
        QCOMPARE(name, QStringLiteral("王小明"));
    }

    // Enter moves through the shown boxes, skipping hidden ones; Enter on 確認 presses it.
    void enterMoves_data() {
        QTest::addColumn<QString>("mode");
        QTest::newRow("A: code, name, OK") << "A";
        QTest::newRow("P: password, OK") << "P";
    }
    void enterMoves() {
        QFETCH(QString, mode);
        fmUser& f = fmUser::instance();
        QString id = "S01", name = "n", pwd;
        QList<QWidget*> path;
        dlgtest::whenShown(&f, [&] {
            path << f.focusWidget();
            // At most three presses are made; the loop stops once Enter on 確認 has closed the
            // dialog.
            for (int i = 0; i < 3 && f.isVisible(); ++i) {
                QLineEdit* e = qobject_cast<QLineEdit*>(f.focusWidget());
                if (e) e->setText("7");
                dlgtest::key(&f, Qt::Key_Return);
                QCoreApplication::processEvents();
                // Focus is recorded only while the dialog is still open, so the final press on 確認
                // adds nothing to the path.
                if (f.isVisible()) path << f.focusWidget();
            }
        });
        QVERIFY(f.ShowInput(mode, id, name, pwd));
        if (mode == "A") {
            QCOMPARE(path, (QList<QWidget*>{f.txtUserID, f.txtUserName, f.cmdOK}));
            // In A both typed 7s come back, and the password stays empty.
            QCOMPARE(id + name + pwd, QStringLiteral("77"));
        } else {
            QCOMPARE(path, (QList<QWidget*>{f.txtPWD, f.cmdOK}));
            QCOMPARE(pwd, QStringLiteral("7"));
            // In P the focus starts in the password box, and the code comes back unchanged.
            QCOMPARE(id, QStringLiteral("S01"));
        }
        // The password box is empty after ShowInput returns, so no typed password is left in the
        // shared dialog for its next show.
        QCOMPARE(f.txtPWD->text(), QString());
    }
};

QTEST_MAIN(TestUser)
#include "tst_user.moc"
