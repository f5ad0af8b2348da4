/*
 * Reads order rows from the store database and applies the rules that the slips and checks share:
 * rows of a statement, column values by name or place, the open header of an order and its record,
 * joined tables, and the slip number draw. It also holds the item-type rules for naming, skipping,
 * counting, complimentary, take-away and delivery lines. Each rule is a constant table handed to a
 * plain function, so a document picks its family by the constant it passes; nothing is kept
 * between calls.
 */
#include "receipt_printing/OrderRecords.h"

#include <QSqlQuery>

#include "base/Amounts.h"
#include "base/NumText.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"

namespace receipt {

std::vector<QSqlRecord> Rows(const QString& sql) {
    QSqlQuery rs = basADODB::RunSQL(sql);
    std::vector<QSqlRecord> rows;
    while (rs.next()) rows.push_back(rs.record());
    return rows;
}

std::vector<QSqlRecord> GroupRows(const QString& sql) {
    std::vector<QSqlRecord> rows = Rows(sql);
    if (rows.empty()) return rows;
    // The rows of one answer share their columns: Amt is looked up by name once.
    const int amt = rows.front().indexOf(QStringLiteral("Amt"));
    // A statement without an Amt column gives -1 here, and value(-1) is Null, so its rows pass
    // through unchanged, as does a group whose Amt is Null.
    for (QSqlRecord& r : rows) {
        const QVariant v = r.value(amt);
        if (!v.isNull()) r.setValue(amt, basBase::RoundAmt(basBase::ValOf(v)));
    }
    return rows;
}

QString GroupedBy(const QStringList& keys) {
    const QString list = basADODB::TextKeys(keys);
    return QStringLiteral(" GROUP BY ") + list + QStringLiteral(" ORDER BY ") + list;
}

QString ColText(const QSqlRecord& row, int column) {
    return basBase::StoreText(row.value(column));
}

double ColNum(const QSqlRecord& row, int column) {
    return basBase::ValOf(row.value(column));
}

ItemColumns::ItemColumns(const QSqlRecord& r)
    : itemName(r.indexOf(QStringLiteral("ItemName"))),
      itemType(r.indexOf(QStringLiteral("ItemType"))),
      servType(r.indexOf(QStringLiteral("ServType"))),
      typeNo(r.indexOf(QStringLiteral("TypeNo"))),
      orderPID(r.indexOf(QStringLiteral("OrderPID"))),
      orderTime(r.indexOf(QStringLiteral("OrderTime"))),
      price(r.indexOf(QStringLiteral("Price"))),
      priceCap(r.indexOf(QStringLiteral("PriceCap"))),
      qty(r.indexOf(QStringLiteral("Qty"))),
      amt(r.indexOf(QStringLiteral("Amt"))),
      remark(r.indexOf(QStringLiteral("Remark"))) {}

QString ColText(const QSqlRecord& row, const QString& column) {
    return ColText(row, row.indexOf(column));
}

double ColNum(const QSqlRecord& row, const QString& column) {
    return ColNum(row, row.indexOf(column));
}

// Only heads whose OPDate is Null are taken; among several matches, the first in the statement's
// order is returned.
std::optional<QSqlRecord> OpenOrderRow(const QString& orderPID) {
    const std::vector<QSqlRecord> heads =
        Rows(QStringLiteral("SELECT * FROM ORDERH") + basADODB::IndexedBy(QStringLiteral("IX_ORDERH_2")) +
             QStringLiteral(" WHERE OPDate IS NULL") + QStringLiteral("   AND ") +
             basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), basBase::QuotStr(orderPID)));
    if (heads.empty()) return std::nullopt;
    return heads.front();
}

namespace {
// A text column of the header as its record keeps it: Null stays Null, a text is read as StoreText.
QVariant headText(const QSqlRecord& row, const QString& column) {
    // Null stays Null, unlike ColText, which reads it as "".
    const QVariant v = row.value(column);
    return v.isNull() ? v : QVariant(basBase::StoreText(v));
}
}  // namespace

