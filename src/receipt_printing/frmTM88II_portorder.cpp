// frmTM88II: the order slip written to a receipt-printer port: the current round of an open order,
// every round of it, or a closed order of a business date, with the amounts, the totals and, for
// a new round, the next order-slip number.
#include "base/Amounts.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/AnsiCodec.h"
#include "receipt_printing/PortText.h"
#include "receipt_printing/frmTM88II.h"

using basBase::QuotStr;
using receipt::ColNum;
using receipt::ColText;
using receipt::EscPosWriter;
using receipt::EscWord;

namespace {

const QStringList kNoServiceTypes{"NS", "NI", "SN", "SX", "AN", "TN"};

// An item line of the slip: the text in 30 bytes and the amount column behind it. A longer text
// is split at the last whole character within 30 bytes; the first part is filled to 30 bytes so
// the amount stays in its column, the rest goes on the next line with no indent and no column.
void ItemLine(EscPosWriter& out, const QString& text, const QString& amountColumn) {
    const QByteArray bytes = platform::AnsiCodec::encode(text);
    if (bytes.size() <= 30) {
        out.line(basBase::PadRightB(text, 30) + amountColumn);
        return;
    }
    const qsizetype cut = platform::AnsiCodec::boundaryAtOrBefore(bytes, 30);
    const QString first = platform::AnsiCodec::decode(bytes.left(cut));
    out.line(basBase::PadRightB(first, 30) + amountColumn);
    out.line(platform::AnsiCodec::decode(bytes.mid(cut)));
}

}  // namespace

