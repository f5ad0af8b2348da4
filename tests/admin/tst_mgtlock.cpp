// The management lock of the set-up page and the change of the common connection password,
// against simulated stores that take the new password, refuse it with and without a text, stay
// silent, answer late, refuse the login or cannot be reached.
#include "AdminConsole.h"
#include "support/DiskFaults.h"

using admintest::DialogScript;
using admintest::kKey;
using storesim::Faults;

namespace {

enum Store {
    Ok = 0,
    Late,
    Refusing,
    Mute,
    Silent,
    WrongLogin,
    Unreachable,
    Own5678,
    Closing,
    Resetting,
    kStores
};
const char* const kNames[] = {"甲店",       "慢店",     "拒絕店", "無言店", "沉默店",
                              "錯誤密碼店", "未開機店", "乙店",   "關線店", "重置店"};
const QString kPwd = QStringLiteral("1234");

QString scrambled(const QString& plain) {
    return *basBase::Encrypt(plain, kKey);
}

}  // namespace

class tst_mgtlock : public QObject, admintest::Ground {
    Q_OBJECT

    // The store list: each named store with its address and its own password.
    QList<QStringList> rows(std::initializer_list<Store> stores) const {
        QList<QStringList> out;
        for (Store s : stores) out << QStringList{kNames[s], m_sim.address(s), s == Own5678 ? "5678" : kPwd};
        return out;
    }
    // The ERR records that name the store.
    QStringList recordsOf(Store s) const { return c.recordsOf(kNames[s], m_sim.address(s), m_sim.port()); }
    bool open() const {
        return !c.f->cmdSetPWD->isHidden() && !c.f->fgIP->ColHidden(1) && !c.f->fgIP->ColHidden(2);
    }
    bool locked() const {
        return c.f->cmdSetPWD->isHidden() && c.f->fgIP->ColHidden(1) && c.f->fgIP->ColHidden(2);
    }
    int framesSent() const {
        int n = 0;
        for (int i = 0; i < kStores; ++i) n += static_cast<int>(m_sim.received(i).size());
        return n;
    }
    QString storedPwd() const { return basBase::ReadINI(basBase::gsIniFile, "PARAM", "TCP_VNC_PWD"); }
    void runScript(const std::function<void()>& handler) {
        handler();
        QVERIFY2(ds->done(), "a dialog the test expected did not show");
        QCOMPARE(ds->unexpected, QStringList());
    }

  private slots:
    void initTestCase() {
        for (int i = 0; i < kStores; ++i)
            m_sim.addStore({QString("S%1").arg(i),
                            "",
                            i == WrongLogin ? "9999"
                            : i == Own5678  ? "5678"
                                            : kPwd,
                            "SQL",
                            "",
                            {}});
        m_stores.unreachable = Unreachable;
        QVERIFY2(m_stores.start(), qPrintable(m_sim.lastError()));
    }
    void cleanupTestCase() { m_sim.stop(); }
    void init() {
        m_stores.reset();
        for (int i = 0; i < kStores; ++i) {
            QMutexLocker l(&m_sim.m_mutex);
            m_sim.m_state[i].password = i == WrongLogin ? "9999" : i == Own5678 ? "5678" : kPwd;
        }
        Faults late;
        late.delayMs = 200;  // 20 of the 70 steps
        m_sim.setFaults(Late, late);
        m_sim.scriptPayload(Refusing, "UPDPWD", QString(), "密碼變更失敗", "01");
        m_sim.scriptPayload(Mute, "UPDPWD", QString(), "", "01");
        m_sim.scriptRaw(Silent, "UPDPWD", QString(), QByteArray());
        Faults closing;
        closing.closeAfterAnswer = true;  // closes the link after its login answer
        m_sim.setFaults(Closing, closing);
        Faults resetting;
        resetting.resetAfterLogin = true;  // resets the link when the change comes
        m_sim.setFaults(Resetting, resetting);
        ds->reset();
    }
    void cleanup() {
        if (c.f) QVERIFY(!basSOCKET::LinkBusy());
        c.stop();
    }

    // ---- the management lock