// AreaNo, TblNo, TblSeq, CustTotal, OPDate and OrderDate are kept as the row holds them. The text
// columns go through headText and ServID through ColText, so a Null ServID becomes "" while a Null
// TblName stays Null.
OrderHRecord ReadOrderH(const QSqlRecord& row, bool withServID) {
    OrderHRecord r;
    r.AreaNo = row.value(QStringLiteral("AreaNo"));
    r.CheckNo = headText(row, QStringLiteral("CheckNo"));
    r.CustTotal = row.value(QStringLiteral("CustTotal"));
    r.OPDate = row.value(QStringLiteral("OPDate"));
    r.OrderDate = row.value(QStringLiteral("OrderDate"));
    r.OrderPID = headText(row, QStringLiteral("OrderPID"));
    r.TblName = headText(row, QStringLiteral("TblName"));
    r.TblNo = row.value(QStringLiteral("TblNo"));
    r.TblSeq = row.value(QStringLiteral("TblSeq"));
    r.UserID = headText(row, QStringLiteral("UserID"));
    if (withServID) r.ServID = ColText(row, QStringLiteral("ServID"));
    return r;
}

// A Null count reads as "" before the test, so both Null and a text whose figure value is 0 give
// ""; e.g. "4" stays "4".
QString GuestText(const QVariant& custTotal) {
    const QString text = custTotal.isNull() ? QString() : custTotal.toString();
    return basBase::FigureVal(text) == 0 ? QString() : text;
}

const JoinedTablesSql kPortJoinedTables{"SELECT TblName, OrderPID, OrderAmt  From OrderH ",
                                        " order by areano , tblno "};
const JoinedTablesSql kRollJoinedTables{"SELECT TblName, OrderPID, OrderAmt FROM ORDERH",
                                        " ORDER BY AreaNo, TblNo"};

// condition must carry the WHERE clause, since "   AND " and the member match follow it directly.
// E.g. a head with TblName A3 and Remark "桌數:2" takes the orders whose Remark is the store text
// "同:A3"; members B1 and B2 give "桌數:2 /B1 /B2".
QString ReadJoinedTables(const QSqlRecord& head, const QString& condition, const JoinedTablesSql& sql) {
    const QString remark = ColText(head, QStringLiteral("Remark"));
    if (!remark.startsWith(QStringLiteral("桌數:"))) return QString();
    QString joined = remark;
    const std::vector<QSqlRecord> members =
        Rows(QString::fromLatin1(sql.select) + condition + QStringLiteral("   AND ") +
             basADODB::SameText(
                 QStringLiteral("Remark"),
                 basBase::QuotStoreText(QStringLiteral("同:") + ColText(head, QStringLiteral("TblName")))) +
             QString::fromLatin1(sql.order));
    for (const QSqlRecord& m : members)
        joined += QStringLiteral(" /") + ColText(m, QStringLiteral("TblName"));
    return joined;
}

// The connection's kind is read before the draw, so the audit row names the service the draw ran
// on. On success the number is returned and nothing is logged; on failure gvMsg keeps the audit
// text.
long DrawOrderSlipNo(const QString& auditText) {
    long number = 0;
    const bool store = basADODB::gCNT.IsOpen() &&
                       basADODB::gCNT.Sql() == basADODB::SqlKind::Server;  // which service DrawNo runs
    if (basADODB::DrawNo(QStringLiteral("O"), fdHX6::settings().gvNoBy, number)) return number;
    basBase::gvMsg = auditText + fdHX6::settings().gvNoBy.toString();
    basADODB::WriteAPLog(basBase::gsAppTitle,
                         store ? QStringLiteral("getNoNext") : QStringLiteral("getNoMDB"), basBase::gvMsg);
    return 0;
}

const NameRule kFramedNames{{"S2", "SX"}, {"A1", "T1", "AN", "TN"}, true};
const NameRule kRollNames{{"S2", "SX"}, {"A1", "AN", "T1", "TN"}, false};
const NameRule kRollCheckNames{{"S2", "S3", "SX"}, {"A1", "T1", "AN", "TN"}, true};
const NameRule k4x8Names{{"S2"}, {"A1", "T1"}, true};

