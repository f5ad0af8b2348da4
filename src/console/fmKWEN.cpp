// fmKWEN: the frame (header, tab strip, status bar, the pages' controls), the load, the set-up,
// the settings of the form, closing, the management lock and the link state indicators.
#include "console/fmKWEN.h"

#include <QGuiApplication>
#include <QScreen>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>

#include "base/Guard.h"
#include "base/NumText.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/FormFrame.h"
#include "console/StoreListFile.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN_services.h"
#include "platform/FontMap.h"
#include "platform/LiveVideo.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/VbKeys.h"
#include "platform/WholeFile.h"

using platform::Grid;
using platform::twipsToPx;
using platform::ui;

namespace {

const char* const kPageNames[] = {"SettingsPage",   "StoreStatusPage",  "BranchStatusPage", "BillsPage",
                                  "SeatingPage",    "MonthClosingPage", "InvoicePage",      "StockPage",
                                  "ProductionPage", "OperatorsPage",    "LiveMonitorPage",  "SparePage"};
const char* const kPageCaptions[] = {"設定", "單店店況", "分店現況", "帳單",     "入座現況", "月收支金額",
                                     "發票", "庫存表",   "生產表",   "作業人員", "線上監控", "Setup"};

template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption) {
    return named(new QPushButton(caption, parent), name);
}

QLineEdit* textBox(QWidget* parent, const QString& name) {
    return named(new QLineEdit(parent), name);
}

QLabel* label(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}

Grid* grid(QWidget* parent, const QString& name) {
    return named(new Grid(parent), name);
}

// A hidden grid of the form: the same control, never shown.
Grid* hiddenGrid(QWidget* parent, const QString& name, int fixedRows) {
    Grid* g = grid(parent, name);
    g->setFixedRows(fixedRows);
    g->hide();
    return g;
}

// One link lamp: a round shape, hidden at design.
QWidget* lamp(QWidget* parent, const QString& name, const char* colour) {
    auto* w = named(new QLabel(parent), name);
    const int d = twipsToPx(375);
    w->setFixedSize(d, d);
    w->setStyleSheet(QStringLiteral("background:%1; border:1px solid black; border-radius:%2px;")
                         .arg(QLatin1String(colour))
                         .arg(d / 2));
    w->hide();
    return w;
}

QString today() {
    return ui().now().toString(QStringLiteral("yyyy/MM/dd"));
}

// A check box's value from a stored text: 0, 1 or 2; anything else is a run-time error, as a
// value the box cannot take.
Qt::CheckState checkValue(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok) throw RunError(13, QStringLiteral("Type mismatch"));
    const long n = std::lround(v);
    if (n == 0) return Qt::Unchecked;
    if (n == 1) return Qt::Checked;
    if (n == 2) return Qt::PartiallyChecked;
    throw RunError(380, QStringLiteral("Invalid property value"));
}

}  // namespace

// ---------------------------------------------------------------- frame

fmKWEN::fmKWEN(QWidget* parent, PageBuild build) : QMainWindow(parent) {
    setObjectName("fmKWEN");
    setWindowTitle("fmHXKW");
    setFont(platform::FontMap::font(QStringLiteral("新細明體"), 12, false));
    resize(twipsToPx(11865), twipsToPx(8025));
    // Maximised: the window manager maximises it; without one it still fills the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    buildFrame();
    if (build == PageBuild::All) BuildLaterPages();
}

fmKWEN::~fmKWEN() = default;

QString fmKWEN::ProgramName() {
    return QFileInfo(basBase::gsIniFile).completeBaseName();
}

QString fmKWEN::ProgramFolder() {
    return console::ProgramFolder();
}

void fmKWEN::buildFrame() {
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    const console::HeadPanel head =
        console::BuildHeadPanel(central, "KWEN", QStringLiteral("分店連線查詢"), "");
    elaHead = head.elaHead;
    lblHead = head.lblHead;
    v->addWidget(elaHead);

    tabPage = named(new platform::TabStrip(central), "tabPage");
    for (int i = 0; i < kPageCount; ++i) {
        QWidget* p = named(new QWidget, kPageNames[i]);
        pages[static_cast<size_t>(i)] = p;
        tabPage->addPage(p, QString::fromUtf8(kPageCaptions[i]));
    }
    SettingsPage = pages[kSettingsPage];
    StoreStatusPage = pages[kStoreStatusPage];
    BranchStatusPage = pages[kBranchStatusPage];
    BillsPage = pages[kBillsPage];
    SeatingPage = pages[kSeatingPage];
    MonthClosingPage = pages[kMonthClosingPage];
    InvoicePage = pages[kInvoicePage];
    StockPage = pages[kStockPage];
    ProductionPage = pages[kProductionPage];
    OperatorsPage = pages[kOperatorsPage];
    LiveMonitorPage = pages[kLiveMonitorPage];
    SparePage = pages[kSparePage];
    connect(tabPage, &platform::TabStrip::Switch, this,
            [this](int oldTab, int newTab, int& cancel) { tabPage_Switch(oldTab, newTab, cancel); });
    v->addWidget(tabPage, 1);

    console::TakeStatusBar(*this, console::BuildStatusBar(central, QStringLiteral("結束")));
    auto* exitKey = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Z), this);
    connect(exitKey, &QShortcut::activated, cmdExit, &QPushButton::click);
    v->addWidget(elaSBar);
    setCentralWidget(central);

    buildSettingsPage();
    buildLiveMonitorPage();
    buildLoadedControls();

    // The socket control; the link connects its events.
    Winsock1 = new platform::StoreSocket(this);
    Winsock1->setObjectName("Winsock1");
    InitLink();
}

