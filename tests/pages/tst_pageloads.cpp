// The one-store pages' loads against the store simulator, on the pages alone with a link of the
// test's own: the frames each load sends, the grids it shows, the query dates, the answers that
// do not come, and the operators page.
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "PageRequests.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "pages/StorePageLoads.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/Twips.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/BaseFixture.h"
#include "support/SimConsole.h"
#include "support/StorePages.h"
#include "support/StoreSim.h"
#include "support/TestLink.h"

using platform::Grid;
using storesim::Faults;
using namespace pagetest;

namespace {

enum Store { Store1, Store2, Store3, Codes, kStores };
const char* const kPwd = "1234";

// The pages as the console numbers them.
enum Page {
    kStoreStatusPage = 1,
    kBillsPage = 3,
    kMonthClosingPage = 5,
    kInvoicePage,
    kStockPage,
    kProductionPage,
    kOperatorsPage
};

}  // namespace

class tst_PageLoads : public QObject {
    Q_OBJECT
    storesim::StoreSimulator m_sim;
    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    platform::ScriptedUi* m_ui = nullptr;
    std::unique_ptr<testsupport::TestLink> m_link;
    std::unique_ptr<testsupport::StorePages> m_pages;
    int m_store = -1;   // the store the link is logged in to
    int m_listing = 0;  // the operator listings the operators page handed over to

