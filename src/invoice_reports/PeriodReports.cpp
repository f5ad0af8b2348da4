/*
 * Lays out three period reports: the filing statement (A4, with each line also added to the
 * preview form's line list), the monthly list (A4) and the list on the bill printer roll. Each
 * LayOut function applies its print-control settings before startDoc, writes the title and seller
 * rows, and hands a PeriodMember to WalkRegisterBlocks, which calls openBlock, dayRow and
 * closeBlock for each register and then closing. FilingStatement and MonthList collect a block's
 * days in a DayTableBlock and print them all at closeBlock. BillMonthList prints each day as it
 * arrives. The grand rows come last, then endDoc.
 */
#include "invoice_reports/PeriodReports.h"
#include "invoice_reports/LayoutSteps.h"

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "dialogs/PreviewForm.h"
#include "platform/PrintControl.h"

namespace invoice_reports {

using platform::PrintControl;
using platform::TableAppend;

namespace {

// Column separator, then row end: "#;" for the A4 reports and "|;" for the roll. Each must match
// the separator the layout sets with setTableSeparator, because AddBlockTotals builds its rows
// from vsp.tableSeparator().
const QString kHashSeps = QStringLiteral("#;");
const QString kBarSeps = QStringLiteral("|;");

QString amt(double v) {
    return basBase::FormatAmt(v);
}
QString plain(double v) {
    return basBase::PlainNumber(v);
}
QString num(int n) {
    return QString::number(n);
}

// The period in the short date form.
QString periodText(const PeriodHead& h) {
    return PeriodDatesText(h.b, h.e);
}
// The register line of a block heading; gap: the blanks before 發票字軌.
QString registerText(const DayGroup& first, const QString& gap, const QString& seps) {
    // The register and the track (the first two characters of the day group's first number) go
    // through CellText for the same separators as the table that prints them.
    return QStringLiteral("收銀機編號: ") + basBase::CellText(first.posID, seps) + gap +
           QStringLiteral("發票字軌: ") + basBase::CellText(first.track(), seps);
}

// The closing rows of the A4 reports (separators "#;"): tax-free and taxable totals; voids and
// the amount of the period.
QString taxTotalsRow(const PeriodSums& g) {
    // Four cells: the tax-free total as a plain number and the taxable total in amount format.
    return QStringLiteral("免稅合計#") + plain(g.taxFree) + QStringLiteral("#應稅合計#") + amt(g.taxable) +
           ';';
}
QString periodTotalsRow(const PeriodSums& g) {
    // The period amount is SumAmt of the tax-free and taxable totals, so gross and void amounts do
    // not enter it directly.
    return QStringLiteral("作廢總張數#") + num(g.voids) + QStringLiteral("#合計總金額#") +
           amt(basBase::SumAmt(g.taxFree, g.taxable)) + ';';
}

// A day's row of the day table.
QString dayRowText(const DayGroup& g, const DayFigures& f) {
    // Used as the DayTableBlock row function, so it must use "#;", the separators DayTableBlock
    // expects.
    return DayTableRow(g, f, kHashSeps);
}

// ---------------------------------------------------------------- the filing statement

const QString kFilingTotals = QStringLiteral(">1800#>1600;");
const QString kFilingGrand = QStringLiteral("^2000#^1400#^2000#>1800;");

// Writes each line twice: once to the print control, and once as a "#"-separated line through
// AddFGLine on the preview form.
class FilingStatement : public PeriodMember {
  public:
    FilingStatement(PreviewForm& form, const PeriodHead& head)
        : m_form(form),
          m_vsp(*form.vsp),
          m_head(head),
          m_days(m_vsp, kDayTableFormat, kDayTableHeadings, dayRowText) {}

    void line(const QString& text) { m_form.AddFGLine(text); }

    void openBlock(const DayGroup& first) override {
        const QString reg = registerText(first, QStringLiteral("  "), kHashSeps);
        // DayTableBlock calls this head at open and again at the top of each page the block
        // continues onto. It therefore sets its own font and alignment, and leaves size 11,
        // centred, for the column headings and rows. reg is captured by value so it outlives
        // openBlock.
        const auto head = [this, reg] {
            m_vsp.setFontSize(10);
            m_vsp.setAlignmentCode(platform::kAlignLeftBaseline);
            m_vsp.text(QStringLiteral("日期: ") + periodText(m_head));
            m_vsp.setAlignmentCode(platform::kAlignRightBaseline);
            m_vsp.paragraph(reg);
            m_vsp.setFontSize(11);
            down(m_vsp, 50);
            m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        };
        m_days.open(head);
        // "###" leaves cells empty so the register text falls in the fourth cell of the form line.
        line(QStringLiteral("日期: #") + periodText(m_head) + QStringLiteral("###") + reg);
        line(kDayTableHeadings);
    }