    void unlock_data() {
        QTest::addColumn<QString>("stored");  // the common password in the clear
        QTest::addColumn<bool>("key");
        QTest::addColumn<bool>("startOpen");
        QTest::addColumn<QString>("entry");  // null: the prompt is left
        QTest::addColumn<QString>("outcome");
        QTest::newRow("new installation, empty entry") << "" << true << false << ""
                                                       << "open";
        QTest::newRow("new installation without key") << "" << false << false << ""
                                                      << "open";
        QTest::newRow("new installation, other entry") << "" << true << false << "x"
                                                       << "end";
        QTest::newRow("right password") << "Pw8" << true << false << "Pw8"
                                        << "open";
        QTest::newRow("other letter case is wrong") << "Pw8" << true << false << "PW8"
                                                    << "end";
        QTest::newRow("prompt left locks") << "Pw8" << true << true << QString() << "lock";
        QTest::newRow("no key: refused, stays locked") << "Pw8" << false << false << "-"
                                                       << "key";
    }
    void unlock() {
        QFETCH(QString, stored);
        QFETCH(bool, key);
        QFETCH(bool, startOpen);
        QFETCH(QString, entry);
        QFETCH(QString, outcome);
        c.start(m_sim, key ? kKey : QString(), stored.isEmpty() ? QString() : scrambled(stored), {});
        if (startOpen) c.f->MgtSet("OPEN");
        DialogScript::Timed seen;
        if (entry.isNull())
            ds->keypadCancel();
        else if (outcome != "key")
            ds->keypad(entry);
        if (outcome == "end") ds->timed(&seen);
        runScript([&] { c.admin.cmdSet_Click(*c.f); });

        QCOMPARE(open(), outcome == "open");
        QCOMPARE(locked(), outcome != "open");
        QCOMPARE(c.ui->quitCode, outcome == "end" ? 0 : -1);
        if (outcome == "end") {
            QCOMPARE(seen.text, QString("輸入密碼錯誤. 程式將強制結束!!"));
            QCOMPARE(seen.seconds, 20);
            QVERIFY(seen.upToLastSecond);
        }
        if (outcome == "key") QCOMPARE(c.boxTexts(), QStringList{basBase::ScrambleKeyMessage()});
    }

    // ---- the password change

