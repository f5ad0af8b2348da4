/*
 * Writes one check to the receipt printer's port from CheckData already read: the reversed title
 * and head lines, one item line per item row, the complimentary groups in grouped mode, the totals
 * and one of two foots. The switches in m_set choose which head lines and totals appear. The
 * reader supplies the look-ups made along the way: deductions, the member name, complimentary
 * groups and the seated time. Every text is laid with the columns of the current size, so each
 * size word comes before the lines it governs.
 */
#include "receipt_printing/PortCheck.h"

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/Ui.h"
#include "receipt_printing/OrderRecords.h"
#include "receipt_printing/PortText.h"

using basBase::PadLeftB;
using basBase::PadLeftNum;
using basBase::PadRightB;
using basBase::PlainNumber;

namespace receipt {
namespace {

// right-8: an amount text right-aligned in 8 columns, whole when wider.
QString Right8(const QString& text) {
    return PadLeftNum(text, 8);
}
// The fixed "#,##0" form.
QString Grouped(double v) {
    return basBase::FormatNum(v, QStringLiteral("#,##0"));
}

// An item line: text below 30 bytes on one line, else its first 15 characters and the rest up to
// the 30th on a second line. A complimentary line: 32 bytes or less on one line, else 16
// characters and the rest up to the 31st.
const PortItemRule kItemRule{.field = 30, .longFrom = 30, .firstChars = 15, .mostChars = 30};
const PortItemRule kTreatRule{.field = 32, .longFrom = 33, .firstChars = 16, .mostChars = 31};

}  // namespace

// The amount takes a blank and 7 right-aligned columns, the figures follow the name, and kItemRule
// decides where a long name breaks.
PortLines PortCheckItemLines(const QString& name, const QString& figures, double amt, int columns) {
    return PortItemLines({name, figures, " " + PadLeftNum(PlainNumber(amt), 7)}, kItemRule, columns);
}

// The amount column holds "招待" padded to 5 bytes in place of a number, laid by kTreatRule.
PortLines PortCheckTreatLines(const QString& name, const QString& figures, int columns) {
    return PortItemLines({name, figures, " " + PadLeftB(QStringLiteral("招待"), 5)}, kTreatRule, columns);
}

// Items must run before Totals: each deduction row adds to m_deduction while the items are
// written, and Totals derives the consumption from it. The foot is chosen by the exact footer text
// ".小菜另計".
void PortCheckWriter::Write() {
    Head();
    Items();
    if (m_data.grouped) Treats();
    Totals();
    if (m_set.slipFooter == QStringLiteral(".小菜另計"))
        SideDishFoot();
    else
        RegularFoot();
}

// The title is laid at double size with a right spacing of 1, which gives 512/((12+1)×2) = 19
// columns. After NormalSize the spacing of 1 still holds, so the head lines get 39.
void PortCheckWriter::Head() {
    const CheckBill& b = m_data.bill;
    m_out.put(EscWord::DoubleSize);
    m_out.put(EscWord::CjkSpacing, {1, 1});
    m_out.put(EscWord::RightSpacing, {1});
    m_out.put(EscWord::ReverseOn);
    // With noSeqNo, the title shows the check number from its eighth character on.
    if (m_set.noSeqNo)
        m_out.put(LayRuns({FigureRun("[單號" + m_checkNo.mid(7) + "]"), TextRun(" " + m_data.titleTblName)},
                          m_out.columns()));
    else
        m_out.put(CaptionLines("[帳單] " + m_data.titleTblName, "-" + m_data.titleTblSeq, m_out.columns()));
    m_out.put(EscWord::ReverseOff);
    m_out.put(EscWord::NormalSize);
    m_out.emptyLine();
    m_out.lineSpacing(85);

    if (m_set.hideTimeMark) {
        m_out.emptyLine();
    } else {
        // the pay label with its card types breaks only between them
        std::vector<PortRun> runs{TextRun("帳單號: "), FigureRun(m_checkNo)};
        if (!b.BillTime.isEmpty())
            for (const PortRun& r : ListRuns(QString(), " " + m_data.payCap, '/')) runs.push_back(r);
        m_out.put(LayRuns(runs, m_out.columns()));
    }

    if (m_set.showWaiter)
        m_out.put(LayText("服務員: " + PadRightB(b.ServID, 6) + "      收款: " + PadRightB(b.UserID, 6),
                          m_out.columns()));
    else
        m_out.put(LayText("收款員: " + PadRightB(b.UserID, 6), m_out.columns()));

    if (!m_set.hideTimeMark) {
        // the date, the time and the guests each whole
        std::vector<PortRun> time{TextRun("印單時間: "), FigureRun(m_set.opDate), TextRun("  "),
                                  FigureRun(platform::ui().now().toString(QStringLiteral("HH:mm")))};
        if (!b.CustTotal.isEmpty()) {
            time.push_back(TextRun("   "));
            time.push_back(FigureRun("客數:" + b.CustTotal));
        }
        m_out.put(LayRuns(time, m_out.columns()));
    }

    // MemberName is asked only when printVIPName is on; with it off, or with no such member, the
    // line shows the number alone.
    if (!b.VIPNo.isEmpty()) {
        std::optional<QString> name;
        if (m_set.printVIPName) name = m_reader.MemberName(b.VIPNo);
        m_out.put(name ? CaptionLines("會員: " + *name, "(" + b.VIPNo + ")", m_out.columns())
                       : CaptionLines("會員編號: ", b.VIPNo, m_out.columns()),
                  LineEnd::Lf);
    }

    if (m_set.checkInvNo && !b.BillTime.isEmpty()) {
        m_out.put(LayRuns(ListRuns("發票號碼: ", m_data.invoices, '/'), m_out.columns()));
    }

    // Only the single-byte half is reset here, and double width was already off, so the 39-dash
    // rules below fit the 39 columns and each goes out in one write.
    m_out.put(EscWord::NormalSizeSingle);
    m_out.lineSpacing(20);
    m_out.rule(39);
    m_out.put(LayText(QStringLiteral("     品名 x 數量                 金 額"), m_out.columns()));
    m_out.rule(39);
    m_out.lineSpacing(70);
}

void PortCheckWriter::Items() {
    if (m_data.items.empty()) return;
    // The column places are looked up once, in the first row, and reused for every row of the same
    // answer.
    const ItemColumns col(m_data.items.front());
    for (const QSqlRecord& row : m_data.items) ItemLine(row, col);
}

void PortCheckWriter::ItemLine(const QSqlRecord& row, const ItemColumns& col) {
    const QString itemName = ColText(row, col.itemName);
    const QString type = ColText(row, col.itemType);
    const QString servType = ColText(row, col.servType);
    QString name = itemName;
    if (!servType.isEmpty()) name += "[" + servType + "]";
    // E.g. a row of TypeNo 120 gets "*ND" whatever its type.
    if (type == QLatin1String("ND") || ColNum(row, col.typeNo) >= 100) name += "*ND";

    const QString orderPID = ColText(row, col.orderPID);
    // A row of a different order from the last one printed heads a join line, and m_table
    // remembers that order. This runs before the skip test, so a joined order whose rows are all
    // skipped still gets its line.
    if (orderPID != m_table.toString()) {
        m_out.put(LayRuns(OrderIdRuns(" .併單桌:", orderPID, "."), m_out.columns()));
        m_table = orderPID;
    }

    if (m_set.printCheckSkip && SkipsLine(row, kPortCheckSkips)) return;

    name = DecorateName(name, type, kRollNames);

    const double price = ColNum(row, col.price);
    // A negative price marks a deduction; its amount goes into m_deduction for Totals and its
    // notes go into the name.
    if (price < 0) {
        const CheckReader::Deduction d = m_reader.DeductionOf(row, m_data.grouped);
        basBase::AddAmt(m_deduction, d.amount);
        if (!d.note.isEmpty()) name += "[" + d.note + "]";
    }

    // the market price and the quantity are figures; a caption is part of the name
    const QString priceCap = ColText(row, col.priceCap);
    QString figures;
    // E.g. a 時價 row of price 120 and quantity 2 gets the figures "(120) x2"; any other caption is
    // joined to the name, e.g. "-大".
    if (priceCap == QStringLiteral("時價"))
        figures = "(" + PlainNumber(price) + ")";
    else if (!priceCap.isEmpty())
        name += "-" + priceCap;
    figures += " x" + PlainNumber(ColNum(row, col.qty));

    m_out.put(PortCheckItemLines(name, figures, ColNum(row, col.amt), m_out.columns()));
}

void PortCheckWriter::Treats() {
    // The figures show the quantity, with the price times the quantity in brackets; e.g. price 50,
    // quantity 2 gives " x2(100)". Groups of quantity 0 are left out.
    for (const QSqlRecord& row : m_reader.Treats()) {
        const double qty = ColNum(row, "Qty");
        if (qty == 0) continue;
        QString name = ColText(row, "ItemName");
        const QString priceCap = ColText(row, "PriceCap");
        if (!priceCap.isEmpty()) name += "-" + priceCap;
        const QString figures = " x" + PlainNumber(qty) + "(" + PlainNumber(ColNum(row, "Price") * qty) + ")";
        m_out.put(PortCheckTreatLines(name, figures, m_out.columns()));
    }
}

void PortCheckWriter::Totals() {
    const CheckBill& b = m_data.bill;
    m_out.put(EscWord::NormalSize);
    m_out.lineSpacing(20);
    m_out.rule(39);
    m_out.lineSpacing(70);
    // E.g. OrderAmt 500 with a deduction total of 30 gives 470.
    const double consumption = basBase::SumAmt(b.OrderAmt, -m_deduction);
    // The columns are taken once at normal size. The double-width total below asks again, and
    // NormalSize brings them back to this value for the later lines.
    const int columns = m_out.columns();
    m_out.put(CaptionLines("消費額: ", Right8(basBase::FormatAmt(consumption)) + "元", columns));
    if (b.Service > 0)
        m_out.put(CaptionLines("服務費: ", Right8(Grouped(b.Service)) + "元 ", columns), LineEnd::Lf);
    if (m_set.printSalesTotal) {
        m_out.put(EscWord::DoubleWidth);
        m_out.put(
            CaptionLines("應收金額: ", basBase::FormatAmt(basBase::SumAmt(consumption, b.Service)) + "元",
                         m_out.columns()));
        m_out.put(EscWord::NormalSize);
        // 37 dashes fit the 39 columns, so the rule goes out in one write.
        m_out.rule(37);
    }
    if (m_deduction != 0)
        m_out.put(CaptionLines("抵扣額: ", Right8(basBase::FormatAmt(m_deduction)) + "元", columns));
    if (b.Discount > 0) {
        std::vector<PortRun> runs{TextRun("折扣額: "), FigureRun(Right8("-" + Grouped(b.Discount)) + "元 ")};
        // The bill's Remark serves as the discount's note unless noDiscountNote is on.
        if (!m_set.noDiscountNote) runs.push_back(TextRun(" <" + b.Remark + ">"));
        m_out.put(LayRuns(runs, columns), LineEnd::Lf);
    }
    if (b.Tax > 0)
        m_out.put(CaptionLines(m_set.taxCap + ":", Right8(Grouped(b.Tax)) + "元 ", columns), LineEnd::Lf);
    if (b.DeductAmt != 0)
        m_out.put(CaptionLines(m_set.deductLabel + ": ", Right8(Grouped(b.DeductAmt)) + "元 ", columns),
                  LineEnd::Lf);
    m_out.feed(1);
}

void PortCheckWriter::SideDishFoot() {
    m_out.put(LayText(QStringLiteral("小菜30元: _____ 盤"), m_out.columns()), LineEnd::Lf);
    m_out.put(LayText(QStringLiteral("小菜50元: _____ 盤"), m_out.columns()), LineEnd::Lf);
    m_out.put(LayText(QStringLiteral("   飲 料: _____ 元"), m_out.columns()), LineEnd::Lf);
    m_out.emptyLine(LineEnd::Lf);
    m_out.put(EscWord::DoubleSize);
    m_out.put(LayText(QStringLiteral(" [總金額: _____ 元]"), m_out.columns()));
    m_out.put(EscWord::NormalSize);
    m_out.emptyLine(LineEnd::Lf);
}

void PortCheckWriter::RegularFoot() {
    const CheckBill& b = m_data.bill;
    m_out.put(EscWord::DoubleSize);
    // The total is right-aligned within 19 columns, the width at double size.
    m_out.put(RightAlignedLines("[總金額: ", basBase::FormatAmt(b.CheckAmt) + "元]", 19, m_out.columns()));
    m_out.put(EscWord::NormalSize);
    m_out.emptyLine();

    // one line where it fits, else broken between the parts
    if (const std::optional<QString> parts = PaymentParts(b))
        m_out.put(LayRuns(ListRuns("  (", *parts + ")", ' '), m_out.columns()));
    m_out.emptyLine();

    // the customer's number whole in its brackets
    if (AsksSignature(b, m_data.payCap))
        m_out.put(LayRuns({TextRun(" SIGN:"), FigureRun("[" + b.CustNo + "] ")}, m_out.columns()));

    // The seated mark is looked up only when printCheckEnterTime is on; without it, the footer
    // line starts with an empty figure run.
    const QString seated = m_set.printCheckEnterTime ? m_reader.SeatedMark() : QString();
    m_out.put(LayRuns({FigureRun(seated), TextRun("  " + m_set.slipFooter)}, m_out.columns()));

    // SlipRemark1 to SlipRemark4 print in order, each skipped when getParamValue finds none. The
    // feed and the spacing of 90 come only before SlipRemark1, so without it the later remarks
    // follow with no feed.
    for (int i = 1; i <= 4; ++i) {
        QString remark;
        if (!basADODB::getParamValue(QStringLiteral("SlipRemark%1").arg(i), remark)) continue;
        if (i == 1) {
            m_out.feed(1);
            m_out.lineSpacing(90);
        }
        m_out.put(LayText("  " + remark, m_out.columns()));
    }
}

}  // namespace receipt
