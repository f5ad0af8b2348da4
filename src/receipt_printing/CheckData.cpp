#include "receipt_printing/CheckData.h"

#include <QHash>
#include <QSqlQuery>
#include <utility>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "receipt_printing/OrderRecords.h"

using basBase::QuotStr;

namespace receipt {

namespace {

using basADODB::SameText;

// The item rows of a check as the roll checks read them, and their join with the order heads as the
// framed check reads them: the heads are found by their check, the items of each head through the
// index on the items' order; the heads first (CROSS JOIN), by the indexes named, whatever
// statistics the file keeps.
QString itemsOfCheck() {
    return " FROM ORDERI i" + basADODB::IndexedBy("IX_ORDERI_1") + "  WHERE ";
}
QString headsJoinedToItems() {
    return " FROM ORDERH h" + basADODB::IndexedBy("IX_ORDERH_3") + " CROSS JOIN ORDERI i" +
           basADODB::IndexedBy("IX_ORDERI_3") + "   ON " + basADODB::SameDate("h.OrderDate", "I.OrderDate") +
           "   AND (" + basADODB::SameTextFound("I.OrderPID", "h.OrderPID") + ")" + " WHERE ";
}

// The roll checks' complimentary groups: items with a price and no amount.
QString rollTreats(const QString& checkNo) {
    return "SELECT i.OrderPID "
           "   , i.ItemName"
           "   , PriceType, PriceCap, i.ServType, i.Price "
           "   , Sum(Qty) as Qty, Sum(Amt) as Amt " +
           itemsOfCheck() + SameText("i.RefCheckNo", checkNo) + "   AND (i.Price <> 0 AND i.Amt = 0 ) " +
           GroupedBy({"i.OrderPID", "i.ItemName", "PriceType", "PriceCap", "i.ServType", "i.Price"});
}

// The framed check's complimentary groups: items marked "f" or "F", with their order heads.
QString framedTreats(const QString& checkNo) {
    return "SELECT h.CheckNo, h.OrderPID "
           "   , i.ItemName"
           "   , PriceType, PriceCap "
           "   , Sum(Qty) as Qty, Sum(Amt) as Amt " +
           headsJoinedToItems() + SameText("h.CheckNo", checkNo) + "   AND " +
           basADODB::TextIn("i.DelMark", {"'f'", "'F'"}) + " " +
           GroupedBy({"h.CheckNo", "h.OrderPID", "i.ItemName", "PriceType", "PriceCap"});
}

// The roll checks: the row itself is the deduction of a plain item row, a group's deductions match
// its price, 支出 is no deduction; complimentary groups have a price and no amount.
const CheckReading kRollReading{
    .plainHead = "SELECT * From ORDERI",
    .headsOrder = " order by OrderPID ",
    .unnamedPayLabel = "(複式)",
    .cashInPayLabel = true,
    .plainDeductionLookUp = false,
    .deductionByPrice = true,
    .outlayDeducts = false,
    .treats = rollTreats,
};

// The framed check: the deductions of every deduction row are looked up, without its price (a
// group's price is averaged), and each counts; complimentary groups are read with their order
// heads, a complimentary line marked "f".
const CheckReading kFramedReading{
    .plainHead = "SELECT *  From ORDERI",
    .headsOrder = " order by OrderPID",
    .unnamedPayLabel = "(收)",
    .cashInPayLabel = false,
    .plainDeductionLookUp = true,
    .deductionByPrice = false,
    .outlayDeducts = true,
    .treats = framedTreats,
};

// The check to port's item groups (with the table of each order).
QString portGroups(const QString& checkNo) {
    return "SELECT i.OrderPID, i.TblName, i.TblSeq, i.TypeNo "
           "   , i.ItemType, i.ItemName "
           "   , i.PriceType, i.PriceCap, i.ServType, i.Price "
           "   , Sum(i.Qty) as Qty, Sum(i.Amt) as Amt " +
           itemsOfCheck() + SameText("i.RefCheckNo", checkNo) + "   AND Not (i.Price <> 0 AND i.Amt = 0 ) " +
           GroupedBy({"i.OrderPID", "i.TblName", "i.TblSeq", "i.TypeNo", "i.ItemName", "i.ItemType",
                      "i.PriceType", "i.PriceCap", "i.ServType", "i.Price"});
}

// The roll check's item groups.
QString rollGroups(const QString& checkNo) {
    return "SELECT i.OrderPID "
           "   , i.TypeNo, i.ItemName, i.ItemType "
           "   , i.PriceType, i.PriceCap, i.ServType "
           "   , i.Price , Sum(i.Qty) as Qty, Sum(i.Amt) as Amt " +
           itemsOfCheck() + SameText("i.RefCheckNo", checkNo) + "   AND Not (i.Price <> 0 AND i.Amt = 0 ) " +
           GroupedBy({"i.OrderPID", "i.TypeNo", "i.ItemName", "i.ItemType", "i.PriceType", "i.PriceCap",
                      "i.ServType", "i.Price"});
}

// The framed check's item groups, with their order heads; the price of a group is averaged.
QString framedGroups(const QString& checkNo) {
    return "SELECT h.CheckNo, h.OrderPID, h.CustTotal"
           "   , i.TypeNo, i.ItemName"
           "   , ItemType, PriceType, PriceCap "
           "   , Avg(Price) as Price, Sum(Qty) as Qty, Sum(Amt) as Amt " +
           headsJoinedToItems() + SameText("h.CheckNo", checkNo) + "   AND " +
           basADODB::OtherText("i.DelMark", "'f'") + " AND " + basADODB::OtherText("i.DelMark", "'F'") + " " +
           GroupedBy({"h.CheckNo", "h.OrderPID", "i.TypeNo", "i.ItemName", "h.CustTotal", "ItemType",
                      "PriceType", "PriceCap"});
}

}  // namespace

const CheckRules kPortCheckRules{
    .grouped = portGroups,
    .groupKeys = {{"TblName", false},
                  {"TblSeq", true},
                  {"TypeNo", true},
                  {"ItemType", false},
                  {"PriceType", false},
                  {"PriceCap", false},
                  {"ServType", false}},
    .headNamesTable = false,
    .reading = kRollReading,
};

const CheckRules kRollCheckRules{
    .grouped = rollGroups,
    .groupKeys = {{"TypeNo", true},
                  {"ItemType", false},
                  {"PriceType", false},
                  {"PriceCap", false},
                  {"ServType", false}},
    .headNamesTable = true,
    .reading = kRollReading,
};

// The framed check reads its item groups with their order heads and averages the price of a group.
const CheckRules kFramedCheckRules{
    .grouped = framedGroups,
    .groupKeys = {{"TypeNo", true}, {"ItemType", false}, {"PriceType", false}, {"PriceCap", false}},
    .headNamesTable = true,
    .reading = kFramedReading,
};

namespace {

CheckBill ReadBill(const QSqlRecord& r) {
    CheckBill b;
    b.CheckNo = ColText(r, "CheckNo");
    b.BillTime = ColText(r, "BillTime");
    b.ServID = ColText(r, "ServID");
    b.UserID = ColText(r, "UserID");
    b.Remark = ColText(r, "Remark");
    b.CustTotal = ColText(r, "CustTotal");
    b.CustNo = ColText(r, "CustNo");
    b.VIPNo = ColText(r, "VIPNo");
    b.PayType = ColText(r, "PayType");
    b.CheckAmt = ColNum(r, "CheckAmt");
    b.Service = ColNum(r, "Service");
    b.OrderAmt = ColNum(r, "OrderAmt");
    b.Tax = ColNum(r, "Tax");
    b.Discount = ColNum(r, "Discount");
    b.DeductAmt = ColNum(r, "DeductAmt");
    b.CashAmt = ColNum(r, "CashAmt");
    for (int i = 0; i < 4; ++i) b.PayAmt[i] = ColNum(r, QStringLiteral("PayAmt%1").arg(i + 1));
    return b;
}

QString PayLabel(const CheckBill& b, const CheckRules& rules) {
    if (b.PayType.isEmpty()) return b.CheckAmt > 0 ? QStringLiteral("(現收)") : QStringLiteral("(結帳)");
    QString dscp;
    if (!basADODB::getCodeDscp(QStringLiteral("PayType"), b.PayType, dscp))
        return QString::fromUtf8(rules.reading.unnamedPayLabel);
    return rules.reading.cashInPayLabel && b.CashAmt > 0 ? "(" + dscp + "+現金)" : "(" + dscp + ")";
}

// A number column's value is the number n: Null, or a text that is no number, is none.
bool SameNumber(const QVariant& value, double n) {
    if (value.isNull()) return false;
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok && v == n;
}

// A group's value of one of its keys, and whether a row's value of that column is the group's.
class KeyValue {
  public:
    KeyValue(const GroupKey& key, const QSqlRecord& group)
        : m_number(key.number), m_text(ColText(group, QString::fromLatin1(key.column))) {
        if (m_number && !m_text.isEmpty()) m_value = ColNum(group, QString::fromLatin1(key.column));
    }
    bool holds(const QVariant& value) const {
        if (m_text.isEmpty()) return m_number ? value.isNull() : basBase::StoreText(value).isEmpty();
        if (m_number) return SameNumber(value, m_value);
        return !value.isNull() && basBase::StoreText(value) == m_text;
    }

