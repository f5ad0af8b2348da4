// The period page's void list, card-type summary and bill and invoice check: each laid out from a
// small local database with the fixed-advance measurer and read back as lines (the texts of one
// line joined by "#"), through the form's buttons where the button does more than lay out (the
// period, the printer, the pick list, the preview and its modality, the errors).
// The paper check lays the three reports out with the installed fonts; with HX_SHOTS set to a
// folder they are written there as PDFs.
#include <QDir>
#include <QtTest>
#include <map>

#include "base/NumText.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/DialogTest.h"
#include "dialogs/PreviewForm.h"
#include "dialogs/frmPickF2.h"
#include "invoice_reports/PeriodChecks.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/AnsiCodec.h"
#include "platform/PrintControl.h"
#include "platform/PrintRender.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/InvoiceFixture.h"
#include "support/InvoiceReportTest.h"
#include "support/LocalDb.h"
#include "support/PaperCheck.h"
#include "support/PreviewTexts.h"

using namespace invoice_reports;
using testsupport::InvoiceFixture;

namespace {

struct Line {
    int page;
    double y, size;
    QString text;  // the texts at one height, left to right, joined by "#"
};

// The document's texts, one entry per page and height.
QList<Line> lines(const platform::PrintControl& vsp) {
    std::map<std::pair<int, double>, std::vector<testsupport::LaidText>> byLine;
    for (const testsupport::LaidText& t : testsupport::LaidTexts(vsp)) byLine[{t.page, t.y}].push_back(t);
    QList<Line> out;
    for (auto& [at, items] : byLine) {
        std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
        QStringList texts;
        for (const auto& it : items) texts << it.text;
        out << Line{at.first, at.second, items.front().size, texts.join('#')};
    }
    return out;
}

QStringList texts(const platform::PrintControl& vsp) {
    QStringList out;
    for (const Line& l : lines(vsp)) out << l.text;
    return out;
}

template <class Form>
Form* shownForm() {
    return testsupport::OpenPreviews<Form>().value(0);
}

}  // namespace

