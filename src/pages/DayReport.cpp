#include "pages/DayReport.h"

#include <QHash>
#include <QLineEdit>
#include <memory>

#include "base/Amounts.h"
#include "base/Guard.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "dialogs/PreviewForm.h"
#include "pages/PageCommon.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"

namespace pages {
namespace {

const QString kSeps = QStringLiteral("#;");
// Each column holds the largest figure a day of checks carries in the report's face (10 pt, the
// cell padding on either side): an eleven-digit check number, a day's guests up to 999,999 and
// every sum of a day up to 99,999,999 with its separators.
const QString kTableFormat = QStringLiteral("^1240#^1000#>840#>1200#>1140#>1140#>1140#>1200#<1000;");
const QString kTableHeading =
    QStringLiteral("帳單號碼#結帳時間#來客數#消費金額 #服務費 #折扣額 #代小#結帳金額 #付款別;");
const QString kSummaryFormat = QStringLiteral("<2100#>1500;");
// Rows laid out per call: one call per row spends most of its time on the call itself, one call
// for all rows holds them all split at once.
constexpr size_t kRowsPerBlock = 500;

// Columns of fg1 the report reads.
enum Col { kCheckNo = 3, kBillTime, kGuests, kOrder, kService, kTax, kDiscount, kSettled, kCash, kPayType };

QString rowText(const QStringList& cells) {
    return cells.join(kSeps[0]) + kSeps[1];
}

}  // namespace

DayReport BuildDayReport(const platform::Grid& fg1) {
    DayReport r;
    double guests = 0, order = 0, service = 0, discount = 0, tax = 0;
    int checks = 0;
    // Amounts repeat from check to check: each distinct one is formatted once.
    basBase::AmountTexts amt;
    r.rows.reserve(static_cast<size_t>(std::max(0, fg1.Rows() - 1)));
    // A figure beyond a double's range is the error Overflow naming the check's cell it was read
    // from, or the sum it would have made.
    const auto add = [&](double& sum, double v, const auto& name) {
        basBase::NameOverflow(name, [&] { basBase::AddAmt(sum, v); });
    };
    const auto total = [&](int col) {
        return [&fg1, col] { return QStringLiteral("總計 ") + CellOf(fg1, 0, col); };
    };
    for (int row = 1; row < fg1.Rows(); ++row) {
        auto num = [&](int col) { return ReadCell(fg1, row, kCheckNo, col, basBase::FigureVal); };
        const double g = num(kGuests), o = num(kOrder), s = num(kService), d = num(kDiscount), t = num(kTax),
                     settled = num(kSettled), cash = num(kCash);
        // a store text: "1 " (a CHAR column) is pay type 1, " " none
        const QString payType = basBase::StoreText(CellOf(fg1, row, kPayType));
        r.rows.push_back({basBase::CellText(CellOf(fg1, row, kCheckNo), kSeps),
                          basBase::CellText(CellOf(fg1, row, kBillTime), kSeps), amt(g), amt(o), amt(s),
                          amt(d), amt(t), amt(settled),
                          cash > 0 && !payType.isEmpty() ? QStringLiteral("+C") : QString()});
        ++checks;
        basBase::NameOverflow(total(kGuests), [&] { guests = InRange(guests + g); });  // a count
        add(order, o, total(kOrder));
        add(service, s, total(kService));
        add(discount, d, total(kDiscount));
        add(tax, t, total(kTax));
        add(r.settled, settled, total(kSettled));
        add(r.cash, cash, total(kCash));
        if (payType.isEmpty()) continue;  // cash only: nothing further
        const double nonCash = basBase::NameOverflow([&] { return CellName(fg1, row, kCheckNo, kSettled); },
                                                     [&] { return basBase::SumAmt(settled, -cash); });
        if (payType == QLatin1String("1") || payType == QLatin1String("2") || payType == QLatin1String("3"))
            add(r.payTypes[static_cast<size_t>(payType[0].unicode() - '1')], nonCash,
                QStringLiteral("付款別 ") + payType);
        else
            add(r.other, nonCash, QStringLiteral("其他收款"));
    }
    r.totals = {QStringLiteral("共") + QString::number(checks) + QStringLiteral("筆"),
                QStringLiteral("總計:"),
                basBase::FormatAmt(guests),
                basBase::FormatAmt(order),
                basBase::FormatAmt(service),
                basBase::FormatAmt(discount),
                basBase::FormatAmt(tax),
                basBase::FormatAmt(r.settled),
                QString()};
    return r;
}

void LayDayReport(platform::PrintControl& vsp, const DayReport& report, const QString& procDate,
                  const QString& time, const console::PayTypeCaptions& captions) {
    using platform::TableAppend;
    vsp.startDoc();
    vsp.setCurrentY(vsp.currentY() + 200);
    vsp.setAlignmentCode(platform::kAlignLeftBaseline);  // text left
    vsp.paragraph(QStringLiteral("  營業日期: ") + procDate);
    vsp.paragraph(QStringLiteral("  統計時間: ") + time);
    vsp.setCurrentY(vsp.currentY() + 300);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);  // tables centred

