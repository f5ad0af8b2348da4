// fmHX0214: the frame (heading, four pages, status bar), the load and set-up, the exit, and the
// buttons that only hand over to a report.
#include "invoice_reports/fmHX0214.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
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
    e->setFixedWidth(twipsToPx(widthTwips));
    return e;
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

QCheckBox* optionBox(QWidget* parent, const QString& name, const QString& caption) {
    return named(new QCheckBox(caption, parent), name);
}

// Today in the display format.
QString today() {
    return basBase::DBDateDisp(ui().now());
}

// The program's version as its three numbers.
std::array<int, 3> versionNumbers() {
    std::array<int, 3> v{0, 0, 0};
    const QStringList parts = QCoreApplication::applicationVersion().split('.');
    for (int i = 0; i < 3 && i < parts.size(); ++i) v[static_cast<size_t>(i)] = parts[i].toInt();
    return v;
}

}  // namespace

// ---------------------------------------------------------------- the set-up as a plan

InitFormPlan PlanInitForm(const InitFormInput& in) {
    InitFormPlan p;
    // 1. the entertainment-tax daily list takes the place of the A4 list for "RP420A" only
    p.showInvListA = in.invPrintType == QLatin1String("RP420A");
    p.showPrint = !p.showInvListA;
    // 2. the option boxes
    const auto on = [](const QString& v) { return v == QLatin1String("Y"); };
    p.tickInv3Lmonth = on(in.chkInv3Lmonth);
    p.tickNoPageBreak = on(in.chkNoPageBreak);
    p.tickNoPageNo = on(in.chkNoPageNo);
    p.tickWithCheckNo = on(in.chkWithCheckNo);
    // 3. card types
    p.showCardTypeSum = p.showByPOSID = on(in.useCardType);
    // 4. reports by register
    const QString byPOSID = in.shiftReportByPOSID ? in.shiftReportByPOSID->toUpper() : QStringLiteral("N");
    p.showPOSID = byPOSID == QLatin1String("Y");
    if (p.showPOSID) p.posText = in.posID;
    // 5. the KTV export
    p.showKTVSaveCSV = on(in.ktvMode);
    // 6. the heading's business date
    p.headDate = QStringLiteral("營業日:") + in.opDate;
    // 7. the day before the operating date
    if (const auto d = basBase::ReadDate(in.opDate))
        p.defaultDate = basBase::DBDateDisp(QDateTime(d->date().addDays(-1), QTime(0, 0)));
    return p;
}

// ---------------------------------------------------------------- frame

fmHX0214& fmHX0214::instance() {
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
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(platform::FontMap::font(QStringLiteral("細明體"), 11.25, false));
    resize(twipsToPx(9390), twipsToPx(6930));
    buildFrame();

    // Every control but the status bar's validates the date box that the focus leaves.
    m_validation = new platform::FocusValidation(this);
    m_validation->checksOnLeave = [this](QWidget* box) { return isDateBox(box); };
    m_validation->causesValidation = [this](QWidget* control) {
        return control != cmdExit && !elaSBar->isAncestorOf(control);
    };
    m_validation->validate = [this](QWidget* box) { return validateDateBox(box); };

    InitInputs();
    InitDailyReports();
    InitPeriodReports();
    InitRangeReports();
}

fmHX0214::~fmHX0214() = default;

