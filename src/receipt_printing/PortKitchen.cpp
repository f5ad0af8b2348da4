/*
 * Builds the kitchen documents of an open order (OPDate Is Null) at a printer port: a station's
 * dish-out tickets and the order's kitchen list. The read functions pull ORDERI rows.
 * DrawStationNumber turns a station's round into a ticket number and title. The write functions
 * then put those rows onto an EscPosWriter through a fixed sequence of size, spacing and rule
 * changes. Station tickets name items in the framed form (kFramedNames), while the kitchen list
 * uses the roll form (kRollNames). Station tickets end with the steps the caller passes in; the
 * kitchen list ends through RoundListEnd.
 */
#include "receipt_printing/PortKitchen.h"

#include "base/Amounts.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/Ui.h"
#include "receipt_printing/PortOrder.h"
#include "receipt_printing/PortText.h"

using basADODB::SameText;
using basBase::QuotStr;

namespace receipt {
namespace {

// The name of an item as the station's tickets print it (an add-on with a blank behind its
// bracket), and its item text with the price caption.
QString TicketName(const QSqlRecord& row) {
    // The bare name, decorated by its ItemType; only StationItemCaption prints it.
    return DecorateName(ColText(row, QStringLiteral("ItemName")), ColText(row, QStringLiteral("ItemType")),
                        kFramedNames);
}
QString TicketText(const QSqlRecord& row) {
    // Both the list ticket and the item ticket print this text, so they show the same framed name
    // with its price caption.
    return ItemLineName(row, kFramedNames);
}

}  // namespace

PortLines KitchenItemLines(const QString& itemText, const QVariant& qty, int columns) {
    // one line of 20 characters filled to 40 bytes, or the lines of a longer text; 40 characters
    // at most
    static const PortItemRule rule{.firstChars = 20, .mostChars = 40, .fill = 40};
    // A Null Qty leaves qtyText empty, so the line ends in a bare " x" with no figure.
    const QString qtyText = qty.isNull() ? QString() : basBase::PlainNumber(basBase::ValOf(qty));
    // A negative quantity is a return. It is marked "[退] " and its figure, sign included, is
    // followed by "份!" instead of the " x" form.
    if (!qty.isNull() && basBase::ValOf(qty) < 0)
        return PortItemLines({QStringLiteral("[退] ") + itemText,
                              QStringLiteral(" ") + qtyText + QStringLiteral("份!"), QString()},
                             rule, columns);
    // The third part is empty because kitchen tickets carry no amount column.
    return PortItemLines({itemText, QStringLiteral(" x") + qtyText, QString()}, rule, columns);
}

QString StationItemCaption(const QSqlRecord& item, int count) {
    // For example, ListNo 3 among 5 items gives "項次[3/5]:" followed by the item's name.
    return QStringLiteral("項次[") + ColPlain(item, "ListNo") + QStringLiteral("/") + QString::number(count) +
           QStringLiteral("]:") + TicketName(item);
}

std::vector<QSqlRecord> ReadStationRound(const QString& orderPID, const QString& orderTime,
                                         const QString& kport) {
    QString sort;
    // Sorting by type needs both the parameter to be found and its value to be "Y" in any case; a
    // missing parameter falls back to list order.
    const bool byType =
        basADODB::getParamValue(QStringLiteral("KPSortByType"), sort) && sort.toUpper() == QLatin1String("Y");
    // The rows are the open order's items of this round (OrderTime) routed to this station
    // (KPort).
    return Rows(
        QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERI") +
        basADODB::IndexedBy(QStringLiteral("IX_ORDERI_2")) + QStringLiteral(" Where ") +
        basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), QuotStr(orderPID)) +
        QStringLiteral("   AND OPDate Is Null") + QStringLiteral("   AND ") +
        basADODB::SameTextBeside(QStringLiteral("OrderTime"), QuotStr(orderTime)) +
        QStringLiteral("   AND ") + basADODB::SameTextBeside(QStringLiteral("KPort"), QuotStr(kport)) +
        (byType ? QStringLiteral("   ORDER BY TypeNo, ") + basADODB::TextKey(QStringLiteral("ItemName")) + ' '
                : QStringLiteral("   ORDER BY ListNO")));
}

