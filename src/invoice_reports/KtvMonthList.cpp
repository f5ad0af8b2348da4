/*
 * Lays out the KTV monthly list. For each register block the walk gives it, the list shows day
 * rows with meal and room fees split from the gross and service charge, a 合計 row, the void count
 * and the register's total, with a grand line at the end. A DayTableBlock holds the head and day
 * rows of the open block, and the Member adds up that block's fees, resetting them at each
 * openBlock.
 */
#include "invoice_reports/KtvMonthList.h"
#include "invoice_reports/LayoutSteps.h"

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "invoice_reports/DailyLists.h"
#include "platform/PrintControl.h"

namespace invoice_reports {

namespace KtvMonthList {

namespace {

using platform::PrintControl;

// The register totals and the closing line: one-row tables without heading. Their amount columns
// hold a month of ten characters ("99,999,999") at 14 points with the padding.
const QString kTotalsFormat = QStringLiteral("^2100#>1540;");
// Four cells: void-count label, count, total label, total.
const QString kClosingFormat = QStringLiteral("^2100#^1500#^2100#>1540;");

// Lays the list out as the walk over the day groups reaches each step.
class Member : public PeriodMember {
  public:
    // m_days is declared after m_vsp, so m_vsp is bound before m_days is built. The row lambda
    // reads the separator at call time.
    Member(PrintControl& vsp, const QDate& b, const QDate& e)
        : m_vsp(vsp),
          m_b(b),
          m_e(e),
          m_days(m_vsp, kFormat, kHeadings, [this](const DayGroup& g, const DayFigures& f) {
              return DayRow(g, f, m_vsp.tableSeparator());
          }) {}

    void openBlock(const DayGroup& first) override {
        // The fee sums start over for each register block, while counts and gross come from the
        // walk's sums.
        m_meal = m_room = 0;
        const QString reg =
            QStringLiteral("收銀機編號: ") + first.posID + QStringLiteral("   發票字軌: ") + first.track();
        // The heading steps are handed to m_days.open rather than run here; reg is captured by
        // value.
        const auto head = [this, reg] {
            down(m_vsp, 200);
            m_vsp.setFontSize(12);
            m_vsp.setAlignmentCode(platform::kAlignLeftBaseline);
            m_vsp.paragraph(QStringLiteral("日期: ") + PeriodDatesText(m_b, m_e));
            m_vsp.paragraph(reg);
            down(m_vsp, 200);
            m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        };
        m_days.open(head);
    }

    void dayRow(const DayGroup& g, const DayFigures& f) override {
        // The same split as DayRow, so the 合計 fees match the rows shown.
        const KtvFees fees = KtvSplit(g.gross, g.sCharge);
        m_days.add(g, f);
        basBase::AddAmt(m_meal, fees.meal);
        basBase::AddAmt(m_room, fees.room);
    }

    void closeBlock(const QString& posID, const PeriodSums& block, bool last) override {
        const QString seps = m_vsp.tableSeparator();
        const QChar col = seps.at(0), row = seps.at(1);
        // The cells are: empty day, "合計:", meal sum, room sum, the block's gross, and an empty
        // void cell. That makes six cells for the six columns.
        m_days.layOut(col + QStringLiteral("合計:") + col + basBase::PlainNumber(m_meal) + col +
                      basBase::PlainNumber(m_room) + col + basBase::PlainNumber(block.gross) + col + row);
        down(m_vsp, 200);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        m_vsp.setFontSize(14);
        m_vsp.addTable(kTotalsFormat, QString(),
                       QStringLiteral("作廢張數") + col + QString::number(block.voids) + row);
        m_vsp.addTable(kTotalsFormat, QString(),
                       basBase::CellText(posID, seps) + QStringLiteral("總金額") + col +
                           basBase::FormatAmt(block.gross) + row);
        // A new page comes only between blocks, so the closing line stays on the last block's
        // page.
        if (!last) m_vsp.newPage();
    }

    // grand holds the whole walk's voids and gross, across every register.
    void closing(const PeriodSums& grand) override {
        const QString seps = m_vsp.tableSeparator();
        const QChar col = seps.at(0), row = seps.at(1);
        down(m_vsp, 500);
        m_vsp.setAlignmentCode(platform::kAlignCenterBaseline);
        m_vsp.setFontSize(14);
        m_vsp.addTable(kClosingFormat, QString(),
                       QStringLiteral("作廢總張數") + col + QString::number(grand.voids) + col +
                           QStringLiteral("合計總金額") + col + basBase::FormatAmt(grand.gross) + row);
    }

  private:
    PrintControl& m_vsp;
    QDate m_b, m_e;
    double m_meal = 0, m_room = 0;  // the fee sums of the open block
    DayTableBlock m_days;
};

}  // namespace

// At 12 points with the padding: the fee columns hold a month's fee sum of eight digits in the
// "合計:" row, the total column a day's total of nine characters ("3,225,999").
const QString kFormat = QStringLiteral("^550#^2600#>1100#>1100#>1220#<4200;");
const QString kHeadings = QStringLiteral("日#開立發票起迄號碼#餐飲費#包廂費#總金額#     誤開發票作廢號碼;");

DayGroupQuery Query() {
    DayGroupQuery q;
    // The service charge is carried on each group because KtvSplit needs it.
    q.withSCharge = true;
    q.validOnly = true;
    return q;
}

WalkOptions Walk() {
    WalkOptions w;
    w.range = RangeOptions{3, false, false, DayColumn::InvDate};
    w.queries = FigureQueries{true, false, false, false};
    return w;
}

QString DayRow(const DayGroup& g, const DayFigures& f, const QString& seps) {
    const QChar col = seps.at(0), row = seps.at(1);
    const KtvFees fees = KtvSplit(g.gross, g.sCharge);
    // Fees print as plain numbers and the day's total in amount format.
    return g.dayText() + col + basBase::CellText(f.rangeText, seps) + col + basBase::PlainNumber(fees.meal) +
           col + basBase::PlainNumber(fees.room) + col + basBase::FormatAmt(g.gross) + col +
           basBase::CellText(f.voidList, seps) + row;
}

void LayOut(PrintControl& vsp, const QDate& b, const QDate& e, const std::vector<DayGroup>& groups,
            PeriodSource& src) {
    // No page set-up here: the document starts with vsp's settings as they stand.
    vsp.startDoc();
    Member member(vsp, b, e);
    WalkRegisterBlocks(groups, Walk(), src, member);
    vsp.endDoc();
}

}  // namespace KtvMonthList

}  // namespace invoice_reports
