// frmTM88II: the kitchen documents written to a receipt-printer port: the dish-out tickets of one
// station for one round (a list ticket and one ticket per item, numbered per station) and the
// kitchen list of an order.
#include "base/Amounts.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"
#include "receipt_printing/PortText.h"
#include "receipt_printing/frmTM88II.h"

using basBase::gvMsg;
using basBase::QuotStr;
using receipt::ColNum;
using receipt::ColText;
using receipt::EscPosWriter;
using receipt::EscWord;

namespace {

// The name of an item as the station's tickets print it (an add-on with a blank behind its
// bracket), and its item text with the price caption.
QString TicketName(const QSqlRecord& row) {
    return receipt::DecorateName(ColText(row, QStringLiteral("ItemName")), ColText(row, QStringLiteral("ItemType")),
                                 receipt::kFramedNames);
}
QString TicketText(const QSqlRecord& row) {
    return receipt::ItemLineName(row, receipt::kFramedNames);
}

}  // namespace

namespace receipt {

QString KitchenItemLine(const QString& itemText, const QVariant& qty) {
    const QString qtyText = qty.isNull() ? QString() : basBase::PlainNumber(basBase::Val(qty.toString()));
    const bool returned = !qty.isNull() && basBase::Val(qty.toString()) < 0;
    const QString before = returned ? QStringLiteral("[退] ") : QString();
    const QString after = returned ? QStringLiteral(" ") + qtyText + QStringLiteral("份!") : QStringLiteral(" x") + qtyText;
    const qsizetype room = 40 - before.size() - after.size();
    return before + (itemText.size() > room ? itemText.left(std::max<qsizetype>(room, 0)) : itemText) + after;
}

}  // namespace receipt

bool frmTM88II::TM_LPTKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                            const QString& pvLPTport, const QVariant& pvPrintList, const QVariant& pvPrintItem) {
    std::optional<QSqlRecord> head;
    const auto read = [&] {
        head = PortOrderHead(receipt::OpenHeadSQL(pvOrderPID));
        return head.has_value();
    };

    const auto write = [&](EscPosWriter& out) {
        const QString server = ColText(*head, QStringLiteral("ServID"));
        QString sort;
        const bool byType =
            basADODB::getParamValue(QStringLiteral("KPSortByType"), sort) && sort.toUpper() == QLatin1String("Y");
        // fetched once, walked for the list ticket and again for the item tickets
        const std::vector<QSqlRecord> items =
            Rows(QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERI") + QStringLiteral(" Where OrderPID = ") +
                 QuotStr(pvOrderPID) + QStringLiteral("   AND OPDate Is Null") + QStringLiteral("   AND OrderTime = ") +
                 QuotStr(pvOrderTime) + QStringLiteral("   AND KPort = ") + QuotStr(pvKPort) +
                 (byType ? QStringLiteral("   ORDER BY TypeNo, ItemName ") : QStringLiteral("   ORDER BY ListNO")));
        if (items.empty()) return true;  // nothing of this round for the station: no number drawn
        const QString mark = ColText(items.front(), QStringLiteral("KPMark")).trimmed();
        const int n = static_cast<int>(items.size());

        QString title;
        if (mark.isEmpty()) {
            long number = 0;
            if (!basADODB::DrawNo(pvKPort, fdHX6::settings().gvNoBy, number)) {
                // the service has reported its error; the tickets go out with number 0
                gvMsg = QStringLiteral("編號程序錯誤-") + QStringLiteral("KPort:") + pvKPort + QStringLiteral("/NoBy:") +
                        fdHX6::settings().gvNoBy.toString();
                basBase::WriteLog(gvMsg);
                number = 0;
            }
            KPortSlipNo = static_cast<qlonglong>(number);
            title = pvKPort + QStringLiteral("出菜單-") + basBase::FormatNum(number, QStringLiteral("0000"));
        } else {
            KPortSlipNo = basBase::Val(mark);
            title = pvKPort + QStringLiteral("補印單-") + mark;
        }
        m_obj.fvSlipTitle = title;

        if (pvPrintList.toString() == QLatin1String("Y")) {
            out.put(EscWord::DoubleWidth);
            out.lineSpacing(70);
            out.line(QStringLiteral(" <<") + title + QStringLiteral(">>"));
            out.put(EscWord::DoubleSize);
            out.line(QStringLiteral("桌次: [") + pvOrderPID + QStringLiteral("]"));
            out.put(EscWord::NormalSize);
            out.lineSpacing(70);
            out.line(QStringLiteral(" "));
            out.line(QStringLiteral("點單人員: ") + server);
            out.line(QStringLiteral("點單時間: ") + pvOrderTime.left(5));
            out.lineSpacing(20);
            out.line(QString(15, QLatin1Char(' ')) + QStringLiteral("品名 x數量 "));
            out.rule(42);
            out.lineSpacing(80);
            out.put(EscWord::DoubleWidth);
            for (const QSqlRecord& row : items) {
                out.line(TicketText(row) + QStringLiteral(" x") + receipt::ColPlain(row, "Qty"));
                const QString remark = ColText(row, QStringLiteral("Remark"));
                if (!remark.isEmpty()) out.line(QStringLiteral("  ->") + remark);
            }
            out.put(EscWord::NormalSize);
            out.rule(42);
            out.lineSpacing(20);
            out.line(QStringLiteral("  <本次點單共") + QString::number(n) + QStringLiteral("項>"));
            out.lineSpacing(70);
            out.line(QStringLiteral("  <") + fdHX6::settings().gsOPDate + QStringLiteral(">"));
            out.put(PortRuleOf(QStringLiteral("TM_LPTKPort")).end);
        }

        if (pvPrintItem.toString() == QLatin1String("Y")) {
            for (int k = 1; k <= n; ++k) {
                const QSqlRecord& row = items[static_cast<size_t>(k - 1)];
                const bool ok = TM_LPTKPortItem(row, k, out);
                const QString item = QStringLiteral("項次[") + receipt::ColPlain(row, "ListNo") + QStringLiteral("/") +
                                     QString::number(n) + QStringLiteral("]:") + TicketName(row);
                if (ok) {
                    gvMsg = item;
                    elaMsg->setCaption(gvMsg);
                } else {
                    gvMsg = QStringLiteral("列印錯誤-> ") + item;
                    basADOFG::DispElaMsg(elaMsg, gvMsg);
                    basBase::WriteLog(gvMsg);
                }
            }
        }
        return true;
    };

    return PortDocument(PortRuleOf(QStringLiteral("TM_LPTKPort")), pvLPTport, read, write);
}

