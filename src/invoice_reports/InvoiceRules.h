#pragma once
// The rules every reader of the store's invoice table INVOICE applies alike: which invoices are
// void, which rows belong to a business date or a period, which invoices are three-part, which
// remarks are card notes or card sales, and how the bill of an invoice gives its card number.
// The SQL forms are conditions for statements on the local database gCNT; their dates are
// written in its own dialect.
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class QSqlQuery;

namespace invoice_reports {

// ---- values of a row: read as store texts (basBase::StoreText: a NULL reading as "", trailing
// blanks dropped, as the store's server compares texts); amounts as the number the text begins
// with (0 when it begins with none)
QString RowText(const QVariant& value);
QString RowText(const QSqlQuery& rs, const QString& column);
double RowAmount(const QSqlQuery& rs, const QString& column);

// ---- void rule: "X" marks a void invoice, "" a valid one, trailing blanks aside (a mark " " is
// no mark). The SQL forms below are the ones the reports use, built by basADODB's comparisons of
// store texts; a NULL mark satisfies none of them.
QString ValidByEmptyMark(const QString& column = QStringLiteral("DelMark"));  // DelMark = ''
QString ValidByNoX(const QString& column = QStringLiteral("DelMark"));        // DelMark <> 'X'
QString VoidByX(const QString& column = QStringLiteral("DelMark"));           // DelMark = 'X'
QString VoidByAnyMark(const QString& column = QStringLiteral("DelMark"));     // DelMark <> ''
// The test of one row read as text: "X" is void; any other mark, NULL included, is valid.
bool IsVoid(const QVariant& delMark);

// The SQL literal of a date in gCNT's dialect; "NULL" for a value that is no date.
QString DateLiteral(const QVariant& d);

// ---- business date: the rows of business date d (text "YYYY/MM/DD"). When d is the operating
// date gsOPDate (compared as text) the store's open day counts too: OPDate NULL or equal to d;
// otherwise OPDate equal to d.
QString BusinessDateSql(const QString& d, const QString& column = QStringLiteral("OPDate"));
// The rows of a period of business days, b to e; the open day (OPDate NULL) is never part of it.
QString PeriodSql(const QVariant& b, const QVariant& e, const QString& column = QStringLiteral("OPDate"));

// ---- registers: the invoices where `where` holds, grouped by POSID and the further keys (e.g.
// ", OPDate"), with Min(InvNo) AS MinNO, Max(InvNo) AS MaxNo and Sum(column) AS alias for each
// pair of sums, ordered by the same keys; registers grouped and ordered as the store's server
// compares texts (a register stored with trailing blanks on some invoices is one register). The
// invoices are read by the index named (basADODB::IndexedBy), the one that finds where's rows.
QString RegisterGroupsSql(const QString& where, const QString& keys,
                          const std::vector<std::pair<QString, QString>>& sums, const QString& index);

// ---- three-part invoices: a buyer's number that is not empty as a store text (NULL, and blanks
// alone, as a CHAR column keeps an empty number, are a two-part invoice).
bool IsThreePart(const QVariant& bNo);

// ---- card conventions of the remark
// A card note: begins with "C/N:" (this case) and is longer than those four characters.
bool IsCardNote(const QString& remark);
// A card-paid sale (of a valid invoice): the remark begins with "C/" or with "卡".
bool IsCardSale(const QString& remark);

// ---- the card number of an invoice's bill
struct BillCard {
    bool found = false;     // the bill has a row
    bool cardPaid = false;  // the bill was paid by credit card
    QString custNo;         // the bill's CustNo: the card number of a card-paid bill
};
// The bill's first row in the view VIEWOCHECK: card-paid when its pay-type caption Dscp is "信用卡".
BillCard BillCardByCaption(const QString& checkNo);
// The bill's first row in OCHECK: card-paid when its PayType is "1", or "X" (several means) with a
// PayAmt1 above 0.
BillCard BillCardByPayType(const QString& checkNo);
// The note of an invoice: the remark when it is a card note; else "卡號:" and the card number of a
// card-paid bill; else "".
QString CardNumberNote(const QString& remark, const BillCard& bill);

}  // namespace invoice_reports
