#pragma once
// Small pieces the order port documents (order slip, kitchen tickets, kitchen list, pack slip)
// share: the open head's statement, the plain number of a column, the 19-byte subtotal, the head
// and end of the kitchen list and the pack slip, and the item line of a kitchen item ticket.
#include <QSqlRecord>
#include <QString>

#include "base/FigureText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "receipt_printing/EscPos.h"
#include "receipt_printing/OrderRecords.h"

namespace receipt {

// The statement of an order's open head.
inline QString OpenHeadSQL(const QString& orderPID) {
    return QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERH") + QStringLiteral(" Where ") +
           basADODB::SameText(QStringLiteral("OrderPID"), basBase::QuotStr(orderPID)) +
           QStringLiteral("   AND OPDate Is Null");
}

// A numeric column as the slips print it: 2, 0.5, -1 (Null or no number: 0).
inline QString ColPlain(const QSqlRecord& row, const char* column) {
    return basBase::PlainNumber(ColNum(row, QString::fromLatin1(column)));
}

// "小計:" and the whole part of the total in the amount format and "元", right-aligned in 19
// bytes; a longer line is written whole.
inline QString SubtotalLine(double total) {
    return basBase::PadLeftNum(
        QStringLiteral("小計:") + basBase::FormatAmt(basBase::IntFloor(total)) + QStringLiteral("元"), 19);
}

// The subtotal in double size.
inline void SubtotalBlock(EscPosWriter& out, double total) {
    out.put(EscWord::DoubleSize);
    out.line(SubtotalLine(total));
    out.put(EscWord::NormalSize);
}

// The head of the kitchen list and the pack slip: in double size a blank line, the title and the
// order; the round's time, the column captions under a rule of 42; the item lines follow in
// double width at line spacing 85.
inline void RoundListHead(EscPosWriter& out, const QString& title, const QString& order,
                          const QString& orderTime, const QString& captions) {
    out.put(EscWord::DoubleSize);
    out.line(QStringLiteral(" "));
    out.emptyLine();
    out.line(QStringLiteral("  <") + title + QStringLiteral(">   "));
    out.emptyLine();
    out.line(order);
    out.put(EscWord::NormalSize);
    out.emptyLine();
    out.lineSpacing(85);
    out.line(QStringLiteral("點單時間:") + orderTime.left(5));
    out.lineSpacing(20);
    out.line(captions);
    out.rule(42);
    out.lineSpacing(85);
    out.put(EscWord::DoubleWidth);
}

// The end of the kitchen list and the pack slip before their last spacing: line spacing 70, the
// subtotal when it is asked for (chkPrintOrderTotal), an empty line.
inline void RoundListEnd(EscPosWriter& out, double total, bool withSubtotal) {
    out.lineSpacing(70);
    if (withSubtotal) SubtotalBlock(out, total);
    out.emptyLine();
}

// The item line of a kitchen item ticket: "[退] " & text & " " & Qty & "份!" for a returned item,
// else text & " x" & Qty (a Null Qty prints none). A line longer than 40 characters keeps its
// quantity: the item text is shortened until the line is 40 characters.
QString KitchenItemLine(const QString& itemText, const QVariant& qty);

}  // namespace receipt
