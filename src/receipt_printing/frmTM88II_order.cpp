// frmTM88II: the framed order slip (點菜單) of one ordering batch, its page head and its page foot
// (the foot is the kitchen ticket's too). The slip shows quantities only, no amounts.
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "receipt_printing/SlipLayout.h"
#include "receipt_printing/frmTM88II.h"

using basBase::PlainNumber;

namespace {
// The frames of the framed slips are this wide, whatever the rule lines' length.
constexpr double kFrameWidth = 3800;
// The foot's lines keep this far inside the frame's edges.
constexpr double kFootInside = 50;
}  // namespace

// Prints the framed order slip of one batch and returns FrameRun's result. When pvCopy is "Y", the
// slip reuses the title kept in fvOrderSlipTitle; a missing pvCopy or any other value draws a new
// slip number.
bool frmTM88II::PrintOrder(const QString& pvOrderPID, const QString& pvOrderTime, bool pvPreview,
                           const std::optional<QString>& pvCopy) {
    return FrameRun(Rule(QStringLiteral("PrintOrder")), pvPreview, QString(), [&] {
        std::optional<receipt::OrderHRecord> rec = OpenOrderHead(pvOrderPID, true);
        if (!rec) return false;
        // Unlike the station ticket, this takes the batch's rows of every station, ordered by list
        // number and then RNo.
        const std::vector<QSqlRecord> items =
            Rows(QStringLiteral("SELECT * FROM ORDERI") + basADODB::IndexedBy(QStringLiteral("IX_ORDERI_2")) +
                 QStringLiteral(" WHERE OPDate IS NULL") + QStringLiteral("   AND ") +
                 basADODB::SameTextInOneTable(QStringLiteral("OrderPID"), basBase::QuotStr(pvOrderPID)) +
                 QStringLiteral("   AND ") +
                 basADODB::SameTextBeside(QStringLiteral("OrderTime"), basBase::QuotStr(pvOrderTime)) +
                 QStringLiteral(" ORDER BY ListNO, RNo"));
        // An empty batch is an error on this slip and is shown in a box, where the station ticket
        // treats it as nothing to print.
        if (items.empty()) {
            CriticalBox(basADODB::NVMSG(QStringLiteral("ErrorGetOrderI")));
            return false;
        }

        // The number is drawn only after the rows were read, so a missing head or an empty batch
        // draws no order-slip number.
        if (pvCopy && *pvCopy == QLatin1String("Y"))
            m_obj.fvSlipTitle = fvOrderSlipTitle;
        else
            NumberOrderSlip();

        const auto rowSettings = [&] {
            vsp->setTableBorderCode(platform::kBorderNone);
            vsp->setAlignmentCode(platform::kAlignLeftBaseline);
            vsp->setFontSize(10);
            vsp->setFontBold(false);
        };
        // Each item yields one row of list number, name, quantity and, for a treat, 招待 in the last
        // column. When the remark is not empty, a second full-width row " >> remark" follows.
        const auto rowTables = [&](const QSqlRecord& row) {
            const double listNo = receipt::ColNum(row, QStringLiteral("ListNo"));
            const double qty = receipt::ColNum(row, QStringLiteral("Qty"));
            const QString remark = receipt::ColText(row, QStringLiteral("Remark"));
            const double amt = receipt::ColNum(row, QStringLiteral("Amt"));
            const QString name = receipt::ItemLineName(row, receipt::kFramedNames);
            // Whether the row counts as a treat is decided from its DelMark text together with its
            // amount.
            const bool treat = receipt::IsTreatByMark(receipt::ColText(row, QStringLiteral("DelMark")), amt);
            std::vector<SlipTable> tables{{QStringLiteral("^500|<2000|>600|<700;"),
                                           PlainNumber(listNo) + QStringLiteral("|") + Cell(name) +
                                               QStringLiteral("|") + PlainNumber(qty) + QStringLiteral("|") +
                                               (treat ? QStringLiteral("招待") : QString()) +
                                               QStringLiteral(";"),
                                           {1, 3}}};
            if (!remark.isEmpty())
                tables.push_back({QStringLiteral("<3800;"),
                                  QStringLiteral(" >> ") + Cell(remark) + QStringLiteral(";"),
                                  {}});
            return tables;
        };
        // Framed at kFrameWidth whatever the load's line width is.
        FramedDocument(
            pvOrderTime, items, [&] { Order_Head(*rec); }, rowSettings, rowTables, kFrameWidth);
        return true;
    });
}

