// frmTM88II: the framed check (結帳單) on the print control: framed pages of a fixed height, each
// with its frame, head and foot; one row per item (and one per further table of a merged check);
// in grouped mode the complimentary items; the totals block low on the last page. The check is read
// by the check-data reader with the framed check's rules.
#include <algorithm>
#include <limits>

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
#include "receipt_printing/SlipLayout.h"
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
// The cell padding of the totals rows: the least that keeps their texts off the box's lines.
constexpr double kTotalsPadding = 20;
// How far the rule under the time row lies below that row's line end.
constexpr double kRuleBelowTime = 20;
// The head's texts keep this far inside the frame's right edge (as its left texts stand at X0 + 100),
// and as far from the text after them.
constexpr double kFrameInside = 100;
// The lines a table name may take in the head before it ends with "…".
constexpr int kTableNameLines = 3;
// The item rows: name, quantity, amount (each width with the cell padding of 70 on both sides).
// The quantity column holds four characters at 11 points (12.5, 1000), the amount column
// 9,999,999 (a larger amount is drawn smaller); a long name wraps in what is left of the
// frame's width.
const QString kRowFormat = QStringLiteral("1980|>650|>1170");

}  // namespace

bool frmTM88II::PrintCheck(const QString& pvCPrinter, const QString& pvCheckNo, bool pvPreview) {
    return FrameRun(Rule(QStringLiteral("PrintCheck")), pvPreview, pvCPrinter, [&] {
        const receipt::CheckReader reader(receipt::kFramedCheckRules, pvCheckNo);
        receipt::CheckSwitches sw;
        sw.groupItems = fdHX6::IsOn(fdHX6::settings().gvGroupCheckItems);
        const std::optional<receipt::CheckData> data = reader.Read(sw);
        if (!data) return false;
        NoteCheck(*data);

        vsp->startDoc();
        Check_Head();
        const double deduction = FramedCheckItems(reader, *data);
        vsp->drawLine(m_load.fvLeftX, vsp->currentY(), m_load.fvLeftX + kFrameWidth, vsp->currentY());
        if (data->grouped) FramedCheckTreats(reader);
        FramedCheckTotals(*data, deduction);
        Check_Tail();
        vsp->endDoc();
        return true;
    });
}

void frmTM88II::NoteCheck(const receipt::CheckData& data) {
    const receipt::CheckBill& b = data.bill;
    m_obj.fvCheckNo = b.CheckNo;
    m_obj.fvCheckAmt = b.CheckAmt;
    m_obj.fvBillTime = b.BillTime;
    m_obj.fvCustTotal = basBase::FigureVal(b.CustTotal);
    m_obj.fvServID = b.ServID;
    m_obj.fvUserID = b.UserID;
    m_obj.fvPayCap = data.payCap;
    m_obj.fvOrderPID = data.table.value_or(QString());  // the rules of both checks always name one
}

bool frmTM88II::FramedBreakAbove(double y, double height) {
    if (!receipt::BreaksPage(*vsp, height, y, m_load.fvTopY + m_load.fvPageHeight)) return false;
    Check_Tail();
    vsp->newPage();
    Check_Head();
    return true;
}

void frmTM88II::FramedRowStart() {
    FramedBreakAbove(kRowBreakY);
    FramedRowSettings();
}

void frmTM88II::FramedRowSettings() {
    vsp->setTableBorderCode(platform::kBorderNone);
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setFontSize(11);
    vsp->setFontBold(false);
}

void frmTM88II::FramedRow(const QString& body) {
    // a row that would pass the frame's bottom goes on the next page as a whole (where it may
    // start is the business of the rows' own test: the mark of a further table may stand below
    // kRowBreakY); an amount that would not read takes room from the name
    const QString format = vsp->figureRoom(kRowFormat, body, {0});
    if (FramedBreakAbove(std::numeric_limits<double>::infinity(), vsp->tableHeight(format, body)))
        FramedRowSettings();
    vsp->addTable(format, QString(), body);
}

void frmTM88II::FramedCheckRow(const QString& name, double qty, const QString& amount) {
    FramedRow(Cell(name) + "|" + PlainNumber(qty) + "|" + amount + ";");
}

