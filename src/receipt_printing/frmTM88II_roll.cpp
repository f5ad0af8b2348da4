// frmTM88II: the documents on a continuous roll, with no frame and no page breaks of their own:
// the roll order slip (one batch or every batch of an open order, with amounts, joined tables and
// the optional order total) and the reprint of an order of a given date, open or closed.
#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "platform/SettingsStore.h"
#include "receipt_printing/SlipLayout.h"
#include "receipt_printing/frmTM88II.h"

using basBase::PlainNumber;

namespace {

// A date argument as the job name shows it: a text as given, a date as "YYYY/MM/DD".
QString DateArgText(const QVariant& v) {
    // Tests the variant's stored type, not its content: a date held as text is passed on exactly
    // as given.
    if (v.metaType().id() == QMetaType::QString) return v.toString();
    return basBase::DateText(v);
}

}  // namespace

// ---- shared by the roll documents

void frmTM88II::RuleLine() {
    // Draws a rule at the current Y across the line width, starting at fvLeftX. It does not move
    // Y, so callers step Y themselves.
    vsp->drawLine(m_load.fvLeftX, vsp->currentY(), m_load.fvLeftX + m_load.fvLineWidth, vsp->currentY());
}

void frmTM88II::RollLine(const QString& text) {
    // Writes the text as a paragraph whose right limit is fvLeftX + fvLineWidth.
    receipt::SpanParagraph(*vsp, text, m_load.fvLeftX + m_load.fvLineWidth);
}

// The captions are written in the current font, which callers may have set bold. Bold is then
// cleared, a rule is drawn under the captions and Y moves down 100.
void frmTM88II::RollCaptions(const QString& format, const QString& captions) {
    vsp->addTable(format, QString(), captions);
    vsp->setFontBold(false);
    RuleLine();
    vsp->setCurrentY(vsp->currentY() + 100);
}

// With amounts hidden, the row has two cells: the name, with [招待] appended for a treat, and the
// quantity. Otherwise it has three: name, quantity, and the amount, or 招待 in place of the amount
// for a treat.
QString frmTM88II::RollRowText(const QString& name, double qty, double amt, bool treat, bool hideAmt) const {
    if (hideAmt)
        return Cell(name) + (treat ? QStringLiteral("[招待]") : QString()) + QStringLiteral("|") +
               PlainNumber(qty) + QStringLiteral(";");
    return Cell(name) + QStringLiteral("|") + PlainNumber(qty) + QStringLiteral("|") +
           (treat ? QStringLiteral("招待") : PlainNumber(amt)) + QStringLiteral(";");
}

// The row format is first fitted to the body by figureRoom, and the body is then added with that
// fitted format.
void frmTM88II::RollItemRow(const QString& format, const QString& body) {
    vsp->addTable(vsp->figureRoom(format, body, {0}), QString(), body);
}

// Moves down 50 and draws a rule above the captions. With amounts hidden, the captions use their
// own two-column format <2650|>900; amtFormat is used only when amounts show.
void frmTM88II::RollAmountCaptions(bool hideAmt, const QString& amtFormat) {
    vsp->setCurrentY(vsp->currentY() + 50);
    RuleLine();
    vsp->setFontBold(false);
    vsp->setTableBorderCode(platform::kBorderNone);
    if (hideAmt)
        RollCaptions(QStringLiteral("<2650|>900"), QStringLiteral("      品名|數量;"));
    else
        RollCaptions(amtFormat, QStringLiteral("      品名|數量|金額;"));
}

// The font is left at 14-point bold, so the optional table line that RollOrderFoot writes next
// comes out in that font.
void frmTM88II::OrderTotalRow(double total) {
    vsp->setCurrentY(vsp->currentY() + 100);
    vsp->setFontSize(14);
    vsp->setFontBold(true);
    vsp->setTableBorderCode(platform::kBorderNone);
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    // the amount column holds 99,999,999元 at 14 points bold whole, also with the pack slip's
    // cell padding of 70
    vsp->addTable(QStringLiteral(">1580|<1820;"), QString(),
                  QStringLiteral("點單金額:|") + basBase::FormatAmt(total) + QStringLiteral("元;"),
                  platform::TableAppend::ContinueLast);
}

// ---- roll order slip

// What the roll order slip prints of an open order.
struct frmTM88II::RollOrderData {
    QString tblName, custTotal;
    // Filled by receipt::ReadJoinedTables; the head tests it for emptiness before writing the
    // line.
    QString joined;  // the joined-table line, "" for none
    QString oper;    // who ordered the first item
    std::vector<QSqlRecord> items;
};