// The pages that cannot be chosen before a store is logged in to. Their controls are placed in
// the order the user moves through them, whenever they are built.
void fmKWEN::BuildLaterPages() {
    if (m_laterPagesBuilt) return;
    m_laterPagesBuilt = true;
    buildStoreStatusPage();
    buildBranchStatusPage();
    InitQueryPage();
    buildResultPages();
    buildSeatingPage();
    buildOperatorsPage();
    if (m_displayValuesSet) InitLaterDisplayValues();
    if (m_gridsSet) InitLaterGrids();
}

// The controls of the later pages that the load sets, or the page switch reads, before those
// pages are built: the settings' values go into them as the load reads them.
void fmKWEN::buildLoadedControls() {
    QWidget* p = BranchStatusPage;
    chkSelectStore = named(new QCheckBox(QStringLiteral("依選擇的分店查詢"), p), "chkSelectStore");
    chkdNotCalcMonthAmt =
        named(new QCheckBox(QStringLiteral("不統計月累計營業額"), p), "chkdNotCalcMonthAmt");
    chkdNotCalcMonthAmt->hide();
    txtTrySec = textBox(p, "txtTrySec");
    txtTrySec->setMaximumWidth(twipsToPx(900));
    txtTrySec->installEventFilter(this);
    connect(chkSelectStore, &QCheckBox::clicked, this, [this] { chkSelectStore_Click(); });
    connect(chkdNotCalcMonthAmt, &QCheckBox::clicked, this, [this] { chkdNotCalcMonthAmt_Click(); });
    Timer1 = named(new QTimer(this), "Timer1");
}

void fmKWEN::buildSettingsPage() {
    QWidget* p = SettingsPage;
    auto* g = new QGridLayout(p);
    fgIP = grid(p, "fgIP");
    fgIP->setCols(6);
    fgIP->setRows(1);
    g->addWidget(fgIP, 0, 0, 12, 1);
    g->setColumnStretch(0, 1);

    cmdAddStore = button(p, "cmdAddStore", QStringLiteral("新增分店"));
    cmdDelStore = button(p, "cmdDelStore", QStringLiteral("刪除分店"));
    cmdSave = button(p, "cmdSave", QStringLiteral("存檔"));
    cmdECHO = button(p, "cmdECHO", QStringLiteral("Ping測試"));
    cmdConnect = button(p, "cmdConnect", QStringLiteral("連線"));
    cmdClose = button(p, "cmdClose", QStringLiteral("斷線"));
    cmdVNC = button(p, "cmdVNC", QStringLiteral("遠端監控"));
    txtVNC_Port = textBox(p, "txtVNC_Port");
    chkInputVNCPwd = named(new QCheckBox(QStringLiteral("遠端監控時詢問密碼"), p), "chkInputVNCPwd");
    txtOPDate = textBox(p, "txtOPDate");
    cmdSet = button(p, "cmdSet", QStringLiteral("管理設定"));
    cmdSetPWD = button(p, "cmdSetPWD", QStringLiteral("變更連線密碼"));
    cmdSetPWD->hide();
    shpWait = lamp(p, "shpWait", "yellow");
    shpGo = lamp(p, "shpGo", "lime");
    shpError = lamp(p, "shpError", "red");
    fgTblINFO = hiddenGrid(p, "fgTblINFO", 0);
    fgArea = hiddenGrid(p, "fgArea", 0);

    int r = 0;
    g->addWidget(cmdAddStore, r, 1);
    g->addWidget(cmdDelStore, r++, 2);
    g->addWidget(cmdSave, r, 1);
    g->addWidget(cmdECHO, r++, 2);
    g->addWidget(cmdConnect, r, 1);
    g->addWidget(cmdClose, r++, 2);
    auto* lamps = new QHBoxLayout;
    lamps->addWidget(shpWait);
    lamps->addWidget(shpGo);
    lamps->addWidget(shpError);
    lamps->addStretch(1);
    g->addLayout(lamps, r++, 1, 1, 2);
    g->addWidget(label(p, QStringLiteral("查詢日期")), r, 1);
    g->addWidget(txtOPDate, r++, 2);
    g->addWidget(cmdVNC, r, 1);
    auto* port = new QHBoxLayout;
    port->addWidget(label(p, QStringLiteral("連接埠")));
    port->addWidget(txtVNC_Port);
    g->addLayout(port, r++, 2);
    g->addWidget(chkInputVNCPwd, r++, 1, 1, 2);
    g->addWidget(cmdSet, r, 1);
    g->addWidget(cmdSetPWD, r++, 2);
    g->setRowStretch(r, 1);

    connect(cmdConnect, &QPushButton::clicked, this, [this] { cmdConnect_Pressed(); });
    connect(cmdClose, &QPushButton::clicked, this, [this] {
        // The user's own close of a link being made or used: what it cuts short is not the store's
        // failure.
        if (basSOCKET::LinkOpen(Winsock1)) basSOCKET::NoteClosedByUser();
        cmdClose_Click();
    });
    connect(chkInputVNCPwd, &QCheckBox::clicked, this, [this] { chkInputVNCPwd_Click(); });
    connect(cmdSet, &QPushButton::clicked, this, [this] {
        if (m_mgtLock) m_mgtLock->cmdSet_Click(*this);
    });
    connect(cmdSetPWD, &QPushButton::clicked, this, [this] {
        if (m_mgtLock) m_mgtLock->cmdSetPWD_Click(*this);
    });
    InitSetupPage();
}