    void dayRow(const DayGroup& g, const DayFigures& f) override {
        // The print control gets nothing yet because rows are laid out at closeBlock, when the
        // block's widest figure is known. The form line is written now.
        m_days.add(g, f);
        line(DayTableRow(g, f, kHashSeps));
    }

    void closeBlock(const QString& posID, const PeriodSums& s, bool last) override {
        // The table is laid out first so the block totals follow its last row on the same page
        // flow.
        m_days.layOut();
        down(m_vsp, 200);
        line(QString());
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        // Size 12 for the last block and 13 for the others.
        m_vsp.setFontSize(last ? 12 : 13);
        const std::array<BlockTotal, 4> totals = BlockTotals(posID, s, kHashSeps);
        AddBlockTotals(m_vsp, kFilingTotals, totals);
        for (const BlockTotal& t : totals) line(QStringLiteral("##") + t.caption + '#' + t.value);
        // Every block but the last ends its page. After the last one, space is left for the
        // blank-invoice and grand rows that LayOutFilingStatement writes after the walk.
        if (!last) {
            m_vsp.newPage();
            line(QString());
        } else {
            down(m_vsp, 200);
            m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
            line(QString());
        }
    }

    // Empty because LayOutFilingStatement writes the grand rows itself, after the blank-invoice
    // row.
    void closing(const PeriodSums&) override {}

  private:
    PreviewForm& m_form;
    PrintControl& m_vsp;
    PeriodHead m_head;
    DayTableBlock m_days;
};

// ---------------------------------------------------------------- the monthly list

// The amount column holds a register's month of ten characters ("99,999,999") at 14 points with
// its padding.
const QString kListTotals = QStringLiteral("^2100#>1540;");
const QString kListGrand = QStringLiteral("^2100#^1400#^2100#>1600;");

class MonthList : public PeriodMember {
  public:
    MonthList(PrintControl& vsp, const PeriodHead& head)
        : m_vsp(vsp), m_head(head), m_days(m_vsp, kDayTableFormat, kDayTableHeadings, dayRowText) {}

    void openBlock(const DayGroup& first) override {
        const QString reg = registerText(first, QStringLiteral("   "), kHashSeps);
        // Runs at open and at each continued page's top, and ends centred for the table.
        const auto head = [this, reg] {
            down(m_vsp, 200);
            m_vsp.setFontSize(11);
            m_vsp.setAlignmentCode(platform::kAlignLeftBaseline);
            m_vsp.paragraph(QStringLiteral("日期: ") + periodText(m_head));
            m_vsp.paragraph(reg);
            down(m_vsp, 200);
            m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        };
        m_days.open(head);
    }

    void dayRow(const DayGroup& g, const DayFigures& f) override { m_days.add(g, f); }

    void closeBlock(const QString& posID, const PeriodSums& s, bool last) override {
        // layOut prints in the settings current at the call. Without these two lines, a previous
        // block's totals font (12 or 14) would carry over into this table.
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        m_vsp.setFontSize(11);
        m_days.layOut();
        down(m_vsp, 200);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        m_vsp.setFontSize(last ? 12 : 14);
        // Each totals line is its own one-row table with no headings, in the two columns of
        // kListTotals.
        m_vsp.addTable(kListTotals, QString(), QStringLiteral("作廢張數#") + num(s.voids) + ';');
        m_vsp.addTable(
            kListTotals, QString(),
            basBase::CellText(posID, kHashSeps) + QStringLiteral("總金額#") + amt(s.taxable) + ';');
        // The last block stays on its page so the closing totals follow it.
        if (!last) m_vsp.newPage();
    }

    void closing(const PeriodSums& g) override {
        down(m_vsp, 300);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        m_vsp.setFontSize(14);
        // Unlike the filing statement, the tax line depends only on taxFreeLine and not on a
        // non-zero tax-free total.
        if (m_head.taxFreeLine) m_vsp.addTable(kListGrand, QString(), taxTotalsRow(g));
        m_vsp.addTable(kListGrand, QString(), periodTotalsRow(g));
    }

  private:
    PrintControl& m_vsp;
    PeriodHead m_head;
    DayTableBlock m_days;
};

// ---------------------------------------------------------------- the list on the bill printer

const QString kBillDayFormat = QStringLiteral("<550|<2000|>1100;");
const QString kBillDayHeadings = QStringLiteral("日|開立發票起迄號碼|應稅;");
const QString kBillVoidFormat = QStringLiteral(">550|3100;");
const QString kBillTotals = QStringLiteral(">1800|>1600;");
const QString kBillGrand = QStringLiteral("^1700|>1700;");

// Prints straight to the roll with no DayTableBlock, so rows appear in walk order and nothing is
// laid out afterwards.
class BillMonthList : public PeriodMember {
  public:
    BillMonthList(PrintControl& vsp, const PeriodHead& head) : m_vsp(vsp), m_head(head) {}

