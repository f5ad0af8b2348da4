// The live page's pass over the watched stores and the all-stores query cycle with its auto query,
// against the store simulator: the fixture stores, a store with open orders, a store that refuses
// the login, a silent one and one that nothing listens for. The timers' ticks are driven directly.
#include <QtTest>

#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <QScopeGuard>
#include <QThreadPool>
#include <memory>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/StoreSocket.h"
#include "platform/TabStrip.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/BaseFixture.h"
#include "support/GridFit.h"
#include "support/HostNames.h"
#include "support/Shots.h"
#include "support/SimConsole.h"
#include "support/StoreSim.h"

using storesim::Faults;

namespace {

// Simulated stores, in the order of the store list.
enum Store { Bistro = 0, Ktv, Diner, Open, Refusing, Silent, Unreachable, kStores };

const QString kPwd = QStringLiteral("1234");

// The statements one visit of the cycle sends, in order (the month's takings for March 2025).
const QStringList kCycleSql = {
    "SELECT paramvalue from xxParam   Where ParamID = 'OPDate' ",
    "SELECT Sum(h.CustTotal) as SumCustTotal   FROM ORDERH h   Where 1 = 1   AND h.OPDate is NULL   AND ( "
    "h.CheckNo = '' or h.BillTime = '' )",
    "SELECT Sum(i.AMt) as SumAmt   FROM ORDERI i   Where i.OPDate is NULL     And left(i.ItemName, 2)  = "
    "'支出'",
    "SELECT Sum(CheckAmt) as SumAmt   FROM OCHECK   Where OPDate is NULL   AND BillTime <> '' ",
    "SELECT Sum(h.OrderAmt) as SumAmt   FROM ORDERH h   Where 1 = 1   AND h.OPDate is NULL   AND ( "
    "h.CheckNo = '' or h.BillTime = '' )",
    "SELECT Sum(OrderAmt) as SumAmt   FROM M_Check   Where year(OPDate) = 2025    And Month(OPDate) = 3",
    "SELECT Sum(i.Amt) as SumAmt   FROM ORDERI i   Where i.OPDate is NULL    And left(i.ItemName, 2)  = "
    "'支出' ",
};

// The statements of one store in the live pass.
const QStringList kPassSql = {
    "SELECT paramvalue from xxParam   Where ParamID = 'OPDate' ",
    "SELECT Sum(i.AMt) as SumAmt   FROM ORDERI i   Where i.OPDate is NULL     And left(i.ItemName, 2)  = "
    "'支出'",
    "SELECT Sum(CheckAmt) as SumAmt   FROM OCHECK   Where OPDate is NULL   AND BillTime <> '' ",
    "SELECT Sum(h.CustTotal) as SumCustTotal   FROM ORDERH h   Where 1 = 1   AND h.OPDate is NULL ",
    "SELECT Sum(OrderAmt) as SumAmt   FROM M_Check   Where year(OPDate) = 2025    And Month(OPDate) = 3",
};

QByteArray selectFrame(const QString& sql) {
    return QByteArray("HX60SELECT00") + platform::AnsiCodec::encode(sql) + '\x03';
}

// A store with open orders: one million settled, one thousand of expenses, a business date that
// is not a date, closings in this month, last month and this month a year ago.
QStringList openStoreSql() {
    return {
        "INSERT INTO xxPARAM (ParamID, ParamValue) VALUES ('OPDate', 'abc')",
        "INSERT INTO ORDERH (OrderPID, OPDate, CheckNo, BillTime, CustTotal, OrderAmt) VALUES "
        "('A1-1', NULL, '', '', 4, 1200), ('A2-1', NULL, 'C9', '', 2, 800), "
        "('A3-1', '2025/03/11 00:00:00', '', '', 9, 9999)",
        "INSERT INTO OCHECK (CheckNo, OPDate, BillTime, CheckAmt) VALUES "
        "('C1', NULL, '20:15:00', 1000000), ('C9', NULL, '', 500), ('C0', '2025/03/11 00:00:00', '19:00:00', "
        "77)",
        "INSERT INTO ORDERI (OrderPID, OPDate, ItemName, Amt) VALUES "
        "('支出-1', NULL, '支出雜費', 1000), ('A1-1', NULL, '咖啡', 150), ('支出-2', '2025/03/11 00:00:00', "
        "'支出', 5)",
        "INSERT INTO M_Check (OPDate, OrderAmt) VALUES ('2025/03/05 00:00:00', 5000), "
        "('2025/02/28 00:00:00', 7000), ('2024/03/05 00:00:00', 9000)",
    };
}

}  // namespace

class tst_query : public QObject {
    Q_OBJECT

    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    platform::ScriptedUi* m_ui = nullptr;
    storesim::StoreSimulator m_sim;
    std::unique_ptr<fmKWEN> f;
    int m_test = 0;  // counts the tests run: what a test left to a later step ends with it

    QString cell(int r, int c) const { return f->fgList->TextMatrix(r, c); }
    QStringList row(int r) const {
        QStringList out;
        for (int c = 0; c < f->fgList->Cols(); ++c) out << cell(r, c);
        return out;
    }
    QStringList boxTexts() const {
        QStringList t;
        for (const auto& b : m_ui->boxes) t << b.text;
        return t;
    }
    int framesSent() const {
        int n = 0;
        for (int i = 0; i < kStores; ++i) n += static_cast<int>(m_sim.received(i).size());
        return n;
    }
    bool anyFrameHolds(const QByteArray& text) const {
        for (int i = 0; i < kStores; ++i)
            for (const QByteArray& fr : m_sim.received(i))
                if (fr.contains(text)) return true;
        return false;
    }
    // Only these rows of fgStore are visited.
    void selectOnly(std::initializer_list<int> rows) {
        f->chkSelectStore->setChecked(true);
        for (int r = 1; r < f->fgStore->Rows(); ++r) f->fgStore->setIsSelected(r, false);
        for (int r : rows) f->fgStore->setIsSelected(r, true);
    }
    QString savedTrySec() const {
        return platform::SettingsStore::get("HX60", fmKWEN::ProgramName(), "TrySec", "none");
    }
    // 斷線 pressed on 設定 as the user presses it, in the first wait step after store has received a
    // frame that begins with head (a step of this test only).
    void pressCloseOnceReceived(int store, const QByteArray& head) {
        m_ui->after(1, [this, store, head, test = m_test] {
            if (test != m_test) return;
            for (const QByteArray& fr : m_sim.received(store))
                if (fr.startsWith(head)) return QTest::mouseClick(f->cmdClose, Qt::LeftButton);
            pressCloseOnceReceived(store, head);
        });
    }
    // Saves a picture of page as the user sees it at 1280 × 760 (HX_SHOTS/name.png), the all-stores
    // page, which the set-up makes unavailable, made available for it; nothing without HX_SHOTS.
    void shotOfPage(int page, const QString& name) {
        if (!testsupport::ShotsWanted()) return;
        f->resize(1280, 760);
        f->tabPage->setTabEnabled(fmKWEN::kBranchStatusPage, true);
        f->tabPage->setCurrTab(page);
        QCOMPARE(f->tabPage->CurrTab(), page);
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        testsupport::SaveShot(f.get(), name);
        f->tabPage->setTabEnabled(fmKWEN::kBranchStatusPage, false);
    }
    // How a failure names a store: its name in the store list, its address and the port.
    QString peer(int store) const {
        return QString("%1 %2:%3：")
            .arg(f->fgIP->TextMatrix(store + 1, 0), m_sim.address(store))
            .arg(m_sim.port());
    }
    // The ERR file's records that name the store.
    QStringList recordsOf(int store) const {
        QStringList out;
        for (const QString& r : m_pf->errText().split("**記錄時間", Qt::SkipEmptyParts))
            if (r.contains(peer(store))) out << r;
        return out;
    }

