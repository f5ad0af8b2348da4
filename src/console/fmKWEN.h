#pragma once
// fmKWEN: the console's main window — header, the twelve-page tab strip, the status bar, the
// store list, the store link and the live-monitoring page. Its procedures live in fmKWEN.cpp
// (frame, load, set-up, closing, management lock, link state), fmKWEN_switch.cpp (page switch),
// fmKWEN_live.cpp (live page), fmKWEN_query.cpp (all-stores query cycle), fmKWEN_link.cpp (store
// link), fmKWEN_setup.cpp (set-up page handlers) and fmKWEN_paytype.cpp (the pay types' captions).
#include <QCheckBox>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTimer>
#include <QVariant>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "console/StoreLink.h"
#include "platform/Grid.h"
#include "platform/StoreSocket.h"

class QCloseEvent;
class QFrame;
class QPlainTextEdit;
class QShowEvent;

namespace platform {
class StatusPanel;
class TabStrip;
class LiveVideo;
}  // namespace platform
namespace console {
class StorePageLoads;
class OrderWindow;
class ManagementLock;
class OperatorListing;
class DetailedInvoiceList;
}  // namespace console

class fmKWEN : public QMainWindow {
    Q_OBJECT
  public:
    // Which pages the frame builds at once: all twelve, or the two a user sees before a store is
    // logged in to (the settings and the live pages, with the tab strip of all twelve), the other
    // ten left to BuildLaterPages(). The console's window shows its first picture without them.
    enum class PageBuild { All, SeenFirst };
    explicit fmKWEN(QWidget* parent = nullptr, PageBuild build = PageBuild::All);
    ~fmKWEN() override;

    // Builds the ten pages a PageBuild::SeenFirst form left out, connects their handlers and
    // gives them the values the load has given the form so far, as the load would have: the form
    // is then as one built with PageBuild::All. Once; nothing after the first call.
    void BuildLaterPages();

    // ---- public operations
    void MgtSet(const QString& pvMode);
    // The captions of the store's pay types 1 to 3 (and 4) from the code table of the logged-in
    // store, asked through fgTmp while the request holds the link. Each caption starts as its
    // default and keeps it where the store names none or cannot be asked (the link closed, or
    // held by another operation). False after an error, the captions as far as they got.
    bool getPayType(QString& pvPay1Cap, QString& pvPay2Cap, QString& pvPay3Cap, QString* pvPay4Cap = nullptr);

    // ---- services of the folders above (wired before the form is shown; not owned)
    void setStorePageLoads(console::StorePageLoads* s) { m_pageLoads = s; }
    void setOrderWindow(console::OrderWindow* w) { m_orderWindow = w; }
    void setManagementLock(console::ManagementLock* m) { m_mgtLock = m; }
    void setOperatorListing(console::OperatorListing* l) { m_operatorListing = l; }
    console::OperatorListing* operatorListing() const { return m_operatorListing; }
    void setDetailedInvoiceList(console::DetailedInvoiceList* l) { m_invoiceList = l; }

    // ---- load, set-up, closing (fmKWEN.cpp)
    // Runs once, when the form is first shown, before its window and its controls are: the
    // window's first picture is the loaded form, and only the controls of the page it shows are
    // made ready for the screen.
    void Form_Load();
    void setVisible(bool visible) override;
    void InitForm();
    bool Form_QueryUnload();  // true: the close is refused
    void cmdExit_Click();
    void elaMsg_Click();
    void mnuFGReset_Click();
    void chkSelectStore_Click();
    void chkdNotCalcMonthAmt_Click();
    void chkInputVNCPwd_Click();
    void txtTrySec_GotFocus();
    void txtTrySec_KeyDown(int& keyCode, int shift);
    void txtTrySec_KeyPress(int& keyAscii);
    bool txtTrySec_Validate();  // true: the text is refused and the focus stays

    // ---- page switch (fmKWEN_switch.cpp)
    void tabPage_Switch(int oldTab, int newTab, int& cancel);

    // ---- live page timers (fmKWEN_live.cpp)
    void TimerStart_Timer();
    // The status line of the live page's start delay, which its end clears.
    static QString StartDelayText();
    void Timer2_Timer();
    void Timer3_Timer();
    void GetDataFromStore();

