// frmTM88II: the framed check (結帳單) on the print control: framed pages of a fixed height, each
// with its frame, head and foot; one row per item (and one per further table of a merged check);
// in grouped mode the complimentary items; the totals block low on the last page.
#include <algorithm>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "platform/Ui.h"
#include "receipt_printing/CheckData.h"
#include "receipt_printing/frmTM88II.h"

using basBase::PlainNumber;
using basBase::QuotStr;
using receipt::ColNum;
using receipt::ColText;

namespace {

// The frame is this wide, whatever the rule lines' length.
constexpr double kFrameWidth = 3800;
// An item row that would start below this Y goes on a new page (an absolute page position).
constexpr double kRowBreakY = 7400;
// The totals block starts at this Y of the last page.
constexpr double kTotalsY = 6280;
// The head's texts keep this far inside the frame's right edge (as its left texts stand at X0 + 100).
constexpr double kFrameInside = 100;
const QString kRowFormat = QStringLiteral("2200|>650|>950");

// The columns of a grouped item row that take the deduction rows of its group alone, besides
// OrderPID and ItemName (the statement groups by them; Price is averaged, not grouped).
const std::vector<receipt::GroupKey> kFramedGroupKeys{
    {"TypeNo", true}, {"ItemType", false}, {"PriceType", false}, {"PriceCap", false}};

// The pay label of the framed check: cash or settled by the amount, the pay type's name, or
// "(收)" for a pay type the code table does not name (getCodeDscp reports its own failure).
QString FramedPayLabel(const receipt::CheckBill& b) {
    if (b.PayType.isEmpty()) return b.CheckAmt > 0 ? QStringLiteral("(現收)") : QStringLiteral("(結帳)");
    QString dscp;
    if (!basADODB::getCodeDscp(QStringLiteral("PayType"), b.PayType, dscp)) return QStringLiteral("(收)");
    return "(" + dscp + ")";
}

}  // namespace