    void changeAtEveryStore() {
        const QString oldPwd = kPwd, newPwd = "Nw-8'x中";
        c.start(m_sim, kKey, scrambled(oldPwd),
                rows({Ok, Late, Refusing, Mute, Silent, WrongLogin, Unreachable, Closing, Resetting}));
        DialogScript::Sure first, test, result;
        result.shot = "password_change_result";
        DialogScript::Timed closing;
        ds->keypad(newPwd);
        ds->sure(true, &first);
        ds->sure(true, &test);
        ds->sure(true, &result);
        ds->timed(&closing);
        // A user's start on the link while the passes run is refused.
        QString refusal;
        c.ui->after(300, [&] {  // inside the passes: the slow store's login answers at 200 ms
            c.f->cmdConnect_Click();
            refusal = c.f->elaMsg->Caption();
        });
        runScript([&] { c.admin.cmdSetPWD_Click(*c.f); });

        QCOMPARE(refusal, basSOCKET::LinkBusyText());
        QCOMPARE(*basBase::Encrypt(storedPwd(), kKey), newPwd);
        QCOMPARE(first.msg, QString("本機連線密碼(也是管理密碼)已更新要直接修改各分店的連線密碼嗎?"));
        QCOMPARE(first.title, QString("變更密碼"));
        QCOMPARE(first.ok + '|' + first.cancel, QString("是|不要"));
        QVERIFY(first.cancelShown);
        QCOMPARE(first.list, QStringList());

        QCOMPARE(test.msg,
                 QString("連線測試結果：\r\n成功連線：7\r\n連線失敗：2\r\n要進行修改各分店的密碼嗎?"));
        QCOMPARE(test.ok + '|' + test.cancel, QString("確定|取消"));
        QVERIFY(test.cancelShown);
        QCOMPARE(test.fixedRows, 1);
        QCOMPARE(test.list,
                 (QStringList{"分店\t連線狀態", "甲店\t連線成功", "慢店\t連線成功", "拒絕店\t連線成功",
                              "無言店\t連線成功", "沉默店\t連線成功", "錯誤密碼店\t連線密碼錯誤",
                              "未開機店\t連線失敗", "關線店\t連線成功", "重置店\t連線成功"}));

        // A store that closes or resets the link after its login has not timed out: it is said
        // as the query cycle says it.
        QCOMPARE(result.msg, QString("變更密碼結果：\r\n成功：2\r\n失敗：7\r\n"));
        QCOMPARE(result.ok, QString("確定"));
        QVERIFY(!result.cancelShown);
        QCOMPARE(result.list, (QStringList{"分店\t連線狀態", "甲店\t變更密碼成功", "慢店\t變更密碼成功",
                                           "拒絕店\t密碼變更失敗", "無言店\t作業失敗", "沉默店\t作業逾時",
                                           "錯誤密碼店\t連線密碼錯誤", "未開機店\t連線失敗",
                                           "關線店\t分店已斷線", "重置店\t分店已斷線"}));
        // Each store that failed has one ERR record of each pass it failed in, naming it, under
        // the password change's log name, with its cause and its number.
        for (Store s : {Ok, Late}) QCOMPARE(recordsOf(s), QStringList());
        const QList<std::tuple<Store, int, QString>> recorded = {
            {Refusing, 1, "代碼: 1\r\n訊息: \r\n     %1密碼變更失敗\r\n"},
            {Mute, 1, "代碼: 1\r\n訊息: \r\n     %1作業失敗 (無資料)\r\n"},
            {Silent, 1, "代碼: 10060\r\n訊息: \r\n     %1作業逾時 (分店回覆逾時, 已斷線)\r\n"},
            {WrongLogin, 2, "代碼: 1\r\n訊息: \r\n     %1連線密碼錯誤\r\n"},
            {Unreachable, 2, "代碼: 10000\r\n訊息: \r\n     %1分店拒絕連線"},
            {Closing, 1, "代碼: 10054\r\n訊息: \r\n     %1分店已斷線\r\n"},
            {Resetting, 1, "代碼: 10054\r\n訊息: \r\n     %1分店已斷線\r\n"}};
        for (const auto& [store, passes, text] : recorded) {
            const QStringList records = recordsOf(store);
            QCOMPARE(records.size(), passes);
            const QString named =
                QString("%1 %2:%3：").arg(kNames[store], m_sim.address(store)).arg(m_sim.port());
            for (const QString& r : records) {
                QVERIFY(r.contains("處理程序: (fmHX60KW_cmdSetPWD_Click)"));
                QVERIFY2(r.contains(text.arg(named)), qPrintable(r));
            }
        }

        QCOMPARE(closing.text, QString("作業完成, 程式將自動結束, 請重新進入."));
        QCOMPARE(closing.seconds, 3);
        QCOMPARE(c.ui->quitCode, 0);

        // Byte-exact frames: the login with the old common password in both passes, then the
        // change with the new password in plain text, always with the id "HX60".
        const QByteArray login = "HX60TCPCNT00" + oldPwd.toLatin1() + '\x03';
        const QByteArray change = "HX60UPDPWD00 UpdatePwd " + platform::AnsiCodec::encode(newPwd) + '\x03';
        QCOMPARE(m_sim.received(Ok), (QList<QByteArray>{login, login, change}));
        QCOMPARE(m_sim.password(Ok), newPwd);
        QCOMPARE(m_sim.received(Silent), (QList<QByteArray>{login, login, change}));
        QCOMPARE(m_sim.received(WrongLogin), (QList<QByteArray>{login, login}));
        // The parser's boxes for the refusals (the change does not mark the console busy), each
        // naming the store.
        const auto named = [&](const char* name, Store s, const QString& text) {
            return QString("%1 %2:%3：").arg(name, m_sim.address(s)).arg(m_sim.port()) + text;
        };
        QCOMPARE(c.boxTexts(),
                 (QStringList{named("錯誤密碼店", WrongLogin, "連線密碼錯誤"),
                              named("拒絕店", Refusing, "密碼變更失敗"), named("無言店", Mute, "無資料"),
                              named("錯誤密碼店", WrongLogin, "連線密碼錯誤")}));
        // No password and no login or change payload in the LOG or ERR file.
        const QByteArray files = c.logAndErr();
        for (const QByteArray& secret : {platform::AnsiCodec::encode(newPwd), oldPwd.toLatin1(),
                                         QByteArray("UpdatePwd"), QByteArray("TCPCNT")})
            QVERIFY2(!files.contains(secret), secret.constData());
    }

