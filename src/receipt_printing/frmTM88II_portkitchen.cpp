// frmTM88II: the kitchen documents written to a receipt-printer port: the dish-out tickets of one
// station for one round (a list ticket and one ticket per item, numbered per station) and the
// kitchen list of an order.
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/StatusPanel.h"
#include "receipt_printing/PortKitchen.h"
#include "receipt_printing/PortOrder.h"
#include "receipt_printing/PortText.h"
#include "receipt_printing/frmTM88II.h"

using basBase::gvMsg;
using receipt::EscPosWriter;

// The read step fetches only the order head. The items are read in the write step, after the
// printer reset that this rule places after reading. A missing head ends the document before any
// item is read or any number is drawn.
bool frmTM88II::TM_LPTKPort(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvKPort,
                            const QString& pvLPTport, const QVariant& pvPrintList,
                            const QVariant& pvPrintItem) {
    std::optional<QSqlRecord> head;
    const auto read = [&] {
        head = receipt::PortOrderHead(receipt::OpenHeadSQL(pvOrderPID));
        return head.has_value();
    };

    const auto write = [&](EscPosWriter& out) {
        // fetched once, walked for the list ticket and again for the item tickets
        const std::vector<QSqlRecord> items = receipt::ReadStationRound(pvOrderPID, pvOrderTime, pvKPort);
        if (items.empty()) return true;  // nothing of this round for the station: no number drawn
        // The drawn number is kept in KPortSlipNo and also becomes the slip title.
        const receipt::StationNumber number = receipt::DrawStationNumber(pvKPort, items);
        KPortSlipNo = number.slipNo;
        m_obj.fvSlipTitle = number.title;
        const receipt::StationTickets tickets{pvOrderPID, pvOrderTime,
                                              receipt::ColText(*head, QStringLiteral("ServID")), number.title,
                                              fdHX6::settings().gsOPDate};
        // The list ticket and the item tickets each print only when their flag is "Y". With
        // neither flag "Y", nothing but the opening reset is written, yet a station number has
        // already been drawn.
        if (pvPrintList.toString() == QLatin1String("Y"))
            receipt::WriteStationList(out, tickets, items, PortRuleOf(QStringLiteral("TM_LPTKPort")).end);
        if (pvPrintItem.toString() == QLatin1String("Y")) StationItemTickets(tickets, items, out);
        return true;
    };

    return PortDocument(PortRuleOf(QStringLiteral("TM_LPTKPort")), pvLPTport, read, write);
}

// Item tickets are numbered 1 to n in the order of items. After each ticket, the item's caption
// goes to the status panel, or an error message is shown and logged, and the loop carries on with
// the next item.
void frmTM88II::StationItemTickets(const receipt::StationTickets& tickets,
                                   const std::vector<QSqlRecord>& items, EscPosWriter& port) {
    const int n = static_cast<int>(items.size());
    for (int k = 1; k <= n; ++k) {
        const QSqlRecord& row = items[static_cast<size_t>(k - 1)];
        const bool ok = TM_LPTKPortItem(tickets, row, k, port);
        const QString item = receipt::StationItemCaption(row, n);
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

// Writes one item ticket to the port already open for the round, under its own GuardLocal and the
// item rule's report setting. It returns false when the guarded write does not finish.
bool frmTM88II::TM_LPTKPortItem(const receipt::StationTickets& tickets, const QSqlRecord& item, int k,
                                EscPosWriter& port) {
    const PortRule& rule = PortRuleOf(QStringLiteral("TM_LPTKPortItem"));
    bool result = false;
    basADODB::GuardLocal(
        QString::fromLatin1(rule.logName),
        [&] {
            receipt::WriteStationItem(port, tickets, item, k, rule.end);
            result = true;
        },
        rule.report);
    return result;
}

// Kitchen list of one batch. An empty optional from ReadKitchenList ends the document before
// anything is written.
bool frmTM88II::TM_LptKLIST(const QString& pvOrderPID, const QString& pvOrderTime, const QString& pvLPTport) {
    std::optional<std::vector<QSqlRecord>> items;
    return PortDocument(
        PortRuleOf(QStringLiteral("TM_LptKLIST")), pvLPTport,
        [&] {
            items = receipt::ReadKitchenList(pvOrderPID, pvOrderTime);
            return items.has_value();
        },
        [&](EscPosWriter& out) {
            receipt::WriteKitchenList(out, pvOrderPID, pvOrderTime, *items, KpOn("chkPrintOrderTotal"));
            return true;
        });
}
