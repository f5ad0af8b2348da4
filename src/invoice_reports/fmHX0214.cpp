// fmHX0214: the frame (heading, four pages, status bar), the load and set-up, the exit, and the
// buttons that only hand over to a report.
#include "invoice_reports/fmHX0214.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "console/FormFrame.h"
#include "platform/FocusValidation.h"
#include "platform/FontMap.h"
#include "platform/Grid.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

using platform::twipsToPx;
using platform::ui;

namespace invoice_reports {

namespace {

const QColor kButtonFace(192, 192, 192);
const QColor kBoxBack(128, 255, 255);

// Names the widget and returns the same pointer, so that creating and naming fit into one
// assignment.
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// A report button: grey face, at least the height the form gives its buttons.
QPushButton* reportButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = named(new QPushButton(caption, parent), name);
    QPalette pal = b->palette();
    pal.setColor(QPalette::Button, kButtonFace);
    b->setPalette(pal);
    b->setMinimumHeight(twipsToPx(615));
    return b;
}

// A date or number box: light cyan, text to the right.
QLineEdit* inputBox(QWidget* parent, const QString& name, int widthTwips) {
    auto* e = named(new QLineEdit(parent), name);
    QPalette pal = e->palette();
    pal.setColor(QPalette::Base, kBoxBack);
    e->setPalette(pal);
    e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Widths are given in twips and converted to pixels, like every other size on this form.
    e->setFixedWidth(twipsToPx(widthTwips));
    return e;
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

QCheckBox* optionBox(QWidget* parent, const QString& name, const QString& caption) {
    return named(new QCheckBox(caption, parent), name);
}

// A page's column of rows, from the page's top-left corner.
QVBoxLayout* pageColumn(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    v->setContentsMargins(twipsToPx(300), twipsToPx(250), twipsToPx(300), twipsToPx(200));
    v->setSpacing(twipsToPx(150));
    return v;
}

// A caption and two boxes, "-至-" between them.
QHBoxLayout* fromToRow(QWidget* page, const QString& caption, QLineEdit* from, QLineEdit* to) {
    auto* row = new QHBoxLayout;
    row->addWidget(label(page, caption));
    row->addWidget(from);
    row->addWidget(label(page, QStringLiteral("-至-")));
    row->addWidget(to);
    return row;
}

// Report buttons in rows of a given length.
QGridLayout* buttonGrid(std::initializer_list<QPushButton*> buttons, int perRow) {
    auto* g = new QGridLayout;
    g->setHorizontalSpacing(twipsToPx(120));
    g->setVerticalSpacing(twipsToPx(120));
    int i = 0;
    for (QPushButton* b : buttons) {
        if (b) g->addWidget(b, i / perRow, i % perRow);
        ++i;
    }
    return g;
}

// Today in the display format.
QString today() {
    return basBase::DBDateDisp(ui().now());
}

}  // namespace

// ---------------------------------------------------------------- the set-up as a plan

InitFormPlan PlanInitForm(const InitFormInput& in) {
    // Turns the stored settings into what InitForm shows and ticks, without touching any widget,
    // so the decisions can be checked apart from the form.
    InitFormPlan p;
    // The entertainment-tax daily list takes the place of the A4 list for "RP420A" only.
    p.showInvListA = in.invPrintType == QLatin1String("RP420A");
    // cmdPrint and cmdInvListA share one grid cell, and this makes exactly one of them visible.
    p.showPrint = !p.showInvListA;
    // The option boxes.
    const auto on = [](const QString& v) { return v == QLatin1String("Y"); };
    p.tickInv3Lmonth = on(in.chkInv3Lmonth);
    p.tickNoPageBreak = on(in.chkNoPageBreak);
    p.tickNoPageNo = on(in.chkNoPageNo);
    p.tickWithCheckNo = on(in.chkWithCheckNo);
    // Card types.
    p.showCardTypeSum = p.showByPOSID = on(in.useCardType);
    // Reports by register.
    const QString byPOSID = in.shiftReportByPOSID ? in.shiftReportByPOSID->toUpper() : QStringLiteral("N");
    p.showPOSID = byPOSID == QLatin1String("Y");
    if (p.showPOSID) p.posText = in.posID;
    // The KTV export.
    p.showKTVSaveCSV = on(in.ktvMode);
    // The heading's business date.
    p.headDate = QStringLiteral("營業日:") + in.opDate;
    // The day before the operating date.
    if (const auto d = basBase::ReadDate(in.opDate))
        p.defaultDate = basBase::DBDateDisp(QDateTime(d->date().addDays(-1), QTime(0, 0)));
    return p;
}

// ---------------------------------------------------------------- frame

fmHX0214& fmHX0214::instance() {
    // The form is built and loaded on the first call only. Later calls return the same form
    // without running Form_Load again.
    static fmHX0214* form = [] {
        auto* f = new fmHX0214;
        f->Form_Load();
        return f;
    }();
    return *form;
}

fmHX0214::fmHX0214(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("fmHX0214");
    setWindowTitle("fmHX0214");
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    // Closing this window on its own does not end the application; ending it goes through
    // cmdExit_Click and ui().quit.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(platform::FontMap::font(QStringLiteral("細明體"), 11.25, false));
    resize(twipsToPx(9390), twipsToPx(6930));
    buildFrame();

    // Every control but the status bar's validates the date box that the focus leaves.
    m_validation = new platform::FocusValidation(this);
    // Only the date boxes are checked when the focus leaves them. The exit button and the status
    // bar's controls are excluded, so the user can leave an invalid date box to exit.
    m_validation->checksOnLeave = [this](QWidget* box) { return isDateBox(box); };
    m_validation->causesValidation = [this](QWidget* control) {
        return control != cmdExit && !elaSBar->isAncestorOf(control);
    };
    m_validation->validate = [this](QWidget* box) { return validateDateBox(box); };

    // These run after buildFrame and the focus check are in place, once every control they use
    // exists.
    InitInputs();
    InitDailyReports();
    InitPeriodReports();
    InitTaxFormReports();
    InitPeriodTools();
    InitRangeReports();
    InitRegisterSummaries();
}

// The focus check goes first: the controls that the base class tears down later still move the
// focus, and the check's callbacks read this form.
fmHX0214::~fmHX0214() {
    delete m_validation;
}

void fmHX0214::buildFrame() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    const console::HeadPanel head =
        console::BuildHeadPanel(this, "HX0214", QStringLiteral("發票明細表"), "2000/00/00");
    elaHead = head.elaHead;
    lblHead = head.lblHead;
    lblHead[1]->setFont(platform::FontMap::font(QStringLiteral("細明體"), 18, false));
    v->addWidget(elaHead);

