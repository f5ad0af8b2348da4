#include "invoice_reports/PeriodCore.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "invoice_reports/InvoiceRules.h"
#include "platform/PrintControl.h"

namespace invoice_reports {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The index that finds one register's invoices of one day by the day column: by the register
// without its blanks, the day, and in number order.
QString dayIndex(DayColumn c) {
    return basADODB::IndexedBy(c == DayColumn::OPDate ? QStringLiteral("IX_INVOICE_9")
                                                      : QStringLiteral("IX_INVOICE_10"));
}

// "C = d AND POSID = P": the register's invoices of one day by the day column (the day's index
// finds them; a register's invoices of every day are many more).
QString dayOfRegister(const QString& day, const QString& posID, DayColumn c) {
    return basADODB::SameDate(DayColumnName(c), DateLiteral(day)) + QStringLiteral(" AND ") +
           basADODB::SameTextBeside(QStringLiteral("POSID"), basBase::QuotStoreText(posID));
}

// A date value as "YYYY/MM/DD" ("" for none).
QString dayText(const QVariant& v) {
    const std::optional<basBase::DayAndTime> d = basBase::ReadDayAndTime(v);
    return d ? basBase::FormatDate(d->day, d->time, QStringLiteral("YYYY/MM/DD")) : QString();
}

int countValue(const QVariant& v) {
    return basBase::WholeOf<int>(v);
}

}  // namespace

QString DayColumnName(DayColumn c) {
    return c == DayColumn::OPDate ? QStringLiteral("OPDate") : QStringLiteral("InvDate");
}

// ---------------------------------------------------------------- day groups

QString DayGroupSql(const QVariant& b, const QVariant& e, const DayGroupQuery& q) {
    QString where = PeriodSql(b, e);
    if (q.validOnly) where += QStringLiteral(" AND ") + ValidByEmptyMark();
    std::vector<std::pair<QString, QString>> sums = {{QStringLiteral("InvAmt"), QStringLiteral("SumInvAmt")}};
    if (q.withSCharge) sums.emplace_back(QStringLiteral("SCharge"), QStringLiteral("SumSCharge"));
    if (q.onlyPOSID.isEmpty())
        return RegisterGroupsSql(where, QStringLiteral(", OPDate"), sums, QStringLiteral("IX_INVOICE_2"));

    // One register: its invoices grouped by day alone (every one is the register's), in the day
    // order of the index that finds them; on the store's server by register and day as before.
    where += QStringLiteral(" AND ") +
             basADODB::SameTextBeside(QStringLiteral("POSID"), basBase::QuotStr(q.onlyPOSID));
    const QString invNo = basADODB::TextKey(QStringLiteral("InvNo"));
    QString sql = QStringLiteral("SELECT POSID, OPDate, Min(") + invNo + QStringLiteral(") AS MinNO, Max(") +
                  invNo + QStringLiteral(") AS MaxNo");
    for (const auto& [column, alias] : sums)
        sql += QStringLiteral(", Sum(") + column + QStringLiteral(") AS ") + alias;
    sql += QStringLiteral(" FROM INVOICE") + dayIndex(DayColumn::OPDate) + QStringLiteral(" WHERE ") + where;
    if (basADODB::gCNT.Sql() != basADODB::SqlKind::SQLite)
        return sql + QStringLiteral(" GROUP BY POSID, OPDate ORDER BY POSID, OPDate");
    return sql + QStringLiteral(" GROUP BY OPDate ORDER BY OPDate");
}

std::vector<DayGroup> ReadDayGroups(const QVariant& b, const QVariant& e, const DayGroupQuery& q) {
    QSqlQuery rs = basADODB::RunSQL(DayGroupSql(b, e, q));
    std::vector<DayGroup> out;
    while (rs.next()) {
        DayGroup g;
        g.posID = RowText(rs.value(0));
        g.opDate = dayText(rs.value(1));
        g.minNo = RowText(rs.value(2));
        g.maxNo = RowText(rs.value(3));
        // sums the database made: taken back to whole cents
        g.gross = basBase::RoundAmt(basBase::ValOf(rs.value(4)));
        if (q.withSCharge) g.sCharge = basBase::RoundAmt(basBase::ValOf(rs.value(5)));
        out.push_back(std::move(g));
    }
    return out;
}