    // The heading as the table's first row; the checks continue it, a block of rows per call.
    vsp.addTable(kTableFormat, QString(), kTableHeading);
    QString body;
    for (size_t i = 0; i < report.rows.size(); ++i) {
        body += rowText(report.rows[i]);
        if ((i + 1) % kRowsPerBlock == 0 || i + 1 == report.rows.size()) {
            vsp.addTable(kTableFormat, kTableHeading, body, TableAppend::ContinueLast);
            body.clear();
        }
    }
    vsp.setFontBold(true);
    vsp.addTable(kTableFormat, kTableHeading, rowText(report.totals), TableAppend::ContinueLast);

    vsp.setCurrentY(vsp.currentY() + 900);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    vsp.setFontSize(12);
    if (vsp.currentY() > vsp.pageHeight() - 4000 - vsp.marginBottom()) vsp.newPage();
    vsp.setCurrentY(vsp.pageHeight() - vsp.marginBottom() - 3000);

    auto caption = [&](size_t k) { return basBase::PadLeftB(basBase::CellText(captions[k], kSeps), 10); };
    const std::pair<QString, double> summary[] = {
        {QStringLiteral("  現金收入"), report.cash},
        {caption(0), report.payTypes[0]},
        {caption(1), report.payTypes[1]},
        {caption(2), report.payTypes[2]},
        {QStringLiteral("  其他收款"), report.other},
        {QStringLiteral("  營業總金額"), report.settled},
    };
    for (const auto& [label, amount] : summary)
        vsp.addTable(kSummaryFormat, QString(), rowText({label, basBase::FormatAmt(amount)}));
    vsp.endDoc();
}

void PrintCurDayRpt(const ChecksView& v) {
    platform::ui().setWaitCursor(true);
    std::unique_ptr<frmPrint> preview;
    basBase::Guard(QStringLiteral("PrintCurDayRpt"), [&] {
        const DayReport report =
            basBase::NameOverflow(v.link.storeName(), [&] { return BuildDayReport(*v.grid); });
        preview = std::make_unique<frmPrint>(v.grid->window());
        preview->fvHeader = QStringLiteral("當日營收統計");
        preview->fvProgID = ProgramBaseName();
        console::PayTypeCaptions caps = console::DefaultPayTypeCaptions();
        if (v.payTypes) v.payTypes(caps);
        // The day the checks listed belong to: the processing date of the page's last load.
        const QString proc = v.txtProcDate->text();
        const QString procDate = basBase::ReadDate(proc) ? proc : QString();
        LayDayReport(*preview->vsp, report, procDate,
                     basBase::FormatDate(platform::ui().now(), QStringLiteral("HH:NN:SS")), caps);
        preview.release()->Show();
    });
    platform::ui().setWaitCursor(false);
}

void cmdPrint_Click(const ChecksView& v) {
    basBase::Guard(QStringLiteral("cmdPrint_Click"), [&] {
        // The captions are asked over the link: not while another operation holds it.
        if (basSOCKET::RefuseUserStart()) {
            v.link.show(basBase::gvMsg);
            return;
        }
        PrintCurDayRpt(v);
    });
}

}  // namespace pages
