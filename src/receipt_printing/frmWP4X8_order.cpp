// frmWP4X8: the order slip (點菜單) of one ordering round on the order printer: framed pages with
// the slip number, the order's head and the column header, one row per item of the round.
#include <optional>

#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"
#include "receipt_printing/SlipLayout.h"
#include "receipt_printing/frmWP4X8.h"

using basBase::gvMsg;
using basBase::PlainNumber;
using basBase::QuotStr;
using receipt::ColNum;
using receipt::ColText;

namespace {
// The widths 600 + 2150 + 600 + 900 add up to 4250, the frame's line width, and so do the head's
// 950 + 1400 + 1100 + 800.
const QString kItemFormat = QStringLiteral("^600|<2150|^600|<900;");
const QString kHeadFormat = QStringLiteral(">950|<1400|>1100|<800;");
}  // namespace

// What the order slip prints of one round of an open order: the order's head and the round's items.
struct frmWP4X8::OpenRound {
    // Passed by reference to Order_Head for the first page and for each continued one.
    receipt::OrderHRecord head;
    std::vector<QSqlRecord> items;
};

// Every early exit returns false before startDoc, so no page is begun; only a finished document
// reaches Finish and returns true.
bool frmWP4X8::PrintOrder(const QString& pvOrderPID, const QString& pvOrderTime, const QVariant& pvPreview,
                          const std::optional<QString>& pvCopy) {
    return basADODB::GuardLocalValue(QStringLiteral("PrintOrder"), false, [&] {
        // The printer setting is read before Load, so a missing setting shows its box without
        // building the controls.
        const QString printer = platform::SettingsStore::get(QStringLiteral("HX6"), QStringLiteral("KP"),
                                                             QStringLiteral("OPrinter"));
        if (printer.isEmpty()) {
            Box(QStringLiteral("未設定點單印表機, 無法列印"), platform::vbOKOnly | platform::vbInformation);
            return false;
        }
        Load();
        const QString noted = vsp->device();
        if (!Installed(printer)) {
            Box(QStringLiteral("沒有安裝點單印表機:") + printer,
                platform::vbOKOnly | platform::vbExclamation);
            return false;
        }
        vsp->setDevice(printer);
        vsp->setPreview(IsTrue(pvPreview));

        // ReadOpenRound has already shown the box for a missing head or an empty round.
        std::optional<OpenRound> round = ReadOpenRound(pvOrderPID, pvOrderTime);
        if (!round) return false;
        // a copy prints the title this instance printed last
        if (!(pvCopy && *pvCopy == QLatin1String("Y")))
            fvSlipTitle = QStringLiteral("點菜單號 - ") +
                          basBase::FormatNum(receipt::DrawOrderSlipNo(QStringLiteral("PrintOrder跳號錯誤:")),
                                             QStringLiteral("0000"));
        // On a copy before this instance has drawn any number, fvSlipTitle is still an empty
        // QVariant, so the message and the head show no number.
        gvMsg = QStringLiteral("列印") + fvSlipTitle.toString();
        basADOFG::DispElaMsg(elaMsg, gvMsg, 2);

        vsp->startDoc();
        // Set before Order_Head prints it on each page; only the first five characters are kept,
        // so 12:34:56 shows as 12:34.
        fvOrderTime = pvOrderTime.left(5);
        Order_Head(round->head);
        OrderRows(round->head, round->items);
        // Rules off the last row across the line width, from 650 to 4900 with Form_Load's margins.
        vsp->drawLine(vsp->marginLeft(), vsp->currentY(), vsp->marginLeft() + fvLineWidth, vsp->currentY());
        Order_Tail();
        vsp->endDoc();

        // doEvents lets the done message show before Finish may open the modal preview.
        gvMsg = basADODB::LocalMsg(QStringLiteral("PrintSlipOK"));
        basADOFG::DispElaMsg(elaMsg, gvMsg, 2);
        platform::ui().doEvents();
        Finish(noted);
        return true;
    });
}

std::optional<frmWP4X8::OpenRound> frmWP4X8::ReadOpenRound(const QString& orderPID,
                                                           const QString& orderTime) {
    const std::optional<QSqlRecord> head = receipt::OpenOrderRow(orderPID);
    if (!head) {
        Box(basADODB::NVMSG(QStringLiteral("ErrorGetOrderH")), platform::vbOKOnly | platform::vbCritical);
        return std::nullopt;
    }
    OpenRound round{receipt::ReadOrderH(*head, false), {}};
    round.items = receipt::Rows(
        QStringLiteral("SELECT * FROM ORDERI") + basADODB::IndexedBy("IX_ORDERI_2") + " WHERE " +
        basADODB::SameTextInOneTable("OrderPID", QuotStr(orderPID)) + "   AND OPDate IS NULL" + "   AND " +
        basADODB::SameTextBeside("OrderTime", QuotStr(orderTime)) + " ORDER BY ListNo");
    if (round.items.empty()) {
        Box(basADODB::NVMSG(QStringLiteral("ErrorGetOrderI")), platform::vbOKOnly | platform::vbCritical);
        return std::nullopt;
    }
    return round;
}

