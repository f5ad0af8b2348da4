/*
 * Turns the invoice rows of a query into the models of four daily lists and the DailyList each one
 * hands to the A4 frame. InvoiceReader maps the selected columns to InvoiceRecord fields once and
 * then reads each row. A list model is built, fed every invoice through add in the order of its
 * query, and asked for list() at the end. Each add updates the model's running Figures and appends
 * one "a#b#…;" row text. list() returns a copy with the footer blocks attached, so the model's own
 * rows never change after the last add.
 */
#include "invoice_reports/DailyLists.h"

#include <QSqlRecord>
#include <optional>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"

namespace invoice_reports {

namespace {

// The column separator first and the row separator second; rowText and footerLine write the same
// two characters, so CellText must guard exactly these.
const QString kSeps = QStringLiteral("#;");
const QString kVoid = QStringLiteral("作廢");

// A store text as one cell: a separator inside it becomes its full-width form.
QString cell(const QString& text) {
    return basBase::CellText(text, kSeps);
}

// Cells joined by "#", the row ended by ";".
QString rowText(const QStringList& cells) {
    // An empty cell still keeps its separator: {"01", "AB12", ""} gives "01#AB12#;", so every row
    // keeps the column count of its format.
    return cells.join(QLatin1Char('#')) + QLatin1Char(';');
}

QString amt(double v) {
    return basBase::FormatAmt(v);
}

// The label carries its own "#", so "    稅額#" with "50" gives "    稅額#50;", a two-cell row for the
// block's two-column format.
QString footerLine(const QString& label, const QString& value) {
    return label + value + QLatin1Char(';');
}

// The text of a date argument as the title and the heading line print it.
QString argText(const QVariant& v) {
    // Dates and date-times go through DateText; any other variant, such as a text already
    // formatted, is taken as its string unchanged.
    switch (v.metaType().id()) {
        case QMetaType::QDate:
        case QMetaType::QDateTime:
            return basBase::DateText(v);
        default:
            return v.toString();
    }
}

// The day of the month of an issue date, two digits ("" for no date).
QString dayText(const QString& invDate) {
    const std::optional<basBase::DayAndTime> d = basBase::ReadDayAndTime(invDate);
    return d ? basBase::FormatDate(d->day, d->time, QStringLiteral("DD")) : QString();
}

// The frame's page settings of the lists that keep the preview's own.
DailyList plainList(const QString& title, const QString& progID, const QString& date, const QString& format,
                    const QString& headingRow) {
    // Every DailyPage option stays absent, so the frame keeps the preview's margins, fonts and
    // spacing, and roomFrom keeps its default. headingDate is always set, so even an empty date
    // prints the heading line.
    DailyList l;
    l.title = title;
    l.progID = progID;
    l.headingDate = date;
    l.format = format;
    l.headingRow = headingRow;
    return l;
}

// Runs the list's query in the statement buffer and hands each invoice to add, in query order.
template <class Add>
void readInvoices(const QString& sql, Add&& add) {
    // The reader takes its column indexes from the query's record before the first row; rs stays
    // alive for the whole loop, as the reader's pointer needs.
    QSqlQuery rs = basADODB::RunSQL(sql);
    InvoiceReader reader(rs);
    InvoiceRecord r;
    while (reader.next(r)) add(r);
}

// The same for a list in the order of its keys.
template <class Add>
void readInvoices(const basADODB::TextOrderedRead& read, Add&& add) {
    // All records are collected first and only then handed to add, so add sees them in key order
    // rather than query order.
    for (const InvoiceRecord& r : ReadInvoices(read)) add(r);
}

// The list with the counts block of its figures as its footer.
template <class Figures>
DailyList withCounts(DailyList l, const Figures& fig, const QString& thirdLabel) {
    // The footer is replaced by this single block; Figures needs issued, voids, tax and amount
    // members, which each list's struct provides.
    l.footer = {CountsBlock(fig.issued, fig.voids, thirdLabel, fig.tax, fig.amount)};
    return l;
}

}  // namespace

// ---------------------------------------------------------------- reading

InvoiceReader::InvoiceReader(QSqlQuery& rs) : InvoiceReader(rs.record()) {
    // The column indexes come from the delegated constructor; the query is kept so that next() can
    // step through it.
    m_rs = &rs;
}

InvoiceReader::InvoiceReader(const QSqlRecord& rec) {
    // indexOf gives -1 for a column the query did not select; read() then leaves that field "" or
    // 0. The card-paid query, for example, has no POSID, so posID stays "".
    m_invNo = rec.indexOf(QStringLiteral("InvNo"));
    m_invDate = rec.indexOf(QStringLiteral("InvDate"));
    m_posID = rec.indexOf(QStringLiteral("POSID"));
    m_bNo = rec.indexOf(QStringLiteral("BNo"));
    m_checkNo = rec.indexOf(QStringLiteral("CheckNo"));
    m_delMark = rec.indexOf(QStringLiteral("DelMark"));
    m_remark = rec.indexOf(QStringLiteral("Remark"));
    m_invAmt = rec.indexOf(QStringLiteral("InvAmt"));
    m_sCharge = rec.indexOf(QStringLiteral("SCharge"));
}

bool InvoiceReader::next(InvoiceRecord& r) {
    // A reader built from a bare record has no query, so next() is false from the first call.
    if (!m_rs || !m_rs->next()) return false;
    read(*m_rs, r);
    return true;
}

void InvoiceReader::read(const QSqlQuery& rs, InvoiceRecord& r) const {
    auto text = [&](int i) { return i < 0 ? QString() : RowText(rs.value(i)); };
    r.invNo = text(m_invNo);
    // The issue date goes through the date reader rather than RowText, which gives its
    // "YYYY/MM/DD" form or "" when the value holds no date.
    r.invDate = m_invDate < 0 ? QString() : basBase::DateText(rs.value(m_invDate));
    r.posID = text(m_posID);
    r.bNo = text(m_bNo);
    r.checkNo = text(m_checkNo);
    r.delMark = text(m_delMark);
    r.remark = text(m_remark);
    // A missing column counts as 0, so a list whose query lacks SCharge sees no room charge.
    auto number = [&](int i) { return i < 0 ? 0.0 : basBase::ValOf(rs.value(i)); };
    r.invAmt = number(m_invAmt);
    r.sCharge = number(m_sCharge);
}

std::vector<InvoiceRecord> ReadInvoices(const basADODB::TextOrderedRead& read) {
    std::vector<InvoiceRecord> records;
    std::optional<InvoiceReader> reader;
    // The first callback empties the vector whenever RunInTextOrder calls it, so only the rows of
    // the following pass are kept.
    basADODB::RunInTextOrder(
        read, [&] { records.clear(); },
        [&](const QSqlQuery& rs) {
            // The reader is made from the first row's record, because the columns are only known
            // once a row arrives; with no rows nothing is read and the vector stays empty.
            if (!reader) reader.emplace(rs.record());
            reader->read(rs, records.emplace_back());
        });
    return records;
}

// ---------------------------------------------------------------- taxes

double ContainedTax(double amount) {
    // Example: 1050 / 1.05 is about 1000, × 0.05 is about 50, + 0.5 and Int give 50.
    return basBase::IntFloor(amount / 1.05 * 0.05 + 0.5);
}

double CardListTax(double amount) {
    // Example: 1000 / 1.05 = 952.38, Int gives 952, so the tax is 1000 − 952 = 48, the same figure
    // ContainedTax gives for 1000 but reached by subtracting the whole-unit net.
    return basBase::SumAmt(amount, -basBase::IntFloor(amount / 1.05));
}

KtvFees KtvSplit(double amount, double sCharge) {
    double room = sCharge;
    double meal = basBase::SumAmt(amount, -room);
    // A room charge larger than the amount would give a negative meal part; the whole amount then
    // counts as room and the meal part is 0.
    if (meal < 0) {
        room = amount;
        meal = 0;
    }
    KtvFees f;
    f.meal = basBase::IntFloor(meal / 1.05 + 0.5);
    f.room = basBase::IntFloor(room / 1.05 + 0.5);
    // The tax is what remains after both rounded fees, so meal + room + tax always equals the
    // amount. Example: amount 2100 with SCharge 1050 gives fees of 1000 and 1000 and a tax of 100.
    f.tax = basBase::SumAmt(basBase::SumAmt(amount, -f.meal), -f.room);
    return f;
}

double EntertainmentTax(double amount) {
    // Example: 1075 / 1.075 gives a base of 1000, 2.5 % of it is 25, and the tax is 25.
    const double base = basBase::RoundHalfEven(amount / 1.075);
    return basBase::IntFloor(0.025 * base);
}

bool RegisterPages::breakBefore(const QString& posID) {
    // The first register seen, or the first after a row without one, starts no page; it only
    // becomes the current register.
    if (m_current.isEmpty()) {
        m_current = posID;
        return false;
    }
    // Sequence "01", "01", "02" breaks only before "02". A row with an empty register after "02"
    // breaks too, since it differs, and then resets the current register, so the row after it does
    // not break.
    const bool differs = posID != m_current;
    m_current = posID;
    return differs;
}

// ---------------------------------------------------------------- detailed invoice list

QString InvDetailList::Title(const QVariant& pvOPDate, const QVariant& pvDateE) {
    QString t = argText(pvOPDate);
    // The end date loses its first five characters ("YYYY/"), and removing "/" turns "2024/05/01"
    // and "05/31" into "20240501-0531".
    if (pvDateE.isValid()) t += QLatin1Char('-') + argText(pvDateE).mid(5);
    t.remove(QLatin1Char('/'));
    return t + QStringLiteral("發票明細表");
}

QString InvDetailList::Query(const QVariant& pvOPDate, const QVariant& pvDateE) {
    QString sql = QStringLiteral(
                      "SELECT InvNo, InvDate, InvType, BNo, CheckNo, InvAmt, DelMark, Remark, POSID FROM "
                      "INVOICE") +
                  basADODB::IndexedBy(QStringLiteral("IX_INVOICE_1")) + QStringLiteral(" WHERE ");
    // Without an end date the query takes the single issue date; the ORDER BY on register first is
    // what lets RegisterPages start one page per register.
    if (pvDateE.isValid())
        sql += basADODB::DateBetween(QStringLiteral("InvDate"), DateLiteral(pvOPDate), DateLiteral(pvDateE));
    else
        sql += basADODB::SameDate(QStringLiteral("InvDate"), DateLiteral(pvOPDate));
    return sql + QStringLiteral(" ORDER BY ") + basADODB::TextKey(QStringLiteral("POSID")) +
           QStringLiteral(", InvDate, ") + basADODB::TextKey(QStringLiteral("InvNo"));
}

InvDetailList::InvDetailList(const QString& title, Options options) : m_opt(options) {
    m_list.title = title;
    m_list.progID = QStringLiteral("HX0214");
    // Nine comma columns, one for each cell of the heading row and of every row.
    m_list.page.commaColumns = 9;
    m_list.page.marginBottom = 500;
    m_list.page.marginTop = 1100;
    // The three footer blocks side by side take 9200 twips: narrower side margins than the print
    // control's 1440 give them room on A4, where they would overlap otherwise.
    m_list.page.marginLeft = m_list.page.marginRight = 1000;
    m_list.page.rowFontSize = 9;
    m_list.page.lineSpacing = 100;
    if (m_opt.withCheckNo) {
        m_list.format = QStringLiteral("^500#<1200#^1050#<1350#>800#>1000#>1100#^700#<2500;");
        m_list.headingRow = QStringLiteral("日#發票號碼#客戶統編#帳單號碼#稅額 #淨 額#發票金額#作廢#備註;");
    } else {
        // The bill-number column is 1 twip wide and has no heading: it does not show.
        m_list.format = QStringLiteral("^500#<1200#^1050#1#>800#>1000#>1100#^700#<2500;");
        m_list.headingRow = QStringLiteral("日#發票號碼#客戶統編##稅額 #淨 額#發票金額#作廢#備註;");
    }
}

void InvDetailList::add(const InvoiceRecord& r) {
    DailyRow row;
    const bool pageBreak = m_pages.breakBefore(r.posID);
    // The register is still tracked when noPageBreak is set; the option only drops the page break
    // from the row.
    row.newPage = pageBreak && !m_opt.noPageBreak;

    const bool isVoid = IsVoid(r.delMark);
    const double amount = r.invAmt;
    // Only valid invoices count toward the cash and card totals, and which total is chosen depends
    // only on the remark.
    if (!isVoid) basBase::AddAmt(IsCardSale(r.remark) ? m_fig.card : m_fig.cash, amount);
    const bool threePart = IsThreePart(r.bNo);
    // Only three-part invoices carry a per-row tax; personal ones show 0, and their tax is taken
    // once on the sum in list(). The footer taxes can therefore differ from the sum of the row
    // taxes.
    const double tax = threePart ? ContainedTax(amount) : 0;
    const QString note = IsCardNote(r.remark) ? r.remark : QString();

    double shownTax = tax, shownAmount = amount;
    if (isVoid) {
        ++m_fig.voids;
        // A void invoice adds to the void count and prints zero tax, net and amount, yet its row
        // still appears.
        shownTax = shownAmount = 0;
    } else {
        basBase::AddAmt(m_fig.amount, amount);
        ++m_fig.issued;
        if (threePart) {
            basBase::AddAmt(m_fig.companySales, amount);
            basBase::AddAmt(m_fig.companyTax, tax);
        } else {
            basBase::AddAmt(m_fig.personalSales, amount);
        }
    }
    // When withCheckNo is off the bill-number cell is empty, matching the 1-twip column with no
    // heading; the net cell is the shown amount minus the shown tax.
    row.text = rowText({dayText(r.invDate), cell(r.invNo), cell(r.bNo),
                        m_opt.withCheckNo ? cell(r.checkNo) : QString(), amt(shownTax),
                        amt(basBase::SumAmt(shownAmount, -shownTax)), amt(shownAmount),
                        isVoid ? kVoid : QString(), cell(note)});
    m_list.rows.push_back(std::move(row));
}

DailyList InvDetailList::list() const {
    DailyList l = m_list;
    // Personal tax is computed once here and used both in the left block and in the counts block's
    // tax total together with the company tax.
    const double personalTax = this->personalTax();
    const auto plain = [](double v) { return basBase::PlainNumber(v); };
    FooterBlock left;
    left.align = platform::kAlignLeftBaseline;
    left.fontSize = 12;
    left.format = QStringLiteral(">1400#>1200;");
    left.lines = {
        footerLine(QStringLiteral("公司銷售#"),
                   plain(basBase::SumAmt(m_fig.companySales, -m_fig.companyTax))),
        footerLine(QStringLiteral("    稅額#"), plain(m_fig.companyTax)),
        footerLine(QStringLiteral("個人銷售#"), plain(basBase::SumAmt(m_fig.personalSales, -personalTax))),
        footerLine(QStringLiteral("    稅額#"), plain(personalTax))};
    FooterBlock right;
    right.align = platform::kAlignRightBaseline;
    right.fontSize = 12;
    // the amount column holds a month's sales of ten characters ("99,999,999") at 12 points with
    // its padding (the list of a period)
    right.format = QStringLiteral("<1500#>1340   ;");
    right.lines = {
        footerLine(QStringLiteral("現金  金額#"), basBase::FormatNum(m_fig.cash, QStringLiteral("#,##0"))),
        footerLine(QStringLiteral("信用卡金額#"), basBase::FormatNum(m_fig.card, QStringLiteral("#,##0")))};
    // The order left, counts, right matters: the frame starts every block at the same anchor, and
    // each block's alignment places it on the line.
    l.footer = {left,
                CountsBlock(m_fig.issued, m_fig.voids, QStringLiteral("  總計張數#"),
                            basBase::SumAmt(m_fig.companyTax, personalTax), m_fig.amount),
                right};
    return l;
}

DailyList ReadInvDetail(const QVariant& pvOPDate, const QVariant& pvDateE, InvDetailList::Options options) {
    InvDetailList list(InvDetailList::Title(pvOPDate, pvDateE), options);
    readInvoices(InvDetailList::Query(pvOPDate, pvDateE), [&](const InvoiceRecord& r) { list.add(r); });
    return list.list();
}

// ---------------------------------------------------------------- card-paid invoice list

basADODB::TextOrderedRead CardPaidList::Query(const QVariant& pvOPDate) {
    return basADODB::OrderedByText(
        QStringLiteral("SELECT InvNo, InvDate, BNo, CheckNo, InvAmt, DelMark, Remark FROM INVOICE") +
            basADODB::IndexedBy(QStringLiteral("IX_INVOICE_1")) + QStringLiteral(" WHERE ") +
            basADODB::SameDate(QStringLiteral("InvDate"), DateLiteral(pvOPDate)),
        {QStringLiteral("InvNo")});
}

CardPaidList::CardPaidList(const QVariant& pvOPDate, bool useCardType) : m_useCardType(useCardType) {
    m_list = plainList(QStringLiteral("發票日報表"), QStringLiteral("HX0214C"), argText(pvOPDate),
                       QStringLiteral("<1500#>1000#>1250#^1000#^1200#<3000;"),
                       QStringLiteral("發票號碼#稅額 #發票金額#作廢#客戶統編#備註;"));
}

void CardPaidList::add(const InvoiceRecord& r, const BillCard& bill) {
    // A bill that is not card-paid leaves the figures untouched as well as the rows.
    if (!bill.cardPaid) return;
    const bool isVoid = IsVoid(r.delMark);
    // This list uses CardListTax, which works from the whole-unit net, rather than the
    // ContainedTax of the detailed list.
    double tax = IsThreePart(r.bNo) ? CardListTax(r.invAmt) : 0;
    if (isVoid) {
        ++m_fig.voids;
        tax = 0;
    } else {
        basBase::AddAmt(m_fig.amount, r.invAmt);
        ++m_fig.issued;
        basBase::AddAmt(m_fig.tax, tax);
    }
    // With the store switch on, the remark prints whole; otherwise it prints as the card-number
    // note built from the remark and the bill.
    const QString last = m_useCardType ? r.remark : CardNumberNote(r.remark, bill);
    m_list.rows.push_back({rowText(
        {cell(r.invNo), amt(tax), amt(r.invAmt), isVoid ? kVoid : QString(), cell(r.bNo), cell(last)})});
}

DailyList CardPaidList::list() const {
    // The third label's value is issued plus voids, as CountsBlock builds it.
    return withCounts(m_list, m_fig, QStringLiteral("  實際開立#"));
}

DailyList ReadCardPaid(const QVariant& pvOPDate, bool useCardType) {
    CardPaidList list(pvOPDate, useCardType);
    readInvoices(CardPaidList::Query(pvOPDate),
                 [&](const InvoiceRecord& r) { list.add(r, BillCardByPayType(r.checkNo)); });
    return list.list();
}

// ---------------------------------------------------------------- KTV daily list

basADODB::TextOrderedRead KtvList::Query(const QString& d) {
    return basADODB::OrderedByText(
        QStringLiteral("SELECT InvNo, BNo, CheckNo, InvAmt, DelMark, Remark, SCharge FROM INVOICE") +
            basADODB::IndexedBy(QStringLiteral("IX_INVOICE_7")) + QStringLiteral(" WHERE ") +
            BusinessDateSql(d),
        {QStringLiteral("InvNo")});
}

KtvList::KtvList(const QString& d) {
    // At 10 points with the padding: the fee and amount columns hold a busy day's total of nine
    // characters ("3,225,999") in the "總計:" row, the tax column its tax of seven ("153,616"),
    // the remark column a card note with a card number's four last digits.
    m_list = plainList(QStringLiteral("發票明細表"), QStringLiteral("HX0214KA"), d,
                       QStringLiteral("<1200#^1000#<1350#>1040#>1040#>840#>1040#^700#<2440;"),
                       QStringLiteral("發票號碼#客戶統編#帳單號碼#餐飲費#包廂費#稅額 #發票金額#作廢#備註;"));
}

void KtvList::add(const InvoiceRecord& r) {
    // The split is computed for every invoice, void or not, because the row prints it either way.
    const KtvFees f = KtvSplit(r.invAmt, r.sCharge);
    const bool isVoid = IsVoid(r.delMark);
    // A void invoice prints its split but stays out of every total.
    if (isVoid) {
        ++m_fig.voids;
    } else {
        ++m_fig.issued;
        basBase::AddAmt(m_fig.meal, f.meal);
        basBase::AddAmt(m_fig.room, f.room);
        basBase::AddAmt(m_fig.tax, f.tax);
        basBase::AddAmt(m_fig.amount, r.invAmt);
    }
    const QString note = IsCardNote(r.remark) ? r.remark : QString();
    m_list.rows.push_back({rowText({cell(r.invNo), cell(r.bNo), cell(r.checkNo), amt(f.meal), amt(f.room),
                                    amt(f.tax), amt(r.invAmt), isVoid ? kVoid : QString(), cell(note)})});
}

DailyList KtvList::list() const {
    DailyList l = m_list;
    // The totals row is added to the copy, so repeated calls to list() never stack totals rows;
    // its nine cells match the nine columns of the format.
    l.rows.push_back({rowText({QString(), QStringLiteral("總計:"), QString(), amt(m_fig.meal),
                               amt(m_fig.room), amt(m_fig.tax), amt(m_fig.amount), QString(), QString()})});
    return withCounts(std::move(l), m_fig, QStringLiteral("  總計張數#"));
}

DailyList ReadKtv(const QString& d) {
    KtvList list(d);
    readInvoices(KtvList::Query(d), [&](const InvoiceRecord& r) { list.add(r); });
    return list.list();
}

// ---------------------------------------------------------------- entertainment-tax list

basADODB::TextOrderedRead EntTaxList::Query(const QString& d) {
    // The day's invoices through the day's index in number order, in one pass over the day's rows;
    // the sort by register then meets each register's in number order.
    return basADODB::OrderedByText(
        QStringLiteral("SELECT InvNo, BNo, CheckNo, InvAmt, DelMark, Remark, POSID FROM INVOICE") +
            basADODB::IndexedBy(QStringLiteral("IX_INVOICE_7")) + QStringLiteral(" WHERE ") +
            BusinessDateSql(d),
        {QStringLiteral("POSID"), QStringLiteral("InvNo")});
}

EntTaxList::EntTaxList(const QString& d, bool withCheckNo) : m_withCheckNo(withCheckNo) {
    m_list = plainList(QStringLiteral("發票明細表"), QStringLiteral("HX0214"), d,
                       QStringLiteral("<1350#^1100#<1350#>800#>1000#>1100#^700#<2500;"),
                       withCheckNo
                           ? QStringLiteral("發票號碼#客戶統編#帳單號碼#娛樂稅#淨 額#發票金額#作廢#備註;")
                           : QStringLiteral("發票號碼#客戶統編#  桌  號#娛樂稅#淨 額#發票金額#作廢#備註;"));
}

void EntTaxList::add(const InvoiceRecord& r, const BillCard& bill) {
    DailyRow row;
    // Unlike the detailed list, this list has no option to suppress the register page break.
    row.newPage = m_pages.breakBefore(r.posID);
    const bool isVoid = IsVoid(r.delMark);
    // A void invoice carries no tax: its amount is its net, and the tax total leaves it out.
    const double tax = isVoid ? 0 : EntertainmentTax(r.invAmt);
    if (isVoid) {
        ++m_fig.voids;
    } else {
        basBase::AddAmt(m_fig.amount, r.invAmt);
        ++m_fig.issued;
        basBase::AddAmt(m_fig.tax, tax);
    }
    // The last cell is always the card-number note, whatever the remark holds.
    const QString note = CardNumberNote(r.remark, bill);
    row.text = rowText({cell(r.invNo), cell(r.bNo), m_withCheckNo ? cell(r.checkNo) : QString(), amt(tax),
                        amt(basBase::SumAmt(r.invAmt, -tax)), amt(r.invAmt), isVoid ? kVoid : QString(),
                        cell(note)});
    m_list.rows.push_back(std::move(row));
}

DailyList EntTaxList::list() const {
    return withCounts(m_list, m_fig, QStringLiteral("  總計張數#"));
}

DailyList ReadEntTax(const QString& d, bool withCheckNo) {
    EntTaxList list(d, withCheckNo);
    readInvoices(EntTaxList::Query(d),
                 [&](const InvoiceRecord& r) { list.add(r, BillCardByCaption(r.checkNo)); });
    return list.list();
}

}  // namespace invoice_reports
