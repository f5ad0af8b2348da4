#include "invoice_reports/PeriodChecks.h"
#include "invoice_reports/LayoutSteps.h"

#include <QSqlQuery>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "invoice_reports/InvoiceRules.h"
#include "invoice_reports/PeriodCore.h"
#include "platform/PrintControl.h"

using platform::PrintControl;

namespace invoice_reports {

namespace {

// ---- void list
const QString kVoidFormat = QStringLiteral("^1350|^1450|>900;");
const QString kVoidHeadings = QStringLiteral("日期|發票號碼|金額;");

// ---- card-type summary
const QString kCardFormat = QStringLiteral("^1500#>1200#>1600#>1400#>1600;");
const QString kCardHeadings = QStringLiteral("日  期#發票張數#刷卡金額#手續費#淨 額 ;");

// ---- bill check
// The font size of a print control as it starts (the plain preview sets none at its load).
constexpr double kLoadFontSize = 11.25;
// A page wider than this flows the bills in two text columns.
constexpr double kTwoColumnWidth = 5000;

}  // namespace

// ---------------------------------------------------------------- void list

QString VoidListSql(const QDate& b, const QDate& e) {
    return QStringLiteral("SELECT * FROM INVOICE") + basADODB::IndexedBy(QStringLiteral("IX_INVOICE_7")) +
           QStringLiteral(" WHERE ") + PeriodSql(b, e) + QStringLiteral(" AND ") + VoidByX() +
           QStringLiteral(" ORDER BY OPDate, ") + basADODB::TextKey(QStringLiteral("InvNo"));
}

void LayOutVoidList(PrintControl& vsp, const QString& storeName, const QDate& b, const QDate& e,
                    QSqlQuery& rs) {
    rollMargins(vsp, 350);
    vsp.setMarginTop(700);
    vsp.startDoc();
    vsp.setTableSeparator(QStringLiteral("|;"));
    // The list's font: the plain preview's own, whose narrow Latin letters keep a date and an
    // invoice number on one line of their 1350- and 1450-twip cells (the control's starting sans
    // face does not).
    vsp.setFontName(QStringLiteral("細明體"));
    vsp.setFontBold(true);
    vsp.setFontSize(12);
    vsp.setAlignmentCode(platform::kAlignCenterTop);
    vsp.paragraph(QStringLiteral("作廢發票明細表"));
    down(vsp, 100);
    vsp.setAlignmentCode(platform::kAlignLeftTop);
    vsp.paragraph(QStringLiteral("店名: ") + storeName);
    down(vsp, 50);
    vsp.setFontSize(11);
    vsp.setFontBold(false);
    vsp.setAlignmentCode(platform::kAlignLeftTop);
    vsp.paragraph(QStringLiteral("日期: ") + basBase::DateText(b) + "-" + basBase::DateText(e));
    down(vsp, 100);

    // The rows first: an amount that would not read in its column takes the room the date and
    // the invoice number leave, in every row.
    const QString seps = vsp.tableSeparator();
    QStringList rows;
    double amount = 0;
    while (rs.next()) {
        const double amt = RowAmount(rs, QStringLiteral("InvAmt"));
        rows << basBase::DateText(rs.value(QStringLiteral("OPDate"))) + seps[0] +
                    basBase::CellText(RowText(rs, QStringLiteral("InvNo")), seps) + seps[0] +
                    basBase::PlainNumber(amt);
        basBase::AddAmt(amount, amt);
    }
    const int count = static_cast<int>(rows.size());
    const QString format = vsp.figureRoom(kVoidFormat, rows.join(seps[1]), {0, 1}, kVoidHeadings);
    vsp.addTable(format, QString(), kVoidHeadings);
    for (const QString& row : rows) vsp.addTable(format, QString(), row);  // without the closing separator

    down(vsp, 100);
    vsp.paragraph(QStringLiteral("作廢張數: ") + QString::number(count));
    down(vsp, 100);
    vsp.paragraph(QStringLiteral("作廢金額: ") + basBase::FormatAmt(amount));
    down(vsp, 100);
    vsp.endDoc();
}

// ---------------------------------------------------------------- card-type summary

CardFigures CardDayFigures(double rate, double count, double amount) {
    CardFigures f;
    f.count = count;
    f.amount = amount;
    f.fee = basBase::IntFloor(rate * amount + 0.5);
    f.net = basBase::SumAmt(amount, -f.fee);
    return f;
}

QString CardTypesSql() {
    return QStringLiteral("SELECT Code, Dscp FROM xxCODE WHERE ") +
           basADODB::SameText(QStringLiteral("CodeType"), QStringLiteral("'CardType'")) +
           QStringLiteral(" ORDER BY ") + basADODB::TextKey(QStringLiteral("Code"));
}

QString CardTypeDaysSql(const QVariant& b, const QVariant& e, const QString& code,
                        const std::optional<QString>& posID) {
    // a register's days by the register without its blanks and the day, else the days of all
    QString sql =
        QStringLiteral("SELECT InvDate, Count(InvNo) AS InvCount, Sum(InvAmt) AS InvAmt FROM INVOICE") +
        basADODB::IndexedBy(posID ? QStringLiteral("IX_INVOICE_10") : QStringLiteral("IX_INVOICE_1")) +
        QStringLiteral(" WHERE ") + PeriodSql(b, e, QStringLiteral("InvDate")) + QStringLiteral(" AND ") +
        basADODB::SameText(QStringLiteral("CardType"), basBase::QuotStoreText(code));
    if (posID)
        sql +=
            QStringLiteral(" AND ") + basADODB::SameText(QStringLiteral("POSID"), basBase::QuotStr(*posID));
    return sql + QStringLiteral(" AND ") + ValidByNoX() +
           QStringLiteral(" GROUP BY InvDate ORDER BY InvDate");
}

namespace {

// One row of the card table: the first cell, the count as a plain number, the amounts in the
// amount format.
QString cardRow(const QString& first, const CardFigures& f, const QString& seps) {
    const QChar c = seps[0];
    return first + c + basBase::PlainNumber(f.count) + c + basBase::FormatAmt(f.amount) + c +
           basBase::FormatAmt(f.fee) + c + basBase::FormatAmt(f.net) + seps[1];
}

}  // namespace

void LayOutCardTypeSum(PrintControl& vsp, const QVariant& b, const QVariant& e,
                       const std::optional<QString>& posID) {
    QSqlQuery types = basADODB::RunSQL(CardTypesSql());
    std::vector<std::pair<QString, QString>> cards;  // code, rate text
    while (types.next())
        cards.emplace_back(RowText(types, QStringLiteral("Code")), RowText(types, QStringLiteral("Dscp")));

    vsp.startDoc();
    vsp.setFontSize(12);
    vsp.setFontBold(true);
    down(vsp, 100);
    vsp.setAlignmentCode(platform::kAlignCenterTop);
    QString dateLine = QStringLiteral("日期: ") + PeriodDatesText(b, e);
    if (posID) dateLine += QStringLiteral(" (") + *posID + ")";
    vsp.paragraph(dateLine);
    vsp.setFontBold(false);
    down(vsp, 200);

    const QString seps = vsp.tableSeparator();
    for (const auto& [code, dscp] : cards) {
        const double rate = basBase::FigureVal(dscp);
        CardFigures sum;
        down(vsp, 200);
        vsp.setFontSize(12);
        vsp.setFontBold(true);
        vsp.setAlignmentCode(platform::kAlignLeftTop);
        vsp.paragraph(QStringLiteral("卡別: ") + code + QStringLiteral("  RATE: ") + dscp);
        vsp.setFontBold(false);
        vsp.setAlignmentCode(platform::kAlignCenterTop);
        vsp.addTable(kCardFormat, QString(), kCardHeadings);

        QSqlQuery days = basADODB::RunSQL(CardTypeDaysSql(b, e, code, posID));
        while (days.next()) {
            // the day's amount is a sum the database made: taken back to whole cents
            const CardFigures f =
                CardDayFigures(rate, RowAmount(days, QStringLiteral("InvCount")),
                               basBase::RoundAmt(RowAmount(days, QStringLiteral("InvAmt"))));
            sum.count += f.count;
            basBase::AddAmt(sum.amount, f.amount);
            basBase::AddAmt(sum.fee, f.fee);
            basBase::AddAmt(sum.net, f.net);
            const std::optional<QDateTime> day = basBase::ReadDate(days.value(QStringLiteral("InvDate")));
            const QString dayText = day ? basBase::FormatDate(*day, basBase::gsCalendar) : QString();
            vsp.addTable(kCardFormat, kCardHeadings, cardRow(dayText, f, seps),
                         platform::TableAppend::ContinueLast);
        }
        vsp.addTable(kCardFormat, kCardHeadings, cardRow(QStringLiteral("合 計"), sum, seps),
                     platform::TableAppend::ContinueLast);
        down(vsp, 200);
    }
    vsp.endDoc();
}

// ---------------------------------------------------------------- bill check

QString BillQuerySql(const QDate& b, const QDate& e) {
    // the bills in the order of their numbers as the comparisons compare them
    return QStringLiteral("SELECT ") + basADODB::TextRead(QStringLiteral("CheckNo")) +
           QStringLiteral(", CheckAmt FROM OCHECK") + basADODB::IndexedBy(QStringLiteral("IX_OCHECK_3")) +
           QStringLiteral(" WHERE ") + PeriodSql(b, e) + QStringLiteral(" ORDER BY CheckNo");
}

QString BillInvoicesSql(const QString& checkNo) {
    return QStringLiteral("SELECT InvNo, InvAmt FROM INVOICE") +
           basADODB::IndexedBy(QStringLiteral("IX_INVOICE_4")) + QStringLiteral(" WHERE ") +
           basADODB::SameTextInOneTable(QStringLiteral("CheckNo"), basBase::QuotStoreText(checkNo)) +
           QStringLiteral(" AND ") + ValidByNoX();
}

std::vector<BillAmount> ReadBills(const QDate& b, const QDate& e) {
    QSqlQuery rs = basADODB::RunSQL(BillQuerySql(b, e));
    std::vector<BillAmount> bills;
    while (rs.next())
        bills.push_back(
            BillAmount{RowText(rs, QStringLiteral("CheckNo")), RowAmount(rs, QStringLiteral("CheckAmt"))});
    return bills;
}

void LayOutInvCheck(PrintControl& vsp, const QString& dateBText, const QString& dateEText,
                    const std::vector<BillAmount>& bills) {
    vsp.startDoc();
    vsp.setMarginLeft(300);
    // On the roll (one column) the roll's right margin, so that a bill's lines stay whole; on
    // wider paper the control's own, also when the shared preview ran on the roll before.
    vsp.setMarginRight(vsp.pageWidth() <= kTwoColumnWidth ? kRollSide : PrintControl::kDefaultMargin);
    vsp.setAlignmentCode(platform::kAlignLeftBaseline);
    // A shared preview keeps the columns and size of its last run: the head starts as on a
    // preview just loaded.
    vsp.setTextColumns(1);
    vsp.setFontSize(kLoadFontSize);
    vsp.paragraph(QStringLiteral("帳單發票差異檢查表"));
    vsp.paragraph(QStringLiteral("HX0214(2D)"));
    vsp.paragraph(QStringLiteral("期間: ") + dateBText + "-" + dateEText);
    down(vsp, 200);
    if (vsp.pageWidth() > kTwoColumnWidth) {
        vsp.setTextColumns(2);
        vsp.setFontSize(10);
    } else {
        vsp.setFontSize(9);
    }

    for (const BillAmount& bill : bills) {
        QSqlQuery rs = basADODB::RunSQL(BillInvoicesSql(bill.checkNo));
        double sum = 0;
        QString numbers;  // each number followed by ";"
        while (rs.next()) {
            basBase::AddAmt(sum, RowAmount(rs, QStringLiteral("InvAmt")));
            numbers += RowText(rs, QStringLiteral("InvNo")) + ";";
        }
        // amounts agree when they agree to the cent (0.1 + 0.2 invoiced against a bill of 0.3)
        if (basBase::SameAmt(sum, bill.amount)) continue;
        vsp.paragraph(QStringLiteral("結帳單號: ") + bill.checkNo + QStringLiteral("   金額: ") +
                      basBase::PlainNumber(bill.amount) + " ");
        vsp.paragraph(QStringLiteral("    發票金額: ") + basBase::PlainNumber(sum) +
                      QStringLiteral(", 號碼: ") + numbers);
    }
    vsp.endDoc();
}

}  // namespace invoice_reports
