// The invoice-number-range page: the range check, the next roll, the three-part split, the seller
// block, the range query on a local database with bad rows, the four lists read back as laid-out
// items with the fixed-advance measurer (a 4536-twip roll for the bill printer, A4 for the tax
// return), and the buttons as the user presses them (messages, printer, errors, the modal
// preview).
// The paper check lays the four lists out with the installed fonts; with HX_SHOTS set to a
// folder they are written there as PDF files.
#include <QSqlQuery>
#include <QtTest>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/RangeReports.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/AnsiCodec.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/InvoiceFixture.h"
#include "support/InvoiceReportTest.h"
#include "support/ModalPreview.h"
#include "support/PaperCheck.h"
#include "support/PreviewTexts.h"

using namespace invoice_reports;
using testsupport::InvoiceFixture;
using testsupport::InvoiceRow;

namespace {

// Width of the bill printer's roll in twips. m_devices uses it as the "Bill" page width, with a
// height of 60000, so every roll layout wraps at this width.
constexpr double kRollWidth = 4536;

using Item = testsupport::LaidText;
using testsupport::FindTexts;
using testsupport::LaidTexts;

using testsupport::TextsOf;

// Builds a RangeInvoice from number, buyer number, amount and void flag. The defaults give a
// two-part invoice (empty buyer number) that is not void.
RangeInvoice inv(const QString& no, double amount, const QString& bNo = QString(), bool isVoid = false) {
    return RangeInvoice{no, bNo, amount, isVoid};
}

// n invoices from AB12345001 on: every third three-part, every tenth void.
std::vector<RangeInvoice> invoices(int n) {
    // Worked numbers: for n = 50 the buyer number is set for i = 0, 3, …, 48 (17 three-part) and
    // the void flag for i = 9, 19, 29, 39, 49 (5 void). The amounts total 50 × 1050 = 52500, which
    // is the figure the fifty-row page totals expect.
    std::vector<RangeInvoice> out;
    for (int i = 0; i < n; ++i)
        out.push_back(
            inv(QStringLiteral("AB%1").arg(12345001 + i), 1050, i % 3 == 0 ? "12345678" : "", i % 10 == 9));
    return out;
}

// The cursor lives in a shared_ptr, so every copy of the returned InvoiceSource advances the same
// position. The rows are captured by value, so the caller's vector may go out of scope. After the
// last row the source returns false and leaves r as it was.
InvoiceSource listSource(const std::vector<RangeInvoice>& rows) {
    auto at = std::make_shared<size_t>(0);
    return [rows, at](RangeInvoice& r) {
        if (*at >= rows.size()) return false;
        r = rows[(*at)++];
        return true;
    };
}

// The default range AB12345001–AB12345999 and a fixed seller block. The detail and old-format
// lists print these, so the expected texts in the layout tests come from here.
RangeHead head(const QString& start = "AB12345001", const QString& end = "AB12345999") {
    return RangeHead{QStringLiteral("栗霧小館"), start, end,
                     SellerBlock{"12345678", QStringLiteral("栗霧餐飲有限公司"), "A123"}};
}

// The previews open on the screen.
QList<frmVSPBlank*> previews() {
    // Lists the preview windows still open. The button tests use it to prove that no preview
    // outlives a press.
    return testsupport::OpenPreviews<frmVSPBlank>();
}
}  // namespace

class tst_RangeReports : public QObject {
    Q_OBJECT
    testsupport::ReportDevices m_devices{24, {{"A4"}, {"Bill", QSizeF(kRollWidth, 60000)}}};
    // The first lambda runs when the fixture is built and pins the clock and the operation date.
    // The second runs on the new form and unchecks chkInv3Lmonth, so by default cmdSumInv3 lays
    // out the fifty-row list rather than the old format.
    testsupport::InvoiceFormCase<> m_case{
        [](InvoiceFixture& fx) {
            // A fixed clock keeps any date-derived text the form produces the same from run to
            // run.
            fx.folder.ui.clock = QDateTime(QDate(2024, 5, 20), QTime(10, 0));
            fdHX6::settings().gsOPDate = QStringLiteral("2024/05/20");  // put back by the fixture
        },
        [](fmHX0214& f) { f.chkInv3Lmonth->setChecked(false); }};
    InvoiceFixture& db() { return m_case.db(); }
    platform::ScriptedUi& ui() { return m_case.ui(); }
    fmHX0214& form() { return m_case.form(); }
    // The text of the error log, searched by the tests for the handler name under which a failure
    // was logged.
    QString errFile() { return m_case.errText(); }

    // A plain preview on the roll printer (or A4), measured with the fixed advance.
    std::unique_ptr<frmVSPBlank> preview(const QString& printer = "Bill") {
        // The fixed-advance measurer makes text widths independent of installed fonts, so
        // positions, line breaks and page counts are stable. The device defaults to the roll
        // printer.
        auto f = std::make_unique<frmVSPBlank>();
        f->vsp->setMeasurer(&m_devices.measurer);
        f->vsp->setDevice(printer);
        return f;
    }

    // Presses a report button; the preview it shows is handed to check while it is open, then
    // closed. Returns whether a preview was shown.
    bool press(QPushButton* button, const std::function<void(frmVSPBlank&)>& check = {}) {
        // Returns false when the button showed no preview, for example after a refused range or a
        // missing printer. The check runs only while the modal preview is open.
        return testsupport::PressForModalPreview(button, check);
    }

  private slots:
    // The fake printers are installed once for the whole run and removed in cleanupTestCase.
    void initTestCase() { m_devices.install(); }
    void cleanupTestCase() { m_devices.uninstall(); }
    // Runs after every test function, data rows included, so each one starts from a fresh fixture
    // and form.
    void cleanup() {
        m_case.reset();
        // nextRoll switches gsCalendar to "CC/MM/DD" for one row; restoring it keeps later date
        // parsing in the western form.
        basBase::gsCalendar = "YYYY/MM/DD";
    }