    // ---- query cycle and auto query (fmKWEN_query.cpp)
    void InitQueryPage();  // connects the all-stores page's handlers; the frame calls it once
    void cmdQry_Click();
    void chkAutoQuery_Click();
    void TimerAutoQuery_Timer();
    // The login wait of the cycle and the broadcast from the seconds box: its number (0 or none
    // counts as 7) is saved as the user's TrySec (a failed save reported under logName, the
    // caller's); returns the wait in steps of 0.1 second.
    int SaveTrySec(const QString& logName);
    // fgList emptied to its heading, then one row per store of fgStore (only the selected ones
    // when asked): name, address and the login password (the common one, else the store's own).
    void ListStoresToVisit(bool onlySelected);
    // One one-value SELECT of sql through fgTmpBatch: true with the text of its first cell when
    // the store answered with a record. Nothing is sent once a running cycle is cancelled, the
    // visit has failed or the link is no longer open. A request that finds or leaves the link
    // lost, and one the store refuses or answers without a record, fails the visit (fvVisitFailure).
    bool AskFigure(const QString& sql, QString& value);
    // The figure of sql as a number (FigureVal's rule: no number reads 0); none when it has no
    // value. A number beyond a double's range is the error Overflow (see VisitFigures).
    std::optional<double> AskNumber(const QString& sql);
    // Runs the asks of one store's figures and what is worked out of them: an Overflow raised
    // there (a figure beyond a double's range, read or made of the store's figures) fails the
    // visit as basSOCKET::FigureOverflowText, its ERR record naming the store; the asks end there.
    void VisitFigures(const std::function<void()>& asks);
    // Why the store being visited cannot be read after its login (no answer in time, the store
    // closed or reset the connection, an answer out of step or past the bound, a statement
    // refused, a figure beyond a double's range), or empty, with the number of its ERR record;
    // each visit empties it once the store is logged in.
    QString fvVisitFailure;
    long fvVisitFailureNumber = 0;
    // The store's business date (xxParam OPDate), or today when it gives no date.
    QDate AskBusinessDate(const QDate& today);
    // The day's takings: the settled checks less the expenses; none when either figure is left
    // unanswered.
    std::optional<double> AskTakings();
    // The end of a visit that logged in, before its close: why its figures are not shown, or empty.
    // A visit without failure so far waits quietly for anything more from the store
    // (basSOCKET::QuietBeforeClose). A failure has one ERR record under logName, unless the cycle
    // was cancelled.
    QString VisitFailure(const QString& logName);
    int fvAutoQueryTicks = 0;  // TimerAutoQuery's own tick count
    bool fvInCycle = false;    // a query cycle runs (fvBusy is cleared by a cancel before it ends)
    bool fvInPass = false;     // the live pass runs

    // ---- link state indicators (fmKWEN.cpp): the lamps and lblMode
    enum class LinkState { Closed, Login, LoggedIn, DataReceived };
    void ShowLinkState(LinkState state);

    // The program's name (settings section) and folder.
    static QString ProgramName();
    static QString ProgramFolder();

    // Pages of tabPage.
    enum Page {
        kSettingsPage = 0,
        kStoreStatusPage,
        kBranchStatusPage,
        kBillsPage,
        kSeatingPage,
        kMonthClosingPage,
        kInvoicePage,
        kStockPage,
        kProductionPage,
        kOperatorsPage,
        kLiveMonitorPage,
        kSparePage,
        kPageCount
    };
    static constexpr int kTableButtons = 63;
    static constexpr int kLiveSlots = 5;

