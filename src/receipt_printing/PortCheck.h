#pragma once
// The check written to a receipt-printer port: from the check's data (CheckReader) to the bytes of
// its head, item lines, complimentary section, totals and foot. The frame of the port documents
// writes what comes before (initialise, left alignment) and the end (spacing reset, feed, cut).
#include <QString>
#include <QStringList>
#include <QVariant>

#include "receipt_printing/CheckData.h"
#include "receipt_printing/EscPos.h"
#include "receipt_printing/OrderRecords.h"
#include "receipt_printing/PortText.h"

namespace receipt {

// What the check reads besides its data: switches are on when "Y".
struct PortCheckSettings {
    // the form's load values
    bool hideTimeMark = false;
    bool checkInvNo = false;
    bool printVIPName = false;
    bool printCheckSkip = false;
    bool printCheckEnterTime = false;
    QString taxCap;
    // store settings
    bool showWaiter = false;
    QString deductLabel;
    QString slipFooter;
    QString opDate;
    // HX6\KP, read at each call
    bool noSeqNo = false;
    bool printSalesTotal = false;
    bool noDiscountNote = false;
};

// The lines of an item at the printer's columns: its name followed by its figures (" x" & Qty,
// the market price before it), in 30 bytes and the amount column (the amount whole, right-aligned
// in 7 bytes). A text of 30 bytes or more prints its first 15 characters, and the rest, up to the
// 30th, on a second line. The name is cut, never a figure: a longer text loses the end of its
// name, a figure that does not fit the first line goes whole to the second, and a wide amount
// takes its room from the name.
PortLines PortCheckItemLines(const QString& name, const QString& figures, double amt, int columns);
// A complimentary line of 32 bytes and the column " 招待": a longer text prints its first 16
// characters, and the rest, up to the 31st, on a second line; the name is cut, never a figure
// (" x" & Qty & "(" & value & ")").
PortLines PortCheckTreatLines(const QString& name, const QString& figures, int columns);

class PortCheckWriter {
  public:
    // currentTable is the form's current table: the item lines start from it and leave it at the
    // table of the last item row.
    PortCheckWriter(EscPosWriter& out, const CheckReader& reader, const CheckData& data,
                    const PortCheckSettings& settings, const QString& checkNo, QVariant& currentTable)
        : m_out(out),
          m_reader(reader),
          m_data(data),
          m_set(settings),
          m_checkNo(checkNo),
          m_table(currentTable) {}

    // Head, item lines, complimentary section, totals and foot.
    void Write();

  private:
    void Head();
    void Items();
    void ItemLine(const QSqlRecord& row, const ItemColumns& col);
    void Treats();
    void Totals();
    void SideDishFoot();
    void RegularFoot();

    EscPosWriter& m_out;
    const CheckReader& m_reader;
    const CheckData& m_data;
    const PortCheckSettings& m_set;
    QString m_checkNo;
    QVariant& m_table;
    double m_deduction = 0;  // total of the printed deduction items (支出 aside)
};

}  // namespace receipt
