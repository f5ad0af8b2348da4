/*
 * Builds and writes the pack slip of one ordering round. PortPackReader::Read takes the open head
 * from PortOrderHead, sets takeAway and delivery from AreaNo and TblNo, and selects the round's
 * items. PortPackWriter::Write then lays out the head, the items, the summary, the end and the
 * customer block. Items fills m_lines, m_portions and m_total, which Summary and RoundListEnd
 * read, so it must run first. The writer asks its reader for the kitchen-type sums and the
 * customer only when it reaches them, so those queries run in the middle of the writing.
 */
#include "receipt_printing/PortPack.h"

#include "base/Amounts.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/ErrInfo.h"
#include "receipt_printing/PortOrder.h"
#include "receipt_printing/PortText.h"

using basBase::PlainNumber;
using basBase::QuotStr;

namespace receipt {
namespace {

// A column the slip reads as a number: Null cannot be read as one (Invalid use of Null).
double NotNullNumber(const QSqlRecord& row, const QString& column) {
    const QVariant v = row.value(column);
    if (v.isNull()) throw RunError(94, QStringLiteral("Invalid use of Null"));
    return basBase::ValOf(v);
}

// An item line: the first 8 characters of the item text in 16 bytes and the quantity
// right-aligned in 4, the rest of the text on the next lines.
const PortItemRule kItemRule{.field = 16, .firstChars = 8};

}  // namespace

QString PortPackReader::roundCondition(const PortPackData& data) const {
    // the round's items; of a dine-in table, only those served away
    return QStringLiteral(" From ORDERI") + basADODB::IndexedBy(QStringLiteral("IX_ORDERI_2")) +
           QStringLiteral(" Where ") +
           basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), QuotStr(m_orderPID)) +
           QStringLiteral("   AND OPDate Is Null") + QStringLiteral("   AND ") +
           basADODB::SameTextBeside(QStringLiteral("OrderTime"), QuotStr(m_orderTime)) +
           (data.takeAway ? QString()
                          : QStringLiteral("   AND ") +
                                basADODB::TextIn(QStringLiteral("ServType"), {"'外帶'", "'外賣'", "'外送'"}) +
                                QStringLiteral(" "));
}

std::optional<PortPackData> PortPackReader::Read() const {
    const std::optional<QSqlRecord> head = PortOrderHead(OpenHeadSQL(m_orderPID));
    if (!head) return std::nullopt;
    const double areaNo = NotNullNumber(*head, QStringLiteral("AreaNo"));
    const double tblNo = NotNullNumber(*head, QStringLiteral("TblNo"));
    PortPackData data;
    // For example, area 90 with table 5 and area 10 with table 0 are both take-away, and area 92
    // is take-away and delivery. Area 91 is take-away but not delivery.
    data.takeAway = areaNo >= 90 || tblNo == 0;
    data.delivery = areaNo > 91;
    // roundCondition reads data.takeAway, so the flags must be set before the items are selected.
    data.items =
        Rows(QStringLiteral(" SELECT *") + roundCondition(data) + QStringLiteral("   ORDER BY ListNO"));
    // A round with nothing to pack gives no slip.
    if (data.items.empty()) return std::nullopt;
    return data;
}

std::vector<QSqlRecord> PortPackReader::KitchenTypeSums(const PortPackData& data) const {
    // It uses the same condition as the item rows, so the sums cover exactly the listed items.
    return Rows(QStringLiteral(" SELECT RefKPTYPE, sum(Qty) as SumQty ") + roundCondition(data) +
                QStringLiteral("  Group By ") + basADODB::TextKey(QStringLiteral("RefKPTYPE")) +
                QStringLiteral(" "));
}

QString PortPackReader::KitchenTypeName(const QString& code) const {
    QString name;
    // When no description is found, a code "A" becomes "A部門".
    if (!basADODB::getCodeDscp(QStringLiteral("KPTYPE"), code, name)) name = code + QStringLiteral("部門");
    return name;
}

