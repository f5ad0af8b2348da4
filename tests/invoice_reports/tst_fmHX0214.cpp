// The invoice report form: the set-up as a plan, the load (also without the local database), the
// date boxes' check and the focus it holds, the buttons that hand over to a report (against a
// form whose reports only record their calls), the month list, the keypad, the calendar, the
// options kept in the settings store, and the exit.
// With HX_SHOTS set to a folder, a picture of each page is saved there.
#include <QDir>
#include <QTabBar>
#include <QtTest>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/DialogTest.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmFgDate.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/AnsiCodec.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "support/InvoiceFixture.h"
#include "support/Shots.h"

using invoice_reports::fmHX0214;
using invoice_reports::InitFormInput;
using invoice_reports::InitFormPlan;
using platform::SettingsStore;

namespace {

// The form with reports that only record how they were called.
class RecordingForm : public fmHX0214 {
  public:
    // Each overridden report appends one text here instead of printing. Tests compare the whole
    // list, so an empty list proves no report ran and a single entry proves exactly one call with
    // those arguments.
    QStringList calls;
    // The second argument is optional. An invalid e gives the one-day form
    // "PrintINVDetail(2024/03/01)", and a valid one gives "PrintINVDetail(2024/03/01,2024/03/05)".
    // Both values go in as raw text, so an empty period box shows up as an empty slot, as in
    // "PrintINVDetail(,2024/03/01)".
    void PrintINVDetail(const QVariant& d, const QVariant& e) override {
        calls << "PrintINVDetail(" + d.toString() + (e.isValid() ? "," + e.toString() : QString()) + ")";
    }
    // Only the single argument is recorded. The dispatch rows expect this entry when gvKTVMode is
    // "Y" and cmdPrint is clicked.
    void PrintKTVdetail(const QVariant& d) override { calls << "PrintKTVdetail(" + d.toString() + ")"; }
    // The argument is recorded as given, so the text of the box reaches the record unchanged, e.g.
    // "24/3/1" or an empty string.
    void PrintInvList(const QVariant& d) override { calls << "PrintInvList(" + d.toString() + ")"; }
    // The month reports get their period through period(), which rewrites both ends as dates
    // rather than raw text.
    void PrintMonthRPT(const QVariant& b, const QVariant& e) override {
        calls << period("PrintMonthRPT", b, e);
    }
    void PrintMonthList(const QVariant& b, const QVariant& e) override {
        calls << period("PrintMonthList", b, e);
    }
    void PrintKTVMonthList(const QVariant& b, const QVariant& e) override {
        calls << period("PrintKTVMonthList", b, e);
    }
    // Both ends are converted with toDate() and written as yyyy/MM/dd. A value that converts to no
    // date becomes an invalid QDate, whose formatted text is empty.
    static QString period(const QString& name, const QVariant& b, const QVariant& e) {
        return name + "(" + b.toDate().toString("yyyy/MM/dd") + "," + e.toDate().toString("yyyy/MM/dd") + ")";
    }
};

// The expected refusal text is read through the same message lookup the form uses. Checks
// therefore follow whatever the fixture's message store holds, including the missing and
// unreadable cases in errorDateMessage.
QString errorDateText() {
    return basADODB::NVMSG("ErrorDate");
}

}  // namespace