double frmTM88II::FramedCheckItems(const receipt::CheckReader& reader, const receipt::CheckData& data) {
    double deduction = 0;
    vsp->setFontSize(11);
    vsp->setTableBorderCode(platform::kBorderNone);
    const bool skips = m_load.fvPrintCheckSkip == QLatin1String("Y");
    for (const QSqlRecord& row : data.items) {
        const QString orderPID = ColText(row, "OrderPID");
        if (orderPID != m_obj.fvOrderPID.toString()) {
            m_obj.fvOrderPID = orderPID;
            m_obj.fvCustTotal = ColNum(row, "CustTotal");
            FramedRow(" .併單桌:" + Cell(orderPID) + "." + "||;");
        }
        FramedRowStart();  // a page break is tested for every row, also one left out below
        if (skips && receipt::SkipsLine(row, receipt::kFramedCheckSkips)) continue;
        QString name =
            receipt::DecorateName(ColText(row, "ItemName"), ColText(row, "ItemType"), receipt::kFramedNames);
        if (ColNum(row, "Price") < 0) {
            // grouped: the rows of this group alone, so that each deduction counts once
            const receipt::CheckReader::Deduction d = reader.DeductionOf(row, data.grouped);
            basBase::AddAmt(deduction, d.amount);
            name += "[" + d.note + "]";
        }
        const QString priceCap = ColText(row, "PriceCap");
        if (!priceCap.isEmpty()) name += "-" + priceCap;
        FramedCheckRow(name, ColNum(row, "Qty"), basBase::FormatAmt(ColNum(row, "Amt")));
    }
    return deduction;
}

void frmTM88II::FramedCheckTreats(const receipt::CheckReader& reader) {
    for (const QSqlRecord& row : reader.Treats()) {
        const double qty = ColNum(row, "Qty");
        if (qty == 0) continue;
        FramedRowStart();
        QString name = ColText(row, "ItemName");
        const QString priceCap = ColText(row, "PriceCap");
        if (!priceCap.isEmpty()) name += "-" + priceCap;
        FramedCheckRow(name, qty, QStringLiteral("招待"));
    }
}

void frmTM88II::FramedCheckTotals(const receipt::CheckData& data, double deduction) {
    const receipt::CheckBill& b = data.bill;
    FramedBreakAbove(kTotalsY);
    vsp->setCurrentY(kTotalsY);
    vsp->setFontSize(10);
    vsp->setFontBold(true);
    vsp->setTableBorderCode(platform::kBorderBox);
    vsp->setAlignmentCode(platform::kAlignCenterTop);
    // the totals rows lie with a small cell padding in place of the head's 70, so that all six
    // stay inside the frame and above the foot while no caption or amount touches a line of
    // their box
    vsp->setLayoutPair(vsp->lineSpacing(), kTotalsPadding);
    const auto totalsRow = [&](const QString& caption, double amount) {
        // the amount column holds 99,999,999元 at 10 points bold whole, the caption column the
        // longest caption; together as wide as before
        vsp->addTable(QStringLiteral(">1160|>1240;"), QString(),
                      caption + "|" + basBase::FormatAmt(amount) + "元" + ";",
                      platform::TableAppend::ContinueLast);
    };
    if (data.grouped && deduction != 0) {
        totalsRow(QStringLiteral("原消費額:"), basBase::SumAmt(b.OrderAmt, -deduction));
        totalsRow(QStringLiteral("抵扣金額:"), deduction);
    } else {
        totalsRow(QStringLiteral("消費金額:"), b.OrderAmt);
    }
    totalsRow(QStringLiteral("服務費:"), b.Service);
    if (b.Discount > 0) totalsRow(QStringLiteral("折扣額:"), b.Discount);
    if (b.Tax > 0) totalsRow(QStringLiteral("代小加計:"), b.Tax);
    totalsRow(QStringLiteral("結帳金額:"), b.CheckAmt);
}

void frmTM88II::Check_Head() {
    basADODB::GuardLocal(QStringLiteral("frmTM88II_Check_Head"), [&] {
        const double x0 = m_load.fvLeftX, y0 = m_load.fvTopY;
        vsp->setLayoutPair(100, 0);
        vsp->drawRectangle(x0, y0, x0 + kFrameWidth, y0 + m_load.fvPageHeight);
        // what a text of the head takes beyond its line moves the texts and rows under it down
        double down = CheckHeadName();
        CheckHeadTime(y0 + 580 + down);
        down += CheckHeadBill(y0 + 900 + down);
        down += CheckHeadTable(y0 + 1200 + down);
        CheckHeadCaptions(y0 + 1500 + down);
    });
}

double frmTM88II::CheckHeadName() {
    // the store's name centred on the frame and wrapped inside it
    const double x0 = m_load.fvLeftX;
    vsp->setAlignmentCode(platform::kAlignCenterTop);
    vsp->setFontSize(14);
    vsp->setCurrentY(m_load.fvTopY + 150);
    vsp->setCurrentX(x0 + kFrameInside);
    return receipt::SpanParagraph(*vsp, basBase::gsCustName, x0 + kFrameWidth - kFrameInside);
}

