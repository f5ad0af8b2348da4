// frmTM88II: the continuous-roll check on the print control: one document without frame or page
// breaks of its own: the head (table, check number or cashier and time, guests and member, invoice
// numbers), the item rows, in grouped mode the complimentary items, the totals, the breakdown of a
// mixed payment, the signature line, the free foot lines, the seated time and the slip footer.
// The check is read by the check-data reader with the roll check's rules.
#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/PrintControl.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "receipt_printing/CheckData.h"
#include "receipt_printing/SlipLayout.h"
#include "receipt_printing/frmTM88II.h"

using basBase::PadRightB;
using basBase::PlainNumber;
using receipt::ColNum;
using receipt::ColText;

namespace {

// The item rows: name, quantity, amount (each width with the cell padding of 50 on both sides).
// The quantity column holds four characters at 13 points (12.5, 1000), the amount column
// 9999999 (a larger amount is drawn smaller); a long name wraps in what is left of the roll's
// width.
const QString kItemFormat = QStringLiteral("1920|^650|>1110");
// The mark of a further merged table: one cell as wide as an item row.
const QString kTableMarkFormat = QStringLiteral("3680");
// The totals rows: the amount column holds -99,999,999元 at 14 points bold whole.
const QString kTotalsFormat = QStringLiteral(">1580|>1920;");

bool isY(const QString& v) {
    return v == QLatin1String("Y");
}

// The table name of a table key ("A12-2" → "A12"): up to its first "-", or the whole key when it
// has none or begins with one.
QString TableName(const QString& orderPID) {
    const qsizetype dash = orderPID.indexOf('-');
    return dash > 0 ? orderPID.left(dash) : orderPID;
}

}  // namespace

// What the two heads of the roll check differ in.
struct frmTM88II::RollHeadParts {
    std::optional<QString> memberName;  // the member line names the member (VIP: number name)
    std::optional<QString> invoices;    // an invoice-number line under the member line
    bool borderBeforeCaptions;          // table border 0 set before the column captions
};

void frmTM88II::RollCheckHead(const RollHeadParts& parts) {
    const QString orderPID = m_obj.fvOrderPID.toString();
    vsp->setLayoutPair(110, 50);
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setCurrentY(m_load.fvTopY + 100);
    vsp->setCurrentX(m_load.fvLeftX + 200);
    vsp->setFontSize(17);
    vsp->setFontBold(true);
    RollLine(KpOn("chkNoSeqNo") ? "桌名:" + TableName(orderPID) : "桌次:" + orderPID);

    vsp->setFontSize(12);
    vsp->setCurrentY(vsp->currentY() + 50);
    const QString time = platform::ui().now().toString(QStringLiteral("HH:mm"));
    const QString checkNo = m_obj.fvCheckNo.toString();
    if (isY(m_load.fvHideTimeMark)) {
        RollLine("收款人員: " + PadRightB(m_obj.fvUserID.toString(), 6));
    } else if (m_obj.fvBillTime.toString().isEmpty()) {
        RollLine("帳單號:" + checkNo);
        RollLine("印單時間:" + time + "   " + "人員:" + PadRightB(m_obj.fvServID.toString(), 6));
    } else {
        // a card type per invoice behind the pay label: the line breaks only between two of them
        RollLine(receipt::ListText(*vsp, ("帳單號:" + checkNo + " " + m_obj.fvPayCap.toString()).split('/'),
                                   "/", m_load.fvLeftX + m_load.fvLineWidth));
        RollLine("印單時間:" + time + "   " + "收款:" + PadRightB(m_obj.fvUserID.toString(), 6));
    }
    vsp->setFontBold(false);

    const QString vipNo = m_obj.fvVIPNo.toString();
    QString member = "客數:" + PlainNumber(m_obj.fvCustTotal.toDouble());
    if (!vipNo.isEmpty())
        member += parts.memberName ? " (VIP: " + vipNo + " " + *parts.memberName + ")"
                                   : " (會員編號:" + vipNo + ")";
    RollLine(member);
    // the invoice numbers: a line breaks only between two of them
    if (parts.invoices)
        RollLine(receipt::ListText(*vsp, ("發票號碼: " + *parts.invoices).split('/'), "/",
                                   m_load.fvLeftX + m_load.fvLineWidth));

    RuleLine();
    if (parts.borderBeforeCaptions) vsp->setTableBorderCode(platform::kBorderNone);
    RollCaptions(QStringLiteral("<2150|^650|>880"), QStringLiteral("      品名|數量|金額;"));
}