    // ---- store link (fmKWEN_link.cpp)
    // True when a connection was started.
    bool cmdConnect_Click();
    // The status line of 連線 when the password to send is empty for want of the key.
    static QString StoredPasswordUnreadableText();
    // 連線 as the button runs it: cmdConnect_Click, then the login wait of the seconds box
    // (txtTrySec), holding the link. A store that does not accept the login in time, or whose
    // connection fails, ends in the closed state with the failure in the status panel.
    void cmdConnect_Pressed();
    void cmdClose_Click();
    void cmdCancel_Click();
    void Winsock1_Connect();
    void Winsock1_DataArrival(qint64 bytesTotal);
    void Winsock1_Error(int number, const QString& description);
    bool ConnectTCP(const QString& host, const QString& port);
    QVariant ProcessMsg(const QString& text, int count);
    bool DataDisp(const QString& text, platform::Grid* grid);
    // Connects the socket's events to the handlers above (once; every connect also makes sure
    // of it), so the frame may call it as soon as Winsock1 and the lamps exist.
    void InitLink();
    // The store closed the connection: the closed state, as 斷線 shows it.
    void Winsock1_Close();
    // The login wait after a connection was started: true when the store accepted the login
    // (shpGo shown). ConnectAndWaitLogin starts the connection to host first. used (when given)
    // receives the steps the wait took.
    bool WaitLogin(int limit, int* used = nullptr);
    bool ConnectAndWaitLogin(const QVariant& host, int limit, int* used = nullptr);
    // True when the password to send is empty for want of the key (no stored password can be read).
    static bool StoredPasswordUnreadable(const QString& pwd);
    // Why the last login failed: the store's text, else basSOCKET::LoginUnansweredText() (連線失敗,
    // or the user's own close); keyNote after it when given.
    static QString LoginFailedText(const QString& keyNote = QString());

    // ---- the stores' visits of the live pass and the query cycle (fmKWEN_link.cpp)
    // Starts the visits of an operation named by (as the status line names it): one link at a
    // time, so a link the user left open (連線, a page) is closed, and the status line says so.
    void BeginVisits(const QString& by);
    // Logs in to host with fvLoginPWD within limit steps (used, when given, receives the steps the
    // wait took); false with the slot's or row's text in failure (the store's answer, or
    // "連線失敗"), and the ERR file has one record of it under logName naming the store, its
    // address and the cause, unless the user closed the link or, for visits that 中止查詢 ends
    // (cancellable: the cycle's, the broadcast's), cancelled them. A stored password that cannot
    // be read for want of the key brings up no refusal box: the failure says why, and EndVisits
    // once more in the status line.
    bool VisitLogin(const QVariant& host, int limit, const QString& logName, QString& failure,
                    int* used = nullptr, bool cancellable = false);
    // The status line at the end of the visits: the user's link they closed, the missing key.
    void EndVisits();

    // ---- store list editing, address test, remote viewer, query-date pick (fmKWEN_setup.cpp)
    void InitSetupPage();  // connects the handlers below to their controls; the frame calls it once
    void cmdAddStore_Click();
    void cmdDelStore_Click();
    void cmdSave_Click();
    void cmdECHO_Click();
    void fgIP_Click();
    void fgIP_KeyPress(int& keyAscii);
    void cmdVNC_Click();
    void txtOPDate_DblClick();
    QWidget* frmPingOutput = nullptr;  // the ping program's output, read-only
    QPlainTextEdit* txtPingOutput = nullptr;

    // ---- form-level variables shared by the console's procedures
    QVariant fvLinkPWD, fvLoginPWD, fvAPID, fvPortNo, fvHostIP, fvStoreName;
    // The store of the last one-store page load as a failure names it (basSOCKET::LinkPeer): the
    // store whose figures the pages show (console::StoreLink::store).
    QString fvShownStore;
    QString fvAutoQuery;
    double fvFontSize = 0;
    bool fvBusy = false;
    bool fvCancel = false;
    QString fvSendMsg;
    QVariant fvDBType, fvDBTypeExt, fvQueryKind;

    // ---- values the form holds for the seating display (twips; colours)
    int fvTblTop = 0, fvTblLeft = 0, fvTblHStep = 0, fvTblWStep = 0;
    QColor fvColorFree, fvColorOrder, fvColorOrders, fvColorMarked;
    double fvTblFontSize = 0;
    int fvRefreshTicks = 0;

