// frmWP4X8: the check (結帳單) of one open check: one framed page per table merged into the check
// (continued on further pages when its items do not fit), the totals block at a fixed height of
// the last page.
#include <optional>

#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "platform/Ui.h"
#include "receipt_printing/CheckData.h"
#include "receipt_printing/SlipLayout.h"
#include "receipt_printing/frmWP4X8.h"

using basBase::PlainNumber;
using basBase::QuotStr;
using receipt::ColNum;
using receipt::ColText;

namespace {
// The totals stand at this Y; below kTotalsBreakY they go to a new page.
constexpr double kTotalsY = 8300;
constexpr double kTotalsBreakY = 8200;
// The item rows: name, quantity, amount (each width with the cell padding of 70 on both sides).
// The amount column holds -99999999 at 11 points whole, the quantity column four digits.
const QString kItemFormat = QStringLiteral("2500|^620|>1130 ");
const QString kHeadFormat = QStringLiteral(">1000|<1950|>800|<500;");
// The totals rows: caption, amount; the amount column holds 99,999,999元 at 12 points bold whole.
const QString kTotalsFormat = QStringLiteral(">2260|>1440;");
// The most rows the totals block has.
constexpr int kTotalsRows = 5;
// The row that ends a page the check goes on from.
const QString kContinued = QStringLiteral("   <續次頁>");
// The check prints a check of the open day alone.
const QString kOpenDay = QStringLiteral("   AND OPDate IS NULL ");

// The item rows of an open check, table by table in order.
std::vector<QSqlRecord> OpenCheckItems(const QString& checkNo) {
    return receipt::Rows(QStringLiteral("SELECT *") + " From ORDERI" + basADODB::IndexedBy("IX_ORDERI_1") +
                         " WHERE " + basADODB::SameTextInOneTable("RefCheckNo", QuotStr(checkNo)) + kOpenDay +
                         " order by OrderPID, OrderTime, ListNo");
}
}  // namespace

bool frmWP4X8::PrintCheck(const QString& pvCPrinter, const QString& pvCheckNo, const QVariant& pvPreview) {
    return basADODB::GuardLocalValue(QStringLiteral("PrintCheck"), false, [&] {
        Load();
        const QString noted = vsp->device();
        if (!Installed(pvCPrinter)) {
            Box(QStringLiteral("沒有安裝結帳單印表機:") + pvCPrinter,
                platform::vbOKOnly | platform::vbExclamation);
            return false;
        }
        vsp->setPreview(IsTrue(pvPreview));
        vsp->setDevice(pvCPrinter);

        const std::optional<receipt::CheckBill> bill = receipt::ReadCheckBill(pvCheckNo, kOpenDay);
        if (!bill) return false;  // no check of the open day: silently
        fvCheckNo = bill->CheckNo;
        fvCheckAmt = bill->CheckAmt;
        fvBillTime = bill->BillTime;
        const std::vector<QSqlRecord> items = OpenCheckItems(pvCheckNo);
        // a check without item rows names no table, never the one of the check printed before
        fvOrderPID = items.empty() ? QString() : ColText(items.front(), "OrderPID");
        fvCustTotal = items.empty() ? 0.0 : ColNum(items.front(), "CustTotal");

        vsp->startDoc();
        Check_Head();
        CheckItems(items);
        CheckTotals(*bill);
        Check_Tail();
        vsp->endDoc();
        Finish(noted);
        return true;
    });
}

void frmWP4X8::CheckPageBreak() {
    Check_Tail();
    vsp->newPage();
    Check_Head();
}