    // ---------------------------------------------------------------- range check

    void checkRange_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message");  // "" passes
        // The two messages the check can give, one for a length other than ten and one for a first
        // two characters outside A–Z; an empty expected message means the range passes.
        const QString length = "發票號碼長度應該要10碼", letters = "發票號碼前2碼必需是A-Z";
        QTest::newRow("valid") << "AB12345678"
                               << "AB12345999"
                               << "";
        // Both boxes are wrong here, yet only the length message comes: the start is checked
        // before the end.
        QTest::newRow("start of 9, the start first") << "AB1234567"
                                                     << "ab" << length;
        QTest::newRow("lower case") << "ab12345678"
                                    << "AB12345678" << letters;
        QTest::newRow("second a digit") << "A112345678"
                                        << "AB12345678" << letters;
        QTest::newRow("full-width letter") << "ＡB12345678"
                                           << "AB12345678" << letters;
        QTest::newRow("empty start") << ""
                                     << "AB12345678" << length;
        // Only the length and the first two characters are checked, so letters in the digit part
        // pass.
        QTest::newRow("letters pass") << "ABCDEFGHIJ"
                                      << "ABCDEFGHIJ"
                                      << "";
        // The order of start and end is not checked.
        QTest::newRow("start above end") << "AB99999999"
                                         << "AB00000000"
                                         << "";
        // The trailing blank counts toward the ten characters, so this start passes.
        QTest::newRow("trailing blank") << "AB1234567 "
                                        << "AB12345678"
                                        << "";
        QTest::newRow("quote") << "AB'2345678"
                               << "AB'2345678"
                               << "";
        QTest::newRow("end too short") << "AB12345678"
                                       << "AB1234567" << length;
        QTest::newRow("end blank first") << "AB12345678"
                                         << " B12345678" << letters;
        // The eleven-character numbers that the next-roll button produces past 999999 are refused
        // by this check.
        QTest::newRow("eleven of a roll past 999999") << "AB121000000"
                                                      << "AB121000249" << length;
    }
    // CheckInvNoRange returns true exactly when no message is expected. A refusal shows one
    // exclamation box titled with the application title, and a pass shows no box at all.
    void checkRange() {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, message);
        fmHX0214& f = form();
        f.txtInvNoB->setText(start);
        f.txtInvNoE->setText(end);
        QCOMPARE(f.CheckInvNoRange(), message.isEmpty());
        if (message.isEmpty()) {
            QVERIFY(ui().boxes.empty());
        } else {
            QCOMPARE(ui().boxes.size(), size_t(1));
            QCOMPARE(ui().boxes[0].text, message);
            QCOMPARE(ui().boxes[0].style, int(platform::vbExclamation));
            QCOMPARE(ui().boxes[0].title, basBase::gsAppTitle);
        }
    }

    // ---------------------------------------------------------------- next roll

    void nextRoll_data() {
        // The next roll works on the first four characters and a six-digit counter. The new start
        // is the end counter plus one and the new end the end counter plus 250; e.g. AB12345249
        // gives AB12345250 and AB12345499.
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("dateB");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("newStart");
        QTest::addColumn<QString>("newEnd");
        const QString ymd = "YYYY/MM/DD";
        QTest::newRow("following") << ymd << ""
                                   << "AB12345000"
                                   << "AB12345249"
                                   << "AB12345250"
                                   << "AB12345499";
        QTest::newRow("into the next thousand") << ymd << ""
                                                << "AB12000000"
                                                << "AB12000249"
                                                << "AB12000250"
                                                << "AB12000499";
        // An empty end box acts as counter 0 under the start's AB12, so the roll restarts at
        // AB12000001–AB12000250; the same holds below for an end without digits.
        QTest::newRow("empty end box") << ymd << ""
                                       << "AB12345000"
                                       << ""
                                       << "AB12000001"
                                       << "AB12000250";
        QTest::newRow("end without digits") << ymd << ""
                                            << "AB12345000"
                                            << "AB12xx"
                                            << "AB12000001"
                                            << "AB12000250";
        // The counter 999999 + 1 = 1000000 no longer fits six digits, so the numbers grow to
        // eleven characters, which checkRange would refuse.
        QTest::newRow("past 999999: eleven characters") << ymd << ""
                                                        << "AB12999750"
                                                        << "AB12999999"
                                                        << "AB121000000"
                                                        << "AB121000249";
        // With a date and empty boxes, the start is the lowest planted number on or after the date
        // (AB12000750) and the end that counter plus 249 (AB12000999).
        QTest::newRow("first since the date") << ymd << "2024/05/01"
                                              << ""
                                              << ""
                                              << "AB12000750"
                                              << "AB12000999";
        // The same date written in the Taiwan-year calendar gives the same roll, so the date box
        // is read through gsCalendar.
        QTest::newRow("Taiwan-year date") << "CC/MM/DD"
                                          << "113/05/01"
                                          << ""
                                          << ""
                                          << "AB12000750"
                                          << "AB12000999";
        // With no invoice on or after the date, or a date that does not parse, or neither date nor
        // boxes, both boxes come back empty.
        QTest::newRow("none since the date") << ymd << "2024/06/01"
                                             << ""
                                             << ""
                                             << ""
                                             << "";
        QTest::newRow("no date") << ymd << "abc"
                                 << ""
                                 << ""
                                 << ""
                                 << "";
        QTest::newRow("empty date") << ymd << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "";
    }
    void nextRoll() {
        QFETCH(QString, calendar);
        QFETCH(QString, dateB);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, newStart);
        QFETCH(QString, newEnd);
        // One invoice lies before 2024/05/01 and two on or after it; the date rows pick their
        // start from these.
        db().invoice({.invNo = "AB11000001", .opDate = "2024/04/30"})
            .invoice({.invNo = "AB12000750", .opDate = "2024/05/01"})
            .invoice({.invNo = "AB12000900", .opDate = "2024/05/03"});
        fmHX0214& f = form();
        basBase::gsCalendar = calendar;
        f.txtDateB->setText(dateB);
        f.txtInvNoB->setText(start);
        f.txtInvNoE->setText(end);
        QTest::mouseClick(f.cmdNextBatch, Qt::LeftButton);
        QCOMPARE(f.txtInvNoB->text(), newStart);
        QCOMPARE(f.txtInvNoE->text(), newEnd);
        // No message box in any row, including the unparsable date.
        QVERIFY(ui().boxes.empty());
    }

    void nextRollClosedDatabaseLogs() {
        fmHX0214& f = form();
        // With the local database closed, the handler's error goes to the log under its own name
        // and the start box stays empty.
        basADODB::CloseLocalDB();
        f.txtDateB->setText("2024/05/01");
        f.cmdNextBatch_Click();
        QVERIFY(errFile().contains("fmHX0214_cmdNextBatch_Click"));
        QCOMPARE(f.txtInvNoB->text(), QString());
    }

    // ---------------------------------------------------------------- split and seller

    void split_data() {
        // The net is a whole number near amount / 1.05 and the tax is the rest. For example, 1000
        // / 1.05 = 952.38 gives 952 and 48, and 20990 / 1.05 = 19990.47 gives 19990 and 1000.
        QTest::addColumn<double>("amount");
        QTest::addColumn<QVariant>("bNo");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("tax");
        QTest::newRow("1050") << 1050.0 << QVariant("12345678") << 1000.0 << 50.0;
        QTest::newRow("1000") << 1000.0 << QVariant("12345678") << 952.0 << 48.0;
        QTest::newRow("10 two-part") << 10.0 << QVariant("") << 10.0 << 0.0;
        QTest::newRow("20,990") << 20990.0 << QVariant("12345678") << 19990.0 << 1000.0;
        // A buyer number of blanks or NULL makes the invoice two-part, so the whole amount is net
        // and the tax is 0.
        QTest::newRow("blanks are no number") << 1050.0 << QVariant("   ") << 1050.0 << 0.0;
        QTest::newRow("NULL is two-part") << 1050.0 << QVariant() << 1050.0 << 0.0;
    }
    void split() {
        QFETCH(double, amount);
        QFETCH(QVariant, bNo);
        const InvSplit s = SplitInvAmt(amount, bNo);
        QFETCH(double, net);
        QFETCH(double, tax);
        QCOMPARE(s.net, net);
        QCOMPARE(s.tax, tax);
    }

    void sellerValue_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("dropDot");
        QTest::addColumn<QString>("value");
        // With dropDot, one dot is removed only when it is the very first character, and the
        // result is then trimmed. " .X" keeps its dot because the blank comes first; ". X " loses
        // the dot and then the blanks.
        QTest::newRow("one dot") << ".12345678" << true << "12345678";
        QTest::newRow("second dot stays") << "..X" << true << ".X";
        QTest::newRow("blank before the dot") << " .X" << true << ".X";
        QTest::newRow("tax number keeps its dot") << ".123" << false << ".123";
        QTest::newRow("trimmed after the dot") << ". X " << true << "X";
        QTest::newRow("empty") << "" << true << "";
    }
    void sellerValue() {
        QFETCH(QString, raw);
        QFETCH(bool, dropDot);
        QFETCH(QString, value);
        QCOMPARE(SellerValue(raw, dropDot), value);
    }

    // The parameters as read, a missing name, and a "|" in a value kept in its cell.
    void sellerBlockFromParameters() {
        // InvHead1 feeds the number (its dot dropped), the missing InvHead0 gives an empty name,
        // and InvTaxNo is trimmed but keeps its dot.
        db().param("InvHead1", ".12345678").noParam("InvHead0").param("InvTaxNo", " .123 ");
        SellerBlock b = GetSellerBlock();
        QCOMPARE(b.number, QString("12345678"));
        QCOMPARE(b.name, QString());
        QCOMPARE(b.taxNo, QString(".123"));
        // An ASCII "|" in a value is laid out as the full-width "｜", so it cannot be read as a
        // cell separator.
        b.name = QStringLiteral("嵐|音");
        auto f = preview();
        // The seller block is laid out between startDoc and endDoc, so its label and value texts
        // land on page 1 in that order.
        f->vsp->startDoc();
        PrintSellerBlock(*f->vsp, b, kSellerRange);
        f->vsp->endDoc();
        QCOMPARE(TextsOf(*f->vsp, 1),
                 QStringList({"統一編號", "12345678", "營業人", "嵐｜音", "稅籍編號", ".123"}));
    }

    // ---------------------------------------------------------------- the range query

    void rangeQuery() {
        // The rows mix a date in 2000 and NULL dates, a NULL amount, a text amount, lowercase and
        // uppercase delete marks, NULL buyer and mark, and a quote in the number. The query has to
        // survive all of them.
        db().invoice({.invNo = "AB00000001", .opDate = "2000/01/01"})
            .invoice({.invNo = "AB00000002", .opDate = std::nullopt, .invDate = std::nullopt})
            .invoice({.invNo = "AB00000003", .opDate = "2024/05/01", .invAmt = std::nullopt})
            .invoice({.invNo = "AB00000004", .opDate = "2024/05/01", .invAmt = 300})
            .invoice({.invNo = "AB00000005",
                      .opDate = "2024/05/01",
                      .invAmt = 1050,
                      .bNo = "12345678",
                      .delMark = "x"})
            .invoice({.invNo = "AB00000006",
                      .opDate = "2024/05/01",
                      .invAmt = 400,
                      .bNo = std::nullopt,
                      .delMark = std::nullopt})
            .invoice({.invNo = "AB'2345678", .opDate = "2024/05/01", .invAmt = 5})
            .invoice({.invNo = "AC00000001", .opDate = "2024/05/01", .invAmt = 7, .delMark = "X"});
        // An amount that is not a number is read back as 0, as is the NULL amount of AB00000003.
        InvoiceFixture::exec("UPDATE INVOICE SET InvAmt = 'abc' WHERE InvNo = 'AB00000004'");
        InvoiceFixture::exec("UPDATE INVOICE SET InvDate = NULL WHERE InvNo = 'AB00000002'");

        // Drains the source into strings of the form number/buyer/amount, with "/void" added for
        // void invoices, so a whole result compares in one step.
        auto read = [](const QString& b, const QString& e) {
            InvoiceSource next = RangeSource(b, e);
            QStringList out;
            RangeInvoice r;
            while (next(r))
                out << r.invNo + "/" + r.bNo + "/" + QString::number(r.amount) + (r.isVoid ? "/void" : "");
            return out;
        };
        // AB00000001 and AB00000002 do not come back. The lowercase "x" mark leaves AB00000005
        // valid, while the "X" mark makes AC00000001 void. NULL amounts and buyers come back as 0
        // and empty.
        QCOMPARE(read("AB00000000", "AC99999999"),
                 QStringList({"AB00000003//0", "AB00000004//0", "AB00000005/12345678/1050", "AB00000006//400",
                              "AC00000001//7/void"}));  // the quote sorts before the digits
        // A quote in the bounds does not break the query; the row comes back by itself.
        QCOMPARE(read("AB'2345678", "AB'2345678"), QStringList({"AB'2345678//5"}));
        // The bounds are trimmed, so a trailing blank in the start still finds the row.
        QCOMPARE(read("AB00000004 ", "AB00000004"), QStringList({"AB00000004//0"}));  // trimmed
        // A start above the end returns no rows, unlike the range check, which lets such a range
        // pass.
        QVERIFY(read("AB99999999", "AB00000000").isEmpty());
    }

    // The row builders of both list families, a "|" in a buyer's number kept in its cell.
    void rows_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("bNo");
        QTest::addColumn<bool>("isVoid");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("oldFormat");
        // Both builders join the last three digits, the buyer, the grouped net and the ungrouped
        // tax with "|" and end the row with ";"; e.g. 22050 gives 21,000 and 1050.
        QTest::newRow("three-part") << 1050.0 << "12345678" << false << "001|12345678|1,000|50;"
                                    << "001|12345678|1,000|50;";
        QTest::newRow("tax of four digits") << 22050.0 << "12345678" << false << "001|12345678|21,000|1050;"
                                            << "001|12345678|21,000|1050;";
        QTest::newRow("two-part") << 1234.0 << "" << false << "001||1,234|0;"
                                  << "001||1,234|0;";
        // On a void invoice the detail row keeps the buyer and the whole amount and puts the void
        // mark in the tax cell. The old-format row leaves the buyer and amount cells empty.
        QTest::newRow("void") << 300.0 << "12345678" << true << "001|12345678|300|作廢;"
                              << "001|||作廢;";
        // Blanks stay in the buyer cell as text, but the split treats them as no number, so the
        // whole 1,050 is net.
        QTest::newRow("blanks are no buyer") << 1050.0 << "  " << false << "001|  |1,050|0;"
                                             << "001|  |1,050|0;";
        QTest::newRow("separator in the buyer") << 1050.0 << "12|34" << false << "001|12｜34|1,000|50;"
                                                << "001|12｜34|1,000|50;";
    }
    void rows() {
        QFETCH(double, amount);
        QFETCH(QString, bNo);
        QFETCH(bool, isVoid);
        QFETCH(QString, detail);
        QFETCH(QString, oldFormat);
        const RangeInvoice r = inv("AB12345001", amount, bNo, isVoid);
        QCOMPARE(DetailRow(r, "|;"), detail);
        QCOMPARE(OldFormatRow(r, "|;"), oldFormat);
    }

    // ---------------------------------------------------------------- detail list

    void detailListWorkedExample() {
        // Worked example: the total 1250 is 1050 + 200, without the void 300. The sheet count of 3
        // still includes the void one, and the empty buyer of row 002 leaves no text at all.
        auto f = preview();
        LayOutDetailList(*f->vsp, head(),
                         listSource({inv("AB12345001", 1050, "12345678"), inv("AB12345002", 200),
                                     inv("AB12345003", 300, "", true)}));
        const platform::PrintControl& vsp = *f->vsp;
        QCOMPARE(vsp.pageCount(), 1);
        const QStringList t = TextsOf(vsp, 1);
        const QStringList expected = {"三聯式發票明細表",
                                      "店名: 栗霧小館",
                                      "統一編號",
                                      "12345678",
                                      "營業人",
                                      "栗霧餐飲有限公司",
                                      "稅籍編號",
                                      "A123",
                                      "號碼起: AB12345001",
                                      "號碼迄: AB12345999",
                                      "號碼",
                                      "統編",
                                      "發票淨額",
                                      "稅額",
                                      "001",
                                      "12345678",
                                      "1,000",
                                      "50",
                                      "002",
                                      "200",
                                      "0",
                                      "003",
                                      "300",
                                      "作廢",
                                      "總計",
                                      "1250",
                                      "總張數: 3",
                                      "作廢張數: 1"};
        QCOMPARE(t, expected);
        // The left margin of 350, the title at 12 points and the rows at 10 points fix the look on
        // the roll.
        QCOMPARE(vsp.marginLeft(), 350.0);
        QCOMPARE(FindTexts(vsp, "三聯式發票明細表").first().size, 12.0);
        QCOMPARE(FindTexts(vsp, "001").first().size, 10.0);
    }

    void detailListLongRangeNoHeadingAfterBreak() {
        auto f = preview();
        // 201 invoices, 20 of them void (i = 9, 19, …, 199), overflow the roll page, and the last
        // one is a 20990 three-part invoice.
        std::vector<RangeInvoice> rows = invoices(200);
        rows.push_back(inv("AB12346000", 20990, "12345678"));
        LayOutDetailList(*f->vsp, head(), listSource(rows));
        QVERIFY(f->vsp->pageCount() > 1);
        // The column heading is laid out once; the pages after a break carry rows only.
        QCOMPARE(FindTexts(*f->vsp, "號碼").size(), 1);
        QCOMPARE(FindTexts(*f->vsp, "總張數: 201").size(), 1);
        QCOMPARE(FindTexts(*f->vsp, "作廢張數: 20").size(), 1);
        QVERIFY(!FindTexts(*f->vsp, "19,990").isEmpty());
        // 20990 splits into 19990 and 1000; the net is grouped as 19,990 and the tax is not.
        QVERIFY(!FindTexts(*f->vsp, "1000").isEmpty());  // the tax without grouping
    }

    void detailListEmpty() {
        auto f = preview();
        // An empty head and an empty source still give the totals section with zero counts.
        LayOutDetailList(*f->vsp, RangeHead{}, listSource({}));
        const QStringList t = TextsOf(*f->vsp, 1);
        // Either form of the store label is accepted, with or without the blank after the colon,
        // when the store name is empty.
        QVERIFY(t.contains("店名: ") || t.contains("店名:"));
        QVERIFY(t.contains("總計"));
        QVERIFY(t.contains("總張數: 0"));
        QVERIFY(t.contains("作廢張數: 0"));
    }

    // ---------------------------------------------------------------- fifty-row list

    void fiftyRowList_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QStringList>("totals");
        // Each page holds at most 50 rows and ends with its own total line. No invoices gives one
        // page without a total line.
        QTest::newRow("none") << 0 << 1 << QStringList();
        QTest::newRow("50") << 50 << 1 << QStringList({"總計: 52500  作廢: 5張"});
        // The 51st invoice (i = 50) is neither three-part nor void, so page 2 totals 1050 with no
        // void.
        QTest::newRow("51") << 51 << 2 << QStringList({"總計: 52500  作廢: 5張", "總計: 1050  作廢: 0張"});
        // 120 rows split 50, 50 and 20. Page 3 holds i = 100…119: 20 × 1050 = 21000, with voids at
        // 109 and 119. The page totals include void amounts.
        QTest::newRow("120") << 120 << 3
                             << QStringList({"總計: 52500  作廢: 5張", "總計: 52500  作廢: 5張",
                                             "總計: 21000  作廢: 2張"});
    }
    void fiftyRowList() {
        QFETCH(int, count);
        QFETCH(int, pages);
        QFETCH(QStringList, totals);
        auto f = preview();
        LayOutFiftyRowList(*f->vsp, head(), listSource(invoices(count)));
        const platform::PrintControl& vsp = *f->vsp;
        QCOMPARE(vsp.pageCount(), pages);
        QStringList got;
        for (const Item& i : LaidTexts(vsp))
            if (i.text.startsWith("總計: ")) got << i.text;
        QCOMPARE(got, totals);
        for (int p = 1; p <= pages; ++p) {
            const QStringList t = TextsOf(vsp, p);
            QVERIFY(t.contains("號碼"));  // the heading row on each page
            // From page 2 on, the repeated heading is the first text on the page.
            if (p > 1) QCOMPARE(t.first(), QString("號碼"));
        }
        // The title appears once in all, and the store line and seller block are left out of this
        // list.
        QCOMPARE(FindTexts(vsp, "三聯式發票明細表").size(), 1);
        QVERIFY(FindTexts(vsp, "店名: 栗霧小館").isEmpty());
        QVERIFY(FindTexts(vsp, "統一編號").isEmpty());
    }

    void fiftyRowPageTotalWithVoid() {
        auto f = preview();
        LayOutFiftyRowList(
            *f->vsp, head(),
            listSource({inv("AB12345001", 1050, "12345678"), inv("AB12345002", 500, "", true)}));
        // The void 500 is counted in the page total and in the void count, unlike the detail
        // list's grand total.
        QCOMPARE(FindTexts(*f->vsp, "總計: 1550  作廢: 1張").size(), 1);
    }

    // ---------------------------------------------------------------- old-format list

    void oldFormatList_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("summaries");
        // Each block page holds up to 50 rows followed by its summary. No invoices gives one page
        // with the grand totals only and no block summary.
        QTest::newRow("none") << 0 << 1 << 0;
        QTest::newRow("50") << 50 << 1 << 1;
        QTest::newRow("51") << 51 << 2 << 2;
        QTest::newRow("120") << 120 << 3 << 3;
    }
    void oldFormatList() {
        QFETCH(int, count);
        QFETCH(int, pages);
        QFETCH(int, summaries);
        auto f = preview();
        LayOutOldFormatList(*f->vsp, head(), listSource(invoices(count)));
        const platform::PrintControl& vsp = *f->vsp;
        QCOMPARE(vsp.pageCount(), pages);
        // "三聯式" appears once in each block summary plus once in the grand totals.
        QCOMPARE(FindTexts(vsp, "三聯式").size(), summaries + 1);  // block summaries, then the grand totals
        QCOMPARE(FindTexts(vsp, "總   計").size(), 1);
        // Each summary and the grand totals are followed by seven single-dot feed rows.
        QCOMPARE(FindTexts(vsp, ".").size(), 7 * (summaries + 1));  // feed rows
        QCOMPARE(FindTexts(vsp, "店名: 栗霧小館").size(), 1);
        // The seller block and the column heading repeat on every block page, while the store line
        // appears only once.
        QCOMPARE(FindTexts(vsp, "統一編號").size(), pages);  // the head repeated on each block page
        QCOMPARE(FindTexts(vsp, "號碼").size(), pages);
        QCOMPARE(FindTexts(vsp, "總   計").first().page, pages);
        // one look on every block page: the first block's tables are ruled as the later ones
        const auto lines = [&](int page) {
            int n = 0;
            for (const platform::PrintItem& it : vsp.document().pages[size_t(page - 1)].items)
                n += it.kind == platform::PrintItem::Line;
            return n;
        };
        QVERIFY(lines(1) > 0);
        if (pages == 3) QCOMPARE(lines(1), lines(2));
        if (count == 0) {
            // the grand totals at once, every figure 0
            const QStringList t = TextsOf(vsp, 1);
            const qsizetype g = t.indexOf("總   計");
            // With no rows, the grand totals follow straight after the heading, every figure is 0,
            // and the feed rows begin at once.
            QCOMPARE(t.mid(g, 15), QStringList({"總   計", "張數", "銷售額 ", "稅 額", "三聯式", "0", "0",
                                                "0", "二聯式", "0", "0", "0", "  作廢: 0張", ".", "."}));
        }
        // Page 2 opens with the repeated seller block. Its only row, 051 (i = 50, two-part), is
        // followed directly by its block summary.
        if (count == 51) {
            const QStringList t = TextsOf(vsp, 2);
            QCOMPARE(t.first(), QString("統一編號"));
            QCOMPARE(t.mid(t.indexOf("號碼"), 8),
                     QStringList({"號碼", "統編", "銷售額", "稅額", "051", "1,050", "0", "三聯式"}));
        }
    }

    void oldFormatRowsAndFigures() {
        auto f = preview();
        // 22050 is three-part, 1234 two-part, and 500 three-part but void.
        LayOutOldFormatList(*f->vsp, head("XY12345990", "XY12346010"),
                            listSource({inv("XY12345998", 22050, "12345678"), inv("XY12345999", 1234),
                                        inv("XY12346000", 500, "12345678", true)}));
        const QStringList t = TextsOf(*f->vsp, 1);
        // The range cell shows the first seven characters of the start and of the end, on two
        // lines.
        QVERIFY(t.contains("起:XY12345"));
        QVERIFY(t.contains("迄:XY12346"));
        const qsizetype rows = t.indexOf("998");
        // The rows show the last three digits. The void row 000 shows only the void mark, as
        // OldFormatRow leaves its buyer and amount cells empty.
        QCOMPARE(t.mid(rows, 11), QStringList({"998", "12345678", "21,000", "1050", "999", "1,234", "0",
                                               "000", "作廢", "三聯式", "張數"}));
        const qsizetype block = t.indexOf("三聯式");
        // The void invoice is not counted as three-part despite its buyer number. The summary
        // groups the tax as 1,050, where the row showed 1050.
        QCOMPARE(t.mid(block + 4, 3), QStringList({"1", "21,000", "1,050"}));
        QCOMPARE(t.mid(block + 11, 4), QStringList({"1", "1,234", "0", "  作廢: 1張"}));
        // the cell's two lines one above the other
        const Item from = FindTexts(*f->vsp, "起:XY12345").first(),
                   to = FindTexts(*f->vsp, "迄:XY12346").first();
        // The two lines of the range cell share their left edge, and the end lies below the start.
        QCOMPARE(from.x, to.x);
        QVERIFY(to.y > from.y);
    }

    // A range across the thousands: the rows 990 ... 999, 000 ... 010 as the query orders them.
    void oldFormatAcrossThousands() {
        db();
        // The 21 numbers 12345990 to 12346010 are planted with the same date and amount, so only
        // the number decides their order.
        for (int n = 12345990; n <= 12346010; ++n)
            db().invoice({.invNo = QStringLiteral("XY%1").arg(n), .opDate = "2024/05/01", .invAmt = 1000});
        auto f = preview();
        LayOutOldFormatList(*f->vsp, head("XY12345990", "XY12346010"),
                            RangeSource("XY12345990", "XY12346010"));
        QStringList numbers;
        for (const QString& t : TextsOf(*f->vsp, 1))
            if (t.size() == 3 && t[0].isDigit()) numbers << t;
        QCOMPARE(numbers.first(), QString("990"));
        // The query orders by the full number, so after 990…999 the tenth index is 000, and all 21
        // rows fit on page 1.
        QCOMPARE(numbers.at(10), QString("000"));
        QCOMPARE(numbers.last(), QString("010"));
        QCOMPARE(numbers.size(), 21);
    }

    // ---------------------------------------------------------------- tax-return list

    void taxReturnPeriod_data() {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("period");
        // The year is counted from 1911 and the month is not padded: 2006 − 1911 = 95, 2011 − 1911
        // = 100.
        QTest::newRow("2006/03/15") << QDate(2006, 3, 15) << "中華民國95年3月份";
        QTest::newRow("2011/12/01") << QDate(2011, 12, 1) << "中華民國100年12月份";
    }
    void taxReturnPeriod() {
        QFETCH(QDate, date);
        QFETCH(QString, period);
        QCOMPARE(TaxReturnPeriod(date), period);
    }

    void taxReturnList_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pages");
        QTest::newRow("none") << 0 << 1;
        QTest::newRow("50") << 50 << 1;
        QTest::newRow("51") << 51 << 2;
    }
    void taxReturnList() {
        QFETCH(int, count);
        QFETCH(int, pages);
        // The tax-return list goes to A4, not the roll, and uses 50 rows a page like the other
        // lists.
        auto f = preview("A4");
        LayOutTaxReturnList(*f->vsp, head(), QDate(2006, 3, 15), listSource(invoices(count)));
        const platform::PrintControl& vsp = *f->vsp;
        QCOMPARE(vsp.pageCount(), pages);
        // The left edge of the second of two columns that split the printable width with
        // kColumnGap between them. The one-unit slack below absorbs rounding of that edge.
        const double secondColumn =
            vsp.marginLeft() +
            (vsp.pageWidth() - vsp.marginLeft() - vsp.marginRight() + platform::PrintControl::kColumnGap) / 2;
        for (int p = 1; p <= pages; ++p) {
            QList<Item> onPage;
            for (const Item& i : FindTexts(vsp, "申報單位"))
                if (i.page == p) onPage << i;
            // Each page carries exactly one filing block, in the second column.
            QCOMPARE(onPage.size(), 1);  // one filing block on every page
            QVERIFY(onPage.first().x >= secondColumn - 1);
            const QList<Item> title = FindTexts(vsp, "中華民國95年3月份");
            QCOMPARE(title.at(p - 1).page, p);
            // the list begins below the title, in the first column
            const Item seller = FindTexts(vsp, "統一編號").at(p - 1);
            QVERIFY(seller.y > title.at(p - 1).y);
            QVERIFY(seller.x < secondColumn);
            QVERIFY(onPage.first().y > title.at(p - 1).y);
        }
        QCOMPARE(FindTexts(vsp, "總   計").size(), 1);
        // The tax-return list has a single grand total, no feed rows and no store line.
        QVERIFY(FindTexts(vsp, ".").isEmpty());  // no feed rows
        QVERIFY(FindTexts(vsp, "店名: 栗霧小館").isEmpty());
        QCOMPARE(FindTexts(vsp, "號碼").first().size, 10.0);
        if (pages == 2) {
            // The heading repeated on page 2 is laid out at 11 points, while the rows there stay
            // at 10 points.
            QCOMPARE(FindTexts(vsp, "號碼").at(1).size, 11.0);  // the repeated heading row at 11 points
            QCOMPARE(FindTexts(vsp, "051").first().size, 10.0);
            QCOMPARE(FindTexts(vsp, "051").first().page, 2);
        }
    }

    // ---------------------------------------------------------------- the buttons

    void fiftyRowButtonRoutesToOldFormat() {
        // Overriding Inv3Lmonth counts the calls instead of laying out the old format. The form is
        // built here rather than by m_case, so Form_Load is called by hand.
        struct Recording : fmHX0214 {
            int calls = 0;
            void Inv3Lmonth() override { ++calls; }
        } f;
        db();
        f.Form_Load();
        f.txtInvNoB->setText("bad");
        f.chkInv3Lmonth->setChecked(true);
        // With the box checked, cmdSumInv3 hands over to Inv3Lmonth before any range check, so
        // "bad" raises no box.
        f.cmdSumInv3_Click();
        QCOMPARE(f.calls, 1);
        QVERIFY(ui().boxes.empty());  // the old format checks the range itself
        f.chkInv3Lmonth->setChecked(false);
        // Unchecked, the same button checks the range first; the refusal stops it before
        // Inv3Lmonth.
        f.cmdSumInv3_Click();
        QCOMPARE(f.calls, 1);
        QCOMPARE(ui().boxes.size(), size_t(1));
        QCOMPARE(ui().boxes[0].text, QString("發票號碼長度應該要10碼"));
    }

    // A refused range shows its message before any printer is looked up; a missing bill printer
    // its own box; neither leaves a window.
    void refusedRangeAndMissingPrinter_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("oldFormat");
        QTest::newRow("cmdSumInv") << "cmdSumInv" << false;
        QTest::newRow("cmdSumInv3") << "cmdSumInv3" << false;
        QTest::newRow("Inv3Lmonth") << "cmdSumInv3" << true;
    }
    void refusedRangeAndMissingPrinter() {
        QFETCH(QString, button);
        QFETCH(bool, oldFormat);
        fmHX0214& f = form();
        f.chkInv3Lmonth->setChecked(oldFormat);
        auto* b = f.findChild<QPushButton*>(button);
        // An empty CPrinter setting leaves no bill printer to find, for the second half of the
        // test.
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "");
        // A nine-character start is refused first, with no printer lookup and no preview.
        f.txtInvNoB->setText("AB1234567");
        f.txtInvNoE->setText("AB12345678");
        QVERIFY(!press(b));
        QCOMPARE(ui().boxes.size(), size_t(1));
        QCOMPARE(ui().boxes[0].text, QString("發票號碼長度應該要10碼"));

        f.txtInvNoB->setText("AB12345000");
        QVERIFY(!press(b));
        QCOMPARE(ui().boxes.size(), size_t(2));
        // Once the range passes, the missing bill printer gives an information box of its own, and
        // again no preview is shown.
        QCOMPARE(ui().boxes[1].text, QString("帳單印表機未安裝:"));
        QCOMPARE(ui().boxes[1].style, int(platform::vbInformation));
        QVERIFY(previews().isEmpty());
        int blanks = 0;
        // Counts every top-level blank preview, hidden ones included, so a window created but
        // never shown is caught as well.
        for (QWidget* w : QApplication::topLevelWidgets()) blanks += qobject_cast<frmVSPBlank*>(w) != nullptr;
        QCOMPARE(blanks, 0);
    }

    // Each list through its button, on the planted range, shown modally on its printer.
    void buttonsShowTheirLists_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("oldFormat");
        QTest::addColumn<QString>("printer");
        QTest::addColumn<QString>("marker");
        // The markers come from the three planted invoices: the detail list counts 3 sheets; the
        // fifty-row total 1550 includes the void 300.
        QTest::newRow("detail") << "cmdSumInv" << false << "Bill"
                                << "總張數: 3";
        QTest::newRow("fifty rows") << "cmdSumInv3" << false << "Bill"
                                    << "總計: 1550  作廢: 1張";
        QTest::newRow("old format") << "cmdSumInv3" << true << "Bill"
                                    << "  作廢: 1張";
        // The tax return goes to A4 whatever CPrinter says. Its title comes from the date box:
        // 2024 − 1911 = 113.
        QTest::newRow("tax return") << "cmdSumInv4" << false << "A4"
                                    << "中華民國113年5月份";
    }
    void buttonsShowTheirLists() {
        QFETCH(QString, button);
        QFETCH(bool, oldFormat);
        QFETCH(QString, printer);
        QFETCH(QString, marker);
        // AB12345003 carries the uppercase mark, so it is the void invoice in every list.
        db().invoice({.invNo = "AB12345001", .opDate = "2024/05/01", .invAmt = 1050, .bNo = "12345678"})
            .invoice({.invNo = "AB12345002", .opDate = "2024/05/01", .invAmt = 200})
            .invoice({.invNo = "AB12345003", .opDate = "2024/05/01", .invAmt = 300, .delMark = "X"})
            .param("InvHead0", QStringLiteral("栗霧餐飲"));
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        fmHX0214& f = form();
        f.chkInv3Lmonth->setChecked(oldFormat);
        f.txtInvNoB->setText("AB12345001");
        f.txtInvNoE->setText("AB12345003");
        f.txtDateB->setText("2024/05/01");
        QString device, found;
        // The device and marker are read while the modal preview is open, as the window is closed
        // when press returns.
        QVERIFY(press(f.findChild<QPushButton*>(button), [&](frmVSPBlank& p) {
            device = p.vsp->device();
            if (!FindTexts(*p.vsp, marker).isEmpty()) found = marker;
        }));
        QCOMPARE(device, printer);
        QCOMPARE(found, marker);
        QVERIFY(ui().boxes.empty());
        QVERIFY(previews().isEmpty());
    }

    void taxReturnWithoutDateLogs_data() {
        QTest::addColumn<QString>("dateB");
        QTest::newRow("empty") << "";
        QTest::newRow("no date") << "2024/13/45";
    }
    void taxReturnWithoutDateLogs() {
        QFETCH(QString, dateB);
        fmHX0214& f = form();
        f.txtInvNoB->setText("AB12345001");
        f.txtInvNoE->setText("AB12345003");
        f.txtDateB->setText(dateB);
        // An empty or unparsable date stops the tax return before a preview.
        QVERIFY(!press(f.cmdSumInv4));
        // The error is logged under the name Command1_Click, not under the button's name.
        QVERIFY(errFile().contains("fmHX0214_Command1_Click"));
        // The single box is the one LogErr shows; no range or printer message is added to it.
        QCOMPARE(ui().boxes.size(), size_t(1));  // LogErr's box, nothing else
    }

    void closedDatabaseLogsUnderTheReport_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("oldFormat");
        QTest::addColumn<QString>("logName");
        QTest::newRow("detail") << "cmdSumInv" << false << "fmHX0214_cmdSumInv_Click";
        QTest::newRow("fifty rows") << "cmdSumInv3" << false << "fmHX0214_cmdSumInv3_Click";
        // The old format logs under Inv3Lmonth and the tax return under Command1_Click; the other
        // two log under their button handlers.
        QTest::newRow("old format") << "cmdSumInv3" << true << "fmHX0214_Inv3Lmonth";
        QTest::newRow("tax return") << "cmdSumInv4" << false << "fmHX0214_Command1_Click";
    }
    void closedDatabaseLogsUnderTheReport() {
        QFETCH(QString, button);
        QFETCH(bool, oldFormat);
        QFETCH(QString, logName);
        fmHX0214& f = form();
        platform::SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        f.chkInv3Lmonth->setChecked(oldFormat);
        f.txtInvNoB->setText("AB12345001");
        f.txtInvNoE->setText("AB12345003");
        f.txtDateB->setText("2024/05/01");
        // The database is closed only after every box is filled, so the range and printer steps
        // pass and the failure comes from the report's own query.
        basADODB::CloseLocalDB();
        QVERIFY(!press(f.findChild<QPushButton*>(button)));
        QVERIFY(errFile().contains(logName));
        QVERIFY(previews().isEmpty());
    }

    // ---------------------------------------------------------------- paper

    // The range lists with 71 invoices, every third to a company, laid out with the installed
    // fonts: the detail, fifty-row and old-format lists on the bill printer's roll, the tax-return
    // list on A4. Every business number and amount stands whole on one line.
    void paper() {
        // The real measurer uses the installed fonts, so line breaks and widths here are those of
        // the printed page.
        platform::QtTextMeasurer real;
        RangeHead h = head("XY12345990", "XY12346060");
        h.storeName = QStringLiteral("栗霧小館 汐鈴店");
        h.seller = SellerBlock{"24536806", QStringLiteral("栗霧餐飲股份有限公司"), "351204876"};
        std::vector<RangeInvoice> rows;
        // 71 numbers fill the range 990…060. The amounts run from 100 to 100 + 70 × 737 = 51690,
        // every third invoice goes to a company, and six are void (i = 5, 16, 27, 38, 49, 60).
        for (int i = 0; i < 71; ++i)
            rows.push_back(inv(QStringLiteral("XY%1").arg(12345990 + i), 100 + i * 737,
                               i % 3 == 0 ? "24536806" : "", i % 11 == 5));
        // Each roll list pairs a name with its layout call, so all three go through the same loop
        // and the same paper check.
        const std::pair<const char*, std::function<void(platform::PrintControl&)>> rollLists[] = {
            {"detail_roll", [&](platform::PrintControl& vsp) { LayOutDetailList(vsp, h, listSource(rows)); }},
            {"fifty_rows_roll",
             [&](platform::PrintControl& vsp) { LayOutFiftyRowList(vsp, h, listSource(rows)); }},
            {"old_format_roll",
             [&](platform::PrintControl& vsp) { LayOutOldFormatList(vsp, h, listSource(rows)); }},
        };
        for (const auto& [name, layOut] : rollLists) {
            // A fresh preview for each list keeps the pages of one list from adding to the next.
            frmVSPBlank f;
            f.vsp->setMeasurer(&real);
            f.vsp->setDevice("Bill");
            layOut(*f.vsp);
            // VERIFY_PAPER checks the laid-out pages under the given name.
            VERIFY_PAPER(*f.vsp, name);
        }
        frmVSPBlank f;
        f.vsp->setMeasurer(&real);
        f.vsp->setDevice("A4");
        LayOutTaxReturnList(*f.vsp, h, QDate(2024, 5, 1), listSource(rows));
        // The tax-return list is checked on A4 under its own name, with the period taken from the
        // date 2024/05/01.
        VERIFY_PAPER(*f.vsp, "tax_return_a4");
    }
};

// QTEST_MAIN supplies main. The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(tst_RangeReports)
#include "tst_RangeReports.moc"