// There are three title cases. An empty pvOrderTime is the detail reprint: it is titled with the
// order id, never numbered, and it also overwrites fvOrderSlipTitle. A copy reuses the kept title.
// Anything else draws a new number. The empty-time test comes first, so a copy flag is ignored on
// a reprint.
bool frmTM88II::PrintOrderS1(const QString& pvOrderPID, const QString& pvOrderTime, bool pvPreview,
                             const std::optional<QString>& pvCopy) {
    return FrameRun(Rule(QStringLiteral("PrintOrderS1")), pvPreview, QString(), [&] {
        const std::optional<RollOrderData> data = ReadRollOrder(pvOrderPID, pvOrderTime);
        if (!data) return false;

        if (pvOrderTime.isEmpty()) {  // the detail reprint: no number
            m_obj.fvSlipTitle = pvOrderPID + QStringLiteral(" 補印明細");
            fvOrderSlipTitle = m_obj.fvSlipTitle;
        } else if (pvCopy && *pvCopy == QLatin1String("Y")) {
            m_obj.fvSlipTitle = fvOrderSlipTitle;
        } else {
            NumberOrderSlip();
        }

        const bool hideAmt = fdHX6::IsOn(fdHX6::settings().gvHideOrderAmt);
        RollOrderHead(*data, pvOrderPID, pvOrderTime, hideAmt);
        // RollOrderRows sums total over the printed rows and returns their count, and both go to
        // the foot.
        double total = 0;
        const int lines = RollOrderRows(*data, pvOrderTime, hideAmt, total);
        RollOrderFoot(pvOrderPID, lines, total);
        return true;
    });
}

std::optional<frmTM88II::RollOrderData> frmTM88II::ReadRollOrder(const QString& pvOrderPID,
                                                                 const QString& pvOrderTime) {
    const std::optional<QSqlRecord> head = receipt::OpenOrderRow(pvOrderPID);
    // A missing head shows a box and yields no data, so PrintOrderS1 stops before any title is set
    // or number drawn.
    if (!head) {
        CriticalBox(QStringLiteral("無法讀取點單資料"));
        return std::nullopt;
    }
    RollOrderData data;
    data.tblName = receipt::ColText(*head, QStringLiteral("TblName"));
    data.custTotal = receipt::ColText(*head, QStringLiteral("CustTotal"));
    // joined tables: the head order lists its open members
    data.joined = receipt::ReadJoinedTables(
        *head, basADODB::IndexedBy(QStringLiteral("IX_ORDERH_2")) + QStringLiteral(" WHERE OPDate IS NULL"),
        receipt::kRollJoinedTables);

    // Every batch is listed for the detail reprint (empty time) or when PrintOrderListAll is Y,
    // ordered by FileDate and then ListNo. Otherwise only the caller's batch is listed, ordered by
    // ListNo.
    const bool everyBatch = pvOrderTime.isEmpty() || m_load.fvPrintOrderListAll == QLatin1String("Y");
    data.items =
        Rows(QStringLiteral("SELECT * FROM ORDERI") + basADODB::IndexedBy(QStringLiteral("IX_ORDERI_2")) +
             QStringLiteral(" WHERE OPDate IS NULL") + QStringLiteral("   AND ") +
             basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), basBase::QuotStr(pvOrderPID)) +
             (everyBatch
                  ? QStringLiteral(" ORDER BY FileDate, ListNo")
                  : QStringLiteral("   AND ") +
                        basADODB::SameTextBeside(QStringLiteral("OrderTime"), basBase::QuotStr(pvOrderTime)) +
                        QStringLiteral(" ORDER BY ListNO")));
    if (data.items.empty()) {
        CriticalBox(QStringLiteral("無法讀取點單明細資料"));
        return std::nullopt;
    }
    // The operator shown is the OrderUserID of the first row in the chosen order; when every batch
    // is listed, that need not be the caller's batch.
    data.oper = receipt::ColText(data.items.front(), QStringLiteral("OrderUserID"));
    return data;
}

