/*
 * Builds the per-register summaries of three-part invoices and prints them in two layouts.
 * PeriodSelection or RangeSelection turns the user's choice into a SummarySelection.
 * ReadRegisterSummaries runs one grouping query for the registers, then two queries per register:
 * one for its valid invoices, which SumRegisterInvoices and IncludedTax turn into figures, and one
 * that counts its voids. LayOutPeriodSummary or LayOutRangeSummary then writes the resulting
 * RegisterSummary list to a PrintControl between startDoc and endDoc, and both share the title,
 * body font and figure lines of the helpers here.
 */
#include "invoice_reports/RegisterSummary.h"
#include "invoice_reports/LayoutSteps.h"

#include <QSqlQuery>
#include <cmath>

#include "base/Amounts.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "invoice_reports/InvoiceRules.h"
#include "invoice_reports/RangeReports.h"
#include "platform/PrintControl.h"

using basBase::CellText;
using basBase::FormatNum;
using platform::PrintControl;

namespace invoice_reports {

// ---------------------------------------------------------------- figures

double IncludedTax(double amount) {
    // Rounds half up through floor(x + 0.5). For example, 1050 gives 1050 / 1.05 = 1000, × 0.05 =
    // 50, and floor(50.5) = 50, while 30 gives 1.43 + 0.5, which floors to 1.
    return std::floor(amount / 1.05 * 0.05 + 0.5);
}

// Both kinds are summed in the order given. Business tax is rounded per invoice, but consumer tax
// is rounded once on the total. For example, three consumer invoices of 10 each give consumer tax
// 1 (from the total 30), whereas rounding each one separately would give 0 + 0 + 0.
RegisterSums SumRegisterInvoices(const std::vector<RegisterInvoice>& invoices) {
    RegisterSums s;
    for (const RegisterInvoice& r : invoices) {
        // An empty buyer's number marks a consumer invoice, and a NULL number also reads as empty
        // here.
        if (r.bNo.isEmpty()) {
            basBase::AddAmt(s.consumerAmount, r.amount);
            ++s.consumerCount;
        } else {
            const double t = IncludedTax(r.amount);
            basBase::AddAmt(s.businessAmount, r.amount);
            // Each business invoice adds its amount less its own rounded tax, so businessSales +
            // businessTax always matches businessAmount.
            basBase::AddAmt(s.businessSales, basBase::SumAmt(r.amount, -t));
            basBase::AddAmt(s.businessTax, t);
            ++s.businessCount;
        }
    }
    // Consumer tax and sales are derived only after the loop, from the summed amount; when there
    // are no consumer invoices, the amount 0 gives tax 0.
    s.consumerTax = IncludedTax(s.consumerAmount);
    s.consumerSales = basBase::SumAmt(s.consumerAmount, -s.consumerTax);
    return s;
}

// ---------------------------------------------------------------- queries

SummarySelection PeriodSelection(const QVariant& b, const QVariant& e) {
    // The same period condition picks both the registers and each register's invoices, so a
    // register's invoices are always inside its period.
    const QString period = PeriodSql(b, e);
    return {period, period, QStringLiteral("IX_INVOICE_2"), QStringLiteral("IX_INVOICE_9")};
}

SummarySelection RangeSelection(const QString& start, const QString& end) {
    const QString numbers =
        basADODB::TextBetween(QStringLiteral("InvNo"), basBase::QuotStr(start), basBase::QuotStr(end));
    // Only the register grouping is limited to invoices dated 2000/01/01 or later. The
    // per-register queries take the number range alone.
    return {numbers + QStringLiteral(" AND InvDate >= ") + DateLiteral(QStringLiteral("2000/01/01")), numbers,
            QStringLiteral("IX_INVOICE_3"), QStringLiteral("IX_INVOICE_3")};
}

std::vector<RegisterSummary> ReadRegisterSummaries(const SummarySelection& selection) {
    std::vector<RegisterSummary> out;
    // Each row gives one register with its POSID and its smallest and largest invoice numbers.
    QSqlQuery regs = basADODB::RunSQL(RegisterGroupsSql(
        selection.registers, QString(), {{QStringLiteral("InvAmt"), QStringLiteral("SumInvAmt")}},
        selection.registersIndex));
    while (regs.next()) {
        RegisterSummary r;
        r.posID = RowText(regs, QStringLiteral("POSID"));
        r.first = RowText(regs, QStringLiteral("MinNO"));
        r.last = RowText(regs, QStringLiteral("MaxNo"));
        // Built once per register and shared by the valid query and the void query. It ends in "
        // AND " so that ValidByNoX() or VoidByX() completes the WHERE clause.
        const QString where = QStringLiteral(" FROM INVOICE") + basADODB::IndexedBy(selection.invoicesIndex) +
                              QStringLiteral(" WHERE ") + selection.invoices + QStringLiteral(" AND ") +
                              basADODB::SameText(QStringLiteral("POSID"), basBase::QuotStoreText(r.posID)) +
                              QStringLiteral(" AND ");

        QSqlQuery valid = basADODB::RunSQL(
            QStringLiteral("SELECT InvNo, InvDate, InvType, BNo, CheckNo, InvAmt, DelMark, Remark, "
                           "POSID") +
            where + ValidByNoX());
        // Only BNo and InvAmt of each row are used; they are kept in row order, which is the order
        // SumRegisterInvoices adds them.
        std::vector<RegisterInvoice> invoices;
        while (valid.next())
            invoices.push_back(
                {RowText(valid, QStringLiteral("BNo")), RowAmount(valid, QStringLiteral("InvAmt"))});
        r.sums = SumRegisterInvoices(invoices);

        // Voids are only counted: their amounts never reach the sums.
        QSqlQuery voids = basADODB::RunSQL(QStringLiteral("SELECT InvNo, InvAmt") + where + VoidByX());
        while (voids.next()) ++r.voidCount;
        out.push_back(std::move(r));
    }
    return out;
}

// ---------------------------------------------------------------- layouts

namespace {

// Thousands separators and no decimals, so 12345.6 prints as 12,346.
const QString kGrouped = QStringLiteral("#,##0");

QString amount(double v) {
    return FormatNum(v, kGrouped);
}

// The title of a summary: bold, 12 points, centred (alignment code 7, which the range summary
// keeps to its end).
void title(PrintControl& vsp, const QString& text) {
    vsp.setFontBold(true);
    vsp.setFontSize(12);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    vsp.paragraph(text);
}

// The font of everything below the title: 11 points, not bold.
void bodyFont(PrintControl& vsp) {
    vsp.setFontSize(11);
    vsp.setFontBold(false);
}

// The figures of a register block, in the words both layouts print: indent goes before the
// lines under 營業人, 非營業人 and 使用份數; gaps adds the empty lines of the range summary after the
// business tax and after the total amount.
void summaryLines(PrintControl& vsp, const RegisterSummary& r, const QString& indent, bool gaps) {
    const RegisterSums& s = r.sums;
    vsp.paragraph(QStringLiteral("營業人"));
    vsp.paragraph(indent + QStringLiteral("應稅銷售額: ") + amount(s.businessSales));
    vsp.paragraph(indent + QStringLiteral("應稅稅額: ") + amount(s.businessTax));
    if (gaps) vsp.paragraph(QString());
    vsp.paragraph(QStringLiteral("非營業人"));
    vsp.paragraph(indent + QStringLiteral("應稅銷售額: ") + amount(s.consumerSales));
    vsp.paragraph(indent + QStringLiteral("應稅稅額: ") + amount(s.consumerTax));
    // A line holding one space separates the per-kind figures from the totals in both layouts; the
    // empty lines added by gaps are a different spacing.
    vsp.paragraph(QStringLiteral(" "));
    // The totals come from RegisterSummary and add the business and consumer figures of the same
    // sums.
    vsp.paragraph(QStringLiteral("銷售總金額: ") + amount(r.totalSales()));
    vsp.paragraph(QStringLiteral("總稅額: ") + amount(r.totalTax()));
    vsp.paragraph(QStringLiteral("發票總金額: ") + amount(r.totalAmount()));
    if (gaps) vsp.paragraph(QString());
    vsp.paragraph(QStringLiteral("使用份數 "));
    vsp.paragraph(indent + QStringLiteral("營業人: ") + QString::number(s.businessCount) +
                  QStringLiteral(", 非營業人: ") + QString::number(s.consumerCount));
    // The void count stays apart from the business and consumer counts, which cover valid invoices
    // only.
    vsp.paragraph(indent + QStringLiteral("作廢 : ") + QString::number(r.voidCount));
}

}  // namespace

void LayOutPeriodSummary(PrintControl& vsp, const QString& dateB, const QString& dateE,
                         const SellerBlock& seller, const std::vector<RegisterSummary>& registers) {
    // Everything from here to endDoc goes into one document; the caller decides when the preview
    // is shown.
    vsp.startDoc();
    vsp.setLayoutPair(110, 70);
    vsp.setTableSeparator(QStringLiteral("#;"));
    title(vsp, QStringLiteral("三聯式收銀機 統一發票彙總表"));
    down(vsp, 150);
    bodyFont(vsp);
    // The date line and the seller block are set left on the baseline, after the title's centring.
    vsp.setAlignmentCode(platform::kAlignLeftBaseline);
    vsp.paragraph(QStringLiteral("日期: ") + dateB + QStringLiteral("-") + dateE);
    down(vsp, 150);
    vsp.setAlignmentCode(platform::kAlignLeftBaseline);
    PrintSellerBlock(vsp, seller, kSellerRegisterSum);

    for (const RegisterSummary& r : registers) {
        // The heading keeps the alignment in force: 6 above the first block, 0 after a summary.
        vsp.paragraph(QString());
        vsp.paragraph(QStringLiteral("收銀機編號: ") + r.posID);
        down(vsp, 50);
        vsp.paragraph(QStringLiteral("發票號碼: ") + r.first + QStringLiteral(" - ") + r.last);
        // The figures are set left at the top. Nothing resets this before the next register's
        // heading, which is why the heading alignment changes after the first block.
        vsp.setAlignmentCode(platform::kAlignLeftTop);
        summaryLines(vsp, r, QStringLiteral("  "), false);
    }
    vsp.endDoc();
}

void LayOutRangeSummary(PrintControl& vsp, const RangeHead& head,
                        const std::vector<RegisterSummary>& registers) {
    // The margins are set before startDoc, so they are in place when the document starts.
    rollMargins(vsp, 350);
    vsp.setMarginTop(700);
    vsp.startDoc();
    vsp.setTableSeparator(QStringLiteral("|;"));
    title(vsp, QStringLiteral("三聯式發票彙總表"));
    down(vsp, 100);
    // The store name comes before bodyFont, so it still prints in the title's bold 12 points.
    vsp.paragraph(QStringLiteral("店名: ") + head.storeName);
    down(vsp, 50);
    bodyFont(vsp);
    PrintSellerBlock(vsp, head.seller, kSellerRange);
    vsp.paragraph(QString());
    // The separator in force is read back so that CellText can fit the range's start and end into
    // the table text without clashing with "|" and ";".
    const QString seps = vsp.tableSeparator();
    // One row with two columns of 1200 and 2400. The second cell holds start and end on two lines,
    // split by the CRLF.
    vsp.addTable(QStringLiteral("<1200|<2400;"), QString(),
                 QStringLiteral("統計號碼|起:") + CellText(head.start, seps) + QStringLiteral("\r\n迄: ") +
                     CellText(head.end, seps) + QStringLiteral(";"));
    down(vsp, 100);

    for (const RegisterSummary& r : registers) {
        vsp.paragraph(QStringLiteral("收銀機編號:") + r.posID);
        vsp.paragraph(QStringLiteral("號碼起: ") + r.first);
        vsp.paragraph(QStringLiteral("號碼迄: ") + r.last);
        down(vsp, 100);
        // The range layout indents by four spaces and adds the empty lines after the business tax
        // and after the total amount.
        summaryLines(vsp, r, QStringLiteral("    "), true);
    }
    vsp.endDoc();
}

}  // namespace invoice_reports
