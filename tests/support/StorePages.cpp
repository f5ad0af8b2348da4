#include "support/StorePages.h"

#include <QGridLayout>
#include <QVBoxLayout>

#include "pages/BillsPage.h"
#include "pages/MonthReport.h"
#include "pages/ResultTools.h"

namespace testsupport {

namespace {

// Lays out a page: its grids first, taking the room, then the other widgets in order.
void lay(QWidget* page, std::initializer_list<QWidget*> grids, std::initializer_list<QWidget*> others) {
    auto* l = new QVBoxLayout(page);
    for (QWidget* g : grids) l->addWidget(g, 1);
    for (QWidget* w : others) l->addWidget(w);
}

}  // namespace

ChecksPage::ChecksPage(const console::StoreLink& link, QLineEdit* procDate) {
    elaMsg = link.panel;
    txtProcDate = procDate;
    lay(this, {fg1}, {cmdBottom, cmdCalc, cmdCalcChecks, cmdPrint, cmdSaveOCheck});
    view.link = link;
    view.grid = fg1;
    view.txtProcDate = procDate;
    view.cmdBottom = cmdBottom;
    view.cmdCalc = cmdCalc;
    view.cmdCalcChecks = cmdCalcChecks;
    view.cmdPrint = cmdPrint;
    view.cmdSaveOCheck = cmdSaveOCheck;
    pages::ConnectChecksPage(this, view);
}

InvoicePage::InvoicePage(const console::StoreLink& link, QLineEdit* procDate) {
    elaMsg = link.panel;
    txtProcDate = procDate;
    lay(this, {fgINV}, {cmdSaveInv, cmdSaveSlip});
    view = {link, fgINV, procDate};
    pages::ConnectInvoicePage(this, view, cmdSaveInv, cmdSaveSlip);
}

MonthPage::MonthPage(const console::StoreLink& link, QLineEdit* procDate) {
    elaMsg = link.panel;
    txtProcDate = procDate;
    lay(this, {fg3}, {cmdPrintDD, cmdSaveMCheck});
    fgTmp->hide();
    view = {link, fg3, fgTmp, procDate, &storeName};
    pages::ConnectMonthPage(this, view, cmdPrintDD, cmdSaveMCheck);
}

OperatorsPage::OperatorsPage(const console::StoreLink& link, const QVariant* dbTypeExt) {
    elaMsg = link.panel;
    lay(this, {fgGroup, fgUser}, {cmdQryGroup, cmdAddUser, cmdDeleteUser, cmdUpdateUser, cmdSetPassword});
    view = {.link = link,
            .fgGroup = fgGroup,
            .fgUser = fgUser,
            .buttons = {cmdQryGroup, cmdAddUser, cmdDeleteUser, cmdUpdateUser, cmdSetPassword},
            .dbTypeExt = dbTypeExt,
            .listGroups = [this] {
                if (listGroups) listGroups();
            }};
}

StorePages::StorePages(platform::StoreSocket* socket, const QVariant* dbTypeExt)
    : m_link{socket, &programId, elaMsg} {
    checks = new ChecksPage(m_link, txtProcDate);
    month = new MonthPage(m_link, txtProcDate);
    invoices = new InvoicePage(m_link, txtProcDate);
    operators = new OperatorsPage(m_link, dbTypeExt ? dbTypeExt : &m_noExtension);
    status = {m_link, txtMsg};
    stock = {m_link, fgMATRPT, nullptr};
    production = {m_link, fgProdRPT, nullptr};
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

}  // namespace testsupport
