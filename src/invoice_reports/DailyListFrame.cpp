#include "invoice_reports/DailyListFrame.h"

#include <memory>

#include "base/TextForms.h"
#include "dialogs/PreviewForm.h"
#include "platform/PrintControl.h"

namespace invoice_reports {

namespace {
constexpr double kHeadingLineGap = 200;  // above and below the heading line
constexpr double kFooterGap = 900;       // below the last row, at the least
constexpr double kFooterHeight = 2600;   // the footer anchor stands this far above the bottom margin

// The cells of a row text "a#b#c;" (sep: the column and the row separator) as both the table and
// the comma copy take it apart; false where they would take it apart differently: no text, a tab
// (the table lays it out as a blank), a row separator before its end.
bool splitRow(const QString& text, const QString& sep, QStringList& cells) {
    if (text.isEmpty() || text.contains(QLatin1Char('\t'))) return false;
    const qsizetype end = text.indexOf(sep[1]);
    if (end >= 0 && end != text.size() - 1) return false;
    cells = text.split(sep[0]);
    if (end >= 0) cells.last().chop(1);
    return true;
}
}  // namespace

FooterBlock CountsBlock(int issued, int voids, const QString& thirdLabel, double taxTotal,
                        double amountTotal) {
    FooterBlock b;
    b.align = platform::kAlignCenterBaseline;
    b.fontSize = 14;
    b.format = QStringLiteral("<2100#>1700;");
    b.lines = {QStringLiteral("  開立張數#%1;").arg(issued), QStringLiteral("  作廢張數#%1;").arg(voids),
               thirdLabel + QString::number(issued + voids) + QLatin1Char(';'),
               QStringLiteral("  總計稅額#") + basBase::FormatAmt(taxTotal) + QLatin1Char(';'),
               QStringLiteral("  總計金額#") + basBase::FormatAmt(amountTotal) + QLatin1Char(';')};
    return b;
}

void LayOutDailyList(frmPrint& preview, const DailyList& list) {
    using platform::TableAppend;
    preview.fvHeader = list.title;
    preview.fvProgID = list.progID;
    const DailyPage& pg = list.page;
    if (pg.commaColumns) preview.ResetPage(*pg.commaColumns);
    platform::PrintControl& vsp = *preview.vsp;
    if (pg.marginBottom) vsp.setMarginBottom(*pg.marginBottom);
    if (pg.marginTop) vsp.setMarginTop(*pg.marginTop);
    if (pg.marginLeft) vsp.setMarginLeft(*pg.marginLeft);
    if (pg.marginRight) vsp.setMarginRight(*pg.marginRight);
    vsp.startDoc();
    if (pg.lineSpacing) vsp.setLayoutPair(*pg.lineSpacing, vsp.cellPadding());

    if (list.headingDate) {
        vsp.setCurrentY(vsp.currentY() + kHeadingLineGap);
        vsp.setAlignmentCode(platform::kAlignLeftTop);
        vsp.paragraph(QStringLiteral("  營業日期: ") + *list.headingDate);
        vsp.setCurrentY(vsp.currentY() + kHeadingLineGap);
    }
    if (pg.rowFontSize) {
        vsp.setAlignmentCode(platform::kAlignLeftTop);
        vsp.setFontSize(*pg.rowFontSize);
    }
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);  // tables centred on the page

    // Each row text split into its cells once: the figure check, the table and the comma copy
    // take the same cells. Where a text would be taken apart differently by the table and the
    // comma copy, each takes every text whole.
    const QString sep = vsp.tableSeparator();
    std::vector<QStringList> cells(list.rows.size());
    bool split = true;
    for (size_t i = 0; i < list.rows.size() && split; ++i) split = splitRow(list.rows[i].text, sep, cells[i]);
    if (!split) cells.clear();

    // The columns for every row: a figure that would not read in its column takes room from the
    // remarks. Where every figure reads as the columns stand, they stay.
    QString format;
    if (split) {
        format = vsp.figureRoom(list.format, cells, list.roomFrom, list.headingRow);
    } else {
        QString body;
        for (const DailyRow& row : list.rows) body += row.text;
        format = vsp.figureRoom(list.format, body, list.roomFrom, list.headingRow);
    }

    // The heading row opens the table; every row continues it, the heading handed over so that
    // an automatic page break repeats it. A page begun for a new register starts with it too.
    auto headingRow = [&] { vsp.addTable(format, QString(), list.headingRow); };
    headingRow();
    if (pg.commaColumns) preview.AddFGLine(list.headingRow);
    for (size_t i = 0; i < list.rows.size(); ++i) {
        const DailyRow& row = list.rows[i];
        if (row.newPage) {
            vsp.newPage();
            headingRow();
        }
        if (split) {
            vsp.addTableRow(format, list.headingRow, cells[i], TableAppend::ContinueLast);
            if (pg.commaColumns) preview.AddFGCells(std::move(cells[i]));
            cells[i] = QStringList();
        } else {
            vsp.addTable(format, list.headingRow, row.text, TableAppend::ContinueLast);
            if (pg.commaColumns) preview.AddFGLine(row.text);
        }
    }

    // The footer: at the anchor of this page, or of a new one when the table comes too close.
    vsp.setCurrentY(vsp.currentY() + kFooterGap);
    const double anchor = vsp.pageHeight() - vsp.marginBottom() - kFooterHeight;
    if (vsp.currentY() > anchor) vsp.newPage();
    for (const FooterBlock& block : list.footer) {
        vsp.setCurrentY(anchor);
        vsp.setAlignmentCode(block.align);
        vsp.setFontSize(block.fontSize);
        for (const QString& line : block.lines) vsp.addTable(block.format, QString(), line);
    }

    vsp.setFontSize(10);
    vsp.endDoc();
}

void ShowDailyList(const DailyList& list) {
    auto preview = std::make_unique<frmPrint>();
    LayOutDailyList(*preview, list);
    preview.release()->Show();
}

}  // namespace invoice_reports