    // ---- frame
    QWidget* elaHead = nullptr;
    std::array<QLabel*, 3> lblHead{};
    platform::TabStrip* tabPage = nullptr;
    QWidget* elaSBar = nullptr;
    std::array<QWidget*, kPageCount> pages{};
    QWidget *SettingsPage = nullptr, *StoreStatusPage = nullptr, *BranchStatusPage = nullptr,
            *BillsPage = nullptr, *SeatingPage = nullptr, *MonthClosingPage = nullptr, *InvoicePage = nullptr,
            *StockPage = nullptr, *ProductionPage = nullptr, *OperatorsPage = nullptr,
            *LiveMonitorPage = nullptr, *SparePage = nullptr;

    // ---- set-up page
    QPushButton *cmdAddStore = nullptr, *cmdDelStore = nullptr, *cmdSave = nullptr, *cmdECHO = nullptr;
    QPushButton *cmdVNC = nullptr, *cmdSet = nullptr, *cmdSetPWD = nullptr;
    QLineEdit* txtVNC_Port = nullptr;
    QCheckBox* chkInputVNCPwd = nullptr;
    platform::Grid *fgTblINFO = nullptr, *fgArea = nullptr;

    // ---- one store's status page
    QPlainTextEdit* txtMsg = nullptr;
    QLineEdit* txtProcDate = nullptr;
    QPlainTextEdit* txtSendMsg = nullptr;
    QPushButton *cmdEditMsg = nullptr, *cmdSendMsg = nullptr;

    // ---- all-stores page
    platform::Grid* fgTmpBatch = nullptr;
    QPushButton* cmdQry = nullptr;
    QCheckBox *chkAutoQuery = nullptr, *chkSelectStore = nullptr, *chkdNotCalcMonthAmt = nullptr;
    QTimer* TimerAutoQuery = nullptr;
    QLineEdit *txtQryTime = nullptr, *txtDisconnectCnt = nullptr;
    QPushButton *cmdEditMsg1 = nullptr, *cmdSendMsg1 = nullptr;

    // ---- store result pages
    platform::Grid *fg1 = nullptr, *fg3 = nullptr, *fgINV = nullptr, *fgMATRPT = nullptr,
                   *fgProdRPT = nullptr;
    platform::Grid* fgTmp = nullptr;
    QPushButton *cmdCalc = nullptr, *cmdCalcChecks = nullptr, *cmdBottom = nullptr, *cmdOrderI = nullptr;
    QPushButton *cmdPrint = nullptr, *cmdSaveOCheck = nullptr, *cmdPrintDD = nullptr,
                *cmdSaveMCheck = nullptr;
    QPushButton *cmdSaveInv = nullptr, *cmdSaveSlip = nullptr;
    QPushButton* Command1 = nullptr;  // "&P 列印" on the invoice page, hidden
    void Command1_Click();
    platform::TabStrip* tabArea = nullptr;
    QWidget* picTables = nullptr;
    std::array<QPushButton*, kTableButtons> cmdTBL{};
    std::array<QLabel*, 4> imgStatus{};
    QTimer* Timer1 = nullptr;

    // ---- operators page
    platform::Grid *fgGroup = nullptr, *fgUser = nullptr;
    QFrame* vsElastic4 = nullptr;  // the edit frame of a new operator
    QLineEdit *txtGrpID = nullptr, *txtUserID = nullptr, *txtUserName = nullptr, *txtPassword = nullptr;
    QPushButton *cmdQryGroup = nullptr, *cmdAddUser = nullptr, *cmdDeleteUser = nullptr;
    QPushButton *cmdUpdateUser = nullptr, *cmdSetPassword = nullptr, *cmdUPDNV_User = nullptr;

    // ---- live-monitoring page
    std::array<platform::StatusPanel*, kLiveSlots> elaStoreName{};
    std::array<QLineEdit*, kLiveSlots> txtSalesAmt{}, txtCustTotal{}, txtMonthAmt{}, txtMessage{}, txtPWD{};
    std::array<QWidget*, kLiveSlots> picStore{};
    std::array<platform::LiveVideo*, kLiveSlots> LiveAV{};
    platform::StatusPanel* elaTime = nullptr;
    QTimer *TimerStart = nullptr, *Timer2 = nullptr, *Timer3 = nullptr;
    int fvStartTicks = 0;  // TimerStart's own tick count
    int fvPassTicks = 0;   // Timer2's own tick count