// Member codes are tested first, so a code listed in both lists gets the member form. E.g. with
// kFramedNames, "飯" of type S2 gives " -飯", of type A1 " (飯) ", and of any other type stays "飯".
QString DecorateName(const QString& name, const QString& itemType, const NameRule& rule) {
    if (rule.memberCodes.contains(itemType, Qt::CaseSensitive)) return QStringLiteral(" -") + name;
    if (rule.addOnCodes.contains(itemType, Qt::CaseSensitive))
        return QStringLiteral(" (") + name + (rule.blankAfter ? QStringLiteral(") ") : QStringLiteral(")"));
    return name;
}

namespace {
// The caption follows the decoration, so with kFramedNames an A1 row named 飯 with PriceCap 大 gives
// " (飯) -大".
QString lineName(const QSqlRecord& row, int itemName, int itemType, int priceCap, const NameRule& rule) {
    QString name = DecorateName(ColText(row, itemName), ColText(row, itemType), rule);
    const QString cap = ColText(row, priceCap);
    if (!cap.isEmpty()) name += QStringLiteral("-") + cap;
    return name;
}
}  // namespace

QString ItemLineName(const QSqlRecord& row, const NameRule& rule) {
    return lineName(row, row.indexOf(QStringLiteral("ItemName")), row.indexOf(QStringLiteral("ItemType")),
                    row.indexOf(QStringLiteral("PriceCap")), rule);
}

QString ItemLineName(const QSqlRecord& row, const ItemColumns& col, const NameRule& rule) {
    return lineName(row, col.itemName, col.itemType, col.priceCap, rule);
}

const SkipRule kFramedCheckSkips{kFramedNames, false, false};
const SkipRule kRollCheckSkips{kRollCheckNames, true, false};
const SkipRule kPortCheckSkips{kRollNames, false, true};

// Quantity 0 is left out whatever the type, and member codes are tested before add-on codes. E.g.
// under kRollCheckSkips, an S3 row of Amt -10 is skipped, while an A1 row of Amt -10 is kept,
// since only an add-on of exactly 0 is skipped there. Any other type is kept.
bool SkipsLine(const QSqlRecord& row, const SkipRule& rule) {
    if (ColNum(row, QStringLiteral("Qty")) == 0) return true;
    const QString type = ColText(row, QStringLiteral("ItemType"));
    const double amt = ColNum(row, QStringLiteral("Amt"));
    const auto without = [amt](bool atOrBelow) { return atOrBelow ? amt <= 0 : amt == 0; };
    if (rule.names.memberCodes.contains(type, Qt::CaseSensitive)) return without(rule.memberAtOrBelowZero);
    if (rule.names.addOnCodes.contains(type, Qt::CaseSensitive)) return without(rule.addOnAtOrBelowZero);
    return false;
}

const PortionRule kPackPortions{{"T1", "TN"}};
const PortionRule kPortPackPortions{{"S1", "SN", "T1", "TN"}};

// A type not in the list counts, the empty type included; e.g. S1 counts for kPackPortions but not
// for kPortPackPortions.
bool AddsPortion(const QString& itemType, const PortionRule& rule) {
    return !rule.notCounted.contains(itemType, Qt::CaseSensitive);
}

// Only "F" or "f" with an amount of exactly 0 counts; an F line that carries an amount is not a
// treat.
bool IsTreatByMark(const QString& delMark, double amt) {
    return delMark.toUpper() == QLatin1String("F") && amt == 0;
}

// Any non-zero price counts, a negative one too.
bool IsTreatByPrice(double price, double amt) {
    return price != 0 && amt == 0;
}

// E.g. area 85 with table 0, or area 90 with any table, is take-away; area 85 with table 5 is not.
bool IsTakeAwayOrder(const QVariant& areaNo, const QVariant& tblNo) {
    return basBase::ValOf(areaNo) >= 90 || basBase::ValOf(tblNo) == 0;
}

// With whole area numbers this means 92 and up; area 91 is take-away under IsTakeAwayOrder but not
// delivery.
bool IsDeliveryArea(const QVariant& areaNo) {
    return basBase::ValOf(areaNo) > 91;
}

bool IsTakeAwayService(const QString& servType) {
    return servType == QStringLiteral("外帶") || servType == QStringLiteral("外賣") ||
           servType == QStringLiteral("外送");
}

}  // namespace receipt