StationNumber DrawStationNumber(const QString& kport, const std::vector<QSqlRecord>& items) {
    // Callers must pass at least one row, since front() is read unguarded. Only the first row's
    // mark decides whether the whole round is a reprint.
    const QString mark = ColText(items.front(), QStringLiteral("KPMark")).trimmed();
    if (!mark.isEmpty()) return {basBase::FigureVal(mark), kport + QStringLiteral("補印單-") + mark};
    long number = 0;
    // The station and the store's gvNoBy setting together choose the counter that DrawNo advances.
    if (!basADODB::DrawNo(kport, fdHX6::settings().gvNoBy, number)) {
        // the service has reported its error; the tickets go out with number 0
        basBase::gvMsg = QStringLiteral("編號程序錯誤-") + QStringLiteral("KPort:") + kport +
                         QStringLiteral("/NoBy:") + fdHX6::settings().gvNoBy.toString();
        basBase::WriteLog(basBase::gvMsg);
        number = 0;
    }
    // The number is padded to four digits: 12 gives the title kport & "出菜單-0012", and a failed
    // draw gives "出菜單-0000".
    return {static_cast<qlonglong>(number),
            kport + QStringLiteral("出菜單-") + basBase::FormatNum(number, QStringLiteral("0000"))};
}

void WriteStationList(EscPosWriter& out, const StationTickets& tickets, const std::vector<QSqlRecord>& items,
                      const std::vector<EscStep>& end) {
    // Only the title line prints at double width; the table line that follows switches to double
    // size.
    out.put(EscWord::DoubleWidth);
    out.lineSpacing(70);
    out.put(LayText(QStringLiteral(" <<") + tickets.title + QStringLiteral(">>"), out.columns()));
    out.put(EscWord::DoubleSize);
    out.put(LayRuns(OrderIdRuns(QStringLiteral("桌次: ["), tickets.orderPID, QStringLiteral("]")),
                    out.columns()));
    out.put(EscWord::NormalSize);
    out.lineSpacing(70);
    out.put(LayText(QStringLiteral(" "), out.columns()));
    out.put(LayText(QStringLiteral("點單人員: ") + tickets.server, out.columns()));
    // Only the first five characters of the round time print, so "12:34:56" shows as "12:34".
    out.put(CaptionLines(QStringLiteral("點單時間: "), tickets.orderTime.left(5), out.columns()));
    out.lineSpacing(20);
    out.put(LayText(QString(15, QLatin1Char(' ')) + QStringLiteral("品名 x數量 "), out.columns()));
    out.rule(42);
    out.lineSpacing(80);
    // Item lines and their "  ->" notes print at double width, between two 42-wide rules, at
    // spacing 80.
    out.put(EscWord::DoubleWidth);
    for (const QSqlRecord& row : items) {
        out.put(CaptionLines(TicketText(row), QStringLiteral(" x") + ColPlain(row, "Qty"), out.columns()));
        const QString remark = ColText(row, QStringLiteral("Remark"));
        if (!remark.isEmpty()) out.put(LayText(QStringLiteral("  ->") + remark, out.columns()));
    }
    out.put(EscWord::NormalSize);
    out.rule(42);
    out.lineSpacing(20);
    // The count is the number of rows passed in, which is every printed item.
    out.put(CountLine(QStringLiteral("  <本次點單共"), static_cast<qsizetype>(items.size()),
                      QStringLiteral("項>"), out.columns()));
    out.lineSpacing(70);
    out.put(DateLine(tickets.opDate, out.columns()));
    out.put(end);
}