    // The store link as the pages and the administration use it.
    console::StoreLink storeLink() const { return {Winsock1, &fvAPID, elaMsg, &fvShownStore}; }

    // ---- controls of the link (the frame creates them)
    platform::StoreSocket* Winsock1 = nullptr;
    QLabel* lblMode = nullptr;
    platform::StatusPanel* elaMsg = nullptr;
    QLabel* lblStatus = nullptr;
    QWidget* shpWait = nullptr;
    QWidget* shpGo = nullptr;
    QWidget* shpError = nullptr;
    platform::Grid* fgIP = nullptr;
    platform::Grid* fgStore = nullptr;
    platform::Grid* fgList = nullptr;
    QPushButton* cmdConnect = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;
    QLineEdit* txtTrySec = nullptr;
    QLineEdit* txtOPDate = nullptr;

  protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    // ---- reply parser (fmKWEN_link.cpp)
    // Takes one frame of the link; false when it put the link out of step (the link is closed).
    bool ParseFrame(const QByteArray& frame);
    QString m_keyNote;  // 連線's note that the stored password could not be read, or empty
    // The status line of what ended the connection being made (a socket error, a login password
    // the frame cannot carry), or empty.
    QString m_connectError;
    long m_connectErrorNo = 0;  // its number
    // What the last login wait found still under way when it ran out: the host name's look-up.
    platform::StoreSocket::LookUpWait m_loginLookUp = platform::StoreSocket::LookUpWait::None;
    // Why the last login was not accepted: the number of its ERR record and the cause in words
    // (refusal: the text of the store's refusal), one rule for 連線 and every visit.
    struct LoginLoss {
        long number;
        QString cause;
    };
    LoginLoss LoginLossOf(const QString& refusal, int used, int limit) const;
    bool m_quietLogin = false;  // a refused login brings up no box (the visit shows why)
    struct VisitNotes {
        QString linkClosed;       // the user's link the visits closed, as the status line says it
        bool keyMissing = false;  // a store refused a password that could not be read
    } m_visitNotes;
    std::deque<QByteArray> m_frames;  // frames completed but not yet parsed
    bool m_parsing = false;
    bool m_linkReady = false;
    bool m_loginAccepted = false;  // the store of the connection being made accepted its login

    // ---- the steps of one query cycle (fmKWEN_query.cpp)
    // What a cycle keeps of each store's row for the totals: the figures of its columns as the
    // store gave them (the takings under 結帳金額; 0 where its row shows none) and the store as a
    // failure names it (basSOCKET::LinkPeer of its visit).
    struct CycleRow {
        std::array<double, 9> figures{};
        QString peer;
    };
    bool VisitStore(int row, int limit, const QDate& today, bool monthSum, CycleRow& kept);
    void AddTotals(bool monthSum, const std::vector<CycleRow>& rows);

    // ---- the frame's pages and the steps of InitForm, in its order (fmKWEN.cpp)
    void buildFrame();
    void buildSettingsPage();
    void buildStoreStatusPage();
    void buildBranchStatusPage();
    void buildResultPages();
    void buildSeatingPage();
    void buildOperatorsPage();
    void buildLiveMonitorPage();
    void buildLoadedControls();
    void showKeyMessageOnce();
    void InitDisplayValues();
    void InitLaterDisplayValues();
    void InitGrids();
    void InitLaterGrids();
    void InitSettings();
    void InitWatchedStores();

    bool m_loaded = false;
    // The later pages are built; the load has come past the display values, past the store list.
    bool m_laterPagesBuilt = false;
    bool m_displayValuesSet = false;
    bool m_gridsSet = false;
    bool m_keyMessageShown = false;
    console::StorePageLoads* m_pageLoads = nullptr;
    console::OrderWindow* m_orderWindow = nullptr;
    console::ManagementLock* m_mgtLock = nullptr;
    console::OperatorListing* m_operatorListing = nullptr;
    console::DetailedInvoiceList* m_invoiceList = nullptr;
};
