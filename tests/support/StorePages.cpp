/*
 * Builds the console's one-store pages as plain widgets for tests. Each page constructor places
 * its grids and buttons with lay, fills its view with the shared link, grids and processing date
 * box, then hands the view to the pages' Connect function. StorePages creates the shared status
 * panel and date box as members, builds the link from them, then each page, and sets them all in
 * one grid. SeatingPageWidgets wires the seating page the same way. WhenShown waits for a window
 * to appear and then runs a test step.
 */
#include "support/StorePages.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "pages/BillsPage.h"
#include "pages/MonthReport.h"
#include "pages/OrderItems.h"
#include "pages/ResultTools.h"
#include "pages/SeatingPage.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"

namespace testsupport {

namespace {

// Lays out a page: its grids first, taking the room, then the other widgets in order.
void lay(QWidget* page, std::initializer_list<QWidget*> grids, std::initializer_list<QWidget*> others) {
    // The layout becomes the page's own. The grids get stretch 1, so they take the spare height,
    // while the other widgets keep their size.
    auto* l = new QVBoxLayout(page);
    for (QWidget* g : grids) l->addWidget(g, 1);
    for (QWidget* w : others) l->addWidget(w);
}

}  // namespace

ChecksPage::ChecksPage(const console::StoreLink& link, QLineEdit* procDate, pages::fmOrderI* window) {
    // The page's status panel is the link's panel, so every page reports to the same one.
    elaMsg = link.panel;
    txtProcDate = procDate;
    lay(this, {fg1}, {cmdBottom, cmdCalc, cmdCalcChecks, cmdPrint, cmdSaveOCheck, cmdOrderI});
    view.link = link;
    view.grid = fg1;
    view.txtProcDate = procDate;
    view.cmdBottom = cmdBottom;
    view.cmdCalc = cmdCalc;
    view.cmdCalcChecks = cmdCalcChecks;
    view.cmdPrint = cmdPrint;
    view.cmdSaveOCheck = cmdSaveOCheck;
    // The view is completely filled before it is handed over.
    pages::ConnectChecksPage(this, view);
    // Without an order window the button stays unconnected. The lambda reads view at click time.
    if (window)
        connect(cmdOrderI, &QPushButton::clicked, this,
                [this, window] { pages::cmdOrderI_Click(view, *window); });
}

InvoicePage::InvoicePage(const console::StoreLink& link, QLineEdit* procDate) {
    elaMsg = link.panel;
    txtProcDate = procDate;
    lay(this, {fgINV}, {cmdSaveInv, cmdSaveSlip});
    // Filled in order: the link, the grid and the date box.
    view = {link, fgINV, procDate};
    pages::ConnectInvoicePage(this, view, cmdSaveInv, cmdSaveSlip);
}

MonthPage::MonthPage(const console::StoreLink& link, QLineEdit* procDate) {
    elaMsg = link.panel;
    txtProcDate = procDate;
    lay(this, {fg3}, {cmdPrintDD, cmdSaveMCheck});
    // fgTmp has no fixed row and stays hidden. It is never placed in the layout.
    fgTmp->setFixedRows(0);
    fgTmp->hide();
    // storeName is passed by address, so the view sees later changes to it.
    view = {link, fg3, fgTmp, procDate, &storeName};
    pages::ConnectMonthPage(this, view, cmdPrintDD, cmdSaveMCheck);
}

OperatorsPage::OperatorsPage(const console::StoreLink& link, const QVariant* dbTypeExt, QWidget* window) {
    elaMsg = link.panel;
    lay(this, {fgGroup, fgUser},
        {cmdQryGroup, cmdAddUser, cmdDeleteUser, cmdUpdateUser, cmdSetPassword, txtGrpID, txtUserID,
         txtUserName, txtPassword, cmdUPDNV_User});
    // named as on the console's window, for the tests that find a button by its name
    for (auto [b, name] :
         {std::pair{cmdQryGroup, "cmdQryGroup"}, std::pair{cmdAddUser, "cmdAddUser"},
          std::pair{cmdDeleteUser, "cmdDeleteUser"}, std::pair{cmdUpdateUser, "cmdUpdateUser"},
          std::pair{cmdSetPassword, "cmdSetPassword"}, std::pair{cmdUPDNV_User, "cmdUPDNV_User"}})
        b->setObjectName(name);
    // Both views share the same grids, boxes and dbTypeExt, so the load and the administration
    // work on one state.
    adminView = {.link = link,
                 .window = window,
                 .fgGroup = fgGroup,
                 .fgUser = fgUser,
                 .txtGrpID = txtGrpID,
                 .txtUserID = txtUserID,
                 .txtUserName = txtUserName,
                 .txtPassword = txtPassword,
                 .dbTypeExt = dbTypeExt};
    // Only the five load buttons are listed here. cmdUPDNV_User is not among them.
    view = {.link = link,
            .fgGroup = fgGroup,
            .fgUser = fgUser,
            .buttons = {cmdQryGroup, cmdAddUser, cmdDeleteUser, cmdUpdateUser, cmdSetPassword},
            .dbTypeExt = dbTypeExt,
            .listGroups = [this] {
                // listGroups is looked up when called, so a test may set it after construction.
                // While it is empty, nothing runs.
                if (listGroups) listGroups();
            }};
}

StorePages::StorePages(platform::StoreSocket* socket, const QVariant* dbTypeExt, pages::fmOrderI* window)
    : m_link{socket, &programId, elaMsg, &shownStore} {
    checks = new ChecksPage(m_link, txtProcDate, window);
    month = new MonthPage(m_link, txtProcDate);
    invoices = new InvoicePage(m_link, txtProcDate);
    // A null dbTypeExt becomes the empty m_noExtension, so the page never holds null. The pages'
    // window is its window.
    operators = new OperatorsPage(m_link, dbTypeExt ? dbTypeExt : &m_noExtension, this);
    status = {m_link, txtMsg};
    stock = {m_link, fgMATRPT, nullptr};
    production = {m_link, fgProdRPT, nullptr};
    // Three rows: the status text and three pages, then the two report grids and the operators
    // page, then the date box with the status panel spanning columns 1 to 3.
    auto* l = new QGridLayout(this);
    l->addWidget(txtMsg, 0, 0);
    l->addWidget(checks, 0, 1);
    l->addWidget(month, 0, 2);
    l->addWidget(invoices, 0, 3);
    l->addWidget(fgMATRPT, 1, 0);
    l->addWidget(fgProdRPT, 1, 1);
    l->addWidget(operators, 1, 2);
    l->addWidget(txtProcDate, 2, 0);
    l->addWidget(elaMsg, 2, 1, 1, 3);
}

SeatingPageWidgets::SeatingPageWidgets(const console::StoreLink& link, pages::fmOrderI* window)
    : tabArea(new platform::TabStrip(this)), picTables(new QWidget(this)), Timer1(new QTimer(this)) {
    auto* l = new QVBoxLayout(this);
    // The strip is capped at 450 twips high.
    tabArea->setMaximumHeight(platform::twipsToPx(450));
    l->addWidget(tabArea);
    l->addWidget(picTables, 1);
    // These grids stay hidden and out of the layout, with no fixed row.
    for (platform::Grid* hidden : {fgArea, fgTblINFO, fgTmp}) {
        hidden->setFixedRows(0);
        hidden->hide();
    }
    l->addWidget(txtOPDate);
    // The reference writes each new button into cmdTBL. All 63 buttons sit on picTables at 1100 by
    // 950 twips and stay hidden until the seating page shows them.
    for (QPushButton*& b : cmdTBL) {
        b = new QPushButton(picTables);
        b->resize(platform::twipsToPx(1100), platform::twipsToPx(950));
        b->hide();
    }
    for (QLabel*& img : imgStatus) {
        img = new QLabel(this);
        img->hide();
    }
    // The seating page gets the widgets and refreshTicks by address. exitQuestion counts each exit
    // question in exitQuestions instead of showing it.
    seat = new pages::SeatingPage({.link = link,
                                   .tabArea = tabArea,
                                   .fgArea = fgArea,
                                   .fgTblINFO = fgTblINFO,
                                   .fgTmp = fgTmp,
                                   .txtOPDate = txtOPDate,
                                   .Timer1 = Timer1,
                                   .cmdTBL = cmdTBL,
                                   .imgStatus = imgStatus,
                                   .refreshTicks = &refreshTicks,
                                   .look = [] { return Look(); },
                                   .exitQuestion = [this] { ++exitQuestions; }},
                                  window, this);
}

pages::SeatingLook SeatingPageWidgets::Look() {
    pages::SeatingLook l;
    l.free = QColor(192, 255, 255);
    l.order = QColor(255, 192, 128);
    l.orders = QColor(255, 192, 192);
    l.marked = QColor(192, 192, 255);
    return l;
}

// Replaces any earlier wait held in poll, then checks every 10 ms whether window is visible.
void WhenShown(QObject* context, QWidget* window, QPointer<QTimer>& poll, std::function<void()> fn) {
    // A QPointer whose timer is already gone reads null, and deleting null does nothing.
    delete poll;
    auto* timer = new QTimer(context);
    poll = timer;
    // 500 checks of 10 ms each give up after 5 s. The count is shared because the lambda is
    // copied.
    auto left = std::make_shared<int>(500);
    QObject::connect(timer, &QTimer::timeout, context, [timer, window, fn, left] {
        if (!window->isVisible()) {
            // A window that never shows ends the wait without running fn.
            if (--*left <= 0) timer->deleteLater();
            return;
        }
        // The timer is stopped and later deleted, so fn runs exactly once.
        timer->deleteLater();
        timer->stop();
        // Lets pending events, such as layout and painting, run before fn sees the window.
        QCoreApplication::processEvents();
        fn();
        // A window fn left open is hidden after 2 s. The window is the context, so the call is
        // dropped if the window is destroyed first.
        if (window->isVisible()) QTimer::singleShot(2000, window, [window] { window->hide(); });
    });
    timer->start(10);
}

}  // namespace testsupport
