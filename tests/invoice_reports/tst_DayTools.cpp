// The daily page's tools: the one-day summary (its figures from a small day of invoices, its
// lines laid out on the bill printer's roll with the fixed-advance measurer, and the buttons: the
// printer check, the date check, the modal preview), the KTV export (the file's exact bytes, the
// split, the dialog) and the invoice-number lookup (the statement per typed text, the list, the
// message when none is found).
// The paper check lays both summaries out on the roll with the installed fonts; with HX_SHOTS set
// to a folder they are written there as PDFs.
#include <QtTest>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/DialogTest.h"
#include "dialogs/PreviewForm.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmSelect.h"
#include "dialogs/frmSure.h"
#include "invoice_reports/DayTools.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/PrintRender.h"
#include "platform/PrinterCatalog.h"
#include "platform/SaveDialog.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/InvoiceFixture.h"
#include "support/InvoiceReportTest.h"
#include "support/PaperCheck.h"

using namespace invoice_reports;
using testsupport::InvoiceFixture;

namespace {

const QString kDay = QStringLiteral("2024/02/20");  // a closed business day of the tests' own invoices
const QString kOpDate = testsupport::planted::kOpDate;

using Line = testsupport::LaidText;
QList<Line> textItems(const platform::PrintControl& vsp) {
    return testsupport::LaidTexts(vsp);
}

frmVSPBlank* openSummary() {
    return testsupport::OpenPreviews<frmVSPBlank>().value(0);
}

}  // namespace

class tst_DayTools : public QObject {
    Q_OBJECT
    testsupport::ReportDevices m_devices{22, {{"A4"}, {"Roll 80", QSizeF(4536, 30000)}}};
    testsupport::InvoiceFormCase<> m_case;
    InvoiceFixture& db() { return m_case.db(); }
    platform::ScriptedUi& ui() { return m_case.ui(); }
    QString errFile() { return m_case.errText(); }
    fmHX0214& form() { return m_case.form(); }
    void inv(const QString& no, const testsupport::Text& opDate, double amt, const QString& delMark = "",
             double sCharge = 0, const QString& remark = "", const QString& bNo = "") {
        db().invoice({.invNo = no,
                      .opDate = opDate,
                      .checkNo = "C" + no.right(3),
                      .invAmt = amt,
                      .bNo = bNo,
                      .sCharge = sCharge,
                      .delMark = delMark,
                      .remark = remark});
    }

  private slots:
    void initTestCase() { m_devices.install(); }
    void cleanupTestCase() { m_devices.uninstall(); }
    void init() {
        db();
        fdHX6::settings().gsOPDate = kOpDate;
        ui().clock = QDateTime(QDate(2024, 3, 2), QTime(9, 5, 30));
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Roll 80");
        m_devices.saveDialog.answers.clear();
        m_devices.saveDialog.calls.clear();
    }
    void cleanup() { m_case.reset(); }

    // ---------------------------------------------------------------- summary figures

    // Voids stay out of the range, the count and the total; the operating date takes the open day.
    void summaryFigures_data() {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("range");
        QTest::addColumn<QString>("count");
        QTest::addColumn<double>("total");
        QTest::addColumn<QStringList>("voids");
        QTest::newRow("void first and last") << kDay << "AA00000011-00000012"
                                             << "2" << 1260.0 << QStringList{"AA00000010", "AA00000013"};
        QTest::newRow("voids only") << "2024/02/21"
                                    << "-"
                                    << "0" << 0.0 << QStringList{"AA00000020"};
        QTest::newRow("no invoices") << "2024/02/22"
                                     << "-"
                                     << "0" << 0.0 << QStringList{};
        QTest::newRow("operating date with its open day") << kOpDate << "AA00000030-00000031"
                                                          << "2" << 30.0 << QStringList{};
    }
    void summaryFigures() {
        QFETCH(QString, day);
        inv("AA00000010", kDay, 500, "X");
        inv("AA00000011", kDay, 210);
        inv("AA00000012", kDay, 1050);
        inv("AA00000013", kDay, 700, "X");
        inv("AA00000020", "2024/02/21", 100, "X");
        inv("AA00000030", kOpDate, 10);
        inv("AA00000031", std::nullopt, 20);
        inv("AA00000032", "2024/03/01", 40);
        DaySummary s;
        QVERIFY(ReadDaySummary(day, true, s));
        QTEST(SummaryRange(s), "range");
        QTEST(s.count, "count");
        QTEST(s.total, "total");
        s.voids.sort();
        QTEST(s.voids, "voids");
    }

    // ---------------------------------------------------------------- summary layout

