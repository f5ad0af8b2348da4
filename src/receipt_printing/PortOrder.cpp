/*
 * Reads an order for a printer port and writes its order slip. ReadPortOrder reads the head from
 * ORDERH, then the joined tables, then the ORDERI rows. It takes either the open order or the
 * closed order of one date, and yields nothing without both a head and items.
 * PortOrderWriter::Write then runs Head, Items, Totals and a dated footer in that order. Items
 * accumulates m_total and m_exempt, which Totals reads, so Totals must follow Items on the same
 * writer.
 */
#include "receipt_printing/PortOrder.h"

#include "base/Amounts.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/Ui.h"
#include "receipt_printing/PortText.h"

using basADODB::SameText;
using basBase::QuotStr;

namespace receipt {
namespace {

// Items of these types never bear the service charge. The match is case-sensitive, so "ns" is
// charged.
const QStringList kNoServiceTypes{"NS", "NI", "SN", "SX", "AN", "TN"};

// An item line of the slip: the name and its quantity in 30 bytes and the amount column behind
// it. A longer text is split in its name at the last whole character within 30 bytes, the amount
// staying on the first line; the rest of the name and the quantity follow with no indent and no
// column, the quantity whole.
const PortItemRule kItemRule{.field = 30, .longFrom = 31};

}  // namespace

std::optional<QSqlRecord> PortOrderHead(const QString& sql) {
    const std::vector<QSqlRecord> heads = Rows(sql);
    if (!heads.empty()) return heads.front();
    basBase::gvMsg = QStringLiteral("無法讀取點單資料");
    platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly | platform::vbCritical, basBase::gsAppTitle);
    return std::nullopt;
}

std::optional<PortOrderData> ReadPortOrder(const PortOrderQuery& query) {
    const bool closed = query.closed();
    // The date literal is quoted in the connection's SQL dialect.
    const auto dateLiteral = [&] { return basBase::QuotDate(query.orderDate, basADODB::gCNT.Dialect()); };
    // the open order, or the closed order of that date
    const auto orderCondition = [&] {
        return closed ? QStringLiteral("   AND ") +
                            basADODB::SameDate(QStringLiteral("OrderDate"), dateLiteral())
                      : QStringLiteral("   AND OPDate Is Null");
    };
    PortOrderData data;
    const std::optional<QSqlRecord> head = PortOrderHead(
        QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERH") +
        basADODB::IndexedBy(closed ? QStringLiteral("IX_ORDERH_1") : QStringLiteral("IX_ORDERH_2")) +
        QStringLiteral(" Where ") +
        basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), QuotStr(query.orderPID)) + orderCondition());
    if (!head) return std::nullopt;
    data.head = *head;
    // The joined tables are read under the same open-or-closed scope and index as the head.
    data.joined = ReadJoinedTables(
        data.head,
        closed
            ? basADODB::IndexedBy(QStringLiteral("IX_ORDERH_1")) + QStringLiteral(" WHERE ") +
                  basADODB::SameDate(QStringLiteral("OrderDate"), dateLiteral())
            : basADODB::IndexedBy(QStringLiteral("IX_ORDERH_2")) + QStringLiteral(" WHERE OPDate is NULL "),
        kPortJoinedTables);
    // The whole order prints when no round time is given or every round is asked for; otherwise
    // only the given round prints.
    const bool everyRound = query.orderTime.isEmpty() || query.everyRound;
    // a name ending in ".." (its trailing blanks aside) is no item of the slip
    data.items = Rows(
        QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERI") +
        basADODB::IndexedBy(closed ? QStringLiteral("IX_ORDERI_3") : QStringLiteral("IX_ORDERI_2")) +
        QStringLiteral(" Where ") +
        basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), QuotStr(query.orderPID)) + orderCondition() +
        QStringLiteral("   AND ") +
        basADODB::OtherText(QStringLiteral("Right(RTrim(itemname), 2)"), QStringLiteral("'..'")) +
        QStringLiteral(" ") +
        (everyRound ? QStringLiteral("   ORDER BY FileDate, ListNo ")
                    : QStringLiteral("   AND ") +
                          basADODB::SameTextBeside(QStringLiteral("OrderTime"), QuotStr(query.orderTime)) +
                          QStringLiteral("   ORDER BY ListNO")));
    // A head with no slip items still yields nothing, so Head can read items.front() safely.
    if (data.items.empty()) return std::nullopt;
    return data;
}

void PortOrderWriter::Write() {
    Head();
    Items();
    Totals();
    m_out.emptyLine();
    m_out.put(LayRuns(
        {FigureRun(QStringLiteral("[") + basBase::DateText(m_data.head.value(QStringLiteral("OrderDate"))) +
                   QStringLiteral("]")),
         TextRun(m_set.slipFooter)},
        m_out.columns()));
}