    void openBlock(const DayGroup& first) override {
        m_vsp.setFontSize(10);
        m_vsp.setAlignmentCode(platform::kAlignLeftBaseline);
        down(m_vsp, 500);
        m_vsp.paragraph(QStringLiteral("日期: ") + periodText(m_head));
        m_vsp.paragraph(registerText(first, QStringLiteral("  "), kBarSeps));
        m_vsp.setFontSize(10);
        down(m_vsp, 50);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        // The headings row is printed once per block. Each day row then passes the same headings
        // and ContinueLast.
        m_vsp.addTable(kBillDayFormat, QString(), kBillDayHeadings);
    }

    void dayRow(const DayGroup& g, const DayFigures& f) override {
        m_vsp.addTable(
            kBillDayFormat, kBillDayHeadings,
            g.dayText() + '|' + basBase::CellText(f.rangeText, kBarSeps) + '|' + amt(f.taxable) + ';',
            TableAppend::ContinueLast);
        // A void row follows only days that have voids. Its list is laid out for the second column
        // of kBillVoidFormat in the current size-10 font, so a line breaks only between numbers.
        if (f.voidCount > 0)
            m_vsp.addTable(kBillVoidFormat, QString(),
                           QStringLiteral("作廢|") +
                               basBase::CellText(VoidListCell(f.voidList, m_vsp, kBillVoidFormat), kBarSeps) +
                               ';',
                           TableAppend::ContinueLast);
    }

    void closeBlock(const QString& posID, const PeriodSums& s, bool last) override {
        down(m_vsp, 200);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        m_vsp.setFontSize(last ? 12 : 13);
        // No newPage, so the next register block continues down the roll.
        AddBlockTotals(m_vsp, kBillTotals, BlockTotals(posID, s, kBarSeps));
    }

    void closing(const PeriodSums& g) override {
        down(m_vsp, 200);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        m_vsp.setFontSize(13);
        if (m_head.taxFreeLine) {
            m_vsp.addTable(kBillGrand, QString(), QStringLiteral("免稅合計|") + plain(g.taxFree) + ';');
            m_vsp.addTable(kBillGrand, QString(), QStringLiteral("應稅合計|") + amt(g.taxable) + ';');
        }
        down(m_vsp, 500);
        m_vsp.addTable(kBillGrand, QString(), QStringLiteral("作廢張數|") + num(g.voids) + ';');
        m_vsp.addTable(kBillGrand, QString(),
                       QStringLiteral("合計金額|") + amt(basBase::SumAmt(g.taxFree, g.taxable)) + ';');
    }