// Calls startDoc, so it must run before RollOrderRows and RollOrderFoot, which calls endDoc.
void frmTM88II::RollOrderHead(const RollOrderData& data, const QString& pvOrderPID,
                              const QString& pvOrderTime, bool hideAmt) {
    // With chkNoSeqNo on, the head shows the table name instead of the order id and leaves out the
    // slip title and the ordering time.
    const bool noSeqNo = KpOn("chkNoSeqNo");
    vsp->startDoc();
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setCurrentY(m_load.fvTopY + 100);
    vsp->setCurrentX(m_load.fvLeftX + 500);
    vsp->setFontName(QStringLiteral("細明體"));
    vsp->setFontSize(15);
    vsp->setFontBold(true);
    RollLine(noSeqNo ? QStringLiteral("桌名: ") + data.tblName : QStringLiteral("桌次: ") + pvOrderPID);
    vsp->setLayoutPair(110, 50);
    if (!data.joined.isEmpty()) {
        vsp->setFontSize(13);
        vsp->setCurrentY(vsp->currentY() + 30);
        RollLine(QStringLiteral("   ") + data.joined);
    }
    vsp->setFontSize(12);
    vsp->setCurrentY(vsp->currentY() + 90);
    // Only the first five characters of the time are shown, so a time text "12:34:56" prints as
    // "12:34". The reprint with no time shows "  -  ".
    const QString batch = pvOrderTime.isEmpty() ? QStringLiteral("  -  ") : pvOrderTime.left(5);
    if (!noSeqNo) {
        RollLine(m_obj.fvSlipTitle.toString() + QStringLiteral("     客數:") + data.custTotal);
        RollLine(QStringLiteral("點單時間:") + batch + QStringLiteral("   人員:") +
                 basBase::PadRightB(data.oper, 6));
    } else {
        RollLine(QStringLiteral(" 客 數: ") + data.custTotal);
        RollLine(QStringLiteral(" 人 員: ") + basBase::PadRightB(data.oper, 6));
    }
    RollAmountCaptions(hideAmt, QStringLiteral("<2300|^650|>650"));
}

// Returns the number of item rows printed. Rows whose name ends in "-." are skipped entirely. A
// row named "------" draws a separator instead of an item and counts in neither lines nor total.
int frmTM88II::RollOrderRows(const RollOrderData& data, const QString& pvOrderTime, bool hideAmt,
                             double& total) {
    int lines = 0;
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setFontSize(13);
    vsp->setFontBold(false);
    // the amount column holds -99999999 at 13 points whole (with the cell padding of 50 a side)
    const QString rowFormat = hideAmt ? QStringLiteral("2650|>900") : QStringLiteral("1980|>400|>1270");
    // Set only when every batch is listed. It is cleared at the first row of the caller's batch,
    // so the double rule is drawn at most once.
    bool markCallersBatch = m_load.fvPrintOrderListAll == QLatin1String("Y");
    for (const QSqlRecord& row : data.items) {
        const QString itemName = receipt::ColText(row, QStringLiteral("ItemName"));
        if (itemName.endsWith(QLatin1String("-."))) continue;
        if (itemName == QLatin1String("------")) {
            vsp->setCurrentY(vsp->currentY() + 100);
            // The separator runs from the left margin to x 3000, not across the line width.
            vsp->drawLine(vsp->marginLeft(), vsp->currentY(), 3000, vsp->currentY());
            vsp->setCurrentY(vsp->currentY() + 200);
            continue;
        }
        const double qty = receipt::ColNum(row, QStringLiteral("Qty"));
        const double amt = receipt::ColNum(row, QStringLiteral("Amt"));
        const QString remark = receipt::ColText(row, QStringLiteral("Remark"));
        ++lines;
        const bool treat = receipt::IsTreatByMark(receipt::ColText(row, QStringLiteral("DelMark")), amt);
        const QString text =
            RollRowText(receipt::ItemLineName(row, receipt::kRollNames), qty, amt, treat, hideAmt);
        // the caller's batch in a list of every batch follows a double rule, unless it comes first
        if (markCallersBatch && receipt::ColText(row, QStringLiteral("OrderTime")) == pvOrderTime) {
            // lines has already been counted for this row, so lines > 1 means at least one printed
            // item comes before it.
            if (lines > 1) {
                RuleLine();
                vsp->setCurrentY(vsp->currentY() + 30);
                RuleLine();
                vsp->setCurrentY(vsp->currentY() + 100);
            }
            markCallersBatch = false;
        }
        RollItemRow(rowFormat, text);
        if (!remark.isEmpty())
            vsp->addTable(QStringLiteral("<3680;"), QString(),
                          QStringLiteral(" -> ") + Cell(remark) + QStringLiteral(";"));
        // The total adds IntFloor of each amount, treat rows included, while the row itself shows
        // the amount as read.
        basBase::AddAmt(total, basBase::IntFloor(amt));
    }
    return lines;
}

