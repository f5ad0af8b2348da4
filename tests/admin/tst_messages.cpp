// Messages to one store and to all, against simulated stores that take the message, refuse it
// with and without a text, stay silent, answer late, refuse the login or cannot be reached.
#include <QPlainTextEdit>

#include "AdminConsole.h"
#include "platform/SettingsStore.h"
#include "platform/TabStrip.h"
#include "support/GridFit.h"
#include "support/Shots.h"

using admintest::DialogScript;
using admintest::kKey;
using storesim::Faults;

namespace {

enum Store {
    Ok = 0,
    Refusing,
    Mute,
    SilentMsg,
    WrongLogin,
    Unreachable,
    SilentAll,
    Late,
    Late2,
    Closing,
    Resetting,
    kStores
};
const QString kPwd = QStringLiteral("1234");
const char* const kNames[] = {"甲店",   "拒絕店", "無言店", "不回店", "錯誤密碼店", "未開機店",
                              "沉默店", "慢店",   "慢二店", "關線店", "重置店"};

}  // namespace

class tst_messages : public QObject, admintest::Ground {
    Q_OBJECT

    QList<QStringList> rows(std::initializer_list<Store> stores) const {
        QList<QStringList> out;
        for (Store s : stores)
            out << QStringList{kNames[s], m_sim.address(s), s == WrongLogin ? "wrong" : kPwd};
        return out;
    }
    QString state(int row) const { return c.f->fgList->TextMatrix(row, 8); }
    QStringList states() const {
        QStringList out;
        for (int r = 1; r < c.f->fgList->Rows(); ++r) out << state(r);
        return out;
    }
    // The ERR records that name the store.
    QStringList recordsOf(Store s) const { return c.recordsOf(kNames[s], m_sim.address(s), m_sim.port()); }
    int framesSent() const {
        int n = 0;
        for (int i = 0; i < kStores; ++i) n += static_cast<int>(m_sim.received(i).size());
        return n;
    }
    static QByteArray messageFrame(const QString& text) {
        return "HX60RTMSGF00" + platform::AnsiCodec::encode(text) + '\x03';
    }
    // The one-store page chosen: its switch logs in to store row 1 of the store list.
    void chooseStoreStatusPage() {
        c.f->fgIP->setRow(1);
        int cancel = 0;
        c.f->tabPage_Switch(fmKWEN::kSettingsPage, fmKWEN::kStoreStatusPage, cancel);
        QCOMPARE(cancel, 0);
        QVERIFY(!c.f->shpGo->isHidden());
    }
    // A broadcast of text, with the closing-step state checked.
    void broadcast(const QString& text) {
        c.f->fvSendMsg = text;
        c.f->cmdSendMsg1->click();
        QVERIFY(!basSOCKET::LinkBusy());
        QVERIFY(!c.f->fvBusy);
        QVERIFY(c.f->cmdCancel->isHidden());
        QVERIFY(!c.f->cmdQry->isHidden());
    }

  private slots:
    void initTestCase() {
        for (int i = 0; i < kStores; ++i) m_sim.addStore({kNames[i], "", kPwd, "SQL", "", {}});
        m_stores.unreachable = Unreachable;
        QVERIFY2(m_stores.start(), qPrintable(m_sim.lastError()));
    }
    void cleanupTestCase() { m_sim.stop(); }
    void init() {
        m_stores.reset();
        Faults silent;
        silent.silent = true;
        m_sim.setFaults(SilentAll, silent);
        Faults closing;
        closing.closeAfterLogin = true;  // closes the link when the message comes
        m_sim.setFaults(Closing, closing);
        Faults resetting;
        resetting.resetAfterLogin = true;  // resets it then
        m_sim.setFaults(Resetting, resetting);
        m_sim.scriptPayload(Refusing, "RTMSGF", QString(), "訊息不收", "01");
        m_sim.scriptPayload(Mute, "RTMSGF", QString(), "", "01");
        m_sim.scriptRaw(SilentMsg, "RTMSGF", QString(), QByteArray());
        ds->reset();
    }
    void cleanup() {
        QVERIFY(ds->done());
        QCOMPARE(ds->unexpected, QStringList());
        if (c.f) {
            QVERIFY(!basSOCKET::LinkBusy());
            // No password and no login payload in the LOG or ERR file.
            QVERIFY(!c.logAndErr().contains("TCPCNT"));
        }
        c.stop();
    }

    // ---- one store