  private slots:
    void initTestCase() {
        const QString fixtures = QDir(HX_FIXTURES_DIR).filePath("stores");
        m_sim.addFixtureStores(fixtures, kPwd);
        m_sim.addStore({"open", "", kPwd, "SQL", "", openStoreSql()});
        m_sim.addStore({"refusing", "", kPwd, "SQL", "", {}});
        m_sim.addStore({"silent", "", kPwd, "SQL", "", {}});
        m_sim.addStore({"unreachable", "", kPwd, "SQL", "", {}});
        Faults refuse;
        refuse.refuse = true;
        m_sim.setFaults(Unreachable, refuse);
        QVERIFY2(m_sim.start(), qPrintable(m_sim.lastError()));

        m_pf = testsupport::SimProgramFolder(m_sim,
                                             {"栗霧小館 汐鈴店", "嵐音歡唱 禾嵐館", "拾栗食堂 青汐店",
                                              "霧峰分店", "錯誤密碼店", "無回應店", "未開機店"},
                                             [](int i) { return QString(i == Refusing ? "wrong" : kPwd); });
        m_ui = &m_pf->ui;
        m_ui->clock = QDateTime(QDate(2025, 3, 12), QTime(10, 0, 0));

        f = std::make_unique<fmKWEN>();
        testsupport::ShowWithTimersParked(*f, QSize(1400, 800));
        QCOMPARE(f->fgStore->Rows(), kStores + 1);
        QCOMPARE(f->fgList->Cols(), 9);
    }

    void cleanupTestCase() {
        f.reset();
        m_sim.stop();
        m_pf.reset();
    }

    void init() {
        ++m_test;
        Faults silent;
        silent.silent = true;
        for (int i = 0; i < kStores; ++i) {
            if (i != Unreachable) m_sim.setFaults(i, i == Silent ? silent : Faults());
            m_sim.clearScripts(i);
            m_sim.clearReceived(i);
        }
        m_ui->boxes.clear();
        m_ui->clock = QDateTime(QDate(2025, 3, 12), QTime(10, 0, 0));
        f->txtTrySec->setText("1");
        f->chkSelectStore->setChecked(false);
        f->chkdNotCalcMonthAmt->setChecked(false);
        basSOCKET::giTimeout = 1;
    }

    void cleanup() {
        QVERIFY(!basSOCKET::LinkBusy());
        QVERIFY(!f->fvBusy);
        QVERIFY(f->shpGo->isHidden());  // the link is closed after every store
        QCOMPARE(f->Winsock1->State(), int(platform::StoreSocket::sckClosed));
        f->TimerAutoQuery->stop();
        f->setEnabled(true);
    }

    // ---- the live page

    void liveStartDelayThenPassShowsEveryWatchedStore() {
        m_sim.setFaults(Diner, [] {
            Faults s;
            s.silent = true;
            return s;
        }());
        // Start-up chose the live page: the delay and the clock run.
        QCOMPARE(f->tabPage->CurrTab(), int(fmKWEN::kLiveMonitorPage));
        QVERIFY(f->TimerStart->isActive());
        QVERIFY(f->Timer3->isActive());
        QCOMPARE(f->elaMsg->Caption(), QString("10秒後開始連線"));

        for (int t = 0; t < 9; ++t) f->TimerStart_Timer();
        QVERIFY(!f->Timer2->isActive());
        f->TimerStart_Timer();
        QVERIFY(f->Timer2->isActive());
        QVERIFY(!f->TimerStart->isActive());
        QVERIFY(f->elaMsg->Caption().isEmpty());
        f->Timer2_Timer();
        QCOMPARE(framesSent(), 0);
        f->Timer2_Timer();
        QVERIFY(!f->Timer2->isActive());

        auto slot = [&](int i) {
            return QStringList{f->txtSalesAmt[i]->text(), f->txtCustTotal[i]->text(),
                               f->txtMonthAmt[i]->text(),
                               f->txtMessage[i]->isHidden() ? QString("-") : f->txtMessage[i]->text()};
        };
        QCOMPARE(f->elaStoreName[0]->Caption(), QString("栗霧小館 汐鈴店"));
        QCOMPARE(slot(0), (QStringList{"17,848", "80", "193,350", "-"}));
        QCOMPARE(slot(1), (QStringList{"35,633", "74", "340,824", "-"}));
        QCOMPARE(slot(2), (QStringList{"0", "0", "0", "連線失敗"}));
        // Not a date as business date: today's month; guests of every open order.
        QCOMPARE(slot(3), (QStringList{"999,000", "6", "5,000", "-"}));
        QCOMPARE(slot(4), (QStringList{"0", "0", "0", "連線密碼錯誤"}));
        // The refused login brings up the reply parser's box (the pass is not a busy cycle), which
        // names the store.
        QCOMPARE(boxTexts(), QStringList{peer(Refusing) + "連線密碼錯誤"});

        QList<QByteArray> want{QByteArray("HX60TCPCNT00") + kPwd.toLatin1() + '\x03'};
        for (const QString& s : kPassSql) want << selectFrame(s);
        QCOMPARE(m_sim.received(Open), want);
        QCOMPARE(m_sim.received(Silent).size(), 0);  // sixth store: no slot

        m_ui->clock = QDateTime(QDate(2025, 3, 12), QTime(10, 0, 42));
        f->Timer3_Timer();
        QCOMPARE(f->elaTime->Caption(), QString("2025/03/12 10:00:42"));
    }

    void liveSlotFiguresNotNumbersOrNegative() {
        // The fourth store answers figures that are not numbers (they count 0) or negative.
        m_sim.scriptPayload(Open, "SELECT", kPassSql[3], "SumCustTotal;-3.5;RECORD_1");
        m_sim.scriptPayload(Open, "SELECT", kPassSql[1], "SumAmt;abc;RECORD_1");
        for (size_t i = 0; i < 5; ++i) f->txtSalesAmt[i]->setText("old");
        f->fvPassTicks = 1;
        f->Timer2_Timer();
        QCOMPARE(f->txtCustTotal[3]->text(), QString("-3.5"));
        QCOMPARE(f->txtSalesAmt[3]->text(), QString("1,000,000"));  // "abc" expenses count 0
        QVERIFY(f->txtMessage[3]->isHidden());
        QCOMPARE(f->txtSalesAmt[1]->text(), QString("35,633"));
        QCOMPARE(boxTexts(), QStringList{peer(Refusing) + "連線密碼錯誤"});
    }

    void livePassWaitsWhileTheLinkIsHeld() {
        {
            basSOCKET::LinkHold other("another");
            f->fvPassTicks = 1;
            f->Timer2->start();
            f->Timer2_Timer();
            QVERIFY(f->Timer2->isActive());  // waits for its next tick
            QCOMPARE(framesSent(), 0);
        }
        f->Timer2_Timer();
        QVERIFY(!f->Timer2->isActive());
        QVERIFY(framesSent() > 0);
    }

    // The live pass and a query cycle started by its timer visit the stores on the one link: a
    // link the user opened with 連線 is closed, and the status line says which of them closed it
    // and which store's link it was, also after the visits' own answers.
    void visitsCloseTheUsersLinkAndSaySo_data() {
        QTest::addColumn<bool>("pass");
        QTest::addColumn<QString>("by");
        QTest::newRow("live pass") << true << "線上監控";
        QTest::newRow("query cycle") << false << "分店現況查詢";
    }
    void visitsCloseTheUsersLinkAndSaySo() {
        QFETCH(bool, pass);
        QFETCH(QString, by);
        f->fgIP->setRow(Ktv + 1);
        f->cmdConnect->click();
        QVERIFY(!f->shpGo->isHidden());
        QVERIFY(!basSOCKET::LinkBusy());
        const QString closed =
            by + QString("已關閉與 嵐音歡唱 禾嵐館 %1:%2 的連線").arg(m_sim.address(Ktv)).arg(m_sim.port());
        QString atFirstVisit;
        auto c = connect(f->Winsock1, &platform::StoreSocket::ConnectEvent, this, [&] {
            if (atFirstVisit.isNull()) atFirstVisit = f->elaMsg->Caption();
        });
        if (pass) {
            f->fvPassTicks = 1;
            f->Timer2_Timer();
        } else {
            selectOnly({Bistro + 1, Refusing + 1});
            f->TimerAutoQuery_Timer();
        }
        disconnect(c);
        testsupport::SaveShot(f.get(), QStringLiteral("live_closes_users_link_") + QTest::currentDataTag());
        QCOMPARE(atFirstVisit, closed);
        QCOMPARE(f->elaMsg->Caption(), closed);
        QCOMPARE(f->lblMode->text(), QString("DisConnect."));
    }

