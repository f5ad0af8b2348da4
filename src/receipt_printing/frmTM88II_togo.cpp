// frmTM88II: the slips of take-away orders, each on a printer of its own: the number slip handed
// to a take-away guest (no database) and the pack slip of one ordering batch (the lines to pack,
// item and portion counts, the optional amount total and, for delivery areas, the customer).
// Their errors are recorded silently.
#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "platform/SettingsStore.h"
#include "receipt_printing/frmTM88II.h"

using basBase::PlainNumber;

// Prints the number slip for a take-away guest straight from its arguments, reading no database.
// The empty printer name is passed to FrameRun, as PrintPack also does. Positions are fixed page
// coordinates rather than offsets from m_load's margins, and the body always returns true.
bool frmTM88II::PrintToGo(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                          bool pvPreview) {
    return FrameRun(Rule(QStringLiteral("PrintToGo")), pvPreview, QString(), [&] {
        vsp->startDoc();
        vsp->setLayoutPair(110, 50);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setCurrentX(500);
        vsp->setCurrentY(300);
        vsp->setFontSize(12);
        RollLine(QStringLiteral("<號碼單>  點單時間:") + pvOrderTime);
        vsp->setCurrentY(vsp->currentY() + 50);
        vsp->setCurrentX(800);
        // A short rule from X 800 to X 2850, drawn 50 below the point where the time line left
        // off; the table name starts 100 further down.
        vsp->drawLine(vsp->currentX(), vsp->currentY(), 2850, vsp->currentY());
        vsp->setCurrentX(500);
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setFontBold(true);
        vsp->setFontSize(18);
        // Bold stays on from here to the end of the document, so the business-date line at 12
        // points also prints bold.
        RollLine(QStringLiteral("  ") + pvTblName);
        vsp->setCurrentX(500);
        vsp->setCurrentY(vsp->currentY() + 100);
        RollLine(QStringLiteral("  序號: ") + pvTblSeq.toString());
        vsp->setCurrentX(500);
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setFontSize(12);
        RollLine(QStringLiteral("  <") + fdHX6::settings().gsOPDate + QStringLiteral(">"));
        vsp->endDoc();
        return true;
    });
}

// What the pack slip on the print control prints of an ordering batch: the items to pack and
// their counts.
struct frmTM88II::RollPackData {
    // The header row of the order, as read by ReadRollPack; RollPackHead reads its CustTotal and
    // RollPackFoot reads its AreaNo.
    QSqlRecord head;
    // The ORDERI lines kept for packing, in ListNo order; ReadRollPack guarantees this holds at
    // least one line.
    std::vector<QSqlRecord> items;
    // These three totals start at zero and are filled only by RollPackRows, so RollPackFoot must
    // run after it.
    int itemCount = 0;
    double portions = 0, amount = 0;
};

// Prints the pack slip for one ordering batch, the table name plus sequence at one order time. The
// order key joins the name and sequence with "-" (e.g. "A12" and 3 give "A12-3"), while the
// heading shows "A12 - 3".
bool frmTM88II::PrintPack(const QString& pvTblName, const QVariant& pvTblSeq, const QString& pvOrderTime,
                          bool pvPreview) {
    return FrameRun(Rule(QStringLiteral("PrintPack")), pvPreview, QString(), [&] {
        const QString tblSeq = pvTblSeq.toString();
        std::optional<RollPackData> data =
            ReadRollPack(pvTblName + QStringLiteral("-") + tblSeq, pvOrderTime);
        // ReadRollPack runs before RollPackHead's startDoc. An unreadable order or an empty batch
        // therefore returns false without opening any document.
        if (!data) return false;
        RollPackHead(*data, pvTblName + QStringLiteral(" - ") + tblSeq, pvOrderTime);
        RollPackRows(*data);
        RollPackFoot(*data, pvTblName);
        vsp->endDoc();
        return true;
    });
}

// Reads the order header and the batch's lines. Lines with an OPDate set are left out, and only
// lines whose OrderTime matches the given time are kept.
std::optional<frmTM88II::RollPackData> frmTM88II::ReadRollPack(const QString& orderPID,
                                                               const QString& orderTime) {
    const std::optional<QSqlRecord> head = receipt::OpenOrderRow(orderPID);
    // Only a missing header shows a message. An empty batch is silent, as the note at the end of
    // this function says.
    if (!head) {
        CriticalBox(QStringLiteral("無法讀取點單資料"));
        return std::nullopt;
    }
    RollPackData data;
    data.head = *head;
    // a dine-in order packs only its take-away lines
    const bool takeAway =
        receipt::IsTakeAwayOrder(head->value(QStringLiteral("AreaNo")), head->value(QStringLiteral("TblNo")));
    // Each row is moved out of the temporary result that Rows returns, so kept rows are not
    // copied.
    for (QSqlRecord& row :
         Rows(QStringLiteral("SELECT * FROM ORDERI") + basADODB::IndexedBy(QStringLiteral("IX_ORDERI_2")) +
              QStringLiteral(" WHERE ") +
              basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), basBase::QuotStr(orderPID)) +
              QStringLiteral("   AND OPDate IS NULL") + QStringLiteral("   AND ") +
              basADODB::SameTextBeside(QStringLiteral("OrderTime"), basBase::QuotStr(orderTime)) +
              QStringLiteral(" ORDER BY ListNo")))
        if (takeAway || receipt::IsTakeAwayService(receipt::ColText(row, QStringLiteral("ServType"))))
            data.items.push_back(std::move(row));
    if (data.items.empty()) return std::nullopt;  // nothing to pack: no slip, no message
    return data;
}