bool frmTM88II::TM_LPTorder(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvLPTport,
                            const std::optional<QString>& pvCopy, const std::optional<QVariant>& pvOrderDate) {
    const QVariant dateKey = pvOrderDate ? *pvOrderDate : QVariant();
    const bool closed = !dateKey.isNull() && !dateKey.toString().isEmpty();
    const auto dateLiteral = [&] { return basBase::QuotDate(dateKey, basADODB::gCNT.Dialect()); };
    // the open order, or the closed order of that date
    const auto orderCondition = [&] {
        return closed ? QStringLiteral("   AND OrderDate = ") + dateLiteral() : QStringLiteral("   AND OPDate Is Null");
    };
    std::optional<QSqlRecord> head;
    std::vector<QSqlRecord> items;
    QString joined;

    const auto read = [&] {
        head = PortOrderHead(QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERH") +
                             QStringLiteral(" Where OrderPID = ") + QuotStr(pvOrderPID) + orderCondition());
        if (!head) return false;
        const QString remark = ColText(*head, QStringLiteral("Remark"));
        if (remark.startsWith(QStringLiteral("桌數:"))) {
            joined = remark;
            const std::vector<QSqlRecord> members = Rows(
                QStringLiteral("SELECT TblName, OrderPID, OrderAmt ") + QStringLiteral(" From OrderH ") +
                (closed ? QStringLiteral(" WHERE OrderDate = ") + dateLiteral()
                        : QStringLiteral(" WHERE OPDate is NULL ")) +
                QStringLiteral("   AND Remark = ") +
                basBase::QuotStoreText(QStringLiteral("同:") + ColText(*head, QStringLiteral("TblName"))) +
                QStringLiteral(" order by areano , tblno "));
            for (const QSqlRecord& m : members) joined += QStringLiteral(" /") + ColText(m, QStringLiteral("TblName"));
        }
        const bool everyRound = pvOrderTime.isEmpty() || m_load.fvPrintOrderListAll == QLatin1String("Y");
        items = Rows(QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERI") + QStringLiteral(" Where OrderPID = ") +
                     QuotStr(pvOrderPID) + orderCondition() + QStringLiteral("   AND Right(itemname, 2) <> '..' ") +
                     (everyRound ? QStringLiteral("   ORDER BY FileDate, ListNo ")
                                 : QStringLiteral("   AND OrderTime = ") + QuotStr(pvOrderTime) +
                                       QStringLiteral("   ORDER BY ListNO")));
        return !items.empty();
    };

    const auto write = [&](EscPosWriter& out) {
        const QString server = ColText(items.front(), QStringLiteral("OrderUserID"));

        if (pvCopy && *pvCopy == QLatin1String("Y")) {
            // a copy: the title stays
        } else if (pvOrderTime.isEmpty() || closed) {
            m_obj.fvSlipTitle = QStringLiteral("補印明細");
        } else {
            m_obj.fvSlipTitle = basBase::FormatNum(DrawOrderSlipNo(), QStringLiteral("0000"));
        }

        const bool noSeqNo = KpOn("chkNoSeqNo");
        out.put(EscWord::DoubleSize);
        QString title = QStringLiteral("點單> ") + ColText(*head, QStringLiteral("TblName"));
        if (!noSeqNo) title += QStringLiteral(" - ") + ColText(*head, QStringLiteral("TblSeq"));
        if (pvOrderTime.isEmpty()) title = QStringLiteral("[補印]") + title;
        out.line(title);
        out.put(EscWord::NormalSize);
        out.emptyLine();
        out.put(EscWord::CjkSpacing, {1, 1});
        out.put(EscWord::RightSpacing, {1});
        out.lineSpacing(85);
        if (!joined.isEmpty()) out.line(QStringLiteral("    ") + joined);
        QString people = QStringLiteral("人員: ") + basBase::PadRightB(server, 6) + QStringLiteral("  客數: ") +
                         basBase::PadRightNum(ColText(*head, QStringLiteral("CustTotal")), 2);
        if (!noSeqNo) people += QStringLiteral("     時間: ") + pvOrderTime.left(5);
        out.line(people);
        out.lineSpacing(20);
        out.rule(39);
        out.lineSpacing(70);

        // the whole order is take-away: no item of it carries a service charge
        const bool takeAwayOrder =
            receipt::IsTakeAwayOrder(head->value(QStringLiteral("AreaNo")), head->value(QStringLiteral("TblNo")));
        const bool takeOutNS = m_load.fvTakeOutNS == QLatin1String("Y");
        const bool hideAmt = fdHX6::IsOn(fdHX6::settings().gvHideOrderAmt);
        bool separatorPending = m_load.fvPrintOrderListAll == QLatin1String("Y");
        int listed = 0;
        double total = 0, exempt = 0;
        for (const QSqlRecord& row : items) {
            const QString name = ColText(row, QStringLiteral("ItemName"));
            const QString remark = ColText(row, QStringLiteral("Remark"));
            const QString itemType = ColText(row, QStringLiteral("ItemType"));
            const QString servType =
                remark.startsWith(QStringLiteral("外帶")) ? QStringLiteral("外帶") : ColText(row, QStringLiteral("ServType"));
            if (name.endsWith(QStringLiteral("-."))) continue;
            if (name == QLatin1String("------")) {
                out.line(QStringLiteral(" ") + QString(30, QLatin1Char('-')));
                continue;
            }
            const double amt = ColNum(row, QStringLiteral("Amt"));
            if (kNoServiceTypes.contains(itemType, Qt::CaseSensitive) ||
                (takeOutNS && (takeAwayOrder || servType == QStringLiteral("外帶"))))
                basBase::AddAmt(exempt, amt);
            if (separatorPending && ColText(row, QStringLiteral("OrderTime")) == pvOrderTime) {
                separatorPending = false;
                if (listed > 0) out.line(QStringLiteral(" ") + QString(37, QLatin1Char('~')) + QStringLiteral(" "));
            }
            const QString text = QStringLiteral(" ") + receipt::ItemLineName(row, receipt::kRollNames) +
                                 QStringLiteral("  x ") + receipt::ColPlain(row, "Qty");
            const QString amountColumn =
                hideAmt ? QString() : QStringLiteral(" ") + basBase::PadLeftNum(receipt::ColPlain(row, "Amt"), 7);
            ItemLine(out, text, amountColumn);
            if (!remark.isEmpty()) out.line(QStringLiteral("  -> ") + remark);
            basBase::AddAmt(total, amt);
            ++listed;
        }
        out.lineSpacing(20);
        out.rule(39);
        out.lineSpacing(70);

        if (KpOn("chkPrintOrderTotal")) {
            if (m_load.fvPrintOrderListAll == QLatin1String("Y")) {
                // 10 % of the exact charged sum, halves up
                const double service = basBase::IntFloor(basBase::SumAmt(total, -exempt) * 10 / 100 + 0.5);
                out.line(QStringLiteral("金額小計: ") + basBase::FormatAmt(total) + QStringLiteral("元"));
                out.line(QStringLiteral("  服務費: ") + basBase::FormatAmt(service) + QStringLiteral("元 "));
                out.put(EscWord::DoubleSize);
                out.line(QStringLiteral("    合計: ") + basBase::FormatAmt(basBase::SumAmt(total, service)) +
                         QStringLiteral("元"));
                out.put(EscWord::NormalSize);
            } else {
                receipt::SubtotalBlock(out, total);
            }
        }
        out.emptyLine();
        out.line(QStringLiteral("[") + basBase::DateText(head->value(QStringLiteral("OrderDate"))) + QStringLiteral("]") +
                 fdHX6::settings().gsSlipFooter);
        return true;
    };

    return PortDocument(PortRuleOf(QStringLiteral("TM_LPTorder")), pvLPTport, read, write);
}