void fmKWEN::buildStoreStatusPage() {
    QWidget* p = StoreStatusPage;
    auto* g = new QGridLayout(p);
    txtMsg = named(new QPlainTextEdit(p), "txtMsg");
    txtMsg->setReadOnly(true);
    txtProcDate = textBox(p, "txtProcDate");
    txtProcDate->setText("Text1");
    txtProcDate->setFixedWidth(0);
    txtSendMsg = named(new QPlainTextEdit(p), "txtSendMsg");
    cmdEditMsg = button(p, "cmdEditMsg", QStringLiteral("編輯訊息"));
    cmdSendMsg = button(p, "cmdSendMsg", QStringLiteral("傳送訊息"));
    g->addWidget(txtMsg, 0, 0, 1, 3);
    g->addWidget(txtSendMsg, 1, 0, 2, 1);
    g->addWidget(cmdEditMsg, 1, 1);
    g->addWidget(cmdSendMsg, 2, 1);
    g->addWidget(txtProcDate, 2, 2);
    g->setRowStretch(0, 3);
    g->setRowStretch(1, 1);
    g->setColumnStretch(0, 1);
}

void fmKWEN::buildBranchStatusPage() {
    QWidget* p = BranchStatusPage;
    auto* g = new QGridLayout(p);
    fgStore = grid(p, "fgStore");
    fgStore->setCols(6);
    fgStore->setRows(1);
    fgStore->setSelectionMode(Grid::flexSelectionListBox);
    fgList = grid(p, "fgList");
    fgTmpBatch = hiddenGrid(p, "fgTmpBatch", 0);
    fgTmpBatch->setFixedCols(0);
    cmdQry = button(p, "cmdQry", QStringLiteral("查詢"));
    cmdCancel = button(p, "cmdCancel", QStringLiteral("中止查詢"));
    cmdCancel->hide();
    chkAutoQuery = named(new QCheckBox(QStringLiteral("自動查詢"), p), "chkAutoQuery");
    TimerAutoQuery = named(new QTimer(this), "TimerAutoQuery");
    txtQryTime = textBox(p, "txtQryTime");
    txtQryTime->setReadOnly(true);
    txtDisconnectCnt = textBox(p, "txtDisconnectCnt");
    txtDisconnectCnt->setReadOnly(true);
    cmdEditMsg1 = button(p, "cmdEditMsg1", QStringLiteral("編輯訊息"));
    cmdSendMsg1 = button(p, "cmdSendMsg1", QStringLiteral("傳送訊息"));
    cmdSendMsg1->hide();

    auto* top = new QHBoxLayout;
    top->addWidget(cmdQry);
    top->addWidget(cmdCancel);
    top->addWidget(chkAutoQuery);
    top->addWidget(chkSelectStore);
    top->addWidget(chkdNotCalcMonthAmt);
    top->addWidget(label(p, QStringLiteral("嘗試連線時間")));
    top->addWidget(txtTrySec);
    top->addWidget(label(p, QStringLiteral("秒")));
    top->addWidget(label(p, QStringLiteral("查詢時間")));
    top->addWidget(txtQryTime);
    top->addWidget(label(p, QStringLiteral("未連線的分店數")));
    top->addWidget(txtDisconnectCnt);
    top->addWidget(cmdEditMsg1);
    top->addWidget(cmdSendMsg1);
    top->addStretch(1);
    g->addLayout(top, 0, 0, 1, 2);
    g->addWidget(fgStore, 1, 0);
    g->addWidget(fgList, 1, 1);
    g->setColumnStretch(1, 4);
    g->setColumnStretch(0, 1);
    // The controls made before the page take the focus in their places on it.
    QWidget::setTabOrder(chkAutoQuery, chkSelectStore);
    QWidget::setTabOrder(chkSelectStore, chkdNotCalcMonthAmt);
    QWidget::setTabOrder(txtDisconnectCnt, txtTrySec);

    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

void fmKWEN::buildResultPages() {
    auto page = [](QWidget* p, Grid* g, std::initializer_list<QPushButton*> buttons) {
        auto* v = new QVBoxLayout(p);
        v->addWidget(g, 1);
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        for (QPushButton* b : buttons) row->addWidget(b);
        v->addLayout(row);
    };
    // The saves and the invoice page's print button: 細明體 12, the sizes of their places.
    auto saveButton = [](QWidget* p, const QString& name, int widthTwips, int heightTwips,
                         const QString& caption = QStringLiteral("&S 存檔")) {
        QPushButton* b = button(p, name, caption);
        b->setFont(platform::FontMap::font(QStringLiteral("細明體"), 12, false));
        b->setFixedSize(twipsToPx(widthTwips), twipsToPx(heightTwips));
        return b;
    };
    fg1 = grid(BillsPage, "fg1");
    cmdCalc = button(BillsPage, "cmdCalc", QStringLiteral("從指定列累計加總"));
    cmdCalcChecks = button(BillsPage, "cmdCalcChecks", QStringLiteral("選取帳單累計加總"));
    cmdBottom = button(BillsPage, "cmdBottom", QString());
    cmdBottom->setFixedWidth(0);
    cmdOrderI = button(BillsPage, "cmdOrderI", QStringLiteral("帳單明細"));
    cmdPrint = button(BillsPage, "cmdPrint", QStringLiteral("列印"));
    cmdSaveOCheck = saveButton(BillsPage, "cmdSaveOCheck", 2025, 645);
    page(BillsPage, fg1, {cmdBottom, cmdCalc, cmdCalcChecks, cmdOrderI, cmdPrint, cmdSaveOCheck});

    fg3 = grid(MonthClosingPage, "fg3");
    cmdSaveMCheck = saveButton(MonthClosingPage, "cmdSaveMCheck", 0, 585);
    cmdPrintDD = button(MonthClosingPage, "cmdPrintDD", QStringLiteral("列印"));
    page(MonthClosingPage, fg3, {cmdSaveMCheck, cmdPrintDD});

    fgINV = grid(InvoicePage, "fgINV");
    cmdSaveSlip = saveButton(InvoicePage, "cmdSaveSlip", 0, 585);
    Command1 = saveButton(InvoicePage, "Command1", 1680, 645, QStringLiteral("&P 列印"));
    Command1->hide();  // nothing shows it
    cmdSaveInv = saveButton(InvoicePage, "cmdSaveInv", 1680, 645);
    page(InvoicePage, fgINV, {cmdSaveSlip, Command1, cmdSaveInv});
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });

    fgMATRPT = grid(StockPage, "fgMATRPT");
    page(StockPage, fgMATRPT, {});
    fgProdRPT = grid(ProductionPage, "fgProdRPT");
    page(ProductionPage, fgProdRPT, {});
    for (Grid* g : {fg1, fg3, fgINV, fgMATRPT, fgProdRPT}) {
        g->setRows(1);
        g->setFontSize(11.25);
    }
    fgTmp = hiddenGrid(this, "fgTmp", 0);
}

