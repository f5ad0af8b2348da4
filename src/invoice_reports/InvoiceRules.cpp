#include "invoice_reports/InvoiceRules.h"

#include <QSqlQuery>

#include "base/NumText.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"

namespace invoice_reports {

namespace {
// Runs the lookup of one bill by its number in the statement buffer; the result reads forwards.
QSqlQuery billRows(const QString& table, const QString& checkNo) {
    // the checks by the index on their number (the view's own statement chooses its own)
    const QString index =
        table == QLatin1String("OCHECK") ? basADODB::IndexedBy(QStringLiteral("IX_OCHECK_1")) : QString();
    return basADODB::RunSQL(QStringLiteral("SELECT * FROM ") + table + index + QStringLiteral(" WHERE ") +
                            basADODB::SameText(QStringLiteral("CheckNo"), basBase::QuotStoreText(checkNo)));
}
}  // namespace

QString DateLiteral(const QVariant& d) {
    return basBase::QuotDate(d, basADODB::gCNT.Dialect());
}

QString RowText(const QVariant& value) {
    return basBase::StoreText(value);
}

QString RowText(const QSqlQuery& rs, const QString& column) {
    return RowText(rs.value(column));
}

double RowAmount(const QSqlQuery& rs, const QString& column) {
    return basBase::ValOf(rs.value(column));
}

// No index holds the mark: it is compared beside the conditions that find the rows, without the
// index range of an equality, which would only be one more test of every row read.
QString ValidByEmptyMark(const QString& column) {
    return basADODB::SameTextSifted(column, QStringLiteral("''"));
}

QString ValidByNoX(const QString& column) {
    return basADODB::OtherText(column, QStringLiteral("'X'"));
}

QString VoidByX(const QString& column) {
    return basADODB::SameTextSifted(column, QStringLiteral("'X'"));
}

QString VoidByAnyMark(const QString& column) {
    return basADODB::OtherText(column, QStringLiteral("''"));
}

bool IsVoid(const QVariant& delMark) {
    return RowText(delMark) == QLatin1String("X");
}

QString BusinessDateSql(const QString& d, const QString& column) {
    const QString equal = basADODB::SameDate(column, DateLiteral(d));
    if (d == fdHX6::settings().gsOPDate)
        return QStringLiteral("(") + column + QStringLiteral(" IS NULL OR ") + equal + ")";
    return equal;
}

QString PeriodSql(const QVariant& b, const QVariant& e, const QString& column) {
    return basADODB::DateBetween(column, DateLiteral(b), DateLiteral(e));
}

QString RegisterGroupsSql(const QString& where, const QString& keys,
                          const std::vector<std::pair<QString, QString>>& sums, const QString& index) {
    using basADODB::TextKey;
    QString inner = QStringLiteral("SELECT POSID") + keys + QStringLiteral(", Min(") +
                    TextKey(QStringLiteral("InvNo")) + QStringLiteral(") AS MinNO, Max(") +
                    TextKey(QStringLiteral("InvNo")) + QStringLiteral(") AS MaxNo");
    QString outer = QStringLiteral("SELECT POSID") + keys + QStringLiteral(", Min(") +
                    TextKey(QStringLiteral("MinNO")) + QStringLiteral(") AS MinNO, Max(") +
                    TextKey(QStringLiteral("MaxNo")) + QStringLiteral(") AS MaxNo");
    for (const auto& [column, alias] : sums) {
        inner += QStringLiteral(", Sum(") + column + QStringLiteral(") AS ") + alias;
        outer += QStringLiteral(", Sum(") + alias + QStringLiteral(") AS ") + alias;
    }
    inner += QStringLiteral(" FROM INVOICE") + basADODB::IndexedBy(index) + QStringLiteral(" WHERE ") +
             where + QStringLiteral(" GROUP BY ") + basADODB::StoredKey(QStringLiteral("POSID")) + keys;
    // The store's server groups and orders the registers as it compares them, blanks aside.
    if (basADODB::gCNT.Sql() != basADODB::SqlKind::SQLite)
        return inner + QStringLiteral(" ORDER BY POSID") + keys;
    // SQLite groups the invoices by the register as stored, which an index gives in its order
    // without a sort; the few groups of one register stored with and without trailing blanks are
    // then put together, and the groups ordered, as the comparisons of store texts compare
    // registers. Grouping the invoices by that comparison at once sorted every invoice read.
    const QString posID = basADODB::TextKey(QStringLiteral("POSID"));
    return outer + QStringLiteral(" FROM (") + inner + QStringLiteral(") GROUP BY ") + posID + keys +
           QStringLiteral(" ORDER BY ") + posID + keys;
}

bool IsThreePart(const QVariant& bNo) {
    return !RowText(bNo).isEmpty();
}

bool IsCardNote(const QString& remark) {
    return remark.startsWith(QLatin1String("C/N:")) && remark.size() > 4;
}

bool IsCardSale(const QString& remark) {
    return remark.startsWith(QLatin1String("C/")) || remark.startsWith(QStringLiteral("卡"));
}

BillCard BillCardByCaption(const QString& checkNo) {
    BillCard bill;
    // the program's own view: a file's VIEWOCHECK may be an earlier program's
    QSqlQuery rs = billRows(basADODB::ViewSql(QStringLiteral("VIEWOCHECK")), checkNo);
    if (!rs.next()) return bill;
    bill.found = true;
    bill.cardPaid = RowText(rs, QStringLiteral("Dscp")) == QStringLiteral("信用卡");
    bill.custNo = RowText(rs, QStringLiteral("CustNo"));
    return bill;
}

BillCard BillCardByPayType(const QString& checkNo) {
    BillCard bill;
    QSqlQuery rs = billRows(QStringLiteral("OCHECK"), checkNo);
    if (!rs.next()) return bill;
    bill.found = true;
    QString payType = RowText(rs, QStringLiteral("PayType"));
    if (payType == QLatin1String("X") && RowAmount(rs, QStringLiteral("PayAmt1")) > 0)
        payType = QStringLiteral("1");
    bill.cardPaid = payType == QLatin1String("1");
    bill.custNo = RowText(rs, QStringLiteral("CustNo"));
    return bill;
}

QString CardNumberNote(const QString& remark, const BillCard& bill) {
    if (IsCardNote(remark)) return remark;
    return bill.cardPaid ? QStringLiteral("卡號:") + bill.custNo : QString();
}

}  // namespace invoice_reports