    // On the 80 mm roll: left margin 500, right 300, top 700, bold 12 (22 twips a point a line);
    // the title centred on the line; the space after each line; every line whole.
    void summaryLayout_data() {
        QTest::addColumn<bool>("shortForm");
        QTest::addColumn<QStringList>("expected");  // "x,y,size,bold,text"
        QTest::newRow("full")
            << false
            << QStringList{"1528,700,12,1,發 票 彙 總 表",       "500,1064,12,1,店名: 松林小館",
                           "500,1378,12,1,營業日期: 2024/02/20", "500,1742,12,1,起迄號碼: ",
                           "500,2006,12,1,AA00000011-00000012",  "500,2320,12,1,開立張數: 2張(不含作廢)",
                           "500,2584,12,1,總計金額: 1,260",      "500,2898,12,1,作廢: AA00000010",
                           "500,3162,12,1,作廢: AA00000013",     "500,3426,12,1,作廢張數: 2"};
        QTest::newRow("short") << true
                               << QStringList{"1528,700,12,1,發 票 彙 總 表",
                                              "500,1064,12,1,店名: 松林小館",
                                              "500,1378,12,1,營業日期: 2024/02/20",
                                              "500,1742,12,1,起迄號碼: ",
                                              "500,2006,12,1,AA00000011-00000012",
                                              "500,2320,12,1,總計金額: 1,260",
                                              "500,2834,9,0,<列印時間:2024/03/02 09:05>"};
    }
    void summaryLayout() {
        QFETCH(bool, shortForm);
        QFETCH(QStringList, expected);
        fdHX6::settings().gsStoreName = "松林小館";
        DaySummary s;
        s.count = "2";
        s.minNo = "AA00000011";
        s.maxNo = "AA00000012";
        s.total = 1260;
        s.voids = {"AA00000010", "AA00000013"};
        platform::PrintControl vsp;
        vsp.setDevice("Roll 80");
        LayDaySummary(vsp, s, kDay, shortForm, ui().now());
        QStringList got;
        for (const Line& l : textItems(vsp))
            got << QString("%1,%2,%3,%4,%5").arg(l.x).arg(l.y).arg(l.size).arg(int(l.bold)).arg(l.text);
        QCOMPARE(got, expected);
        QCOMPARE(vsp.pageCount(), 1);
    }

    // ---------------------------------------------------------------- summary buttons