    // 斷線 pressed while the change waits for a store's answer: the store's line says the user
    // closed the link, nothing of it is recorded, and the change goes on with the next store.
    void usersCloseDuringTheChange() {
        c.start(m_sim, kKey, scrambled(kPwd), rows({Silent, Ok}));
        DialogScript::Sure result;
        ds->keypad("New1");
        ds->sure(true);
        ds->sure(true, &result);
        ds->timed();
        qsizetype framesAtClose = -1;
        c.ui->after(30 * basSOCKET::StepMs(), [&] {  // inside the 70 steps of the silent store's change
            framesAtClose = m_sim.received(Silent).size();
            QTest::mouseClick(c.f->cmdClose, Qt::LeftButton);
        });
        runScript([&] { c.admin.cmdSetPWD_Click(*c.f); });
        QCOMPARE(framesAtClose, qsizetype(3));  // two logins and the change
        QCOMPARE(result.list,
                 (QStringList{"分店\t連線狀態", "沉默店\t已按斷線, 連線中止", "甲店\t變更密碼成功"}));
        QCOMPARE(c.pf->errText(), QString());
    }

    void storesWithTheirOwnPasswordsAndAnEmptyNewOne() {
        // No common password: each store logs in with its own in both passes. All log in, so the
        // test question is not asked. The empty password goes out as nothing after the word.
        c.start(m_sim, kKey, QString(), rows({Ok, Own5678}));
        DialogScript::Sure result;
        ds->keypad("");
        ds->sure(true);
        ds->sure(true, &result);
        ds->timed();
        runScript([&] { c.admin.cmdSetPWD_Click(*c.f); });

        QCOMPARE(storedPwd(), QString());
        QCOMPARE(result.list, (QStringList{"分店\t連線狀態", "甲店\t變更密碼成功", "乙店\t變更密碼成功"}));
        const QByteArray change = "HX60UPDPWD00 UpdatePwd \x03";
        QCOMPARE(m_sim.received(Ok),
                 (QList<QByteArray>{"HX60TCPCNT001234\x03", "HX60TCPCNT001234\x03", change}));
        QCOMPARE(m_sim.received(Own5678),
                 (QList<QByteArray>{"HX60TCPCNT005678\x03", "HX60TCPCNT005678\x03", change}));
        QCOMPARE(c.ui->quitCode, 0);
    }

    void answersThatEndEarly_data() {
        QTest::addColumn<QString>("answers");  // the first question, then the test question
        QTest::addColumn<bool>("noStores");
        QTest::addColumn<bool>("ends");
        QTest::newRow("不要: only the local password") << "N" << false << true;
        QTest::newRow("no store in the picker") << "Y" << true << false;
        QTest::newRow("test result cancelled") << "YN" << false << true;
    }
    void answersThatEndEarly() {
        QFETCH(QString, answers);
        QFETCH(bool, noStores);
        QFETCH(bool, ends);
        c.start(m_sim, kKey, scrambled(kPwd), noStores ? QList<QStringList>{} : rows({Ok, WrongLogin}));
        ds->keypad("New1");
        for (QChar a : answers) ds->sure(a == 'Y');
        if (ends) ds->timed();
        runScript([&] { c.admin.cmdSetPWD_Click(*c.f); });

        // The local password is new in every case.
        QCOMPARE(*basBase::Encrypt(storedPwd(), kKey), QString("New1"));
        QCOMPARE(c.ui->quitCode, ends ? 0 : -1);
        for (int i = 0; i < kStores; ++i)
            for (const QByteArray& fr : m_sim.received(i)) QVERIFY(!fr.contains("UPDPWD"));
        if (answers == "N") QCOMPARE(framesSent(), 0);
    }

