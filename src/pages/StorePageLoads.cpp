/*
 * Builds, from the form's widgets, the view each store page works on, then maps each page number
 * to a load over its view, with the seating page made here as well. The page switch calls
 * LoadPage, which runs the mapped load with the query date. The constructor also connects the
 * buttons of the checks, month and invoice pages, and of the order window when one is given. The
 * views hold the form by reference, so the form, as parent of everything made here, must outlive
 * them.
 */
#include "pages/StorePageLoads.h"

#include <QPushButton>

#include "console/PayTypes.h"
#include "console/fmKWEN.h"
#include "pages/BillsPage.h"
#include "pages/DayReport.h"
#include "pages/MonthReport.h"
#include "pages/OrderItems.h"
#include "pages/ResultTools.h"
#include "pages/SeatingPage.h"
#include "platform/Grid.h"

using platform::Grid;

namespace pages {

namespace {

// ---- the pages' views of the form

DayView dayOf(fmKWEN& f, Grid* grid, bool writesProcDate) {
    // Without writesProcDate the view carries no txtProcDate, so its load writes no day there; the
    // stock and production views are built this way.
    return {f.storeLink(), grid, writesProcDate ? f.txtProcDate : nullptr};
}

ChecksView checksOf(fmKWEN& f) {
    ChecksView v;
    // Fills only the DayView part of the ChecksView; the checks page's own buttons are set below.
    static_cast<DayView&>(v) = dayOf(f, f.fg1, true);
    v.cmdBottom = f.cmdBottom;
    v.cmdCalc = f.cmdCalc;
    v.cmdCalcChecks = f.cmdCalcChecks;
    v.cmdPrint = f.cmdPrint;
    v.cmdSaveOCheck = f.cmdSaveOCheck;
    v.payTypes = [&f](console::PayTypeCaptions& caps) { f.getPayType(caps[0], caps[1], caps[2]); };
    return v;
}

MonthView monthOf(fmKWEN& f) {
    return {f.storeLink(), f.fg3, f.fgTmp, f.txtProcDate, &f.fvStoreName};
}

OperatorsPageView operatorsOf(fmKWEN& f) {
    return {.link = f.storeLink(),
            .fgGroup = f.fgGroup,
            .fgUser = f.fgUser,
            .buttons = {f.cmdQryGroup, f.cmdAddUser, f.cmdDeleteUser, f.cmdUpdateUser, f.cmdSetPassword},
            .dbTypeExt = &f.fvDBTypeExt,
            .listGroups = [&f] {
                // When the form has no operator listing, asking for the groups does nothing.
                if (f.operatorListing()) f.operatorListing()->cmdQryGroup_Click(f);
            }};
}

SeatingView seatingOf(fmKWEN& f) {
    return {.link = f.storeLink(),
            .tabArea = f.tabArea,
            .fgArea = f.fgArea,
            .fgTblINFO = f.fgTblINFO,
            .fgTmp = f.fgTmp,
            .txtOPDate = f.txtOPDate,
            .Timer1 = f.Timer1,
            .cmdTBL = f.cmdTBL,
            .imgStatus = f.imgStatus,
            .refreshTicks = &f.fvRefreshTicks,
            .look = [&f] { return SeatingLook::Of(f); },
            .exitQuestion = [&f] { f.Form_QueryUnload(); }};
}

}  // namespace

SeatingLook SeatingLook::Of(const fmKWEN& f) {
    SeatingLook l;
    l.top = f.fvTblTop;
    l.left = f.fvTblLeft;
    l.hStep = f.fvTblHStep;
    l.wStep = f.fvTblWStep;
    l.freeFontSize = f.fvTblFontSize;
    l.free = f.fvColorFree;
    l.order = f.fvColorOrder;
    l.orders = f.fvColorOrders;
    l.marked = f.fvColorMarked;
    return l;
}

StorePageLoads::StorePageLoads(fmKWEN& form, fmOrderI* window) : QObject(&form) {
    // The seating page is made before the map so that the seating load can capture its pointer.
    m_seating = new SeatingPage(seatingOf(form), window, &form);
    const StatusView status{form.storeLink(), form.txtMsg};
    const ChecksView checks = checksOf(form);
    const DayView invoices = dayOf(form, form.fgINV, true);
    const DayView stock = dayOf(form, form.fgMATRPT, false);
    const DayView production = dayOf(form, form.fgProdRPT, false);
    const MonthView month = monthOf(form);
    const OperatorsPageView operators = operatorsOf(form);
    // Each view is copied into its lambda, so the widget pointers are taken as they stand now.
    m_loads = {
        {fmKWEN::kStoreStatusPage, [status](const QString& d) { return LoadStoreStatus(status, d); }},
        {fmKWEN::kBillsPage, [checks](const QString& d) { return LoadChecks(checks, d); }},
        {fmKWEN::kMonthClosingPage, [month](const QString& d) { return LoadMonthClosings(month, d); }},
        {fmKWEN::kInvoicePage, [invoices](const QString& d) { return LoadInvoices(invoices, d); }},
        {fmKWEN::kStockPage, [stock](const QString& d) { return LoadStock(stock, d); }},
        {fmKWEN::kProductionPage, [production](const QString& d) { return LoadProduction(production, d); }},
        {fmKWEN::kOperatorsPage, [operators](const QString& d) { return LoadOperators(operators, d); }},
        {fmKWEN::kSeatingPage, [s = m_seating](const QString&) { return s->Load(); }},
    };
    ConnectChecksPage(this, checks);
    ConnectMonthPage(this, month, form.cmdPrintDD, form.cmdSaveMCheck);
    ConnectInvoicePage(this, invoices, form.cmdSaveInv, form.cmdSaveSlip);
    // With no window, cmdOrderI is left without a handler.
    if (window)
        connect(form.cmdOrderI, &QPushButton::clicked, this,
                [checks, window] { cmdOrderI_Click(checks, *window); });
}

bool StorePageLoads::LoadPage(fmKWEN& /*form*/, int newTab, const QString& opDate) {
    const auto it = m_loads.find(newTab);
    // A page with no entry, such as page 2, or one with an empty Load counts as loaded and returns
    // true, so the switch goes on.
    return it == m_loads.end() || !it->second || it->second(opDate);
}

void StorePageLoads::setLoad(int page, Load load) {
    // This can also replace the seating page's load.
    m_loads[page] = std::move(load);
}

StorePageLoads* InstallStorePageLoads(fmKWEN& form, fmOrderI* window) {
    auto* loads = new StorePageLoads(form, window);
    form.setStorePageLoads(loads);
    return loads;
}

}  // namespace pages
