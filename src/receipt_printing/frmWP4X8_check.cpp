// frmWP4X8: the check (結帳單) of one open check: one framed page per table merged into the check
// (continued on further pages when its items do not fit), the totals block at a fixed height of
// the last page.
#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/TextForms.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "platform/Ui.h"
#include "receipt_printing/frmWP4X8.h"

using basBase::gvSQL;
using basBase::PlainNumber;
using basBase::QuotStr;
using receipt::ColNum;
using receipt::ColText;

namespace {
// Before an item row below this Y the page is continued on the next one (a page position).
constexpr double kRowBreakY = 9800;
// The totals stand at this Y; below kTotalsBreakY they go to a new page.
constexpr double kTotalsY = 8300;
constexpr double kTotalsBreakY = 8200;
const QString kItemFormat = QStringLiteral("2500|^750|>1000 ");
const QString kHeadFormat = QStringLiteral(">1000|<1950|>800|<500;");
}  // namespace

bool frmWP4X8::PrintCheck(const QString& pvCPrinter, const QString& pvCheckNo, const QVariant& pvPreview) {
    return basBase::GuardValue(QStringLiteral("PrintCheck"), false, [&] {
        Load();
        const QString noted = vsp->device();
        if (!Installed(pvCPrinter)) {
            Box(QStringLiteral("沒有安裝結帳單印表機:") + pvCPrinter,
                platform::vbOKOnly | platform::vbExclamation);
            return false;
        }
        vsp->setPreview(IsTrue(pvPreview));
        vsp->setDevice(pvCPrinter);

        const QString quoted = QuotStr(pvCheckNo);
        gvSQL = QStringLiteral("SELECT *") + " From OCHECK" + " WHERE CheckNo = " + quoted +
                "   AND OPDate IS NULL " + " ORDER BY CheckNo";
        const std::vector<QSqlRecord> bills = receipt::Rows(gvSQL);
        if (bills.empty()) return false;  // no check of the open day: silently
        const QSqlRecord& bill = bills.front();
        fvCheckNo = ColText(bill, "CheckNo");
        fvCheckAmt = ColNum(bill, "CheckAmt");
        fvBillTime = ColText(bill, "BillTime");
        const double service = ColNum(bill, "Service"), orderAmt = ColNum(bill, "OrderAmt");
        const double tax = ColNum(bill, "Tax"), discount = ColNum(bill, "Discount");

        gvSQL = QStringLiteral("SELECT *") + " From ORDERI" + " WHERE RefCheckNo = " + quoted +
                "   AND OPDate IS NULL " + " order by OrderPID, OrderTime, ListNo";
        const std::vector<QSqlRecord> items = receipt::Rows(gvSQL);
        // a check without item rows names no table, never the one of the check printed before
        fvOrderPID = items.empty() ? QString() : ColText(items.front(), "OrderPID");
        fvCustTotal = items.empty() ? 0.0 : ColNum(items.front(), "CustTotal");

        const auto pageBreak = [&] {
            Check_Tail();
            vsp->newPage();
            Check_Head();
        };

        vsp->startDoc();
        Check_Head();
        vsp->setFontSize(11);
        vsp->setTableBorderCode(platform::kBorderNone);
        const bool skips = fvPrintCheckSkip.toString() == QLatin1String("Y");
        for (const QSqlRecord& row : items) {
            const QString orderPID = ColText(row, "OrderPID");
            if (orderPID != fvOrderPID.toString()) {  // the next merged table on a page of its own
                fvOrderPID = orderPID;
                fvCustTotal = ColNum(row, "CustTotal");
                pageBreak();
            }
            if (vsp->currentY() > kRowBreakY) {  // tested for every row, also one left out below
                vsp->addTable(kItemFormat, QString(), QStringLiteral("   <續次頁>"));
                pageBreak();
            }
            vsp->setTableBorderCode(platform::kBorderNone);
            vsp->setAlignmentCode(platform::kAlignLeftBaseline);
            vsp->setFontBold(false);
            const QString type = ColText(row, "ItemType");
            const bool skippable =
                type == QLatin1String("S2") || type == QLatin1String("A1") || type == QLatin1String("T1");
            if (skippable && skips && ColNum(row, "Amt") == 0) continue;
            vsp->addTable(kItemFormat, QString(),
                          Cell(receipt::ItemLineName(row, receipt::k4x8Names)) + "|" +
                              PlainNumber(ColNum(row, "Qty")) + "|" + PlainNumber(ColNum(row, "Amt")) + ";");
        }
        vsp->drawLine(vsp->marginLeft(), vsp->currentY(), vsp->marginLeft() + fvLineWidth, vsp->currentY());
        if (vsp->currentY() > kTotalsBreakY) pageBreak();

        vsp->setCurrentY(kTotalsY);
        vsp->setFontSize(12);
        vsp->setFontBold(true);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        // the totals rows (added with the flag) lie without cell padding, so that all five stay
        // inside the frame and above the foot line
        vsp->setLayoutPair(vsp->lineSpacing(), 0);
        const auto totalsRow = [&](const QString& caption, double amount) {
            vsp->addTable(QStringLiteral(">2500|>1200;"), QString(),
                          caption + "|" + basBase::FormatAmt(amount) + "元" + ";",
                          platform::TableAppend::ContinueLast);
        };
        totalsRow(QStringLiteral("消費金額:"), orderAmt);
        totalsRow(QStringLiteral("服務費:"), service);
        if (discount > 0) totalsRow(QStringLiteral("折扣-它項:"), discount);
        if (tax > 0) totalsRow(QStringLiteral("加計項:"), tax);
        totalsRow(QStringLiteral("結帳金額:"), fvCheckAmt.toDouble());

        Check_Tail();
        vsp->endDoc();
        Finish(noted);
        return true;
    });
}

