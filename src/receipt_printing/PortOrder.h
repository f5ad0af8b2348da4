#pragma once
// The order slip written to a receipt-printer port: its data (the order head, the joined tables
// and the item rows of a round, of every round, or of a closed order of a business date) and the
// bytes of its head, item lines, totals and foot. The frame of the port documents writes the
// opening and the end; the form draws the slip's number between the reading and the writing.
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

#include "receipt_printing/EscPos.h"

namespace receipt {

// The open order head of a port document by its statement; none: gvMsg "無法讀取點單資料" in the
// critical box.
std::optional<QSqlRecord> PortOrderHead(const QString& sql);

// Which slip: the round (orderTime) of an open order, every round of it (everyRound, or no
// time), or, with a business date, the closed order of that date.
struct PortOrderQuery {
    QString orderPID;
    QString orderTime;
    QVariant orderDate;  // Null or "": the open order
    bool everyRound = false;

    bool closed() const { return !orderDate.isNull() && !orderDate.toString().isEmpty(); }
};

struct PortOrderData {
    QSqlRecord head;
    QString joined;  // the joined-table line, "" for none
    std::vector<QSqlRecord> items;
};

// The head (none: its box), the joined tables and the item rows but the hidden ones (ending
// ".."); none without a head or without items.
std::optional<PortOrderData> ReadPortOrder(const PortOrderQuery& query);

// What the slip prints besides its data.
struct PortOrderSettings {
    QString orderTime;             // the caller's round; "" for a reprint
    bool everyRound = false;       // fvPrintOrderListAll: the round separator, the service charge
    bool takeOutNS = false;        // fvTakeOutNS: take-away items free of service charge
    bool hideAmt = false;          // gvHideOrderAmt
    bool noSeqNo = false;          // HX6\KP chkNoSeqNo
    bool printOrderTotal = false;  // HX6\KP chkPrintOrderTotal
    QString slipFooter;
};

class PortOrderWriter {
  public:
    PortOrderWriter(EscPosWriter& out, const PortOrderData& data, const PortOrderSettings& settings)
        : m_out(out), m_data(data), m_set(settings) {}

    // Head, item lines, totals and foot.
    void Write();

  private:
    void Head();
    void Items();
    void Totals();

    EscPosWriter& m_out;
    const PortOrderData& m_data;
    const PortOrderSettings& m_set;
    double m_total = 0;   // the listed items' amounts
    double m_exempt = 0;  // the part of them free of service charge
};

}  // namespace receipt
