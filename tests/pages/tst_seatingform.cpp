// The seating page on the main form against the store simulator: the look, the refresh count and
// the order window the form's set-up gives it, the exit question it asks of a store without
// areas, the stop of its refresh at another page, and pictures of the page and the window.
#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <memory>

#include "base/NumText.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "dialogs/DialogTest.h"
#include "pages/OrderItems.h"
#include "pages/SeatingPage.h"
#include "pages/StorePageLoads.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "support/BaseFixture.h"
#include "support/Shots.h"
#include "support/SimConsole.h"
#include "support/StorePages.h"
#include "support/StoreSim.h"

using pages::SeatingPage;
using platform::Grid;
using platform::twipsToPx;

namespace {

enum Store { Store1, Store2, Store3, Empty, kStores };
const char* const kPwd = "1234";

QByteArray select(const QString& sql) {
    return platform::AnsiCodec::encode("HX60SELECT00" + sql) + '\x03';
}

}  // namespace

class tst_SeatingForm : public QObject {
    Q_OBJECT
    storesim::StoreSimulator m_sim;
    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    platform::ScriptedUi m_box;
    platform::ScriptedUi* m_ui = &m_box;
    std::unique_ptr<fmKWEN> f;
    pages::fmOrderI* w = nullptr;
    SeatingPage* seat = nullptr;
    int m_loadInterval = -1;
    QPointer<QTimer> m_poll;  // the refresh interval the last load set (-1: not running)

    // Chooses the store and the seating page (again); returns the switch's cancel.
    int load(int store) {
        f->fgIP->setRow(store + 1);
        const int cancel = f->tabPage->setCurrTab(fmKWEN::kSeatingPage) ? 0 : 1;
        // The refresh is driven by the test: the timer stays running but never ticks by itself.
        m_loadInterval = f->Timer1->isActive() ? f->Timer1->interval() : -1;
        if (f->Timer1->isActive()) f->Timer1->start(3600 * 1000);
        return cancel;
    }
    QList<QByteArray> requests(int store) const { return m_sim.requests(store); }
    QPushButton* button(int k) const { return f->cmdTBL[static_cast<size_t>(k)]; }
    // Runs fn once the order window shows (the opener's requests let events run before it does).
    void whenShown(std::function<void()> fn) { testsupport::WhenShown(this, w, m_poll, std::move(fn)); }
  private slots:
    void initTestCase() {
        m_sim.addFixtureStores(HX_FIXTURES_DIR "/stores", kPwd);
        m_sim.addStore({"empty", "", kPwd, "SQL", "", {}, true});
        QVERIFY2(m_sim.start(), qPrintable(m_sim.lastError()));

        m_pf = testsupport::SimProgramFolder(
            m_sim, {"栗霧小館 汐鈴店", "嵐音歡唱 禾嵐館", "拾栗食堂 青汐店", "空店"},
            [](int) { return QString(kPwd); }, m_ui);

        f = std::make_unique<fmKWEN>();
        w = new pages::fmOrderI(f.get());
        f->setOrderWindow(w);
        seat = pages::InstallStorePageLoads(*f, w)->seating();
        testsupport::ShowWithTimersParked(*f, QSize(1600, 900));
        QCOMPARE(f->fgIP->Rows(), kStores + 1);
        f->tabPage->setTabEnabled(fmKWEN::kSeatingPage, true);
        f->tabPage->setTabEnabled(fmKWEN::kBillsPage, true);
    }
    void cleanupTestCase() {
        f.reset();
        m_sim.stop();
        platform::setUi(nullptr);
        m_pf.reset();
    }
    void init() {
        m_sim.resetStores();
        m_ui->boxes.clear();
        m_ui->answers.clear();
        f->elaMsg->setCaption(QString());
    }
    void cleanup() {
        testsupport::VerifyNothingWritten(m_sim);
        QVERIFY(!w->isVisible());
        delete m_poll;
    }

    // The look, the button size and the refresh count the form's set-up gives the page, and the
    // order window it loads: the running program's date, the version.
    void setUpValues() {
        const pages::SeatingLook look = pages::SeatingLook::Of(*f),
                                 expected = testsupport::SeatingPageWidgets::Look();
        QCOMPARE(QList<int>({look.top, look.left, look.hStep, look.wStep}),
                 QList<int>({expected.top, expected.left, expected.hStep, expected.wStep}));
        QCOMPARE(look.freeFontSize, expected.freeFontSize);
        QCOMPARE(QList<QColor>({look.free, look.order, look.orders, look.marked}),
                 QList<QColor>({expected.free, expected.order, expected.orders, expected.marked}));
        QCOMPARE(f->fvRefreshTicks, 30);
        QCOMPARE(button(0)->size(), QSize(twipsToPx(1100), twipsToPx(950)));
        QVERIFY(f->imgStatus[0]->pixmap().isNull() && f->imgStatus[1]->pixmap().isNull());
        QVERIFY(w->lblHead[0]->toolTip().startsWith("檔案日期:"));
        QCOMPARE(w->lblHead[1]->toolTip(), QString("V%1").arg(QCoreApplication::applicationVersion().isEmpty()
                                                                  ? "0.0.0"
                                                                  : QCoreApplication::applicationVersion()));
        QVERIFY(!w->isVisible());
    }