void frmWP4X8::Check_Head() {
    basBase::Guard(QStringLiteral("Check_Head"), [&] {
        vsp->setLayoutPair(100, 0);
        vsp->drawRectangle(fvLeftX, fvTopY, fvLeftX + fvLineWidth, fvTopY + fvPageHeight);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontName(QStringLiteral("標楷體"));
        vsp->setFontSize(14);
        vsp->setCurrentY(fvTopY + 100);
        vsp->setCurrentX(fvLeftX + 1000);
        vsp->text(basBase::gsCustName + QChar(10));

        vsp->setCurrentY(vsp->currentY() + 150);
        vsp->setAlignmentCode(platform::kAlignLeftBottom);
        vsp->setFontSize(11);
        const QString billTime = fvBillTime.toString();
        vsp->addTable(QStringLiteral("<2250|>2000"), QString(),
                      QStringLiteral(" 時間:") +
                          platform::ui().now().toString(QStringLiteral("MM/dd HH:mm")) + "|" +
                          (billTime.isEmpty() ? QString() : QStringLiteral("收款:") + Cell(billTime)));
        vsp->setCurrentY(vsp->currentY() + 100);
        vsp->drawLine(fvLeftX, vsp->currentY(), fvLeftX + fvLineWidth, vsp->currentY());

        vsp->setCurrentY(vsp->currentY() + 150);
        vsp->setTableBorderCode(platform::kBorderBelowHeading);
        vsp->setFontBold(true);
        vsp->addTable(kHeadFormat, QString(),
                      QStringLiteral("結帳單:|") + Cell(fvCheckNo.toString()) +
                          (billTime.isEmpty() ? QString() : QStringLiteral("(收)")) +
                          QStringLiteral("|頁次:|") + QString::number(vsp->currentPage()) + ";");
        vsp->setCurrentY(vsp->currentY() + 150);
        const double guests = fvCustTotal.toDouble();
        vsp->addTable(kHeadFormat, QString(),
                      QStringLiteral("桌  次:|") + Cell(fvOrderPID.toString()) + QStringLiteral("|人數:|") +
                          (guests == 0 ? QString() : PlainNumber(guests)) + ";");

        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setCurrentY(vsp->currentY() + 150);
        vsp->setTableBorderCode(platform::kBorderAboveBelowHeading);
        vsp->setFontBold(true);
        vsp->setLayoutPair(120, 70);
        vsp->addTable(kItemFormat, QString(), QStringLiteral("      品名|數量|金額 ;"));
        vsp->setFontBold(false);
    });
}

void frmWP4X8::Check_Tail() {
    basBase::Guard(QStringLiteral("Check_Tail"), [&] { PageFoot(); });
}
