// The result pages as the main form sets them up and wires them: the export and print buttons'
// captions, faces and sizes, which of them the invoice page shows, and the hidden print button
// that hands the processing date to the detailed invoice list.
#include <QPushButton>
#include <QtTest>
#include <memory>

#include "base/basBase.h"
#include "console/fmKWEN.h"
#include "console/fmKWEN_services.h"
#include "pages/StorePageLoads.h"
#include "platform/AnsiCodec.h"
#include "platform/ErrInfo.h"
#include "platform/FontMap.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"
#include "support/BaseFixture.h"

namespace {

const QString kDay = QStringLiteral("2024/03/01");

class RecordingList : public console::DetailedInvoiceList {
  public:
    QStringList calls;
    bool fail = false;
    void PrintINVDetail(const QString& day, const QString& dateE) override {
        calls << day + "," + dateE;
        if (fail) throw RunError(5, "Invalid procedure call");
    }
};

}  // namespace

class tst_PageForm : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    std::unique_ptr<fmKWEN> f;

    platform::ScriptedUi& ui() { return m_pf->ui; }
    QString errFile() { return m_pf->errText(); }

    // Shows a result page (its load a stand-in that does nothing) so that its grid has views.
    void showPage(int page) {
        f->tabPage->setTabEnabled(page, true);
        QVERIFY(f->tabPage->setCurrTab(page));
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QCoreApplication::processEvents();
    }

  private slots:
    void init() {
        m_pf = std::make_unique<testsupport::ProgramFolder>();
        m_pf->init();
        m_pf->writeFile("ip.txt", "name,IP,PWD,a,b,c\r\nA,127.0.0.2,pw,,,\r\n");
        f = std::make_unique<fmKWEN>();
        pages::StorePageLoads* loads = pages::InstallStorePageLoads(*f);
        for (int page : {fmKWEN::kBillsPage, fmKWEN::kInvoicePage})
            loads->setLoad(page, [](const QString&) { return true; });
        f->resize(1200, 700);
        f->show();
        f->ShowLinkState(fmKWEN::LinkState::LoggedIn);
        f->fvHostIP = "127.0.0.2";
        QVERIFY(QTest::qWaitForWindowExposed(f.get()));
        QCoreApplication::processEvents();
        ui().boxes.clear();
        f->elaMsg->setCaption(QString());
    }
    void cleanup() {
        f.reset();
        m_pf.reset();
    }

    void exportButtons() {
        const QString face = platform::FontMap::family("細明體");
        struct B {
            QPushButton* b;
            QString caption;
            int w, h;
        };
        for (const B& b : {B{f->cmdSaveOCheck, "&S 存檔", 2025, 645}, B{f->cmdSaveInv, "&S 存檔", 1680, 645},
                           B{f->cmdSaveMCheck, "&S 存檔", 0, 585}, B{f->cmdSaveSlip, "&S 存檔", 0, 585},
                           B{f->Command1, "&P 列印", 1680, 645}}) {
            QCOMPARE(b.b->text(), b.caption);
            QCOMPARE(b.b->font().family(), face);
            QCOMPARE(b.b->font().pointSizeF(), 12.0);
            QCOMPARE(b.b->minimumSize(), QSize(platform::twipsToPx(b.w), platform::twipsToPx(b.h)));
            QCOMPARE(b.b->maximumSize(), b.b->minimumSize());
        }
        showPage(fmKWEN::kInvoicePage);
        QVERIFY(!f->Command1->isVisible());
        QVERIFY(f->cmdSaveInv->isVisible());
    }

    // The hidden print button: the detailed list of the processing date; its errors are passed
    // over without a box; without the service nothing happens.
    void printButton() {
        f->Command1_Click();
        RecordingList list;
        f->setDetailedInvoiceList(&list);
        f->txtProcDate->setText("Text1");
        f->Command1_Click();
        f->txtProcDate->setText(kDay);
        list.fail = true;
        f->Command1_Click();
        QCOMPARE(list.calls, QStringList({"Text1,", kDay + ","}));
        QVERIFY(ui().boxes.empty());
        QVERIFY(errFile().contains("fmHX0220_Command1_Click"));
        f->setDetailedInvoiceList(nullptr);
    }
};

QTEST_MAIN(tst_PageForm)
#include "tst_pageform.moc"