void fmHX0214::buildFrame() {
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    elaHead = named(new QWidget(this), "elaHead");
    elaHead->setFixedHeight(twipsToPx(495));
    auto* h = new QHBoxLayout(elaHead);
    h->setContentsMargins(8, 0, 8, 0);
    const char* headText[] = {"HX0214", "發票明細表", "2000/00/00"};
    for (int i = 0; i < 3; ++i)
        lblHead[static_cast<size_t>(i)] =
            named(new QLabel(QString::fromUtf8(headText[i]), elaHead), QString("lblHead(%1)").arg(i));
    lblHead[1]->setFont(platform::FontMap::font(QStringLiteral("細明體"), 18, false));
    lblHead[1]->setAlignment(Qt::AlignCenter);
    lblHead[2]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblHead[2]->setMinimumWidth(twipsToPx(2400));
    h->addWidget(lblHead[0]);
    h->addWidget(lblHead[1], 1);
    h->addWidget(lblHead[2]);
    v->addWidget(elaHead);

    tabPage = named(new platform::TabStrip(this), "tabPage");
    tabPage->addPage(buildDailyPage(), QStringLiteral("單日明細表"));
    tabPage->addPage(buildPeriodPage(), QStringLiteral("月份明細表"));
    tabPage->addPage(buildRangePage(), QStringLiteral("三聯式報表"));
    tabPage->addPage(buildSettingsPage(), QStringLiteral("其它設定"));
    connect(tabPage, &platform::TabStrip::Switch, this, [this](int, int newTab, int&) { tabPage_Switch(newTab); });
    v->addWidget(tabPage, 1);

    elaSBar = named(new QWidget(this), "elaSBar");
    elaSBar->setFixedHeight(twipsToPx(555));
    auto* sb = new QHBoxLayout(elaSBar);
    sb->setContentsMargins(2, 2, 2, 2);
    lblMode = named(new QLabel(QStringLiteral("作業模式"), elaSBar), "lblMode");
    lblMode->setMinimumWidth(twipsToPx(1200));
    elaMsg = named(new platform::StatusPanel(elaSBar), "elaMsg");
    lblStatus = named(new QLabel(QStringLiteral("連線狀態"), elaSBar), "lblStatus");
    lblStatus->setMinimumWidth(twipsToPx(1200));
    cmdExit = named(new QPushButton(QStringLiteral("&Z結束"), elaSBar), "cmdExit");
    sb->addWidget(lblMode);
    sb->addWidget(elaMsg, 1);
    sb->addWidget(lblStatus);
    sb->addWidget(cmdExit);
    v->addWidget(elaSBar);

    connect(elaMsg, &platform::StatusPanel::Click, this, [this] { elaMsg_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    connect(cmdPrintInv, &QPushButton::clicked, this, [this] { cmdPrintInv_Click(); });
    connect(InvListDetail, &QPushButton::clicked, this, [this] { InvListDetail_Click(); });
}

QWidget* fmHX0214::buildDailyPage() {
    QWidget* p = elapage[0] = named(new QWidget, "elapage(0)");
    auto* g = new QGridLayout(p);
    g->setContentsMargins(twipsToPx(300), twipsToPx(300), twipsToPx(300), twipsToPx(200));
    g->setHorizontalSpacing(twipsToPx(150));
    g->setVerticalSpacing(twipsToPx(200));

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(label(p, QStringLiteral("營業日期:")));
    txtOpDate = inputBox(p, "txtOpDate", 2100);
    txtOpDate->setFont(platform::FontMap::font(QStringLiteral("新細明體"), 14.25, false));
    dateRow->addWidget(txtOpDate);
    dateRow->addSpacing(twipsToPx(300));
    chkNoPageBreak = optionBox(p, "chkNoPageBreak", QStringLiteral("不跳頁"));
    chkNoPageNo = optionBox(p, "chkNoPageNo", QStringLiteral("不列印頁次"));
    chkNoPageNo->hide();
    dateRow->addWidget(chkNoPageBreak);
    dateRow->addWidget(chkNoPageNo);
    dateRow->addStretch(1);
    g->addLayout(dateRow, 0, 0, 1, 3);

    // The A4 list and the entertainment-tax list share one place: the set-up shows one of them.
    auto* a4 = new QVBoxLayout;
    cmdPrint = reportButton(p, "cmdPrint", QStringLiteral("發票日報表 (A4)"));
    cmdInvListA = reportButton(p, "cmdInvListA", QStringLiteral("發票日報表(娛樂稅)"));
    a4->addWidget(cmdPrint);
    a4->addWidget(cmdInvListA);
    g->addLayout(a4, 1, 0);
    cmdPrintInv = reportButton(p, "cmdPrintInv", QStringLiteral("發票日報表(信用卡)"));
    g->addWidget(cmdPrintInv, 2, 0);
    cmdPrintTM = reportButton(p, "cmdPrintTM", QStringLiteral("彙總表 (TM88列印)"));
    g->addWidget(cmdPrintTM, 1, 1);
    cmdPrintTM_S = reportButton(p, "cmdPrintTM_S", QStringLiteral("TM88簡式彙總"));
    g->addWidget(cmdPrintTM_S, 2, 1);
    cmdQryInvNo = reportButton(p, "cmdQryInvNo", QStringLiteral("發票號碼速查"));
    g->addWidget(cmdQryInvNo, 1, 2);
    cmdKTVSaveCSV = reportButton(p, "cmdKTVSaveCSV", QStringLiteral("存文字檔"));
    g->addWidget(cmdKTVSaveCSV, 2, 2);
    g->setRowStretch(3, 1);

    fglist = named(new platform::Grid(p), "fglist");
    fglist->setFixedRows(1);
    fglist->setFixedCols(0);
    fglist->hide();
    return p;
}

QWidget* fmHX0214::buildPeriodPage() {
    QWidget* p = elapage[1] = named(new QWidget, "elapage(1)");
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(twipsToPx(300), twipsToPx(250), twipsToPx(300), twipsToPx(200));
    v->setSpacing(twipsToPx(150));

    auto* monthRow = new QHBoxLayout;
    monthRow->addWidget(label(p, QStringLiteral("選擇月份:")));
    cboMonth = named(new QComboBox(p), "cboMonth");
    cboMonth->setMinimumWidth(twipsToPx(1500));
    monthRow->addWidget(cboMonth);
    monthRow->addStretch(1);
    v->addLayout(monthRow);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(label(p, QStringLiteral("統計日期:")));
    txtDateB = inputBox(p, "txtDateB", 1700);
    txtDateB->setText(QStringLiteral("89/12/12"));
    txtDateE = inputBox(p, "txtDateE", 1700);
    txtDateE->setText(QStringLiteral("89/12/12"));
    dateRow->addWidget(txtDateB);
    dateRow->addWidget(label(p, QStringLiteral("-至-")));
    dateRow->addWidget(txtDateE);
    dateRow->addStretch(1);
    v->addLayout(dateRow);

    auto* posRow = new QHBoxLayout;
    lblPOSID = named(label(p, QStringLiteral("工作站POSID:")), "lblPOSID");
    txtPOSID = named(new QLineEdit(QStringLiteral("WS01"), p), "txtPOSID");
    txtPOSID->setFixedWidth(twipsToPx(1200));
    chkByPOSID = optionBox(p, "chkByPOSID", QStringLiteral("指定工作站POSID列印"));
    posRow->addWidget(lblPOSID);
    posRow->addWidget(txtPOSID);
    posRow->addSpacing(twipsToPx(300));
    posRow->addWidget(chkByPOSID);
    posRow->addStretch(1);
    v->addLayout(posRow);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(twipsToPx(120));
    g->setVerticalSpacing(twipsToPx(120));
    InvListDetail = reportButton(p, "InvListDetail", QStringLiteral("期間發票明細表(50筆一頁)"));
    cmdMonthList = reportButton(p, "cmdMonthList", QStringLiteral("    列印      月發票明細表"));
    cmdMonthRpt = reportButton(p, "cmdMonthRpt", QStringLiteral("月發票明細表(申報用)"));
    cmdMonthRpt2 = reportButton(p, "cmdMonthRpt2", QStringLiteral("月發票明細表(娛樂稅)"));
    cmdTM88MonthRpt = reportButton(p, "cmdTM88MonthRpt", QStringLiteral("月發票明細表(TM88格式)"));
    cmdVoidList = reportButton(p, "cmdVoidList", QStringLiteral("作廢明細表 (TM88格式)"));
    cmdSumList3 = reportButton(p, "cmdSumList3", QStringLiteral("三聯式 發票彙總表"));
    cmdInvCheck = reportButton(p, "cmdInvCheck", QStringLiteral("帳單發票差異檢查表(2D)"));
    cmdCardTypeSum = reportButton(p, "cmdCardTypeSum", QStringLiteral("卡別統計表"));
    const std::array<QPushButton*, 9> buttons{InvListDetail, cmdMonthList,    cmdMonthRpt,
                                              cmdMonthRpt2,  cmdTM88MonthRpt, cmdVoidList,
                                              cmdSumList3,   cmdInvCheck,     cmdCardTypeSum};
    for (size_t i = 0; i < buttons.size(); ++i) g->addWidget(buttons[i], static_cast<int>(i / 3), static_cast<int>(i % 3));
    v->addLayout(g);
    v->addStretch(1);
    return p;
}

QWidget* fmHX0214::buildRangePage() {
    QWidget* p = vsElastic1 = named(new QWidget, "vsElastic1");
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(twipsToPx(300), twipsToPx(300), twipsToPx(300), twipsToPx(200));
    v->setSpacing(twipsToPx(200));

    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(label(p, QStringLiteral("統計發票號碼:")));
    txtInvNoB = inputBox(p, "txtInvNoB", 1900);
    txtInvNoE = inputBox(p, "txtInvNoE", 1900);
    rangeRow->addWidget(txtInvNoB);
    rangeRow->addWidget(label(p, QStringLiteral("-至-")));
    rangeRow->addWidget(txtInvNoE);
    rangeRow->addSpacing(twipsToPx(200));
    chkInv3Lmonth = optionBox(p, "chkInv3Lmonth", QStringLiteral("舊格式"));
    rangeRow->addWidget(chkInv3Lmonth);
    rangeRow->addStretch(1);
    v->addLayout(rangeRow);

    auto* g = new QGridLayout;
    g->setHorizontalSpacing(twipsToPx(120));
    g->setVerticalSpacing(twipsToPx(120));
    cmdNextBatch = reportButton(p, "cmdNextBatch", QStringLiteral("下一卷號碼"));
    cmdSumInv = reportButton(p, "cmdSumInv", QStringLiteral("三聯式發票明細表(TM88列印)"));
    cmdSumInv2 = reportButton(p, "cmdSumInv2", QStringLiteral("三聯式發票彙總表(TM88列印)"));
    cmdSumInv3 = reportButton(p, "cmdSumInv3", QStringLiteral("三聯式明細表(TM88列印50筆)"));
    cmdSumInv4 = reportButton(p, "cmdSumInv4", QStringLiteral("三聯式明細表  (A4列印50筆)"));
    g->addWidget(cmdNextBatch, 0, 0);
    g->addWidget(cmdSumInv, 1, 0);
    g->addWidget(cmdSumInv2, 1, 1);
    g->addWidget(cmdSumInv3, 2, 0);
    g->addWidget(cmdSumInv4, 2, 1);
    v->addLayout(g);
    v->addStretch(1);
    return p;
}

QWidget* fmHX0214::buildSettingsPage() {
    QWidget* p = vsElastic2 = named(new QWidget, "vsElastic2");
    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(twipsToPx(300), twipsToPx(300), twipsToPx(300), twipsToPx(200));
    v->setSpacing(twipsToPx(200));

    auto* rangeRow = new QHBoxLayout;
    rangeRow->addWidget(label(p, QStringLiteral("空白發票號碼:")));
    txtUnUseNoB = inputBox(p, "txtUnUseNoB", 1900);
    txtUnUseNoE = inputBox(p, "txtUnUseNoE", 1900);
    rangeRow->addWidget(txtUnUseNoB);
    rangeRow->addWidget(label(p, QStringLiteral("-至-")));
    rangeRow->addWidget(txtUnUseNoE);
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
        const QFileInfo self(QCoreApplication::applicationFilePath());
        if (self.isFile())
            lblHead[0]->setToolTip(QStringLiteral("檔案日期:") +
                                   self.lastModified().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
        const auto ver = versionNumbers();
        lblHead[1]->setToolTip(QString("V%1.%2.%3").arg(ver[0]).arg(ver[1]).arg(ver[2]));
        lblHead[2]->setText(today());
        lblStatus->setText(basBase::gsUserID);
        // The data source's name only: the connection text may hold the database password.
        lblStatus->setToolTip(basADODB::gCNT.DataSource());
        lblMode->clear();
        elaMsg->setCaption(QString("V%1%2版").arg(ver[0]).arg(ver[1]));
        KeyPreview = true;
        ui().doEvents();
        InitForm();
    });
}

void fmHX0214::InitForm() {
    basBase::Guard("InitForm", [&] {
        using platform::SettingsStore;
        InitFormInput in;
        const auto option = [](const char* name) { return SettingsStore::get("HX6", "IP", name); };
        in.invPrintType = option("InvPrintType");
        in.chkInv3Lmonth = option("chkInv3Lmonth");
        in.chkNoPageBreak = option("chkNoPageBreak");
        in.chkNoPageNo = option("chkNoPageNo");
        in.chkWithCheckNo = option("chkWithCheckNo");
        in.useCardType = fdHX6::gvUseCardType.toString();
        in.ktvMode = fdHX6::gvKTVMode.toString();
        QString byPOSID;
        if (basADODB::getParamValue(QStringLiteral("ShiftReportByPOSID"), byPOSID)) in.shiftReportByPOSID = byPOSID;
        in.posID = fdHX6::gsPOSID;
        in.opDate = fdHX6::gsOPDate;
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
        if (!plan.defaultDate) throw RunError(13, QStringLiteral("Type mismatch"));
        txtOpDate->setText(*plan.defaultDate);
        txtDateB->setText(*plan.defaultDate);
        txtDateE->setText(txtDateB->text());
        cboMonth->clear();
        for (int m = 1; m <= 12; ++m) cboMonth->addItem(QString::number(m) + QStringLiteral("月份"));
        cboMonth->setCurrentIndex(-1);  // no month is chosen until the user picks one
        tabPage->setCurrTab(kDailyPage);
    });
}

// ---------------------------------------------------------------- closing

bool fmHX0214::Form_QueryUnload() {
    elaMsg->setCaption(QString());
    if (!cmdExit->isEnabled()) return false;
    cmdExit_Click();
    return true;
}

void fmHX0214::closeEvent(QCloseEvent* e) {
    if (Form_QueryUnload())
        e->ignore();
    else
        e->accept();
}

void fmHX0214::cmdExit_Click() {
    basBase::GuardSilent("fmHX0214_cmdExit_Click", [&] {
        elaMsg->setCaption(QString());
        const int answer = ui().msgBox(QStringLiteral("確定要離開嗎?"), platform::vbYesNo | platform::vbInformation,
                                       basBase::gsAppTitle);
        if (answer == platform::vbYes) ui().quit(0);
    });
}

void fmHX0214::elaMsg_Click() {
    elaMsg->setCaption(QString());
}

// Choosing a page needs nothing of the form.
void fmHX0214::tabPage_Switch(int) {}

// ---------------------------------------------------------------- buttons that hand over to a report

void fmHX0214::cmdPrint_Click() {
    basBase::Guard("fmHX0307_cmdPrint_Click", [&] {
        const QString d = basBase::DBDateSave(txtOpDate->text());
        if (d.isEmpty()) {
            basBase::gvMsg = QStringLiteral("請選擇營業日期");
            basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
            return;
        }
        ui().setWaitCursor(true);
        if (fdHX6::IsOn(fdHX6::gvKTVMode))
            PrintKTVdetail(d);
        else
            PrintINVDetail(d);
    });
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
