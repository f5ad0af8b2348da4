// The main form's store link against the store simulator: login, requests, refusals and every
// fault the simulator injects.
#include <QtTest>

#include <QPlainTextEdit>
#include <optional>
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/AnsiCodec.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/HostNames.h"
#include "support/Shots.h"
#include "support/StoreSim.h"

using namespace basSOCKET;
using storesim::Faults;

namespace {
const QString kPwd = QStringLiteral("Pw-7731x");  // must never reach LOG or ERR
const QString kBig5Sql = QStringLiteral("SELECT ID, Name FROM T WHERE Name <> '外帶' ORDER BY ID");

enum Store { Sql1 = 0, Jet = 1, Refusing = 2 };

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
}  // namespace

class tst_link : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    platform::ScriptedUi m_ui;
    storesim::StoreSimulator m_sim;
    fmKWEN* f = nullptr;

    void choose(int store) { f->fgIP->setRow(store + 1); }
    bool login(int store) {
        choose(store);
        f->cmdConnect_Click();
        gsReplyStatus.clear();
        return f->WaitLogin(70);
    }
    bool select(const QString& sql, platform::Grid* g, bool withHeader = false) {
        return SelectData(f->fvAPID.toString(), sql, g, f->Winsock1, withHeader, "00");
    }
    bool lampsAre(bool wait, bool go, bool error) {
        return !f->shpWait->isHidden() == wait && !f->shpGo->isHidden() == go &&
               !f->shpError->isHidden() == error;
    }

    // 連線 gave up on a login: the status line's text (the store, its address and why) is a LOG
    // line and the text of one ERR record under the button's log name.
    void verifyGiveUpRecorded(const QString& caption) {
        const QString log = platform::AnsiCodec::decode(readAll(basBase::gsLogFile));
        QCOMPARE(log.count(" => " + caption + "\r\n"), 1);
        const QString err = platform::AnsiCodec::decode(readAll(basBase::gsErrFile));
        QCOMPARE(err.count("處理程序: (fmHXKW_cmdConnect_Click)"), 1);
        QCOMPARE(err.count("\r\n     " + caption + "\r\n"), 1);
    }

  private slots:
    void initTestCase() {
        platform::setUi(&m_ui);
        SetStepMs(5);
        basBase::gsLogFile = m_dir.filePath("HX60KW.LOG");
        basBase::gsErrFile = m_dir.filePath("HX60KW.ERR");
        basBase::gsIniFile = m_dir.filePath("HX60KW.INI");
        basBase::gsAppTitle = "HX60KW";
        const QStringList setup = {
            "CREATE TABLE T (ID INTEGER, Name TEXT)",
            "INSERT INTO T VALUES (1, '栗霧小館'), (2, '外帶'), (3, '嵐音歡唱')",
        };
        m_sim.addStore({"S01", "", kPwd, "SQL_1", "", setup});
        m_sim.addStore({"S03", "", kPwd, "JET_1", "", setup});
        m_sim.addStore({"S09", "", kPwd, "SQL", "", {}});
        Faults refuse;
        refuse.refuse = true;
        m_sim.setFaults(Refusing, refuse);
        QVERIFY2(m_sim.start(), qPrintable(m_sim.lastError()));
        // Each step ends when the link is quiet (the form's socket neither looking up a name nor
        // connecting); delays are on the clock.
        m_sim.followClock(
            m_ui, [this] { return !f || f->Winsock1->State() != platform::StoreSocket::sckConnecting; });

        f = new fmKWEN;
        f->fvPortNo = QString::number(m_sim.port());
        f->fvAPID = "HX60";
        f->fgIP->setRows(1);
        for (int i = 0; i < m_sim.storeCount(); ++i)
            f->fgIP->AddItem(
                QStringList{QString("S%1").arg(i), m_sim.address(i), kPwd, "", "", ""}.join('\t'));
        giTimeout = 1;  // 10 steps
    }

    void cleanupTestCase() {
        delete f;
        m_sim.stop();
        // No password and no login payload in the LOG or ERR file, whatever the tests did.
        const QByteArray pwd = platform::AnsiCodec::encode(kPwd);
        QVERIFY(!readAll(basBase::gsLogFile).contains(pwd));
        QVERIFY(!readAll(basBase::gsErrFile).contains(pwd));
        QVERIFY(!readAll(basBase::gsLogFile).contains("TCPCNT"));
    }

    void init() {
        for (int i : {Sql1, Jet}) {
            m_sim.setFaults(i, Faults());
            m_sim.clearScripts(i);
            m_sim.clearReceived(i);
        }
        f->fvBusy = false;
        m_ui.boxes.clear();
        giTimeout = 1;
    }

    void cleanup() { f->cmdClose_Click(); }

    void loginAndSelectFramesAreByteExact() {
        QVERIFY(login(Sql1));
        QCOMPARE(f->lblMode->text(), QString("Connected.  "));
        QVERIFY(lampsAre(false, true, false));
        QCOMPARE(f->fvHostIP.toString(), m_sim.address(Sql1));
        QCOMPARE(f->fvDBType.toString(), QString("SQL"));
        QCOMPARE(f->fvDBTypeExt.toString(), QString("1"));
        QCOMPARE(basBase::gsNowFunc, QString("getDate()"));

        platform::Grid g;
        g.setFormatString("ID|Name");
        f->elaMsg->setCaption("old text");
        QVERIFY(select(kBig5Sql, &g));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(1, 1), QString("栗霧小館"));
        QCOMPARE(g.TextMatrix(2, 1), QString("嵐音歡唱"));
        QCOMPARE(f->lblMode->text(), QString("DataRCV"));
        QVERIFY(f->elaMsg->Caption().isEmpty());  // the parser clears the status panel

        const QList<QByteArray> log = m_sim.received(Sql1);
        QCOMPARE(log.size(), 2);
        QCOMPARE(log[0], QByteArray("HX60TCPCNT00") + kPwd.toLatin1() + '\x03');
        QCOMPARE(log[1], QByteArray("HX60SELECT00") + platform::AnsiCodec::encode(kBig5Sql) + '\x03');
    }

    void commonPasswordIsSentWhateverTheRowHolds() {
        basBase::gsScrambleKey = "K3y!Ab";
        basBase::WriteINI(basBase::gsIniFile, "PARAM", "TCP_VNC_PWD", *basBase::Encrypt(kPwd, "K3y!Ab"));
        f->fgIP->setTextMatrix(Sql1 + 1, 2, "row-password");
        const bool ok = login(Sql1);
        const QString common = f->fvLinkPWD.toString();
        basBase::WriteINI(basBase::gsIniFile, "PARAM", "TCP_VNC_PWD", "");
        f->fvLinkPWD = QString();
        f->fgIP->setTextMatrix(Sql1 + 1, 2, kPwd);
        QVERIFY(ok);
        QCOMPARE(common, kPwd);
        QCOMPARE(m_sim.received(Sql1).value(0), QByteArray("HX60TCPCNT00") + kPwd.toLatin1() + '\x03');
    }

    // The common password is read from the settings file at every connect; once the value is
    // emptied or can no longer be descrambled, the old one is dropped and the row's own is sent.
    void commonPasswordFollowsTheSettingsFile_data() {
        QTest::addColumn<QString>("later");  // "": emptied; else the scrambled value stays
        QTest::addColumn<QString>("laterKey");
        QTest::newRow("value emptied") << ""
                                       << "K3y!Ab";
        QTest::newRow("no valid key to descramble it") << "kept"
                                                       << "";
    }
    void commonPasswordFollowsTheSettingsFile() {
        QFETCH(QString, later);
        QFETCH(QString, laterKey);
        const QString ini = basBase::gsIniFile;
        basBase::gsScrambleKey = "K3y!Ab";
        // A common password the store refuses, then taken away: the row's own is sent.
        basBase::WriteINI(ini, "PARAM", "TCP_VNC_PWD", *basBase::Encrypt("stale-common", "K3y!Ab"));
        f->fgIP->setTextMatrix(Sql1 + 1, 2, kPwd);
        const bool stale = login(Sql1);
        f->cmdClose_Click();
        if (later.isEmpty()) basBase::WriteINI(ini, "PARAM", "TCP_VNC_PWD", "");
        basBase::gsScrambleKey = laterKey;
        m_sim.clearReceived(Sql1);
        m_ui.boxes.clear();
        const bool own = login(Sql1);
        const QString afterPwd = f->fvLinkPWD.toString();

        basBase::WriteINI(ini, "PARAM", "TCP_VNC_PWD", "");
        basBase::gsScrambleKey = "K3y!Ab";
        f->fvLinkPWD = QString();
        QVERIFY(!stale);
        QVERIFY(own);
        QCOMPARE(afterPwd, QString());
        QCOMPARE(m_sim.received(Sql1).value(0), QByteArray("HX60TCPCNT00") + kPwd.toLatin1() + '\x03');
    }

    void jetStoreSelectsTheAccessDialect() {
        QVERIFY(login(Jet));
        QCOMPARE(basBase::gsNowFunc, QString("now()"));
        QCOMPARE(basBase::gsDateQuote, QString("#"));
        QCOMPARE(f->fvDBTypeExt.toString(), QString("1"));
    }

    void refusedLoginShowsTheStoresText() {
        f->fgIP->setTextMatrix(Sql1 + 1, 2, "wrong");
        QVERIFY(!login(Sql1));
        QCOMPARE(gsReplyBody, QString("連線密碼錯誤"));
        QVERIFY(lampsAre(true, false, false));  // stays at login until the caller closes
        QCOMPARE(int(m_ui.boxes.size()), 1);
        // The box names the store that refused.
        QCOMPARE(m_ui.boxes[0].text,
                 QString("S0 %1:%2：連線密碼錯誤").arg(m_sim.address(Sql1)).arg(m_sim.port()));
        // While the cycle runs, no box.
        f->fvBusy = true;
        QVERIFY(!login(Sql1));
        QCOMPARE(int(m_ui.boxes.size()), 1);
        f->fgIP->setTextMatrix(Sql1 + 1, 2, kPwd);
    }

    void noStoreChosen() {
        f->fgIP->setRow(0);
        basBase::gvMsg.clear();
        f->cmdConnect_Click();
        QCOMPARE(basBase::gvMsg, QString("請先選取要連接的分店.."));
        QCOMPARE(f->elaMsg->Caption(), QString("請先選取要連接的分店.."));
        QCOMPARE(f->Winsock1->State(), int(platform::StoreSocket::sckClosed));
    }

    void refusingAddressFailsAtOnce() {
        const QDateTime start = m_ui.clock;
        QVERIFY(!f->ConnectAndWaitLogin(m_sim.address(Refusing), 70000));
        QVERIFY(start.msecsTo(m_ui.clock) < 5000);  // the refused connection ends the wait, not the limit
        QVERIFY(readAll(basBase::gsLogFile).contains("WinsockERROR: "));
    }

    // 連線 as the button runs it, to a store that cannot be reached, drops the login or never
    // answers it: the login wait ends (at once on an error or a drop, after the seconds box's
    // limit for a silent store) in the closed state, with the store, its address and why in the
    // status panel, the LOG and the ERR file. A socket error is said in the user's words, naming
    // the address where the address is the cause, with the socket's own text beside. 斷線 pressed
    // meanwhile is the user's act, not the store's failure: the status line says so and nothing is
    // recorded.
    void failedConnectShowsClosed_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("words");  // for an error: the cause, then the socket's text
        const QString hostNotFound = "; WinsockERROR: Host not found, (10002)";
        QTest::newRow("nothing listens")
            << "127.0.0.99"
            << "error"
            << "分店拒絕連線, 請確認分店的通訊服務程式已啟動; WinsockERROR: Connection refused, (10000)";
        QTest::newRow("empty address") << ""
                                       << "error"
                                       << "分店沒有 IP 位址, 請在分店列表填入" + hostNotFound;
        QTest::newRow("name that does not resolve") << "nosuch-store.test"
                                                    << "error"
                                                    << "找不到這個主機名稱, 請檢查分店位址" + hostNotFound;
        QTest::newRow("address with a port")
            << "127.0.0.2:3501"
            << "error"
            << "位址不可含連接埠 (連接埠在設定檔 [PARAM] 的 PORTNO)" + hostNotFound;
        QTest::newRow("name with a port")
            << "store9.test:3501"
            << "error"
            << "位址不可含連接埠 (連接埠在設定檔 [PARAM] 的 PORTNO)" + hostNotFound;
        QTest::newRow("store drops the connection during the login") << "drop"
                                                                     << "drop" << QString();
        QTest::newRow("store resets the connection during the login") << "reset"
                                                                      << "reset" << QString();
        QTest::newRow("store accepts and never answers") << "silent"
                                                         << "silent" << QString();
        QTest::newRow("斷線 pressed during the wait") << "user"
                                                      << "user" << QString();
    }
    void failedConnectShowsClosed() {
        QFETCH(QString, address);
        QFETCH(QString, kind);
        QFETCH(QString, words);
        // Names are the test's own: none resolves.
        testsupport::HostNames names;
        Faults fault;
        fault.closeOnRequest = kind == "drop";
        fault.resetOnRequest = kind == "reset";
        fault.silent = kind == "silent" || kind == "user";
        m_sim.setFaults(Sql1, fault);
        if (kind == "user") m_ui.after(3 * StepMs(), [&] { f->cmdClose->click(); });
        if (kind != "error") address = m_sim.address(Sql1);
        f->fgIP->AddItem(QStringList{"拾栗九號店", address, kPwd, "", "", ""}.join('\t'));
        const int row = f->fgIP->Rows() - 1;
        f->fgIP->setRow(row);
        f->elaMsg->setCaption("before");
        f->txtTrySec->setText("1");  // 10 steps
        QFile::remove(basBase::gsLogFile);
        QFile::remove(basBase::gsErrFile);
        const QDateTime start = m_ui.clock;
        f->cmdConnect->click();
        const qint64 took = start.msecsTo(m_ui.clock);
        f->fgIP->RemoveItem(row);
        QVERIFY2(took < 10000, qPrintable(QString::number(took)));
        QVERIFY(lampsAre(false, false, true));
        QCOMPARE(f->lblMode->text(), QString("DisConnect."));
        QCOMPARE(f->Winsock1->State(), int(platform::StoreSocket::sckClosed));
        QVERIFY(!LinkBusy());
        const QString caption = f->elaMsg->Caption();
        const QString store = QString("拾栗九號店 %1:%2：").arg(address).arg(m_sim.port());
        QVERIFY2(caption.startsWith(store), qPrintable(caption));
        const QString log = platform::AnsiCodec::decode(readAll(basBase::gsLogFile));
        if (kind == "error") {
            QCOMPARE(caption, store + words);
            testsupport::SaveShot(
                f, QString("connect_failed_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
            QCOMPARE(log.count("WinsockERROR: "), 1);
            QVERIFY(log.contains(" => " + caption + "\r\n"));
        } else {
            QCOMPARE(caption, store + (kind == "drop" || kind == "reset" ? DroppedText()
                                       : kind == "user" ? QString("已按斷線, 連線中止")
                                                        : TimedOutText()));
            QVERIFY(!log.contains("WinsockERROR"));
        }
        if (kind == "user") {
            // The user's own act: no failure of the store in the LOG or the ERR file.
            QVERIFY(!QFile::exists(basBase::gsLogFile));
            QVERIFY(!QFile::exists(basBase::gsErrFile));
        } else {
            verifyGiveUpRecorded(caption);
            // The number of the cause, as every visit records it.
            const QString err = platform::AnsiCodec::decode(readAll(basBase::gsErrFile));
            const QString number = kind == "silent"  ? "10060"
                                   : kind == "error" ? words.section("(", -1).chopped(1)
                                                     : "10054";
            QVERIFY2(err.contains("代碼: " + number + "\r\n"), qPrintable(err));
        }
        QCOMPARE(int(m_ui.boxes.size()), 0);
    }

    // A login answer the link gives up (another command word: out of step) has one ERR record
    // naming the store, the link's own: 連線's give-up adds none.
    void loginAnswerGivenUpHasOneRecord() {
        m_sim.scriptRaw(Sql1, "TCPCNT", QString(),
                        storesim::StoreSimulator::answerFrame("HX60", "SELECT", "00", "Name;嵐音歡唱"));
        choose(Sql1);
        QFile::remove(basBase::gsErrFile);
        f->cmdConnect->click();
        m_sim.clearScripts(Sql1);
        QVERIFY(lampsAre(false, false, true));
        const QString err = platform::AnsiCodec::decode(readAll(basBase::gsErrFile));
        QCOMPARE(err.count("處理程序: ("), 1);
        QVERIFY2(err.contains("Answer out of step") && err.contains(m_sim.address(Sql1)), qPrintable(err));
    }

    // Without the key the stored password reads as empty: 連線 says so before the store refuses,
    // and the failure line after the store's refusal keeps the cause.
    void connectWithoutTheKeySaysThePasswordCannotBeRead() {
        const QString key = basBase::gsScrambleKey;
        basBase::gsScrambleKey.clear();
        f->fgIP->AddItem(QStringList{"拾栗九號店", m_sim.address(Sql1), "", "", "", ""}.join('\t'));
        const int row = f->fgIP->Rows() - 1;
        f->fgIP->setRow(row);
        f->txtTrySec->setText("1");
        QFile::remove(basBase::gsLogFile);
        QFile::remove(basBase::gsErrFile);
        QString atStart;
        auto c = connect(f->Winsock1, &platform::StoreSocket::ConnectEvent, this,
                         [&] { atStart = f->elaMsg->Caption(); });
        f->cmdConnect->click();
        disconnect(c);
        f->fgIP->RemoveItem(row);
        basBase::gsScrambleKey = key;
        QCOMPARE(atStart, fmKWEN::StoredPasswordUnreadableText());
        QVERIFY(atStart.contains("ScrambleKey"));
        QCOMPARE(int(m_ui.boxes.size()), 1);
        QCOMPARE(m_ui.boxes[0].text,
                 QString("拾栗九號店 %1:%2：連線密碼錯誤").arg(m_sim.address(Sql1)).arg(m_sim.port()));
        QCOMPARE(f->elaMsg->Caption(),
                 QString("拾栗九號店 %1:%2：連線密碼錯誤; ").arg(m_sim.address(Sql1)).arg(m_sim.port()) +
                     fmKWEN::StoredPasswordUnreadableText());
        verifyGiveUpRecorded(f->elaMsg->Caption());
        QVERIFY(lampsAre(false, false, true));
    }

    void linkErrorWhileLoggedInOnlyWritesTheLog() {
        QVERIFY(login(Sql1));
        f->elaMsg->setCaption("before");
        f->Winsock1_Error(10053, "Software caused connection abort");
        QVERIFY(lampsAre(false, true, false));
        QCOMPARE(f->lblMode->text(), QString("Connected.  "));
        QCOMPARE(f->elaMsg->Caption(), QString("before"));
        QVERIFY(
            readAll(basBase::gsLogFile).contains("WinsockERROR: Software caused connection abort, (10053)"));
    }

    void silentStoreStaysAtLoginUntilItsLimit() {
        Faults silent;
        silent.silent = true;
        m_sim.setFaults(Sql1, silent);
        choose(Sql1);
        f->cmdConnect_Click();
        gsReplyStatus.clear();
        m_ui.runEventsFor(50, [] { return false; });
        QVERIFY(lampsAre(true, false, false));
        QCOMPARE(f->lblMode->text(), QString("Login.."));
        const int clockBefore = int(m_ui.clock.time().msecsSinceStartOfDay());
        QVERIFY(!f->WaitLogin(5));
        QCOMPARE(int(m_ui.clock.time().msecsSinceStartOfDay()) - clockBefore, 5 * StepMs());
        QVERIFY(lampsAre(false, false, true));  // an unanswered login closes the link
    }

    void repliesInPiecesAndLowerCaseWords() {
        Faults f1;
        f1.pieces = 7;
        f1.lowerCaseCmd = true;  // "tcpcnt" counts as TCPCNT
        m_sim.setFaults(Sql1, f1);
        QVERIFY(login(Sql1));
        platform::Grid g;
        QVERIFY(select(kBig5Sql, &g));
        QCOMPARE(g.Rows(), 3);
    }

    void closeNoticeDoesNotAnswerARequest() {
        QVERIFY(login(Sql1));
        // The notice comes first, in the same write as the answer; then the answer.
        m_sim.scriptRaw(
            Sql1, "SELECT", kBig5Sql,
            storesim::StoreSimulator::answerFrame("HX60", "TCPCLS", "00", "") +
                storesim::StoreSimulator::answerFrame("HX60", "SELECT", "00", "ID\tName;x\ty;RECORD_1"));
        platform::Grid g;
        QVERIFY(select(kBig5Sql, &g));
        QCOMPARE(g.TextMatrix(1, 0), QString("x"));
        QCOMPARE(int(m_ui.boxes.size()), 1);
        QCOMPARE(m_ui.boxes[0].text, QString("遠端TCP通訊服務程式已關閉"));
        QCOMPARE(m_ui.boxes[0].style, platform::vbOKOnly | platform::vbExclamation);
        QCOMPARE(f->Winsock1->State(), int(platform::StoreSocket::sckConnected));  // the link stays
    }

    void unsolicitedNoticeWhileWaiting() {
        QVERIFY(login(Sql1));
        Faults slow;
        slow.delayMs = 40;
        m_sim.setFaults(Sql1, slow);
        giTimeout = 5;
        m_ui.after(5, [this] { m_sim.sendCloseNotice(Sql1); });  // in the first step, before the answer
        platform::Grid g;
        QVERIFY(select(kBig5Sql, &g));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(int(m_ui.boxes.size()), 1);
    }

    // A login answer that comes while a SELECT waits is dropped with an ERR record (no box, no
    // dialect change), and the SELECT goes on waiting for its own answer.
    void loginAnswerWhileASelectWaits_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("payload");
        QTest::newRow("accepted") << "00"
                                  << "JET_9";
        QTest::newRow("refused") << "01"
                                 << "連線密碼錯誤";
    }
    void loginAnswerWhileASelectWaits() {
        QFETCH(QString, status);
        QFETCH(QString, payload);
        QVERIFY(login(Sql1));
        QFile::remove(basBase::gsErrFile);
        Faults slow;
        slow.delayMs = 60;
        m_sim.setFaults(Sql1, slow);
        giTimeout = 5;
        m_ui.after(5, [&] {
            m_sim.sendToClients(Sql1,
                                storesim::StoreSimulator::answerFrame("HX60", "TCPCNT", status, payload));
        });
        platform::Grid g;
        QVERIFY(select(kBig5Sql, &g));
        QCOMPARE(g.Rows(), 3);
        QCOMPARE(g.TextMatrix(1, 1), QString("栗霧小館"));
        QCOMPARE(gsReplyCmd, QString("SELECT"));
        QCOMPARE(f->fvDBTypeExt.toString(), QString("1"));
        QCOMPARE(basBase::gsNowFunc, QString("getDate()"));
        QCOMPARE(int(m_ui.boxes.size()), 0);
        const QString err = platform::AnsiCodec::decode(readAll(basBase::gsErrFile));
        QVERIFY(err.contains("fmHXKW_Winsock1_DataArrival"));
        QVERIFY(err.contains("SELECT request waits"));
    }

    // An answer that belongs to no request of the link, or to another request, and any answer
    // while no request waits (a second answer, the rest of an answer cut by an end mark inside a
    // value) is out of step: the link is closed as after a time-out, nothing of the answer is
    // shown, the status line says so and names the store, and the ERR file has its record. A
    // frame past the bound, in two reads, is refused as too large the same way.
    void outOfStepAnswerClosesTheLink_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("errText");
        const QString second = "SELECT Name FROM T WHERE ID = 3";
        QTest::newRow("another command word")
            << "word" << second << "UPDPWD answer while the SELECT request waits";
        QTest::newRow("each answer twice, the second late")
            << "twice" << second << "SELECT answer while no request waits";
        QTest::newRow("the names of another statement")
            << "names" << second << "names ID\tName for a statement";
        // The copy of the first answer comes in front of the second's, with the same names.
        QTest::newRow("one answer repeated, the same names") << "repeat"
                                                             << "SELECT ID, Name FROM T WHERE ID = 3"
                                                             << "SELECT answer while no request waits";
        QTest::newRow("a second answer in the same write")
            << "extra" << second << "SELECT answer while no request waits";
        QTest::newRow("an end mark inside a value") << "etx"
                                                    << "SELECT ID * 100 AS N FROM T WHERE ID = 3"
                                                    << "answer while no request waits";
        QTest::newRow("an answer past the bound in two reads") << "huge"
                                                               << "SELECT ID AS N FROM T WHERE ID = 3"
                                                               << "TCP reply exceeds 8388608 bytes: refused";
    }
    void outOfStepAnswerClosesTheLink() {
        QFETCH(QString, fault);
        QFETCH(QString, second);
        QFETCH(QString, errText);
        if (fault == "word")
            m_sim.scriptRaw(Sql1, "SELECT", second,
                            storesim::StoreSimulator::answerFrame("HX60", "UPDPWD", "00", "Name;x"));
        if (fault == "names") m_sim.scriptPayload(Sql1, "SELECT", second, "ID\tName;1\t栗霧小館");
        if (fault == "extra")
            m_sim.scriptRaw(Sql1, "SELECT", second,
                            storesim::StoreSimulator::answerFrame("HX60", "SELECT", "00", "Name;嵐音歡唱") +
                                storesim::StoreSimulator::answerFrame("HX60", "SELECT", "00", "Name;stale"));
        Faults faults;
        faults.answerTwice = fault == "twice";
        if (fault == "repeat") faults.repeatAnswerOf = "外帶";  // the first statement's answer
        if (fault == "etx") faults.endMarkInValueOf = "ID * 100";
        if (fault == "huge") faults.oversizeAnswerOf = "ID AS N";
        m_sim.setFaults(Sql1, faults);
        giTimeout = 3000;  // every case ends on what arrives, never on the limit
        QVERIFY(login(Sql1));
        platform::Grid g;
        g.setFormatString("a|b");
        QVERIFY(select(kBig5Sql, &g));  // the first request is answered as it should be
        QCOMPARE(g.Rows(), 3);
        QFile::remove(basBase::gsErrFile);
        f->elaMsg->setCaption("before");
        QVERIFY(!select(second, &g));
        QCOMPARE(g.Rows(), 1);  // nothing of the answer shown
        QVERIFY(lampsAre(false, false, true));
        QCOMPARE(f->Winsock1->State(), int(platform::StoreSocket::sckClosed));
        const QString text = fault == "huge" ? TooLargeText() : OutOfStepText();
        const QString store = QString("S0 %1:%2：").arg(m_sim.address(Sql1)).arg(m_sim.port());
        QCOMPARE(f->elaMsg->Caption(), store + text);
        QCOMPARE(LinkLostText(), text);
        QCOMPARE(Assembler().pendingBytes(), qsizetype(0));
        QCOMPARE(int(m_ui.boxes.size()), 0);
        const QString err = platform::AnsiCodec::decode(readAll(basBase::gsErrFile));
        QVERIFY2(err.contains(errText), qPrintable(err));
        QVERIFY2(err.contains(store), qPrintable(err));
    }

    // Before a visit closes the link it waits a short while after the last answer: anything more
    // from the store (an answer, the start of one) is out of step, as an answer no request waits
    // for is; a store that closes, or its close notice, is not. The wait grows with the store's
    // slowest answer (after one of 45 ms it outlasts 30 ms, far past the least wait). Its length
    // is measured on the monotonic clock: the wall clock set on or back (by the user or the time
    // service) while the answer is on its way and again after it changes nothing.
    void quietWaitBeforeTheClose_data() {
        QTest::addColumn<QString>("then");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<int>("clockStepSecs");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("nothing more") << "" << 0 << 1 << 0 << true;
        QTest::newRow("another answer") << "answer" << 0 << 1 << 0 << false;
        QTest::newRow("the start of a frame") << "part" << 0 << 1 << 0 << false;
        QTest::newRow("another answer after a slow one") << "answer" << 40 << 30 << 0 << false;
        QTest::newRow("the same, the wall clock set an hour on") << "answer" << 40 << 30 << 3600 << false;
        QTest::newRow("the same, the wall clock set an hour back") << "answer" << 40 << 30 << -3600 << false;
        QTest::newRow("nothing more, the wall clock set a day on") << "" << 40 << 30 << 86400 << true;
        QTest::newRow("the store closes") << "close" << 0 << 1 << 0 << true;
        QTest::newRow("a close notice") << "notice" << 0 << 1 << 0 << true;
    }
    void quietWaitBeforeTheClose() {
        QFETCH(QString, then);
        QFETCH(int, delayMs);
        QFETCH(int, afterMs);
        QFETCH(int, clockStepSecs);
        QFETCH(bool, quiet);
        QVERIFY(login(Sql1));
        Faults slow;
        slow.delayMs = delayMs;
        m_sim.setFaults(Sql1, slow);
        platform::Grid g;
        const auto stepTheWallClock = [&] { m_ui.clock = m_ui.clock.addSecs(clockStepSecs); };
        m_ui.after(delayMs / 2, stepTheWallClock);
        QVERIFY(select(kBig5Sql, &g));
        // The wait after an answer of delayMs: twice that, less the time since the request.
        const int wait = QuietWaitMs();
        QVERIFY2(wait >= delayMs, qPrintable(QString::number(wait)));
        QFile::remove(basBase::gsErrFile);
        m_ui.after(afterMs, [&] {
            if (then == "answer")
                m_sim.sendToClients(
                    Sql1, storesim::StoreSimulator::answerFrame("HX60", "SELECT", "00", "Name;嵐音歡唱"));
            if (then == "part") m_sim.sendToClients(Sql1, "HX60SELECT00");
            if (then == "close") m_sim.closeClients(Sql1);
            if (then == "notice") m_sim.sendCloseNotice(Sql1);
        });
        stepTheWallClock();
        QCOMPARE(QuietWaitMs(), wait);
        QCOMPARE(QuietBeforeClose(f->Winsock1, "test_Quiet"), quiet);
        if (!quiet) {
            QCOMPARE(LinkLostText(), OutOfStepText());
            QCOMPARE(f->Winsock1->State(), int(platform::StoreSocket::sckClosed));
            // Its record names the store (a whole frame is given up by the parser, the start of one
            // by the wait).
            const QString err = platform::AnsiCodec::decode(readAll(basBase::gsErrFile));
            QVERIFY2(err.contains("Answer out of step") && err.contains(m_sim.address(Sql1)),
                     qPrintable(err));
            QCOMPARE(err.contains("test_Quiet"), then == "part");
        } else {
            QVERIFY(LinkLostText().isEmpty());
            QCOMPARE(f->Winsock1->State() == platform::StoreSocket::sckConnected,
                     then.isEmpty() || then == "notice");
        }
    }

    // A request whose text a frame cannot carry (the end mark, a NUL, a character CP950 lacks,
    // which would go as "?") is not sent: the status line says so, the caller is told, and the
    // link goes on. The text itself reaches no LOG or ERR file.
    void requestAFrameCannotCarryIsNotSent() {
        const QString etx(QChar(3));
        QVERIFY(login(Sql1));
        m_sim.clearReceived(Sql1);
        f->elaMsg->setCaption("before");
        QVERIFY(!UpdateData("HX60",
                            "UPDATE T SET Name = 'x" + etx + "HX60SERVER04DELETE FROM T' WHERE ID = 1",
                            nullptr, f->Winsock1, "04"));
        QCOMPARE(f->elaMsg->Caption(), EndMarkText());
        QCOMPARE(basBase::gvMsg, EndMarkText());
        platform::Grid g;
        for (const QString& unsent : {etx, QString(QChar(0)), QString("店😀")}) {
            f->elaMsg->setCaption("before");
            QVERIFY(!select("SELECT ID FROM T WHERE Name = '" + unsent + "'", &g));
            QCOMPARE(f->elaMsg->Caption(), EndMarkText());
        }
        QVERIFY(lampsAre(false, true, false));
        QVERIFY(select(kBig5Sql, &g));
        QCOMPARE(m_sim.received(Sql1), QList<QByteArray>{QByteArray("HX60SELECT00") +
                                                         platform::AnsiCodec::encode(kBig5Sql) + '\x03'});
        QCOMPARE(int(m_ui.boxes.size()), 0);
        for (const QString& file : {basBase::gsLogFile, basBase::gsErrFile})
            QVERIFY(!readAll(file).contains("DELETE FROM T"));
    }

    // A store's own password that the login frame cannot carry is refused at 連線 before anything
    // is connected, with the store named; a visit's login (the query cycle, the live page, the
    // broadcast, the password change) is refused the same way at once, without a wait.
    void loginPasswordAFrameCannotCarry_data() {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("why");
        const QString unusable = "連線密碼含有不可使用的字元, 未連線";
        const QString unkept = "連線密碼含有分店無法保存的字元(如表情符號或罕用字), 未連線";
        QTest::newRow("the end mark") << QString("pw") + QChar(3) + "x" << unusable;
        QTest::newRow("a NUL") << QString("pw") + QChar(0) << unusable;
        QTest::newRow("a character Big5 lacks") << QString("pw한") << unkept;
        QTest::newRow("an emoji") << QString("pw😀") << unkept;
    }
    void loginPasswordAFrameCannotCarry() {
        QFETCH(QString, password);
        QFETCH(QString, why);
        m_sim.clearReceived(Sql1);
        int connects = 0;
        auto seen = connect(f->Winsock1, &platform::StoreSocket::ConnectEvent, this, [&] { ++connects; });
        f->fgIP->setTextMatrix(Sql1 + 1, 2, password);
        choose(Sql1);
        const QDateTime start = m_ui.clock;
        f->cmdConnect->click();
        f->fgIP->setTextMatrix(Sql1 + 1, 2, kPwd);
        const QString store = QString("%1 %2:%3：")
                                  .arg(f->fgIP->TextMatrix(Sql1 + 1, 0), m_sim.address(Sql1))
                                  .arg(m_sim.port());
        QCOMPARE(f->elaMsg->Caption(), store + why);
        QVERIFY(lampsAre(false, false, true));
        QVERIFY(!LinkBusy());
        testsupport::SaveShot(f, QStringLiteral("link_password_refused_") + QTest::currentDataTag());

        f->elaMsg->setCaption("before");
        f->fvLoginPWD = password;
        QVERIFY(!f->ConnectAndWaitLogin(m_sim.address(Sql1), 70));
        QCOMPARE(f->elaMsg->Caption(), store + why);
        QCOMPARE(start, m_ui.clock);
        QCoreApplication::processEvents();
        disconnect(seen);
        QCOMPARE(connects, 0);
        QCOMPARE(f->Winsock1->State(), int(platform::StoreSocket::sckClosed));
        QCOMPARE(m_sim.received(Sql1).size(), 0);
        QCOMPARE(int(m_ui.boxes.size()), 0);
        for (const QString& file : {basBase::gsLogFile, basBase::gsErrFile})
            QVERIFY(!platform::AnsiCodec::decode(readAll(file)).contains(password));
    }

    void refusalsAndShortFrames_data() {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("boxText");
        QTest::newRow("status 01 with text")
            << storesim::StoreSimulator::answerFrame("HX60", "SELECT", "01", "語法錯誤") << "語法錯誤";
        QTest::newRow("status 00, empty payload")
            << storesim::StoreSimulator::answerFrame("HX60", "SELECT", "00", "") << "";
        QTest::newRow("10-character frame") << QByteArray("HX60SELECT\x03") << "無資料";
        QTest::newRow("payload of blanks")
            << storesim::StoreSimulator::answerFrame("HX60", "SELECT", "02", "   ") << "無資料";
        QTest::newRow("invalid Big5") << QByteArray("HX60SELECT01000000\xff\x20\x81\x03") << "? ?";
    }
    void refusalsAndShortFrames() {
        QFETCH(QByteArray, answer);
        QFETCH(QString, boxText);
        QVERIFY(login(Sql1));
        m_sim.scriptRaw(Sql1, "SELECT", QString(), answer);
        platform::Grid g;
        g.setFormatString("a|b");
        g.AddItem("old\trow");
        QVERIFY(!select("SELECT 1", &g));
        QCOMPARE(g.Rows(), 1);  // the fixed row only
        QCOMPARE(g.TextMatrix(0, 0), QString("a"));
        if (boxText.isEmpty()) {
            QCOMPARE(int(m_ui.boxes.size()), 0);
        } else {
            QCOMPARE(int(m_ui.boxes.size()), 1);
            const QString store = QString("S0 %1:%2：").arg(m_sim.address(Sql1)).arg(m_sim.port());
            QVERIFY2(m_ui.boxes[0].text.startsWith(store + boxText.left(1)), qPrintable(m_ui.boxes[0].text));
        }
    }

    void timedOutRequestClosesTheLinkAndTheLateAnswerIsLost() {
        QVERIFY(login(Sql1));
        Faults late;
        late.delayMs = 150;  // after the 10 steps of 5 ms
        m_sim.setFaults(Sql1, late);
        platform::Grid g;
        g.setFormatString("a|b");
        g.AddItem("previous\tstore");
        QVERIFY(!select(kBig5Sql, &g));
        QCOMPARE(g.Rows(), 1);  // no rows of the previous store left looking current
        QVERIFY(lampsAre(false, false, true));
        QCOMPARE(f->lblMode->text(), QString("DisConnect."));
        // The next login is answered by its own reply, not by the late one.
        m_sim.setFaults(Sql1, Faults());
        QVERIFY(login(Sql1));
        m_ui.runEventsFor(200, [] { return false; });
        QCOMPARE(gsReplyCmd, QString("TCPCNT"));
    }

    // A store that closes or resets the user's link at rest (連線 logged in, nothing asked): the
    // closed state, and the status line names the store and says it closed the link; the LOG and
    // the ERR file have it once.
    void closeFromTheStoreShowsClosed_data() {
        QTest::addColumn<bool>("reset");
        QTest::newRow("closed") << false;
        QTest::newRow("reset") << true;
    }
    void closeFromTheStoreShowsClosed() {
        QFETCH(bool, reset);
        choose(Sql1);
        f->txtTrySec->setText("1");
        f->cmdConnect->click();
        QVERIFY(lampsAre(false, true, false));
        QVERIFY(!LinkBusy());
        f->elaMsg->setCaption(QString());
        QFile::remove(basBase::gsLogFile);
        QFile::remove(basBase::gsErrFile);
        m_sim.closeClients(Sql1, reset);
        QVERIFY(m_ui.runEventsFor(2000, [this] { return !f->shpError->isHidden(); }));
        m_ui.runEventsFor(50, [] { return false; });  // nothing more comes of it
        QVERIFY(lampsAre(false, false, true));
        QCOMPARE(f->lblMode->text(), QString("DisConnect."));
        QVERIFY(f->fvHostIP.toString().isEmpty());
        const QString caption =
            QString("S0 %1:%2：").arg(m_sim.address(Sql1)).arg(m_sim.port()) + DroppedText();
        QCOMPARE(f->elaMsg->Caption(), caption);
        testsupport::SaveShot(f, QStringLiteral("store_closes_users_link_") + QTest::currentDataTag());
        const QString err = platform::AnsiCodec::decode(readAll(basBase::gsErrFile));
        QCOMPARE(err.count("處理程序: ("), 1);
        QCOMPARE(err.count("處理程序: (fmHXKW_Winsock1_Close)"), 1);
        QCOMPARE(err.count("\r\n     " + caption + "\r\n"), 1);
        QCOMPARE(err.count("代碼: 10054"), 1);
        const QString log = platform::AnsiCodec::decode(readAll(basBase::gsLogFile));
        QCOMPARE(log.count(" => " + caption + "\r\n"), 1);
        QCOMPARE(int(m_ui.boxes.size()), 0);
    }

    // 連線 again while logged in drops the old connection without showing it as a close from the
    // store: the new login's address stays known and the lamps go from login to logged in.
    void connectAgainWhileLoggedIn() {
        QVERIFY(login(Jet));
        QVERIFY(login(Sql1));
        QCOMPARE(f->fvHostIP.toString(), m_sim.address(Sql1));
        QVERIFY(lampsAre(false, true, false));
        QCOMPARE(f->lblMode->text(), QString("Connected.  "));
    }

    void closeWhileAHolderWaitsStopsItQuietly() {
        QVERIFY(login(Sql1));
        Faults closes;
        closes.closeOnRequest = true;
        m_sim.setFaults(Sql1, closes);
        giTimeout = 60;  // the closed link ends the wait, not the limit
        LinkHold hold("test");
        platform::Grid g;
        const QDateTime start = m_ui.clock;
        QVERIFY(!select(kBig5Sql, &g));
        QVERIFY(start.msecsTo(m_ui.clock) < 3000);
        QVERIFY(!select(kBig5Sql, &g));  // a further request on the closed link: no error either
        QCOMPARE(int(m_ui.boxes.size()), 0);
        QVERIFY(lampsAre(false, false, true));
    }

    void requestOnAClosedLinkWithoutHolderIsAnError() {
        platform::Grid g;
        QVERIFY(!select("SELECT 1", &g));
        QCOMPARE(int(m_ui.boxes.size()), 1);
        QVERIFY(m_ui.boxes[0].text.contains("basSOCKET_SelectData"));
    }

    void userConnectIsRefusedWhileHeld() {
        LinkHold hold("page");
        choose(Sql1);
        basBase::gvMsg.clear();
        f->cmdConnect_Click();
        QCOMPARE(basBase::gvMsg, LinkBusyText());
        QCOMPARE(f->elaMsg->Caption(), LinkBusyText());
        QCOMPARE(f->Winsock1->State(), int(platform::StoreSocket::sckClosed));
        hold.act([this] { f->cmdConnect_Click(); });  // the holder's own connect goes through
        gsReplyStatus.clear();
        QVERIFY(f->WaitLogin(70));
    }

    void sendCommandAndUpdate() {
        QVERIFY(login(Sql1));
        QString reply = "unchanged";
        QVERIFY(SEND_TCPCMD("HX60", "QSTORE", "2025/03/10", reply, f->Winsock1));
        QVERIFY(reply.contains("2025/03/10"));
        QVERIFY(UpdateData("HX60", "UPDATE T SET Name = 'x' WHERE ID = 2", nullptr, f->Winsock1, "04"));
        QVERIFY(!UpdateData("HX60", "UPDATE Nope SET a = 1", nullptr, f->Winsock1, "04"));
        m_sim.scriptPayload(Sql1, "QSTORE", QString(), "no", "01");
        reply = "unchanged";
        QVERIFY(!SEND_TCPCMD("HX60", "QSTORE", "x", reply, f->Winsock1));
        QCOMPARE(reply, QString("unchanged"));
        const QList<QByteArray> log = m_sim.received(Sql1);
        QCOMPARE(log[2], QByteArray("HX60SERVER04UPDATE T SET Name = 'x' WHERE ID = 2\x03"));
        QCOMPARE(m_sim.execSql(Sql1, "UPDATE T SET Name = '外帶' WHERE ID = 2"), QString());
    }

    // One request and its answer: the result carries the reply (a refusal with the store's
    // text); one left unanswered, or not sent, carries nothing of the reply before it, in the
    // result or in the link's globals; the reply flag is left down in every case.
    void requestReturnsItsOwnReply_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("body");
        QTest::newRow("answered") << "ok" << true << true << "00"
                                  << "QSTORE 2025/03/10";
        QTest::newRow("refused") << "refuse" << true << true << "01"
                                 << "no";
        QTest::newRow("no answer in time") << "late" << true << false << ""
                                           << "";
        QTest::newRow("closed under a holder") << "closed" << false << false << ""
                                               << "";
    }
    void requestReturnsItsOwnReply() {
        QFETCH(QString, kind);
        QFETCH(bool, sent);
        QFETCH(bool, answered);
        QFETCH(QString, status);
        QFETCH(QString, body);
        QVERIFY(login(Sql1));
        // The answer of an earlier request stands in the globals.
        QString earlier;
        QVERIFY(SEND_TCPCMD("HX60", "QSTORE", "earlier", earlier, f->Winsock1));
        if (kind == "refuse") m_sim.scriptPayload(Sql1, "QSTORE", QString(), "no", "01");
        if (kind == "ok") m_sim.scriptPayload(Sql1, "QSTORE", QString(), "QSTORE 2025/03/10", "00");
        if (kind == "late") {
            Faults late;
            late.delayMs = 150;  // after the 10 steps of 5 ms
            m_sim.setFaults(Sql1, late);
        }
        std::optional<LinkHold> hold;
        if (kind == "closed") {
            hold.emplace("test");
            f->cmdClose_Click();
        }
        const Reply r = Request(f->Winsock1, "HX60", "QSTORE", "00", "2025/03/10");
        QCOMPARE(r.sent, sent);
        QCOMPARE(r.answered, answered);
        QCOMPARE(r.ok(), answered && status == "00");
        QCOMPARE(r.status, status);
        QCOMPARE(r.body, body);
        QVERIFY(!gbReplyDone);
        if (!answered) {
            QCOMPARE(gsReplyStatus, QString());
            QCOMPARE(gsReplyBody, QString());
        }
        // Only a refusal shows (the parser shows the store's text); nothing is an error.
        QCOMPARE(int(m_ui.boxes.size()), kind == "refuse" ? 1 : 0);
    }

    void tenMegabytesWithoutEndMark() {
        QVERIFY(login(Sql1));
        const QByteArray flood(10 * 1024 * 1024, 'x');
        m_sim.sendToClients(Sql1, flood);
        QVERIFY(m_ui.runEventsFor(20000, [this] { return !f->shpError->isHidden(); }));
        QCOMPARE(Assembler().pendingBytes(), qsizetype(0));
        QVERIFY(readAll(basBase::gsErrFile).contains("fmHXKW_Winsock1_DataArrival"));
        QCOMPARE(int(m_ui.boxes.size()), 0);
        QCOMPARE(f->elaMsg->Caption(),
                 QString("S0 %1:%2：分店回覆資料過大, 已斷線").arg(m_sim.address(Sql1)).arg(m_sim.port()));
    }

    void cancelStopsTheCycle() {
        QVERIFY(login(Sql1));
        f->fvBusy = true;
        f->fvCancel = false;
        f->cmdCancel_Click();
        QVERIFY(f->fvCancel);
        QVERIFY(!f->fvBusy);
        QVERIFY(lampsAre(false, false, true));
        f->fvCancel = false;
    }

    void dataDispAndProcessMsg() {
        platform::Grid* fg1 = f->fg1;
        QVERIFY(f->DataDisp(QString("1\t2") + QChar(3) + "3\t4" + QChar(3) + "tail", fg1));
        QCOMPARE(fg1->Rows(), fg1->FixedRows() + 2);
        QCOMPARE(fg1->TextMatrix(fg1->FixedRows() + 1, 1), QString("4"));
        fg1->setFixedRows(1);
        f->fvQueryKind = "Q_OCHECK";
        QCOMPARE(f->ProcessMsg(QString("1\t2") + QChar(3), 1), QVariant(true));
        QCOMPARE(f->elaMsg->Caption(), QString("總筆數：1"));
        QCOMPARE(f->ProcessMsg(QString("1\t2") + QChar(3), 5), QVariant(false));
        QCOMPARE(f->elaMsg->Caption(), QString("筆數不對"));
        f->fvQueryKind = "QSTORE";
        QCOMPARE(f->ProcessMsg("營業中", 0), QVariant(true));
        QCOMPARE(f->txtMsg->toPlainText(), QString("營業中"));
        f->fvQueryKind = QVariant();
        f->tabPage->setCurrTab(fmKWEN::kLiveMonitorPage);
        QCOMPARE(f->ProcessMsg("x", 0), QVariant(true));
        QCOMPARE(f->tabPage->CurrTab(), int(fmKWEN::kSettingsPage));
    }
};

QTEST_MAIN(tst_link)
#include "tst_link.moc"