void frmTM88II::CheckHeadTime(double y) {
    const double x0 = m_load.fvLeftX, inside = x0 + kFrameWidth - kFrameInside;
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setFontSize(10);
    vsp->setCurrentY(y);
    vsp->setCurrentX(x0 + 100);
    vsp->text(QStringLiteral("時間:"));
    vsp->setCurrentX(x0 + 600);
    const QString now = platform::ui().now().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
    vsp->text(now);
    const bool unpaid = m_obj.fvBillTime.toString().isEmpty();
    const QString id = (unpaid ? m_obj.fvServID : m_obj.fvUserID).toString();
    // the staff's first five characters
    const QString who = (unpaid ? QStringLiteral("人員:") : QStringLiteral("收款:")) + id.left(5);
    // A long one starts further left, so that it ends inside the frame, but never nearer the time
    // than the head's texts stand apart; what that room cannot hold is drawn smaller, down to the
    // floor of its figures, and then ended after a whole piece with "…".
    const double whoX = std::max(x0 + 600 + vsp->textWidth(now) + kFrameInside,
                                 std::min(x0 + 2700, inside - vsp->textWidth(who)));
    const receipt::RoomText fit = platform::FitToLine(*vsp, who, inside - whoX);
    vsp->setCurrentX(whoX);
    vsp->setFontSize(fit.size);
    vsp->text(fit.text);
    vsp->setFontSize(10);
    vsp->text(QStringLiteral("\r\n"));
    // the rule a little below the line's end, where it keeps off the descending strokes of the
    // time row's Chinese
    vsp->drawLine(x0, vsp->currentY() + kRuleBelowTime, x0 + kFrameWidth, vsp->currentY() + kRuleBelowTime);
}

double frmTM88II::CheckHeadBill(double y) {
    // The check number and pay label, the page number after them (at X0 + 2700 at the least,
    // ending inside the frame at the most); a pay label the line cannot hold beside the page
    // number goes on, whole, under the check number.
    const double x0 = m_load.fvLeftX, inside = x0 + kFrameWidth - kFrameInside;
    vsp->setFontSize(10);
    QStringList billParts{"帳單號:" + m_obj.fvCheckNo.toString()};
    if (!m_obj.fvBillTime.toString().isEmpty()) billParts << m_obj.fvPayCap.toString();
    const QString page = "頁次:" + QString::number(vsp->currentPage());
    const double pageX =
        std::max(x0 + 2700, std::min(x0 + 100 + vsp->textWidth(billParts.join(' ')) + kFrameInside,
                                     inside - vsp->textWidth(page)));
    vsp->setCurrentY(y);
    vsp->setCurrentX(x0 + 100);
    const QString bill = receipt::ListText(*vsp, billParts, " ", pageX - kFrameInside);
    const double down = receipt::SpanParagraph(*vsp, bill, pageX - kFrameInside);
    vsp->setCurrentY(y);
    vsp->setCurrentX(pageX);
    vsp->text(page);
    return down;
}

double frmTM88II::CheckHeadTable(double y) {
    // The guest count at X0 + 2700, ending inside the frame at the most; the table before it keeps
    // to the room up to it: smaller, then wrapped, never over it.
    const double x0 = m_load.fvLeftX, inside = x0 + kFrameWidth - kFrameInside;
    vsp->setFontSize(10);
    vsp->setFontBold(false);
    const double guests = m_obj.fvCustTotal.toDouble();
    const QString guestText = "客數:" + (guests == 0 ? QString() : PlainNumber(guests));
    const double guestsX = std::min(x0 + 2700, inside - vsp->textWidth(guestText));
    vsp->setFontSize(11);
    vsp->setFontBold(true);
    vsp->setCurrentY(y);
    vsp->setCurrentX(x0 + 100);
    const double down = receipt::FixedText(*vsp, "桌次:" + m_obj.fvOrderPID.toString(),
                                           guestsX - kFrameInside, kTableNameLines);
    vsp->setFontSize(10);
    vsp->setFontBold(false);
    vsp->setCurrentY(y);
    vsp->setCurrentX(guestsX);
    vsp->text(guestText);
    return down;
}

void frmTM88II::CheckHeadCaptions(double y) {
    vsp->setTableBorderCode(platform::kBorderAboveBelowHeading);
    vsp->setCurrentY(y);
    vsp->setFontBold(false);
    vsp->setLayoutPair(120, 70);
    vsp->addTable(QStringLiteral("<2300|^600|>900 "), QString(),
                  QStringLiteral("      品    名|數量|金 額 ;"));
    vsp->setFontBold(false);
}

void frmTM88II::Check_Tail() {
    basBase::Guard(QStringLiteral("Check_Tail"), [&] {
        vsp->setFontBold(false);
        vsp->setAlignmentCode(platform::kAlignLeftTop);
        vsp->setFontSize(10);
        vsp->setCurrentY(m_load.fvTopY + m_load.fvPageHeight + 50);
        vsp->setCurrentX(m_load.fvLeftX + 50);
        // The store's footer, of any length, wraps under the frame within the frame's width and
        // the paper's bottom: a long one smaller, down to 7 points; one that room cannot hold ends
        // between two of its pieces with a mark, never inside a figure or a word.
        receipt::RoomParagraph(*vsp, fdHX6::settings().gsSlipFooter, m_load.fvLeftX + kFrameWidth - 50,
                               vsp->pageHeight() - vsp->marginBottom(), receipt::kLeastFootSize);
    });
}
