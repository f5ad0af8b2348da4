// The loads of the one-store pages, each on its page's view: the page's grid laid out under its
// headings, its request sent over the link the page switch holds, and the answer shown.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <initializer_list>

#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "console/PayTypes.h"
#include "console/basSOCKET.h"
#include "pages/PageCommon.h"
#include "pages/PageQueries.h"
#include "pages/ResultTools.h"
#include "pages/StorePageLoads.h"
#include "platform/Grid.h"

using platform::Grid;

namespace pages {

namespace {

// The page's grid under its headings, without rows.
void Heading(Grid* grid, const QString& headings) {
    grid->setFormatString(headings);
    grid->setRows(grid->FixedRows());
}

bool DateError(const console::StoreLink& link) {
    return ShowStatus(link, basADODB::NVMSG(QStringLiteral("ErrorDate")));
}

// The processing date: the day the page shows, for the edit mode, the exports and the reports.
void SetProcDate(QLineEdit* txtProcDate, const std::optional<QDate>& day) {
    txtProcDate->setText(day ? basBase::DateText(QVariant(*day)) : QString());
}

// A page of one day: heading, date (written when the page has its box), request, fitted widths.
bool LoadDayPage(const DayView& v, const QString& headings, const QString& opDate,
                 QString (*statement)(const QDate&)) {
    Grid* grid = v.grid;
    Heading(grid, headings);
    const std::optional<QDate> day = basBase::QueryDate(opDate);
    if (v.txtProcDate) SetProcDate(v.txtProcDate, day);
    bool ok;
    if (!day)
        ok = DateError(v.link);
    else
        ok = Ask(v.link, grid, statement(*day)) || ShowTimeOut(v.link);
    FitWidths(grid);
    return ok;
}

}  // namespace

bool LoadStoreStatus(const StatusView& v, const QString& opDate) {
    basBase::gvMsg.clear();
    const quint64 before = basSOCKET::ReplySerial();
    if (basSOCKET::SEND_TCPCMD(QStringLiteral("HX60"), QStringLiteral("QSTORE"), opDate, basBase::gvMsg,
                               v.link.socket)) {
        v.txtMsg->setPlainText(basBase::gvMsg);
        return true;
    }
    if (basSOCKET::ReplySerial() != before) return true;  // refused: the parser showed the store's text
    // No answer: the previous store's text must not pass for this one's.
    v.txtMsg->clear();
    return ShowTimeOut(v.link);
}

bool LoadChecks(const DayView& v, const QString& opDate) {
    ResultView(*v.grid);
    return LoadDayPage(v, kChecksHeadings, opDate, ChecksSql);
}

bool LoadMonthClosings(const MonthView& v, const QString& opDate) {
    Grid* g = v.fg3;
    Heading(g, kMonthHeadings);
    for (int c : {0, 5, 6, 7}) g->setColHidden(c, true);
    const std::optional<QDate> day = basBase::QueryDate(opDate);
    SetProcDate(v.txtProcDate, day);
    bool ok = false;
    if (!day) {
        ok = DateError(v.link);
    } else {
        if (!Ask(v.link, v.fgTmp, PayTypeNamesSql(), true)) {
            ok = ShowTimeOut(v.link);
        } else {
            // Row 0 of fgTmp holds the column names; codes 1 to 3 name columns 10 to 12.
            console::PayTypeCaptions caps{g->TextMatrix(0, 10), g->TextMatrix(0, 11), g->TextMatrix(0, 12),
                                          QString()};
            console::TakePayTypeCaptions(*v.fgTmp, 1, caps);
            for (int k = 0; k < 3; ++k) g->setTextMatrix(0, 10 + k, caps[static_cast<size_t>(k)]);
            const auto [first, last] = MonthRange(*day);
            ok = Ask(v.link, g, MonthClosingsSql(first, last)) || ShowTimeOut(v.link);
        }
    }
    FitWidths(g);
    return ok;
}

bool LoadInvoices(const DayView& v, const QString& opDate) {
    ResultView(*v.grid);
    return LoadDayPage(v, kInvoiceHeadings, opDate, InvoicesSql);
}

bool LoadStock(const DayView& v, const QString& opDate) {
    const bool ok = LoadDayPage(v, kStockHeadings, opDate, StockSql);
    v.grid->setColHidden(0, true);
    return ok;
}

bool LoadProduction(const DayView& v, const QString& opDate) {
    return LoadDayPage(v, kProductionHeadings, opDate, ProductionSql);
}

bool LoadOperators(const OperatorsPageView& v, const QString& /*opDate*/) {
    for (auto [grid, headings] : {std::pair{v.fgGroup, kGroupHeadings}, std::pair{v.fgUser, kUserHeadings}}) {
        Heading(grid, headings);
        FitWidths(grid);
    }
    v.fgUser->setColHidden(0, true);
    v.fgUser->setColHidden(4, true);
    for (int c = 1; c <= 3; ++c) v.fgUser->setColAlignment(c, Grid::flexAlignLeftCenter);

    const bool offered = v.dbTypeExt && !v.dbTypeExt->toString().isEmpty();
    if (!offered) ShowStatus(v.link, QStringLiteral("目前不提供此功能..."));
    for (QPushButton* b : v.buttons) b->setEnabled(offered);
    if (offered && v.listGroups) v.listGroups();
    v.fgUser->Tag.clear();
    return true;
}

}  // namespace pages
