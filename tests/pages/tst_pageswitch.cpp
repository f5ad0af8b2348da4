// The one-store pages on the main form against the store simulator: the page switch that logs in
// once and runs a page's load, its refusal while a load waits, the form's receiving of an answer
// beyond the frame cap, the pay-type captions the form asks for the day report, and pictures of
// the pages on the form.
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "PageRequests.h"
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
using namespace pagetest;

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

}  // namespace

class tst_PageSwitch : public QObject {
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
  private slots:
    void initTestCase() {
        QVERIFY2(StartPageStores(m_sim, kPwd), qPrintable(m_sim.lastError()));
        m_pf = PageStoresFolder(m_sim, kPwd);
        m_ui = &m_pf->ui;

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

    // A page's load through the switch: the login once, the status panel emptied after a load
    // that ended well, the load's message left standing after one that did not, and the link
    // closed after a request left unanswered. The switch is never refused for it.
    void loadsThroughTheSwitch() {
        logOut();
        f->elaMsg->setCaption("before");
        QCOMPARE(load(Store1, fmKWEN::kBillsPage), 0);
        QCOMPARE(requests(Store1), QList<QByteArray>{select(kChecks03)});
        QCOMPARE(f->elaMsg->Caption(), QString());
        QVERIFY(!f->shpGo->isHidden());
        // The same page again on the logged-in link: no second login.
        QCOMPARE(load(Store1, fmKWEN::kBillsPage), 0);
        QCOMPARE(m_sim.received(Store1).count(), 3);

        Faults silent;
        silent.silent = true;
        m_sim.setFaults(Store1, silent);
        QCOMPARE(load(Store1, fmKWEN::kBillsPage), 0);
        QCOMPARE(f->elaMsg->Caption(), QString("作業逾時"));
        QVERIFY(f->shpGo->isHidden());
    }

    // 斷線 pressed on 設定 while a page's load waits for the store's answer: the status line says
    // the user closed the link, not that the load timed out.
    void usersCloseDuringALoad() {
        QCOMPARE(load(Store1, fmKWEN::kBillsPage), 0);
        Faults silent;
        silent.silent = true;
        m_sim.setFaults(Store1, silent);
        const testsupport::LongerRequestWait wait(30);  // the user's close ends the wait, never the limit
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
        m_ui->after(3 * basSOCKET::StepMs(), [this] { QTest::mouseClick(f->cmdClose, Qt::LeftButton); });
        QCOMPARE(load(Store1, fmKWEN::kBillsPage), 0);
        QCOMPARE(f->elaMsg->Caption(), QString("已按斷線, 連線中止"));
        QVERIFY(f->shpGo->isHidden());
        QVERIFY(m_pf->errText().isEmpty());
    }

    // An answer beyond the frame cap closes the link with its error record, and the status line
    // says so (nothing timed out).
    void oversizedAnswer() {
        QCOMPARE(load(Store1, fmKWEN::kInvoicePage), 0);
        m_sim.scriptRaw(Store1, "SELECT", QString(), QByteArray(9 * 1024 * 1024, 'x'));
        QCOMPARE(load(Store1, fmKWEN::kInvoicePage), 0);
        QCOMPARE(f->fgINV->Rows(), 1);
        QCOMPARE(f->fgINV->Cols(), 13);
        QCOMPARE(f->elaMsg->Caption(), basSOCKET::TooLargeText());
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
        // Once the store has the request (a step later at most), and two steps before its answer.
        std::function<void()> meanwhile = [&] {
            if (requests(Store1).isEmpty()) return m_ui->after(1, meanwhile);
            refused = !f->tabPage->setCurrTab(fmKWEN::kStockPage);
            line = f->elaMsg->Caption();
            sentMeanwhile = requests(Store1).size();
        };
        m_ui->after(40, meanwhile);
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

    // ---- pages 9 and 11

    // The operators page through the switch: the load's "目前不提供此功能..." cleared after it; page
    // 11 only logs in.
    void operatorsPage() {
        // no login extension: no operator functions, nothing sent
        m_listing.calls = 0;
        QCOMPARE(load(Store2, fmKWEN::kOperatorsPage), 0);
        QVERIFY(requests(Store2).isEmpty());
        QCOMPARE(m_listing.calls, 0);
        QCOMPARE(f->elaMsg->Caption(), QString());  // the switch cleared "目前不提供此功能..."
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

QTEST_MAIN(tst_PageSwitch)
#include "tst_pageswitch.moc"