    tabPage = named(new platform::TabStrip(this), "tabPage");
    tabPage->addPage(buildDailyPage(), QStringLiteral("單日明細表"));
    tabPage->addPage(buildPeriodPage(), QStringLiteral("月份明細表"));
    tabPage->addPage(buildRangePage(), QStringLiteral("三聯式報表"));
    tabPage->addPage(buildSettingsPage(), QStringLiteral("其它設定"));
    // Only the new tab index is passed on; the other arguments of Switch are ignored.
    connect(tabPage, &platform::TabStrip::Switch, this,
            [this](int, int newTab, int&) { tabPage_Switch(newTab); });
    v->addWidget(tabPage, 1);

    // The status bar is taken over before elaSBar is added on the next line.
    console::TakeStatusBar(*this, console::BuildStatusBar(this, QStringLiteral("&Z結束")));
    v->addWidget(elaSBar);

    // These connections follow the page builders, which are what create cmdPrint, cmdPrintInv and
    // InvListDetail.
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrintInv, &QPushButton::clicked, this, [this] { cmdPrintInv_Click(); });
    connect(InvListDetail, &QPushButton::clicked, this, [this] { InvListDetail_Click(); });
}

QWidget* fmHX0214::buildDailyPage() {
    QWidget* p = elapage[0] = named(new QWidget, "elapage(0)");
    QVBoxLayout* v = pageColumn(p);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(label(p, QStringLiteral("營業日期:")));
    txtOpDate = inputBox(p, "txtOpDate", 2100);
    txtOpDate->setFont(platform::FontMap::font(QStringLiteral("新細明體"), 14.25, false));
    dateRow->addWidget(txtOpDate);
    dateRow->addSpacing(twipsToPx(300));
    chkNoPageBreak = optionBox(p, "chkNoPageBreak", QStringLiteral("不跳頁"));
    chkNoPageNo = optionBox(p, "chkNoPageNo", QStringLiteral("不列印頁次"));
    // The box is hidden, but InitForm still ticks it from the stored setting.
    chkNoPageNo->hide();
    dateRow->addWidget(chkNoPageBreak);
    dateRow->addWidget(chkNoPageNo);
    dateRow->addStretch(1);
    v->addLayout(dateRow);
    v->addSpacing(twipsToPx(100));

    cmdPrint = reportButton(p, "cmdPrint", QStringLiteral("發票日報表 (A4)"));
    cmdPrintTM = reportButton(p, "cmdPrintTM", QStringLiteral("彙總表 (TM88列印)"));
    cmdQryInvNo = reportButton(p, "cmdQryInvNo", QStringLiteral("發票號碼速查"));
    cmdPrintInv = reportButton(p, "cmdPrintInv", QStringLiteral("發票日報表(信用卡)"));
    cmdPrintTM_S = reportButton(p, "cmdPrintTM_S", QStringLiteral("TM88簡式彙總"));
    cmdKTVSaveCSV = reportButton(p, "cmdKTVSaveCSV", QStringLiteral("存文字檔"));
    QGridLayout* g =
        buttonGrid({cmdPrint, cmdPrintTM, cmdQryInvNo, cmdPrintInv, cmdPrintTM_S, cmdKTVSaveCSV}, 3);
    // The entertainment-tax list stands in the A4 list's place: the set-up shows one of them.
    cmdInvListA = reportButton(p, "cmdInvListA", QStringLiteral("發票日報表(娛樂稅)"));
    g->addWidget(cmdInvListA, 0, 0);
    v->addLayout(g);
    v->addStretch(1);

    fglist = named(new platform::Grid(p), "fglist");
    fglist->setFixedRows(1);
    fglist->setFixedCols(0);
    fglist->hide();
    return p;
}

