#include "pages/StorePageLoads.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <initializer_list>

#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "console/PayTypes.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "pages/BillsPage.h"
#include "pages/DayReport.h"
#include "pages/MonthReport.h"
#include "pages/OrderItems.h"
#include "pages/PageCommon.h"
#include "pages/PageQueries.h"
#include "pages/ResultTools.h"
#include "pages/SeatingPage.h"
#include "platform/Grid.h"

using platform::Grid;

namespace pages {

StorePageLoads::StorePageLoads(fmKWEN& form, fmOrderI* window) : QObject(&form) {
    m_seating = new SeatingPage(form, window);
    m_loads = {
        {fmKWEN::kStoreStatusPage, LoadStoreStatus},
        {fmKWEN::kBillsPage, LoadChecks},
        {fmKWEN::kMonthClosingPage, LoadMonthClosings},
        {fmKWEN::kInvoicePage, LoadInvoices},
        {fmKWEN::kStockPage, LoadStock},
        {fmKWEN::kProductionPage, LoadProduction},
        {fmKWEN::kOperatorsPage, LoadOperators},
        {fmKWEN::kSeatingPage, [s = m_seating](fmKWEN&, const QString&) { return s->Load(); }},
    };
    fmKWEN* f = &form;
    connect(form.fg1, &Grid::Click, this, [f] { fg1_Click(*f); });
    connect(form.cmdBottom, &QPushButton::clicked, this, [f] { cmdBottom_Click(*f); });
    connect(form.cmdCalc, &QPushButton::clicked, this, [f] { cmdCalc_Click(*f); });
    connect(form.cmdCalcChecks, &QPushButton::clicked, this, [f] { cmdCalcChecks_Click(*f); });
    connect(form.cmdPrint, &QPushButton::clicked, this, [f] { cmdPrint_Click(*f); });
    connect(form.cmdPrintDD, &QPushButton::clicked, this, [f] { cmdPrintDD_Click(*f); });
    connect(form.fg1, &Grid::KeyDown, this, [f](int& keyCode, int shift) { fg1_KeyDown(*f, keyCode, shift); });
    connect(form.fgINV, &Grid::KeyDown, this, [f](int& keyCode, int shift) { fgINV_KeyDown(*f, keyCode, shift); });
    connect(form.cmdSaveOCheck, &QPushButton::clicked, this, [f] { cmdSaveOCheck_Click(*f); });
    connect(form.cmdSaveInv, &QPushButton::clicked, this, [f] { cmdSaveInv_Click(*f); });
    connect(form.cmdSaveMCheck, &QPushButton::clicked, this, [f] { cmdSaveMCheck_Click(*f); });
    connect(form.cmdSaveSlip, &QPushButton::clicked, this, [f] { cmdSaveSlip_Click(*f); });
    if (window)
        connect(form.cmdOrderI, &QPushButton::clicked, this, [f, window] { cmdOrderI_Click(*f, *window); });
}

bool StorePageLoads::LoadPage(fmKWEN& form, int newTab, const QString& opDate) {
    const auto it = m_loads.find(newTab);
    return it == m_loads.end() || !it->second || it->second(form, opDate);
}

void StorePageLoads::setLoad(int page, Load load) {
    m_loads[page] = std::move(load);
}

StorePageLoads* InstallStorePageLoads(fmKWEN& form, fmOrderI* window) {
    auto* loads = new StorePageLoads(form, window);
    form.setStorePageLoads(loads);
    return loads;
}

namespace {

// The page's grid under its headings, without rows.
void Heading(Grid* grid, const QString& headings) {
    grid->setFormatString(headings);
    grid->setRows(grid->FixedRows());
}

bool DateError(fmKWEN& f) {
    return ShowStatus(f, basADODB::NVMSG(QStringLiteral("ErrorDate")));
}

// The processing date: the day the page shows, for the edit mode, the exports and the reports.
void SetProcDate(fmKWEN& f, const std::optional<QDate>& day) {
    f.txtProcDate->setText(day ? basBase::DateText(QVariant(*day)) : QString());
}

// A page of one day: heading, date, request, fitted widths.
bool LoadDayPage(fmKWEN& f, Grid* grid, const QString& headings, const QString& opDate,
                 QString (*statement)(const QDate&), bool writesProcDate) {
    Heading(grid, headings);
    const std::optional<QDate> day = basBase::QueryDate(opDate);
    if (writesProcDate) SetProcDate(f, day);
    bool ok;
    if (!day) {
        ok = DateError(f);
    } else {
        basBase::gvSQL = statement(*day);
        ok = Ask(f, grid) || ShowTimeOut(f);
    }
    FitWidths(grid);
    return ok;
}

}  // namespace

bool LoadStoreStatus(fmKWEN& f, const QString& opDate) {
    basBase::gvMsg.clear();
    const quint64 before = basSOCKET::ReplySerial();
    if (basSOCKET::SEND_TCPCMD(QStringLiteral("HX60"), QStringLiteral("QSTORE"), opDate, basBase::gvMsg,
                               f.Winsock1)) {
        f.txtMsg->setPlainText(basBase::gvMsg);
        return true;
    }
    if (basSOCKET::ReplySerial() != before) return true;  // refused: the parser showed the store's text
    // No answer: the previous store's text must not pass for this one's.
    f.txtMsg->clear();
    return ShowTimeOut(f);
}

bool LoadChecks(fmKWEN& f, const QString& opDate) {
    ResultView(*f.fg1);
    return LoadDayPage(f, f.fg1, kChecksHeadings, opDate, ChecksSql, true);
}

bool LoadMonthClosings(fmKWEN& f, const QString& opDate) {
    Grid* g = f.fg3;
    Heading(g, kMonthHeadings);
    for (int c : {0, 5, 6, 7}) g->setColHidden(c, true);
    const std::optional<QDate> day = basBase::QueryDate(opDate);
    SetProcDate(f, day);
    bool ok = false;
    if (!day) {
        ok = DateError(f);
    } else {
        basBase::gvSQL = PayTypeNamesSql();
        if (!Ask(f, f.fgTmp, true)) {
            ok = ShowTimeOut(f);
        } else {
            // Row 0 of fgTmp holds the column names; codes 1 to 3 name columns 10 to 12.
            console::PayTypeCaptions caps{g->TextMatrix(0, 10), g->TextMatrix(0, 11), g->TextMatrix(0, 12),
                                          QString()};
            console::TakePayTypeCaptions(*f.fgTmp, 1, caps);
            for (int k = 0; k < 3; ++k) g->setTextMatrix(0, 10 + k, caps[static_cast<size_t>(k)]);
            const auto [first, last] = MonthRange(*day);
            basBase::gvSQL = MonthClosingsSql(first, last);
            ok = Ask(f, g) || ShowTimeOut(f);
        }
    }
    FitWidths(g);
    return ok;
}

bool LoadInvoices(fmKWEN& f, const QString& opDate) {
    ResultView(*f.fgINV);
    return LoadDayPage(f, f.fgINV, kInvoiceHeadings, opDate, InvoicesSql, true);
}

bool LoadStock(fmKWEN& f, const QString& opDate) {
    const bool ok = LoadDayPage(f, f.fgMATRPT, kStockHeadings, opDate, StockSql, false);
    f.fgMATRPT->setColHidden(0, true);
    return ok;
}

bool LoadProduction(fmKWEN& f, const QString& opDate) {
    return LoadDayPage(f, f.fgProdRPT, kProductionHeadings, opDate, ProductionSql, false);
}

bool LoadOperators(fmKWEN& f, const QString& /*opDate*/) {
    for (auto [grid, headings] : {std::pair{f.fgGroup, kGroupHeadings}, std::pair{f.fgUser, kUserHeadings}}) {
        Heading(grid, headings);
        FitWidths(grid);
    }
    f.fgUser->setColHidden(0, true);
    f.fgUser->setColHidden(4, true);
    for (int c = 1; c <= 3; ++c) f.fgUser->setColAlignment(c, Grid::flexAlignLeftCenter);

    const bool offered = !f.fvDBTypeExt.toString().isEmpty();
    if (!offered) ShowStatus(f, QStringLiteral("目前不提供此功能..."));
    for (QPushButton* b : {f.cmdQryGroup, f.cmdAddUser, f.cmdDeleteUser, f.cmdUpdateUser, f.cmdSetPassword})
        b->setEnabled(offered);
    if (offered && f.operatorListing()) f.operatorListing()->cmdQryGroup_Click(f);
    f.fgUser->Tag.clear();
    return true;
}

}  // namespace pages