// Writes a rule, the item count (five items give " <共5項> "), the optional order total, the
// optional table repeat, the footer text and the business date, and then ends the document.
void frmTM88II::RollOrderFoot(const QString& pvOrderPID, int lines, double total) {
    RuleLine();
    vsp->setFontSize(12);
    vsp->setFontBold(false);
    vsp->setCurrentY(vsp->currentY() + 50);
    RollLine(QStringLiteral(" <共") + QString::number(lines) + QStringLiteral("項> "));
    if (KpOn("chkPrintOrderTotal")) OrderTotalRow(total);
    if (KpOn("chkPrintTableAgain")) {
        vsp->setCurrentY(vsp->currentY() + 50);
        RollLine(QStringLiteral(" [桌次:") + pvOrderPID + QStringLiteral("]"));
    }
    vsp->setFontBold(true);
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setFontSize(10);
    vsp->setCurrentY(vsp->currentY() + 100);
    vsp->setCurrentX(m_load.fvLeftX + 50);
    RollLine(fdHX6::settings().gsSlipFooter);
    vsp->setFontBold(false);
    RollLine(QStringLiteral("[") + fdHX6::settings().gsOPDate + QStringLiteral("] "));
    vsp->endDoc();
    // Set after endDoc, so it applies to what vsp draws next, not to this slip.
    vsp->setTableBorderCode(platform::kBorderBox);
}

// ---- reprint of an order of a given date

// The head and the item rows of an order of a given date: each line ("N") or the groups of
// equal items with their quantities and amounts summed.
struct frmTM88II::ReprintData {
    QSqlRecord head;
    std::vector<QSqlRecord> items;
    // True for the line listing ("N"); ReadReprint and ReprintRows both branch on it.
    bool lineListing = false;
};

// Never previewed, since false is passed to FrameRun. pvItemSum "N" lists each line; a missing
// argument or any other value groups equal items. Both modes share the title of order id plus
// 點單彙總.
bool frmTM88II::RePrintOrder(const QString& pvOrderPID, const QVariant& pvOrderDate,
                             const std::optional<QString>& pvItemSum) {
    return FrameRun(Rule(QStringLiteral("RePrintOrder")), false, QString(), [&] {
        const QString mode = pvItemSum ? *pvItemSum : QStringLiteral("Y");
        const std::optional<ReprintData> data =
            ReadReprint(pvOrderPID, pvOrderDate, mode == QLatin1String("N"));
        if (!data) return false;
        m_obj.fvSlipTitle = pvOrderPID + QStringLiteral(" 點單彙總");
        const bool hideAmt = fdHX6::IsOn(fdHX6::settings().gvHideOrderAmt);
        ReprintHead(*data, pvOrderPID, pvOrderDate, hideAmt);
        ReprintRows(*data, hideAmt);

        // foot
        RuleLine();
        vsp->setFontSize(12);
        vsp->setFontBold(true);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontSize(10);
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setCurrentX(m_load.fvLeftX + 50);
        // Unlike the roll order slip's foot, this one writes no item count, total or business
        // date.
        RollLine(fdHX6::settings().gsSlipFooter);
        vsp->setFontBold(false);
        vsp->endDoc();
        vsp->setTableBorderCode(platform::kBorderBox);
        return true;
    });
}

// One WHERE text on OrderDate and OrderPID filters both ORDERH and ORDERI.
std::optional<frmTM88II::ReprintData> frmTM88II::ReadReprint(const QString& pvOrderPID,
                                                             const QVariant& pvOrderDate, bool lineListing) {
    // open or closed: no test of the business day
    const QString where = QStringLiteral(" WHERE ") +
                          basADODB::SameDate(QStringLiteral("OrderDate"),
                                             basBase::QuotDate(pvOrderDate, basADODB::gCNT.Dialect())) +
                          QStringLiteral("   AND ") +
                          basADODB::SameText(QStringLiteral("OrderPID"), basBase::QuotStr(pvOrderPID));
    const std::vector<QSqlRecord> heads = Rows(QStringLiteral("SELECT * FROM ORDERH") +
                                               basADODB::IndexedBy(QStringLiteral("IX_ORDERH_1")) + where);
    const QString items = QStringLiteral(" FROM ORDERI") + basADODB::IndexedBy(QStringLiteral("IX_ORDERI_3"));
    if (heads.empty()) {
        CriticalBox(QStringLiteral("無法讀取點單資料"));
        return std::nullopt;
    }
    // When several heads match, only the first one is used.
    ReprintData data{heads.front(), {}, lineListing};
    // The line listing gives each row, ordered by OrderTime as a text key and then ListNo.
    // Grouping gives one row per TypeNo, ItemName, PriceCap, ServType, ItemType and Price, with
    // Qty and Amt summed. Grouped rows carry no Remark, and ReprintRows reads remarks only for the
    // line listing.
    data.items =
        lineListing
            ? Rows(QStringLiteral("SELECT *") + items + where + QStringLiteral(" ORDER BY ") +
                   basADODB::TextKey(QStringLiteral("OrderTime")) + QStringLiteral(", ListNo"))
            : receipt::GroupRows(
                  QStringLiteral("SELECT TypeNo, ItemName, ItemType, PriceCap, ServType, Price,") +
                  QStringLiteral(" SUM(Qty) AS Qty, SUM(Amt) AS Amt") + items + where +
                  receipt::GroupedBy({"TypeNo", "ItemName", "PriceCap", "ServType", "ItemType", "Price"}));
    if (data.items.empty()) {
        CriticalBox(QStringLiteral("無法讀取點單明細資料"));
        return std::nullopt;
    }
    return data;
}

