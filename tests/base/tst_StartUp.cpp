// The start-up's main path from a program folder of its own: the working folder, the settings
// read from the file named after the program, the operating date and the main form shown.
#include <QtTest>

#include <QDir>
#include <QWidget>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/bmKWEN.h"
#include "base/fdHX6.h"
#include "platform/AnsiCodec.h"
#include "platform/StatusPanel.h"
#include "support/BaseFixture.h"

class tst_StartUp : public QObject {
    Q_OBJECT
    QString m_cwd;

  private slots:
    void initTestCase() { m_cwd = QDir::currentPath(); }
    void cleanup() {
        QDir::setCurrent(m_cwd);
        delete basBase::gfrmMain;
        basBase::gfrmMain = nullptr;
    }

    void startsFromTheProgramFolder() {
        testsupport::ProgramFolder pf;
        pf.ui.clock = QDateTime(QDate(2025, 3, 5), QTime(23, 59, 59));
        pf.writeFile("HX60KW.INI",
                     "[PARAM]\r\nCustName=" + platform::AnsiCodec::encode(QString::fromUtf8("栗霧餐飲")) +
                         "\r\nAmtFmt=#,##0.0\r\nScrambleKey=K3y!z9\r\n");
        QWidget* made = nullptr;
        QVERIFY(bmKWEN::StartUp(pf.path("HX60KW"), [&] { return made = new QWidget; }));
        QCOMPARE(QDir::currentPath(), QDir(pf.dir.path()).canonicalPath());
        QCOMPARE(basBase::gsAppTitle, QString("HX60KW"));
        QCOMPARE(basBase::gsIniFile, pf.path("HX60KW.INI"));
        QCOMPARE(basBase::gsLogFile, pf.path("HX60KW.LOG"));
        QCOMPARE(basBase::gsCustName, QString::fromUtf8("栗霧餐飲"));
        QCOMPARE(basBase::gsAmtFmt, QString("#,##0.0"));
        QVERIFY(basBase::ScrambleKeyReady());
        QCOMPARE(fdHX6::settings().gsOPDate, QString("2025/03/05"));
        QCOMPARE(basBase::gfrmMain, made);
        QVERIFY(made->isVisible());
        QVERIFY(pf.ui.boxes.empty());
    }

    // The window's first picture comes first: the local database is opened, and the work left for
    // after the show runs with the shown form, at the turn of the event loop after the window's
    // first paint.
    void localDatabaseAfterTheFirstPicture() {
        testsupport::ProgramFolder pf;
        pf.writeFile("HX60KW.INI", "[PARAM]\r\nScrambleKey=K3y!z9\r\n");
        basADODB::CloseLocalDB();
        struct Window : QWidget {
            int paints = 0;
            void paintEvent(QPaintEvent*) override { ++paints; }
        };
        Window* made = nullptr;
        QWidget* after = nullptr;
        int paintsWhenAfter = 0;
        bool openWhenAfter = false;
        QVERIFY(bmKWEN::StartUp(
            pf.path("HX60KW"), [&] { return made = new Window; },
            [&](QWidget* shown) {
                after = shown;
                paintsWhenAfter = made->paints;
                openWhenAfter = basADODB::gCNT.IsOpen();
            }));
        QVERIFY(made->isVisible());
        QVERIFY(!basADODB::gCNT.IsOpen() && !after);
        QTRY_VERIFY(after);
        QCOMPARE(after, basBase::gfrmMain);
        QCOMPARE(paintsWhenAfter, 1);
        QVERIFY(openWhenAfter);
        QVERIFY(QFile::exists(pf.path("HX60KW.db")));
        basADODB::CloseLocalDB();
    }

    // A first start that makes an index over many rows holds the window for a while: the main
    // form's status line says so before, and is cleared after.
    void aLongFirstOpenIsSaidOnTheStatusLine() {
        testsupport::ProgramFolder pf;
        pf.writeFile("HX60KW.INI", "[PARAM]\r\nScrambleKey=K3y!z9\r\n");
        basADODB::CloseLocalDB();
        QVERIFY(basADODB::OpenLocalDB("", "", pf.dir.path()));
        basADODB::Exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO INVOICE (RNo, InvNo, POSID) SELECT i, 'AA' || i, 'WS01' FROM n",
            {basADODB::kLongIndexRows});
        basADODB::Exec("DROP INDEX IX_INVOICE_10");
        basADODB::CloseLocalDB();
        QStringList captions;
        QVERIFY(bmKWEN::StartUp(pf.path("HX60KW"), [&] {
            auto* w = new QWidget;
            auto* elaMsg = new platform::StatusPanel(w);
            elaMsg->setObjectName("elaMsg");
            QObject::connect(elaMsg, &platform::StatusPanel::CaptionChanged,
                             [&](const QString& text) { captions << text; });
            return w;
        }));
        QTRY_VERIFY(basADODB::gCNT.IsOpen());
        QCOMPARE(captions.size(), 2);
        QVERIFY2(captions[0].contains("100,000"), qPrintable(captions[0]));
        QCOMPARE(captions[1], QString());
        basADODB::CloseLocalDB();
    }

    // A main form that cannot be made: the error is reported under sub_Main, in the ERR file of
    // the program folder, and no form is shown.
    void mainFormFails() {
        testsupport::ProgramFolder pf;
        pf.ui.clock = QDateTime(QDate(2025, 1, 8), QTime(9, 0));
        QVERIFY(!bmKWEN::StartUp(pf.path("HX60KW"),
                                 []() -> QWidget* { throw RunError(7, QStringLiteral("Out of memory")); }));
        QCOMPARE(fdHX6::settings().gsOPDate, QString("2025/01/08"));
        QCOMPARE(pf.ui.boxes.size(), size_t(1));
        QVERIFY(pf.ui.boxes[0].text.contains("sub_Main"));
        QVERIFY(pf.errText().contains("Out of memory"));
    }
};

QTEST_MAIN(tst_StartUp)
#include "tst_StartUp.moc"