bool frmTM88II::PrintCheckS1(const QString& pvCPrinter, const QString& pvCheckNo, bool pvPreview) {
    return FrameRun(Rule(QStringLiteral("PrintCheckS1")), pvPreview, pvCPrinter, [&] {
        const receipt::CheckReader reader(receipt::kRollCheckRules, pvCheckNo);
        receipt::CheckSwitches sw;
        sw.checkInvNo = isY(m_load.fvCheckInvNo);
        sw.useCardType = fdHX6::IsOn(fdHX6::settings().gvUseCardType);
        sw.groupItems = fdHX6::IsOn(fdHX6::settings().gvGroupCheckItems);
        const std::optional<receipt::CheckData> data = reader.Read(sw);
        if (!data) return false;
        const receipt::CheckBill& b = data->bill;
        NoteCheck(*data);
        m_obj.fvVIPNo = b.VIPNo;

        vsp->startDoc();
        RollHeadParts head{std::nullopt, std::nullopt, true};
        if (!b.VIPNo.isEmpty() && isY(m_load.fvPrintVIPName))
            head.memberName = reader.MemberName(b.VIPNo).value_or(QString());
        if (sw.checkInvNo && !b.BillTime.isEmpty()) head.invoices = data->invoices;
        RollCheckHead(head);
        const double deduction = RollCheckItems(reader, *data);
        RuleLine();
        if (data->grouped) RollCheckTreats(reader);
        RollCheckTotals(b, deduction);
        RollCheckFoot(reader, *data);
        vsp->endDoc();
        vsp->setTableBorderCode(platform::kBorderBox);
        return true;
    });
}

double frmTM88II::RollCheckItems(const receipt::CheckReader& reader, const receipt::CheckData& data) {
    double deduction = 0;
    vsp->setFontSize(13);
    vsp->setTableBorderCode(platform::kBorderNone);
    const bool skips = isY(m_load.fvPrintCheckSkip);
    for (const QSqlRecord& row : data.items) {
        const QString itemType = ColText(row, "ItemType");
        const QString servType = ColText(row, "ServType");
        const QString orderPID = ColText(row, "OrderPID");
        QString name = ColText(row, "ItemName");
        if (!servType.isEmpty()) name += "[" + servType + "]";
        if (itemType == QLatin1String("ND") || ColNum(row, "TypeNo") >= 100) name += "*";
        // a table change is marked before the skip rules, also when its first row is left out
        if (orderPID != m_obj.fvOrderPID.toString()) {
            vsp->addTable(kTableMarkFormat, QString(), " .併單桌:" + Cell(orderPID) + ".;");
            m_obj.fvOrderPID = orderPID;
        }
        if (skips && receipt::SkipsLine(row, receipt::kRollCheckSkips)) continue;
        name = receipt::DecorateName(name, itemType, receipt::kRollCheckNames);
        const double price = ColNum(row, "Price");
        if (price < 0) {
            const receipt::CheckReader::Deduction d = reader.DeductionOf(row, data.grouped);
            basBase::AddAmt(deduction, d.amount);
            if (!d.note.isEmpty()) name += "[" + d.note + "]";
        }
        const QString priceCap = ColText(row, "PriceCap");
        QString body = Cell(name);
        if (priceCap.isEmpty())
            body += "|";
        else if (priceCap == QStringLiteral("時價"))
            body += "(" + PlainNumber(price) + ")|";
        else
            body += "-" + Cell(priceCap) + "|";
        body += PlainNumber(ColNum(row, "Qty")) + "|" + PlainNumber(ColNum(row, "Amt")) + ";";
        RollItemRow(kItemFormat, body);
    }
    return deduction;
}

void frmTM88II::RollCheckTreats(const receipt::CheckReader& reader) {
    for (const QSqlRecord& row : reader.Treats()) {
        const double qty = ColNum(row, "Qty");
        if (qty == 0) continue;
        QString name = ColText(row, "ItemName");
        const QString priceCap = ColText(row, "PriceCap");
        if (!priceCap.isEmpty()) name += "-" + priceCap;
        RollItemRow(kItemFormat, Cell(name) + "(" + PlainNumber(ColNum(row, "Price") * qty) + ")|" +
                                     PlainNumber(qty) + "|" + "招待" + ";");
    }
}

