/*
 * Builds and runs the daily page's three tools against INVOICE. The first is the one-day summary:
 * ReadDaySummary runs DaySummarySql and, if asked, DayVoidsSql, filling a DaySummary that
 * LayDaySummary then prints. The second is the KTV export, which reads the day's invoices in
 * number order and adds one ten-cell row per invoice to a grid while redraw is off. The third is
 * the invoice-number lookup, which only builds its statement and headings.
 */
#include "invoice_reports/DayTools.h"
#include "invoice_reports/LayoutSteps.h"

#include <QSqlQuery>

#include "base/Amounts.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"

namespace invoice_reports {

// ---------------------------------------------------------------- one-day summary

QString DaySummarySql(const QString& d) {
    // COUNT, MIN, MAX and SUM run only over rows of the business date whose mark is empty, so
    // voids add nothing to the count, the range or the total.
    return QStringLiteral(
               "SELECT COUNT(InvNo) AS CountInv, MIN(InvNo) AS MinNO, MAX(InvNo) AS MaxNo, "
               "SUM(InvAmt) AS SumInvAmt FROM INVOICE") +
           basADODB::IndexedBy(QStringLiteral("IX_INVOICE_7")) + QStringLiteral(" WHERE (") +
           BusinessDateSql(d) + QStringLiteral(") AND ") + ValidByEmptyMark();
}

QString DayVoidsSql(const QString& d) {
    // the day's few voids through an index on the day and the mark where the file has one, so that
    // only they are read from the table; else through the day's index
    const QString where = QStringLiteral("(") + BusinessDateSql(d) + QStringLiteral(") AND ") + VoidByX();
    // The same condition is given to the index choice and used as the statement's WHERE, so the
    // chosen index and the rows read agree.
    return QStringLiteral("SELECT * FROM INVOICE") +
           basADODB::IndexedByKeys(QStringLiteral("INVOICE"),
                                   {QStringLiteral("OPDate"), QStringLiteral("DelMark")}, where,
                                   QStringLiteral("IX_INVOICE_7")) +
           QStringLiteral(" WHERE ") + where;
}

bool ReadDaySummary(const QString& d, bool withVoids, DaySummary& s) {
    QSqlQuery rs = basADODB::RunSQL(DaySummarySql(d));
    // An aggregate without GROUP BY still yields one row over no invoices. That row reads as count
    // "0", empty min and max, and a total of 0.
    if (!rs.next()) return false;
    s.count = RowText(rs, QStringLiteral("CountInv"));
    s.minNo = RowText(rs, QStringLiteral("MinNO"));
    s.maxNo = RowText(rs, QStringLiteral("MaxNo"));
    s.total = basBase::RoundAmt(RowAmount(rs, QStringLiteral("SumInvAmt")));  // a sum the database made
    // Cleared even without withVoids, so a reused DaySummary never keeps an earlier day's void
    // list.
    s.voids.clear();
    if (withVoids) {
        QSqlQuery voids = basADODB::RunSQL(DayVoidsSql(d));
        while (voids.next()) s.voids << RowText(voids, QStringLiteral("InvNo"));
    }
    return true;
}

QString SummaryRange(const DaySummary& s) {
    // The highest number loses its first two characters. For example, minNo "AA00000001" and maxNo
    // "AA00000009" give "AA00000001-00000009". With both empty the result is "-".
    return s.minNo + QLatin1Char('-') + s.maxNo.mid(2);
}

void LayDaySummary(platform::PrintControl& vsp, const DaySummary& s, const QString& d, bool shortForm,
                   const QDateTime& printed) {
    // Each line is a paragraph followed by a vertical move of spaceAfter. For example, the title
    // gets 100 below it, while a 0 keeps the next line directly under it.
    auto line = [&vsp](const QString& text, double spaceAfter) {
        vsp.paragraph(text);
        vsp.setCurrentY(vsp.currentY() + spaceAfter);
    };
    // Margins are set before startDoc, so the first page already opens with them.
    rollMargins(vsp, 500);
    vsp.setMarginTop(700);
    vsp.startDoc();
    vsp.setFontBold(true);
    vsp.setFontSize(12);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    line(QStringLiteral("發 票 彙 總 表"), 100);
    vsp.setAlignmentCode(platform::kAlignLeftTop);
    line(QStringLiteral("店名: ") + fdHX6::settings().gsStoreName, 50);
    line(QStringLiteral("營業日期: ") + d, 100);
    // The label and the range are two paragraphs, so the range always sits on its own line below.
    line(QStringLiteral("起迄號碼: "), 0);
    line(SummaryRange(s), 50);
    if (!shortForm) line(QStringLiteral("開立張數: ") + s.count + QStringLiteral("張(不含作廢)"), 0);
    line(QStringLiteral("總計金額: ") + basBase::FormatAmt(s.total), 50);
    if (shortForm) {
        vsp.setCurrentY(vsp.currentY() + 200);
        vsp.setFontBold(false);
        vsp.setFontSize(9);
        // The time comes from the caller's printed value, not the clock, so the same summary can
        // be reprinted with any stamp.
        vsp.paragraph(QStringLiteral("<列印時間:") + printed.toString(QStringLiteral("yyyy/MM/dd hh:mm")) +
                      QLatin1Char('>'));
    } else {
        // Every void number gets its own line, in the order ReadDaySummary collected them, before
        // the count line.
        for (const QString& no : s.voids) line(QStringLiteral("作廢: ") + no, 0);
        line(QStringLiteral("作廢張數: ") + QString::number(s.voids.size()), 100);
    }
    vsp.endDoc();
}

// ---------------------------------------------------------------- KTV export

QString KtvExportHeadings() {
    return QStringLiteral("發票號碼|客戶統編|帳單號碼|餐飲費|包廂費|稅額|發票金額|作廢|備註");
}

basADODB::TextOrderedRead KtvExportRead(const QString& d) {
    // There is no void filter here: voids are read too and get their mark in the eighth cell.
    return basADODB::OrderedByText(
        QStringLiteral("SELECT InvNo, InvDate, InvType, BNo, CheckNo, InvAmt, DelMark, Remark, SCharge FROM "
                       "INVOICE") +
            basADODB::IndexedBy(QStringLiteral("IX_INVOICE_7")) + QStringLiteral(" WHERE ") +
            BusinessDateSql(d),
        {QStringLiteral("InvNo")});
}

QStringList KtvExportCells(const InvoiceRecord& r, basBase::AmountTexts& texts) {
    // Meal, room and tax are whatever KtvSplit divides the amount and the service charge into. The
    // invoice amount itself is shown whole.
    const KtvFees f = KtvSplit(r.invAmt, r.sCharge);
    return {r.invNo,
            r.bNo,
            r.checkNo,
            texts(f.meal),
            texts(f.room),
            texts(f.tax),
            texts(r.invAmt),
            IsVoid(r.delMark) ? QStringLiteral("作廢") : QString(),
            IsCardNote(r.remark) ? r.remark : QString(),
            QString()};
}

void FillKtvExport(platform::Grid& g, const QString& d) {
    basBase::gvMsg = KtvExportHeadings();
    g.setFormatString(basBase::gvMsg);
    // One row leaves just the heading, so a second fill replaces the earlier day's rows instead of
    // appending.
    g.setRows(1);
    g.setCols(10);
    const std::vector<InvoiceRecord> invoices = ReadInvoices(KtvExportRead(d));
    // The grid's own redraw state is saved and restored, so a grid that was already not redrawing
    // stays that way.
    const bool redraw = g.Redraw();
    g.setRedraw(false);
    // One cache serves every row, so each distinct amount is formatted once for the whole export.
    basBase::AmountTexts texts;
    for (const InvoiceRecord& r : invoices) g.AddItemCells(KtvExportCells(r, texts));
    g.setRedraw(redraw);
}

// ---------------------------------------------------------------- invoice-number lookup

QString InvNoLookupSql(const QString& typed) {
    // The typed text is quoted and gets '%' appended, making it a prefix match. An empty entry
    // therefore lists every invoice, ordered by number as text.
    return QStringLiteral(
               "SELECT OPDate, InvNo, CheckNo, InvAmt, BNo, DelMark, POSID, Remark, StoreID, FileDate "
               "FROM INVOICE WHERE InvNo LIKE ") +
           basBase::QuotStr(typed + QLatin1Char('%')) + QStringLiteral(" ORDER BY ") +
           basADODB::TextKey(QStringLiteral("InvNo"));
}

QString InvNoLookupHeadings() {
    // The ten headings follow the ten selected columns in order.
    return QStringLiteral("營業日期|發票號碼|帳單號碼|發票金額|統一編號|") +
           QStringLiteral("作廢記號|POS代號|備註|店別|檔案日期");
}

}  // namespace invoice_reports
