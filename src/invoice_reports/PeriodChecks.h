#pragma once
// Three reports of the period page that stand beside the monthly lists:
//
//   void list          VoidListSql, LayOutVoidList       the void invoices ("X") of the period's
//                                                        business days, for the bill printer
//   card-type summary  CardTypesSql, CardTypeDaysSql,    per card type of xxCODE, the valid
//                      LayOutCardTypeSum                 invoices of each issue day with the fee
//   bill check         BillQuerySql, BillInvoicesSql,    the bills whose valid invoices do not
//                      LayOutInvCheck                    add up to the bill's amount
//
// Each layout runs its queries on gCNT while it lays out; a failed query throws RunError, which
// the form's button logs. The form's buttons (fmHX0214_periodtools.cpp) check the period, choose
// the printer and show the preview.
#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

class QSqlQuery;

namespace platform {
class PrintControl;
}

namespace invoice_reports {

// ---- void list
// Every column of the invoices marked "X" whose business day lies in b..e (the open day never),
// by business day, then number.
QString VoidListSql(const QDate& b, const QDate& e);
// The head (title, store, period), the column headings, one row per void of rs (day, number and
// the amount as a plain number) and the foot (count, amount in the amount format), as one
// document on vsp.
void LayOutVoidList(platform::PrintControl& vsp, const QString& storeName, const QDate& b, const QDate& e,
                    QSqlQuery& rs);

// ---- card-type summary
// The fee of one day's card sales at rate: the amount times the rate, halves taken up.
struct CardFigures {
    double count = 0, amount = 0, fee = 0, net = 0;
};
CardFigures CardDayFigures(double rate, double count, double amount);
// The card types (code and rate text) of the code table, by code.
QString CardTypesSql();
// The valid invoices of one card type issued in b..e, one row per issue day; posID, when given,
// keeps one register's invoices.
QString CardTypeDaysSql(const QVariant& b, const QVariant& e, const QString& code,
                        const std::optional<QString>& posID);
// The date line (with " (" posID ")" when one is given), then for each card type its line, the
// column headings, its day rows and its total row, as one document on vsp (a decorated preview:
// column separator "#").
void LayOutCardTypeSum(platform::PrintControl& vsp, const QVariant& b, const QVariant& e,
                       const std::optional<QString>& posID);

// ---- bill and invoice check
// The bills of the business days b..e, by bill number.
QString BillQuerySql(const QDate& b, const QDate& e);
// The valid invoices (mark other than "X"; a NULL mark is none of them) of one bill.
QString BillInvoicesSql(const QString& checkNo);
// A bill of the bill query.
struct BillAmount {
    QString checkNo;
    double amount = 0;
};
// Reads the bill query's rows (before the printer is picked, so that a failed query shows
// nothing).
std::vector<BillAmount> ReadBills(const QDate& b, const QDate& e);
// The head (title, program code, the period as the boxes hold it) at the font size the print
// control starts with, in one text column; below it two columns at 10 points on a page wider
// than 5000 twips, else one at 9; then the two lines of every bill that differs from its
// invoices. One document on vsp.
void LayOutInvCheck(platform::PrintControl& vsp, const QString& dateBText, const QString& dateEText,
                    const std::vector<BillAmount>& bills);

}  // namespace invoice_reports
