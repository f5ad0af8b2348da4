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

    // The columns for every row: a figure that would not read in its column takes room from the
    // remarks.
    QString body;
    for (const DailyRow& row : list.rows) body += row.text;
    const QString format = vsp.figureRoom(list.format, body, list.roomFrom, list.headingRow);
    body.clear();

    // The heading row opens the table; every row continues it, the heading handed over so that
    // an automatic page break repeats it. A page begun for a new register starts with it too.
    auto headingRow = [&] { vsp.addTable(format, QString(), list.headingRow); };
    headingRow();
    if (pg.commaColumns) preview.AddFGLine(list.headingRow);
    for (const DailyRow& row : list.rows) {
        if (row.newPage) {
            vsp.newPage();
            headingRow();
        }
        vsp.addTable(format, list.headingRow, row.text, TableAppend::ContinueLast);
        if (pg.commaColumns) preview.AddFGLine(row.text);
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