// Draws the next order-slip number. The text is the error caption handed on to
// receipt::DrawOrderSlipNo.
long frmTM88II::DrawOrderSlipNo() {
    return receipt::DrawOrderSlipNo(QStringLiteral("點單自動跳號錯誤:"));
}

// Sets the slip title to 點菜單號 - plus the new number formatted by "0000", and keeps it in
// fvOrderSlipTitle. A later copy (pvCopy "Y") of the framed or roll slip then shows the same
// number.
void frmTM88II::NumberOrderSlip() {
    m_obj.fvSlipTitle =
        QStringLiteral("點菜單號 - ") + basBase::FormatNum(DrawOrderSlipNo(), QStringLiteral("0000"));
    fvOrderSlipTitle = m_obj.fvSlipTitle;
}

// Page head of the order slip, run under GuardLocal with the name Order_Head. It draws the page's
// frame box, the title line, three head rows and the column captions.
void frmTM88II::Order_Head(receipt::OrderHRecord& rec) {
    basADODB::GuardLocal(QStringLiteral("Order_Head"), [&] {
        const double x0 = m_load.fvLeftX, y0 = m_load.fvTopY;
        vsp->setLayoutPair(100, 50);
        // The box starts at (fvLeftX, fvTopY), is kFrameWidth wide and fvPageHeight tall.
        vsp->drawRectangle(x0, y0, x0 + kFrameWidth, y0 + m_load.fvPageHeight);
        TitleLine(kFrameWidth);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontSize(10);
        vsp->setFontBold(false);
        vsp->setTableBorderCode(platform::kBorderNone);
        // One format shared by the three head rows: table and guest count, date and time, and
        // server and page.
        const QString format = QStringLiteral(">850|<1150|>880|<800;");
        vsp->addTable(format, QString(),
                      QStringLiteral("桌 次:|") + Cell(rec.OrderPID.toString()) + QStringLiteral("|人 數:|") +
                          receipt::GuestText(rec.CustTotal) + QStringLiteral(";"));
        vsp->addTable(format, QString(),
                      QStringLiteral("日 期:|") + basBase::DBDateDisp(rec.OrderDate) +
                          QStringLiteral("|時 間:|") + Cell(m_obj.fvOrderTime.toString()) +
                          QStringLiteral(";"));
        vsp->addTable(format, QString(),
                      QStringLiteral("服務員|") + Cell(basBase::PadRightB(rec.ServID, 9)) +
                          QStringLiteral("|頁 次:|") +
                          basBase::FormatNum(vsp->currentPage(), QStringLiteral("##")) + QStringLiteral(";"));
        vsp->setCurrentY(vsp->currentY() + 100);
        // The captions get borders above and below, where the station ticket's captions are
        // bordered below only.
        vsp->setTableBorderCode(platform::kBorderAboveBelowHeading);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontSize(10);
        vsp->addTable(QStringLiteral("^550|<1900|>600|<700;"), QString(),
                      QStringLiteral("項|品   名|數量|備註;"));
    });
}

// Writes the page foot between fvLeftX + 50 and fvLeftX + 3750, that is kFootInside inside each
// edge of the 3800-wide frame. It runs under Guard rather than GuardLocal.
void frmTM88II::Order_Tail() {
    basBase::Guard(QStringLiteral("Order_Tail"), [&] {
        vsp->setFontBold(false);
        vsp->setAlignmentCode(platform::kAlignLeftTop);
        vsp->setFontSize(10);
        receipt::WriteFoot(*vsp, OrderFoot(), m_load.fvLeftX + kFootInside,
                           m_load.fvLeftX + kFrameWidth - kFootInside);
    });
}

// Lays out the foot from gsSlipFooter at 10 points in a width of 3700 (3800 - 2 * 50). It passes
// the position 250 above the frame's bottom (fvTopY + fvPageHeight) and m_rowsTop. Order_Tail and
// OrderFootTop both build the foot here, so the foot drawn and the top reported come from the same
// inputs.
receipt::Foot frmTM88II::OrderFoot() {
    return receipt::PageFoot(*vsp, fdHX6::settings().gsSlipFooter, 10, kFrameWidth - 2 * kFootInside,
                             m_load.fvTopY + m_load.fvPageHeight - 250, m_rowsTop);
}

// Builds the foot once more only to read its top.
double frmTM88II::OrderFootTop() {
    return OrderFoot().top;
}
