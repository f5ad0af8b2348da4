#pragma once
// The order records of the store database as the slips and checks read them: column values of a
// row, the order header handed to the page heads, and the rules of the item-type codes
// (ORDERI.ItemType) that decide how an item line is named and counted. Codes compare exactly,
// letter case included: "s2" is no set member.
//
// The documents do not agree on every rule, so each rule is kept per family of documents.
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace receipt {

// The rows of a statement, built in gvSQL and run on gCNT (a run-time error when it cannot run).
std::vector<QSqlRecord> Rows(const QString& sql);
// The rows of a statement that sums the items of each group ("Sum(Amt) as Amt"): the database adds
// the amounts in binary fractions, so each group's Amt is taken back to whole cents (a group of
// items that cancel out is 0, not a trace of a binary fraction).
std::vector<QSqlRecord> GroupRows(const QString& sql);
// " GROUP BY keys ORDER BY keys", each key a basADODB::TextKey: the groups of the keys, listed in
// the order of the keys. The keys the listing is ordered by lead, the others follow in the order
// they group in, so that groups equal in the leading keys come in the order of the others, as
// the groups came out of the grouping; with one list for both the database orders the groups as
// it groups them, without a second sort.
QString GroupedBy(const QStringList& keys);

// A text column: its value as a store text (basBase::StoreText: Null read as "", trailing blanks
// dropped), as every document compares and prints it.
QString ColText(const QSqlRecord& row, const QString& column);
// A numeric column: basBase::ValOf its value.
double ColNum(const QSqlRecord& row, const QString& column);
// The same by the column's place in the row (QSqlRecord::indexOf; -1, no such column, reads as
// Null): the rows of one answer share their columns, so a loop over them looks each name up once.
QString ColText(const QSqlRecord& row, int column);
double ColNum(const QSqlRecord& row, int column);

// The places of the item-row (ORDERI) columns the item lines of the slips read, looked up once in
// a row of the answer; a column the answer lacks is -1.
struct ItemColumns {
    explicit ItemColumns(const QSqlRecord& row);
    int itemName, itemType, servType, typeNo, orderPID, orderTime, price, priceCap, qty, amt, remark;
};

// The header of one order (ORDERH), as a page head receives it; its texts as store texts.
struct OrderHRecord {
    QVariant OPDate;
    QVariant OrderPID;   // printed as the table ("桌 次:")
    QVariant OrderDate;  // printed as "日 期:"
    QVariant AreaNo;
    QVariant TblNo;
    QVariant TblName;
    QVariant TblSeq;
    QVariant CheckNo;
    QVariant CustTotal;  // "人 數:"; 0 prints as nothing
    QString ServID;      // the column as text ("服務員")
    QVariant UserID;
};

// The header row of an open order (the first when there are several); none when it has none.
std::optional<QSqlRecord> OpenOrderRow(const QString& orderPID);
// The record from a row of ORDERH; ServID is filled only where the document uses it (the
// kitchen ticket does not).
OrderHRecord ReadOrderH(const QSqlRecord& row, bool withServID);
// The guest count of a head: empty for 0 or no count, else the column's text.
QString GuestText(const QVariant& custTotal);

// The joined tables of an order: the head's Remark when it begins with "桌數:", then " /" and the
// table name of each member order (Remark "同:" and the head's TblName) that the condition takes,
// in area and table order; "" for an order that heads no joined tables. Each document keeps its
// own spelling of the statement: the select up to the condition, and the order clause.
struct JoinedTablesSql {
    const char* select;
    const char* order;
};
// Order slip to port.
extern const JoinedTablesSql kPortJoinedTables;
// Roll order slip.
extern const JoinedTablesSql kRollJoinedTables;
// condition: the index that finds the day's orders (basADODB::IndexedBy) and the WHERE clause.
QString ReadJoinedTables(const QSqlRecord& head, const QString& condition, const JoinedTablesSql& sql);

// The next number of the order slips (kind "O", prefix gvNoBy). A failed draw, which the
// numbering service has reported, writes the audit row auditText & gvNoBy (action getNoMDB or
// getNoNext, the service that ran) and gives 0.
long DrawOrderSlipNo(const QString& auditText);

// ---- names: a set member is prefixed " -", an add-on is put in brackets

struct NameRule {
    QStringList memberCodes;  // " -" & name
    QStringList addOnCodes;   // " (" & name & ")", with a blank behind when blankAfter
    bool blankAfter = false;
};
// Framed order slip, kitchen ticket (print control and port), framed check.
extern const NameRule kFramedNames;
// Roll order slip, reprint, pack slips, order slip, kitchen list and check to port.
extern const NameRule kRollNames;
// Roll check: S3 is a member too.
extern const NameRule kRollCheckNames;
// Order slip and check of the 4×8-inch slip form: only S2, A1 and T1 are decorated.
extern const NameRule k4x8Names;

QString DecorateName(const QString& name, const QString& itemType, const NameRule& rule);
// The name of an item row (ORDERI) as the slips print it: decorated by its ItemType, then "-" and
// its PriceCap when it has one.
QString ItemLineName(const QSqlRecord& row, const NameRule& rule);
// The same, reading the columns at their places in the rows of one answer.
QString ItemLineName(const QSqlRecord& row, const ItemColumns& col, const NameRule& rule);

// ---- skip rules of the checks (the store switch PrintCheckSkip): a line of quantity 0 is left
// out, and so is a set member or an add-on (the codes of the name rule) without an amount, where
// "without" is 0 alone or, for the kind marked so, 0 and below.

struct SkipRule {
    const NameRule& names;
    bool memberAtOrBelowZero;
    bool addOnAtOrBelowZero;
};
// Framed check: members and add-ons at 0.
extern const SkipRule kFramedCheckSkips;
// Roll check: members at 0 and below, add-ons at 0.
extern const SkipRule kRollCheckSkips;
// Check to port: members at 0, add-ons at 0 and below.
extern const SkipRule kPortCheckSkips;

bool SkipsLine(const QSqlRecord& row, const SkipRule& rule);

// ---- portions: the pack slips sum the quantities of the lines whose type counts

struct PortionRule {
    QStringList notCounted;
};
// Pack slip on the print control: every type but T1 and TN.
extern const PortionRule kPackPortions;
// Pack slip to port: neither the ordered items (S1, SN) nor T1 and TN.
extern const PortionRule kPortPackPortions;

bool AddsPortion(const QString& itemType, const PortionRule& rule);

// ---- complimentary lines

// Order slips: DelMark "F" in either letter case and an amount of 0 ("招待").
bool IsTreatByMark(const QString& delMark, double amt);
// Reprint and checks: a line with a price and an amount of 0.
bool IsTreatByPrice(double price, double amt);

// ---- take-away and delivery

// A take-away order as a whole: area 90 or above, or table number 0 (each read as a number).
bool IsTakeAwayOrder(const QVariant& areaNo, const QVariant& tblNo);
// A delivery area: above 91.
bool IsDeliveryArea(const QVariant& areaNo);
// The service types of take-away lines: 外帶, 外賣, 外送.
bool IsTakeAwayService(const QString& servType);

}  // namespace receipt
