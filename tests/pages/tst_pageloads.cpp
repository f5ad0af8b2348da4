// The one-store pages against the store simulator: the frames each load sends, the grids it
// shows, the query dates, the answers that do not come, the operators page, and the day report's
// pay-type captions asked over the link.
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "console/fmKWEN_services.h"
#include "dialogs/PreviewForm.h"
#include "pages/StorePageLoads.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/BaseFixture.h"
#include "support/Shots.h"
#include "support/SimConsole.h"
#include "support/StoreSim.h"

using platform::Grid;
using storesim::Faults;

namespace {

enum Store { Store1, Store2, Store3, Codes, kStores };
const char* const kPwd = "1234";

// The operator listing of page 9, counted.
struct CountingListing : console::OperatorListing {
    int calls = 0;
    void cmdQryGroup_Click(fmKWEN& f) override {
        ++calls;
        f.fgUser->Tag = "G1";  // what the listing leaves is cleared after it
    }
};

QByteArray select(const QString& sql) {
    return platform::AnsiCodec::encode("HX60SELECT00" + sql) + '\x03';
}

const QString kChecks03 = QStringLiteral(
    "Select OPDate, CheckDate, ShiftID + '-' + ShiftName as Shift, CheckNo, BillTime, CustTotal, OrderAmt, "
    "Service, Tax, Discount, CheckAmt, CashAmt, PayType, CustNo, VIPNo, UserID, Remark, POSID, FileDate, "
    "UpdDate, RNo From OCHECK Where CheckDate = '2025/03/09 00:00:00' Order By FileDate");
const QString kPayNames =
    QStringLiteral("Select Code, Dscp From xxCODE Where CodeType = 'PayType' Order By Code");

QString monthSql(const QString& first, const QString& last) {
    return QStringLiteral(
               "Select RNo, OPDate, UserID, CustTotal, OrderAmt, Service, Tax, Discount, CheckAmt, CashAmt, "
               "CardAmt, SignAmt, PPayAmt, OtherAmt, Remark, FileDate, UpdDate From M_Check Where OPDate >= "
               "'") +
           first + "' And OPDate <= '" + last + "' Order By FileDate";
}

}  // namespace

class tst_PageLoads : public QObject {
    Q_OBJECT
    storesim::StoreSimulator m_sim;
    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    platform::ScriptedUi* m_ui = nullptr;
    std::unique_ptr<fmKWEN> f;
    CountingListing m_listing;

    // Chooses the store and switches to page; returns the switch's cancel.
    int load(int store, int page, const QString& date = "2025/03/09") {
        f->fgIP->setRow(store + 1);
        f->txtOPDate->setText(date);
        int cancel = 0;
        f->tabPage_Switch(fmKWEN::kSettingsPage, page, cancel);
        return cancel;
    }
    // The frames the store received, the logins left out.
    QList<QByteArray> requests(int store) const { return m_sim.requests(store); }
    void logOut() {
        if (!f->shpGo->isHidden()) f->cmdClose_Click();
    }
    QStringList headings(const Grid* g) const {
        QStringList h;
        for (int c = 0; c < g->Cols(); ++c) h << g->TextMatrix(0, c);
        return h;
    }
    Grid* gridOf(int page) const {
        switch (page) {
            case fmKWEN::kBillsPage:
                return f->fg1;
            case fmKWEN::kMonthClosingPage:
                return f->fg3;
            case fmKWEN::kInvoicePage:
                return f->fgINV;
            case fmKWEN::kStockPage:
                return f->fgMATRPT;
            case fmKWEN::kProductionPage:
                return f->fgProdRPT;
            default:
                return nullptr;
        }
    }
    // Every visible column at least as wide as its widest text (heading included).
    void verifyFitted(const Grid* g) const {
        const QFontMetrics fm(g->font());
        for (int c = 0; c < g->Cols(); ++c) {
            if (g->ColHidden(c)) continue;
            int widest = 0;
            for (int r = 0; r < g->Rows(); ++r)
                widest = std::max(widest, fm.horizontalAdvance(g->TextMatrix(r, c)));
            QVERIFY2(platform::twipsToPx(g->ColWidth(c)) >= widest, qPrintable(QString("column %1").arg(c)));
        }
    }