void PortOrderWriter::Head() {
    const QSqlRecord& head = m_data.head;
    // The server shown is the first item's OrderUserID, not a head column.
    const QString server = ColText(m_data.items.front(), QStringLiteral("OrderUserID"));
    m_out.put(EscWord::DoubleSize);
    QString title = QStringLiteral("點單> ") + ColText(head, QStringLiteral("TblName"));
    // A slip without a round time is a reprint and gets the "[補印]" prefix.
    if (m_set.orderTime.isEmpty()) title = QStringLiteral("[補印]") + title;
    const QString seq =
        m_set.noSeqNo ? QString() : QStringLiteral(" - ") + ColText(head, QStringLiteral("TblSeq"));
    m_out.put(CaptionLines(title, seq, m_out.columns()));
    m_out.put(EscWord::NormalSize);
    m_out.emptyLine();
    m_out.put(EscWord::CjkSpacing, {1, 1});
    m_out.put(EscWord::RightSpacing, {1});
    m_out.lineSpacing(85);
    // the joined tables break between tables
    if (!m_data.joined.isEmpty())
        m_out.put(
            LayRuns(ListRuns(QStringLiteral("    "), m_data.joined, QLatin1Char('/')), m_out.columns()));
    // the guests and the time each whole with its caption
    std::vector<PortRun> people{
        TextRun(QStringLiteral("人員: ") + basBase::PadRightB(server, 6) + QStringLiteral("  ")),
        FigureRun(QStringLiteral("客數: ") +
                  basBase::PadRightNum(ColText(head, QStringLiteral("CustTotal")), 2))};
    // noSeqNo drops the round time as well as the TblSeq suffix.
    if (!m_set.noSeqNo) {
        people.push_back(TextRun(QStringLiteral("     ")));
        people.push_back(FigureRun(QStringLiteral("時間: ") + m_set.orderTime.left(5)));
    }
    m_out.put(LayRuns(people, m_out.columns()));
    m_out.lineSpacing(20);
    m_out.rule(39);
    m_out.lineSpacing(70);
}

void PortOrderWriter::Items() {
    // the whole order is take-away: no item of it carries a service charge
    const bool takeAwayOrder = IsTakeAwayOrder(m_data.head.value(QStringLiteral("AreaNo")),
                                               m_data.head.value(QStringLiteral("TblNo")));
    // In an every-round slip, a line of tildes marks where the current round begins. It prints at
    // most once, and only if earlier rows were already listed.
    bool separatorPending = m_set.everyRound;
    int listed = 0;
    const ItemColumns col(m_data.items.empty() ? QSqlRecord() : m_data.items.front());
    for (const QSqlRecord& row : m_data.items) {
        const QString name = ColText(row, col.itemName);
        const QString remark = ColText(row, col.remark);
        const QString itemType = ColText(row, col.itemType);
        // A remark starting "外帶" makes the row take-away whatever its ServType says.
        const QString servType =
            remark.startsWith(QStringLiteral("外帶")) ? QStringLiteral("外帶") : ColText(row, col.servType);
        // Rows ending "-." are skipped before any sum, so they count neither toward the total nor
        // toward the exemption.
        if (name.endsWith(QStringLiteral("-."))) continue;
        if (name == QLatin1String("------")) {
            m_out.put(LayText(QStringLiteral(" ") + QString(30, QLatin1Char('-')), m_out.columns()));
            continue;
        }
        const double amt = ColNum(row, col.amt);
        // A row is exempt from service if its type is in the list. It is also exempt when
        // takeOutNS is on and either the whole order or the row itself is take-away.
        if (kNoServiceTypes.contains(itemType, Qt::CaseSensitive) ||
            (m_set.takeOutNS && (takeAwayOrder || servType == QStringLiteral("外帶"))))
            basBase::AddAmt(m_exempt, amt);
        if (separatorPending && ColText(row, col.orderTime) == m_set.orderTime) {
            separatorPending = false;
            if (listed > 0)
                m_out.put(LayText(QStringLiteral(" ") + QString(37, QLatin1Char('~')) + QStringLiteral(" "),
                                  m_out.columns()));
        }
        const QString text = QStringLiteral(" ") + ItemLineName(row, kRollNames);
        const QString quantity = QStringLiteral("  x ") + basBase::PlainNumber(ColNum(row, col.qty));
        // With hideAmt the column is empty; otherwise the amount is right-aligned in 7 characters
        // behind a blank.
        const QString amountColumn =
            m_set.hideAmt ? QString()
                          : QStringLiteral(" ") + basBase::PadLeftNum(basBase::PlainNumber(amt), 7);
        m_out.put(PortItemLines({text, quantity, amountColumn}, kItemRule, m_out.columns()));
        if (!remark.isEmpty()) m_out.put(LayText(QStringLiteral("  -> ") + remark, m_out.columns()));
        // Exempt rows still add to m_total; m_exempt is subtracted only when the service charge is
        // worked out.
        basBase::AddAmt(m_total, amt);
        ++listed;
    }
    m_out.lineSpacing(20);
    m_out.rule(39);
    m_out.lineSpacing(70);
}

void PortOrderWriter::Totals() {
    if (!m_set.printOrderTotal) return;
    // A single-round slip prints only the subtotal block, with no service or grand total.
    if (!m_set.everyRound) {
        SubtotalBlock(m_out, m_total);
        return;
    }
    // 10 % of the exact charged sum, halves up
    const double service = basBase::IntFloor(basBase::SumAmt(m_total, -m_exempt) * 10 / 100 + 0.5);
    m_out.put(CaptionLines(QStringLiteral("金額小計: "), basBase::FormatAmt(m_total) + QStringLiteral("元"),
                           m_out.columns()));
    m_out.put(CaptionLines(QStringLiteral("  服務費: "), basBase::FormatAmt(service) + QStringLiteral("元 "),
                           m_out.columns()));
    m_out.put(EscWord::DoubleSize);
    // The grand total is m_total plus service, and the exempt amount is still included in it.
    m_out.put(CaptionLines(QStringLiteral("    合計: "),
                           basBase::FormatAmt(basBase::SumAmt(m_total, service)) + QStringLiteral("元"),
                           m_out.columns()));
    m_out.put(EscWord::NormalSize);
}

}  // namespace receipt