void fmKWEN::buildSeatingPage() {
    QWidget* p = SeatingPage;
    auto* v = new QVBoxLayout(p);
    tabArea = named(new platform::TabStrip(p), "tabArea");
    tabArea->setMaximumHeight(twipsToPx(450));
    v->addWidget(tabArea);
    picTables = named(new QWidget(p), "picTables");
    v->addWidget(picTables, 1);
    for (int i = 0; i < kTableButtons; ++i) {
        auto* b = button(picTables, QString("cmdTBL(%1)").arg(i), QString());
        b->hide();
        cmdTBL[static_cast<size_t>(i)] = b;
    }
    for (int i = 0; i < 4; ++i) {
        auto* img = named(new QLabel(p), QString("imgStatus(%1)").arg(i));
        img->hide();
        imgStatus[static_cast<size_t>(i)] = img;
    }
}

void fmKWEN::buildOperatorsPage() {
    // Places in twips as the page is designed: the groups top left, the edit frame of a new
    // operator below them, the operators on the right with their three buttons underneath.
    QWidget* p = OperatorsPage;
    auto place = [](QWidget* w, int left, int top, int width, int height) {
        w->setGeometry(twipsToPx(left), twipsToPx(top), twipsToPx(width), twipsToPx(height));
    };
    const QFont gridFont = platform::FontMap::font(QStringLiteral("Times New Roman"), 14.25, false);
    fgGroup = grid(p, "fgGroup");
    fgGroup->setFont(gridFont);
    fgGroup->setFormatString(QStringLiteral("組別代碼|名稱"));
    place(fgGroup, 330, 120, 3495, 2670);
    cmdQryGroup = button(p, "cmdQryGroup", QStringLiteral("查詢"));
    place(cmdQryGroup, 330, 1815, 2865, 615);
    cmdQryGroup->hide();
    cmdAddUser = button(p, "cmdAddUser", QString());
    cmdAddUser->hide();

    vsElastic4 = named(new QFrame(p), "vsElastic4");
    vsElastic4->setFrameShape(QFrame::Panel);
    vsElastic4->setFrameShadow(QFrame::Raised);
    place(vsElastic4, 180, 2925, 3675, 3210);
    auto field = [&](const char* name, const char* labelName, const QString& caption, int top) {
        QLabel* l = named(label(vsElastic4, caption), labelName);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        place(l, 120, top + (360 - 285) / 2, 600, 285);
        QLineEdit* t = textBox(vsElastic4, name);
        place(t, 870, top, 2505, 360);
        return t;
    };
    txtGrpID = field("txtGrpID", "lblGrpID", QStringLiteral("組別"), 420);
    txtUserID = field("txtUserID", "lblUserID", QStringLiteral("代號"), 890);
    txtUserName = field("txtUserName", "lblUserName", QStringLiteral("名稱"), 1360);
    txtPassword = field("txtPassword", "lblPassword", QStringLiteral("密碼"), 1830);
    txtPassword->setEchoMode(QLineEdit::Password);
    cmdUPDNV_User = button(vsElastic4, "cmdUPDNV_User", QStringLiteral("新增作業人員"));
    place(cmdUPDNV_User, 900, 2400, 1845, 675);

    fgUser = grid(p, "fgUser");
    fgUser->setFont(gridFont);
    fgUser->setFormatString(QStringLiteral("序號|組別|作業人員代號|姓名|PWD"));
    fgUser->setColHidden(0, true);
    fgUser->setColHidden(4, true);
    for (int c = 1; c <= 3; ++c) fgUser->setColAlignment(c, Grid::flexAlignLeftCenter);
    place(fgUser, 4005, 120, 7605, 5235);
    cmdDeleteUser = button(p, "cmdDeleteUser", QStringLiteral("刪除人員"));
    place(cmdDeleteUser, 5985, 5490, 1860, 705);
    cmdUpdateUser = button(p, "cmdUpdateUser", QStringLiteral("修改人員姓名"));
    place(cmdUpdateUser, 7995, 5490, 1860, 705);
    cmdSetPassword = button(p, "cmdSetPassword", QStringLiteral("改密碼"));
    place(cmdSetPassword, 10005, 5490, 1605, 705);
}