  private slots:
    void initTestCase() {
        m_sim.addFixtureStores(HX_FIXTURES_DIR "/stores", kPwd);
        m_sim.addStore({"codes",
                        "",
                        kPwd,
                        "SQL",
                        "",
                        {"INSERT INTO xxCODE VALUES ('PayType', '1', '栗遊卡'), ('PayType', '3', '禮券'), "
                         "('PayType', '01', '零一'), ('PayType', ' 1', '空一'), ('CardType', '2', 'X')"},
                        true});
        QVERIFY2(m_sim.start(), qPrintable(m_sim.lastError()));

        m_pf = testsupport::SimProgramFolder(
            m_sim, {"栗霧小館 汐鈴店", "嵐音歡唱 禾嵐館", "拾栗食堂 青汐店", "代碼店"},
            [](int) { return QString(kPwd); });
        m_ui = &m_pf->ui;
        m_ui->clock = QDateTime(QDate(2025, 3, 10), QTime(10, 0, 0));

        f = std::make_unique<fmKWEN>();
        pages::InstallStorePageLoads(*f);
        f->setOperatorListing(&m_listing);
        testsupport::ShowWithTimersParked(*f, QSize(1400, 800));
        QCOMPARE(f->fgIP->Rows(), kStores + 1);
    }
    void cleanupTestCase() {
        f.reset();
        m_sim.stop();
        m_pf.reset();
    }
    void init() {
        m_sim.resetStores();
        m_ui->boxes.clear();
        f->elaMsg->setCaption(QString());
    }
    void cleanup() {
        testsupport::VerifyNothingWritten(m_sim);
        QVERIFY(!m_ui->waitCursor);
    }

    // ---- what each page sends and shows