bool frmTM88II::TM_LPTKPortItem(const QSqlRecord& item, int k, EscPosWriter& port) {
    const PortRule& rule = PortRuleOf(QStringLiteral("TM_LPTKPortItem"));
    bool result = false;
    basBase::Guard(
        QString::fromLatin1(rule.logName),
        [&] {
            port.put(EscWord::DoubleSize);
            port.line(QStringLiteral("     [") + ColText(item, QStringLiteral("OrderPID")) + QStringLiteral("]"));
            port.put(EscWord::NormalSize);
            port.emptyLine();
            port.lineSpacing(70);
            port.line(QStringLiteral(" 點單時間:") + ColText(item, QStringLiteral("OrderTime")).left(5) +
                      QString(10, QLatin1Char(' ')) + QStringLiteral("印單時間:") +
                      platform::ui().now().toString(QStringLiteral("HH:mm:ss")));
            port.line(QStringLiteral(" 出菜單號:") + m_obj.fvSlipTitle.toString() + QStringLiteral(" 第") +
                      QString::number(k) + QStringLiteral("項"));
            port.rule(42);
            port.put(EscWord::DoubleSize);
            const QString line = receipt::KitchenItemLine(TicketText(item), item.value(QStringLiteral("Qty")));
            port.line(basBase::PadRightB(line.left(20), 40));
            if (line.size() > 20) port.line(line.mid(20, 20));
            const QString remark = ColText(item, QStringLiteral("Remark"));
            if (!remark.isEmpty()) port.line(QStringLiteral(" <") + remark + QStringLiteral(">"));
            port.put(EscWord::NormalSize);
            port.rule(42);
            port.line(QStringLiteral("  <") + fdHX6::settings().gsOPDate + QStringLiteral(">"));
            port.put(rule.end);
            result = true;
        },
        rule.report);
    return result;
}

bool frmTM88II::TM_LptKLIST(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvLPTport) {
    std::vector<QSqlRecord> items;
    const auto read = [&] {
        if (!PortOrderHead(receipt::OpenHeadSQL(pvOrderPID))) return false;
        items = Rows(QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERI") +
                     QStringLiteral(" Where OPDate Is Null") + QStringLiteral("   AND OrderPID = ") +
                     QuotStr(pvOrderPID) +
                     (pvOrderTime.isEmpty()
                          ? QStringLiteral("   ORDER BY FileDate, ListNo ")
                          : QStringLiteral("   AND ( Left(RefKPType, 1) = 'K' ") +
                                QStringLiteral("     OR RefKPType = 'AK' ) ") +
                                QStringLiteral("   AND KPort <> '補單' ") + QStringLiteral("   AND OrderTime = ") +
                                QuotStr(pvOrderTime) + QStringLiteral("   ORDER BY ListNO")));
        return !items.empty();
    };

    const auto write = [&](EscPosWriter& out) {
        receipt::RoundListHead(out, QStringLiteral("菜口單"), pvOrderPID, pvOrderTime,
                               QString(13, QLatin1Char(' ')) + QStringLiteral("品名 X 數量 "));
        int n = 0;
        double total = 0;
        for (const QSqlRecord& row : items) {
            out.line(receipt::ItemLineName(row, receipt::kRollNames) + QStringLiteral(" X ") +
                     receipt::ColPlain(row, "Qty"));
            const QString remark = ColText(row, QStringLiteral("Remark"));
            if (!remark.isEmpty()) out.line(QStringLiteral(" >") + remark);
            ++n;
            basBase::AddAmt(total, ColNum(row, QStringLiteral("Amt")));
        }
        out.put(EscWord::NormalSize);
        out.lineSpacing(20);
        out.rule(42);
        out.line(QStringLiteral("  <共計") + QString::number(n) + QStringLiteral("項> "));
        receipt::RoundListEnd(out, total, KpOn("chkPrintOrderTotal"));
        return true;
    };

    return PortDocument(PortRuleOf(QStringLiteral("TM_LptKLIST")), pvLPTport, read, write);
}
