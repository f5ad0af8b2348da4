#pragma once
// The kitchen documents written to a receipt-printer port: the dish-out tickets of one station for
// one round (a list ticket and one ticket per item, numbered per station) and the kitchen list of
// an order. Each has its data read first; the station's round and its number are read once the
// port is open. The frame of the port documents writes the opening, and the end where it ends
// the document.
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "receipt_printing/PortText.h"

namespace receipt {

// ---- dish-out tickets of a station

// The items of one station in one round of an open order: by type and name when the store's
// parameter KPSortByType is "Y" in any letter case, else in list order.
std::vector<QSqlRecord> ReadStationRound(const QString& orderPID, const QString& orderTime,
                                         const QString& kport);

// The number of a station's tickets and their title: a round whose first row carries a mark is a
// reprint of that mark ("補印單-" and the mark); any other draws the station's next number
// ("出菜單-0012"), a failing service leaving gvMsg in the LOG file and the number 0.
struct StationNumber {
    QVariant slipNo;
    QString title;
};
StationNumber DrawStationNumber(const QString& kport, const std::vector<QSqlRecord>& items);

// What the station's tickets print.
struct StationTickets {
    QString orderPID;
    QString orderTime;
    QString server;  // the head's ServID
    QString title;
    QString opDate;
};
// The list ticket: the title, the table, the server and time, every item with its note, the count
// of items and the ticket's end.
void WriteStationList(EscPosWriter& out, const StationTickets& tickets, const std::vector<QSqlRecord>& items,
                      const std::vector<EscStep>& end);
// The ticket of the k-th item, stamped with the clock's time as its lines reach it, and its end.
void WriteStationItem(EscPosWriter& out, const StationTickets& tickets, const QSqlRecord& item, int k,
                      const std::vector<EscStep>& end);
// The item lines of an item ticket at the printer's columns: "[退] " & text, a blank, Qty and "份!"
// for a returned item, else text, " x" and Qty (a Null Qty prints none). A text of up to 20
// characters that fits one line is filled with blanks to 40 bytes; a longer one goes on to the
// next lines. At most 40 characters are printed: the item text loses its end, never the quantity.
PortLines KitchenItemLines(const QString& itemText, const QVariant& qty, int columns);
// The status caption of an item ticket: "項次[" ListNo "/" count "]:" and the item's name.
QString StationItemCaption(const QSqlRecord& item, int count);

// ---- kitchen list

// The open head (none: its box) and the items of a round that go to the kitchen (a kitchen
// type, not 補單), or every item of the order without a round; none without a head or items.
std::optional<std::vector<QSqlRecord>> ReadKitchenList(const QString& orderPID, const QString& orderTime);
// Head, item lines, the count and the subtotal where asked for.
void WriteKitchenList(EscPosWriter& out, const QString& orderPID, const QString& orderTime,
                      const std::vector<QSqlRecord>& items, bool withSubtotal);

}  // namespace receipt