bool frmTM88II::PrintCheck(const QString& pvCPrinter, const QString& pvCheckNo, bool pvPreview) {
    return FrameRun(Rule(QStringLiteral("PrintCheck")), pvPreview, pvCPrinter, [&] {
        const std::optional<receipt::CheckBill> bill = receipt::ReadCheckBill(pvCheckNo);
        if (!bill) return false;
        m_obj.fvCheckNo = bill->CheckNo;
        m_obj.fvCheckAmt = bill->CheckAmt;
        m_obj.fvBillTime = bill->BillTime;
        m_obj.fvCustTotal = basBase::Val(bill->CustTotal);
        m_obj.fvServID = bill->ServID;
        m_obj.fvUserID = bill->UserID;
        m_obj.fvPayCap = FramedPayLabel(*bill);

        const bool grouped = fdHX6::IsOn(fdHX6::settings().gvGroupCheckItems);
        const QString quoted = QuotStr(pvCheckNo);
        std::vector<QSqlRecord> items;
        if (grouped)
            items = receipt::GroupRows(QStringLiteral("SELECT h.CheckNo, h.OrderPID, h.CustTotal") +
                                       "   , i.TypeNo, i.ItemName" + "   , ItemType, PriceType, PriceCap " +
                                       "   , Avg(Price) as Price, Sum(Qty) as Qty, Sum(Amt) as Amt " +
                                       " FROM ORDERH h INNER JOIN ORDERI i" +
                                       "   ON (h.OrderDate = I.OrderDate)" +
                                       "   AND (h.OrderPID = I.OrderPID)" + " WHERE h.CheckNo = " + quoted +
                                       "   AND i.DelMark <> 'f' AND i.DelMark <> 'F' " +
                                       " GROUP BY h.CheckNo, h.OrderPID, h.CustTotal" +
                                       "   , i.TypeNo, i.ItemName" + "   , ItemType, PriceType, PriceCap" +
                                       " ORDER BY h.CheckNo, h.OrderPID, i.TypeNo, i.ItemName");
        else
            items = Rows(QStringLiteral("SELECT * ") + " From ORDERI" + " WHERE RefCheckNo = " + quoted +
                         " order by OrderPID, OrderTime, ListNo");

        if (!items.empty()) {
            m_obj.fvOrderPID = ColText(items.front(), "OrderPID");
        } else {
            const std::vector<QSqlRecord> heads = Rows(QStringLiteral("SELECT *") + " FROM ORDERH h " +
                                                       " WHERE CheckNo = " + quoted + " order by OrderPID");
            // no head either: no table, never the one of the check printed before
            m_obj.fvOrderPID = heads.empty() ? QString() : ColText(heads.front(), "OrderPID");
        }

        const auto pageBreakAbove = [&](double y) {
            if (vsp->currentY() <= y) return;
            Check_Tail();
            vsp->newPage();
            Check_Head();
        };
        const auto rowSettings = [&] {
            vsp->setTableBorderCode(platform::kBorderNone);
            vsp->setAlignmentCode(platform::kAlignLeftBaseline);
            vsp->setFontSize(11);
            vsp->setFontBold(false);
        };
        const auto addRow = [&](const QString& name, double qty, const QString& amount) {
            vsp->addTable(kRowFormat, QString(), Cell(name) + "|" + PlainNumber(qty) + "|" + amount + ";");
        };

        vsp->startDoc();
        Check_Head();
        double deduction = 0;
        vsp->setFontSize(11);
        vsp->setTableBorderCode(platform::kBorderNone);

        const bool skips = m_load.fvPrintCheckSkip == QLatin1String("Y");
        for (const QSqlRecord& row : items) {
            const QString itemName = ColText(row, "ItemName");
            const QString orderPID = ColText(row, "OrderPID");
            if (orderPID != m_obj.fvOrderPID.toString()) {
                m_obj.fvOrderPID = orderPID;
                m_obj.fvCustTotal = ColNum(row, "CustTotal");
                vsp->addTable(kRowFormat, QString(), " .併單桌:" + Cell(orderPID) + "." + "||;");
            }
            pageBreakAbove(kRowBreakY);  // tested for every row, also one left out below
            rowSettings();
            if (skips && receipt::SkipsLine(row, receipt::kFramedCheckSkips)) continue;
            QString name = receipt::DecorateName(itemName, ColText(row, "ItemType"), receipt::kFramedNames);

            if (ColNum(row, "Price") < 0) {
                QString sql = QStringLiteral("Select Remark, Amt ") + " From ORDERI" +
                              " WHERE RefCheckNo = " + quoted +
                              "   AND OrderPID = " + basBase::QuotStoreText(orderPID) +
                              "   AND ItemName = " + basBase::QuotStoreText(itemName);
                // grouped: the rows of this group alone, so that each deduction counts once
                if (grouped) sql += receipt::GroupKeyConditions(kFramedGroupKeys, row);
                QString remarks;
                for (const QSqlRecord& r : Rows(sql + " order by OrderTime")) {
                    basBase::AddAmt(deduction, ColNum(r, "Amt"));
                    remarks += ColText(r, "Remark");
                }
                name += "[" + remarks + "]";
            }
            const QString priceCap = ColText(row, "PriceCap");
            if (!priceCap.isEmpty()) name += "-" + priceCap;
            addRow(name, ColNum(row, "Qty"), basBase::FormatAmt(ColNum(row, "Amt")));
        }
        vsp->drawLine(m_load.fvLeftX, vsp->currentY(), m_load.fvLeftX + kFrameWidth, vsp->currentY());

        if (grouped) {
            const std::vector<QSqlRecord> treats =
                Rows(QStringLiteral("SELECT h.CheckNo, h.OrderPID ") + "   , i.ItemName" +
                     "   , PriceType, PriceCap " + "   , Sum(Qty) as Qty, Sum(Amt) as Amt " +
                     " FROM ORDERH h INNER JOIN ORDERI i" + "   ON (h.OrderDate = I.OrderDate)" +
                     "   AND (h.OrderPID = I.OrderPID)" + " WHERE h.CheckNo = " + quoted +
                     "   AND ( i.DelMark = 'f' OR i.DelMark = 'F' ) " + " GROUP BY h.CheckNo, h.OrderPID" +
                     "   , i.ItemName" + "   , PriceType, PriceCap" +
                     " ORDER BY h.CheckNo, h.OrderPID, i.ItemName");
            for (const QSqlRecord& row : treats) {
                const double qty = ColNum(row, "Qty");
                if (qty == 0) continue;
                pageBreakAbove(kRowBreakY);
                rowSettings();
                QString name = ColText(row, "ItemName");
                const QString priceCap = ColText(row, "PriceCap");
                if (!priceCap.isEmpty()) name += "-" + priceCap;
                addRow(name, qty, QStringLiteral("招待"));
            }
        }

        pageBreakAbove(kTotalsY);
        vsp->setCurrentY(kTotalsY);
        vsp->setFontSize(10);
        vsp->setFontBold(true);
        vsp->setTableBorderCode(platform::kBorderBox);
        vsp->setAlignmentCode(platform::kAlignCenterTop);
        // the totals rows lie without the head's cell padding, so that all six stay inside the
        // frame and above the foot
        vsp->setLayoutPair(vsp->lineSpacing(), 0);
        const auto totalsRow = [&](const QString& caption, double amount) {
            vsp->addTable(QStringLiteral(">1200|>1200;"), QString(),
                          caption + "|" + basBase::FormatAmt(amount) + "元" + ";",
                          platform::TableAppend::ContinueLast);
        };
        if (grouped && deduction != 0) {
            totalsRow(QStringLiteral("原消費額:"), basBase::SumAmt(bill->OrderAmt, -deduction));
            totalsRow(QStringLiteral("抵扣金額:"), deduction);
        } else {
            totalsRow(QStringLiteral("消費金額:"), bill->OrderAmt);
        }
        totalsRow(QStringLiteral("服務費:"), bill->Service);
        if (bill->Discount > 0) totalsRow(QStringLiteral("折扣額:"), bill->Discount);
        if (bill->Tax > 0) totalsRow(QStringLiteral("代小加計:"), bill->Tax);
        totalsRow(QStringLiteral("結帳金額:"), bill->CheckAmt);

        Check_Tail();
        vsp->endDoc();
        return true;
    });
}