QWidget* fmHX0214::buildPeriodPage() {
    QWidget* p = elapage[1] = named(new QWidget, "elapage(1)");
    QVBoxLayout* v = pageColumn(p);

    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(label(p, QStringLiteral("選擇月份:")));
    cboMonth = named(new QComboBox(p), "cboMonth");
    cboMonth->setMinimumWidth(twipsToPx(1500));
    monthRow->addWidget(cboMonth);
    monthRow->addStretch(1);
    v->addLayout(monthRow);

    txtDateB = inputBox(p, "txtDateB", 1700);
    // The texts set here are replaced by InitForm with the default date.
    txtDateB->setText(QStringLiteral("89/12/12"));
    txtDateE = inputBox(p, "txtDateE", 1700);
    txtDateE->setText(QStringLiteral("89/12/12"));
    QHBoxLayout* dateRow = fromToRow(p, QStringLiteral("統計日期:"), txtDateB, txtDateE);
    dateRow->addStretch(1);
    v->addLayout(dateRow);

    auto* posRow = new QHBoxLayout;
    lblPOSID = named(label(p, QStringLiteral("工作站POSID:")), "lblPOSID");
    // InitForm replaces the text with the register's POSID when reports by register are on, and
    // otherwise hides the box and its label.
    txtPOSID = named(new QLineEdit(QStringLiteral("WS01"), p), "txtPOSID");
    txtPOSID->setFixedWidth(twipsToPx(1200));
    chkByPOSID = optionBox(p, "chkByPOSID", QStringLiteral("指定工作站POSID列印"));
    posRow->addWidget(lblPOSID);
    posRow->addWidget(txtPOSID);
    posRow->addSpacing(twipsToPx(300));
    posRow->addWidget(chkByPOSID);
    posRow->addStretch(1);
    v->addLayout(posRow);

    InvListDetail = reportButton(p, "InvListDetail", QStringLiteral("期間發票明細表(50筆一頁)"));
    cmdMonthList = reportButton(p, "cmdMonthList", QStringLiteral("    列印      月發票明細表"));
    cmdMonthRpt = reportButton(p, "cmdMonthRpt", QStringLiteral("月發票明細表(申報用)"));
    cmdMonthRpt2 = reportButton(p, "cmdMonthRpt2", QStringLiteral("月發票明細表(娛樂稅)"));
    cmdTM88MonthRpt = reportButton(p, "cmdTM88MonthRpt", QStringLiteral("月發票明細表(TM88格式)"));
    cmdVoidList = reportButton(p, "cmdVoidList", QStringLiteral("作廢明細表 (TM88格式)"));
    cmdSumList3 = reportButton(p, "cmdSumList3", QStringLiteral("三聯式 發票彙總表"));
    cmdInvCheck = reportButton(p, "cmdInvCheck", QStringLiteral("帳單發票差異檢查表(2D)"));
    cmdCardTypeSum = reportButton(p, "cmdCardTypeSum", QStringLiteral("卡別統計表"));
    // Nine buttons, laid out in three rows of three.
    v->addLayout(buttonGrid({InvListDetail, cmdMonthList, cmdMonthRpt, cmdMonthRpt2, cmdTM88MonthRpt,
                             cmdVoidList, cmdSumList3, cmdInvCheck, cmdCardTypeSum},
                            3));
    v->addStretch(1);
    return p;
}