    void newPasswords_data() {
        QTest::addColumn<QString>("entry");  // null: the prompt is left
        QTest::addColumn<QString>("refusal");
        QTest::newRow("8 characters") << "abcd1234"
                                      << "";
        QTest::newRow("9 characters") << "abcd12345"
                                      << "連線密碼不能超過8碼";
        QTest::newRow("a quote") << "ab'c"
                                 << "";
        QTest::newRow("Big5 that reads back") << "中中"
                                              << "";
        QTest::newRow("Big5 that does not") << "一二三" << admin::UnkeepablePasswordText();
        // No login or change frame could carry these, or no one could type them at a store:
        // once written, no store would let the console in again.
        const QString unusable = "連線密碼含有不可使用的字元(如 Tab、換行等控制字元)";
        QTest::newRow("the end mark") << QString("ab") + QChar(3) + "c" << unusable;
        QTest::newRow("a NUL") << QString("ab") + QChar(0) << unusable;
        QTest::newRow("a Tab") << "ab\tc" << unusable;
        QTest::newRow("CR LF") << "ab\r\n" << unusable;
        QTest::newRow("a character Big5 lacks") << "한"
                                                << "連線密碼含有分店無法保存的字元(如表情符號或罕用字)";
        QTest::newRow("an emoji") << "pw😀"
                                  << "連線密碼含有分店無法保存的字元(如表情符號或罕用字)";
        QTest::newRow("prompt left") << QString() << "";
    }
    void newPasswords() {
        QFETCH(QString, entry);
        QFETCH(QString, refusal);
        c.start(m_sim, kKey, scrambled(kPwd), rows({Ok}));
        const QByteArray before = c.pf->readFile("HX60KW.INI");
        DialogScript::Timed seen;
        if (entry.isNull()) {
            ds->keypadCancel();
        } else {
            ds->keypad(entry);
            if (refusal.isEmpty()) ds->sure(false);
            ds->timed(&seen);
        }
        runScript([&] { c.admin.cmdSetPWD_Click(*c.f); });

        QCOMPARE(framesSent(), 0);
        if (entry.isNull() || !refusal.isEmpty()) {
            // Nothing written, nothing sent, and the program goes on.
            QCOMPARE(c.pf->readFile("HX60KW.INI"), before);
            QCOMPARE(c.ui->quitCode, -1);
            if (!refusal.isEmpty()) {
                QCOMPARE(seen.text, refusal);
                QCOMPARE(seen.seconds, 20);
            }
        } else {
            QCOMPARE(*basBase::Encrypt(storedPwd(), kKey), entry);
            QCOMPARE(c.ui->quitCode, 0);
        }
    }

    // A new password the settings file cannot take changes nothing: the message names the file
    // and why, no store is asked, the program goes on, and the ERR file records the failed write.
    void unwritableSettingsFileStopsBeforeAnyStore() {
        c.start(m_sim, kKey, scrambled(kPwd), rows({Ok, Own5678}));
        const QByteArray before = c.pf->readFile("HX60KW.INI");
        testsupport::ReadOnly readOnly(c.pf->path("HX60KW.INI"));
        QVERIFY2(readOnly.error().isEmpty(), qPrintable(readOnly.error()));
        ds->keypad("New1");
        runScript([&] { c.admin.cmdSetPWD_Click(*c.f); });

        // The message says why: the file is read-only.
        QCOMPARE(c.boxTexts(),
                 QStringList{admin::UnwrittenPasswordText(
                     basBase::gsIniFile, "無法寫入 " + QDir::toNativeSeparators(basBase::gsIniFile) +
                                             ": 檔案是唯讀的(沒有寫入權限)")});
        QCOMPARE(framesSent(), 0);
        QCOMPARE(c.pf->readFile("HX60KW.INI"), before);
        QCOMPARE(c.ui->quitCode, -1);
        QVERIFY(c.pf->errText().contains("(WriteINI)"));
        QVERIFY(!c.pf->errText().contains("New1"));
    }

    void noKeyRefusesAtTheStart() {
        c.start(m_sim, QString(), QString(), rows({Ok}));
        const QByteArray before = c.pf->readFile("HX60KW.INI");
        runScript([&] { c.admin.cmdSetPWD_Click(*c.f); });
        QCOMPARE(c.boxTexts(), QStringList{basBase::ScrambleKeyMessage()});
        QCOMPARE(c.pf->readFile("HX60KW.INI"), before);
        QCOMPARE(framesSent(), 0);
        QCOMPARE(c.ui->quitCode, -1);
    }

    void refusedWhileAnotherOperationHoldsTheLink() {
        c.start(m_sim, kKey, scrambled(kPwd), rows({Ok}));
        {
            basSOCKET::LinkHold other("cmdQry_Click");
            runScript([&] { c.admin.cmdSetPWD_Click(*c.f); });
        }
        QCOMPARE(c.f->elaMsg->Caption(), basSOCKET::LinkBusyText());
        QCOMPARE(*basBase::Encrypt(storedPwd(), kKey), kPwd);
    }
};

QTEST_MAIN(tst_mgtlock)
#include "tst_mgtlock.moc"