  private:
    PrintControl& m_vsp;
    PeriodHead m_head;
};

}  // namespace

double BlankInvoices::count() const {
    // Counts the numbers from first to last inclusive, by their eight-digit values. For example,
    // "AB12345670" to "AB12345699" gives 12345699 − 12345670 + 1 = 30.
    return InvNoValue(last) - InvNoValue(first) + 1;
}

const QString kBlankInvoicesFormat = QStringLiteral("^2000#^3400#^1000#>800;");

QString BlankInvoices::row(const QString& seps) const {
    // seps must hold two characters: the column separator, then the row end.
    const QChar col = seps.at(0), end = seps.at(1);
    return QStringLiteral("空白發票") + col + basBase::CellText(first, seps) + QStringLiteral(" - ") +
           basBase::CellText(last, seps) + col + QStringLiteral("張數") + col + plain(count()) + end;
}

std::array<BlockTotal, 4> BlockTotals(const QString& posID, const PeriodSums& s, const QString& seps) {
    // 實際開立 is issued minus voids; for example, 120 issued and 3 voids gives 117. The fourth
    // caption starts with the register.
    return {BlockTotal{QStringLiteral("開立張數"), num(s.issued)},
            BlockTotal{QStringLiteral("作廢張數"), num(s.voids)},
            BlockTotal{QStringLiteral("實際開立"), num(s.issued - s.voids)},
            BlockTotal{basBase::CellText(posID, seps) + QStringLiteral("總金額"), amt(s.taxable)}};
}

void AddBlockTotals(PrintControl& vsp, const QString& format, const std::array<BlockTotal, 4>& totals) {
    // Because the separators come from vsp, format must use the separator the layout set. The
    // first three captions are indented by two blanks; the register total is not.
    const QString seps = vsp.tableSeparator();
    for (size_t i = 0; i < totals.size(); ++i)
        vsp.addTable(format, QString(),
                     (i < 3 ? QStringLiteral("  ") : QString()) + totals[i].caption + seps[0] +
                         totals[i].value + seps[1]);
}

WalkOptions FilingStatementOptions() {
    WalkOptions o;
    // By operating day, suffix from character 3, with gap runs and duplicate marks.
    o.range = RangeOptions{3, true, true, DayColumn::OPDate};
    return o;
}

WalkOptions MonthListOptions() {
    WalkOptions o;
    // Ranges are read by issue date. voidAmountByOPDate makes the taxable amount subtract the
    // voids of the operating day whose gross it starts from.
    o.range = RangeOptions{3, true, false, DayColumn::InvDate};
    o.queries.voidAmountByOPDate = true;
    return o;
}

WalkOptions BillMonthListOptions() {
    WalkOptions o;
    // Suffix from character 7 keeps the range text shorter for the narrow roll column.
    o.range = RangeOptions{7, true, true, DayColumn::OPDate};
    return o;
}

void LayOutFilingStatement(PreviewForm& form, const PeriodHead& head, const SellerBlock& seller,
                           const BlankInvoices& blanks, const std::vector<DayGroup>& groups,
                           PeriodSource& src) {
    PrintControl& vsp = *form.vsp;
    // Margins, font, separator and layout pair are set before startDoc so they hold from the first
    // page.
    vsp.setMarginTop(500);
    vsp.setFontName(QStringLiteral("標楷體"));
    vsp.setTableSeparator(kHashSeps);
    vsp.setLayoutPair(100, 60);
    vsp.startDoc();

    // The report is built before the title so the title and period lines can also go to the form's
    // line list through report.line.
    FilingStatement report(form, head);
    const QString title = QStringLiteral("營業人使用二聯式收銀機統一發票明細表");
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    vsp.setFontSize(12);
    vsp.paragraph(title);
    report.line(title);
    const QString period = TaiwanPeriodLine(head.b, head.e);
    vsp.setFontSize(10);
    vsp.paragraph(period);
    report.line(period);

    vsp.setMarginLeft(700);
    vsp.setMarginRight(700);
    vsp.setAlignmentCode(platform::kAlignLeftBaseline);
    // On the form line, the "#" prefix leaves the first cell empty.
    for (const QString& body : SellerBodies(seller, kSellerFiling, kHashSeps)) {
        vsp.addTable(kSellerFiling.format, QString(), body);
        report.line(QStringLiteral("#") + body);
    }

    // The walk's grand sums feed the rows below; FilingStatement::closing writes nothing.
    const PeriodSums g = WalkRegisterBlocks(groups, FilingStatementOptions(), src, report);

    // The blank-invoice row comes after the last register block and before the grand rows.
    if (blanks.shown()) {
        const QString body = blanks.row(kHashSeps);
        vsp.addTable(kBlankInvoicesFormat, QString(), body);
        report.line(body);
    }
    vsp.setFontSize(14);
    // The tax row is printed when there is any tax-free amount, or when the head asks for it.
    if (g.taxFree > 0 || head.taxFreeLine) {
        const QString body = taxTotalsRow(g);
        vsp.addTable(kFilingGrand, QString(), body);
        report.line(body);
    }
    const QString body = periodTotalsRow(g);
    vsp.addTable(kFilingGrand, QString(), body);
    report.line(body);
    vsp.endDoc();
}

void LayOutMonthList(PrintControl& vsp, const PeriodHead& head, const std::vector<DayGroup>& groups,
                     PeriodSource& src) {
    vsp.setMarginLeft(300);
    vsp.setMarginRight(300);
    // The second value of the layout pair is the print control's current cell padding.
    vsp.setLayoutPair(100, vsp.cellPadding());
    vsp.startDoc();
    MonthList report(vsp, head);
    // MonthList::closing prints the grand rows, so the returned sums are not needed here.
    WalkRegisterBlocks(groups, MonthListOptions(), src, report);
    vsp.endDoc();
}

void LayOutBillMonthList(PrintControl& vsp, const PeriodHead& head, const SellerBlock& seller,
                         const std::vector<DayGroup>& groups, PeriodSource& src) {
    vsp.setMarginTop(500);
    vsp.setFontName(QStringLiteral("標楷體"));
    vsp.setTableSeparator(kBarSeps);
    vsp.setLayoutPair(120, 50);
    // The roll's side margins from the start: with the print control's own inch on either side
    // the title and the period line would not fit the roll and would break.
    rollMargins(vsp, kRollSide);
    vsp.startDoc();
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    vsp.setFontSize(12);
    vsp.paragraph(QStringLiteral("二聯式發票明細表"));
    vsp.setFontSize(10);
    vsp.paragraph(TaiwanPeriodLine(head.b, head.e));
    vsp.setAlignmentCode(platform::kAlignLeftBaseline);
    // Left-aligned for the seller rows, then centred again for the day tables.
    PrintSellerBlock(vsp, seller, kSellerBillMonth);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    BillMonthList report(vsp, head);
    WalkRegisterBlocks(groups, BillMonthListOptions(), src, report);
    vsp.endDoc();
}

}  // namespace invoice_reports