    // No areas (also after a refused request): the box, then the exit question; No leaves the
    // page without a refresh, Yes ends the program.
    void noAreas_data() {
        QTest::addColumn<int>("store");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<int>("answer");
        QTest::newRow("no areas, No") << int(Empty) << false << int(platform::vbNo);
        QTest::newRow("no areas, Yes") << int(Empty) << false << int(platform::vbYes);
        QTest::newRow("refused, No") << int(Store1) << true << int(platform::vbNo);
    }
    void noAreas() {
        QFETCH(int, store);
        QFETCH(bool, refused);
        QFETCH(int, answer);
        if (refused) m_sim.scriptPayload(store, "SELECT", pages::AreasSql(), "", "01");
        m_ui->answers = {platform::vbOK, answer};
        if (refused) m_ui->answers.push_front(platform::vbOK);
        m_ui->quitCode = -1;
        QCOMPARE(load(store), 0);
        QStringList texts;
        for (const auto& b : m_ui->boxes) texts << b.text;
        QCOMPARE(texts.size(), refused ? 3 : 2);  // a refusal shows the store's answer first
        QCOMPARE(texts.mid(texts.size() - 2), QStringList({"分區主檔無資料, 無法作業", "確定要離開嗎?"}));
        QCOMPARE(m_ui->boxes.back().style, int(platform::vbYesNo | platform::vbInformation));
        QCOMPARE(m_ui->quitCode, answer == platform::vbYes ? 0 : -1);
        QVERIFY(!f->Timer1->isActive());
        QCOMPARE(requests(store), QList<QByteArray>{select(pages::AreasSql())});
        m_ui->quitCode = -1;
        if (!f->shpGo->isHidden()) f->cmdClose_Click();
    }

    // A table's figure past a double's range (here the sum of its open orders that the store's
    // own database makes, which it answers as "inf") is the error Overflow: one box and one ERR
    // record naming the store, the table and the field. The refresh every 31 ticks meets it again
    // without a box; the next load reports it once more.
    void tableFigurePastTheRangeReportedOnceALoad() {
        QCOMPARE(
            m_sim.execSql(Store1,
                          "INSERT INTO ORDERH (OrderPID, OPDate, TblName, BillTime, CustTotal, OrderAmt) "
                          "VALUES ('OV-1', NULL, 'A01', '', 1, 1e308), ('OV-2', NULL, 'A01', '', 1, 1e308)"),
            QString());
        const auto noOrdersAdded =
            qScopeGuard([&] { m_sim.execSql(Store1, "DELETE FROM ORDERH WHERE OrderPID LIKE 'OV-%'"); });
        QFile::remove(m_pf->path("HX60KW.ERR"));
        const QString named = QString("%1 %2:%3：TblName A01 OrderAmt：Overflow")
                                  .arg(f->fgIP->TextMatrix(Store1 + 1, 0), m_sim.address(Store1))
                                  .arg(m_sim.port());
        const auto reported = [&] {
            int n = 0;
            for (const auto& b : m_ui->boxes) n += b.text.contains(named);
            return n;
        };
        QCOMPARE(load(Store1), 0);
        QCOMPARE(reported(), 1);
        QCOMPARE(m_ui->boxes.size(), size_t(1));
        QVERIFY(m_pf->errText().contains(named));
        const qsizetype asked = requests(Store1).size();
        for (int tick = 0; tick < 3 * (f->fvRefreshTicks + 1); ++tick) seat->Timer1_Timer();
        QCOMPARE(requests(Store1).size(), asked + 3);  // three redraws
        QCOMPARE(reported(), 1);
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
        QCOMPARE(load(Store1), 0);
        QCOMPARE(reported(), 2);
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
        f->cmdClose_Click();
        QFile::remove(m_pf->path("HX60KW.ERR"));
    }

    // Another page stops the refresh the load started.
    void anotherPageStopsTheRefresh() {
        QCOMPARE(load(Store1), 0);
        QCOMPARE(m_loadInterval, 1000);
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
        QVERIFY(!f->Timer1->isActive());
    }

    // Pictures of the seating page and of the window in both modes, for a person to look at: only
    // with HX_SHOTS set to a folder.
    void pictures() {
        if (!testsupport::ShotsWanted()) QSKIP("pictures are made only with HX_SHOTS set");
        // all four states in the first area of the first store, with a note
        QCOMPARE(m_sim.execSql(Store1,
                               "UPDATE TBLINFO SET SeqCount = -1, Remark = '訂位 19:30 林小姐' "
                               "WHERE TblName = 'A08'"),
                 QString());
        f->fgIP->setRow(Store1 + 1);
        QVERIFY(f->tabPage->setCurrTab(fmKWEN::kSeatingPage));
        f->Timer1->start(3600 * 1000);
        QTest::qWait(200);
        QVERIFY(f->grab().save(testsupport::ShotFile("seating_page.png")));
        for (int k = 0; k < SeatingPage::kButtons; ++k) {
            QPushButton* b = button(k);
            if (!b->isVisible() || b->palette().color(QPalette::Button) != QColor(255, 192, 128)) continue;
            whenShown([&] {
                QTest::qWait(200);
                w->grab().save(testsupport::ShotFile("order_window_table.png"));
                w->cmdCancel->click();
            });
            QTest::mouseClick(b, Qt::LeftButton);
            dlgtest::drain();
            break;
        }
        f->txtOPDate->setText("2025/03/09");
        QVERIFY(f->tabPage->setCurrTab(fmKWEN::kBillsPage));
        f->fg1->setRow(3);
        whenShown([&] {
            QTest::qWait(200);
            w->grab().save(testsupport::ShotFile("order_window_bill.png"));
            w->cmdCancel->click();
        });
        f->cmdOrderI->click();
        dlgtest::drain();
        f->tabPage->setCurrTab(fmKWEN::kSettingsPage);
    }
};

QTEST_MAIN(tst_SeatingForm)
#include "tst_seatingform.moc"