// Opens the document and prints the slip title, the order, the time and guest count, and the
// column captions. The "<2700|>900" captions must match the row format used in RollPackRows.
void frmTM88II::RollPackHead(const RollPackData& data, const QString& order, const QString& orderTime) {
    vsp->startDoc();
    vsp->setLayoutPair(110, 50);
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setCurrentX(500);
    vsp->setFontSize(14);
    RollLine(QStringLiteral("  <打包單>   "));
    vsp->setCurrentX(m_load.fvLeftX + 200);
    vsp->setCurrentY(vsp->currentY() + 100);
    vsp->setFontBold(true);
    vsp->setFontSize(18);
    RollLine(order);
    vsp->setCurrentX(m_load.fvLeftX + 50);
    vsp->setCurrentY(vsp->currentY() + 100);
    vsp->setFontBold(false);
    vsp->setFontSize(12);
    // Only the first five characters of the order time are shown, e.g. "12:34:56" prints as
    // "12:34".
    RollLine(QStringLiteral("點單時間:") + orderTime.left(5) + QStringLiteral("     客數:") +
             receipt::ColText(data.head, QStringLiteral("CustTotal")));
    vsp->setCurrentY(vsp->currentY() + 50);
    RuleLine();
    // The wider second value of the layout pair, 70 instead of 50, holds for the captions and
    // every item row after them.
    vsp->setLayoutPair(110, 70);
    vsp->setTableBorderCode(platform::kBorderNone);
    RollCaptions(QStringLiteral("<2700|>900"), QStringLiteral("      品名|數量;"));
}

// Prints one row per kept line and accumulates the counts in data. For example, lines with Qty 2,
// 1 and a note line with Qty 1 give itemCount 3 and portions 3. Amt is added for every line, notes
// included.
void frmTM88II::RollPackRows(RollPackData& data) {
    // every line counts as an item; the portions leave out the notes (T1, TN)
    for (const QSqlRecord& row : data.items) {
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontSize(14);
        vsp->setFontBold(false);
        ++data.itemCount;
        const QString itemType = receipt::ColText(row, QStringLiteral("ItemType"));
        const double qty = receipt::ColNum(row, QStringLiteral("Qty"));
        if (receipt::AddsPortion(itemType, receipt::kPackPortions)) data.portions += qty;
        QString name = receipt::ItemLineName(row, receipt::kRollNames);
        const QString remark = receipt::ColText(row, QStringLiteral("Remark"));
        if (!remark.isEmpty()) name += QStringLiteral(" [") + remark + QStringLiteral("]");
        vsp->addTable(QStringLiteral("<2700|>900"), QString(),
                      Cell(name) + QStringLiteral("|") + PlainNumber(qty) + QStringLiteral(";"));
        basBase::AddAmt(data.amount, receipt::ColNum(row, QStringLiteral("Amt")));
    }
    RuleLine();
}

// Prints the optional amount total, the item and portion count line (e.g. " <共3項, 3份> "), and for
// delivery areas the customer block.
void frmTM88II::RollPackFoot(const RollPackData& data, const QString& pvTblName) {
    if (platform::SettingsStore::get(QStringLiteral("HX6"), QStringLiteral("KP"),
                                     QStringLiteral("chkPrintOrderTotal")) == QLatin1String("Y"))
        OrderTotalRow(data.amount);

    vsp->setFontSize(14);
    vsp->setFontBold(false);
    vsp->setCurrentY(vsp->currentY() + 150);
    RollLine(QStringLiteral(" <共") + QString::number(data.itemCount) + QStringLiteral("項, ") +
             PlainNumber(data.portions) + QStringLiteral("份> "));

    // the customer of a delivery
    QString packAddr;
    // The parameter counts as on only when it is readable and equals "Y" in either case.
    const bool withAddr = basADODB::getParamValue(QStringLiteral("PrintPackAddr"), packAddr) &&
                          packAddr.toUpper() == QLatin1String("Y");
    if (!withAddr || !receipt::IsDeliveryArea(data.head.value(QStringLiteral("AreaNo")))) return;
    QString name, phone, addr1, addr2;
    const std::vector<QSqlRecord> cust =
        Rows(QStringLiteral("SELECT Tel1, BillAddr1, BillAddr2 FROM CUST") + QStringLiteral(" WHERE ") +
             basADODB::SameTextInOneTable(QStringLiteral("CustName"), basBase::QuotStr(pvTblName)));
    // The customer is looked up by CustName equal to the table name, and only the first match is
    // used. With no match, the three lines still print with empty values.
    if (!cust.empty()) {
        name = pvTblName;
        phone = receipt::ColText(cust.front(), QStringLiteral("Tel1"));
        addr1 = receipt::ColText(cust.front(), QStringLiteral("BillAddr1"));
        addr2 = receipt::ColText(cust.front(), QStringLiteral("BillAddr2"));
    }
    RollLine(QStringLiteral("客戶：") + name);
    RollLine(QStringLiteral("電話：") + phone);
    RollLine(QStringLiteral("地址：") + addr1 + QStringLiteral(" ") + addr2);
    RollLine(QStringLiteral("."));
}
