/*
 * Lays out the entertainment-tax form. LayOut sets up the page, prints the title, period and
 * seller block, then gives a Member to WalkRegisterBlocks, which calls openBlock, dayRow,
 * closeBlock and finally closing as it reaches each step. The Member keeps the net-sales and
 * tax-base sums across the whole walk, never resetting them per block. closing turns the base sum
 * into tax, reward and amount due, then adds the blank-invoice row.
 */
#include "invoice_reports/EntTaxForm.h"
#include "invoice_reports/LayoutSteps.h"

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "platform/PrintControl.h"

namespace invoice_reports {

namespace EntTaxForm {

namespace {

using platform::PrintControl;

// The tax rate the invoice amounts include, and the entertainment-tax rate.
constexpr double kInvoiceTaxRate = 0.05;
// Also counted once in TaxBase's divisor and shown on the register line as the rate.
constexpr double kEntTaxRate = 0.05;
// Applied to the rounded tax, not to the base.
constexpr double kRewardRate = 0.01;

// The register totals and the tax lines: one-row tables without heading.
const QString kTotalsFormat = QStringLiteral(">1800#>1600;");

// Lays the form's register blocks out as the walk reaches each step; keeps the form sums.
class Member : public PeriodMember {
  public:
    // Holds references only, so vsp and in must outlive the member; LayOut keeps both alive for
    // the whole walk.
    Member(PrintControl& vsp, const Input& in) : m_vsp(vsp), m_in(in) {}

    // Summed over every day row of the walk, not per block.
    double netTotal = 0, baseTotal = 0;

    // m_opened lets closing know whether any block ran afterLastDay already.
    void openBlock(const DayGroup& first) override {
        m_opened = true;
        m_vsp.setFontSize(10);
        m_vsp.setAlignmentCode(platform::kAlignLeftBaseline);
        m_vsp.text(QStringLiteral("日期: ") + PeriodDatesText(m_in.b, m_in.e));
        m_vsp.setAlignmentCode(platform::kAlignRightBaseline);
        // For example, 100 × 0.05 prints as "稅率: 5%".
        m_vsp.paragraph(QStringLiteral("收銀機編號: ") + first.posID + QStringLiteral("  發票字軌: ") +
                        first.track() + QStringLiteral("  稅率: ") + basBase::PlainNumber(100 * kEntTaxRate) +
                        QStringLiteral("%"));
        m_vsp.setFontSize(11);
        down(m_vsp, 50);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        // The heading row starts the table alone; each dayRow then continues this same table.
        m_vsp.addTable(kFormat, QString(), kHeadings);
    }

    void dayRow(const DayGroup& g, const DayFigures& f) override {
        // Only the printed row uses the adjusted void-list cell; the sums below take f as given.
        const DayFigures shown = WithVoidListCell(f, m_vsp, kFormat);
        m_vsp.addTable(kFormat, kHeadings, DayRow(g, shown, m_vsp.tableSeparator()),
                       platform::TableAppend::ContinueLast);
        basBase::AddAmt(netTotal, f.taxable);
        // Each day's base is rounded before summing, so the total is a sum of rounded bases. For
        // example, two days of 1100 give 1000 each, 2000 in all.
        basBase::AddAmt(baseTotal, TaxBase(f.taxable));
    }

    void closeBlock(const QString& posID, const PeriodSums& block, bool last) override {
        // A block that is not the last gets no 合計 row, only its totals and a new page.
        if (!last) {
            down(m_vsp, 200);
            m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
            m_vsp.setFontSize(13);
            blockTotals(posID, block);
            m_vsp.newPage();
            return;
        }
        // After the last day group: the form's "合計" row while the block has invoices, then the
        // block's totals below it.
        if (block.issued != 0) {
            const QChar col = m_vsp.tableSeparator().at(0), row = m_vsp.tableSeparator().at(1);
            m_vsp.addTable(kFormat, kHeadings,
                           QStringLiteral("合計") + col + col + basBase::FormatAmt(block.issued) + col +
                               basBase::FormatAmt(netTotal) + col + basBase::FormatAmt(baseTotal) + col +
                               col + row,
                           platform::TableAppend::ContinueLast);
        }
        afterLastDay();
        blockTotals(posID, block);
    }