    // Logs in to the store (once while the link stays up to it) and runs the load of page with
    // date as its query date, holding the link as the page switch does; true when the load
    // ended well (false: it left its message standing).
    bool load(int store, int page, const QString& date = "2025/03/09") {
        if (store != m_store || !m_link->loggedIn()) {
            m_store = -1;
            if (!m_link->login(m_sim.address(store), m_sim.port(), kPwd)) return false;
            m_store = store;
        }
        basSOCKET::LinkHold hold("tabPage_Switch");
        testsupport::StorePages& p = *m_pages;
        switch (page) {
            case kStoreStatusPage:
                return pages::LoadStoreStatus(p.status, date);
            case kBillsPage:
                return pages::LoadChecks(p.checks->view, date);
            case kMonthClosingPage:
                return pages::LoadMonthClosings(p.month->view, date);
            case kInvoicePage:
                return pages::LoadInvoices(p.invoices->view, date);
            case kStockPage:
                return pages::LoadStock(p.stock, date);
            case kProductionPage:
                return pages::LoadProduction(p.production, date);
            default:
                return pages::LoadOperators(p.operators->view, date);
        }
    }
    // The frames the store received, the logins left out.
    QList<QByteArray> requests(int store) const { return m_sim.requests(store); }
    void logOut() { m_link->close(); }
    QStringList headings(const Grid* g) const {
        QStringList h;
        for (int c = 0; c < g->Cols(); ++c) h << g->TextMatrix(0, c);
        return h;
    }
    Grid* gridOf(int page) const {
        switch (page) {
            case kBillsPage:
                return m_pages->checks->fg1;
            case kMonthClosingPage:
                return m_pages->month->fg3;
            case kInvoicePage:
                return m_pages->invoices->fgINV;
            case kStockPage:
                return m_pages->fgMATRPT;
            case kProductionPage:
                return m_pages->fgProdRPT;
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
        QVERIFY2(StartPageStores(m_sim, kPwd), qPrintable(m_sim.lastError()));
        m_pf = PageStoresFolder(m_sim, kPwd);
        m_ui = &m_pf->ui;

        basSOCKET::giTimeout = 1;  // the folder's ConnectTimeOut, as the console's load reads it
        m_link = std::make_unique<testsupport::TestLink>(nullptr);
        m_pages = std::make_unique<testsupport::StorePages>(m_link->socket, &m_link->dbTypeExt);
        m_link->setPanel(m_pages->elaMsg);
        m_pages->operators->listGroups = [this] {
            ++m_listing;
            m_pages->operators->fgUser->Tag = "G1";  // what the listing leaves is cleared after it
        };
        m_pages->resize(1400, 800);
        m_pages->show();
    }
    void cleanupTestCase() {
        m_pages.reset();
        m_link.reset();
        m_sim.stop();
        m_pf.reset();
    }
    void init() {
        m_sim.resetStores();
        m_ui->boxes.clear();
        m_pages->elaMsg->setCaption(QString());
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
        QTest::newRow("checks") << int(Store1) << int(kBillsPage) << "2025/03/09" << QStringList{kChecks03}
                                << 21 << QList<int>{} << 16;
        QTest::newRow("checks of a JET store")
            << int(Store3) << int(kBillsPage) << "2025/01/07"
            << QStringList{QStringLiteral("Select OPDate, CheckDate, ShiftID + '-' + ShiftName as Shift, "
                                          "CheckNo, BillTime, CustTotal, "
                                          "OrderAmt, Service, Tax, Discount, CheckAmt, CashAmt, PayType, "
                                          "CustNo, VIPNo, UserID, Remark, "
                                          "POSID, FileDate, UpdDate, RNo From OCHECK Where CheckDate = "
                                          "#2025/01/07 00:00:00# Order By "
                                          "FileDate")}
            << 21 << QList<int>{} << 11;
        QTest::newRow("month closings")
            << int(Store1) << int(kMonthClosingPage) << "2025/03/09"
            << QStringList{kPayNames, monthSql("2025/03/01 00:00:00", "2025/03/31 00:00:00")} << 17
            << QList<int>{0, 5, 6, 7} << 9;
        QTest::newRow("invoices")
            << int(Store1) << int(kInvoicePage) << "2025/03/09"
            << QStringList{QStringLiteral(
                   "Select RNo, OPDate, DelMark, InvNo, BNo, CheckNo, InvMonth, InvDate, "
                   "SCharge, InvAmt, Remark, FileDate, UpdDate From INVOICE Where InvDate = "
                   "'2025/03/09 00:00:00' Order By FileDate")}
            << 13 << QList<int>{} << 17;
        QTest::newRow("stock")
            << int(Store1) << int(kStockPage) << "2025/03/09"
            << QStringList{QStringLiteral(
                   "Select BBDate, MatName, BBQty, InQty, SInQty, SOutQty, ScrapQty, SaleQty, "
                   "SCQty, Remark, AdjustQty, SOQty, FileDate From MATRPT Where SCDate = "
                   "'2025/03/09 00:00:00' And SCFlag = 'D' Order By RNo")}
            << 13 << QList<int>{0} << 28;
        QTest::newRow("production")
            << int(Store1) << int(kProductionPage) << "2025/03/09"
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
        QVERIFY(load(store, page, date));
        QList<QByteArray> expected;
        for (const QString& s : statements) expected << select(s);
        QCOMPARE(requests(store), expected);
        QCOMPARE(m_sim.received(store).count(), expected.size() + 1);  // one login
        const Grid* g = gridOf(page);
        QCOMPARE(g->Cols(), cols);
        QCOMPARE(g->Rows(), rows + 1);
        for (int c = 0; c < cols; ++c) QCOMPARE(g->ColHidden(c), hidden.contains(c));
        verifyFitted(g);
        QCOMPARE(m_pages->elaMsg->Caption(), QString());
        QVERIFY(m_ui->boxes.empty());
        if (page == kBillsPage) {
            QCOMPARE(g->TextMatrix(0, 2), QString("班別"));
            QVERIFY(g->TextMatrix(1, 2).contains('-'));  // ShiftID + '-' + ShiftName
            QCOMPARE(g->TextMatrix(1, 1).left(10), date);
        }
        if (page == kStockPage) {
            QCOMPARE(g->TextMatrix(0, 12), QString());  // the 13th column has no heading
            QCOMPARE(g->TextMatrix(0, 11), QString("訂貨"));
        }
        if (page == kMonthClosingPage)
            QCOMPARE(headings(g).mid(10, 3), QStringList({"信用卡", "簽帳", "公司招待"}));
        if (page == kBillsPage || page == kMonthClosingPage || page == kInvoicePage)
            QCOMPARE(m_pages->txtProcDate->text(), date);

        // The same page again on the logged-in link: no second login.
        QVERIFY(load(store, page, date));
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
        QVERIFY(load(Codes, kMonthClosingPage, date));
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
        // names out of step close the link: the load leaves its message standing
        const bool outOfStep = QByteArray(QTest::currentDataTag()).startsWith("out of step");
        QCOMPARE(load(Codes, kMonthClosingPage, "2024/02/10"), !outOfStep);
        QCOMPARE(headings(m_pages->month->fg3).mid(10, 3), expected);
        QCOMPARE(headings(m_pages->month->fg3).size(), 17);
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
        m_pages->checks->fg1->AddItem("stale");
        const bool shown = load(Codes, kBillsPage, text);
        basBase::gsCalendar = saved;
        QCOMPARE(shown, !day.isEmpty());  // no date: the load leaves its message standing
        QCOMPARE(m_pages->txtProcDate->text(), day);
        QCOMPARE(m_pages->checks->fg1->Rows(), 1);
        QCOMPARE(m_pages->checks->fg1->Cols(), 21);
        if (day.isEmpty()) {
            QVERIFY(requests(Codes).isEmpty());
            QCOMPARE(m_pages->elaMsg->Caption(), basADODB::NVMSG("ErrorDate"));
            QCOMPARE(m_pages->elaMsg->Caption(), QString("日期格式錯誤, 請重新輸入"));
        } else {
            QString sql = kChecks03;
            sql.replace("2025/03/09", day);
            QCOMPARE(requests(Codes), QList<QByteArray>{select(sql)});
            QCOMPARE(m_pages->elaMsg->Caption(), QString());
        }
    }

    // A refusal or an empty answer shows the heading only; an answer that does not come shows
    // "作業逾時" for a silence and says the store closed the link for a drop; an answer out of step
    // (another command word, another statement's names) closes the link and says so. No rows of
    // the previous load remain.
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
        QVERIFY(load(Store1, page));  // rows, or the status text, of a first load
        Grid* g = gridOf(page);
        if (g) QVERIFY(g->Rows() > 1);
        const QString before = m_pages->txtMsg->toPlainText();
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
        const bool shown = load(Store1, page);
        const bool answered = fault == "refused" || fault == "empty";
        QCOMPARE(shown, answered);  // else the load leaves its message standing
        QCOMPARE(m_pages->elaMsg->Caption(), answered                    ? QString()
                                             : fault.startsWith("other") ? basSOCKET::OutOfStepText()
                                             : fault == "dropped"        ? basSOCKET::DroppedText()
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
            QCOMPARE(m_pages->txtMsg->toPlainText(), fault == "refused" ? before : QString());
        }
        QCOMPARE(m_link->loggedIn(), answered);  // a request left unanswered closes the link
        logOut();
    }