    void oneStore_data() {
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("taken") << int(Ok) << "訊息傳送成功" << QStringList();
        QTest::newRow("refused with a text") << int(Refusing) << "訊息傳送失敗" << QStringList{"訊息不收"};
        QTest::newRow("refused without a text") << int(Mute) << "訊息傳送失敗" << QStringList{"無資料"};
        QTest::newRow("no answer") << int(SilentMsg) << "訊息傳送失敗-等待時間太長" << QStringList();
    }
    void oneStore() {
        QFETCH(int, store);
        QFETCH(QString, status);
        QFETCH(QStringList, boxes);
        c.start(m_sim, kKey, QString(), rows({Store(store)}));
        chooseStoreStatusPage();
        // Several lines typed into the box go with CR LF.
        c.f->txtSendMsg->setPlainText(QString("第一行\r\n第二行完"));
        c.f->cmdSendMsg->click();
        QCOMPARE(c.f->elaMsg->Caption(), status);
        // The parser's box names the store that refused.
        for (QString& b : boxes)
            b = QString("%1 %2:%3：").arg(kNames[store], m_sim.address(store)).arg(m_sim.port()) + b;
        QCOMPARE(c.boxTexts(), boxes);
        QCOMPARE(m_sim.received(store).last(), messageFrame("第一行\r\n第二行完"));
    }

    // The link closed while the one-store page's message waits for its answer, by the store (an
    // orderly close, a reset) or by the user's 斷線: said as such, not as a wait too long.
    void oneStoreLinkClosed_data() {
        QTest::addColumn<QString>("by");
        QTest::addColumn<QString>("status");
        QTest::newRow("the store closes it") << "close" << basSOCKET::DroppedText();
        QTest::newRow("the store resets it") << "reset" << basSOCKET::DroppedText();
        QTest::newRow("斷線 pressed") << "user" << basSOCKET::ClosedByUserText();
    }
    void oneStoreLinkClosed() {
        QFETCH(QString, by);
        QFETCH(QString, status);
        const Store store = by == "user" ? SilentMsg : Ok;
        c.start(m_sim, kKey, QString(), rows({store}));
        chooseStoreStatusPage();
        Faults faults;
        faults.closeOnRequest = by == "close";
        faults.resetOnRequest = by == "reset";
        m_sim.setFaults(store, faults);
        if (by == "user")
            c.ui->after(3 * basSOCKET::StepMs(),
                        [this] { QTest::mouseClick(c.f->cmdClose, Qt::LeftButton); });
        basSOCKET::giTimeout = 30;  // the close ends the wait, never the limit
        c.f->txtSendMsg->setPlainText("hello");
        c.f->cmdSendMsg->click();
        QCOMPARE(c.f->elaMsg->Caption(), status);
        QVERIFY(m_sim.received(store).last().startsWith("HX60RTMSGF"));
    }