// ---------------------------------------------------------------- the queries on gCNT

QString DbPeriodSource::VoidsSql(const QString& day, const QString& posID, DayColumn c) {
    return QStringLiteral("SELECT InvNo, InvAmt FROM INVOICE") + dayIndex(c) + QStringLiteral(" WHERE ") +
           dayOfRegister(day, posID, c) + QStringLiteral(" AND ") + VoidByAnyMark();
}

// The day's tax-free items (few, or none) are found first, by day and type, and each item's order
// head by day and order: the cost follows the day's tax-free items, not the day's orders or every
// tax-free item of the store. The items come first (CROSS JOIN) by the indexes named, whatever
// statistics the file keeps: the head's order is ranged on the head's side alone, and its register
// is tested on the one head found.
QString DbPeriodSource::TaxFreeSql(const QString& day, const QString& posID) {
    using basADODB::IndexedBy;
    using basADODB::SameDate;
    return QStringLiteral("SELECT Sum(i.Amt) AS SumAmt FROM ORDERI i") +
           IndexedBy(QStringLiteral("IX_ORDERI_5")) + QStringLiteral(" CROSS JOIN ORDERH h") +
           IndexedBy(QStringLiteral("IX_ORDERH_2")) + QStringLiteral(" ON ") +
           SameDate(QStringLiteral("i.OPDate"), QStringLiteral("h.OPDate")) + QStringLiteral(" AND ") +
           basADODB::SameTextFound(QStringLiteral("h.OrderPID"), QStringLiteral("i.OrderPID")) +
           QStringLiteral(" WHERE ") + SameDate(QStringLiteral("i.OPDate"), DateLiteral(day)) +
           QStringLiteral(" AND ") +
           basADODB::SameText(QStringLiteral("i.ItemType"), QStringLiteral("'NT'")) +
           QStringLiteral(" AND ") +
           basADODB::SameTextBeside(QStringLiteral("h.POSID"), basBase::QuotStoreText(posID));
}

QString DbPeriodSource::CountSql(const QString& day, const QString& posID, DayColumn c) {
    return QStringLiteral("SELECT Count(*) AS CountInv FROM INVOICE") + dayIndex(c) +
           QStringLiteral(" WHERE ") + dayOfRegister(day, posID, c);
}

QString DbPeriodSource::NumbersSql(const QString& day, const QString& posID, DayColumn c) {
    return QStringLiteral("SELECT InvNo FROM INVOICE") + dayIndex(c) + QStringLiteral(" WHERE ") +
           dayOfRegister(day, posID, c) + QStringLiteral(" ORDER BY ") +
           basADODB::TextKey(QStringLiteral("InvNo"));
}

QString DbPeriodSource::DuplicatesSql(const QString& day, const QString& posID, DayColumn c) {
    return QStringLiteral("SELECT OPDate, InvNo, Count(InvNo) AS CountInv FROM INVOICE") + dayIndex(c) +
           QStringLiteral(" WHERE ") + dayOfRegister(day, posID, c) + QStringLiteral(" GROUP BY OPDate, ") +
           basADODB::TextKey(QStringLiteral("InvNo")) + QStringLiteral(" HAVING Count(InvNo) > 1");
}

DayVoids DbPeriodSource::voids(const QString& day, const QString& posID, DayColumn c) {
    QSqlQuery rs = basADODB::RunSQL(VoidsSql(day, posID, c));
    DayVoids v;
    while (rs.next()) {
        ++v.count;
        basBase::AddAmt(v.amount, basBase::ValOf(rs.value(1)));
        v.list += RowText(rs.value(0)) + QLatin1Char('.');
    }
    return v;
}

double DbPeriodSource::taxFree(const QString& day, const QString& posID) {
    QSqlQuery rs = basADODB::RunSQL(TaxFreeSql(day, posID));
    return rs.next() ? basBase::RoundAmt(basBase::ValOf(rs.value(0))) : 0;
}