QWidget* fmHX0214::buildRangePage() {
    QWidget* p = vsElastic1 = named(new QWidget, "vsElastic1");
    QVBoxLayout* v = pageColumn(p);

    txtInvNoB = inputBox(p, "txtInvNoB", 1900);
    txtInvNoE = inputBox(p, "txtInvNoE", 1900);
    QHBoxLayout* rangeRow = fromToRow(p, QStringLiteral("統計發票號碼:"), txtInvNoB, txtInvNoE);
    rangeRow->addSpacing(twipsToPx(200));
    chkInv3Lmonth = optionBox(p, "chkInv3Lmonth", QStringLiteral("舊格式"));
    rangeRow->addWidget(chkInv3Lmonth);
    rangeRow->addStretch(1);
    v->addLayout(rangeRow);

    cmdNextBatch = reportButton(p, "cmdNextBatch", QStringLiteral("下一卷號碼"));
    cmdSumInv = reportButton(p, "cmdSumInv", QStringLiteral("三聯式發票明細表(TM88列印)"));
    cmdSumInv2 = reportButton(p, "cmdSumInv2", QStringLiteral("三聯式發票彙總表(TM88列印)"));
    cmdSumInv3 = reportButton(p, "cmdSumInv3", QStringLiteral("三聯式明細表(TM88列印50筆)"));
    cmdSumInv4 = reportButton(p, "cmdSumInv4", QStringLiteral("三聯式明細表  (A4列印50筆)"));
    v->addLayout(buttonGrid({cmdNextBatch, nullptr, cmdSumInv, cmdSumInv2, cmdSumInv3, cmdSumInv4}, 2));
    v->addStretch(1);
    return p;
}

QWidget* fmHX0214::buildSettingsPage() {
    QWidget* p = vsElastic2 = named(new QWidget, "vsElastic2");
    QVBoxLayout* v = pageColumn(p);

    txtUnUseNoB = inputBox(p, "txtUnUseNoB", 1900);
    txtUnUseNoE = inputBox(p, "txtUnUseNoE", 1900);
    QHBoxLayout* rangeRow = fromToRow(p, QStringLiteral("空白發票號碼:"), txtUnUseNoB, txtUnUseNoE);
    rangeRow->addStretch(1);
    v->addLayout(rangeRow);
    chkWithCheckNo = optionBox(p, "chkWithCheckNo", QStringLiteral("列印單號"));
    v->addWidget(chkWithCheckNo, 0, Qt::AlignLeft);
    v->addStretch(1);
    return p;
}

// ---------------------------------------------------------------- load and set-up

void fmHX0214::Form_Load() {
    basBase::Guard("Form_Load", [&] {
        // The tooltip is set only when a file date is known.
        if (const QString fileDate = console::ProgramFileDateTip(); !fileDate.isEmpty())
            lblHead[0]->setToolTip(fileDate);
        lblHead[1]->setToolTip(console::VersionTip());
        lblHead[2]->setText(today());
        lblStatus->setText(basBase::gsUserID);
        // The data source's name only: the connection text may hold the database password.
        lblStatus->setToolTip(basADODB::gCNT.DataSource());
        lblMode->clear();
        elaMsg->setCaption(console::VersionCaption());
        KeyPreview = true;
        // Lets pending events run, so the heading is drawn before InitForm reads the settings.
        ui().doEvents();
        InitForm();
    });
}