    // Without the key no stored password can be read: the stores refuse the empty one. No box for
    // each store; each slot or row says the key is missing, the status line once why.
    void withoutTheKeyEachStoreSaysSoWithoutABox_data() {
        QTest::addColumn<bool>("pass");
        QTest::newRow("live pass") << true;
        QTest::newRow("query cycle") << false;
    }
    void withoutTheKeyEachStoreSaysSoWithoutABox() {
        QFETCH(bool, pass);
        const QString key = basBase::gsScrambleKey;
        basBase::gsScrambleKey.clear();
        QStringList kept;
        for (int r = 1; r < f->fgStore->Rows(); ++r) {
            kept << f->fgStore->TextMatrix(r, 2);
            f->fgStore->setTextMatrix(r, 2, QString());
        }
        for (size_t i = 0; i < 5; ++i) f->txtPWD[i]->clear();
        const QString noKey = "連線密碼錯誤; 無密碼金鑰";
        if (pass) {
            f->fvPassTicks = 1;
            f->Timer2_Timer();
        } else {
            f->cmdQry_Click();
        }
        basBase::gsScrambleKey = key;
        for (int r = 1; r < f->fgStore->Rows(); ++r) f->fgStore->setTextMatrix(r, 2, kept[r - 1]);
        for (size_t i = 0; i < 5; ++i) f->txtPWD[i]->setText(i == Refusing ? "wrong" : kPwd);

        testsupport::SaveShot(f.get(), QStringLiteral("no_scramble_key_") + QTest::currentDataTag());
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(f->elaMsg->Caption(),
                 QString("無法讀取存放的連線密碼: 須有密碼金鑰 (設定檔 [PARAM] 的 ScrambleKey)"));
        if (pass) {
            for (size_t i = 0; i < 5; ++i) {
                QVERIFY(!f->txtMessage[i]->isHidden());
                QCOMPARE(f->txtMessage[i]->text(), noKey);
            }
        } else {
            for (int s = Bistro; s < kStores; ++s)
                QCOMPARE(cell(s + 1, 8), s == Silent || s == Unreachable ? QString("連線失敗") : noKey);
        }
    }

    // The end of the start delay takes only its own text away: what the status line says of
    // something else meanwhile (連線's failure) stays.
    void startDelayEndClearsOnlyItsOwnText() {
        const auto parked = qScopeGuard([this] {
            f->Timer2->stop();
            f->elaMsg->setCaption(QString());
        });
        for (const QString& said :
             {fmKWEN::StartDelayText(), QString("霧峰分店 127.0.0.4:3501：分店已斷線")}) {
            f->elaMsg->setCaption(said);
            f->fvStartTicks = 0;
            for (int t = 0; t < 10; ++t) f->TimerStart_Timer();
            QVERIFY(f->Timer2->isActive());
            QCOMPARE(f->elaMsg->Caption(), said == fmKWEN::StartDelayText() ? QString() : said);
            f->Timer2->stop();
        }
    }

    // ---- the query cycle

    void cycleFillsRowsTotalsCountAndTime() {
        QFile::remove(m_pf->path("HX60KW.ERR"));
        QFile::remove(m_pf->path("HX60KW.LOG"));
        f->cmdQry_Click();
        QCOMPARE(f->fgList->Rows(), kStores + 2);
        QCOMPARE(row(1), (QStringList{"栗霧小館 汐鈴店", m_sim.address(Bistro), kPwd, "17", "17,848", "4295",
                                      "193,350", "230", "連線成功"}));
        QCOMPARE(row(2).mid(3), (QStringList{"16", "35,633", "7870", "340,824", "490", "連線成功"}));
        QCOMPARE(row(3).mid(3), (QStringList{"5", "4,758", "1072", "50,856", "370", "連線成功"}));
        QCOMPARE(row(4).mid(3), (QStringList{"6", "999,000", "2000", "5,000", "1000", "連線成功"}));
        QCOMPARE(row(5).mid(3), (QStringList{"", "", "", "", "", "連線密碼錯誤"}));
        QCOMPARE(row(6).mid(3), (QStringList{"", "", "", "", "", "連線失敗"}));
        QCOMPARE(row(7).mid(3), (QStringList{"", "", "", "", "", "連線失敗"}));
        QCOMPARE(row(8), (QStringList{"總計", "", "", "44", "1,057,239", "15237", "590,030", "2090", ""}));
        QCOMPARE(f->txtDisconnectCnt->text(), QString("3"));
        QCOMPARE(f->txtQryTime->text(), basBase::DBDateDisp(m_ui->clock) + "  10:00");
        QVERIFY(!f->fgList->ColHidden(6));
        QVERIFY(boxTexts().isEmpty());  // a busy cycle shows no refusal box
        QVERIFY(f->cmdCancel->isHidden());
        QVERIFY(f->cmdQry->isEnabled());

        QList<QByteArray> want{QByteArray("HX60TCPCNT00") + kPwd.toLatin1() + '\x03'};
        for (const QString& s : kCycleSql) want << selectFrame(s);
        QCOMPARE(m_sim.received(Open), want);
        QCOMPARE(m_sim.received(Refusing).size(), 1);  // the login only

        // Each store not reached has one ERR record naming it and its address, saying why; the
        // socket's error of the one nothing listens for is in the LOG file too.
        for (int s : {Refusing, Silent, Unreachable}) QCOMPARE(recordsOf(s).size(), 1);
        for (int s : {Bistro, Ktv, Diner, Open}) QCOMPARE(recordsOf(s).size(), 0);
        QVERIFY(recordsOf(Refusing)[0].contains("連線密碼錯誤"));
        QVERIFY(recordsOf(Silent)[0].contains(basSOCKET::TimedOutText()));
        QVERIFY(recordsOf(Unreachable)[0].contains("WinsockERROR"));
        QVERIFY(platform::AnsiCodec::decode(m_pf->readFile("HX60KW.LOG"))
                    .contains(peer(Unreachable) + "分店拒絕連線, 請確認分店的通訊服務程式已啟動; "
                                                  "WinsockERROR: Connection refused, (10000)"));
        QVERIFY(!m_pf->errText().contains("wrong"));  // the refused store's password
    }

    // After each store the user sees every column of fgList as wide as its texts need: the widths
    // equal those of a fit of the whole list, at every store's connect and after a cancel.
    void everyColumnFitsAfterEachStore() {
        QStringList unfit;
        auto check = [&](const QString& when) {
            if (testsupport::ColWidths(*f->fgList) != testsupport::FittedWidths(*f->fgList)) unfit << when;
        };
        auto c = connect(f->Winsock1, &platform::StoreSocket::ConnectEvent, this,
                         [&] { check("at the connect of " + f->Winsock1->RemoteHost); });
        f->cmdQry_Click();
        check("after the cycle");
        // Cancelled at the login of the store with open orders: the stores before it are fitted.
        auto cancel = connect(f->Winsock1, &platform::StoreSocket::ConnectEvent, this, [this] {
            if (f->Winsock1->RemoteHost == m_sim.address(Open))
                QTimer::singleShot(0, f.get(), [this] { f->cmdCancel->click(); });
        });
        f->cmdQry_Click();
        disconnect(cancel);
        disconnect(c);
        QCOMPARE(f->fgList->Rows(), kStores + 1);
        check("after the cancel");
        QVERIFY2(unfit.isEmpty(), qPrintable(unfit.join("; ")));
    }