void frmTM88II::Check_Head() {
    basBase::Guard(QStringLiteral("frmTM88II_Check_Head"), [&] {
        const double x0 = m_load.fvLeftX, y0 = m_load.fvTopY;
        vsp->setLayoutPair(100, 0);
        vsp->drawRectangle(x0, y0, x0 + kFrameWidth, y0 + m_load.fvPageHeight);

        vsp->setAlignmentCode(platform::kAlignCenterTop);
        vsp->setFontSize(14);
        vsp->setCurrentY(y0 + 150);
        vsp->text(basBase::gsCustName);

        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontSize(10);
        vsp->setCurrentY(y0 + 580);
        vsp->setCurrentX(x0 + 100);
        vsp->text(QStringLiteral("時間:"));
        vsp->setCurrentX(x0 + 600);
        vsp->text(platform::ui().now().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        const bool unpaid = m_obj.fvBillTime.toString().isEmpty();
        const QString who = unpaid ? "人員:" + m_obj.fvServID.toString().left(5)
                                   : "收款:" + m_obj.fvUserID.toString().left(5);
        // a long name starts further left, so that it ends inside the frame
        vsp->setCurrentX(std::min(x0 + 2700, x0 + kFrameWidth - kFrameInside - vsp->textWidth(who)));
        vsp->text(who);
        vsp->text(QStringLiteral("\r\n"));
        vsp->drawLine(x0, vsp->currentY(), x0 + kFrameWidth, vsp->currentY());

        vsp->setFontSize(10);
        vsp->setCurrentY(y0 + 900);
        vsp->setCurrentX(x0 + 100);
        vsp->text("帳單號:" + m_obj.fvCheckNo.toString() +
                  (unpaid ? QString() : " " + m_obj.fvPayCap.toString()));
        vsp->setCurrentX(x0 + 2700);
        vsp->text("頁次:" + QString::number(vsp->currentPage()));

        vsp->setCurrentY(y0 + 1200);
        vsp->setFontSize(11);
        vsp->setFontBold(true);
        vsp->setCurrentX(x0 + 100);
        vsp->text("桌次:" + m_obj.fvOrderPID.toString());
        vsp->setFontSize(10);
        vsp->setFontBold(false);
        vsp->setCurrentX(x0 + 2700);
        const double guests = m_obj.fvCustTotal.toDouble();
        vsp->text("客數:" + (guests == 0 ? QString() : PlainNumber(guests)));

        vsp->setTableBorderCode(platform::kBorderAboveBelowHeading);
        vsp->setCurrentY(y0 + 1500);
        vsp->setFontBold(false);
        vsp->setLayoutPair(120, 70);
        vsp->addTable(QStringLiteral("<2300|^600|>900 "), QString(),
                      QStringLiteral("      品    名|數量|金 額 ;"));
        vsp->setFontBold(false);
    });
}

void frmTM88II::Check_Tail() {
    basBase::Guard(QStringLiteral("Check_Tail"), [&] {
        vsp->setFontBold(false);
        vsp->setAlignmentCode(platform::kAlignLeftTop);
        vsp->setFontSize(10);
        vsp->setCurrentY(m_load.fvTopY + m_load.fvPageHeight + 50);
        vsp->setCurrentX(m_load.fvLeftX + 50);
        vsp->text(fdHX6::settings().gsSlipFooter);
    });
}