class tst_PeriodChecks : public QObject {
    Q_OBJECT
    testsupport::ReportDevices m_devices{22,
                                         {{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)},
                                          {"Roll 80", QSizeF(4536, 30000)},
                                          {"Narrow 5000", QSizeF(5000, 16000)}},
                                         8};
    testsupport::InvoiceFormCase<> m_case{[](InvoiceFixture&) {
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Roll 80");
        fdHX6::settings().gsStoreName = "松林小館";
        fdHX6::settings().gsOPDate = "2024/03/03";
    }};

    InvoiceFixture& db() { return m_case.db(); }
    platform::ScriptedUi& ui() { return m_case.ui(); }
    QString errFile() { return m_case.errText(); }
    fmHX0214& form(const QString& b = "2024/03/01", const QString& e = "2024/03/02") {
        fmHX0214& f = m_case.form();
        f.txtDateB->setText(b);
        f.txtDateE->setText(e);
        f.elaMsg->setCaption(QString());
        return f;
    }
    void inv(const QString& no, const testsupport::Text& opDate, const std::optional<double>& amt,
             const testsupport::Text& delMark = QStringLiteral(""),
             const QString& checkNo = QStringLiteral(""), const QString& cardType = QStringLiteral(""),
             const QString& posID = "WS01") {
        db().invoice({.invNo = no,
                      .opDate = opDate,
                      .posID = posID,
                      .checkNo = checkNo,
                      .invAmt = amt,
                      .delMark = delMark,
                      .cardType = cardType});
    }
    void bill(const QString& no, double amt, const testsupport::Text& opDate = QString("2024/03/01")) {
        db().bill({.checkNo = no, .checkAmt = amt, .opDate = opDate});
    }

    // Runs the click of button; inside the modal preview that it shows, takes the preview's
    // lines and device, then closes it. The pick list, when it shows, picks the row of printer.
    struct Shown {
        bool shown = false;
        QString device;
        QList<Line> lines;
        int columns = 0;
    };
    Shown clickThroughModal(QPushButton* button, const QString& printer = QString()) {
        Shown s;
        frmVSPBlank* shared = frmVSPBlank::defaultInstance();
        if (!printer.isEmpty()) {
            dialogs::frmPickF2& pick = dialogs::frmPickF2::instance();
            dlgtest::whenShown(&pick, [&pick, printer] {
                for (int r = 1; r < pick.fgCode->Rows(); ++r)
                    if (pick.fgCode->TextMatrix(r, 1) == printer) dlgtest::clickCell(pick.fgCode, r, 1);
            });
        }
        QTimer poll;
        poll.setInterval(0);
        connect(&poll, &QTimer::timeout, this, [&] {
            frmVSPBlank* p = shared->isVisible() ? shared : shownForm<frmVSPBlank>();
            if (!p || !p->isVisible()) return;
            poll.stop();
            s.shown = true;
            s.device = p->vsp->device();
            s.lines = lines(*p->vsp);
            s.columns = p->vsp->textColumns();
            p->cmdExit->click();
        });
        poll.start();
        button->click();
        poll.stop();
        dlgtest::drain();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return s;
    }

  private slots:
    void initTestCase() { m_devices.install(); }
    void cleanupTestCase() { m_devices.uninstall(); }
    void init() { m_case.db(); }
    void cleanup() {
        m_case.reset();
        basBase::gsCalendar = "YYYY/MM/DD";
    }

    // ---------------------------------------------------------------- void list

    // Voids marked "X" of the period's business days, by day and number; a lower-case mark, a
    // valid invoice and the open day stay out; the row amount plain, the foot in the amount format.
    void voidList_data() {
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("e");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("foot");
        QTest::newRow("two days") << "2024/03/01"
                                  << "2024/03/02"
                                  << QStringList{"2024/03/01#XY00000030#100", "2024/03/02#XY00000012#12.3",
                                                 "2024/03/02#XY00000020#0"}
                                  << QStringList{"作廢張數: 3", "作廢金額: 112"};
        QTest::newRow("one day") << "2024/03/02"
                                 << "2024/03/02"
                                 << QStringList{"2024/03/02#XY00000012#12.3", "2024/03/02#XY00000020#0"}
                                 << QStringList{"作廢張數: 2", "作廢金額: 12"};
        QTest::newRow("no voids") << "2024/02/01"
                                  << "2024/02/29" << QStringList{}
                                  << QStringList{"作廢張數: 0", "作廢金額: 0"};
    }
    void voidList() {
        QFETCH(QString, b);
        QFETCH(QString, e);
        QFETCH(QStringList, rows);
        QFETCH(QStringList, foot);
        inv("XY00000020", "2024/03/02", std::nullopt, "X");
        inv("XY00000012", "2024/03/02", 12.3, "X");
        inv("XY00000030", "2024/03/01", 100, "X");
        inv("XY00000031", "2024/03/01", 50, "x");
        inv("XY00000032", "2024/03/01", 60);
        inv("XY00000040", std::nullopt, 70, "X");
        inv("XY00000050", "2024/03/03", 80, "X");
        fmHX0214& f = form(b, e);
        const Shown s = clickThroughModal(f.cmdVoidList);
        QVERIFY(s.shown);
        QCOMPARE(s.device, "Roll 80");
        const QStringList expected =
            QStringList{"作廢發票明細表", "店名: 松林小館", "日期: " + b + "-" + e, "日期#發票號碼#金額"} +
            rows + foot;
        QStringList got;
        for (const Line& l : s.lines) got << l.text;
        QCOMPARE(got.join('\n'), expected.join('\n'));
        QCOMPARE(s.lines[0].size, 12.0);
        QCOMPARE(s.lines[2].size, 11.0);
        QVERIFY(!ui().waitCursor);
    }

    // The period comes before the printer; a missing printer, a box that is no date and a closed
    // database each end the click without a preview.
    void voidListRefused_data() {
        QTest::addColumn<QString>("b");
        QTest::addColumn<QString>("e");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("logged");
        QTest::newRow("end first, no printer") << "2024/03/02"
                                               << "2024/03/01"
                                               << "" << false << "結束日期比開始日期大, 請檢查"
                                               << "" << false;
        QTest::newRow("no printer") << "2024/03/01"
                                    << "2024/03/02"
                                    << "" << false << ""
                                    << "帳單印表機未安裝:" << false;
        QTest::newRow("not a date") << "2024/03/01"
                                    << ""
                                    << "Roll 80" << false << ""
                                    << "" << true;
        QTest::newRow("closed database") << "2024/03/01"
                                         << "2024/03/02"
                                         << "Roll 80" << true << ""
                                         << "" << true;
    }
    void voidListRefused() {
        QFETCH(QString, b);
        QFETCH(QString, e);
        QFETCH(QString, printer);
        QFETCH(bool, closed);
        QFETCH(QString, status);
        QFETCH(QString, box);
        QFETCH(bool, logged);
        platform::SettingsStore::save("HX6", "KP", "CPrinter", printer);
        fmHX0214& f = form(b, e);
        if (closed) basADODB::gCNT.Close();
        const Shown s = clickThroughModal(f.cmdVoidList);
        QVERIFY(!s.shown);
        QCOMPARE(f.elaMsg->Caption(), status);
        QStringList boxes;
        for (const auto& shown : ui().boxes) boxes << shown.text;
        if (logged) {
            QCOMPARE(boxes.size(), 1);
            QVERIFY(boxes[0].contains("fmHX0214_cmdVoidList_Click"));
            QVERIFY(errFile().contains("fmHX0214_cmdVoidList_Click"));
        } else {
            QCOMPARE(boxes, box.isEmpty() ? QStringList() : QStringList{box});
            QCOMPARE(errFile(), QString());
        }
    }

    // ---------------------------------------------------------------- card-type summary

    void cardFee_data() {
        QTest::addColumn<QString>("dscp");
        QTest::addColumn<double>("amount");
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("net");
        QTest::newRow("half up") << "0.02" << 1025.0 << 21.0 << 1004.0;
        QTest::newRow("below half") << "0.02" << 1024.0 << 20.0 << 1004.0;
        QTest::newRow("empty rate") << "" << 1025.0 << 0.0 << 1025.0;
        QTest::newRow("no number") << "abc" << 1025.0 << 0.0 << 1025.0;
        QTest::newRow("percent sign") << "2%" << 100.0 << 200.0 << -100.0;
        QTest::newRow("fraction of a unit") << "0.015" << 99.9 << 1.0 << 98.9;
    }
    void cardFee() {
        QFETCH(QString, dscp);
        QFETCH(double, amount);
        const CardFigures f = CardDayFigures(basBase::Val(dscp), 3, amount);
        QTEST(f.fee, "fee");
        QTEST(f.net, "net");
        QCOMPARE(f.count, 3.0);
    }

    // Card types in code order; day rows by issue day over valid invoices (no "X", no NULL mark)
    // of the type; a type without invoices still gets its lines and a total of 0; no grand total.
    void cardTypeLayout_data() {
        QTest::addColumn<QVariant>("posID");  // invalid: every register
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QStringList>("expected");
        const QString heads = "日  期#發票張數#刷卡金額#手續費#淨 額 ";
        QTest::newRow("every register") << QVariant() << "YYYY/MM/DD"
                                        << QStringList{"日期: 2024/03/01 - 2024/03/02",
                                                       "卡別: A1  RATE: 2%",
                                                       heads,
                                                       "合 計#0#0#0#0",
                                                       "卡別: M2  RATE: ",
                                                       heads,
                                                       "2024/03/01#1#1,024#0#1,024",
                                                       "合 計#1#1,024#0#1,024",
                                                       "卡別: V1  RATE: 0.02",
                                                       heads,
                                                       "2024/03/01#2#1,025#21#1,004",
                                                       "2024/03/02#1#1,024#20#1,004",
                                                       "合 計#3#2,049#41#2,008"};
        QTest::newRow("one register, Taiwan pattern kept")
            << QVariant("WS01") << "CC/MM/DD"
            << QStringList{"日期: 2024/03/01 - 2024/03/02 (WS01)",
                           "卡別: A1  RATE: 2%",
                           heads,
                           "合 計#0#0#0#0",
                           "卡別: M2  RATE: ",
                           heads,
                           "合 計#0#0#0#0",
                           "卡別: V1  RATE: 0.02",
                           heads,
                           "CC/03/01#1#1,000#20#980",
                           "CC/03/02#1#1,024#20#1,004",
                           "合 計#2#2,024#40#1,984"};
    }
    void cardTypeLayout() {
        QFETCH(QVariant, posID);
        QFETCH(QString, calendar);
        basBase::gsCalendar = calendar;
        db().code("CardType", "V1", "0.02").code("CardType", "M2", "").code("CardType", "A1", "2%");
        db().code("PayType", "1", "信用卡");
        inv("AB00000001", "2024/03/01", 1000, "", "", "V1");
        inv("AB00000002", "2024/03/01", 25, "", "", "V1", "WS02");
        inv("AB00000003", "2024/03/01", 500, "X", "", "V1");
        inv("AB00000004", "2024/03/01", 600, std::nullopt, "", "V1");
        inv("AB00000005", "2024/03/02", 1024, "", "", "V1");
        inv("AB00000006", "2024/03/03", 300, "", "", "V1");
        inv("AB00000007", "2024/03/01", 1024, "", "", "M2", "WS02");
        inv("AB00000008", "2024/03/01", 77, "", "", "Z9");
        platform::PrintControl vsp;
        vsp.setTableSeparator("#;");
        const std::optional<QString> pos = posID.isValid() ? std::optional(posID.toString()) : std::nullopt;
        LayOutCardTypeSum(vsp, QDate(2024, 3, 1), QDate(2024, 3, 2), pos);
        QTEST(texts(vsp), "expected");
    }

    // No card type: the date line alone.
    void cardTypeNone() {
        inv("AB00000001", "2024/03/01", 1000, "", "", "V1");
        platform::PrintControl vsp;
        vsp.setTableSeparator("#;");
        LayOutCardTypeSum(vsp, QDate(2024, 3, 1), QDate(2024, 3, 1), std::nullopt);
        QCOMPARE(texts(vsp), QStringList{"日期: 2024/03/01 - 2024/03/01"});
    }

    // The button: the period, a decorated preview left open (the click returns) with its title
    // and program code; the ticked option counts the register box also while it is hidden.
    void cardTypeButton() {
        db().code("CardType", "V1", "0.02");
        inv("AB00000001", "2024/03/01", 1000, "", "", "V1");
        inv("AB00000002", "2024/03/01", 500, "", "", "V1", "WS02");
        fmHX0214& f = form();
        QVERIFY(f.txtPOSID->isHidden());
        f.chkByPOSID->setChecked(true);
        f.cmdCardTypeSum->click();
        frmPrint* p = shownForm<frmPrint>();
        QVERIFY(p);
        QCOMPARE(p->fvHeader.toString(), "發票卡別明細表");
        QCOMPARE(p->fvProgID.toString(), "HX0214B");
        const QStringList got = texts(*p->vsp);
        QVERIFY(got.contains("日期: 2024/03/01 - 2024/03/02 (WS01)"));
        QVERIFY(got.contains("2024/03/01#1#1,000#20#980"));
        QVERIFY(!ui().waitCursor);
        delete p;

        f.txtDateE->setText("2024/02/29");
        f.cmdCardTypeSum->click();
        QVERIFY(!shownForm<frmPrint>());
        QCOMPARE(f.elaMsg->Caption(), "結束日期比開始日期大, 請檢查");

        f.txtDateE->setText("2024/03/02");
        basADODB::gCNT.Close();
        f.cmdCardTypeSum->click();
        QVERIFY(!shownForm<frmPrint>());
        QVERIFY(errFile().contains("fmHX0214_PrintCardTypeSum"));
        QVERIFY(!ui().waitCursor);
    }

    // ---------------------------------------------------------------- bill check

    // The worked example and its neighbours: equal sums, sums equal to the cent (a bill of 0.3
    // against invoices of 0.1 and 0.2), a 0 bill without invoices and the open day are not
    // listed (nor is a bill whose invoice keeps its number with a trailing blank, as the store's
    // server compares); a bill without valid invoices and one whose only invoice has a NULL mark are.
    void invCheck() {
        bill("K0001", 1500);
        inv("AB12345001", "2024/03/01", 1000, "", "K0001");
        inv("AB12345002", "2024/03/01", 400, "", "K0001");
        inv("AB12345003", "2024/03/01", 100, "X", "K0001");
        bill("K0002", 300);
        inv("AB12345010", "2024/03/01", 300, "", "K0002");
        bill("K0003", 0);
        bill("K0004", 100);
        bill("K0005", 100);
        inv("AB12345020", "2024/03/01", 100, std::nullopt, "K0005");
        bill("K0006", 0.3);
        inv("AB12345030", "2024/03/01", 0.1, "", "K0006");
        inv("AB12345031", "2024/03/01", 0.2, "", "K0006");
        bill("K0007", 50, std::nullopt);
        bill("K0008", 50, "2024/03/03");
        bill("K0009", 200);
        inv("AB12345040", "2024/03/01", 200, "", "K0009 ");
        fmHX0214& f = form();
        const Shown s = clickThroughModal(f.cmdInvCheck, "A4");
        QVERIFY(s.shown);
        QCOMPARE(s.device, "A4");
        QStringList got;
        for (const Line& l : s.lines) got << l.text;
        QCOMPARE(got.join('\n'), (QStringList{"帳單發票差異檢查表", "HX0214(2D)",
                                              "期間: 2024/03/01-2024/03/02", "結帳單號: K0001   金額: 1500 ",
                                              "    發票金額: 1400, 號碼: AB12345001;AB12345002;",
                                              "結帳單號: K0004   金額: 100 ", "    發票金額: 0, 號碼: ",
                                              "結帳單號: K0005   金額: 100 ", "    發票金額: 0, 號碼: "})
                                     .join('\n'));
        QCOMPARE(frmVSPBlank::defaultInstance()->fvHeader.toString(), "帳單發票差異檢查表");
        QCOMPARE(frmVSPBlank::defaultInstance()->fvProgID.toString(), "HX0214(2D)");
    }

    // The bills are listed in the order of their numbers as the store's server orders them,
    // trailing blanks aside and every character counting, whatever collation the file declares
    // its numbers in: "K1 " before "K1" + a tab (a tab sorts before a blank), and "K2" before
    // "k1" also where the numbers are declared case-blind.
    void billsInTheOrderOfTheirNumbers_data() { testsupport::DeclarationRows(); }
    void billsInTheOrderOfTheirNumbers() {
        QFETCH(QString, collation);
        for (const char* no : {"k1", "K1\t", "K2", "K1 ", "K10", "K1  x"}) bill(no, 1);
        if (!collation.isEmpty()) testsupport::DeclareTexts("OCHECK", collation);
        QStringList order;
        for (const BillAmount& b : ReadBills(QDate(2024, 3, 1), QDate(2024, 3, 2))) order << b.checkNo;
        QCOMPARE(order, (QStringList{"K1", "K1\t", "K1  x", "K10", "K2", "k1"}));
    }

    // Two columns at 10 points only on a page wider than 5000 twips; the head at the starting
    // size in one column on every run, whatever the run before left.
    void invCheckColumns_data() {
        QTest::addColumn<QString>("printer");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("size");
        QTest::newRow("A4") << "A4" << 2 << 10.0;
        QTest::newRow("exactly 5000") << "Narrow 5000" << 1 << 9.0;
        QTest::newRow("roll") << "Roll 80" << 1 << 9.0;
    }
    void invCheckColumns() {
        QFETCH(QString, printer);
        QFETCH(int, columns);
        QFETCH(double, size);
        for (int i = 1; i <= 3; ++i) bill(QString("K%1").arg(i, 4, 10, QChar('0')), 10 * i);
        fmHX0214& f = form();
        const double loadSize = platform::PrintControl().fontSize();
        const Shown first = clickThroughModal(f.cmdInvCheck, printer);
        const Shown second = clickThroughModal(f.cmdInvCheck, printer);
        for (const Shown& s : {first, second}) {
            QVERIFY(s.shown);
            QCOMPARE(s.device, printer);
            QCOMPARE(s.columns, columns);
            QCOMPARE(s.lines.size(), 9);
            for (int i = 0; i < 3; ++i) QCOMPARE(s.lines[i].size, loadSize);
            QCOMPARE(s.lines[3].size, size);
        }
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(second.lines[i].y, first.lines[i].y);
            QCOMPARE(second.lines[i].text, first.lines[i].text);
        }
    }

    // A cancelled pick list, also an empty one (no printers), prints nothing and says nothing; a
    // closed database logs under the button and leaves the shared preview hidden with its earlier
    // document; an end before the start shows the period message only.
    void invCheckRefused() {
        bill("K0001", 100);
        fmHX0214& f = form();
        const Shown before = clickThroughModal(f.cmdInvCheck, "A4");
        QVERIFY(before.shown);
        dialogs::frmPickF2& pick = dialogs::frmPickF2::instance();
        frmVSPBlank* shared = frmVSPBlank::defaultInstance();
        const QStringList earlier = texts(*shared->vsp);

        int listed = -1;
        dlgtest::whenShown(&pick, [&] {
            listed = pick.fgCode->Rows() - 1;
            pick.cmdCancel->click();
        });
        QCOMPARE(clickThroughModal(f.cmdInvCheck).shown, false);
        QCOMPARE(listed, 3);
        QCOMPARE(pick.fgCode->TextMatrix(0, 1), "印表機名稱");
        QCOMPARE(pick.fgCode->TextMatrix(2, 0), "1");
        QCOMPARE(pick.fgCode->TextMatrix(2, 1), "Roll 80");

        const auto printers = m_devices.catalog.printers;
        m_devices.catalog.printers.clear();
        dlgtest::whenShown(&pick, [&] {
            listed = pick.fgCode->Rows() - 1;
            dlgtest::key(&pick, Qt::Key_Escape);
        });
        QCOMPARE(clickThroughModal(f.cmdInvCheck).shown, false);
        m_devices.catalog.printers = printers;
        QCOMPARE(listed, 0);
        QVERIFY(ui().boxes.empty());

        bool pickShown = false;
        dlgtest::whenShown(&pick, [&] {
            pickShown = true;
            pick.cmdCancel->click();
        });
        f.txtDateE->setText("2024/02/29");
        QCOMPARE(clickThroughModal(f.cmdInvCheck).shown, false);
        QCOMPARE(f.elaMsg->Caption(), "結束日期比開始日期大, 請檢查");

        f.txtDateE->setText("2024/03/02");
        basADODB::gCNT.Close();
        QCOMPARE(clickThroughModal(f.cmdInvCheck).shown, false);
        dlgtest::drain();
        QVERIFY(!pickShown);
        QVERIFY(errFile().contains("fmHX0214_cmdInvCheck_Click"));
        QVERIFY(!shared->isVisible());
        QCOMPARE(texts(*shared->vsp), earlier);
        QVERIFY(ui().boxes.size() == 1);  // the logged error's box alone
    }

    // ---------------------------------------------------------------- paper

    // The void list on the roll, the card-type summary on A4 and the bill and invoice check on
    // both, laid out with the installed fonts over a period of many invoices.
    void paper() {
        platform::setDefaultMeasurer(nullptr);
        const auto fixed = qScopeGuard([&] { platform::setDefaultMeasurer(&m_devices.measurer); });
        db().code("CardType", "V1", "0.02").code("CardType", "M2", "0.015").code("CardType", "J3", "");
        for (int i = 0; i < 400; ++i) {
            const QString no = QString("XY%1").arg(10000100 + i, 8, 10, QChar('0'));
            const QString day = QString("2024/03/%1").arg(1 + i % 9, 2, 10, QChar('0'));
            const QString check = QString("24030%1%2").arg(1 + i % 9).arg(i, 4, 10, QChar('0'));
            const QString card = QStringList{"V1", "M2", "J3", ""}[i % 4];
            if (i % 5) inv(no, day, 120.0 + 137 * i, i % 11 ? "" : "X", check, card);
            bill(check, i % 3 ? 120.0 + 137 * i : 100.0 + 37 * i, day);
        }
        fmHX0214& f = form("2024/03/01", "2024/03/09");

        frmVSPBlank voids;
        voids.vsp->setDevice("Roll 80");
        basBase::gvSQL = VoidListSql(QDate(2024, 3, 1), QDate(2024, 3, 9));
        QSqlQuery rs = basADODB::Exec(basBase::gvSQL);
        LayOutVoidList(*voids.vsp, fdHX6::settings().gsStoreName, QDate(2024, 3, 1), QDate(2024, 3, 9), rs);
        VERIFY_PAPER(*voids.vsp, "void-list");

        f.PrintCardTypeSum(QDate(2024, 3, 1), QDate(2024, 3, 9));
        std::unique_ptr<frmPrint> p(shownForm<frmPrint>());
        QVERIFY(p);
        VERIFY_PAPER(*p->vsp, "card-type-sum");

        for (const QString printer : {"A4", "Roll 80"}) {
            frmVSPBlank check;
            check.vsp->setDevice(printer);
            LayOutInvCheck(*check.vsp, f.txtDateB->text(), f.txtDateE->text(),
                           ReadBills(QDate(2024, 3, 1), QDate(2024, 3, 9)));
            VERIFY_PAPER(*check.vsp, "inv-check-" + QString(printer).remove(QChar(0x20)).toLower());
        }
    }
};

QTEST_MAIN(tst_PeriodChecks)
#include "tst_PeriodChecks.moc"