    void cycleFiguresNotNumbersOrNegative() {
        // Not a number (counts 0), negative: the figure's cell takes the number.
        QFile::remove(m_pf->path("HX60KW.ERR"));
        m_sim.scriptPayload(Open, "SELECT", kCycleSql[1], "SumCustTotal;abc;RECORD_1");
        m_sim.scriptPayload(Open, "SELECT", kCycleSql[6], "SumAmt;-250.5;RECORD_1");
        selectOnly({Open + 1, Bistro + 1});
        f->cmdQry_Click();
        QCOMPARE(f->fgList->Rows(), 4);
        QCOMPARE(row(2).mid(3), (QStringList{"0", "999,000", "2000", "5,000", "-250.5", "連線成功"}));
        QCOMPARE(row(3), (QStringList{"總計", "", "", "17", "1,016,848", "6295", "198,350", "-20.5", ""}));
        QVERIFY(boxTexts().isEmpty());
        QVERIFY(m_pf->errText().isEmpty());
    }

    // A statement the store refuses, or answers without a figure, gives no figure of 0: the
    // store's row says why (the store's own text), its figures stay out of the totals and it
    // counts among the stores not reached, with one ERR record naming it; its live slot says the
    // same, and the reply parser's box (the pass is not busy) names the store.
    void storeGivesNoFigure_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused with its text") << "no such table: OCHECK"
                                               << "01"
                                               << "no such table: OCHECK";
        QTest::newRow("refused with blanks") << "   "
                                             << "02"
                                             << "無資料";
        QTest::newRow("an empty payload") << ""
                                          << "00"
                                          << "無資料";
        QTest::newRow("the names alone") << "SumAmt;RECORD_0"
                                         << "00"
                                         << "無資料";
    }
    void storeGivesNoFigure() {
        QFETCH(QString, payload);
        QFETCH(QString, status);
        QFETCH(QString, text);
        QFile::remove(m_pf->path("HX60KW.ERR"));
        // The settled checks: the figures asked before it came in.
        m_sim.scriptPayload(Open, "SELECT", kCycleSql[3], payload, status);
        selectOnly({Open + 1, Bistro + 1});
        f->cmdQry_Click();
        QCOMPARE(row(2).mid(3), (QStringList{"", "", "", "", "", text}));
        QCOMPARE(row(3), (QStringList{"總計", "", "", "17", "17,848", "4295", "193,350", "230", ""}));
        QCOMPARE(f->txtDisconnectCnt->text(), QString("1"));
        QCOMPARE(m_sim.received(Open).size(), 5);  // nothing more is asked of it
        QVERIFY(boxTexts().isEmpty());
        QCOMPARE(recordsOf(Open).size(), 1);
        QVERIFY(recordsOf(Open)[0].contains("fmHX60KW_cmdQry_Click"));

        m_sim.scriptPayload(Open, "SELECT", kPassSql[2], payload, status);
        f->fvPassTicks = 1;
        f->Timer2_Timer();
        QCOMPARE(f->txtMessage[3]->text(), text);
        QVERIFY(!f->txtMessage[3]->isHidden());
        QCOMPARE(f->txtSalesAmt[3]->text(), QString("0"));
        QCOMPARE(f->txtCustTotal[3]->text(), QString("0"));
        QStringList boxes{peer(Refusing) + "連線密碼錯誤"};
        if (status != "00") boxes.prepend(peer(Open) + text);
        QCOMPARE(boxTexts(), boxes);
        QCOMPARE(recordsOf(Open).size(), 2);
        QVERIFY(recordsOf(Open)[1].contains("fmHX60KW_GetDataFromStore"));
        QFile::remove(m_pf->path("HX60KW.ERR"));
    }

    void unansweredRequestClosesTheLinkAndTheCycleGoesOn() {
        // The open-orders store never answers its guests: the request runs into its time-out,
        // the link is closed, nothing more is sent to that store, the store counts among those
        // not reached, and the next store is visited.
        m_sim.scriptRaw(Open, "SELECT", kCycleSql[1], QByteArray());
        selectOnly({Open + 1, Refusing + 1, Bistro + 1});
        f->cmdQry_Click();
        QCOMPARE(m_sim.received(Open).size(), 3);  // login, business date, guests
        QCOMPARE(row(2).mid(3), (QStringList{"", "", "", "", "", basSOCKET::TimedOutText()}));
        QCOMPARE(row(3).mid(8), QStringList{"連線密碼錯誤"});
        QCOMPARE(row(1).mid(3, 3), (QStringList{"17", "17,848", "4295"}));
        QCOMPARE(cell(4, 0), QString("總計"));
        QCOMPARE(f->txtDisconnectCnt->text(), QString("2"));
        QVERIFY(boxTexts().isEmpty());
    }

    // A store that logs in and then cannot be read (it stalls, closes, resets, or answers out of
    // step) is a store not reached: the cycle names why in its row and counts it, the live pass
    // shows it in the slot's message box. No empty figure passes for a day without takings.
    void storeLostAfterItsLogin_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("stalls") << "stall" << basSOCKET::TimedOutText();
        QTest::newRow("closes") << "close" << basSOCKET::DroppedText();
        QTest::newRow("resets") << "reset" << basSOCKET::DroppedText();
        QTest::newRow("answers each request twice") << "twice" << basSOCKET::OutOfStepText();
        QTest::newRow("answers with another command word") << "word" << basSOCKET::OutOfStepText();
        // The expenses' answer again in front of the settled checks' (both name their sum SumAmt).
        QTest::newRow("repeats an answer") << "repeat" << basSOCKET::OutOfStepText();
        QTest::newRow("sends a Chr(3) inside a value") << "etx" << basSOCKET::OutOfStepText();
        QTest::newRow("sends an answer past the bound in two reads") << "huge" << basSOCKET::TooLargeText();
        // The expenses' answer again, read alone after the settled checks were asked: each later
        // request would take the answer before its own, and the last answer comes after it.
        QTest::newRow("sends a copy read alone after the next request")
            << "late" << basSOCKET::OutOfStepText();
        QTest::newRow("refuses a statement") << "refused" << storesim::kRefusalText;
        QTest::newRow("answers a number past a double's range")
            << "overflow" << basSOCKET::FigureOverflowText();
        // Figures each a double holds, whose takings (settled less expenses) are past its range.
        QTest::newRow("answers figures whose takings are past a double's range")
            << "takings" << basSOCKET::FigureOverflowText();
        // Its own database sums two checks past the range: the sum it answers is "inf".
        QTest::newRow("answers the sum its database makes past a double's range")
            << "infinite" << basSOCKET::FigureOverflowText();
    }
    void storeLostAfterItsLogin() {
        QFETCH(QString, fault);
        QFETCH(QString, text);
        Faults faults;
        faults.closeAfterLogin = fault == "close";
        faults.resetAfterLogin = fault == "reset";
        faults.answerTwice = fault == "twice";
        if (fault == "repeat") faults.repeatAnswerOf = "SumAmt";
        if (fault == "etx") faults.endMarkInValueOf = "SumAmt";
        if (fault == "late") {
            faults.lateCopyOf = "SumAmt";
            faults.delayMs = 10;  // a store taking 10 ms a statement
        }
        // The settled checks: the figures asked before it came in whole.
        if (fault == "huge") {
            faults.oversizeAnswerOf = "CheckAmt";
            basSOCKET::giTimeout = 3000;  // the refusal ends the wait, never the limit
        }
        if (fault == "refused") faults.refuseStatementOf = "CheckAmt";
        if (fault == "overflow") {
            faults.overflowValueOf = "CheckAmt";
            basSOCKET::giTimeout = 3000;  // 8 MiB: the answer ends the wait, never the limit
        }
        if (fault == "takings") {
            faults.largestValueOf = "CheckAmt";
            m_sim.scriptPayload(Open, "SELECT", kCycleSql[2],
                                "SumAmt;-" + storesim::kLargestValue + ";RECORD_1");
        }
        const auto noChecksAdded =
            qScopeGuard([&] { m_sim.execSql(Open, "DELETE FROM OCHECK WHERE CheckNo LIKE 'CX%'"); });
        if (fault == "infinite")
            QCOMPARE(m_sim.execSql(Open,
                                   "INSERT INTO OCHECK (CheckNo, OPDate, BillTime, CheckAmt) VALUES "
                                   "('CX1', NULL, '21:00:00', 1e308), ('CX2', NULL, '21:00:00', 1e308)"),
                     QString());
        m_sim.setFaults(Open, faults);
        QFile::remove(m_pf->path("HX60KW.ERR"));
        if (fault == "stall") m_sim.scriptRaw(Open, "SELECT", QString(), QByteArray());
        if (fault == "word")
            m_sim.scriptRaw(Open, "SELECT", QString(),
                            storesim::StoreSimulator::answerFrame("HX60", "UPDPWD", "00", ""));
        selectOnly({Open + 1, Bistro + 1});
        f->cmdQry_Click();
        QCOMPARE(row(2).mid(3), (QStringList{"", "", "", "", "", text}));
        QCOMPARE(row(1).mid(3), (QStringList{"17", "17,848", "4295", "193,350", "230", "連線成功"}));
        QCOMPARE(row(3), (QStringList{"總計", "", "", "17", "17,848", "4295", "193,350", "230", ""}));
        QCOMPARE(f->txtDisconnectCnt->text(), QString("1"));
        QVERIFY(boxTexts().isEmpty());
        // One ERR record names the store and its address.
        QCOMPARE(recordsOf(Open).size(), 1);
        QCOMPARE(recordsOf(Bistro).size(), 0);

        // The live pass: the store's slot (the fourth) shows the failure; the others read as ever.
        f->fvPassTicks = 1;
        f->Timer2_Timer();
        QVERIFY(!f->txtMessage[3]->isHidden());
        QCOMPARE(f->txtMessage[3]->text(), text);
        QCOMPARE(f->txtSalesAmt[3]->text(), QString("0"));
        QVERIFY(f->txtMessage[0]->isHidden());
        QCOMPARE(f->txtSalesAmt[0]->text(), QString("17,848"));
        QCOMPARE(f->txtMessage[4]->text(), QString("連線密碼錯誤"));
        // An answer out of step leaves its record in the ERR file, without a box; a refused
        // statement shows the parser's box, naming the store.
        QCOMPARE(m_pf->errText().contains("Answer out of step"), text == basSOCKET::OutOfStepText());
        QCOMPARE(m_pf->errText().contains("TCP reply exceeds"), text == basSOCKET::TooLargeText());
        QStringList boxes{peer(Refusing) + "連線密碼錯誤"};
        if (fault == "refused") boxes.prepend(peer(Open) + text);
        QCOMPARE(boxTexts(), boxes);
        QCOMPARE(recordsOf(Open).size(), 2);
        QCOMPARE(recordsOf(Refusing).size(), 1);
        QFile::remove(m_pf->path("HX60KW.ERR"));
    }

    // A store's figure at the top of a double's range counts in the totals as it is (never read
    // back from its text as 0). Every store's figures are held by a double, but their totals are
    // not: that column's total reads "Overflow", and the cycle's box and ERR record name the store
    // whose figure took the sum past the range and the column. The other columns keep their
    // totals, the month figures their grouping, and the cycle its query time. No total is ever 0
    // nor leaves the later stores out.
    void totalsPastTheRangeAreOverflow_data() {
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("statement");
        QTest::newRow("settled") << 4 << "CheckAmt";
        QTest::newRow("month's takings") << 6 << "M_Check";
        QTest::newRow("expenses") << 7 << kCycleSql[6];
    }
    void totalsPastTheRangeAreOverflow() {
        QFETCH(int, col);
        QFETCH(QString, statement);
        const QString column = cell(0, col);
        QFile::remove(m_pf->path("HX60KW.ERR"));
        Faults largest;
        largest.largestValueOf = statement;
        m_sim.setFaults(Bistro, largest);
        selectOnly({Bistro + 1, Diner + 1});
        f->cmdQry_Click();
        QCOMPARE(cell(3, 0), QString("總計"));
        QVERIFY(cell(1, col).size() > 20);
        QCOMPARE(cell(3, col), cell(1, col));
        QVERIFY(m_ui->boxes.empty());

        // Each column's total from the stores' cells as they show them (grouped or plain).
        const auto totalOf = [&](int c, int rows) {
            double sum = 0;
            for (int r = 1; r <= rows; ++r)
                basBase::AddAmt(sum, platform::Grid::CellNumber(cell(r, c)).value_or(0));
            return c == 4 || c == 6 ? basBase::GroupedNumber(sum) : basBase::PlainNumber(sum);
        };
        m_sim.setFaults(Open, largest);
        selectOnly({Bistro + 1, Diner + 1, Open + 1});
        f->cmdQry_Click();
        QCOMPARE(f->fgList->Rows(), 5);
        QCOMPARE(cell(4, 0), QString("總計"));
        QCOMPARE(cell(4, col), QString("Overflow"));
        for (int c = 3; c <= 7; ++c)
            if (c != col) QCOMPARE(cell(4, c), totalOf(c, 3));
        for (int r = 1; r <= 3; ++r) {
            QCOMPARE(cell(r, 8), QString("連線成功"));
            // (the grouped text of the largest double reads back past the range: not read back)
            if (cell(r, 6).size() < 20)
                QCOMPARE(cell(r, 6),
                         basBase::GroupedNumber(platform::Grid::CellNumber(cell(r, 6)).value_or(0)));
        }
        QVERIFY(cell(1, 6).contains(','));
        QVERIFY(!f->txtQryTime->text().isEmpty());
        QCOMPARE(f->txtDisconnectCnt->text(), QString("0"));
        const QString named = peer(Open) + "總計 " + column + "：Overflow";
        QCOMPARE(m_ui->boxes.size(), size_t(1));
        QVERIFY2(m_ui->boxes[0].text.contains("fmHX60KW_cmdQry_Click") && m_ui->boxes[0].text.contains(named),
                 qPrintable(m_ui->boxes[0].text));
        QCOMPARE(recordsOf(Open).size(), 1);
        QVERIFY(recordsOf(Open)[0].contains("執行錯誤, 代碼: 6"));

        // The same figures in another order, the two stores apart: the sum leaves the range at the
        // later one, whichever it is.
        m_ui->boxes.clear();
        selectOnly({Bistro + 1, Ktv + 1, Open + 1});
        m_sim.setFaults(Open, Faults());
        m_sim.setFaults(Ktv, largest);
        f->cmdQry_Click();
        QCOMPARE(f->fgList->Rows(), 5);
        QCOMPARE(cell(4, col), QString("Overflow"));
        QCOMPARE(m_ui->boxes.size(), size_t(1));
        QVERIFY(m_ui->boxes[0].text.contains(peer(Ktv) + "總計 " + column + "：Overflow"));
        m_ui->boxes.clear();
        QFile::remove(m_pf->path("HX60KW.ERR"));
    }

    void cycleMonthSumOffHidesItsColumnAndNeverAsks() {
        f->chkdNotCalcMonthAmt->setChecked(true);
        selectOnly({Bistro + 1, Open + 1});
        f->cmdQry_Click();
        QVERIFY(f->fgList->ColHidden(6));
        for (int r = 1; r < f->fgList->Rows(); ++r) QCOMPARE(cell(r, 6), QString());
        QCOMPARE(cell(3, 0), QString("總計"));
        QVERIFY(!anyFrameHolds("M_Check"));
        QCOMPARE(m_sim.received(Open).size(), 7);  // login and six statements
        f->chkdNotCalcMonthAmt->setChecked(false);
        f->cmdQry_Click();
        QVERIFY(!f->fgList->ColHidden(6));
    }

    void cancelDuringTheThirdLoginStopsTheCycle() {
        m_sim.setFaults(Diner, [] {
            Faults s;
            s.silent = true;
            return s;
        }());
        f->txtTrySec->setText("30");
        // 中止查詢 is pressed once the third store's connection is open.
        auto c = connect(f->Winsock1, &platform::StoreSocket::ConnectEvent, this, [this] {
            if (f->Winsock1->RemoteHost == m_sim.address(Diner))
                QTimer::singleShot(0, f.get(), [this] { f->cmdCancel->click(); });
        });
        const QDateTime start = m_ui->clock;
        f->cmdQry_Click();
        disconnect(c);
        QVERIFY(start.msecsTo(m_ui->clock) < 10000);  // the cancel ended the 30-second login wait at once
        QCOMPARE(f->fgList->Rows(), kStores + 1);     // no totals row
        QCOMPARE(cell(2, 8), QString("連線成功"));
        QCOMPARE(row(3),
                 (QStringList{"拾栗食堂 青汐店", m_sim.address(Diner), kPwd, "", "", "", "", "", ""}));
        QCOMPARE(row(4).mid(3), (QStringList{"", "", "", "", "", ""}));
        QVERIFY(f->txtQryTime->text().isEmpty());
        QCOMPARE(f->txtDisconnectCnt->text(), QString("0"));
        QVERIFY(m_sim.received(Diner).size() <= 1);  // its login at most
        QCOMPARE(m_sim.received(Open).size(), 0);
        QVERIFY(boxTexts().isEmpty());
        QVERIFY2(m_pf->errText().isEmpty(), qPrintable(m_pf->errText()));
        QVERIFY(f->cmdCancel->isHidden());
        QVERIFY(f->cmdQry->isEnabled());
    }

    // 斷線 pressed on 設定 while the query cycle or the live pass waits for a store (for its login,
    // or for the answer to its settled checks) is the user's act, not the store's failure: the
    // store's row or slot says the link was closed by 斷線, no ERR record names the store, and the
    // visits go on with the next store (whose refusal still has its record).
    void usersCloseDuringAVisitIsNoFailure_data() {
        QTest::addColumn<bool>("pass");
        QTest::addColumn<bool>("atLogin");
        QTest::newRow("query cycle, at the login") << false << true;
        QTest::newRow("query cycle, at a statement") << false << false;
        QTest::newRow("live pass, at the login") << true << true;
        QTest::newRow("live pass, at a statement") << true << false;
    }
    void usersCloseDuringAVisitIsNoFailure() {
        QFETCH(bool, pass);
        QFETCH(bool, atLogin);
        // The third store leaves its login, or its settled checks, unanswered; the user's close
        // ends the wait, never its limit.
        const QString settled = kPassSql[2];
        QByteArray awaited("HX60TCPCNT00");
        if (atLogin) {
            Faults silent;
            silent.silent = true;
            m_sim.setFaults(Diner, silent);
        } else {
            m_sim.scriptRaw(Diner, "SELECT", settled, QByteArray());
            awaited = selectFrame(settled);
        }
        f->txtTrySec->setText("30");
        basSOCKET::giTimeout = 30;
        const int page = f->tabPage->CurrTab();
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
        pressCloseOnceReceived(Diner, awaited);
        QFile::remove(m_pf->path("HX60KW.ERR"));
        if (pass) {
            f->fvPassTicks = 1;
            f->Timer2_Timer();
        } else {
            selectOnly({Diner + 1, Refusing + 1});
            f->cmdQry_Click();
        }
        shotOfPage(pass ? fmKWEN::kLiveMonitorPage : fmKWEN::kBranchStatusPage,
                   QStringLiteral("users_close_") + QTest::currentDataTag());
        f->tabPage->setCurrTab(page);
        QVERIFY(m_sim.received(Diner).last().startsWith(awaited));
        const QString closed("已按斷線, 連線中止");
        if (pass) {
            QVERIFY(!f->txtMessage[2]->isHidden());
            QCOMPARE(f->txtMessage[2]->text(), closed);
            QCOMPARE(f->txtSalesAmt[2]->text(), QString("0"));
            QCOMPARE(f->txtSalesAmt[3]->text(), QString("999,000"));
            QCOMPARE(f->txtMessage[4]->text(), QString("連線密碼錯誤"));
        } else {
            QCOMPARE(row(1).mid(3), (QStringList{"", "", "", "", "", closed}));
            QCOMPARE(row(2).mid(8), QStringList{"連線密碼錯誤"});
            QCOMPARE(cell(3, 0), QString("總計"));
            QCOMPARE(f->txtDisconnectCnt->text(), QString("2"));
        }
        QCOMPARE(recordsOf(Diner), QStringList());
        QCOMPARE(recordsOf(Refusing).size(), 1);
    }

    // Host names are looked up on threads of their own. After visits given up on names whose
    // look-up hangs (more of them than the application's pool has threads), a store named by a
    // name that resolves at once is read as ever, in the cycle and in the live pass (whose login
    // wait is half a second), and no ERR record names it.
    void hungLookUpsHoldUpNoOtherStore() {
        testsupport::HostNames names;
        names.answer("bistro.test", m_sim.address(Bistro));
        const int hung = std::min(QThreadPool::globalInstance()->maxThreadCount() + 1,
                                  platform::StoreSocket::kMaxLookUpThreads - 1);
        // Each wait step lasts until the link is quiet; the form's socket looking up a name that
        // answers, or connecting, is on its way too (for a second of real time at most, so that a
        // look-up that never starts fails the test soon).
        QElapsedTimer since;
        QString connecting;
        m_sim.followClock(*m_ui, [&] {
            const platform::StoreSocket* s = f->Winsock1;
            if (s->State() != platform::StoreSocket::sckConnecting || s->RemoteHost.startsWith("hung-")) {
                connecting.clear();
                return true;
            }
            if (connecting != s->RemoteHost) {
                connecting = s->RemoteHost;
                since.start();
            }
            return since.elapsed() > 1000;
        });
        std::vector<QStringList> keep;
        for (int r = 1; r < f->fgStore->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < f->fgStore->Cols(); ++c) cells << f->fgStore->TextMatrix(r, c);
            keep.push_back(cells);
        }
        const QString tag = f->elaStoreName[0]->property("Tag").toString();
        const auto putBack = qScopeGuard([&] {
            f->fgStore->setRows(1);
            for (const QStringList& cells : keep) f->fgStore->AddItem(cells.join('\t'));
            f->elaStoreName[0]->setProperty("Tag", tag);
            m_sim.followClock(*m_ui);
        });
        f->fgStore->setRows(1);
        for (int i = 0; i < hung; ++i)
            f->fgStore->AddItem(
                QStringList{QString("無回應%1店").arg(i), QString("hung-%1.test").arg(i), kPwd}.join('\t'));
        f->fgStore->AddItem(QStringList{"栗霧小館 汐鈴店", "bistro.test", kPwd}.join('\t'));
        for (int i = 0; i < hung; ++i) names.hang(QString("hung-%1.test").arg(i));

        f->cmdQry_Click();
        QCOMPARE(row(hung + 1).mid(3), (QStringList{"17", "17,848", "4295", "193,350", "230", "連線成功"}));
        for (int i = 0; i < hung; ++i) QCOMPARE(cell(i + 1, 8), QString("連線失敗"));
        QCOMPARE(names.hanging(), hung);

        f->elaStoreName[0]->setProperty("Tag", "bistro.test");
        f->fvPassTicks = 1;
        f->Timer2_Timer();
        QVERIFY(f->txtMessage[0]->isHidden());
        QCOMPARE(f->txtSalesAmt[0]->text(), QString("17,848"));
        QCOMPARE(f->txtMonthAmt[0]->text(), QString("193,350"));
        QVERIFY(!m_pf->errText().contains("bistro.test"));
    }

    // A login that fails is recorded under one number for one cause, whoever logs in: 連線 and
    // the query cycle alike (the live pass, the broadcast and the password change log in as the
    // cycle does), each record naming the store and saying the cause in the user's words: a
    // refusal (the store's status), nothing listening, a store that never answers, one that
    // closes or resets the connection instead of answering, an address the look-up does not
    // know or that carries a port, and a host name whose look-up does not answer in time.
    void oneNumberForOneCause_data() {
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("words");
        QTest::newRow("refused") << int(Refusing) << "" << 1 << "連線密碼錯誤";
        QTest::newRow("nothing listens")
            << int(Unreachable) << "" << 10000 << "分店拒絕連線, 請確認分店的通訊服務程式已啟動";
        QTest::newRow("no answer") << int(Silent) << "" << 10060 << basSOCKET::TimedOutText();
        QTest::newRow("closed instead of an answer")
            << int(Open) << "close" << 10054 << basSOCKET::DroppedText();
        QTest::newRow("reset instead of an answer")
            << int(Open) << "reset" << 10054 << basSOCKET::DroppedText();
        QTest::newRow("a name the look-up does not know")
            << int(Open) << "nosuch.test" << 10002 << "nosuch.test:%1：找不到這個主機名稱, 請檢查分店位址";
        QTest::newRow("an address with a port")
            << int(Open) << "port" << 10002
            << ":3501:%1：位址不可含連接埠 (連接埠在設定檔 [PARAM] 的 PORTNO)";
        QTest::newRow("a look-up that hangs")
            << int(Open) << "hung.test" << int(basSOCKET::kLookUpNumber) << basSOCKET::LookUpText(true);
    }
    void oneNumberForOneCause() {
        QFETCH(int, store);
        QFETCH(QString, fault);
        QFETCH(int, number);
        QFETCH(QString, words);
        testsupport::HostNames names;
        names.hang("hung.test");
        Faults faults;
        faults.closeOnRequest = fault == "close";
        faults.resetOnRequest = fault == "reset";
        if (store == Open) m_sim.setFaults(store, faults);
        const QString address = fault.endsWith(".test") ? fault
                                : fault == "port"       ? m_sim.address(store) + ":3501"
                                                        : m_sim.address(store);
        // The store's address in the store list and the picker; a name that answers is on its
        // way until it has answered (the hung one never does).
        const int r = store + 1;
        const auto putBack = qScopeGuard([this, r, store] {
            f->fgIP->setTextMatrix(r, 1, m_sim.address(store));
            f->fgStore->setTextMatrix(r, 1, m_sim.address(store));
            m_sim.followClock(*m_ui);
        });
        f->fgIP->setTextMatrix(r, 1, address);
        f->fgStore->setTextMatrix(r, 1, address);
        m_sim.followClock(*m_ui, [this] {
            const platform::StoreSocket* s = f->Winsock1;
            return s->State() != platform::StoreSocket::sckConnecting ||
                   (s->RemoteHost == "hung.test" &&
                    s->lookUpWait() == platform::StoreSocket::LookUpWait::Running);
        });
        QFile::remove(m_pf->path("HX60KW.ERR"));
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
        f->fgIP->setRow(r);
        f->cmdConnect->click();
        if (fault == "hung.test") testsupport::SaveShot(f.get(), "connect_lookup_hung");
        if (fault == "hung.test")
            QCOMPARE(f->elaMsg->Caption(),
                     QString("%1 hung.test:%2：").arg(f->fgIP->TextMatrix(r, 0)).arg(m_sim.port()) + words);

        selectOnly({r});
        f->cmdQry_Click();
        QCOMPARE(cell(1, 8), store == Refusing ? QString("連線密碼錯誤") : QString("連線失敗"));

        const QString named = QString("%1 %2:%3：").arg(f->fgIP->TextMatrix(r, 0), address).arg(m_sim.port());
        QStringList records;
        for (const QString& rec : m_pf->errText().split("**記錄時間", Qt::SkipEmptyParts))
            if (rec.contains(named)) records << rec;
        QCOMPARE(records.size(), 2);
        QVERIFY(records[0].contains("處理程序: (fmHXKW_cmdConnect_Click)"));
        QVERIFY(records[1].contains("處理程序: (fmHX60KW_cmdQry_Click)"));
        for (const QString& rec : records) {
            QVERIFY2(rec.contains(QString("代碼: %1\r\n").arg(number)), qPrintable(rec));
            QVERIFY2(rec.contains(words.contains("%1") ? words.arg(m_sim.port()) : words), qPrintable(rec));
        }
    }

    // Past the bound of the look-ups' threads, a store whose host name waits for a thread when its
    // login wait ends is recorded as such: the name server is the cause, not the store.
    void lookUpsPastTheBoundAreSaid() {
        testsupport::HostNames names;
        const int bound = platform::StoreSocket::kMaxLookUpThreads;
        const auto putBack = qScopeGuard([this, rows = f->fgStore->Rows()] {
            f->fgStore->setRows(1);
            for (int i = 0; i < kStores; ++i)
                f->fgStore->AddItem(QStringList{f->fgIP->TextMatrix(i + 1, 0), m_sim.address(i),
                                                i == Refusing ? "wrong" : kPwd}
                                        .join('\t'));
            QCOMPARE(f->fgStore->Rows(), rows);
        });
        f->fgStore->setRows(1);
        for (int i = 0; i <= bound; ++i) {
            names.hang(QString("hung-%1.test").arg(i));
            f->fgStore->AddItem(
                QStringList{QString("無回應%1店").arg(i), QString("hung-%1.test").arg(i), kPwd}.join('\t'));
        }
        // A look-up that a thread is free to take is on its way until the thread has taken it.
        const auto quietAgain = qScopeGuard([this] { m_sim.followClock(*m_ui); });
        m_sim.followClock(*m_ui, [this, &names, bound] {
            const platform::StoreSocket* s = f->Winsock1;
            return s->lookUpWait() != platform::StoreSocket::LookUpWait::Queued || names.hanging() >= bound;
        });
        QFile::remove(m_pf->path("HX60KW.ERR"));
        f->cmdQry_Click();
        QCOMPARE(names.hanging(), bound);
        const QString err = m_pf->errText();
        for (int i = 0; i <= bound; ++i) {
            const QString host = QString("hung-%1.test").arg(i);
            const QString words = basSOCKET::LookUpText(i < bound);
            // The store named by its address: the store list (fgIP) does not know these names.
            const QString record = QString("%1:%2：連線失敗 (%3)").arg(host).arg(m_sim.port()).arg(words);
            QVERIFY2(err.count(record) == 1, qPrintable(record + "\n" + err));
        }
        QCOMPARE(err.count(QString("代碼: %1\r\n").arg(basSOCKET::kLookUpNumber)), bound + 1);
        QVERIFY(basSOCKET::LookUpText(false).contains(QString::number(bound)));
    }

    void cycleIsNotStartedInsideAnotherOrWhileTheLinkIsHeld() {
        // Checking auto query inside a running cycle does not start a second one inside it.
        int nested = -1;
        auto c = connect(f->Winsock1, &platform::StoreSocket::ConnectEvent, this, [&] {
            if (nested >= 0) return;
            f->chkAutoQuery->setChecked(true);
            f->chkAutoQuery_Click();
            f->cmdQry_Click();
            nested = static_cast<int>(m_sim.received(Ktv).size());
        });
        selectOnly({Bistro + 1, Ktv + 1});
        f->cmdQry_Click();
        disconnect(c);
        QCOMPARE(nested, 0);
        QCOMPARE(cell(3, 0), QString("總計"));
        QCOMPARE(m_sim.received(Bistro).size(), 8);
        QCOMPARE(m_sim.received(Ktv).size(), 8);
        f->chkAutoQuery->setChecked(false);
        f->chkAutoQuery_Click();

        // Another operation holds the link: refused with the status line, nothing sent.
        m_sim.clearReceived(Bistro);
        basSOCKET::LinkHold other("another");
        f->cmdQry_Click();
        QCOMPARE(f->elaMsg->Caption(), basSOCKET::LinkBusyText());
        QCOMPARE(m_sim.received(Bistro).size(), 0);
        QCOMPARE(cell(3, 0), QString("總計"));
        QVERIFY(f->cmdQry->isEnabled());
    }

    void emptyStoreListEndsAtOnce() {
        const int rows = f->fgList->Rows();
        const int storeRows = f->fgStore->Rows();
        QStringList saved;
        for (int r = 1; r < storeRows; ++r) saved << f->fgStore->TextMatrix(r, 0);
        std::vector<QStringList> keep;
        for (int r = 1; r < storeRows; ++r) {
            QStringList cells;
            for (int c = 0; c < f->fgStore->Cols(); ++c) cells << f->fgStore->TextMatrix(r, c);
            keep.push_back(cells);
        }
        f->fgStore->setRows(1);
        f->txtDisconnectCnt->setText("x");
        f->txtTrySec->setText("3");
        f->cmdQry_Click();
        for (const QStringList& cells : keep) f->fgStore->AddItem(cells.join('\t'));
        QCOMPARE(f->fgList->Rows(), rows);
        QCOMPARE(f->txtDisconnectCnt->text(), QString("0"));
        QVERIFY(f->txtQryTime->text().isEmpty());
        QCOMPARE(savedTrySec(), QString("3"));
        QCOMPARE(framesSent(), 0);

        // Only selected stores, none selected: the grid is cut to its heading row.
        selectOnly({});
        f->cmdQry_Click();
        QCOMPARE(f->fgList->Rows(), 1);
    }

    void trySecondsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("loginSteps");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<int>("ticksToCycle");
        QTest::newRow("empty") << "" << 70 << "7" << 1;
        QTest::newRow("0") << "0" << 70 << "7" << 1;
        QTest::newRow("2.5") << "2.5" << 25 << "2.5" << 3;
        QTest::newRow("1a") << "1a" << 10 << "1" << 1;
        QTest::newRow("-1: one step, kept as typed") << "-1" << 1 << "-1" << 1;
    }
    void trySecondsText() {
        QFETCH(QString, text);
        QFETCH(int, loginSteps);
        QFETCH(QString, saved);
        QFETCH(int, ticksToCycle);
        // The login wait on the silent store runs its whole limit: the clock counts the steps.
        m_sim.setFaults(Silent, [] {
            Faults s;
            s.silent = true;
            return s;
        }());
        selectOnly({Silent + 1});
        f->txtTrySec->setText(text);
        const QDateTime start = m_ui->clock;
        f->cmdQry_Click();
        QCOMPARE(start.msecsTo(m_ui->clock), qint64(loginSteps) * basSOCKET::StepMs());
        QCOMPARE(savedTrySec(), saved);
        QCOMPARE(row(1).mid(8), QStringList{"連線失敗"});

        // The auto query counts ticks up to the box's number, 0 and empty included.
        selectOnly({});
        f->fvAutoQueryTicks = 0;
        f->TimerAutoQuery->setInterval(1000);
        for (int t = 1; t <= ticksToCycle; ++t) {
            f->txtDisconnectCnt->setText("x");
            f->TimerAutoQuery_Timer();
            QCOMPARE(f->txtDisconnectCnt->text() == "0", t == ticksToCycle);
            QVERIFY(f->isEnabled());
            QVERIFY(f->TimerAutoQuery->isActive());
        }
        QCOMPARE(f->fvAutoQueryTicks, 0);
    }

    void autoQueryRepeatsTheCycle() {
        selectOnly({Open + 1});
        f->txtTrySec->setText("2");
        f->fvAutoQueryTicks = 0;
        f->chkAutoQuery->setChecked(true);
        f->chkAutoQuery_Click();  // one cycle at once
        QVERIFY(f->cmdQry->isHidden());
        QCOMPARE(f->TimerAutoQuery->interval(), 1000);
        QVERIFY(f->TimerAutoQuery->isActive());
        QCOMPARE(m_sim.received(Open).size(), 8);
        for (int t = 0; t < 4; ++t) f->TimerAutoQuery_Timer();
        QCOMPARE(m_sim.received(Open).size(), 24);  // two more cycles, every second tick
        QCOMPARE(cell(2, 0), QString("總計"));
        QCOMPARE(f->lblMode->text(), QString("DisConnect."));

        // A tick while another operation holds the link neither counts nor starts a cycle.
        {
            basSOCKET::LinkHold other("another");
            for (int t = 0; t < 3; ++t) f->TimerAutoQuery_Timer();
            QCOMPARE(f->fvAutoQueryTicks, 0);
        }
        f->chkAutoQuery->setChecked(false);
        f->chkAutoQuery_Click();
        QVERIFY(!f->cmdQry->isHidden());
        QVERIFY(!f->TimerAutoQuery->isActive());
        QCOMPARE(f->TimerAutoQuery->interval(), 0);
        QVERIFY(f->lblMode->text().isEmpty());
    }

    void allStoresPageRunsACycleOnAutoQuery() {
        selectOnly({Bistro + 1});
        f->fvAutoQuery = "Y";
        int cancel = 0;
        f->tabPage_Switch(fmKWEN::kLiveMonitorPage, fmKWEN::kBranchStatusPage, cancel);
        f->fvAutoQuery.clear();
        QCOMPARE(cancel, 0);
        QCOMPARE(m_sim.received(Bistro).size(), 8);
        QCOMPARE(cell(2, 0), QString("總計"));
        m_sim.clearReceived(Bistro);
        f->tabPage_Switch(fmKWEN::kLiveMonitorPage, fmKWEN::kBranchStatusPage, cancel);
        QCOMPARE(m_sim.received(Bistro).size(), 0);
    }

    void fiveHundredStores() {
        // Every row names the store with open orders; the visits are quick on loopback, but one
        // may outlast the short test wait: this test waits longer.
        const testsupport::LongerRequestWait wait;
        std::vector<QStringList> keep;
        for (int r = 1; r < f->fgStore->Rows(); ++r) {
            QStringList cells;
            for (int c = 0; c < f->fgStore->Cols(); ++c) cells << f->fgStore->TextMatrix(r, c);
            keep.push_back(cells);
        }
        f->fgStore->setRows(1);
        for (int i = 0; i < 500; ++i)
            f->fgStore->AddItem(QStringList{QString("分店%1").arg(i + 1, 3, 10, QChar('0')),
                                            m_sim.address(Open), kPwd, "", "", ""}
                                    .join('\t'));
        f->cmdQry_Click();
        f->fgStore->setRows(1);
        for (const QStringList& cells : keep) f->fgStore->AddItem(cells.join('\t'));
        QCOMPARE(f->fgList->Rows(), 502);
        QCOMPARE(cell(500, 0), QString("分店500"));
        QCOMPARE(cell(501, 0), QString("總計"));
        QCOMPARE(cell(501, 4), QString("499,500,000"));
        QCOMPARE(cell(501, 3), QString("3000"));
        QCOMPARE(f->txtDisconnectCnt->text(), QString("0"));
    }

    // ---- pictures of the two pages, to be looked at

    void screenshots() {
        if (!testsupport::ShotsWanted()) QSKIP("pictures are made only with HX_SHOTS set");
        m_sim.setFaults(Diner, [] {
            Faults s;
            s.silent = true;
            return s;
        }());
        // A store that refuses a statement, one that answers a number past a double's range,
        // beside the one that never answers its login.
        m_sim.setFaults(Ktv, [] {
            Faults s;
            s.refuseStatementOf = "CheckAmt";
            return s;
        }());
        m_sim.setFaults(Open, [] {
            Faults s;
            s.overflowValueOf = "CheckAmt";
            return s;
        }());
        basSOCKET::giTimeout = 3000;
        f->cmdQry_Click();
        f->fvPassTicks = 1;
        f->Timer2_Timer();
        f->Timer3_Timer();
        shotOfPage(fmKWEN::kLiveMonitorPage, "live_page");
        shotOfPage(fmKWEN::kBranchStatusPage, "all_stores");
    }
};

QTEST_MAIN(tst_query)
#include "tst_query.moc"