int DbPeriodSource::invoiceCount(const QString& day, const QString& posID, DayColumn c) {
    QSqlQuery rs = basADODB::RunSQL(CountSql(day, posID, c));
    return rs.next() ? countValue(rs.value(0)) : 0;
}

QStringList DbPeriodSource::orderedNumbers(const QString& day, const QString& posID, DayColumn c) {
    QSqlQuery rs = basADODB::RunSQL(NumbersSql(day, posID, c));
    QStringList out;
    while (rs.next()) out << RowText(rs.value(0));
    return out;
}

std::vector<DuplicateNo> DbPeriodSource::duplicates(const QString& day, const QString& posID, DayColumn c) {
    QSqlQuery rs = basADODB::RunSQL(DuplicatesSql(day, posID, c));
    std::vector<DuplicateNo> out;
    while (rs.next()) out.push_back({RowText(rs.value(1)), countValue(rs.value(2))});
    return out;
}

// ---------------------------------------------------------------- the range text

double InvNoValue(const QString& invNo) {
    return basBase::Val(QStringView(invNo).mid(2, 8));
}

QString InvNoSuffix(const QString& invNo, int suffixStart) {
    const int from = std::max(suffixStart, 1) - 1;
    return invNo.mid(from, std::max(10 - from, 0));
}

namespace {
// True when the numbers read are the one unbroken run from first to last: they begin and end with
// the day group's numbers and each follows the one before it by exactly one (a number read twice
// is no step, a missing one is two).
bool isOneRun(const QStringList& numbers, const QString& first, const QString& last) {
    if (numbers.isEmpty() || numbers.first() != first || numbers.last() != last) return false;
    for (qsizetype i = 1; i < numbers.size(); ++i)
        if (InvNoValue(numbers[i]) - InvNoValue(numbers[i - 1]) != 1) return false;
    return true;
}
}  // namespace

QString MakeRangeText(const QString& first, const QString& last, const QString& day, const QString& posID,
                      const RangeOptions& options, PeriodSource& src) {
    const int s = options.suffixStart;
    QString text = first + QLatin1Char('-') + InvNoSuffix(last, s);

    if (options.gapRuns) {
        const QStringList numbers = src.orderedNumbers(day, posID, options.column);
        if (!numbers.isEmpty() && !isOneRun(numbers, first, last)) {
            QString prev;
            for (const QString& cur : numbers) {
                if (prev.isEmpty())
                    text = cur + QLatin1Char('-');
                else if (InvNoValue(cur) - InvNoValue(prev) != 1)
                    text += InvNoSuffix(prev, s) + kCrLf + cur + QLatin1Char('-');
                prev = cur;
            }
            text += InvNoSuffix(numbers.last(), s);
        }
    }

    if (options.duplicateMarks) {
        for (const DuplicateNo& d : src.duplicates(day, posID, options.column))
            text += kCrLf + QStringLiteral("重號:") + d.invNo + QLatin1Char('X') + QString::number(d.count) +
                    QStringLiteral("!!");
    }
    return text;
}

// ---------------------------------------------------------------- the figures of a day group

DayFigures ReadDayFigures(const DayGroup& g, const RangeOptions& options, PeriodSource& src,
                          const FigureQueries& which) {
    DayFigures f;
    if (which.voids) {
        const DayVoids v = src.voids(g.opDate, g.posID, options.column);
        f.voidCount = v.count;
        f.voidAmount = v.amount;
        f.voidList = v.list;
    }
    if (which.voidAmountByOPDate && options.column != DayColumn::OPDate)
        f.voidAmount = src.voids(g.opDate, g.posID, DayColumn::OPDate).amount;
    if (which.taxFree) f.taxFree = src.taxFree(g.opDate, g.posID);
    if (which.count) f.invoiceCount = src.invoiceCount(g.opDate, g.posID, options.column);
    f.taxable = basBase::SumAmt(basBase::SumAmt(g.gross, -f.voidAmount), -f.taxFree);
    f.rangeText = MakeRangeText(g.minNo, g.maxNo, g.opDate, g.posID, options, src);
    return f;
}