    // The printer named exactly (not installed: the box with the name, no preview); no date: the
    // status text and no printer check.
    void summaryRefused_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QVariant>("printer");  // invalid: the setting missing
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("status");
        QTest::newRow("missing") << kDay << QVariant() << "帳單印表機未安裝:"
                                 << "";
        QTest::newRow("empty") << kDay << QVariant("") << "帳單印表機未安裝:"
                               << "";
        QTest::newRow("other case") << kDay << QVariant("roll 80") << "帳單印表機未安裝:roll 80"
                                    << "";
        QTest::newRow("blanks") << kDay << QVariant("Roll  80") << "帳單印表機未安裝:Roll  80"
                                << "";
        QTest::newRow("no date") << "" << QVariant("Roll 80") << ""
                                 << "請選擇營業日期";
        QTest::newRow("not a date") << "2024/02/30" << QVariant("nowhere") << ""
                                    << "請選擇營業日期";
    }
    void summaryRefused() {
        QFETCH(QString, date);
        QFETCH(QVariant, printer);
        QFETCH(QString, box);
        QFETCH(QString, status);
        if (printer.isValid())
            platform::SettingsStore::save("HX6", "KP", "CPrinter", printer.toString());
        else
            platform::SettingsStore::remove("HX6", "KP", "CPrinter");
        fmHX0214& f = form();
        f.txtOpDate->setText(date);
        f.elaMsg->setCaption(QString());
        for (QPushButton* b : {f.cmdPrintTM, f.cmdPrintTM_S}) {
            ui().boxes.clear();
            b->click();
            QVERIFY(!openSummary());
            QCOMPARE(ui().boxes.size(), box.isEmpty() ? size_t(0) : size_t(1));
            if (!box.isEmpty()) QCOMPARE(ui().boxes[0].text, box);
            QCOMPARE(f.elaMsg->Caption(), status);
        }
    }

    // The preview is modal: the click returns once it is closed, and the summary was laid out on
    // the bill printer.
    void summaryPreviewIsModal() {
        inv("AA00000011", kDay, 210);
        fmHX0214& f = form();
        f.txtOpDate->setText(kDay);
        QStringList seen;
        QTimer::singleShot(0, this, [&] {
            frmVSPBlank* p = openSummary();
            QVERIFY(p);
            seen << p->vsp->device();
            for (const Line& l : textItems(*p->vsp)) seen << l.text;
            p->cmdExit->click();
        });
        f.cmdPrintTM_S->click();
        QCOMPARE(seen.value(0), "Roll 80");
        QVERIFY(seen.contains("AA00000011-00000011"));
        QVERIFY(seen.contains("<列印時間:2024/03/02 09:05>"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!openSummary());
    }

    void summaryClosedDatabase() {
        fmHX0214& f = form();
        f.txtOpDate->setText(kDay);
        basADODB::gCNT.Close();
        f.cmdPrintTM->click();
        QVERIFY(!openSummary());
        QVERIFY(errFile().contains("fmHX0214_cmdPrintTM_Click"));
    }

    // ---------------------------------------------------------------- KTV export

    void ktvSplit_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("sCharge");
        QTest::addColumn<QString>("fees");
        QTest::newRow("half and half") << 210.0 << 105.0 << "100|100|10|210";
        QTest::newRow("room above amount") << 105.0 << 210.0 << "0|100|5|105";
        QTest::newRow("no room part") << 100.0 << 0.0 << "95|0|5|100";
        QTest::newRow("1000 with 300") << 1000.0 << 300.0 << "667|286|47|1,000";
    }
    void ktvSplit() {
        QFETCH(double, amount);
        QFETCH(double, sCharge);
        InvoiceRecord r;
        r.invAmt = amount;
        r.sCharge = sCharge;
        basBase::AmountTexts texts;
        const QStringList cells = KtvExportCells(r, texts);
        QCOMPARE(cells.size(), 10);
        QTEST(cells.mid(3, 4).join('|'), "fees");
    }

    // Three invoices in number order, a void one, an amount with a thousands comma and a card
    // note holding a Tab: one field, quoted, nothing shifted; the empty tenth field on each line.
    void ktvExportBytes() {
        inv("AB00000003", kDay, 1000, "", 300, "C/N:");
        inv("AB00000001", kDay, 1250, "", 0, "C/N:12\t34", "24536806");
        inv("AB00000002", kDay, 210, "X", 105, "note");
        inv("AB00000004", "2024/02/21", 50);
        fmHX0214& f = form();
        f.txtOpDate->setText(kDay);
        const QString file = db().folder.path("ktv.xls");
        m_devices.saveDialog.answers = {file};
        f.cmdKTVSaveCSV->click();
        const QByteArray expected = platform::AnsiCodec::encode(
            QStringLiteral("發票號碼\t客戶統編\t帳單號碼\t餐飲費\t包廂費\t稅額\t發票金額\t作廢\t備註\t\r\n"
                           "AB00000001\t24536806\tC001\t1,190\t0\t60\t1,250\t\t\"C/N:12\t34\"\t\r\n"
                           "AB00000002\t\tC002\t100\t100\t10\t210\t作廢\t\t\r\n"
                           "AB00000003\t\tC003\t667\t286\t47\t1,000\t\t\t\r\n"));
        QCOMPARE(db().folder.readFile("ktv.xls"), expected);
        QCOMPARE(f.fglist->TextMatrix(1, 8), "C/N:12\t34");
        QCOMPARE(f.fglist->TextMatrix(1, 9), "");
        QCOMPARE(f.fglist->FixedRows(), 1);
        QCOMPARE(m_devices.saveDialog.calls.at(0).filter, "EXCEL檔案(*.xls)|*.xls|");
        QCOMPARE(ui().boxes.back().text, "存入.csv - EXCEL資料檔: " + file);
    }

    // A day without invoices writes the heading alone; the dialog proposes the last name; a
    // cancel or an empty name saves nothing and says nothing; a folder that does not exist is an
    // error, logged, with no message of a save.
    void ktvExportDialog() {
        fmHX0214& f = form();
        f.txtOpDate->setText("2024/02/22");
        const QString file = db().folder.path("day.xls");
        m_devices.saveDialog.answers = {file, QString(), "", db().folder.path("nowhere/day.xls")};
        f.cmdKTVSaveCSV->click();
        QCOMPARE(db().folder.readFile("day.xls"),
                 platform::AnsiCodec::encode(
                     "發票號碼\t客戶統編\t帳單號碼\t餐飲費\t包廂費\t稅額\t發票金額\t作廢\t備註\t\r\n"));
        const size_t boxes = ui().boxes.size();
        f.cmdKTVSaveCSV->click();  // cancelled
        f.cmdKTVSaveCSV->click();  // empty name
        QCOMPARE(ui().boxes.size(), boxes);
        f.cmdKTVSaveCSV->click();  // no such folder
        QCOMPARE(m_devices.saveDialog.calls.size(), size_t(4));
        QCOMPARE(m_devices.saveDialog.calls[0].proposed, "");
        QCOMPARE(m_devices.saveDialog.calls[1].proposed, file);
        QCOMPARE(m_devices.saveDialog.calls[3].proposed, file);
        QVERIFY(errFile().contains("fmHX0214_cmdKTVSaveCSV_Click"));
        QVERIFY(!ui().boxes.back().text.startsWith("存入"));
        QCOMPARE(f.fglist->FixedRows(), 1);
    }

    // ---------------------------------------------------------------- invoice-number lookup

    void lookupStatement_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("percent alone") << "%"
                                       << "'%%'";
        QTest::newRow("quote") << "'"
                               << "'''%'";
        QTest::newRow("leading blank dropped") << " AB"
                                               << "'AB%'";
        QTest::newRow("trailing blank kept") << "AB "
                                             << "'AB %'";
        QTest::newRow("track") << "AA"
                               << "'AA%'";
    }
    void lookupStatement() {
        QFETCH(QString, typed);
        QFETCH(QString, pattern);
        QCOMPARE(InvNoLookupSql(typed),
                 "SELECT OPDate, InvNo, CheckNo, InvAmt, BNo, DelMark, POSID, Remark, StoreID, FileDate FROM "
                 "INVOICE WHERE InvNo LIKE " +
                     pattern + " ORDER BY " + basADODB::TextKey("InvNo"));
    }

    // What the typed text lists: the rows in number order under the ten headings, "發票資料",
    // only 取消; none: "找不到發票" in "訊息視窗"; leaving the keypad or an empty text: nothing.
    void lookup_data() {
        QTest::addColumn<QString>("typed");  // null: the keypad is left with 離開
        QTest::addColumn<QString>("shown");  // "list:…" the numbers, "sure:…", or ""
        QTest::newRow("track") << "AA"
                               << "list:AA00000010,AA00000011,AA00000020";
        QTest::newRow("inner wildcard") << "A%20"
                                        << "list:AA00000020";
        QTest::newRow("quote") << "A'"
                               << "sure:找不到發票|訊息視窗";
        QTest::newRow("none") << "ZZ"
                              << "sure:找不到發票|訊息視窗";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("left") << QString() << "";
    }
    void lookup() {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        inv("AA00000011", kDay, 210);
        inv("AA00000010", kDay, 500, "X");
        inv("AA00000020", "2024/02/21", 100);
        inv("AB00000001", kDay, 100);
        fmHX0214& f = form();
        dialogs::frmANumKey& k = dialogs::frmANumKey::instance();
        dialogs::frmSelect& pick = dialogs::frmSelect::instance();
        dialogs::frmSure& sure = dialogs::frmSure::instance();
        QString got, keypadCaption;
        dlgtest::whenShown(&k, [&] {
            keypadCaption = k.windowTitle();
            if (typed.isNull()) {
                k.cmdExit->click();
                return;
            }
            dlgtest::whenShown(&pick, [&] {
                QStringList nos;
                for (int r = 1; r < pick.fgCode->Rows(); ++r) nos << pick.fgCode->TextMatrix(r, 1);
                got = "list:" + nos.join(',');
                QCOMPARE(pick.windowTitle(), "發票資料");
                QVERIFY(!pick.cmdOK->isVisible());
                QCOMPARE(pick.fgCode->Cols(), 10);
                QCOMPARE(pick.fgCode->TextMatrix(0, 0), "營業日期");
                QCOMPARE(pick.fgCode->TextMatrix(0, 9), "檔案日期");
                pick.cmdCancel->click();
            });
            dlgtest::whenShown(&sure, [&] {
                got = "sure:" + sure.elaMsg->text() + "|" + sure.windowTitle();
                QVERIFY(sure.cmdCancel->isVisible());
                sure.cmdCancel->click();
            });
            k.txtDisp->setText(typed);
            k.cmdEnter->click();
        });
        basBase::gvSQL = "before";
        f.cmdQryInvNo->click();
        dlgtest::drain();
        QCOMPARE(keypadCaption, "請輸入發票號碼");
        QCOMPARE(got, shown);
        if (shown.isEmpty()) QCOMPARE(basBase::gvSQL, "before");  // no query
    }

    // ---------------------------------------------------------------- paper

    // Both summaries of a day on the 80 mm roll with the installed fonts: the range, the date, the
    // count and the print time each on one line, nothing past the roll's printable area.
    void paper() {
        m_devices.measureReal();
        const auto fixed = qScopeGuard([&] { m_devices.measureFixed(); });
        fdHX6::settings().gsStoreName = "松林小館 信義店";
        inv("AA10000001", kDay, 500, "X");
        for (int i = 2; i <= 13; ++i)
            inv(QString("AA%1").arg(10000000 + i), kDay, 10000.0 * i, i % 9 ? "" : "X");
        for (bool shortForm : {false, true}) {
            DaySummary s;
            QVERIFY(ReadDaySummary(kDay, !shortForm, s));
            platform::PrintControl vsp;
            vsp.setDevice("Roll 80");
            LayDaySummary(vsp, s, kDay, shortForm, ui().now());
            VERIFY_PAPER(vsp, shortForm ? "summary-short" : "summary-full");
        }
    }
};

QTEST_MAIN(tst_DayTools)
#include "tst_DayTools.moc"