void fmKWEN::buildLiveMonitorPage() {
    QWidget* p = LiveMonitorPage;
    auto* v = new QVBoxLayout(p);
    auto* slotRow = new QHBoxLayout;
    for (int k = 0; k < kLiveSlots; ++k) {
        const size_t i = static_cast<size_t>(k);
        auto* box = new QWidget(p);
        auto* g = new QGridLayout(box);
        elaStoreName[i] = named(new platform::StatusPanel(box), QString("elaStoreName(%1)").arg(k));
        picStore[i] = named(new QWidget(box), QString("picStore(%1)").arg(k));
        auto* pv = new QVBoxLayout(picStore[i]);
        pv->setContentsMargins(0, 0, 0, 0);
        LiveAV[i] = named(new platform::LiveVideo(picStore[i]), QString("LiveAV%1").arg(k + 1));
        pv->addWidget(LiveAV[i]);
        picStore[i]->setMinimumHeight(twipsToPx(1800));
        auto figure = [&](const char* name, const QString& caption, int row) {
            QLineEdit* t = textBox(box, QString("%1(%2)").arg(QLatin1String(name)).arg(k));
            t->setReadOnly(true);
            t->setAlignment(Qt::AlignRight);
            g->addWidget(label(box, caption), row, 0);
            g->addWidget(t, row, 1);
            return t;
        };
        g->addWidget(elaStoreName[i], 0, 0, 1, 2);
        g->addWidget(picStore[i], 1, 0, 1, 2);
        txtSalesAmt[i] = figure("txtSalesAmt", QStringLiteral("營業額"), 2);
        txtCustTotal[i] = figure("txtCustTotal", QStringLiteral("客數"), 3);
        txtMonthAmt[i] = figure("txtMonthAmt", QStringLiteral("累計"), 4);
        txtMessage[i] = textBox(box, QString("txtMessage(%1)").arg(k));
        txtMessage[i]->setReadOnly(true);
        g->addWidget(txtMessage[i], 5, 0, 1, 2);
        txtPWD[i] = textBox(box, QString("txtPWD(%1)").arg(k));
        txtPWD[i]->setEchoMode(QLineEdit::Password);
        txtPWD[i]->hide();
        g->setRowStretch(6, 1);
        slotRow->addWidget(box, 1);
    }
    elaTime = named(new platform::StatusPanel(p), "elaTime");
    v->addLayout(slotRow, 1);
    v->addWidget(elaTime);

    TimerStart = named(new QTimer(this), "TimerStart");
    Timer2 = named(new QTimer(this), "Timer2");
    Timer3 = named(new QTimer(this), "Timer3");
    for (QTimer* t : {TimerStart, Timer2, Timer3}) t->setInterval(1000);
    connect(TimerStart, &QTimer::timeout, this, [this] { TimerStart_Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2_Timer(); });
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3_Timer(); });
}

// ---------------------------------------------------------------- load and set-up