void WriteStationItem(EscPosWriter& out, const StationTickets& tickets, const QSqlRecord& item, int k,
                      const std::vector<EscStep>& end) {
    out.put(EscWord::DoubleSize);
    out.put(LayRuns(
        OrderIdRuns(QStringLiteral("     ["), ColText(item, QStringLiteral("OrderPID")), QStringLiteral("]")),
        out.columns()));
    out.put(EscWord::NormalSize);
    out.emptyLine();
    out.lineSpacing(70);
    // The print time is read from the clock while this line is laid out, so each item ticket of a
    // round can carry a different time.
    out.put(LayRuns(
        {TextRun(QStringLiteral(" 點單時間:")), FigureRun(ColText(item, QStringLiteral("OrderTime")).left(5)),
         TextRun(QString(10, QLatin1Char(' ')) + QStringLiteral("印單時間:")),
         FigureRun(platform::ui().now().toString(QStringLiteral("HH:mm:ss")))},
        out.columns()));
    out.put(LayText(QStringLiteral(" 出菜單號:") + tickets.title + QStringLiteral(" 第") +
                        QString::number(k) + QStringLiteral("項"),
                    out.columns()));
    out.rule(42);
    out.put(EscWord::DoubleSize);
    // The item lines print at double size; KitchenItemLines lays them out at out.columns().
    out.put(KitchenItemLines(TicketText(item), item.value(QStringLiteral("Qty")), out.columns()));
    const QString remark = ColText(item, QStringLiteral("Remark"));
    if (!remark.isEmpty())
        out.put(LayText(QStringLiteral(" <") + remark + QStringLiteral(">"), out.columns()));
    out.put(EscWord::NormalSize);
    out.rule(42);
    out.put(DateLine(tickets.opDate, out.columns()));
    out.put(end);
}

std::optional<std::vector<QSqlRecord>> ReadKitchenList(const QString& orderPID, const QString& orderTime) {
    // With no open head, PortOrderHead has already shown its message box, and no items are read.
    if (!PortOrderHead(OpenHeadSQL(orderPID))) return std::nullopt;
    // An empty orderTime lists every open item of the order by FileDate and ListNo. Otherwise only
    // that round's items print: RefKPType starting with "K" or equal to "AK", and KPort other than
    // "補單".
    std::vector<QSqlRecord> items = Rows(
        QStringLiteral(" SELECT *") + QStringLiteral(" From ORDERI") +
        basADODB::IndexedBy(QStringLiteral("IX_ORDERI_2")) + QStringLiteral(" Where OPDate Is Null") +
        QStringLiteral("   AND ") +
        basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), QuotStr(orderPID)) +
        (orderTime.isEmpty() ? QStringLiteral("   ORDER BY FileDate, ListNo ")
                             : QStringLiteral("   AND ( ") +
                                   SameText(QStringLiteral("Left(RefKPType, 1)"), QStringLiteral("'K'")) +
                                   QStringLiteral("     OR ") +
                                   SameText(QStringLiteral("RefKPType"), QStringLiteral("'AK'")) +
                                   QStringLiteral(" ) ") + QStringLiteral("   AND ") +
                                   basADODB::OtherText(QStringLiteral("KPort"), QStringLiteral("'補單'")) +
                                   QStringLiteral(" ") + QStringLiteral("   AND ") +
                                   basADODB::SameTextBeside(QStringLiteral("OrderTime"), QuotStr(orderTime)) +
                                   QStringLiteral("   ORDER BY ListNO")));
    // Returning nullopt for an empty item set keeps a head-only list from printing.
    if (items.empty()) return std::nullopt;
    return items;
}

void WriteKitchenList(EscPosWriter& out, const QString& orderPID, const QString& orderTime,
                      const std::vector<QSqlRecord>& items, bool withSubtotal) {
    RoundListHead(out, QStringLiteral("菜口單"), orderPID, orderTime,
                  QString(13, QLatin1Char(' ')) + QStringLiteral("品名 X 數量 "));
    int n = 0;
    double total = 0;
    // n counts every row and so ends equal to items.size(). total sums each row's Amt for
    // RoundListEnd.
    for (const QSqlRecord& row : items) {
        out.put(CaptionLines(ItemLineName(row, kRollNames), QStringLiteral(" X ") + ColPlain(row, "Qty"),
                             out.columns()));
        const QString remark = ColText(row, QStringLiteral("Remark"));
        if (!remark.isEmpty()) out.put(LayText(QStringLiteral(" >") + remark, out.columns()));
        ++n;
        basBase::AddAmt(total, ColNum(row, QStringLiteral("Amt")));
    }
    out.put(EscWord::NormalSize);
    out.lineSpacing(20);
    out.rule(42);
    out.put(CountLine(QStringLiteral("  <共計"), n, QStringLiteral("項> "), out.columns()));
    // The total reaches RoundListEnd in every case; withSubtotal decides whether it is printed.
    RoundListEnd(out, total, withSubtotal);
}

}  // namespace receipt
