/*
 * Supplies the one-store pages' grid headings and the SQL statements they send to a store. Each
 * heading string lists its grid's columns, joined by "|", in the same order as the matching
 * statement's select list. Each statement puts its date, quoted by dateLiteral, into the Where
 * clause. MonthRange gives the month statement its first and last days.
 */
#include "pages/PageQueries.h"

#include "base/basBase.h"

namespace pages {

// 21 headings, one for each column ChecksSql selects; ShiftID and ShiftName arrive as one Shift
// column.
const QString kChecksHeadings = QStringLiteral(
    "營業日期|帳單日期|班別|帳單號碼|時間|客數|消費額|服務費|加計|折扣額|結帳金額|現金金額|付款別|客戶編號|"
    "會員編號|作業人員|備註說明|POSID|建檔時間|更修時間|序號");
// The headings at columns 10 to 12 are placeholders that LoadMonthClosings replaces with the
// store's pay-type names.
const QString kMonthHeadings = QStringLiteral(
    "序號|營業日期|結帳人員|客/單數|營業淨額|服務費|稅金|折扣額|POS收支合計|現金金額|1金額1|2金額2|3金額3|"
    "其它金額|備註|建檔時間|更修時間");
const QString kInvoiceHeadings = QStringLiteral(
    "序號|營業日|作廢|發票號碼|客戶統編|帳單號|發票月份|日期|服務費|發票金額|備註說明|建檔時間|更修時間");
// StockSql selects 13 columns; the last one, FileDate, has no heading here.
const QString kStockHeadings =
    QStringLiteral("期初日期|物料名稱|期初庫存|購入|轉入|轉出|損耗|銷售量|庫存量|檢查 備註|盤盈虧|訂貨");
const QString kProductionHeadings = QStringLiteral(
    "生產日期|項目名稱|上 期|生產量|轉入|轉出|贈 送|試 吃|下 架|銷售量|庫存量|金額|盤盈虧|備註說明|UpdDate");
const QString kGroupHeadings = QStringLiteral("組別代碼|名稱");
const QString kUserHeadings = QStringLiteral("序號|組別|作業人員代號|姓名|PWD");

namespace {
// Every statement quotes its dates through this one function, so all requests use the same date
// literal form.
QString dateLiteral(const QDate& day) {
    return basBase::QuotDate(QVariant(day));
}
}  // namespace

std::pair<QDate, QDate> MonthRange(const QDate& day) {
    // The first of the next month less one day gives the month's last day, so month lengths and
    // leap Februaries need no table: in a leap year, a February day gives February 1 and February
    // 29.
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

QString ChecksSql(const QDate& day) {
    return QStringLiteral(
               "Select OPDate, CheckDate, ShiftID + '-' + ShiftName as Shift, CheckNo, BillTime, CustTotal, "
               "OrderAmt, Service, Tax, Discount, CheckAmt, CashAmt, PayType, CustNo, VIPNo, UserID, Remark, "
               "POSID, FileDate, UpdDate, RNo From OCHECK Where CheckDate = ") +
           dateLiteral(day) + QStringLiteral(" Order By FileDate");
}

QString PayTypeNamesSql() {
    return QStringLiteral("Select Code, Dscp From xxCODE Where CodeType = 'PayType' Order By Code");
}

QString MonthClosingsSql(const QDate& first, const QDate& last) {
    // Both bounds are inclusive, so the month's first and last days are included.
    return QStringLiteral(
               "Select RNo, OPDate, UserID, CustTotal, OrderAmt, Service, Tax, Discount, CheckAmt, CashAmt, "
               "CardAmt, SignAmt, PPayAmt, OtherAmt, Remark, FileDate, UpdDate From M_Check Where OPDate "
               ">= ") +
           dateLiteral(first) + QStringLiteral(" And OPDate <= ") + dateLiteral(last) +
           QStringLiteral(" Order By FileDate");
}

QString InvoicesSql(const QDate& day) {
    return QStringLiteral(
               "Select RNo, OPDate, DelMark, InvNo, BNo, CheckNo, InvMonth, InvDate, SCharge, InvAmt, "
               "Remark, "
               "FileDate, UpdDate From INVOICE Where InvDate = ") +
           dateLiteral(day) + QStringLiteral(" Order By FileDate");
}

QString StockSql(const QDate& day) {
    // Only stock rows flagged 'D' for that SCDate are returned, ordered by RNo rather than by
    // FileDate.
    return QStringLiteral(
               "Select BBDate, MatName, BBQty, InQty, SInQty, SOutQty, ScrapQty, SaleQty, SCQty, Remark, "
               "AdjustQty, SOQty, FileDate From MATRPT Where SCDate = ") +
           dateLiteral(day) + QStringLiteral(" And SCFlag = 'D' Order By RNo");
}

QString ProductionSql(const QDate& day) {
    return QStringLiteral(
               "Select ProdDate, ItemName, BBQty, Qty, InQty, OutQty, GQty, TQty, ODQty, SaleQty, PCQty, "
               "PCAmt, "
               "AdjustQty, Remark, UpdDate From PRODRPT Where ProdDate = ") +
           dateLiteral(day) + QStringLiteral(" Order By RNo");
}

}  // namespace pages