void fmKWEN::setVisible(bool visible) {
    if (visible && !m_loaded) Form_Load();
    QMainWindow::setVisible(visible);
}

void fmKWEN::Form_Load() {
    m_loaded = true;
    basBase::Guard("Form_Load", [&] {
        if (const QString fileDate = console::ProgramFileDateTip(); !fileDate.isEmpty())
            lblHead[0]->setToolTip(fileDate);
        lblHead[1]->setToolTip(console::VersionTip());
        lblHead[2]->setText(today());
        lblStatus->setText(basBase::gsUserID);
        lblMode->clear();
        elaMsg->setCaption(console::VersionCaption());
        ui().doEvents();
        InitForm();
        showKeyMessageOnce();
    });
}

// Without the scrambler key no protected password can be read or written: say so once.
void fmKWEN::showKeyMessageOnce() {
    if (m_keyMessageShown || basBase::ScrambleKeyReady()) return;
    m_keyMessageShown = true;
    elaMsg->setCaption(basBase::ScrambleKeyMessage());
}

// The form's set-up, in order: its display values, the grids, the settings, the pages and the
// watched stores. An error stops it where it is, and the console starts locked.
void fmKWEN::InitForm() {
    const bool done = basBase::Guard("InitForm", [&] {
        InitDisplayValues();
        InitGrids();
        InitSettings();
        // Only the set-up and live pages stay available.
        for (int i : {1, 2, 3, 4, 5, 6, 7, 8, 9, 11}) tabPage->setTabEnabled(i, false);
        InitWatchedStores();
        // The live page, locked management.
        tabPage->setCurrTab(kLiveMonitorPage);
        MgtSet("LOCK");
        // The order-item window, loaded and hidden.
        if (m_orderWindow) m_orderWindow->Load();
    });
    if (!done) MgtSet("LOCK");
}

// The seating values, the font size of the store grids, the common connection password and the
// dates.
void fmKWEN::InitDisplayValues() {
    const QString ini = basBase::gsIniFile;
    // Seating values.
    fvTblTop = 350;
    fvTblLeft = 480;
    fvTblHStep = 1340;
    fvTblWStep = 1600;
    fvColorFree = QColor(192, 255, 255);
    fvColorOrder = QColor(255, 192, 128);
    fvColorOrders = QColor(255, 192, 192);
    fvColorMarked = QColor(192, 192, 255);

    // Font size of the store grids and the store text box.
    fvFontSize = basBase::Val(basBase::ReadINI(ini, "PARAM", "FontSize"));
    if (fvFontSize < 8) fvFontSize = 14;
    fgIP->setFontSize(fvFontSize);

    // Constants, refresh timer.
    fvTblFontSize = 14;
    fvRefreshTicks = 30;
    Timer1->stop();
    Timer1->setInterval(0);
    m_displayValuesSet = true;
    if (m_laterPagesBuilt) InitLaterDisplayValues();

    // The common connection password.
    basSOCKET::RefreshLinkPWD(fvLinkPWD);

    // Dates.
    lblHead[2]->setText(QStringLiteral("日期:") + today());
    txtOPDate->setText(today());
}

// The later pages' share of the display values: the font size of the store grid, the result
// list and the store text box, the seating buttons and pictures.
void fmKWEN::InitLaterDisplayValues() {
    fgList->setFontSize(fvFontSize);
    fgStore->setFontSize(fvFontSize);
    QFont f = txtMsg->font();
    f.setPointSizeF(fvFontSize);
    txtMsg->setFont(f);
    for (QPushButton* b : cmdTBL) b->resize(twipsToPx(1100), twipsToPx(950));
    imgStatus[0]->clear();
    imgStatus[1]->clear();
}

// The store list into fgIP (and fgStore), and the layout of the store and result grids.
void fmKWEN::InitGrids() {
    fgIP->setRows(1);
    // A save of the list stopped between its temporary copy and the rename left the copy beside it.
    platform::WholeFile::removeLeftovers(StoreListFile::WritePath());
    StoreListFile::LoadStoreList(fgIP);
    m_gridsSet = true;
    if (m_laterPagesBuilt) InitLaterGrids();

    // The link starts closed.
    shpError->show();
}