// ---------------------------------------------------------------- the day table

const QString kDayTableFormat = QStringLiteral("^550#^2600#>750#>1200#<5450;");
const QString kDayTableHeadings = QStringLiteral("日#開立發票起迄號碼#免稅#應稅金額#     誤開發票作廢號碼;");

QString DayTableRow(const DayGroup& g, const DayFigures& f, const QString& seps) {
    const QChar col = seps.at(0), row = seps.at(1);
    return g.dayText() + col + basBase::CellText(f.rangeText, seps) + col + basBase::PlainNumber(f.taxFree) +
           col + basBase::FormatAmt(f.taxable) + col + basBase::CellText(f.voidList, seps) + row;
}

QString VoidListCell(const QString& list, platform::PrintControl& vsp, const QString& format) {
    // each number with its "." is one item of the list
    QStringList numbers;
    for (qsizetype from = 0; from < list.size();) {
        const qsizetype dot = list.indexOf(QLatin1Char('.'), from);
        const qsizetype end = dot < 0 ? list.size() : dot + 1;
        numbers << list.mid(from, end - from);
        from = end;
    }
    return vsp.listCell(numbers, QString(), format, -1);
}

DayFigures WithVoidListCell(const DayFigures& f, platform::PrintControl& vsp, const QString& format) {
    DayFigures shown = f;
    shown.voidList = VoidListCell(f.voidList, vsp, format);
    return shown;
}

DayTableBlock::DayTableBlock(platform::PrintControl& vsp, const QString& format, const QString& headings,
                             RowText row)
    : m_vsp(vsp), m_format(format), m_headings(headings), m_row(std::move(row)) {}

void DayTableBlock::open(std::function<void()> head) {
    m_days.clear();
    m_head = std::move(head);
    const int page = m_vsp.currentPage();
    const double y = m_vsp.currentY();
    if (m_head) m_head();
    // what the head takes at the top of a page it is written again on
    m_headHeight = m_vsp.currentPage() == page ? m_vsp.currentY() - y : 0;
}

void DayTableBlock::add(const DayGroup& g, const DayFigures& f) {
    m_days.emplace_back(g, f);
}

void DayTableBlock::layOut(const QString& tail) {
    // the figures as they would print; the void numbers, laid out for whatever room they keep, aside
    QString body;
    for (const auto& [g, f] : m_days) {
        DayFigures figures = f;
        figures.voidList.clear();
        body += m_row(g, figures);
    }
    const QString format = m_vsp.figureRoom(m_format, body + tail, {-1}, m_headings);
    m_vsp.addTable(format, QString(), m_headings);
    m_pageTop = false;
    for (const auto& [g, f] : m_days) placeRow(format, m_row(g, WithVoidListCell(f, m_vsp, format)));
    if (!tail.isEmpty()) placeRow(format, tail);
    m_days.clear();
}

void DayTableBlock::nextPage(const QString& format) {
    m_vsp.newPage();
    const double size = m_vsp.fontSize();
    const bool bold = m_vsp.fontBold();
    const int align = m_vsp.alignmentCode();
    if (m_head) m_head();
    m_vsp.setFontSize(size);
    m_vsp.setFontBold(bold);
    m_vsp.setAlignmentCode(align);
    m_vsp.addTable(format, QString(), m_headings);
    m_pageTop = true;
}

