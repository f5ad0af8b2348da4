#include "pages/MonthReport.h"

#include <QColor>
#include <QPushButton>
#include <memory>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "pages/PageCommon.h"
#include "pages/ResultTools.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/Ui.h"

namespace pages {
namespace {

const QString kSeps = QStringLiteral("|;");
const QString kHeading =
    QStringLiteral("營業日期|客/單數|營業淨額|POS收支合計|現金金額|信用卡|簽帳|禮券|其它金額|備註;");
// Each amount column holds a month's sum up to 99,999,999 with its separators ("99,999,999") in
// the report's face (10 pt) with the cell padding on either side; the guests column a month's
// guests as plain digits.
const QString kHeadingFormat = QStringLiteral("^1200|^1000|^1200|^1300|^1140|^1140|^1140|^1140|^1140|^800;");
const QString kRowFormat = QStringLiteral("<1200|>1000|>1200|>1300|>1140|>1140|>1140|>1140|>1140|<800;");
// The columns of fg3 printed, in the report's order, and those summed (guests first).
constexpr int kPrinted[] = {1, 3, 4, 8, 9, 10, 11, 12, 13, 14};
constexpr int kSummed[] = {3, 4, 8, 9, 10, 11, 12, 13};
constexpr int kDayCol = 1;  // 營業日期: the day a row is

QString rowText(const QStringList& cells) {
    return cells.join(kSeps[0]) + kSeps[1];
}

platform::TableShade yellow() {
    return platform::TableShade(QColor(255, 255, 0));
}

}  // namespace

MonthReport BuildMonthReport(const platform::Grid& fg3) {
    MonthReport r;
    std::array<double, std::size(kSummed)> sums{};
    for (int row = 1; row < fg3.Rows(); ++row) {
        QStringList cells;
        for (int col : kPrinted) cells << basBase::CellText(CellOf(fg3, row, col), kSeps);
        r.rows.push_back(std::move(cells));
        // A figure beyond a double's range is the error Overflow naming the day's cell it was read
        // from, or the sum it would have made.
        for (size_t k = 0; k < sums.size(); ++k) {
            const double v = ReadCell(fg3, row, kDayCol, kSummed[k], basBase::FigureVal);
            basBase::NameOverflow([&] { return QStringLiteral("合計 ") + CellOf(fg3, 0, kSummed[k]); },
                                  [&] { basBase::AddAmt(sums[k], v); });
        }
    }
    r.totals << QStringLiteral("合計") << basBase::PlainNumber(sums[0]);
    for (size_t k = 1; k < sums.size(); ++k) r.totals << basBase::FormatNum(sums[k], QStringLiteral("#,##0"));
    r.totals << QString();
    return r;
}

void LayMonthReport(PreviewForm& p, const MonthReport& report, const QString& storeName) {
    platform::PrintControl& vsp = *p.vsp;
    vsp.setTableSeparator(kSeps);
    vsp.startDoc();
    vsp.setCurrentY(vsp.currentY() + 200);
    vsp.setFontSize(10);
    const QString storeLine = QStringLiteral("店別 : ") + storeName;
    vsp.paragraph(storeLine);
    p.AddFGLine(basBase::CellText(storeLine, kSeps));
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);  // tables centred

    p.AddFGLine(kHeading);
    QString body;
    body.reserve(static_cast<qsizetype>(report.rows.size()) * 64);
    for (const QStringList& cells : report.rows) {
        const QString line = rowText(cells);
        body += line;
        p.AddFGLine(line);
    }
    const QString totals = rowText(report.totals);
    // A figure that would not read in its column (a month's sums at the ends of their domain)
    // takes room from the date's and the remark's columns, and the others'; the heading keeps the
    // rows' widths, centred.
    const QString format = vsp.figureRoom(kRowFormat, body + totals, {0, 9}, kHeading);
    QString headingFormat = kHeadingFormat;
    if (format != kRowFormat) headingFormat = QString(format).replace('<', '^').replace('>', '^');
    vsp.addTable(headingFormat, kHeading, QString(), yellow());
    if (!report.rows.empty())
        vsp.addTable(format, kHeading, body, yellow(), platform::TableAppend::ContinueLast);
    vsp.addTable(format, QString(), totals);
    vsp.endDoc();
}

void ConnectMonthPage(QObject* context, const MonthView& v, QPushButton* cmdPrintDD,
                      QPushButton* cmdSaveMCheck) {
    QObject::connect(cmdPrintDD, &QPushButton::clicked, context, [v] { cmdPrintDD_Click(v); });
    QObject::connect(cmdSaveMCheck, &QPushButton::clicked, context, [v] { cmdSaveMCheck_Click(v); });
}

void cmdPrintDD_Click(const MonthView& v) {
    std::unique_ptr<frmPrint> preview;
    basBase::Guard(QStringLiteral("fmHX60KW_cmdPrintDD_Click"), [&] {
        preview = std::make_unique<frmPrint>(v.fg3->window());
        preview->ResetPage(15);
        preview->fvHeader = QStringLiteral("月營收金額報表");
        preview->fvProgID = ProgramBaseName();
        platform::ui().setWaitCursor(true);
        const MonthReport report =
            basBase::NameOverflow(v.link.storeName(), [&] { return BuildMonthReport(*v.fg3); });
        LayMonthReport(*preview, report, v.storeName ? v.storeName->toString() : QString());
        platform::ui().setWaitCursor(false);
        preview.release()->Show();
    });
    platform::ui().setWaitCursor(false);
}

}  // namespace pages