    void pageLoads_data() {
        QTest::addColumn<int>("store");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<int>("cols");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<int>("rows");
        QTest::newRow("checks") << int(Store1) << int(fmKWEN::kBillsPage) << "2025/03/09"
                                << QStringList{kChecks03} << 21 << QList<int>{} << 16;
        QTest::newRow("checks of a JET store")
            << int(Store3) << int(fmKWEN::kBillsPage) << "2025/01/07"
            << QStringList{QStringLiteral("Select OPDate, CheckDate, ShiftID + '-' + ShiftName as Shift, "
                                          "CheckNo, BillTime, CustTotal, "
                                          "OrderAmt, Service, Tax, Discount, CheckAmt, CashAmt, PayType, "
                                          "CustNo, VIPNo, UserID, Remark, "
                                          "POSID, FileDate, UpdDate, RNo From OCHECK Where CheckDate = "
                                          "#2025/01/07 00:00:00# Order By "
                                          "FileDate")}
            << 21 << QList<int>{} << 11;
        QTest::newRow("month closings")
            << int(Store1) << int(fmKWEN::kMonthClosingPage) << "2025/03/09"
            << QStringList{kPayNames, monthSql("2025/03/01 00:00:00", "2025/03/31 00:00:00")} << 17
            << QList<int>{0, 5, 6, 7} << 9;
        QTest::newRow("invoices")
            << int(Store1) << int(fmKWEN::kInvoicePage) << "2025/03/09"
            << QStringList{QStringLiteral(
                   "Select RNo, OPDate, DelMark, InvNo, BNo, CheckNo, InvMonth, InvDate, "
                   "SCharge, InvAmt, Remark, FileDate, UpdDate From INVOICE Where InvDate = "
                   "'2025/03/09 00:00:00' Order By FileDate")}
            << 13 << QList<int>{} << 17;
        QTest::newRow("stock")
            << int(Store1) << int(fmKWEN::kStockPage) << "2025/03/09"
            << QStringList{QStringLiteral(
                   "Select BBDate, MatName, BBQty, InQty, SInQty, SOutQty, ScrapQty, SaleQty, "
                   "SCQty, Remark, AdjustQty, SOQty, FileDate From MATRPT Where SCDate = "
                   "'2025/03/09 00:00:00' And SCFlag = 'D' Order By RNo")}
            << 13 << QList<int>{0} << 28;
        QTest::newRow("production")
            << int(Store1) << int(fmKWEN::kProductionPage) << "2025/03/09"
            << QStringList{QStringLiteral(
                   "Select ProdDate, ItemName, BBQty, Qty, InQty, OutQty, GQty, TQty, "
                   "ODQty, SaleQty, PCQty, PCAmt, AdjustQty, Remark, UpdDate From PRODRPT "
                   "Where ProdDate = '2025/03/09 00:00:00' Order By RNo")}
            << 15 << QList<int>{} << 5;
    }
    void pageLoads() {
        QFETCH(int, store);
        QFETCH(int, page);
        QFETCH(QString, date);
        QFETCH(QStringList, statements);
        QFETCH(int, cols);
        QFETCH(QList<int>, hidden);
        QFETCH(int, rows);
        logOut();
        QCOMPARE(load(store, page, date), 0);
        QList<QByteArray> expected;
        for (const QString& s : statements) expected << select(s);
        QCOMPARE(requests(store), expected);
        QCOMPARE(m_sim.received(store).count(), expected.size() + 1);  // one login
        const Grid* g = gridOf(page);
        QCOMPARE(g->Cols(), cols);
        QCOMPARE(g->Rows(), rows + 1);
        for (int c = 0; c < cols; ++c) QCOMPARE(g->ColHidden(c), hidden.contains(c));
        verifyFitted(g);
        QCOMPARE(f->elaMsg->Caption(), QString());
        QVERIFY(m_ui->boxes.empty());
        if (page == fmKWEN::kBillsPage) {
            QCOMPARE(g->TextMatrix(0, 2), QString("班別"));
            QVERIFY(g->TextMatrix(1, 2).contains('-'));  // ShiftID + '-' + ShiftName
            QCOMPARE(g->TextMatrix(1, 1).left(10), date);
        }
        if (page == fmKWEN::kStockPage) {
            QCOMPARE(g->TextMatrix(0, 12), QString());  // the 13th column has no heading
            QCOMPARE(g->TextMatrix(0, 11), QString("訂貨"));
        }
        if (page == fmKWEN::kMonthClosingPage)
            QCOMPARE(headings(g).mid(10, 3), QStringList({"信用卡", "簽帳", "公司招待"}));
        if (page == fmKWEN::kBillsPage || page == fmKWEN::kMonthClosingPage || page == fmKWEN::kInvoicePage)
            QCOMPARE(f->txtProcDate->text(), date);

        // The same page again on the logged-in link: no second login.
        QCOMPARE(load(store, page, date), 0);
        QCOMPARE(m_sim.received(store).count(), 2 * expected.size() + 1);
    }