// Each row is measured before it is added. A row that does not fit ends the page with the
// continuation row, the foot and a fresh head, and is then added under that head.
void frmWP4X8::OrderRows(receipt::OrderHRecord& head, const std::vector<QSqlRecord>& items) {
    // Called before measuring, because FootTop and figureRoom measure in the current face. It is
    // called again before adding, because Order_Tail and Order_Head leave other font, bold and
    // border settings behind.
    const auto rowSettings = [&] {
        vsp->setTableBorderCode(platform::kBorderNone);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontSize(11);
        vsp->setFontBold(false);
    };
    // The leading field is blank, so the continuation text lands in the name column.
    const QString continued = QStringLiteral(" |   <續次頁>");
    // the foot's top in the rows' face and line spacing, which no page of the slip changes
    std::optional<double> footTop;
    for (size_t i = 0; i < items.size(); ++i) {
        const QSqlRecord& row = items[i];
        const double listNo = ColNum(row, "ListNo"), qty = ColNum(row, "Qty");
        const QString remark = ColText(row, "Remark");
        const QString body = PlainNumber(listNo) + "|" +
                             Cell(receipt::ItemLineName(row, receipt::k4x8Names)) + "|" + PlainNumber(qty) +
                             "|" + Cell(remark) + ";";
        rowSettings();
        if (!footTop) footTop = FootTop();
        // a quantity that would not read at the row's size takes room from the name and the remark
        const QString format = vsp->figureRoom(kItemFormat, body, {1, 3});
        if (RowGoesOn(format, body, continued, i + 1 < items.size(), *footTop)) {
            vsp->addTable(kItemFormat, QString(), continued);
            Order_Tail();
            vsp->newPage();
            // The new head prints the next page number from currentPage and resets m_rowsTop,
            // which the next foot uses.
            Order_Head(head);
        }
        rowSettings();
        vsp->addTable(format, QString(), body);
    }
}

void frmWP4X8::Order_Head(receipt::OrderHRecord& rec) {
    basADODB::GuardLocal(QStringLiteral("Order_Head"), [&] {
        vsp->drawRectangle(fvLeftX, fvTopY, fvLeftX + fvLineWidth, fvTopY + fvPageHeight);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontName(QStringLiteral("標楷體"));
        vsp->setFontSize(14);
        vsp->setCurrentY(fvTopY + 100);
        vsp->setCurrentX(fvLeftX + 1000);
        // The line break moves the current Y below the title, where the rule under it is drawn.
        vsp->text(fvSlipTitle.toString() + QStringLiteral("\r\n"));
        vsp->drawLine(fvLeftX, vsp->currentY(), fvLeftX + fvLineWidth, vsp->currentY());

        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontSize(10);
        vsp->setFontBold(false);
        vsp->setTableBorderCode(platform::kBorderNone);
        // Keeps the line spacing and sets a cell padding of 70 for the head's rows and the item
        // rows after them.
        vsp->setLayoutPair(vsp->lineSpacing(), 70);
        vsp->addTable(kHeadFormat, QString(),
                      QStringLiteral("桌 次:|") + Cell(rec.OrderPID.toString()) + QStringLiteral("|人 數:|") +
                          receipt::GuestText(rec.CustTotal) + ";");
        vsp->addTable(kHeadFormat, QString(),
                      QStringLiteral("日 期:|") + basBase::DBDateDisp(rec.OrderDate) +
                          QStringLiteral("|時 間:|") + Cell(fvOrderTime.toString()) + ";");
        vsp->addTable(kHeadFormat, QString(),
                      QStringLiteral("服務員:|") + Cell(basBase::PadRightB(rec.UserID.toString(), 9)) +
                          QStringLiteral("|頁 次:|") +
                          basBase::FormatNum(vsp->currentPage(), QStringLiteral("##")) + ";");
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->setTableBorderCode(platform::kBorderAboveBelowHeading);
        vsp->setFontBold(true);
        // The column header's widths, 650 + 2000 + 700 + 900, also add to 4250 but split
        // differently from the item rows.
        vsp->addTable(QStringLiteral("650|2000|^700|^900 "), QString(),
                      QStringLiteral("項次|品   名|數量|備註;"));
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontBold(false);
        // The order slip has no totals, so a m_footClear of 0 leaves the rows' room as the foot's
        // only upper limit.
        m_rowsTop = vsp->currentY();
        m_footClear = 0;
    });
}

// Draws the foot of the current page; it is called before each newPage and once before endDoc.
void frmWP4X8::Order_Tail() {
    basBase::Guard(QStringLiteral("Order_Tail"), [&] { PageFoot(); });
}