// Names the print job 補印<table> followed by the date argument, then starts the document. With
// gvUseTblName on, the table name replaces both the order id on the first line and the title on
// the second.
void frmTM88II::ReprintHead(const ReprintData& data, const QString& pvOrderPID, const QVariant& pvOrderDate,
                            bool hideAmt) {
    const bool useTblName = fdHX6::IsOn(fdHX6::settings().gvUseTblName);
    const QString tblName = receipt::ColText(data.head, QStringLiteral("TblName"));
    const QString table = useTblName ? tblName : pvOrderPID;
    const QString second = useTblName ? tblName : m_obj.fvSlipTitle.toString();
    vsp->setJobName(QStringLiteral("補印<") + table + QStringLiteral(">") + DateArgText(pvOrderDate));
    vsp->startDoc();
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setCurrentY(m_load.fvTopY + 100);
    vsp->setCurrentX(m_load.fvLeftX + 500);
    vsp->setFontSize(14);
    vsp->setFontBold(true);
    RollLine(QStringLiteral("桌次:") + table);
    vsp->setFontSize(12);
    vsp->setCurrentY(vsp->currentY() + 50);
    vsp->setLayoutPair(110, 50);
    RollLine(second + QStringLiteral("     客數:") +
             receipt::ColText(data.head, QStringLiteral("CustTotal")));
    RollAmountCaptions(hideAmt, QStringLiteral("<2050|^650|>880"));
}

// Writes the item rows of the reprint in the order ReadReprint returned them, with no count or
// total.
void frmTM88II::ReprintRows(const ReprintData& data, bool hideAmt) {
    // a line or a group whose quantity is 0 is left out
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setFontSize(13);
    vsp->setFontBold(false);
    // the quantity column holds four characters at 13 points (12.5, 1000; with the cell padding
    // of 50 a side), the amount column -9999999 (a larger amount is drawn smaller)
    const QString rowFormat = hideAmt ? QStringLiteral("2650|>900") : QStringLiteral("1820|^620|>1140");
    // the rows of the answer share their columns: each name is looked up once
    const receipt::ItemColumns col(data.items.empty() ? QSqlRecord() : data.items.front());
    for (const QSqlRecord& row : data.items) {
        const double qty = receipt::ColNum(row, col.qty);
        if (qty == 0) continue;
        QString name = receipt::ColText(row, col.itemName);
        const QString servType = receipt::ColText(row, col.servType);
        // The name is built in three steps: name[servType], then decoration by item type, then
        // -priceCap appended.
        if (!servType.isEmpty()) name += QStringLiteral("[") + servType + QStringLiteral("]");
        name = receipt::DecorateName(name, receipt::ColText(row, col.itemType), receipt::kRollNames);
        const QString priceCap = receipt::ColText(row, col.priceCap);
        if (!priceCap.isEmpty()) name += QStringLiteral("-") + priceCap;
        const double amt = receipt::ColNum(row, col.amt);
        // A treat is judged here from price and amount; the grouped query selects no DelMark to
        // read.
        const bool treat = receipt::IsTreatByPrice(receipt::ColNum(row, col.price), amt);
        RollItemRow(rowFormat, RollRowText(name, qty, amt, treat, hideAmt));
        if (data.lineListing) {
            const QString remark = receipt::ColText(row, col.remark);
            if (!remark.isEmpty())
                vsp->addTable(QStringLiteral("<3680;"), QString(),
                              QStringLiteral(" >> ") + Cell(remark) + QStringLiteral(";"));
        }
    }
}