void fmHX0214::InitForm() {
    basBase::Guard("InitForm", [&] {
        using platform::SettingsStore;
        InitFormInput in;
        // Every option box's setting is read from the HX6 / IP store by name.
        const auto option = [](const char* name) { return SettingsStore::get("HX6", "IP", name); };
        in.invPrintType = option("InvPrintType");
        in.chkInv3Lmonth = option("chkInv3Lmonth");
        in.chkNoPageBreak = option("chkNoPageBreak");
        in.chkNoPageNo = option("chkNoPageNo");
        in.chkWithCheckNo = option("chkWithCheckNo");
        in.useCardType = fdHX6::settings().gvUseCardType.toString();
        in.ktvMode = fdHX6::settings().gvKTVMode.toString();
        QString byPOSID;
        // When the parameter cannot be read, shiftReportByPOSID stays unset and the plan treats it
        // as "N".
        if (basADODB::getParamValue(QStringLiteral("ShiftReportByPOSID"), byPOSID))
            in.shiftReportByPOSID = byPOSID;
        in.posID = fdHX6::settings().gsPOSID;
        in.opDate = fdHX6::settings().gsOPDate;
        const InitFormPlan plan = PlanInitForm(in);

        cmdInvListA->setVisible(plan.showInvListA);
        cmdPrint->setVisible(plan.showPrint);
        chkInv3Lmonth->setChecked(plan.tickInv3Lmonth);
        chkNoPageBreak->setChecked(plan.tickNoPageBreak);
        chkNoPageNo->setChecked(plan.tickNoPageNo);
        chkWithCheckNo->setChecked(plan.tickWithCheckNo);
        cmdCardTypeSum->setVisible(plan.showCardTypeSum);
        chkByPOSID->setVisible(plan.showByPOSID);
        if (plan.showPOSID) {
            txtPOSID->setText(plan.posText);
        } else {
            lblPOSID->hide();
            txtPOSID->hide();
        }
        cmdKTVSaveCSV->setVisible(plan.showKTVSaveCSV);
        lblHead[2]->setText(plan.headDate);
        // An unreadable operating date raises a type mismatch here. The controls above have
        // already been set, but the date boxes, the month list and the starting tab keep their
        // built values.
        if (!plan.defaultDate) throw RunError(13, QStringLiteral("Type mismatch"));
        txtOpDate->setText(*plan.defaultDate);
        txtDateB->setText(*plan.defaultDate);
        // The end date starts equal to the start date, so the default period is the one day before
        // the operating date.
        txtDateE->setText(txtDateB->text());
        cboMonth->clear();
        // The items are "1月份" to "12月份" at indexes 0 to 11.
        for (int m = 1; m <= 12; ++m) cboMonth->addItem(QString::number(m) + QStringLiteral("月份"));
        cboMonth->setCurrentIndex(-1);  // no month is chosen until the user picks one
        tabPage->setCurrTab(kDailyPage);
    });
}

// ---------------------------------------------------------------- closing

bool fmHX0214::Form_QueryUnload() {
    // A true result cancels the close, as closeEvent shows, so closing the window goes through the
    // same path as the exit button.
    return console::CloseThroughExit(elaMsg, cmdExit, [this] { cmdExit_Click(); });
}

void fmHX0214::closeEvent(QCloseEvent* e) {
    e->setAccepted(!Form_QueryUnload());
}

void fmHX0214::cmdExit_Click() {
    basBase::GuardSilent("fmHX0214_cmdExit_Click", [&] {
        // The whole application ends with code 0, and only after the user confirms.
        if (console::ConfirmExit(elaMsg)) ui().quit(0);
    });
}

void fmHX0214::elaMsg_Click() {
    elaMsg->setCaption(QString());
}

// Choosing a page needs nothing of the form.
void fmHX0214::tabPage_Switch(int) {}

// ---------------------------------------------------------------- buttons that hand over to a report

std::optional<QString> fmHX0214::DailyBusinessDate() {
    // An empty result means the box gave no date the save form could use. The message is shown and
    // callers stop before any report runs.
    const QString d = basBase::DBDateSave(txtOpDate->text());
    if (!d.isEmpty()) return d;
    basBase::gvMsg = QStringLiteral("請選擇營業日期");
    basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
    return std::nullopt;
}

void fmHX0214::cmdPrint_Click() {
    basBase::Guard("fmHX0307_cmdPrint_Click", [&] {
        const std::optional<QString> d = DailyBusinessDate();
        if (!d) return;
        ui().setWaitCursor(true);
        // KTV mode prints its own detail list instead of the invoice detail for the same day.
        if (fdHX6::IsOn(fdHX6::settings().gvKTVMode))
            PrintKTVdetail(*d);
        else
            PrintINVDetail(*d);
    });
    // The cursor is reset after Guard returns, including after the early return for a missing
    // date.
    ui().setWaitCursor(false);
}

void fmHX0214::cmdPrintInv_Click() {
    basBase::Guard("fmHX0214_cmdPrintInv_Click", [&] {
        ui().setWaitCursor(true);
        PrintInvList(txtOpDate->text());
    });
    ui().setWaitCursor(false);
}

void fmHX0214::InvListDetail_Click() {
    basBase::Guard("fmHX0214_InvListDetail_Click", [&] {
        const QString b = basBase::DBDateSave(txtDateB->text());
        const QString e = basBase::DBDateSave(txtDateE->text());
        // The saved forms are compared as text. An empty end date with a start date given counts
        // as earlier and gets the message, while two empty dates go on to the report.
        if (e < b) {
            basBase::gvMsg = QStringLiteral("結束日期比開始日期大, 請檢查");
            basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
        } else {
            ui().setWaitCursor(true);
            PrintINVDetail(b, e);
        }
    });
    ui().setWaitCursor(false);
}

}  // namespace invoice_reports
