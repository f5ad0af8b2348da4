#pragma once
// The one-store pages as the console lays them out, without the rest of its window: each page's
// grids and buttons and its view, wired as the console's page loads wire them. The pages share,
// as in the console's window, one status panel, one processing date box and one store link (no
// socket unless the test hands one in, e.g. a TestLink's).
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVariant>
#include <QWidget>
#include <array>
#include <functional>

#include "admin/AdminViews.h"
#include "pages/PageViews.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"

class QLabel;
class QTimer;
namespace pages {
class SeatingPage;
class fmOrderI;
}  // namespace pages
namespace platform {
class TabStrip;
}

namespace testsupport {

// What every page reaches of the ground the pages share.
struct PageWidgets : QWidget {
    platform::StatusPanel* elaMsg = nullptr;
    QLineEdit* txtProcDate = nullptr;
};

// The checks page (3): fg1, 最末筆, 計算, 合計, 列印, 存檔 and 帳單明細 (which opens the order
// window, when the pages have one). No pay types are asked: the day report takes the default
// captions.
struct ChecksPage : PageWidgets {
    platform::Grid* fg1 = new platform::Grid(this);
    QPushButton* cmdBottom = new QPushButton("最末筆", this);
    QPushButton* cmdCalc = new QPushButton("計算", this);
    QPushButton* cmdCalcChecks = new QPushButton("合計", this);
    QPushButton* cmdPrint = new QPushButton("列印", this);
    QPushButton* cmdSaveOCheck = new QPushButton("存檔", this);
    QPushButton* cmdOrderI = new QPushButton("帳單明細", this);
    pages::ChecksView view;
    ChecksPage(const console::StoreLink& link, QLineEdit* procDate, pages::fmOrderI* window);
};

// The invoice page (6): fgINV and its two saves.
struct InvoicePage : PageWidgets {
    platform::Grid* fgINV = new platform::Grid(this);
    QPushButton* cmdSaveInv = new QPushButton("存檔", this);
    QPushButton* cmdSaveSlip = new QPushButton("存檔", this);
    pages::DayView view;
    explicit InvoicePage(const console::StoreLink& link, QLineEdit* procDate);
};

// The month page (5): fg3, the hidden fgTmp (no fixed row), 列印 and 存檔, and the name of the
// store logged in to.
struct MonthPage : PageWidgets {
    platform::Grid* fg3 = new platform::Grid(this);
    platform::Grid* fgTmp = new platform::Grid(this);
    QPushButton* cmdPrintDD = new QPushButton("列印", this);
    QPushButton* cmdSaveMCheck = new QPushButton("存檔", this);
    QVariant storeName;
    pages::MonthView view;
    explicit MonthPage(const console::StoreLink& link, QLineEdit* procDate);
};

// The operators page (9): the two grids, the five buttons its load sets up, the boxes and the add
// button of the administration; view as its load sees it (the listing it hands over to runs
// listGroups, when set), adminView as the administration sees it (window: the pages' window).
struct OperatorsPage : PageWidgets {
    platform::Grid* fgGroup = new platform::Grid(this);
    platform::Grid* fgUser = new platform::Grid(this);
    QPushButton* cmdQryGroup = new QPushButton("查詢", this);
    QPushButton* cmdAddUser = new QPushButton("新增", this);
    QPushButton* cmdDeleteUser = new QPushButton("刪除", this);
    QPushButton* cmdUpdateUser = new QPushButton("修改", this);
    QPushButton* cmdSetPassword = new QPushButton("密碼", this);
    QPushButton* cmdUPDNV_User = new QPushButton("確定", this);
    QLineEdit* txtGrpID = new QLineEdit(this);
    QLineEdit* txtUserID = new QLineEdit(this);
    QLineEdit* txtUserName = new QLineEdit(this);
    QLineEdit* txtPassword = new QLineEdit(this);
    std::function<void()> listGroups;
    pages::OperatorsPageView view;
    admin::OperatorsView adminView;
    OperatorsPage(const console::StoreLink& link, const QVariant* dbTypeExt, QWidget* window);
};

// The pages side by side in one window (the parent of the previews they open) on their shared
// ground: the status page's text (1), the checks (3), the month (5), the invoices (6), the stock
// (7) and production (8) grids, and the operators page (9) reading dbTypeExt; window (may be
// null) is the order window 帳單明細 opens.
struct StorePages : QWidget {
    platform::StatusPanel* elaMsg = new platform::StatusPanel(this);
    QLineEdit* txtProcDate = new QLineEdit(this);
    QVariant programId = QStringLiteral("HX60");
    QPlainTextEdit* txtMsg = new QPlainTextEdit(this);
    platform::Grid* fgMATRPT = new platform::Grid(this);
    platform::Grid* fgProdRPT = new platform::Grid(this);
    ChecksPage* checks;
    MonthPage* month;
    InvoicePage* invoices;
    OperatorsPage* operators;
    pages::StatusView status;
    pages::DayView stock, production;

    // The store the pages' figures come from, as an Overflow names it (the main form's page load
    // sets it).
    QString shownStore;

    explicit StorePages(platform::StoreSocket* socket = nullptr, const QVariant* dbTypeExt = nullptr,
                        pages::fmOrderI* window = nullptr);
    console::StoreLink link() { return m_link; }

  private:
    QVariant m_noExtension;
    console::StoreLink m_link;
};

// The seating page (4) as the console sets it up: the area strip over the table buttons at their
// twips places, the hidden area, table and order grids (no fixed row), the query date box, the refresh timer
// and the status pictures; the look, the button size and the refresh count of the console's
// set-up. The exit question the page asks of a store without areas is counted.
struct SeatingPageWidgets : QWidget {
    platform::TabStrip* tabArea;
    QWidget* picTables;
    platform::Grid* fgArea = new platform::Grid(this);
    platform::Grid* fgTblINFO = new platform::Grid(this);
    platform::Grid* fgTmp = new platform::Grid(this);
    QLineEdit* txtOPDate = new QLineEdit(this);
    QTimer* Timer1;
    std::array<QPushButton*, 63> cmdTBL{};
    std::array<QLabel*, 4> imgStatus{};
    int refreshTicks = 30;
    int exitQuestions = 0;
    pages::SeatingPage* seat;
    // window (may be null) is the order window the table buttons open.
    SeatingPageWidgets(const console::StoreLink& link, pages::fmOrderI* window);
    // The look of the console's set-up.
    static pages::SeatingLook Look();
};

// Runs fn once window shows: polled every 10 ms for up to 5 s (an opener's requests let events run
// before it shows); a window still shown 2 s after fn is hidden. poll holds the wait (a wait left
// from a window that never showed is dropped first).
void WhenShown(QObject* context, QWidget* window, QPointer<QTimer>& poll, std::function<void()> fn);

}  // namespace testsupport
