#pragma once
// The A4 daily list frame: how the daily invoice lists lay out their pages on the decorated
// report preview. A list is first built as a DailyList (title, column format, heading row, row
// texts, footer blocks), without any preview; LayOutDailyList then puts it on the preview's print
// control:
//   - the heading line "  營業日期: " and the date, when the list has one;
//   - the column heading row as a one-row table, centred, each row appended to it;
//   - a row that starts a new page (a change of register) starts it with the heading row;
//   - 900 twips below the last row, the footer blocks side by side at the footer anchor, 2600
//     twips above the bottom margin, on a new page when the table ends below that line.
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "platform/PrintControl.h"

class frmPrint;

namespace invoice_reports {

// One table row of a list: its cells joined by "#" and ended by ";".
struct DailyRow {
    QString text;
    bool newPage = false;  // a new page begins before it
};

// A block of footer lines, each a one-row table "label#value;" with an empty header.
struct FooterBlock {
    int align = platform::kAlignCenterBaseline;  // text alignment code of the block
    double fontSize = 14;
    QString format;
    QStringList lines;
};

// The page settings a list changes; the preview's own where absent.
struct DailyPage {
    std::optional<int> commaColumns;  // ResetPage with that many columns; heading and rows copied
    std::optional<double> marginTop, marginBottom, marginLeft, marginRight;
    std::optional<double> rowFontSize;  // font size of the table
    std::optional<double> lineSpacing;  // line spacing in percent, set once the document starts
};

struct DailyList {
    QString title;   // fvHeader
    QString progID;  // fvProgID
    DailyPage page;
    std::optional<QString> headingDate;  // the date of the heading line; none: no heading line
    QString format;                      // column format of the table
    QString headingRow;                  // the column heading row, "...;"
    std::vector<DailyRow> rows;          // totals row included
    // The columns whose texts give their room to a figure that would not read in its own, for the
    // whole table (PrintControl::figureRoom): the remarks, last in every daily list.
    std::vector<int> roomFrom{-1};
    std::vector<FooterBlock> footer;
};

// The counts block that every daily list has: issued, void, the third label with both counts,
// the tax total and the amount total (the last two in the amount format).
FooterBlock CountsBlock(int issued, int voids, const QString& thirdLabel, double taxTotal,
                        double amountTotal);

// Lays the list out on the preview: title and program code, its page settings, the document
// from start to end. Throws what the print control throws.
void LayOutDailyList(frmPrint& preview, const DailyList& list);

// A new decorated preview with the list laid out, shown modeless. A failure in the layout
// leaves no preview behind (and goes on to the caller).
void ShowDailyList(const DailyList& list);

}  // namespace invoice_reports