    // A text the store cannot take as it is, on the one-store page and in the broadcast: refused
    // with a message naming it, nothing sent.
    void unsendableTexts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::newRow("end mark") << QString("第二行") + QChar(3) + "完"
                                  << "訊息含有不可使用的字元";
        QTest::newRow("NUL") << QString("第二行") + QChar(0) + "完"
                             << "訊息含有不可使用的字元";
        QTest::newRow("emoji") << QString("今日公休😀") << "訊息含有分店無法保存的字元(如表情符號或罕用字)";
        QTest::newRow("outside Big5")
            << QString("㐀記開幕") << "訊息含有分店無法保存的字元(如表情符號或罕用字)";
    }
    void unsendableTexts() {
        QFETCH(QString, text);
        QFETCH(QString, status);
        c.start(m_sim, kKey, QString(), rows({Ok}));
        chooseStoreStatusPage();
        m_sim.clearReceived(Ok);
        c.f->txtSendMsg->setPlainText(text);
        c.f->cmdSendMsg->click();
        QCOMPARE(c.f->elaMsg->Caption(), status);
        QCOMPARE(framesSent(), 0);
        c.f->cmdClose_Click();
        c.f->elaMsg->setCaption(QString());
        broadcast(text);
        QCOMPARE(c.f->elaMsg->Caption(), status);
        QCOMPARE(framesSent(), 0);
        QVERIFY(!c.f->cmdSendMsg1->isHidden());
        QCOMPARE(c.f->fvSendMsg, text);
    }

    void oneStoreEmptyAndLongTexts() {
        c.start(m_sim, kKey, QString(), rows({Ok}));
        chooseStoreStatusPage();
        m_sim.clearReceived(Ok);
        c.f->elaMsg->setCaption("before");
        c.f->cmdSendMsg->click();  // empty box: nothing sent, nothing shown
        QCOMPARE(framesSent(), 0);
        QCOMPARE(c.f->elaMsg->Caption(), QString("before"));

        QString big;
        for (int i = 0; big.size() < 10 * 1024; ++i) big += QString("訊息%1 ").arg(i);
        c.f->txtSendMsg->setPlainText(big);
        c.f->cmdSendMsg->click();
        QCOMPARE(c.f->elaMsg->Caption(), QString("訊息傳送成功"));
        QCOMPARE(m_sim.received(Ok), QList<QByteArray>{messageFrame(big)});
        QCOMPARE(m_sim.messages(Ok).last(), big);
    }

    void oneStoreWithoutLinkIsAnError() {
        c.start(m_sim, kKey, QString(), rows({Ok}));
        c.f->elaMsg->setCaption(QString());
        c.f->txtSendMsg->setPlainText("hello");
        c.f->cmdSendMsg->click();
        QCOMPARE(c.ui->boxes.size(), size_t(1));
        QVERIFY(c.ui->boxes[0].text.contains("fmHX60KW_cmdSendMsg_Click"));
        QCOMPARE(c.f->elaMsg->Caption(), QString());
        QCOMPARE(framesSent(), 0);
    }

    void editors() {
        c.start(m_sim, kKey, QString(), {});
        ds->msgEdit(true, "今晚\r\n盤點");
        c.f->cmdEditMsg->click();
        QCOMPARE(c.f->txtSendMsg->toPlainText(), QString("今晚\n盤點"));

        // The all-stores page's editor sets the broadcast text and shows its send button.
        QVERIFY(c.f->cmdSendMsg1->isHidden());
        ds->msgEdit(false, "不存");
        c.f->cmdEditMsg1->click();
        QVERIFY(c.f->cmdSendMsg1->isHidden());
        QCOMPARE(c.f->fvSendMsg, QString());
        ds->msgEdit(true, "全部分店");
        c.f->cmdEditMsg1->click();
        QCOMPARE(c.f->fvSendMsg, QString("全部分店"));
        QVERIFY(!c.f->cmdSendMsg1->isHidden());
        ds->msgEdit(false, "取消");
        c.f->cmdEditMsg1->click();
        QCOMPARE(c.f->fvSendMsg, QString("全部分店"));
        QVERIFY(!c.f->cmdSendMsg1->isHidden());
    }

    // ---- broadcast

    void broadcastToEveryStore() {
        c.start(m_sim, kKey, QString(),
                rows({Ok, Refusing, SilentMsg, WrongLogin, Unreachable, Closing, Resetting}));
        c.f->txtTrySec->setText("1");
        broadcast("盤點\r\n提早");
        // A store that closes or resets the link after its login has not timed out: it is said
        // as the query cycle says it.
        QCOMPARE(states(), (QStringList{"訊息傳送成功", "訊息傳送失敗", "訊息傳送失敗", "連線密碼錯誤",
                                        "連線失敗", "分店已斷線", "分店已斷線"}));
        if (testsupport::ShotsWanted()) {
            c.f->tabPage->setTabEnabled(fmKWEN::kBranchStatusPage, true);
            c.f->tabPage->setCurrTab(fmKWEN::kBranchStatusPage);
            testsupport::SaveShot(c.f.get(), "broadcast_states");
        }
        // Each store that failed has one ERR record naming it, under the broadcast's log name,
        // with its cause and its number; the one that took the message has none.
        QCOMPARE(recordsOf(Ok), QStringList());
        const QList<std::pair<Store, QString>> recorded = {
            {Refusing, "代碼: 1\r\n訊息: \r\n     %1訊息傳送失敗 (訊息不收)\r\n"},
            {SilentMsg, "代碼: 10060\r\n訊息: \r\n     %1訊息傳送失敗 (分店回覆逾時, 已斷線)\r\n"},
            {WrongLogin, "代碼: 1\r\n訊息: \r\n     %1連線密碼錯誤\r\n"},
            {Unreachable, "代碼: 10000\r\n訊息: \r\n     %1分店拒絕連線"},
            {Closing, "代碼: 10054\r\n訊息: \r\n     %1分店已斷線\r\n"},
            {Resetting, "代碼: 10054\r\n訊息: \r\n     %1分店已斷線\r\n"}};
        for (const auto& [store, text] : recorded) {
            const QStringList records = recordsOf(store);
            QCOMPARE(records.size(), 1);
            QVERIFY(records[0].contains("處理程序: (fmHX60KW_cmdSendMsg1_Click)"));
            const QString named =
                QString("%1 %2:%3：").arg(kNames[store], m_sim.address(store)).arg(m_sim.port());
            QVERIFY2(records[0].contains(text.arg(named)), qPrintable(records[0]));
        }
        QCOMPARE(c.f->txtDisconnectCnt->text(), QString("2"));
        QCOMPARE(c.f->txtQryTime->text(), QString("2025/03/12  10:00"));
        QCOMPARE(c.f->fgList->TextMatrix(1, 0), QString("甲店"));
        QCOMPARE(c.f->fgList->TextMatrix(1, 1), m_sim.address(Ok));
        QCOMPARE(c.f->fgList->TextMatrix(4, 2), QString("wrong"));  // each store its own password
        for (int col = 3; col <= 7; ++col) QCOMPARE(c.f->fgList->TextMatrix(1, col), QString());
        // Every column as wide as its texts need, the states included.
        QCOMPARE(testsupport::ColWidths(*c.f->fgList), testsupport::FittedWidths(*c.f->fgList));
        QCOMPARE(c.boxTexts(), QStringList());  // the console is busy: the parser shows no box
        QCOMPARE(m_sim.received(Ok),
                 (QList<QByteArray>{"HX60TCPCNT001234\x03", messageFrame("盤點\r\n提早")}));
        QCOMPARE(m_sim.received(WrongLogin), QList<QByteArray>{"HX60TCPCNT00wrong\x03"});
        // Kept for the next broadcast; the link is closed after each store.
        QCOMPARE(c.f->fvSendMsg, QString("盤點\r\n提早"));
        QVERIFY(!c.f->cmdSendMsg1->isHidden());
        QVERIFY(c.f->shpGo->isHidden());
        QCOMPARE(platform::SettingsStore::get("HX60", fmKWEN::ProgramName(), "TrySec"), QString("1"));
    }

    // 斷線 pressed on 設定 while the broadcast waits for a store's login, or for its answer to the
    // message: that store's row says the user closed the link, nothing of it is recorded, and the
    // broadcast goes on with the next store.
    void usersCloseDuringTheBroadcast_data() {
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("disconnected");
        QTest::newRow("during the login") << int(SilentAll) << "1";
        QTest::newRow("during the message's answer") << int(SilentMsg) << "0";
    }
    void usersCloseDuringTheBroadcast() {
        QFETCH(int, store);
        QFETCH(QString, disconnected);
        c.start(m_sim, kKey, QString(), rows({Store(store), Ok}));
        c.f->txtTrySec->setText("30");  // the user's close ends the wait, never the limit
        c.f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
        // Pressed while the store's last frame (the login, or the message after it) waits.
        qsizetype framesAtClose = -1;
        c.ui->after(5 * basSOCKET::StepMs(), [&] {
            framesAtClose = m_sim.received(store).size();
            QTest::mouseClick(c.f->cmdClose, Qt::LeftButton);
        });
        broadcast("x");
        QCOMPARE(framesAtClose, qsizetype(store == SilentMsg ? 2 : 1));
        QCOMPARE(states(), (QStringList{"已按斷線, 連線中止", "訊息傳送成功"}));
        QCOMPARE(c.f->txtDisconnectCnt->text(), disconnected);
        QCOMPARE(c.pf->errText(), QString());
    }

    void commonPasswordForEveryStore() {
        c.start(m_sim, kKey, *basBase::Encrypt(kPwd, kKey), rows({WrongLogin}));
        broadcast("x");
        QCOMPARE(states(), QStringList{"訊息傳送成功"});
        QCOMPARE(m_sim.received(WrongLogin).first(), QByteArray("HX60TCPCNT001234\x03"));
    }

    void loginWait_data() {
        QTest::addColumn<QString>("trySec");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("steps");
        QTest::newRow("empty") << ""
                               << "7" << 70;
        QTest::newRow("0") << "0"
                           << "7" << 70;
        QTest::newRow("2.5") << "2.5"
                             << "2.5" << 25;
        QTest::newRow("abc") << "abc"
                             << "7" << 70;
    }
    void loginWait() {
        QFETCH(QString, trySec);
        QFETCH(QString, saved);
        QFETCH(int, steps);
        c.start(m_sim, kKey, QString(), rows({SilentAll}));
        c.ui->realTimeScale = 0;  // the store never answers: count the steps on the scripted clock
        c.f->txtTrySec->setText(trySec);
        const QDateTime before = c.ui->now();
        broadcast("x");
        QCOMPARE(before.msecsTo(c.ui->now()), qint64(steps) * basSOCKET::StepMs());
        QCOMPARE(platform::SettingsStore::get("HX60", fmKWEN::ProgramName(), "TrySec"), saved);
        // The whole limit went on the login: the store is not sent the message.
        QCOMPARE(states(), QStringList{"連線失敗"});
        for (const QByteArray& fr : m_sim.received(SilentAll)) QVERIFY(!fr.contains("RTMSGF"));
    }

    void loginAndAnswerShareOneBudget_data() {
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QStringList>("outcome");
        // 100 steps of 10 ms. Every answer comes delayMs late: the login and the message each
        // fit the budget alone; only together do they not, store after store.
        QTest::newRow("both fit together") << 150 << QStringList{"訊息傳送成功", "訊息傳送成功"};
        QTest::newRow("each fits alone") << 700 << QStringList{"訊息傳送失敗", "訊息傳送失敗"};
    }
    void loginAndAnswerShareOneBudget() {
        QFETCH(int, delayMs);
        QFETCH(QStringList, outcome);
        Faults late;
        late.delayMs = delayMs;
        m_sim.setFaults(Late, late);
        m_sim.setFaults(Late2, late);
        c.start(m_sim, kKey, QString(), rows({Late, Late2}));
        c.f->txtTrySec->setText("10");
        broadcast("y");
        // Every store has the whole budget for its login, however long the one before took.
        QCOMPARE(states(), outcome);
        QCOMPARE(m_sim.received(Late2).size(), 2);
    }

    void cancelHoldsTheLinkToTheClosingSteps() {
        Faults late;
        late.delayMs = 300;
        m_sim.setFaults(Late, late);
        c.start(m_sim, kKey, QString(), rows({Late, Ok}));
        c.f->fgIP->setRow(1);
        int switchCancel = 0;
        QString switchText, cycleText, secondText;
        c.ui->after(100, [&] {  // while the first store's login waits for its late answer
            c.f->cmdCancel->click();
            // After 中止查詢 nothing else starts on the link before the closing steps.
            c.f->tabPage_Switch(fmKWEN::kBranchStatusPage, fmKWEN::kBillsPage, switchCancel);
            switchText = c.f->elaMsg->Caption();
            c.f->elaMsg->setCaption(QString());
            c.f->cmdQry_Click();
            cycleText = c.f->elaMsg->Caption();
            c.f->elaMsg->setCaption(QString());
            c.f->cmdSendMsg1->click();
            secondText = c.f->elaMsg->Caption();
        });
        broadcast("z");
        QCOMPARE(switchCancel, 1);
        for (const QString& t : {switchText, cycleText, secondText}) QCOMPARE(t, basSOCKET::LinkBusyText());
        QCOMPARE(states(), (QStringList{"連線失敗", ""}));
        QCOMPARE(c.f->txtDisconnectCnt->text(), QString("1"));
        QCOMPARE(c.pf->errText(), QString());  // the user's cancel is no failure of the store
        QCOMPARE(m_sim.received(Ok).size(), 0);
        QCOMPARE(c.f->txtQryTime->text(), QString());
        QCOMPARE(c.f->fvSendMsg, QString());
        QVERIFY(c.f->cmdSendMsg1->isHidden());
    }

    void nothingToSendTo_data() {
        QTest::addColumn<bool>("emptyPicker");
        QTest::newRow("option on, no store selected") << false;
        QTest::newRow("no store in the picker") << true;
    }
    void nothingToSendTo() {
        QFETCH(bool, emptyPicker);
        c.start(m_sim, kKey, QString(), emptyPicker ? QList<QStringList>{} : rows({Ok}));
        c.f->fgList->AddItem("前次\t\t\t\t\t\t\t\t舊");
        c.f->chkSelectStore->setChecked(true);
        broadcast("w");
        QCOMPARE(framesSent(), 0);
        QCOMPARE(c.f->txtQryTime->text(), QString());
        QVERIFY(!c.f->cmdSendMsg1->isHidden());
        QCOMPARE(c.f->fgList->Rows(), emptyPicker ? 2 : 1);
    }

    void emptyBroadcastText() {
        c.start(m_sim, kKey, QString(), rows({Ok}));
        broadcast(QString());
        QCOMPARE(c.f->elaMsg->Caption(), QString("無要傳送的訊息"));
        QCOMPARE(framesSent(), 0);
    }
};

QTEST_MAIN(tst_messages)
#include "tst_messages.moc"