    // ---- pages 1 and 9

    void storeStatus() {
        logOut();
        QVERIFY(load(Store2, kStoreStatusPage, "2025/5/6 "));
        QCOMPARE(requests(Store2),
                 QList<QByteArray>{platform::AnsiCodec::encode("HX60QSTORE002025/5/6 ") + '\x03'});
        QCOMPARE(m_pages->txtMsg->toPlainText(), QString("store2\n營業日: 2025/05/06\n查詢日期: 2025/5/6 "));
        QCOMPARE(m_pages->elaMsg->Caption(), QString());
    }

    void operatorsPage() {
        // no login extension: no operator functions, nothing sent
        Grid* user = m_pages->operators->fgUser;
        m_listing = 0;
        QVERIFY(load(Store2, kOperatorsPage));
        QVERIFY(requests(Store2).isEmpty());
        QCOMPARE(m_listing, 0);
        for (QPushButton* b : m_pages->operators->view.buttons) QVERIFY(!b->isEnabled());
        QCOMPARE(m_pages->elaMsg->Caption(), QString("目前不提供此功能..."));  // the switch clears it
        QCOMPARE(m_ui->beeps > 0, true);
        QCOMPARE(headings(m_pages->operators->fgGroup), QStringList({"組別代碼", "名稱"}));
        QCOMPARE(headings(user), QStringList({"序號", "組別", "作業人員代號", "姓名", "PWD"}));
        QVERIFY(user->ColHidden(0) && user->ColHidden(4) && !user->ColHidden(2));
        for (int c = 1; c <= 3; ++c) QCOMPARE(user->ColAlignment(c), int(Grid::flexAlignLeftCenter));

        // with an extension: the buttons on, the listing once, the group of fgUser cleared after it
        QVERIFY(load(Store1, kOperatorsPage));
        QCOMPARE(m_listing, 1);
        QCOMPARE(user->Tag, QString());
        for (QPushButton* b : m_pages->operators->view.buttons) QVERIFY(b->isEnabled());
        QVERIFY(requests(Store1).isEmpty());
    }
};

QTEST_MAIN(tst_PageLoads)
#include "tst_pageloads.moc"