void frmWP4X8::CheckItems(const std::vector<QSqlRecord>& items) {
    vsp->setFontSize(11);
    vsp->setTableBorderCode(platform::kBorderNone);
    const bool skips = fvPrintCheckSkip.toString() == QLatin1String("Y");
    // the rows of the answer share their columns: each name is looked up once
    const receipt::ItemColumns col(items.empty() ? QSqlRecord() : items.front());
    // the foot's top in the rows' face and line spacing, which no page of the check changes
    std::optional<double> footTop;
    QString nextPID = items.empty() ? QString() : ColText(items.front(), col.orderPID);
    for (size_t i = 0; i < items.size(); ++i) {
        const QSqlRecord& row = items[i];
        const QString orderPID = nextPID;
        if (orderPID != fvOrderPID.toString()) {  // the next merged table on a page of its own
            fvOrderPID = orderPID;
            fvCustTotal = ColNum(row, "CustTotal");
            CheckPageBreak();
        }
        const double amt = ColNum(row, col.amt);
        const QString body = Cell(receipt::ItemLineName(row, col, receipt::k4x8Names)) + "|" +
                             PlainNumber(ColNum(row, col.qty)) + "|" + PlainNumber(amt) + ";";
        // tested for every row, also one left out below; a further table starts a page anyway
        const bool last = i + 1 == items.size();
        nextPID = last ? QString() : ColText(items[i + 1], col.orderPID);
        const bool more = !last && nextPID == orderPID;
        if (!footTop) footTop = FootTop();
        // an amount or a quantity that would not read at the row's size takes room from the name
        const QString format = vsp->figureRoom(kItemFormat, body, {0});
        if (RowGoesOn(format, body, kContinued, more, *footTop)) {
            vsp->addTable(kItemFormat, QString(), kContinued);
            CheckPageBreak();
        }
        vsp->setTableBorderCode(platform::kBorderNone);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontBold(false);
        const QString type = ColText(row, col.itemType);
        const bool skippable =
            type == QLatin1String("S2") || type == QLatin1String("A1") || type == QLatin1String("T1");
        if (skippable && skips && amt == 0) continue;
        vsp->addTable(format, QString(), body);
    }
    vsp->drawLine(vsp->marginLeft(), vsp->currentY(), vsp->marginLeft() + fvLineWidth, vsp->currentY());
}

void frmWP4X8::CheckTotals(const receipt::CheckBill& bill) {
    if (vsp->currentY() > kTotalsBreakY) CheckPageBreak();
    vsp->setCurrentY(kTotalsY);
    vsp->setFontSize(12);
    vsp->setFontBold(true);
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    // the totals rows (added with the flag) lie without cell padding, so that all five stay
    // inside the frame and above the foot line
    vsp->setLayoutPair(vsp->lineSpacing(), 0);
    const auto totalsRow = [&](const QString& caption, double amount) {
        vsp->addTable(kTotalsFormat, QString(), caption + "|" + basBase::FormatAmt(amount) + "元" + ";",
                      platform::TableAppend::ContinueLast);
    };
    totalsRow(QStringLiteral("消費金額:"), bill.OrderAmt);
    totalsRow(QStringLiteral("服務費:"), bill.Service);
    if (bill.Discount > 0) totalsRow(QStringLiteral("折扣-它項:"), bill.Discount);
    if (bill.Tax > 0) totalsRow(QStringLiteral("加計項:"), bill.Tax);
    totalsRow(QStringLiteral("結帳金額:"), fvCheckAmt.toDouble());
}

void frmWP4X8::Check_Head() {
    basADODB::GuardLocal(QStringLiteral("Check_Head"), [&] {
        vsp->setLayoutPair(100, 0);
        vsp->drawRectangle(fvLeftX, fvTopY, fvLeftX + fvLineWidth, fvTopY + fvPageHeight);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        vsp->setFontName(QStringLiteral("標楷體"));
        vsp->setFontSize(14);
        vsp->setCurrentY(fvTopY + 100);
        vsp->setCurrentX(fvLeftX + 1000);
        // a long name wraps inside the frame
        receipt::SpanParagraph(*vsp, basBase::gsCustName, fvLeftX + fvLineWidth - kFrameInside);

        vsp->setCurrentY(vsp->currentY() + 150);
        vsp->setAlignmentCode(platform::kAlignLeftBottom);
        vsp->setFontSize(11);
        const QString billTime = fvBillTime.toString();
        // the right column ends 50 inside the frame, so that its text keeps off the frame's line
        vsp->addTable(QStringLiteral("<2250|>1950"), QString(),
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
        m_rowsTop = vsp->currentY();
        m_footClear = CheckTotalsBottom();
    });
}

double frmWP4X8::CheckTotalsBottom() {
    const double size = vsp->fontSize(), padding = vsp->cellPadding();
    const bool bold = vsp->fontBold();
    vsp->setFontSize(12);
    vsp->setFontBold(true);
    vsp->setLayoutPair(vsp->lineSpacing(), 0);
    const double row = vsp->tableHeight(kTotalsFormat, QStringLiteral("結帳金額:|0元;"));
    vsp->setLayoutPair(vsp->lineSpacing(), padding);
    vsp->setFontBold(bold);
    vsp->setFontSize(size);
    return kTotalsY + kTotalsRows * row;
}

void frmWP4X8::Check_Tail() {
    basBase::Guard(QStringLiteral("Check_Tail"), [&] { PageFoot(); });
}