// init() gives each test a fresh fixture, and cleanup() drops it. Globals the tests change, such
// as gsCalendar and gsUserID, are set in init or restored in cleanup so rows do not leak into each
// other.
class tst_fmHX0214 : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::InvoiceFixture> fx;
    // The form is kept here so that a form from shownForm() stays alive and on screen after that
    // helper returns. cleanup() destroys it before the fixture.
    std::unique_ptr<RecordingForm> form;

    // The fixture's scripted UI records message boxes, beeps, the wait cursor and the quit code.
    // It also supplies the clock and queued answers to questions.
    platform::ScriptedUi& ui() { return fx->folder.ui; }

    // A loaded form on the screen, its daily page current.
    RecordingForm& shownForm() {
        // Any earlier shown form is replaced, so each focus test starts with one window.
        form = std::make_unique<RecordingForm>();
        form->Form_Load();
        form->show();
        // Activation is needed for the focus checks: without an active window focusWidget() stays
        // null. A failed wait only warns here, and the later QTRY checks then fail on their own.
        QApplication::setActiveWindow(form.get());
        if (!QTest::qWaitForWindowActive(form.get())) qWarning("form not active");
        return *form;
    }

    // This is the text of the fixture's error log. Tests search it for the procedure name an error
    // was reported under.
    QString errFile() { return fx->folder.errText(); }

    // The message boxes shown since a count.
    QStringList boxesSince(size_t from) {
        QStringList out;
        for (size_t i = from; i < ui().boxes.size(); ++i) out << ui().boxes[i].text;
        return out;
    }

  private slots:
    // instanceLoads expects this version back as the heading's tooltip "V1.2.3".
    void initTestCase() { QCoreApplication::setApplicationVersion("1.2.3"); }

    // Each test gets a new fixture, planted with its standard data, before any form is made.
    void init() {
        fx = std::make_unique<testsupport::InvoiceFixture>();
        fx->planted();
        // The clock is 2024-03-02 at 10:00. The load tests expect an operating date of 2024/03/02
        // and date boxes one day earlier, 2024/03/01.
        ui().clock = QDateTime(QDate(2024, 3, 2), QTime(10, 0));
        // The user id is what lblStatus must show after a load, with or without the database.
        basBase::gsUserID = "U01";
    }
    void cleanup() {
        // The form goes first, while the fixture it was built on still exists.
        form.reset();
        fx.reset();
        // Several rows switch to "CC/MM/DD". This global is put back so the next test starts in
        // "YYYY/MM/DD".
        basBase::gsCalendar = "YYYY/MM/DD";
    }

    // ---------------------------------------------------------------- set-up

    void plan_data() {
        // This must equal "RP420A" exactly to swap cmdPrint for cmdInvListA. The lower-case row
        // shows that the comparison is case-sensitive.
        QTest::addColumn<QString>("invPrintType");
        // Only exactly "Y" ticks. The "y" and "Y " rows leave all four boxes clear.
        QTest::addColumn<QString>("option");    // the value of all four option boxes
        // The text is split at the comma into gvUseCardType and gvKTVMode, so "," means both are
        // empty.
        QTest::addColumn<QString>("switches");  // gvUseCardType and gvKTVMode as "card,ktv"
        // Unlike the other switches, "y" and "Y" both show the register box, while "N" hides it
        // even when a register is known.
        QTest::addColumn<QVariant>("shift");    // ShiftReportByPOSID as found; invalid: none
        QTest::addColumn<QString>("posID");
        // The default date is computed from this text: the day before it, or none when it is no
        // date.
        QTest::addColumn<QString>("opDate");
        // Under "CC/MM/DD" the default date comes out in Taiwan years, e.g. 2024 - 1911 = 113
        // gives "113/02/29".
        QTest::addColumn<QString>("calendar");
        // expected
        QTest::addColumn<QString>("shown");  // letters of what shows: P cmdPrint, A cmdInvListA,
                                             // C card types, S POSID, K KTV export, T ticks
        QTest::addColumn<QString>("posText");
        // The value is a date text in the given calendar. An invalid QVariant matches a plan whose
        // defaultDate is absent.
        QTest::addColumn<QVariant>("defaultDate");  // invalid: the set-up stops before it

        // Worked rows: 2024/03/01 gives 2024/02/29 across a leap day, and 2024/01/01 gives
        // 2023/12/31 across a year.
        const QString ymd = "YYYY/MM/DD";
        // clang-format off
        QTest::newRow("nothing set") << "" << "" << "," << QVariant() << "" << "2024/03/02" << ymd << "P" << ""
                                     << QVariant("2024/03/01");
        QTest::newRow("leap day") << "" << "" << "," << QVariant() << "" << "2024/03/01" << ymd << "P" << ""
                                  << QVariant("2024/02/29");
        QTest::newRow("new year") << "" << "" << "," << QVariant() << "" << "2024/01/01" << ymd << "P" << ""
                                  << QVariant("2023/12/31");
        QTest::newRow("Taiwan years") << "" << "" << "," << QVariant() << "" << "2024/03/01" << "CC/MM/DD"
                                      << "P" << "" << QVariant("113/02/29");
        QTest::newRow("RP420A") << "RP420A" << "" << "," << QVariant() << "" << "2024/03/02" << ymd << "A" << ""
                                << QVariant("2024/03/01");
        QTest::newRow("rp420a is another value") << "rp420a" << "" << "," << QVariant() << "" << "2024/03/02"
                                                 << ymd << "P" << "" << QVariant("2024/03/01");
        QTest::newRow("options Y") << "" << "Y" << "," << QVariant() << "" << "2024/03/02" << ymd << "PT" << ""
                                   << QVariant("2024/03/01");
        QTest::newRow("options y") << "" << "y" << "," << QVariant() << "" << "2024/03/02" << ymd << "P" << ""
                                   << QVariant("2024/03/01");
        QTest::newRow("options 'Y '") << "" << "Y " << "," << QVariant() << "" << "2024/03/02" << ymd << "P"
                                      << "" << QVariant("2024/03/01");
        QTest::newRow("card types, KTV") << "" << "" << "Y,Y" << QVariant() << "" << "2024/03/02" << ymd << "PCK"
                                         << "" << QVariant("2024/03/01");
        QTest::newRow("switches y") << "" << "" << "y,y" << QVariant() << "" << "2024/03/02" << ymd << "P" << ""
                                    << QVariant("2024/03/01");
        QTest::newRow("by register y") << "" << "" << "," << QVariant("y") << "WS02" << "2024/03/02" << ymd << "PS"
                                       << "WS02" << QVariant("2024/03/01");
        QTest::newRow("by register, no register") << "" << "" << "," << QVariant("Y") << "" << "2024/03/02" << ymd
                                                  << "PS" << "" << QVariant("2024/03/01");
        QTest::newRow("by register N") << "" << "" << "," << QVariant("N") << "WS02" << "2024/03/02" << ymd << "P"
                                       << "" << QVariant("2024/03/01");
        QTest::newRow("no date") << "" << "Y" << "Y,Y" << QVariant("Y") << "WS02" << "abc" << ymd << "PTCSK"
                                 << "WS02" << QVariant();
        // clang-format on
    }
    // The plan is checked as a pure function of InitFormInput, with no widgets, so every
    // combination of settings can be tried cheaply.
    void plan() {
        QFETCH(QString, invPrintType);
        QFETCH(QString, option);
        QFETCH(QString, switches);
        QFETCH(QVariant, shift);
        QFETCH(QString, posID);
        QFETCH(QString, opDate);
        QFETCH(QString, calendar);
        QFETCH(QString, shown);
        QFETCH(QString, posText);
        QFETCH(QVariant, defaultDate);
        basBase::gsCalendar = calendar;
        InitFormInput in;
        in.invPrintType = invPrintType;
        // All four option fields take the same value, which is why one "T" letter stands for all
        // four ticks.
        in.chkInv3Lmonth = in.chkNoPageBreak = in.chkNoPageNo = in.chkWithCheckNo = option;
        // With no comma, section(',', 1, 1) would give an empty ktvMode, so every row supplies
        // both parts.
        in.useCardType = switches.section(',', 0, 0);
        in.ktvMode = switches.section(',', 1, 1);
        // An invalid shift leaves the field as InitFormInput sets it, modelling a parameter that
        // was not found.
        if (shift.isValid()) in.shiftReportByPOSID = shift.toString();
        in.posID = posID;
        in.opDate = opDate;
        const InitFormPlan p = invoice_reports::PlanInitForm(in);
        QString got;
        if (p.showPrint) got += 'P';
        if (p.showInvListA) got += 'A';
        // "T" appears only when all four ticks are set. A single missing tick drops the letter, so
        // the row's expected string catches it.
        if (p.tickInv3Lmonth && p.tickNoPageBreak && p.tickNoPageNo && p.tickWithCheckNo) got += 'T';
        // The card-types letter needs both the card-type sum button and chkByPOSID shown together.
        if (p.showCardTypeSum && p.showByPOSID) got += 'C';
        if (p.showPOSID) got += 'S';
        if (p.showKTVSaveCSV) got += 'K';
        QCOMPARE(got, shown);
        QCOMPARE(p.posText, posText);
        // The heading is built from the raw text even when that text is no date, as the "no date"
        // row with "abc" shows.
        QCOMPARE(p.headDate, "營業日:" + opDate);
        // An absent default date is turned into an invalid QVariant so that it compares equal to
        // the rows that stop early.
        QCOMPARE(p.defaultDate ? QVariant(*p.defaultDate) : QVariant(), defaultDate);
    }

    // ---------------------------------------------------------------- load

    // The program's one instance loads on first use with its four pages, reads the settings,
    // the store parameter and the operating date, and shows the data source's name only.
    void instanceLoads() {
        // "Y" under HX6\IP ticks its box at load. The "y" saved next does not, so the stored value
        // is compared exactly.
        SettingsStore::save("HX6", "IP", "chkNoPageBreak", "Y");
        SettingsStore::save("HX6", "IP", "chkWithCheckNo", "y");
        // The register id set here is what txtPOSID must show, since the planted
        // ShiftReportByPOSID shows that box.
        fdHX6::settings().gsPOSID = "WS02";
        fmHX0214& f = fmHX0214::instance();
        // Both calls return the same address, so the form is one shared instance created on the
        // first call.
        QCOMPARE(&fmHX0214::instance(), &f);
        QCOMPARE(f.tabPage->count(), 4);
        QStringList captions;
        // Captions are read through the tab strip by index, in page order 0 to 3.
        for (int i = 0; i < 4; ++i) captions << f.tabPage->TabCaption(i);
        QCOMPARE(captions, (QStringList{"單日明細表", "月份明細表", "三聯式報表", "其它設定"}));
        // The daily page, index 0, is current after the load.
        QCOMPARE(f.tabPage->CurrTab(), 0);
        QCOMPARE(f.lblHead[2]->text(), "營業日:2024/03/02");
        QCOMPARE(f.lblHead[1]->toolTip(), "V1.2.3");
        QCOMPARE(f.elaMsg->Caption(), "V12版");
        QCOMPARE(f.lblMode->text(), "");
        // The label text is the user id from init. Its tooltip is the full path of the fixture's
        // database file.
        QCOMPARE(f.lblStatus->text(), "U01");
        QCOMPARE(f.lblStatus->toolTip(), fx->folder.path("HX60KW.db"));
        QVERIFY(f.lblHead[0]->toolTip().startsWith("檔案日期:"));
        // All three date boxes get the default date, the day before the operating date 2024/03/02.
        for (QLineEdit* box : {f.txtOpDate, f.txtDateB, f.txtDateE}) QCOMPARE(box->text(), "2024/03/01");
        QCOMPARE(f.cboMonth->count(), 12);
        QCOMPARE(f.cboMonth->itemText(0), "1月份");
        QCOMPARE(f.cboMonth->itemText(11), "12月份");
        // The month list is filled with 1月份 to 12月份 but no month is chosen, so picking one is left
        // to the user.
        QCOMPARE(f.cboMonth->currentIndex(), -1);
        QVERIFY(f.chkNoPageBreak->isChecked());
        QVERIFY(!f.chkWithCheckNo->isChecked());
        QVERIFY(!f.txtPOSID->isHidden());  // the planted ShiftReportByPOSID is "Y"
        QCOMPARE(f.txtPOSID->text(), "WS02");
        // With no settings for print type, card types or KTV, only cmdPrint of the optional
        // buttons shows.
        QVERIFY(!f.cmdPrint->isHidden() && f.cmdInvListA->isHidden());
        QVERIFY(f.cmdCardTypeSum->isHidden() && f.cmdKTVSaveCSV->isHidden());
        // chkNoPageNo stays hidden even though the settings store can tick it, as the options test
        // shows.
        QVERIFY(f.chkNoPageNo->isHidden());
        QVERIFY(!f.isVisible());  // nothing shows the form
        // A clean load raises no message box.
        QVERIFY(ui().boxes.empty());
    }

    // The store parameter as the set-up finds it: "y" shows the register box, an empty value, no
    // row and no table hide it with its label (the failed lookup reports itself silently).
    void registerBox_data() {
        // A text value is planted as the parameter row. The invalid variant removes the row, and
        // "(no table)" drops the whole table.
        QTest::addColumn<QVariant>("value");  // invalid: no row
        QTest::addColumn<bool>("shown");
        QTest::newRow("y") << QVariant("y") << true;
        QTest::newRow("empty") << QVariant("") << false;
        QTest::newRow("missing") << QVariant() << false;
        QTest::newRow("no parameter table") << QVariant("(no table)") << false;
    }
    void registerBox() {
        QFETCH(QVariant, value);
        QFETCH(bool, shown);
        // Dropping xxPARAM makes the lookup itself fail. The box must still end up hidden, and no
        // message box is expected for it.
        if (value == "(no table)")
            fx->exec("DROP TABLE xxPARAM");
        else if (value.isValid())
            fx->param("ShiftReportByPOSID", value.toString());
        else
            fx->noParam("ShiftReportByPOSID");
        // A fresh form is loaded per row, so no state from an earlier row can show the box.
        RecordingForm f;
        f.Form_Load();
        // The box and its label are hidden or shown together.
        QCOMPARE(f.txtPOSID->isHidden(), !shown);
        QCOMPARE(f.lblPOSID->isHidden(), !shown);
    }

    // Without the local database the load stops at the data source: the error is reported under
    // "Form_Load" and the form keeps what it had before its set-up.
    void loadWithoutDatabase() {
        // With the local database closed, Form_Load reaches the data source and stops there.
        basADODB::CloseLocalDB();
        RecordingForm f;
        f.Form_Load();
        // Exactly one message box is shown for the failure, and the log names Form_Load as the
        // procedure.
        QCOMPARE(boxesSince(0).size(), 1);
        QVERIFY(errFile().contains("處理程序: (Form_Load)"));
        // The heading keeps the bare date without the "營業日:" prefix, and lblMode keeps "作業模式".
        // Both prove the set-up that rewrites them never ran.
        QCOMPARE(f.lblHead[2]->text(), "2024/03/02");
        QCOMPARE(f.lblStatus->text(), "U01");
        QCOMPARE(f.lblMode->text(), "作業模式");
        // Every optional button and the register widgets remain visible, because hiding them is
        // the set-up's job.
        for (QWidget* w :
             std::initializer_list<QWidget*>{f.cmdPrint, f.cmdInvListA, f.cmdCardTypeSum, f.chkByPOSID,
                                             f.lblPOSID, f.txtPOSID, f.cmdKTVSaveCSV})
            QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
        for (QCheckBox* c : {f.chkInv3Lmonth, f.chkNoPageBreak, f.chkNoPageNo, f.chkWithCheckNo})
            QVERIFY(!c->isChecked());
        // The period boxes keep "89/12/12" and the operating date box stays empty, since the
        // default date was never written.
        QCOMPARE(f.txtDateB->text(), "89/12/12");
        QCOMPARE(f.txtDateE->text(), "89/12/12");
        QCOMPARE(f.txtOpDate->text(), "");
        QCOMPARE(f.cboMonth->count(), 0);
    }

    // An operating date that is no date stops the set-up after the heading.
    void setupWithoutOperatingDate() {
        // An operating date that is no date makes the plan stop before its default date, like the
        // "no date" plan row.
        fdHX6::settings().gsOPDate = "abc";
        RecordingForm f;
        f.Form_Load();
        // Here the error is logged under InitForm, not Form_Load, because the data source was
        // opened.
        QVERIFY(errFile().contains("處理程序: (InitForm)"));
        // The heading was written with the raw text before the stop, while the date boxes and the
        // month list were not filled.
        QCOMPARE(f.lblHead[2]->text(), "營業日:abc");
        QCOMPARE(f.txtDateB->text(), "89/12/12");
        QCOMPARE(f.txtOpDate->text(), "");
        QCOMPARE(f.cboMonth->count(), 0);
    }

    // ---------------------------------------------------------------- date boxes

    void dateCheck_data() {
        // Each row gives the calendar in force, the typed text, whether the check accepts it and
        // the box text after the check.
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("after");
        const QString ymd = "YYYY/MM/DD";
        // Eight digits are accepted and rewritten with slashes, 20240501 becoming 2024/05/01.
        QTest::newRow("eight digits") << ymd << "20240501" << true << "2024/05/01";
        QTest::newRow("with separators") << ymd << "2024/05/01" << true << "2024/05/01";
        // Six digits are rewritten as 24/05/01 but still refused. The rewrite happens whether or
        // not the result is accepted.
        QTest::newRow("six digits") << ymd << "240501" << false << "24/05/01";
        // Unpadded month and day are refused and left as typed.
        QTest::newRow("short month and day") << ymd << "2024/5/1" << false << "2024/5/1";
        QTest::newRow("no such day") << ymd << "2024/02/30" << false << "2024/02/30";
        QTest::newRow("leap day") << ymd << "2024/02/29" << true << "2024/02/29";
        // Letters are refused and the box is emptied. The focus test relies on this, because the
        // emptied box can then be left.
        QTest::newRow("letters") << ymd << "abc" << false << "";
        // Empty and blank entries are accepted, and blanks are kept as they are.
        QTest::newRow("empty") << ymd << "" << true << "";
        QTest::newRow("blanks") << ymd << "   " << true << "   ";
        // Seven digits become 115/12/13 in either calendar but are accepted only under "CC/MM/DD".
        QTest::newRow("seven digits") << ymd << "1151213" << false << "115/12/13";
        QTest::newRow("seven digits, Taiwan years") << "CC/MM/DD"
                                                    << "1151213" << true << "115/12/13";
    }
    // The same check in each of the three boxes; a refusal shows "ErrorDate"'s text with two beeps.
    void dateCheck() {
        QFETCH(QString, calendar);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, after);
        basBase::gsCalendar = calendar;
        RecordingForm f;
        using Check = void (fmHX0214::*)(bool&);
        const std::pair<QLineEdit*, Check> boxes[] = {{f.txtOpDate, &fmHX0214::txtOpDate_Validate},
                                                      {f.txtDateB, &fmHX0214::txtDateB_Validate},
                                                      {f.txtDateE, &fmHX0214::txtDateE_Validate}};
        for (const auto& [box, check] : boxes) {
            // The caption is reset for each box, so an accepted entry must leave exactly "-".
            f.elaMsg->setCaption("-");
            // Beeps are counted from a baseline per box, since the counter keeps growing across
            // the three boxes.
            const int beeps = ui().beeps;
            box->setText(typed);
            bool cancel = false;
            (f.*check)(cancel);
            QCOMPARE(cancel, !accepted);
            QCOMPARE(box->text(), after);
            QCOMPARE(f.elaMsg->Caption(), accepted ? QString("-") : errorDateText());
            // A refusal beeps exactly twice, and an acceptance not at all.
            QCOMPARE(ui().beeps - beeps, accepted ? 0 : 2);
        }
    }

    // Without the "ErrorDate" message its code shows; with an unreadable message database an
    // empty text; the entry is refused all the same.
    void errorDateMessage_data() {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no such message") << false << "ErrorDate";
        QTest::newRow("unreadable") << true << "";
    }
    void errorDateMessage() {
        QFETCH(bool, unreadable);
        QFETCH(QString, shown);
        // Either the message database is made unreadable or only the "ErrorDate" entry is removed
        // from it.
        if (unreadable)
            fx->unreadableMessages();
        else
            fx->noMessage("ErrorDate");
        RecordingForm f;
        // The caption is set once. Each refusal must overwrite it with the expected text, which
        // may be empty.
        f.elaMsg->setCaption("-");
        for (QLineEdit* box : {f.txtOpDate, f.txtDateB}) {
            box->setText("abc");
            bool cancel = false;
            // The conditional picks the validator that belongs to the box being tried.
            box == f.txtOpDate ? f.txtOpDate_Validate(cancel) : f.txtDateB_Validate(cancel);
            QVERIFY(cancel);
            QCOMPARE(f.elaMsg->Caption(), shown);
        }
    }

    // A refused date keeps the focus in its box whatever moves it: a click on a report button (which
    // then prints nothing), on another box, on a tab, Tab, Enter and the arrow keys.
    void refusalKeepsFocus_data() {
        QTest::addColumn<QString>("move");
        // Each row names a way of moving the focus, three by mouse and five by key.
        for (const char* m :
             {"click report", "click box", "click tab", "Tab", "Backtab", "Enter", "Down", "Up"})
            QTest::newRow(m) << m;
    }
    void refusalKeepsFocus() {
        QFETCH(QString, move);
        // A shown, active form is needed here, because focus only moves between widgets of an
        // active window.
        RecordingForm& f = shownForm();
        f.txtOpDate->setFocus();
        // The focus is set asynchronously, so the test waits until the box really holds it.
        QTRY_COMPARE(QApplication::focusWidget(), f.txtOpDate);
        // setText runs no check, so the refusal happens only when the focus tries to leave.
        f.txtOpDate->setText("abc");
        if (move == "click report")
            QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        else if (move == "click box")
            QTest::mouseClick(f.chkNoPageBreak, Qt::LeftButton);
        else if (move == "click tab") {
            // The click goes to the QTabBar inside the tab strip, at the centre of the second tab,
            // just as a user would click it.
            auto* bar = f.tabPage->findChild<QTabBar*>();
            QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
        } else {
            // Enter is sent as Key_Return. The remaining rows map directly to their keys.
            const Qt::Key key = move == "Tab"       ? Qt::Key_Tab
                                : move == "Backtab" ? Qt::Key_Backtab
                                : move == "Enter"   ? Qt::Key_Return
                                : move == "Down"    ? Qt::Key_Down
                                                    : Qt::Key_Up;
            QTest::keyClick(f.txtOpDate, key);
        }
        // Several event passes let any queued focus change or click handler run before the state
        // is checked.
        for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
        // After any move the box still holds the focus and shows the refusal message. No report
        // ran, the daily page is still current and the clicked check box did not toggle.
        QCOMPARE(QApplication::focusWidget(), f.txtOpDate);
        QCOMPARE(f.elaMsg->Caption(), errorDateText());
        QVERIFY(f.calls.isEmpty());
        QCOMPARE(f.tabPage->CurrTab(), 0);
        QVERIFY(!f.chkNoPageBreak->isChecked());
        // the box is empty now: leaving it again is accepted
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);
        // Leaving the now empty box succeeds. cmdPrint then refuses the empty date with "請選擇營業日期",
        // the same text as the empty-date dispatch row.
        QCOMPARE(QApplication::focusWidget(), f.cmdPrint);
        QCOMPARE(f.elaMsg->Caption(), "請選擇營業日期");
    }

    // Enter moves on from an accepted date (and makes no character); the exit button takes the
    // click without any check and asks its question: No stays, Yes ends the program.
    void enterAndExit() {
        RecordingForm& f = shownForm();
        f.txtOpDate->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.txtOpDate);
        // Return on an accepted date moves the focus on, and the text stays 2024/03/01 with no
        // character added.
        QTest::keyClick(f.txtOpDate, Qt::Key_Return);
        QTRY_VERIFY(QApplication::focusWidget() != f.txtOpDate);
        QCOMPARE(f.txtOpDate->text(), "2024/03/01");

        f.txtOpDate->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.txtOpDate);
        f.txtOpDate->setText("abc");
        f.elaMsg->setCaption("-");
        // Answers are used in order: No for the exit button's question, then Yes for the close
        // box's question.
        ui().answers = {platform::vbNo, platform::vbYes};
        // Earlier message boxes are skipped by taking a count before the exit click.
        const size_t before = ui().boxes.size();
        QTest::mouseClick(f.cmdExit, Qt::LeftButton);
        // "abc" is still there and not emptied, which shows that the exit click ran no date check.
        // The status panel is cleared instead.
        QCOMPARE(f.txtOpDate->text(), "abc");
        QCOMPARE(f.elaMsg->Caption(), "");
        // The quit code stays -1 after No, meaning the program was not ended.
        QCOMPARE(ui().quitCode, -1);
        f.close();  // the close box asks the same
        // After Yes the scripted quit code becomes 0 while the form itself stays visible.
        QVERIFY(f.isVisible());
        QCOMPARE(ui().quitCode, 0);
        QCOMPARE(boxesSince(before), (QStringList{"確定要離開嗎?", "確定要離開嗎?"}));
        // Both questions are Yes/No boxes with the information icon.
        QCOMPARE(ui().boxes.back().style, platform::vbYesNo | platform::vbInformation);
    }

    // A page left in code takes the focus from its box without a check.
    void pageLeftInCode() {
        RecordingForm& f = shownForm();
        f.txtOpDate->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.txtOpDate);
        f.txtOpDate->setText("abc");
        f.elaMsg->setCaption("-");
        // The change of page is made in code and returns true. No validator runs, so the caption
        // and the refused text remain.
        QVERIFY(f.tabPage->setCurrTab(1));
        QCOMPARE(f.elaMsg->Caption(), "-");
        QCOMPARE(f.txtOpDate->text(), "abc");
    }

    // A click on the status panel empties it.
    void statusPanelClick() {
        RecordingForm& f = shownForm();
        f.elaMsg->setCaption("x");
        // The status panel reacts to a mouse click, not only to code.
        QTest::mouseClick(f.elaMsg, Qt::LeftButton);
        QCOMPARE(f.elaMsg->Caption(), "");
    }

    // ---------------------------------------------------------------- hand-over buttons

    void dispatch_data() {
        // The button is found by its object name, so a renamed button breaks these rows.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("ktvMode");
        // Period buttons get "begin,end" split into txtDateB and txtDateE. The other buttons get
        // the text in txtOpDate.
        QTest::addColumn<QString>("dateText");  // in txtOpDate, or "begin,end" in the period boxes
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("message");
        QTest::newRow("A4 list") << "cmdPrint"
                                 << ""
                                 << "2024/03/01"
                                 << "PrintINVDetail(2024/03/01)"
                                 << "";
        // With gvKTVMode "Y", cmdPrint hands over to the KTV detail instead of the A4 detail.
        QTest::newRow("KTV list") << "cmdPrint"
                                  << "Y"
                                  << "2024/03/01"
                                  << "PrintKTVdetail(2024/03/01)"
                                  << "";
        // An empty date or a day that does not exist, 2024/02/30, gives the choose-a-date message
        // and no report.
        QTest::newRow("A4 list, empty date") << "cmdPrint"
                                             << ""
                                             << ""
                                             << ""
                                             << "請選擇營業日期";
        QTest::newRow("A4 list, no date") << "cmdPrint"
                                          << "Y"
                                          << "2024/02/30"
                                          << ""
                                          << "請選擇營業日期";
        // cmdPrintInv passes the box text without any check, even when it is empty or unpadded
        // like 24/3/1.
        QTest::newRow("card list, raw text") << "cmdPrintInv"
                                             << ""
                                             << ""
                                             << "PrintInvList()"
                                             << "";
        QTest::newRow("card list, any text") << "cmdPrintInv"
                                             << ""
                                             << "24/3/1"
                                             << "PrintInvList(24/3/1)"
                                             << "";
        QTest::newRow("period") << "InvListDetail"
                                << ""
                                << "2024/03/01,2024/03/05"
                                << "PrintINVDetail(2024/03/01,2024/03/05)"
                                << "";
        QTest::newRow("one-day period") << "InvListDetail"
                                        << ""
                                        << "2024/03/01,2024/03/01"
                                        << "PrintINVDetail(2024/03/01,2024/03/01)"
                                        << "";
        // A start after the end is refused with the period message. An empty end is refused the
        // same way, while an empty start, or both empty, is handed over.
        QTest::newRow("end before start") << "InvListDetail"
                                          << ""
                                          << "2024/03/05,2024/03/01"
                                          << ""
                                          << "結束日期比開始日期大, 請檢查";
        QTest::newRow("empty end") << "InvListDetail"
                                   << ""
                                   << "2024/03/01,"
                                   << ""
                                   << "結束日期比開始日期大, 請檢查";
        QTest::newRow("empty start") << "InvListDetail"
                                     << ""
                                     << ",2024/03/01"
                                     << "PrintINVDetail(,2024/03/01)"
                                     << "";
        QTest::newRow("both empty") << "InvListDetail"
                                    << ""
                                    << ","
                                    << "PrintINVDetail(,)"
                                    << "";
        // cmdMonthList picks the KTV month list only for gvKTVMode "Y", here over a period that
        // crosses a year.
        QTest::newRow("month list") << "cmdMonthList"
                                    << "N"
                                    << "2024/03/01,2024/03/31"
                                    << "PrintMonthList(2024/03/01,2024/03/31)"
                                    << "";
        QTest::newRow("KTV month list") << "cmdMonthList"
                                        << "Y"
                                        << "2000/12/15,2001/01/14"
                                        << "PrintKTVMonthList(2000/12/15,2001/01/14)"
                                        << "";
        QTest::newRow("filing statement, one day") << "cmdMonthRpt"
                                                   << ""
                                                   << "2024/03/01,2024/03/01"
                                                   << "PrintMonthRPT(2024/03/01,2024/03/01)"
                                                   << "";
        // An end one day before the start, 2024/02/29 against 2024/03/01, is already refused.
        QTest::newRow("filing statement, end a day early") << "cmdMonthRpt"
                                                           << ""
                                                           << "2024/03/01,2024/02/29"
                                                           << ""
                                                           << "結束日期比開始日期大, 請檢查";
    }
    void dispatch() {
        QFETCH(QString, button);
        QFETCH(QString, ktvMode);
        QFETCH(QString, dateText);
        QFETCH(QString, call);
        QFETCH(QString, message);
        // KTV mode is set before the load so that the form reads it during set-up.
        fdHX6::settings().gvKTVMode = ktvMode;
        RecordingForm f;
        f.Form_Load();
        // The caption is cleared after the load, so the message column must match exactly, with
        // empty meaning no message.
        f.elaMsg->setCaption("");
        if (button == "InvListDetail" || button.startsWith("cmdMonth")) {
            f.txtDateB->setText(dateText.section(',', 0, 0));
            f.txtDateE->setText(dateText.section(',', 1, 1));
        } else {
            f.txtOpDate->setText(dateText);
        }
        // click() fires the button without moving the focus. The form is not shown, so no box's
        // check on leaving takes part.
        f.findChild<QPushButton*>(button)->click();
        // Each row expects at most one report call.
        QCOMPARE(f.calls, call.isEmpty() ? QStringList() : QStringList{call});
        QCOMPARE(f.elaMsg->Caption(), message);
        // The wait cursor is off after every button, whether a report ran or not.
        QVERIFY(!ui().waitCursor);
    }

    // A period box that reads as no date is the button's error: logged under its name, no report,
    // the pointer back to the default.
    void periodNotADate_data() {
        // These rows give period texts that the month buttons cannot read as dates, unlike the
        // comparison refusals in the dispatch rows.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("dates");
        QTest::newRow("empty end") << "cmdMonthRpt"
                                   << "2024/03/01,";
        QTest::newRow("empty start") << "cmdMonthList"
                                     << ",2024/03/01";
        QTest::newRow("no such day") << "cmdMonthList"
                                     << "2024/02/30,2024/03/01";
    }
    void periodNotADate() {
        QFETCH(QString, button);
        QFETCH(QString, dates);
        RecordingForm f;
        f.Form_Load();
        f.txtDateB->setText(dates.section(',', 0, 0));
        f.txtDateE->setText(dates.section(',', 1, 1));
        // The failure is not a message on the status panel. It is logged under
        // "fmHX0214_<button>_Click", and no report runs.
        f.findChild<QPushButton*>(button)->click();
        QCOMPARE(f.calls, QStringList());
        QVERIFY(errFile().contains("fmHX0214_" + button + "_Click"));
        // The wait cursor is back to the default even though the handler failed.
        QVERIFY(!ui().waitCursor);
        // The start box keeps its text, so the failure does not rewrite the boxes.
        QCOMPARE(f.txtDateB->text(), dates.section(',', 0, 0));
    }

    // ---------------------------------------------------------------- month list, keypad, calendar

    void monthList_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        // The month's last day follows the calendar: February 2024 ends on the 29th.
        QTest::newRow("February of a leap year") << QDate(2024, 3, 2) << 1 << "2024/02/01"
                                                 << "2024/02/29";
        // The year comes from the clock, so December chosen on 2025-01-01 gives December 2025, not
        // the past December.
        QTest::newRow("December in January") << QDate(2025, 1, 1) << 11 << "2025/12/01"
                                             << "2025/12/31";
        QTest::newRow("January") << QDate(2025, 1, 1) << 0 << "2025/01/01"
                                 << "2025/01/31";
    }
    // The chosen month's first and last day, as "YYYY/MM/DD" also under Taiwan years; the number
    // boxes are emptied.
    void monthList() {
        QFETCH(QDate, today);
        QFETCH(int, item);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // The clock supplies "today", whose year fixes the chosen month.
        ui().clock = QDateTime(today, QTime(9, 0));
        // Taiwan years are in force, yet the period boxes must get four-digit years.
        basBase::gsCalendar = "CC/MM/DD";
        RecordingForm f;
        f.Form_Load();
        f.txtInvNoB->setText("AB12345678");
        f.txtInvNoE->setText("AB12345699");
        // setCurrentIndex emits no activated signal, so the test emits it as a user choice would.
        f.cboMonth->setCurrentIndex(item);
        emit f.cboMonth->activated(item);
        QCOMPARE(f.txtDateB->text(), first);
        QCOMPARE(f.txtDateE->text(), last);
        // Choosing a month empties both invoice-number boxes.
        QCOMPARE(f.txtInvNoB->text(), "");
        QCOMPARE(f.txtInvNoE->text(), "");
        // no month chosen: nothing changes
        f.cboMonth->setCurrentIndex(-1);
        f.txtInvNoB->setText("AB1");
        // With no item chosen, index -1, the handler is called directly and must leave the boxes
        // alone.
        f.cboMonth_Click();
        QCOMPARE(f.txtInvNoB->text(), "AB1");
    }

    // A double-click on a number box opens the keypad: a confirmed entry gives its first 10
    // characters, a cancelled one leaves the box as it was.
    void keypad_data() {
        QTest::addColumn<QString>("box");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("after");
        // The first ten characters of "AB12345678XY" are "AB12345678". txtInvNo boxes are on page
        // 2, and the others on page 3.
        QTest::newRow("start of range") << "txtInvNoB" << true << "AB12345678";
        QTest::newRow("end of blanks") << "txtUnUseNoE" << true << "AB12345678";
        QTest::newRow("cancelled") << "txtInvNoE" << false << "old";
    }
    void keypad() {
        QFETCH(QString, box);
        QFETCH(bool, confirm);
        QFETCH(QString, after);
        RecordingForm& f = shownForm();
        // The box is found by object name, and its page is made current so that the double-click
        // reaches it.
        auto* e = f.findChild<QLineEdit*>(box);
        e->setText("old");
        f.tabPage->setCurrTab(box.startsWith("txtInvNo") ? 2 : 3);
        // The keypad is one shared instance. The handler below runs once it is shown, because the
        // double-click blocks until it closes.
        dialogs::frmANumKey& k = dialogs::frmANumKey::instance();
        QString preset;
        dlgtest::whenShown(&k, [&] {
            // The keypad's display is recorded on opening. It must be empty, not the box's "old"
            // text.
            preset = k.txtDisp->text();
            k.txtDisp->setText("AB12345678XY");
            (confirm ? k.cmdEnter : k.cmdExit)->click();
        });
        QTest::mouseDClick(e, Qt::LeftButton);
        // drain lets the dialog's handler and the box update finish before the checks.
        dlgtest::drain();
        QCOMPARE(preset, "");
        QCOMPARE(e->text(), after);
    }

    // A double-click on a date box opens the calendar: a picked day goes in in the display format.
    void calendar_data() {
        QTest::addColumn<QString>("calendar");
        QTest::addColumn<QString>("after");
        // The picked day 2024-03-05 is written in the display calendar: 113/03/05 under Taiwan
        // years, since 2024 - 1911 = 113.
        QTest::newRow("YYYY/MM/DD") << "YYYY/MM/DD"
                                    << "2024/03/05";
        QTest::newRow("CC/MM/DD") << "CC/MM/DD"
                                  << "113/03/05";
    }
    void calendar() {
        QFETCH(QString, calendar);
        QFETCH(QString, after);
        basBase::gsCalendar = calendar;
        RecordingForm& f = shownForm();
        // The period boxes are on page 1, which must be current for the double-click.
        f.tabPage->setCurrTab(1);
        dialogs::frmFgDate& cal = dialogs::frmFgDate::instance();
        dlgtest::whenShown(&cal, [&] {
            // The calendar is moved to March 2024 so that the cell clicked next is a known day.
            cal.DoCalendar(QDate(2024, 3, 1));
            dlgtest::clickCell(cal.fgCal, 2, 2);  // the 5th
        });
        QTest::mouseDClick(f.txtDateE, Qt::LeftButton);
        dlgtest::drain();
        QCOMPARE(f.txtDateE->text(), after);
        // closed without a pick: unchanged
        dlgtest::whenShown(&cal, [&] { cal.cmdExit->click(); });
        QTest::mouseDClick(f.txtDateE, Qt::LeftButton);
        dlgtest::drain();
        QCOMPARE(f.txtDateE->text(), after);
    }

    // ---------------------------------------------------------------- options

    // A click keeps the tick under HX6\IP as "Y" or ""; the next load reads it back.
    void options() {
        RecordingForm& f = shownForm();
        // Each box is paired with the page it sits on, so it is visible to a real click.
        const std::pair<QCheckBox*, int> boxes[] = {
            {f.chkNoPageBreak, 0}, {f.chkInv3Lmonth, 2}, {f.chkWithCheckNo, 3}};
        for (const auto& [box, page] : boxes) {
            f.tabPage->setCurrTab(page);
            QTest::mouseClick(box, Qt::LeftButton);
            // The default "none" tells a missing key apart from a stored empty value. A first
            // click on an unticked box stores "Y".
            QCOMPARE(SettingsStore::get("HX6", "IP", box->objectName(), "none"), "Y");
        }
        f.tabPage->setCurrTab(3);
        // A second click unticks the box and stores "".
        QTest::mouseClick(f.chkWithCheckNo, Qt::LeftButton);
        QCOMPARE(SettingsStore::get("HX6", "IP", "chkWithCheckNo", "none"), "");
        // chkNoPageNo is hidden, so a mouse click cannot reach it. click() still toggles it, and
        // its handler stores the value.
        f.chkNoPageNo->click();  // hidden, kept all the same
        QCOMPARE(SettingsStore::get("HX6", "IP", "chkNoPageNo", "none"), "Y");

        // A second form loads from the same settings store and must show the ticks saved above.
        RecordingForm next;
        next.Form_Load();
        QVERIFY(next.chkNoPageBreak->isChecked());
        QVERIFY(next.chkInv3Lmonth->isChecked());
        QVERIFY(!next.chkWithCheckNo->isChecked());
        QVERIFY(next.chkNoPageNo->isChecked());
    }

    // ---------------------------------------------------------------- pictures

    void pictures() {
        // The test is skipped unless HX_SHOTS names a folder. testsupport::ShotsWanted reports
        // whether it does.
        if (!testsupport::ShotsWanted()) QSKIP("pictures are made only with HX_SHOTS set");
        // These settings show the card-type and KTV buttons, and the register id fills txtPOSID,
        // so the pictures show the optional controls.
        fdHX6::settings().gvUseCardType = "Y";
        fdHX6::settings().gvKTVMode = "Y";
        fdHX6::settings().gsPOSID = "WS01";
        RecordingForm& f = shownForm();
        f.tabPage->setCurrTab(0);
        f.txtOpDate->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), f.txtOpDate);
        // 20240230 is no such day. The click on cmdPrint is refused and leaves its message on the
        // status panel for the first picture.
        f.txtOpDate->setText("20240230");
        QTest::mouseClick(f.cmdPrint, Qt::LeftButton);  // refused, with its message
        for (int i = 0; i < 4; ++i) {
            f.tabPage->setCurrTab(i);
            // Event passes let the new page paint before it is grabbed.
            for (int k = 0; k < 5; ++k) QCoreApplication::processEvents();
            // Each page is saved as fmHX0214-page0.png to page3.png in the shots folder, and a
            // failed save fails the test.
            QVERIFY(f.grab().save(testsupport::ShotFile(QString("fmHX0214-page%1.png").arg(i))));
        }
    }
};

// Runs each private slot of the class as a test, with init() before it and cleanup() after it, and
// the data functions feeding their rows.
QTEST_MAIN(tst_fmHX0214)
#include "tst_fmHX0214.moc"