  private:
    bool m_number;
    QString m_text;
    double m_value = 0;
};

// The columns of the look-up rows: the remark and the amount a deduction takes, then those it is
// matched by, then the rules' group keys.
enum LookUpColumn { kRemark, kAmt, kOrderPID, kItemName, kPrice, kFirstKey };

}  // namespace

// The check's item rows, in the order of their time, with the rows of each table and item (by
// their store texts) listed in that order. A row whose table or item is Null is no deduction's.
// Only the values of the look-up's columns are kept, row after row (a record of each row would
// carry its columns' names and types as well, to be made and dropped again).
struct CheckReader::LookUpRows {
    qsizetype columns = 0;
    std::vector<QVariant> values;
    QHash<std::pair<QString, QString>, std::vector<qsizetype>> byTableAndItem;
    const QVariant& value(qsizetype row, qsizetype column) const {
        return values[static_cast<size_t>(row * columns + column)];
    }
};

const CheckReader::LookUpRows& CheckReader::lookUpRows() const {
    if (m_lookUpRows) return *m_lookUpRows;
    QString columns = QStringLiteral("Remark, Amt, OrderPID, ItemName, Price");
    for (const GroupKey& key : m_rules.groupKeys)
        columns += QStringLiteral(", ") + QString::fromLatin1(key.column);
    auto found = std::make_shared<LookUpRows>();
    found->columns = kFirstKey + static_cast<qsizetype>(m_rules.groupKeys.size());
    // the check's items are found through the index on their check
    QSqlQuery rs = basADODB::RunSQL(
        "Select " + columns + " From ORDERI" + basADODB::IndexedBy("IX_ORDERI_1") + " WHERE " +
        basADODB::SameTextInOneTable("RefCheckNo", quotedCheckNo()) + " order by OrderTime");
    for (qsizetype row = 0; rs.next(); ++row) {
        for (qsizetype c = 0; c < found->columns; ++c) found->values.push_back(rs.value(static_cast<int>(c)));
        const QVariant& table = found->value(row, kOrderPID);
        const QVariant& item = found->value(row, kItemName);
        if (table.isNull() || item.isNull()) continue;
        found->byTableAndItem[{basBase::StoreText(table), basBase::StoreText(item)}].push_back(row);
    }
    m_lookUpRows = found;
    return *found;
}

QString CheckReader::quotedCheckNo() const {
    return QuotStr(m_checkNo);
}

std::optional<CheckBill> ReadCheckBill(const QString& checkNo, const QString& condition) {
    const std::vector<QSqlRecord> bills =
        Rows(QStringLiteral("SELECT *") + " From OCHECK" + basADODB::IndexedBy("IX_OCHECK_1") + " WHERE " +
             basADODB::SameTextInOneTable("CheckNo", QuotStr(checkNo)) + condition + " ORDER BY " +
             basADODB::TextKey("CheckNo"));
    if (bills.empty()) return std::nullopt;
    return ReadBill(bills.front());
}

std::optional<CheckData> CheckReader::Read(const CheckSwitches& sw) const {
    std::optional<CheckBill> bill = ReadCheckBill(m_checkNo);
    if (!bill) return std::nullopt;
    CheckData d;
    d.bill = *bill;
    d.payCap = PayLabel(d.bill, m_rules);

    if (sw.checkInvNo && !d.bill.BillTime.isEmpty()) {
        const std::vector<QSqlRecord> invoices =
            Rows(QStringLiteral("Select * From INVOICE") + basADODB::IndexedBy("IX_INVOICE_4") + " WHERE " +
                 basADODB::SameTextInOneTable("CheckNo", quotedCheckNo()) + "   AND " +
                 basADODB::SameTextSifted("DelMark", "''") + " " + " ORDER BY " + basADODB::TextKey("InvNo"));
        for (const QSqlRecord& inv : invoices) {
            if (d.invoices.isEmpty()) {
                d.invoices = ColText(inv, "InvNo");
                d.cards = ColText(inv, "CardType");
            } else {
                d.invoices += "/" + ColText(inv, "InvNo");
                d.cards += "/" + ColText(inv, "CardType");
            }
        }
    }
    if (d.payCap.left(4) == QStringLiteral("(信用卡") && sw.useCardType) d.payCap += d.cards;

    d.grouped = sw.groupItems;
    if (d.grouped)
        d.items = GroupRows(m_rules.grouped(quotedCheckNo()));
    else
        d.items = Rows(QString::fromUtf8(m_rules.reading.plainHead) + basADODB::IndexedBy("IX_ORDERI_1") +
                       " WHERE " + basADODB::SameTextInOneTable("RefCheckNo", quotedCheckNo()) +
                       " order by OrderPID, OrderTime, ListNo");

    if (!d.items.empty()) {
        const QSqlRecord& first = d.items.front();
        d.titleOrderPID = ColText(first, "OrderPID");
        d.titleTblName = ColText(first, "TblName");
        d.titleTblSeq = ColText(first, "TblSeq");
        d.table = d.titleOrderPID;
    } else {
        if (m_rules.headNamesTable) d.table = QString();
        const std::vector<QSqlRecord> heads =
            Rows(QStringLiteral("SELECT *") + " FROM ORDERH h" + basADODB::IndexedBy("IX_ORDERH_3") +
                 " WHERE " + basADODB::SameTextInOneTable("CheckNo", quotedCheckNo()) +
                 QString::fromUtf8(m_rules.reading.headsOrder));
        if (!heads.empty()) {
            d.titleOrderPID = ColText(heads.front(), "OrderPID");
            d.titleTblName = ColText(heads.front(), "TblName");
            d.titleTblSeq = ColText(heads.front(), "TblSeq");
            if (m_rules.headNamesTable) d.table = d.titleOrderPID;
        }
    }
    return d;
}

CheckReader::Deduction CheckReader::DeductionOf(const QSqlRecord& item, bool grouped) const {
    const QString itemName = ColText(item, "ItemName");
    const bool counts = m_rules.reading.outlayDeducts || itemName != QStringLiteral("支出");
    Deduction d;
    if (!grouped && !m_rules.reading.plainDeductionLookUp) {
        if (counts) d.amount = ColNum(item, "Amt");
        d.note = ColText(item, "Remark");
        return d;
    }
    // the check's rows of the item's table and name, of its price where the rules match it, and of
    // the group's keys when grouped
    const LookUpRows& lookUp = lookUpRows();
    const auto rows = lookUp.byTableAndItem.constFind({ColText(item, "OrderPID"), itemName});
    if (rows == lookUp.byTableAndItem.cend()) return d;
    const double price = ColNum(item, "Price");
    std::vector<KeyValue> keys;
    if (grouped)
        for (const GroupKey& key : m_rules.groupKeys) keys.emplace_back(key, item);
    for (const qsizetype i : *rows) {
        if (m_rules.reading.deductionByPrice && !SameNumber(lookUp.value(i, kPrice), price)) continue;
        bool same = true;
        for (std::size_t k = 0; same && k < keys.size(); ++k)
            same = keys[k].holds(lookUp.value(i, kFirstKey + static_cast<qsizetype>(k)));
        if (!same) continue;
        if (counts) basBase::AddAmt(d.amount, basBase::ValOf(lookUp.value(i, kAmt)));
        d.note += basBase::StoreText(lookUp.value(i, kRemark));
    }
    return d;
}

std::vector<QSqlRecord> CheckReader::Treats() const {
    return Rows(m_rules.reading.treats(quotedCheckNo()));
}

std::optional<QString> CheckReader::MemberName(const QString& vipNo) const {
    const std::vector<QSqlRecord> rows =
        Rows(QStringLiteral("select CustNo, CustName ") + " From CUST " + " Where " +
             basADODB::SameTextInOneTable("CustNo", basBase::QuotStoreText(vipNo)));
    if (rows.empty()) return std::nullopt;
    return ColText(rows.front(), "CustName");
}

QString CheckReader::SeatedMark() const {
    const std::vector<QSqlRecord> rows =
        Rows(QStringLiteral("SELECT *") + " FROM ORDERH h" + basADODB::IndexedBy("IX_ORDERH_3") + " WHERE " +
             basADODB::SameTextInOneTable("CheckNo", quotedCheckNo()) + " order by FileDate ");
    if (rows.empty()) return QString();
    const std::optional<QDateTime> when = basBase::ReadDate(rows.front().value("FileDate"));
    return "<入座時間:" + (when ? when->toString(QStringLiteral("HH:mm")) : QString()) + ">";
}

bool AsksSignature(const CheckBill& b, const QString& payCap) {
    return !b.CustNo.isEmpty() &&
           (payCap == QStringLiteral("(複式)") || payCap == QStringLiteral("(公司招待)"));
}

std::optional<QString> PaymentParts(const CheckBill& b) {
    if (b.PayType != QLatin1String("X") && (b.PayType.isEmpty() || b.CashAmt <= 0)) return std::nullopt;
    QString caption[4];
    fdHX6::getMainPayType(caption[0], caption[1], caption[2], &caption[3]);
    const auto grouped = [](double v) { return basBase::FormatNum(v, QStringLiteral("#,##0")); };
    QString parts;
    if (b.CashAmt > 0) parts += "現金:" + grouped(b.CashAmt) + " ";
    for (int i = 0; i < 4; ++i)
        if (b.PayAmt[i] > 0) parts += caption[i] + ":" + grouped(b.PayAmt[i]) + (i < 3 ? " " : "");
    return parts;
}

}  // namespace receipt