// What the first picture does not show of the grids: the store list's columns (its page is not
// the first one shown; the live page reads its names and addresses only), the store picker's
// list, the result grids' headings and selection.
void fmKWEN::InitLaterGrids() {
    // fgIP layout and its current row.
    fgIP->setColWidth(0, 2000);
    fgIP->setColWidth(1, 2500);
    fgIP->setColWidth(2, 900);
    if (fgIP->Cols() > 3) fgIP->AutoSize(3, fgIP->Cols() - 1);
    if (fgIP->Rows() > 1) fgIP->setRow(1);

    fgStore->setRows(1);
    StoreListFile::LoadStoreList(fgStore);

    // Invoice headings, list-box selection.
    fgINV->setFormatString(
        "序號|作廢|發票號碼|客戶統編|帳單號|發票月份|日期|類別|消費金額|服務費|發票金額|作業人員|"
        "備註說明|POSID|"
        "建檔時間|更修時間");
    for (Grid* g : {fg1, fg3, fgINV}) g->setSelectionMode(Grid::flexSelectionListBox);
    fgProdRPT->setRows(fgProdRPT->FixedRows());
    fgProdRPT->setSelectionMode(Grid::flexSelectionListBox);

    // The all-stores result grid.
    fgList->setFormatString("分店名|IP|PWD|目前客數|結帳金額|未買單金額|累計營業額|支出|狀態");
    for (int c = 0; c < fgList->Cols(); ++c) {
        fgList->setFixedAlignment(c, Grid::flexAlignCenterCenter);
        fgList->setColAlignment(c, Grid::flexAlignRightCenter);
    }
    fgList->setColAlignment(0, Grid::flexAlignLeftCenter);
    fgList->setColAlignment(8, Grid::flexAlignLeftCenter);
    fgList->setColHidden(1, true);
    fgList->setColHidden(2, true);
    fgList->AutoSize(0, fgList->Cols() - 1);
    fgList->setRows(1);

    // The store picker shows the names only.
    for (int c = 1; c < fgStore->Cols(); ++c) fgStore->setColHidden(c, true);
    fgStore->AutoSize(0);  // whole names, not cut to the default width
}

// The link settings of the settings file, the page strip, and the per-user settings.
void fmKWEN::InitSettings() {
    using basBase::ReadINI;
    const QString ini = basBase::gsIniFile;
    fvPortNo = ReadINI(ini, "PARAM", "PORTNO");
    if (fvPortNo.toString().isEmpty()) fvPortNo = QStringLiteral("3501");
    fvAPID = ReadINI(ini, "PARAM", "APID");
    if (fvAPID.toString().isEmpty()) fvAPID = QStringLiteral("HX60");
    // A whole number of seconds; outside 1 to 3276 (the wait's step limit must stay a 16-bit
    // number) it counts as 60.
    const double timeout = std::nearbyint(basBase::Val(ReadINI(ini, "PARAM", "ConnectTimeOut")));
    basSOCKET::giTimeout = (timeout < 1 || timeout > 3276) ? 60 : static_cast<int>(timeout);
    basSOCKET::gvETX = QString(QChar(3));
    basSOCKET::gbReplyDone = false;

    // The settings page first, the strip's style, the remote viewer's port.
    tabPage->setCurrTab(kSettingsPage);
    tabPage->setStyle(5);
    txtVNC_Port->setText("5901");

    // Per-user settings.
    using platform::SettingsStore;
    const QString prog = ProgramName();
    chkSelectStore->setCheckState(checkValue(SettingsStore::get("HX60", prog, "chkSelectStore", "0")));
    txtTrySec->setText(SettingsStore::get("HX60", prog, "TrySec", "7"));
    chkInputVNCPwd->setChecked(SettingsStore::get("HX60", "HX60KW", "chkInputVNCPwd") == QLatin1String("Y"));
    chkdNotCalcMonthAmt->setCheckState(
        checkValue(QString::number(basBase::Val(SettingsStore::get("HX60", prog, "chkdNotCalcMonthAmt")))));

    // The automatic query on the all-stores page.
    fvAutoQuery = ReadINI(ini, "PARAM", "AutoQuery").toUpper();
}

// The five watched stores: the first five rows of the store list, their figures at 0.
void fmKWEN::InitWatchedStores() {
    for (int k = 0; k < kLiveSlots; ++k) {
        const size_t i = static_cast<size_t>(k);
        txtSalesAmt[i]->setText("0");
        txtCustTotal[i]->setText("0");
        txtMonthAmt[i]->setText("0");
        txtMessage[i]->hide();
    }
    for (int k = 1; k <= kLiveSlots; ++k) {
        if (k > fgIP->Rows() - 1) break;
        const size_t i = static_cast<size_t>(k - 1);
        elaStoreName[i]->setCaption(fgIP->TextMatrix(k, 0));
        // The panel keeps the store's address as its tag.
        elaStoreName[i]->setProperty("Tag", fgIP->TextMatrix(k, 1));
        txtPWD[i]->setText(fgIP->TextMatrix(k, 2));
    }
}

// ---------------------------------------------------------------- management lock

void fmKWEN::MgtSet(const QString& pvMode) {
    basBase::Guard("fmHX60KW_MgtSet", [&] {
        bool open;
        if (pvMode == QLatin1String("OPEN"))
            open = true;
        else if (pvMode == QLatin1String("LOCK"))
            open = false;
        else
            return;
        cmdSetPWD->setVisible(open);
        fgIP->setColHidden(1, !open);
        fgIP->setColHidden(2, !open);
    });
}

// ---------------------------------------------------------------- link state and closing the link