std::optional<PackCustomer> PortPackReader::Customer(const PortPackData& data) const {
    QString packAddr;
    // The parameter is read before the delivery check, so every call reads it.
    basADODB::getParamValue(QStringLiteral("PrintPackAddr"), packAddr);
    if (!data.delivery || packAddr.toUpper() != QLatin1String("Y")) return std::nullopt;
    // The customer is matched by the table's name; if several rows match, only the first is used.
    const std::vector<QSqlRecord> cust =
        Rows(QStringLiteral("Select Tel1 , BillAddr1 , BillAddr2 From Cust ") + QStringLiteral(" Where ") +
             basADODB::SameTextInOneTable(QStringLiteral("CustName"), QuotStr(m_tblName)));
    PackCustomer c;
    if (!cust.empty()) {
        c.name = m_tblName;
        c.tel = ColText(cust.front(), QStringLiteral("Tel1"));
        c.addr1 = ColText(cust.front(), QStringLiteral("BillAddr1"));
        c.addr2 = ColText(cust.front(), QStringLiteral("BillAddr2"));
    } else {  // a form to fill in by hand
        c.addr1 = QStringLiteral(" _______ 路/街\r\n");
        c.addr2 = QStringLiteral("     _ 段 _ 巷 _ 弄\r\n      _ 號 _ 樓 _ 室");
    }
    return c;
}

void PortPackWriter::Write() {
    // The captions line is 13 blanks, the name caption, 16 blanks and the quantity caption.
    RoundListHead(m_out, QStringLiteral("打包單"), m_set.order, m_set.orderTime,
                  QString(13, QLatin1Char(' ')) + QStringLiteral("品   名") + QString(16, QLatin1Char(' ')) +
                      QStringLiteral("數量 "));
    Items();
    Summary();
    RoundListEnd(m_out, m_total, m_set.printOrderTotal);
    m_out.lineSpacing(100);
    CustomerBlock();
}

void PortPackWriter::Items() {
    for (const QSqlRecord& row : m_data.items) {
        // Every row counts as a line, but only item types that AddsPortion accepts add their Qty
        // to the portions.
        m_lines += 1;
        const QString itemType = ColText(row, QStringLiteral("ItemType"));
        if (AddsPortion(itemType, kPortPackPortions)) m_portions += ColNum(row, QStringLiteral("Qty"));
        const QString text = ItemLineName(row, kRollNames);
        // The quantity is printed as a plain number padded left to 4 bytes, behind kItemRule's
        // 16-byte field.
        m_out.put(PortItemLines({text, QString(), basBase::PadLeftNum(ColPlain(row, "Qty"), 4)}, kItemRule,
                                m_out.columns()));
        const QString remark = ColText(row, QStringLiteral("Remark"));
        if (!remark.isEmpty()) m_out.put(LayText(QStringLiteral(" >") + remark, m_out.columns()));
        // The summed amounts become the subtotal that RoundListEnd prints when printOrderTotal is
        // set.
        basBase::AddAmt(m_total, ColNum(row, QStringLiteral("Amt")));
    }
}

void PortPackWriter::Summary() {
    m_out.put(EscWord::NormalSize);
    m_out.lineSpacing(20);
    m_out.rule(42);
    m_out.lineSpacing(85);
    m_out.put(EscWord::DoubleWidth);
    // With sumByKitchenType set, the summary prints one line per kitchen type, and a further query
    // runs at this point.
    if (m_set.sumByKitchenType) {
        for (const QSqlRecord& g : m_reader.KitchenTypeSums(m_data)) {
            const QString name = m_reader.KitchenTypeName(ColText(g, QStringLiteral("RefKPTYPE")));
            m_out.put(CaptionLines(QStringLiteral("  ") + name + QStringLiteral(" : "),
                                   PlainNumber(ColNum(g, QStringLiteral("SumQty"))) + QStringLiteral("份"),
                                   m_out.columns()));
        }
    } else {
        // The count and the portions are figure runs, so each stays whole with its unit, as in "
        // <共計3項, 5份>".
        m_out.put(LayRuns(
            {TextRun(QStringLiteral("  <共計")), FigureRun(PlainNumber(m_lines) + QStringLiteral("項, ")),
             FigureRun(PlainNumber(m_portions) + QStringLiteral("份>"))},
            m_out.columns()));
    }
    m_out.put(EscWord::NormalSize);
}

void PortPackWriter::CustomerBlock() {
    const std::optional<PackCustomer> c = m_reader.Customer(m_data);
    // Customer gives none unless the order is a delivery and PrintPackAddr is "Y", so the block is
    // then left out.
    if (!c) return;
    m_out.put(EscWord::DoubleWidth);
    m_out.put(LayText(QStringLiteral("客戶：") + c->name, m_out.columns()));
    // a telephone number (with its extension) whole; several break between them
    m_out.put(LayRuns(ListRuns(QStringLiteral("電話："), c->tel, QLatin1Char(' ')), m_out.columns()));
    m_out.put(LayText(QStringLiteral("地址：") + c->addr1 + QStringLiteral(" ") + c->addr2, m_out.columns()));
    m_out.put(EscWord::NormalSize);
}

}  // namespace receipt