void frmTM88II::RollCheckTotals(const receipt::CheckBill& b, double deduction) {
    vsp->setCurrentY(vsp->currentY() + 100);
    vsp->setFontSize(14);
    vsp->setFontBold(true);
    vsp->setTableBorderCode(platform::kBorderNone);
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    const auto F = [](double v) { return basBase::FormatAmt(v); };
    const auto totalsRow = [&](const QString& caption, const QString& amount, bool ruled = false) {
        if (ruled) vsp->setTableBorderCode(platform::kBorderAbove);
        vsp->addTable(kTotalsFormat, QString(), Cell(caption) + "|" + amount + "元" + ";",
                      platform::TableAppend::ContinueLast);
        if (ruled) vsp->setTableBorderCode(platform::kBorderNone);
    };
    const double consumption = basBase::SumAmt(b.OrderAmt, -deduction);
    totalsRow(QStringLiteral("消費額:"), F(consumption));
    if (b.Service > 0) totalsRow(QStringLiteral("服務費:"), F(b.Service));
    if (KpOn("chkPrintSalesTotal"))
        totalsRow(QStringLiteral("應收金額:"), F(basBase::SumAmt(consumption, b.Service)), true);
    if (deduction != 0) totalsRow(QStringLiteral("抵扣額:"), F(deduction));
    if (b.Discount > 0) {
        QString caption;
        if (KpOn("chkNoDiscountNote"))
            caption = QStringLiteral("折扣:");
        else if (b.Remark.size() > 3)
            caption = "(" + b.Remark + ")";
        else
            caption = "折扣(" + b.Remark + ")";
        totalsRow(caption, "-" + F(b.Discount));
    }
    if (b.Tax > 0) totalsRow(m_load.fvTaxCap, F(b.Tax));
    // one sign: the deducted amount printed negated (−100 prints as 100)
    if (b.DeductAmt != 0) totalsRow(fdHX6::settings().gvDeductLabel.toString(), F(-b.DeductAmt));
    totalsRow(QStringLiteral("結帳額:"), F(b.CheckAmt), true);
}

void frmTM88II::RollCheckFoot(const receipt::CheckReader& reader, const receipt::CheckData& data) {
    const receipt::CheckBill& b = data.bill;
    if (const std::optional<QString> paid = receipt::PaymentParts(b)) {
        vsp->setFontSize(11);
        vsp->setCurrentX(m_load.fvLeftX + 50);
        vsp->setCurrentY(vsp->currentY() + 50);
        // the parts ("現金:1,000", "信用卡:2,000"): a line breaks only between two of them
        RollLine(receipt::ListText(*vsp, ("(" + *paid + ")").split(' '), " ",
                                   m_load.fvLeftX + m_load.fvLineWidth));
    }
    vsp->setFontBold(true);
    vsp->setAlignmentCode(platform::kAlignLeftBaseline);
    vsp->setFontSize(10);
    vsp->setCurrentY(vsp->currentY() + 250);
    if (receipt::AsksSignature(b, data.payCap)) RollLine(" SIGN:[" + b.CustNo + "] ");
    for (int i = 1; i <= 4; ++i) {
        QString remark;
        if (!basADODB::getParamValue(QStringLiteral("SlipRemark%1").arg(i), remark)) continue;
        if (i == 1) {
            vsp->setCurrentY(vsp->currentY() + 100);
            vsp->setFontSize(11);
        }
        RollLine(" " + remark);
    }
    vsp->setCurrentY(vsp->currentY() + 100);
    const QString seated = isY(m_load.fvPrintCheckEnterTime) ? reader.SeatedMark() : QString();
    vsp->setCurrentX(m_load.fvLeftX + 50);
    vsp->setFontBold(false);
    vsp->setFontSize(10);
    RollLine(seated + " " + fdHX6::settings().gsSlipFooter);
}

void frmTM88II::Check_HeadS1() {
    basADODB::GuardLocal(QStringLiteral("frmTM88II_Check_HeadS1"), [&] {
        // the member's number only, no invoice line, the border as it is
        RollCheckHead(RollHeadParts{std::nullopt, std::nullopt, false});
    });
}