void fmKWEN::ShowLinkState(LinkState state) {
    switch (state) {
        case LinkState::Closed:
            shpGo->hide();
            shpWait->hide();
            shpError->show();
            lblMode->setText(QStringLiteral("DisConnect."));
            break;
        case LinkState::Login:
            m_loginAccepted = false;
            shpGo->hide();
            shpError->hide();
            shpWait->show();
            lblMode->setText(QStringLiteral("Login.."));
            break;
        case LinkState::LoggedIn:
            m_loginAccepted = true;
            shpWait->hide();
            shpError->hide();
            shpGo->show();
            lblMode->setText(QStringLiteral("Connected.  "));
            break;
        case LinkState::DataReceived:
            lblMode->setText(QStringLiteral("DataRCV"));
            break;
    }
}

void fmKWEN::cmdClose_Click() {
    basBase::Guard("fmHXKW_cmdClose_Click", [&] {
        Winsock1->Close();
        // Nothing of this connection may complete a frame of the next, and no request stays pending.
        basSOCKET::ResetLink();
        ShowLinkState(LinkState::Closed);
        fvHostIP = QString();
    });
    ui().setWaitCursor(false);
}

// ---------------------------------------------------------------- closing the console

bool fmKWEN::Form_QueryUnload() {
    return console::CloseThroughExit(elaMsg, cmdExit, [this] { cmdExit_Click(); });
}

void fmKWEN::closeEvent(QCloseEvent* e) {
    // Closed through its exit button only.
    e->setAccepted(!Form_QueryUnload());
}

void fmKWEN::cmdExit_Click() {
    if (!console::ConfirmExit(elaMsg)) return;
    cmdClose_Click();
    ui().quit(0);
}

// ---------------------------------------------------------------- small handlers

void fmKWEN::elaMsg_Click() {
    // The user's own clear takes a standing hint away too.
    elaMsg->setStandingCaption(QString());
}

void fmKWEN::mnuFGReset_Click() {
    elaMsg->setCaption(QString());
    const QString fmt = ProgramFolder() + "/Fg" + ProgramName() + ".Fmt";
    if (QFileInfo(fmt).isFile()) QFile::remove(fmt);
    InitForm();
}

// The option boxes save their state at once; a state that cannot be saved is reported, so that a
// tick is never shown as kept when the next start would not find it.
void fmKWEN::chkSelectStore_Click() {
    basBase::Guard(QStringLiteral("fmHX60KW_chkSelectStore_Click"), [&] {
        basBase::SaveSetting("HX60", ProgramName(), "chkSelectStore",
                             chkSelectStore->isChecked() ? "1" : "0");
    });
}

void fmKWEN::chkdNotCalcMonthAmt_Click() {
    basBase::Guard(QStringLiteral("fmHX60KW_chkdNotCalcMonthAmt_Click"), [&] {
        basBase::SaveSetting("HX60", ProgramName(), "chkdNotCalcMonthAmt",
                             chkdNotCalcMonthAmt->isChecked() ? "1" : "0");
    });
}

void fmKWEN::chkInputVNCPwd_Click() {
    basBase::Guard(QStringLiteral("fmHX60KW_chkInputVNCPwd_Click"), [&] {
        basBase::SaveSetting("HX60", "HX60KW", "chkInputVNCPwd", chkInputVNCPwd->isChecked() ? "Y" : "N");
    });
}

void fmKWEN::txtTrySec_GotFocus() {
    basBase::SelAllText(txtTrySec);
}

void fmKWEN::txtTrySec_KeyDown(int& keyCode, int) {
    basBase::KeyToTab(keyCode);
}

void fmKWEN::txtTrySec_KeyPress(int& keyAscii) {
    if (keyAscii == platform::vbKeyReturn) keyAscii = 0;
}

bool fmKWEN::txtTrySec_Validate() {
    const QString t = txtTrySec->text();
    if (t.trimmed().isEmpty() || basBase::IsNumeric(t)) return false;
    basBase::gvMsg = QStringLiteral("必需為數字");
    basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
    basBase::SelAllText(txtTrySec);
    return true;
}

bool fmKWEN::eventFilter(QObject* o, QEvent* e) {
    if (o == txtTrySec) {
        switch (e->type()) {
            case QEvent::FocusIn:
                // Select after the box has placed its own cursor.
                QTimer::singleShot(0, txtTrySec, [this] { txtTrySec_GotFocus(); });
                break;
            case QEvent::FocusOut:
                if (txtTrySec_Validate()) QTimer::singleShot(0, txtTrySec, [this] { txtTrySec->setFocus(); });
                break;
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(e);
                int code = platform::vbKeyCode(k->key());
                if (k->key() == Qt::Key_Enter) code = platform::vbKeyReturn;
                if (code) txtTrySec_KeyDown(code, platform::vbShiftState(k->modifiers()));
                if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                    int ascii = platform::vbKeyReturn;
                    txtTrySec_KeyPress(ascii);
                    if (ascii == 0) return true;
                }
                break;
            }
            default:
                break;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// The hidden print button: the detailed invoice list of the processing date; its errors are
// passed over (only the ERR file has them).
void fmKWEN::Command1_Click() {
    basBase::GuardSilent(QStringLiteral("fmHX0220_Command1_Click"), [&] {
        if (m_invoiceList) m_invoiceList->PrintINVDetail(txtProcDate->text());
    });
}