    void closing(const PeriodSums&) override {
        // With no day groups no block ran afterLastDay, so its moves are made here to keep the tax
        // lines' spacing.
        if (!m_opened) afterLastDay();
        const QChar col = m_vsp.tableSeparator().at(0), row = m_vsp.tableSeparator().at(1);
        // For example, a base total of 20000 gives tax Int(1000 + 0.5) = 1000, reward Int(10 +
        // 0.5) = 10, and due 990.
        const TaxDue due = TaxDueOf(baseTotal);
        down(m_vsp, 200);
        m_vsp.addTable(kTotalsFormat, QString(),
                       QStringLiteral("代徵娛樂稅") + col + basBase::FormatAmt(due.tax) + row);
        m_vsp.addTable(kTotalsFormat, QString(),
                       QStringLiteral("獎勵金") + col + basBase::FormatAmt(due.reward) + row);
        m_vsp.addTable(kTotalsFormat, QString(),
                       QStringLiteral("應繳娛樂稅") + col + basBase::FormatAmt(due.due) + row);
        down(m_vsp, 200);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        // The blank-invoice row is printed only when blanks.shown() holds.
        if (m_in.blanks.shown())
            m_vsp.addTable(kBlankInvoicesFormat, QString(), m_in.blanks.row(m_vsp.tableSeparator()));
    }

  private:
    // The moves after the last day group, with or without a block.
    void afterLastDay() {
        down(m_vsp, 200);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        down(m_vsp, 200);
        m_vsp.setFontSize(12);
    }

    void blockTotals(const QString& posID, const PeriodSums& block) {
        AddBlockTotals(m_vsp, kTotalsFormat, BlockTotals(posID, block, m_vsp.tableSeparator()));
    }

    PrintControl& m_vsp;
    const Input& m_in;
    bool m_opened = false;
};

}  // namespace

const QString kRegister = QStringLiteral("WS01");
// The count column holds a month's count of five characters ("1,240") at 11 points with its padding.
const QString kFormat = QStringLiteral(">600#^2600#>670#>1400#>1400#<4100;");
const QString kHeadings =
    QStringLiteral("日#開立發票起迄號碼#張數#總銷售淨額#娛樂稅淨額#     誤開發票作廢號碼;");

DayGroupQuery Query() {
    DayGroupQuery q;
    q.onlyPOSID = kRegister;
    return q;
}

WalkOptions Walk() {
    WalkOptions w;
    // Ranges and issue-date figures are taken by InvDate.
    w.range = RangeOptions{3, false, false, DayColumn::InvDate};
    // Only the void amount is taken by operating date, so net sales subtract the voids the day's
    // gross actually holds.
    w.queries.voidAmountByOPDate = true;
    return w;
}

double TaxBase(double netSales) {
    // Adding 0.5 before the floor rounds half up. For example, net 1234 gives 1234 / 1.1 =
    // 1121.82, then 1122.32, floored to 1122.
    return basBase::IntFloor(netSales / (1 + kInvoiceTaxRate + kEntTaxRate) + 0.5);
}

TaxDue TaxDueOf(double taxBaseTotal) {
    TaxDue d;
    d.tax = basBase::IntFloor(kEntTaxRate * taxBaseTotal + 0.5);
    d.reward = basBase::IntFloor(kRewardRate * d.tax + 0.5);
    // Adding the negated reward subtracts it with the amount arithmetic's own rounding.
    d.due = basBase::SumAmt(d.tax, -d.reward);
    return d;
}

QString DayRow(const DayGroup& g, const DayFigures& f, const QString& seps) {
    const QChar col = seps.at(0), row = seps.at(1);
    // The count is a plain number; amounts use amount format. CellText keeps a separator inside a
    // range or void text from splitting the cell.
    return g.dayText() + col + basBase::CellText(f.rangeText, seps) + col + QString::number(f.invoiceCount) +
           col + basBase::FormatAmt(f.taxable) + col + basBase::FormatAmt(TaxBase(f.taxable)) + col +
           basBase::CellText(f.voidList, seps) + row;
}

void LayOut(PrintControl& vsp, const Input& in, const std::vector<DayGroup>& groups, PeriodSource& src) {
    vsp.setMarginTop(500);
    vsp.setFontName(QStringLiteral("標楷體"));
    // The separators "#;" match kFormat, kHeadings and DayRow's default seps.
    vsp.setTableSeparator(QStringLiteral("#;"));
    vsp.setLayoutPair(100, 60);
    vsp.startDoc();

    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    vsp.setFontSize(12);
    vsp.paragraph(QStringLiteral("免用娛樂票券代徵娛樂稅款申請表"));
    vsp.setFontSize(10);
    vsp.paragraph(TaiwanPeriodLine(in.b, in.e));

    // The margins narrow only after the title lines, so the title is centred on the full width
    // while the seller block and tables use 700.
    vsp.setMarginLeft(700);
    vsp.setMarginRight(700);
    vsp.setAlignmentCode(platform::kAlignLeftBaseline);
    PrintSellerBlock(vsp, in.seller, kSellerFiling);

    Member member(vsp, in);
    // Every step of the body is laid out by the walk's calls into the member; endDoc must follow
    // only after the walk returns.
    WalkRegisterBlocks(groups, Walk(), src, member);
    vsp.endDoc();
}

}  // namespace EntTaxForm

}  // namespace invoice_reports
