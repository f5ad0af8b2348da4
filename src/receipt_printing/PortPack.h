#pragma once
// The pack slip (打包單) of one ordering round written to a receipt-printer port: the round's items
// of a take-away order, or the take-away items of a dine-in table, with a quantity summary, the
// subtotal and, for a delivery area, the customer's block. The reader gives the slip's data and
// the look-ups the writer makes on its way (the sums per kitchen type, the customer), so that
// they run where the slip reaches them.
#include <QSqlRecord>
#include <QString>
#include <optional>
#include <vector>

#include "receipt_printing/EscPos.h"

namespace receipt {

struct PortPackData {
    bool takeAway = false;  // area 90 or above, or table 0: every item of the round
    bool delivery = false;  // area above 91: the customer's block where the store asks for it
    std::vector<QSqlRecord> items;
};

// The customer's block of a delivery: the customer known to CUST by the table's name, or empty
// lines of an address to fill in by hand.
struct PackCustomer {
    QString name, tel, addr1, addr2;
};

class PortPackReader {
  public:
    // The slip of order tblName & "-" & tblSeq, round orderTime.
    PortPackReader(const QString& tblName, const QString& tblSeq, const QString& orderTime)
        : m_tblName(tblName), m_orderPID(tblName + QStringLiteral("-") + tblSeq), m_orderTime(orderTime) {}

    // The open head (none: its box; a Null area or table is the run-time error Invalid use of
    // Null) and the items to pack; none without a head or items.
    std::optional<PortPackData> Read() const;
    // The quantities of the items to pack per kitchen type (RefKPTYPE, SumQty).
    std::vector<QSqlRecord> KitchenTypeSums(const PortPackData& data) const;
    // The name of a kitchen type: its description in xxCODE, or the code and "部門".
    QString KitchenTypeName(const QString& code) const;
    // The customer's block: for a delivery whose store parameter PrintPackAddr is "Y" in any letter
    // case; none otherwise (the parameter is read for every slip).
    std::optional<PackCustomer> Customer(const PortPackData& data) const;

  private:
    // From ORDERI and the conditions of the round's items to pack.
    QString roundCondition(const PortPackData& data) const;

    QString m_tblName, m_orderPID, m_orderTime;
};

// What the slip prints besides its data.
struct PortPackSettings {
    QString orderTime;
    QString order;                  // tblName & " - " & tblSeq
    bool sumByKitchenType = false;  // fvPackSumKPTYPE
    bool printOrderTotal = false;   // HX6\KP chkPrintOrderTotal
};

class PortPackWriter {
  public:
    PortPackWriter(EscPosWriter& out, const PortPackReader& reader, const PortPackData& data,
                   const PortPackSettings& settings)
        : m_out(out), m_reader(reader), m_data(data), m_set(settings) {}

    // Head, item lines, summary, subtotal and the customer's block.
    void Write();

  private:
    void Items();
    void Summary();
    void CustomerBlock();

    EscPosWriter& m_out;
    const PortPackReader& m_reader;
    const PortPackData& m_data;
    const PortPackSettings& m_set;
    double m_lines = 0, m_portions = 0, m_total = 0;
};

}  // namespace receipt