void DayTableBlock::placeRow(const QString& format, const QString& row) {
    const double bottom = m_vsp.pageHeight() - m_vsp.marginBottom();
    const auto fits = [&](const QString& r) {
        return m_vsp.currentY() + m_vsp.tableHeight(format, r) <= bottom + 0.01;
    };
    const auto add = [&](const QString& r) {
        m_vsp.addTable(format, m_headings, r, platform::TableAppend::ContinueLast);
        m_pageTop = false;
    };
    if (fits(row)) return add(row);
    // a row a page under the block's head and the column headings holds goes there whole
    const double pageRoom = bottom - m_vsp.marginTop() - m_headHeight - m_vsp.tableHeight(format, m_headings);
    if (!m_pageTop && m_vsp.tableHeight(format, row) <= pageRoom + 0.01) {
        nextPage(format);
        return add(row);
    }
    // Taller than a page: its cells of several lines (the runs of numbers, the void numbers) are
    // cut between two lines, from the room left on, a piece a page; each piece carries the day,
    // the first its figures.
    const QString seps = m_vsp.tableSeparator();
    const QChar col = seps.at(0), end = seps.at(1);
    const QStringList cells = (row.endsWith(end) ? row.chopped(1) : row).split(col);
    std::vector<QStringList> lines;
    qsizetype most = 1;
    for (const QString& c : cells) {
        lines.push_back(c.split(kCrLf));
        most = std::max(most, lines.back().size());
    }
    const auto piece = [&](qsizetype from, qsizetype n) {
        QStringList out;
        for (qsizetype i = 0; i < cells.size(); ++i) {
            const QStringList& l = lines[static_cast<size_t>(i)];
            if (i == 0 || (l.size() == 1 && from == 0))
                out << cells[i];
            else
                out << l.mid(from, n).join(kCrLf);
        }
        return out.join(col) + end;
    };
    for (qsizetype from = 0; from < most;) {
        // the most lines the room left holds; one at the least on a page of its own
        qsizetype in = 0, past = most - from + 1;
        while (past - in > 1) {
            const qsizetype mid = (in + past) / 2;
            (fits(piece(from, mid)) ? in : past) = mid;
        }
        if (in == 0 && !m_pageTop) {
            nextPage(format);
            continue;
        }
        in = std::max<qsizetype>(in, 1);
        add(piece(from, in));
        from += in;
        if (from < most) nextPage(format);
    }
}

// ---------------------------------------------------------------- register blocks

void PeriodSums::add(const DayGroup& g, const DayFigures& f) {
    issued += f.invoiceCount;
    voids += f.voidCount;
    basBase::AddAmt(gross, g.gross);
    basBase::AddAmt(voidAmount, f.voidAmount);
    basBase::AddAmt(taxFree, f.taxFree);
    basBase::AddAmt(taxable, f.taxable);
    basBase::AddAmt(sCharge, g.sCharge);
}

PeriodSums WalkRegisterBlocks(const std::vector<DayGroup>& groups, const WalkOptions& options,
                              PeriodSource& src, PeriodMember& member) {
    PeriodSums block, grand;
    bool open = false;
    QString current;
    for (const DayGroup& g : groups) {
        if (!open || g.posID != current) {
            if (open) member.closeBlock(current, block, false);
            block = PeriodSums();
            current = g.posID;
            open = true;
            member.openBlock(g);
        }
        const DayFigures f = ReadDayFigures(g, options.range, src, options.queries);
        member.dayRow(g, f);
        block.add(g, f);
        grand.add(g, f);
    }
    if (open) member.closeBlock(current, block, true);
    member.closing(grand);
    return grand;
}

// ---------------------------------------------------------------- texts of the period

QString TaiwanPeriodLine(const QDate& b, const QDate& e) {
    return QStringLiteral("中華民國") + basBase::FormatNum(b.year() - 1911, QStringLiteral("00")) +
           QStringLiteral("年") + QString::number(b.month()) + QLatin1Char('-') + QString::number(e.month()) +
           QStringLiteral("月");
}

QString PeriodDatesText(const QVariant& b, const QVariant& e) {
    return basBase::DateText(b) + QStringLiteral(" - ") + basBase::DateText(e);
}

QDate PeriodDay(const QVariant& v) {
    const std::optional<basBase::DayAndTime> d = basBase::ReadDayAndTime(v);
    return d ? d->day : QDate();
}

std::pair<QDate, QDate> PeriodDays(const QVariant& b, const QVariant& e) {
    const QDate first = PeriodDay(b), last = PeriodDay(e);
    if (!first.isValid() || !last.isValid()) throw RunError(13, QStringLiteral("Type mismatch"));
    return {first, last};
}

}  // namespace invoice_reports