    void monthRanges_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("leap February") << "2024/02/10"
                                       << "2024/02/01 00:00:00"
                                       << "2024/02/29 00:00:00";
        QTest::newRow("December") << "2023/12/31"
                                  << "2023/12/01 00:00:00"
                                  << "2023/12/31 00:00:00";
        QTest::newRow("February") << "2023/02/28"
                                  << "2023/02/01 00:00:00"
                                  << "2023/02/28 00:00:00";
    }
    void monthRanges() {
        QFETCH(QString, date);
        QFETCH(QString, first);
        QFETCH(QString, last);
        QCOMPARE(load(Codes, fmKWEN::kMonthClosingPage, date), 0);
        QCOMPARE(requests(Codes), (QList<QByteArray>{select(kPayNames), select(monthSql(first, last))}));
    }

    // Columns 10 to 12 take the names of pay types 1 to 3; any other code names nothing.
    void payTypeHeadings_data() {
        QTest::addColumn<QString>("answer");  // empty: the store's own table
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("codes 1 and 3 only, 01 and ' 1' beside them")
            << "" << QStringList{"栗遊卡", "2金額2", "禮券"};
        QTest::newRow("duplicated code: the later row")
            << "Code\tDscp;1\t甲;1\t乙;2\t丙;RECORD_3" << QStringList{"乙", "丙", "3金額3"};
        QTest::newRow("code 4 only") << "Code\tDscp;4\t禮券;RECORD_1"
                                     << QStringList{"1金額1", "2金額2", "3金額3"};
        // Names that are not the statement's belong to another request: out of step, no caption
        // taken from them.
        QTest::newRow("out of step: no description column")
            << "Code;1;3;RECORD_2" << QStringList{"1金額1", "2金額2", "3金額3"};
        QTest::newRow("out of step: more fields")
            << "Code\tDscp\tX;3\t券\tx;RECORD_1" << QStringList{"1金額1", "2金額2", "3金額3"};
    }
    void payTypeHeadings() {
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        if (!answer.isEmpty()) m_sim.scriptPayload(Codes, "SELECT", kPayNames, answer);
        QCOMPARE(load(Codes, fmKWEN::kMonthClosingPage, "2024/02/10"), 0);
        QCOMPARE(headings(f->fg3).mid(10, 3), expected);
        QCOMPARE(headings(f->fg3).size(), 17);
    }

    // The query date read in the display format, or as a date literal reads it; no date sends
    // nothing and leaves the ErrorDate message.
    void queryDates_data() {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("day");  // empty: no date
        QTest::newRow("YYYY/MM/DD") << "YYYY/MM/DD"
                                    << "2024/02/10"
                                    << "2024/02/10";
        QTest::newRow("YYYY/MM/DD, one-digit month") << "YYYY/MM/DD"
                                                     << "2024/2/10"
                                                     << "2024/02/10";
        QTest::newRow("YYYY/MM/DD, blanks") << "YYYY/MM/DD"
                                            << " 2024/02/10 "
                                            << "2024/02/10";
        QTest::newRow("YYYY/MM/DD, empty") << "YYYY/MM/DD"
                                           << ""
                                           << "";
        QTest::newRow("YYYY/MM/DD, abc") << "YYYY/MM/DD"
                                         << "abc"
                                         << "";
        QTest::newRow("YYYY/MM/DD, February 30") << "YYYY/MM/DD"
                                                 << "2024/02/30"
                                                 << "";
        QTest::newRow("YYYY/MM/DD, Taiwan year") << "YYYY/MM/DD"
                                                 << "115/02/10"
                                                 << "";
        QTest::newRow("CC/MM/DD, three-digit year") << "CC/MM/DD"
                                                    << "115/02/10"
                                                    << "2026/02/10";
        QTest::newRow("CC/MM/DD, two-digit year") << "CC/MM/DD"
                                                  << "99/12/31"
                                                  << "2010/12/31";
        QTest::newRow("CC/MM/DD, Gregorian text") << "CC/MM/DD"
                                                  << "2024/02/10"
                                                  << "2024/02/10";
        QTest::newRow("CC/MM/DD, February 30") << "CC/MM/DD"
                                               << "113/02/30"
                                               << "";
        QTest::newRow("CC/MM/DD, abc") << "CC/MM/DD"
                                       << "abc"
                                       << "";
    }
    void queryDates() {
        QFETCH(QString, calendar);
        QFETCH(QString, text);
        QFETCH(QString, day);
        const QString saved = basBase::gsCalendar;
        basBase::gsCalendar = calendar;
        f->fg1->AddItem("stale");
        const int cancel = load(Codes, fmKWEN::kBillsPage, text);
        basBase::gsCalendar = saved;
        QCOMPARE(cancel, 0);
        QCOMPARE(f->txtProcDate->text(), day);
        QCOMPARE(f->fg1->Rows(), 1);
        QCOMPARE(f->fg1->Cols(), 21);
        if (day.isEmpty()) {
            QVERIFY(requests(Codes).isEmpty());
            QCOMPARE(f->elaMsg->Caption(), basADODB::NVMSG("ErrorDate"));
            QCOMPARE(f->elaMsg->Caption(), QString("日期格式錯誤, 請重新輸入"));
        } else {
            QString sql = kChecks03;
            sql.replace("2025/03/09", day);
            QCOMPARE(requests(Codes), QList<QByteArray>{select(sql)});
            QCOMPARE(f->elaMsg->Caption(), QString());
        }
    }

    // A refusal or an empty answer shows the heading only; an answer that does not come (silence,
    // the link dropped) also "作業逾時"; an answer out of step (another command word, another
    // statement's names) closes the link and says so. No rows of the previous load remain.
    void unanswered_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("fault");
        for (int page : {1, 3, 5, 6, 7, 8})
            for (const char* fault : {"refused", "empty", "silent", "dropped", "other word", "other names"})
                if (page != 1 || QString(fault) != "other names")
                    QTest::newRow(qPrintable(QString("page %1 %2").arg(page).arg(fault)))
                        << page << QString(fault);
    }
    void unanswered() {
        QFETCH(int, page);
        QFETCH(QString, fault);
        QCOMPARE(load(Store1, page), 0);  // rows, or the status text, of a first load
        Grid* g = gridOf(page);
        if (g) QVERIFY(g->Rows() > 1);
        const QString before = f->txtMsg->toPlainText();
        if (page == 1) QVERIFY(before.contains("查詢日期: 2025/03/09"));
        m_sim.clearReceived(Store1);
        Faults faults;
        if (fault == "refused") faults.status = "01";
        if (fault == "silent") faults.silent = true;
        if (fault == "dropped") faults.closeOnRequest = true;
        m_sim.setFaults(Store1, faults);
        if (fault == "empty") m_sim.scriptPayload(Store1, page == 1 ? "QSTORE" : "SELECT", QString(), "");
        if (fault == "other word")
            m_sim.scriptRaw(Store1, page == 1 ? "QSTORE" : "SELECT", QString(),
                            storesim::StoreSimulator::answerFrame("HX60", "UPDPWD", "00", ""));
        if (fault == "other names") m_sim.scriptPayload(Store1, "SELECT", QString(), "Other\tNames;1\t2");
        const int cancel = load(Store1, page);
        QCOMPARE(cancel, 0);
        const bool answered = fault == "refused" || fault == "empty";
        QCOMPARE(f->elaMsg->Caption(), answered                    ? QString()
                                       : fault.startsWith("other") ? basSOCKET::OutOfStepText()
                                                                   : QString("作業逾時"));
        QCOMPARE(int(m_ui->boxes.size()), fault == "refused" ? (page == 5 ? 2 : 1) : 0);
        if (g) {
            QCOMPARE(g->Rows(), 1);
            if (page == 5) {
                // no second request after an unanswered first one; the captions keep their defaults
                QCOMPARE(requests(Store1).size(), answered ? 2 : 1);
                QCOMPARE(headings(g).mid(10, 3), QStringList({"1金額1", "2金額2", "3金額3"}));
            }
        } else {
            QCOMPARE(f->txtMsg->toPlainText(), fault == "refused" ? before : QString());
        }
        QCOMPARE(f->shpGo->isHidden(), !answered);  // a request left unanswered closes the link
        logOut();
    }

    // An answer beyond the frame cap closes the link with its error record.
    void oversizedAnswer() {
        QCOMPARE(load(Store1, fmKWEN::kInvoicePage), 0);
        m_sim.scriptRaw(Store1, "SELECT", QString(), QByteArray(9 * 1024 * 1024, 'x'));
        QCOMPARE(load(Store1, fmKWEN::kInvoicePage), 0);
        QCOMPARE(f->fgINV->Rows(), 1);
        QCOMPARE(f->fgINV->Cols(), 13);
        QCOMPARE(f->elaMsg->Caption(), QString("作業逾時"));
        QVERIFY(f->shpGo->isHidden());
        QVERIFY(m_pf->errText().contains("fmHXKW_Winsock1_DataArrival"));
    }

    // Another one-store page chosen while a load waits is refused with the busy line.
    void pageChosenWhileLoading() {
        for (int p : {fmKWEN::kInvoicePage, fmKWEN::kStockPage}) f->tabPage->setTabEnabled(p, true);
        QCOMPARE(load(Store1, fmKWEN::kSettingsPage), 0);
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
        QCOMPARE(load(Store1, fmKWEN::kProductionPage), 0);  // logged in
        m_sim.clearReceived(Store1);
        basSOCKET::SetStepMs(60);  // a wait of 600 ms: the answer comes well inside it
        Faults slow;
        slow.delayMs = 120;
        m_sim.setFaults(Store1, slow);
        bool refused = false;
        QString line;
        int sentMeanwhile = -1;
        QTimer::singleShot(40, this, [&] {
            refused = !f->tabPage->setCurrTab(fmKWEN::kStockPage);
            line = f->elaMsg->Caption();
            sentMeanwhile = requests(Store1).size();
        });
        QVERIFY(f->tabPage->setCurrTab(fmKWEN::kInvoicePage));
        QVERIFY(refused);
        QCOMPARE(line, basSOCKET::LinkBusyText());
        QCOMPARE(sentMeanwhile, 1);
        QCOMPARE(requests(Store1).size(), 1);
        QCOMPARE(f->tabPage->CurrTab(), int(fmKWEN::kInvoicePage));
        QCOMPARE(f->fgINV->Rows(), 18);
        basSOCKET::SetStepMs(20);
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
    }

    // ---- pages 1, 9 and 11

    void storeStatus() {
        logOut();
        QCOMPARE(load(Store2, fmKWEN::kStoreStatusPage, "2025/5/6 "), 0);
        QCOMPARE(requests(Store2),
                 QList<QByteArray>{platform::AnsiCodec::encode("HX60QSTORE002025/5/6 ") + '\x03'});
        QCOMPARE(f->txtMsg->toPlainText(), QString("store2\n營業日: 2025/05/06\n查詢日期: 2025/5/6 "));
        QCOMPARE(f->elaMsg->Caption(), QString());
    }

    void operatorsPage() {
        // no login extension: no operator functions, nothing sent
        m_listing.calls = 0;
        QCOMPARE(load(Store2, fmKWEN::kOperatorsPage), 0);
        QVERIFY(requests(Store2).isEmpty());
        QCOMPARE(m_listing.calls, 0);
        for (QPushButton* b :
             {f->cmdQryGroup, f->cmdAddUser, f->cmdDeleteUser, f->cmdUpdateUser, f->cmdSetPassword})
            QVERIFY(!b->isEnabled());
        QCOMPARE(f->elaMsg->Caption(), QString());  // the switch cleared "目前不提供此功能..."
        QCOMPARE(m_ui->beeps > 0, true);
        QCOMPARE(headings(f->fgGroup), QStringList({"組別代碼", "名稱"}));
        QCOMPARE(headings(f->fgUser), QStringList({"序號", "組別", "作業人員代號", "姓名", "PWD"}));
        QVERIFY(f->fgUser->ColHidden(0) && f->fgUser->ColHidden(4) && !f->fgUser->ColHidden(2));
        for (int c = 1; c <= 3; ++c) QCOMPARE(f->fgUser->ColAlignment(c), int(Grid::flexAlignLeftCenter));

        // with an extension: the buttons on, the listing once, the group of fgUser cleared after it
        QCOMPARE(load(Store1, fmKWEN::kOperatorsPage), 0);
        QCOMPARE(m_listing.calls, 1);
        QCOMPARE(f->fgUser->Tag, QString());
        for (QPushButton* b :
             {f->cmdQryGroup, f->cmdAddUser, f->cmdDeleteUser, f->cmdUpdateUser, f->cmdSetPassword})
            QVERIFY(b->isEnabled());
        QVERIFY(requests(Store1).isEmpty());

        // page 11: a login, the status text shown and cleared, nothing sent
        logOut();
        m_ui->beeps = 0;
        QCOMPARE(load(Store3, fmKWEN::kSparePage), 0);
        QCOMPARE(m_sim.received(Store3).size(), 1);
        QVERIFY(!f->shpGo->isHidden());
        QCOMPARE(m_ui->beeps, 2);
        QCOMPARE(f->elaMsg->Caption(), QString());
    }

    // ---- the day report asks the captions of the logged-in store over the link

    void dayReportCaptions() {
        QCOMPARE(load(Store2, fmKWEN::kBillsPage, "2025/05/05"), 0);
        m_sim.clearReceived(Store2);
        const int before = f->findChildren<frmPrint*>().size();
        f->cmdPrint->click();
        QCOMPARE(
            requests(Store2),
            QList<QByteArray>{select("SELECT Code, Dscp From XXCODE WHERE CodeType = 'PayType'   AND Code in "
                                     "('1', '2', '3', '4') ORDER BY Code")});
        const QList<frmPrint*> previews = f->findChildren<frmPrint*>();
        QCOMPARE(previews.size(), before + 1);
        const platform::PrintDoc& doc = previews.last()->vsp->document();
        QStringList texts;
        for (const platform::PrintPage& p : doc.pages)
            for (const platform::PrintItem& it : p.items)
                if (it.kind == platform::PrintItem::Text) texts << it.text;
        for (const char* t : {"  營業日期: 2025/05/05", "    信用卡", "      簽帳", "      禮券", "共13筆"})
            QVERIFY2(texts.contains(t), t);

        // 列印 while another operation holds the link: refused, nothing sent, no preview
        m_sim.clearReceived(Store2);
        {
            basSOCKET::LinkHold other("live pass");
            f->cmdPrint->click();
            QCOMPARE(f->elaMsg->Caption(), basSOCKET::LinkBusyText());
        }
        QVERIFY(requests(Store2).isEmpty());
        QCOMPARE(f->findChildren<frmPrint*>().size(), before + 1);
        for (frmPrint* p : f->findChildren<frmPrint*>()) p->close();
    }

    // Pictures of pages 3, 5 and 6 and of both previews, for a person to look at: only with
    // HX_SHOTS set to a folder.
    void pictures() {
        if (!testsupport::ShotsWanted()) QSKIP("pictures are made only with HX_SHOTS set");
        logOut();
        f->fgIP->setRow(Store1 + 1);
        f->txtOPDate->setText("2025/03/09");
        const std::pair<int, const char*> pagesShown[] = {{fmKWEN::kBillsPage, "page3_checks"},
                                                          {fmKWEN::kMonthClosingPage, "page5_month"},
                                                          {fmKWEN::kInvoicePage, "page6_invoices"}};
        for (const auto& [page, name] : pagesShown) {
            f->tabPage->setTabEnabled(page, true);
            QVERIFY(f->tabPage->setCurrTab(page));
            QTest::qWait(200);
            QVERIFY(f->grab().save(testsupport::ShotFile(QString(name) + ".png")));
            if (page == fmKWEN::kBillsPage) {
                f->fg1->setIsSelected(2, true);
                f->fg1->setIsSelected(4, true);
                f->cmdCalcChecks->click();
                QTest::qWait(100);
                QVERIFY(f->grab().save(testsupport::ShotFile("page3_selection_sums.png")));
            }
            QPushButton* print = page == fmKWEN::kBillsPage          ? f->cmdPrint
                                 : page == fmKWEN::kMonthClosingPage ? f->cmdPrintDD
                                                                     : nullptr;
            if (!print) continue;
            print->click();
            frmPrint* p = f->findChildren<frmPrint*>().last();
            QTest::qWait(300);
            QVERIFY(p->grab().save(testsupport::ShotFile(QString(name) + "_preview.png")));
            QVERIFY(p->vsp->saveToPdf(testsupport::ShotFile(QString(name) + "_report.pdf")));
            p->close();
        }
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
    }
};

QTEST_MAIN(tst_PageLoads)
#include "tst_pageloads.moc"
