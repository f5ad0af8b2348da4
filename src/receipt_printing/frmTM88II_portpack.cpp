// frmTM88II: the pack slip (打包單) of one ordering round written to a receipt-printer port: the
// round's items of a take-away order, or the take-away items of a dine-in table, with a quantity
// summary, the subtotal and, for a delivery area, the customer's block.
#include "base/Amounts.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/ErrInfo.h"
#include "receipt_printing/PortText.h"
#include "receipt_printing/frmTM88II.h"

using basBase::QuotStr;
using receipt::ColNum;
using receipt::ColText;
using receipt::EscPosWriter;
using receipt::EscWord;
using basBase::PlainNumber;

namespace {

// A column the slip reads as a number: Null cannot be read as one (Invalid use of Null).
double NotNullNumber(const QSqlRecord& row, const QString& column) {
    const QVariant v = row.value(column);
    if (v.isNull()) throw RunError(94, QStringLiteral("Invalid use of Null"));
    return basBase::Val(v.toString());
}

}  // namespace

bool frmTM88II::TM_LPTpack(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                           const QString& pvLPTport) {
    const QString seq = pvTblSeq.isNull() ? QString() : pvTblSeq.toString();
    const QString orderPID = pvTblName + QStringLiteral("-") + seq;
    bool takeAway = false, delivery = false;
    std::vector<QSqlRecord> items;
    // the round's items; of a dine-in table, only those served away
    const auto roundCondition = [&] {
        return QStringLiteral(" From ORDERI") + QStringLiteral(" Where OrderPID = ") + QuotStr(orderPID) +
               QStringLiteral("   AND OPDate Is Null") + QStringLiteral("   AND OrderTime = ") + QuotStr(pvOrderTime) +
               (takeAway ? QString() : QStringLiteral("   AND ServType in ( '外帶', '外賣', '外送') "));
    };

    const auto read = [&] {
        const std::optional<QSqlRecord> head = PortOrderHead(receipt::OpenHeadSQL(orderPID));
        if (!head) return false;
        const double areaNo = NotNullNumber(*head, QStringLiteral("AreaNo"));
        const double tblNo = NotNullNumber(*head, QStringLiteral("TblNo"));
        takeAway = areaNo >= 90 || tblNo == 0;
        delivery = areaNo > 91;
        items = Rows(QStringLiteral(" SELECT *") + roundCondition() + QStringLiteral("   ORDER BY ListNO"));
        return !items.empty();
    };

    const auto write = [&](EscPosWriter& out) {
        receipt::RoundListHead(out, QStringLiteral("打包單"), pvTblName + QStringLiteral(" - ") + seq, pvOrderTime,
                               QString(13, QLatin1Char(' ')) + QStringLiteral("品   名") + QString(16, QLatin1Char(' ')) +
                                   QStringLiteral("數量 "));

        double lines = 0, portions = 0, total = 0;
        for (const QSqlRecord& row : items) {
            lines += 1;
            const QString itemType = ColText(row, QStringLiteral("ItemType"));
            if (receipt::AddsPortion(itemType, receipt::kPortPackPortions)) portions += ColNum(row, QStringLiteral("Qty"));
            const QString text = receipt::ItemLineName(row, receipt::kRollNames);
            out.line(basBase::PadRightB(text.left(8), 16) + basBase::PadLeftNum(receipt::ColPlain(row, "Qty"), 4));
            if (text.size() > 8) out.line(text.mid(8));
            const QString remark = ColText(row, QStringLiteral("Remark"));
            if (!remark.isEmpty()) out.line(QStringLiteral(" >") + remark);
            basBase::AddAmt(total, ColNum(row, QStringLiteral("Amt")));
        }

        out.put(EscWord::NormalSize);
        out.lineSpacing(20);
        out.rule(42);
        out.lineSpacing(85);
        out.put(EscWord::DoubleWidth);
        if (m_load.fvPackSumKPTYPE == QLatin1String("Y")) {
            const std::vector<QSqlRecord> groups = Rows(QStringLiteral(" SELECT RefKPTYPE, sum(Qty) as SumQty ") +
                                                        roundCondition() + QStringLiteral("  Group By RefKPTYPE "));
            for (const QSqlRecord& g : groups) {
                const QString code = ColText(g, QStringLiteral("RefKPTYPE"));
                QString name;
                if (!basADODB::getCodeDscp(QStringLiteral("KPTYPE"), code, name)) name = code + QStringLiteral("部門");
                out.line(QStringLiteral("  ") + name + QStringLiteral(" : ") +
                         PlainNumber(ColNum(g, QStringLiteral("SumQty"))) + QStringLiteral("份"));
            }
        } else {
            out.line(QStringLiteral("  <共計") + PlainNumber(lines) + QStringLiteral("項, ") + PlainNumber(portions) +
                     QStringLiteral("份>"));
        }
        out.put(EscWord::NormalSize);
        receipt::RoundListEnd(out, total, KpOn("chkPrintOrderTotal"));
        out.lineSpacing(100);

        QString packAddr;
        basADODB::getParamValue(QStringLiteral("PrintPackAddr"), packAddr);
        if (delivery && packAddr.toUpper() == QLatin1String("Y")) {
            const std::vector<QSqlRecord> cust =
                Rows(QStringLiteral("Select Tel1 , BillAddr1 , BillAddr2 From Cust ") +
                     QStringLiteral(" Where CustName = ") + QuotStr(pvTblName));
            QString customer, tel, addr1, addr2;
            if (!cust.empty()) {
                customer = pvTblName;
                tel = ColText(cust.front(), QStringLiteral("Tel1"));
                addr1 = ColText(cust.front(), QStringLiteral("BillAddr1"));
                addr2 = ColText(cust.front(), QStringLiteral("BillAddr2"));
            } else {  // a form to fill in by hand
                addr1 = QStringLiteral(" _______ 路/街\r\n");
                addr2 = QStringLiteral("     _ 段 _ 巷 _ 弄\r\n      _ 號 _ 樓 _ 室");
            }
            out.put(EscWord::DoubleWidth);
            out.line(QStringLiteral("客戶：") + customer);
            out.line(QStringLiteral("電話：") + tel);
            out.line(QStringLiteral("地址：") + addr1 + QStringLiteral(" ") + addr2);
            out.put(EscWord::NormalSize);
        }
        return true;
    };

    return PortDocument(PortRuleOf(QStringLiteral("TM_LPTpack")), pvLPTport, read, write);
}
