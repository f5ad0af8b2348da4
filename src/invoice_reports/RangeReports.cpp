#include "invoice_reports/RangeReports.h"
#include "invoice_reports/LayoutSteps.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "invoice_reports/InvoiceRules.h"
#include "platform/PrintControl.h"

using basBase::CellText;
using basBase::FormatNum;
using basBase::PlainNumber;
using platform::PrintControl;

namespace invoice_reports {

namespace {

const QString kGrouped = QStringLiteral("#,##0");

bool isCapital(QChar c) {
    return c.unicode() >= 'A' && c.unicode() <= 'Z';
}

// The number the leading digits of a text form; 0 when it begins with none.
double leadingDigits(const QString& text) {
    double n = 0;
    for (QChar c : text) {
        if (c.unicode() < '0' || c.unicode() > '9') break;
        n = n * 10 + (c.unicode() - '0');
    }
    return n;
}

// A roll boundary: the four-character prefix and the running number as six digits (seven past
// 999999).
QString rollNumber(const QString& prefix, double running) {
    return prefix + FormatNum(running, QStringLiteral("000000"));
}

}  // namespace

// ---------------------------------------------------------------- invoice numbers

std::optional<QString> InvNoRangeMessage(const QString& start, const QString& end) {
    for (const QString& no : {start, end}) {
        if (no.size() != 10) return QStringLiteral("發票號碼長度應該要10碼");
        if (!isCapital(no[0]) || !isCapital(no[1])) return QStringLiteral("發票號碼前2碼必需是A-Z");
    }
    return std::nullopt;
}

RangeBoxes FollowingRoll(const QString& start, const QString& end) {
    const double n = leadingDigits(end.right(6)) + 1;
    const QString prefix = start.left(4);
    return {rollNumber(prefix, n), rollNumber(prefix, n + 249)};
}

RangeBoxes RollFrom(const QString& firstInvNo) {
    const double m = leadingDigits(firstInvNo.right(6));
    return {firstInvNo, rollNumber(firstInvNo.left(4), m + 249)};
}

std::optional<QString> FirstInvNoSince(const QDate& day) {
    QSqlQuery rs =
        basADODB::RunSQL(QStringLiteral("SELECT Min(") + basADODB::TextKey(QStringLiteral("InvNo")) +
                         QStringLiteral(") AS MinInvNo FROM INVOICE WHERE InvDate >= ") +
                         basBase::QuotDate(QVariant(day), basADODB::gCNT.Dialect()));
    if (!rs.next() || rs.value(0).isNull()) return std::nullopt;
    return RowText(rs.value(0));
}

// ---------------------------------------------------------------- the invoices of a range

basADODB::TextOrderedRead InvoiceRangeRead(const QString& start, const QString& end) {
    return basADODB::OrderedByText(
        QStringLiteral("SELECT * FROM INVOICE") + basADODB::IndexedBy(QStringLiteral("IX_INVOICE_3")) +
            QStringLiteral(" WHERE ") +
            basADODB::TextBetween(QStringLiteral("InvNo"), basBase::QuotStr(start), basBase::QuotStr(end)) +
            QStringLiteral(" AND InvDate > ") +
            basBase::QuotDate(QStringLiteral("2000/01/01"), basADODB::gCNT.Dialect()),
        {QStringLiteral("InvNo")});
}

InvoiceSource RangeSource(const QString& start, const QString& end) {
    auto invoices = std::make_shared<std::vector<RangeInvoice>>();
    int invNo = -1, bNo = -1, invAmt = -1, delMark = -1;
    basADODB::RunInTextOrder(
        InvoiceRangeRead(start, end), [&] { invoices->clear(); },
        [&](const QSqlQuery& rs) {
            if (invNo < 0) {
                const QSqlRecord columns = rs.record();
                invNo = columns.indexOf(QStringLiteral("InvNo"));
                bNo = columns.indexOf(QStringLiteral("BNo"));
                invAmt = columns.indexOf(QStringLiteral("InvAmt"));
                delMark = columns.indexOf(QStringLiteral("DelMark"));
            }
            RangeInvoice& r = invoices->emplace_back();
            r.invNo = RowText(rs.value(invNo));
            r.bNo = RowText(rs.value(bNo));
            r.amount = basBase::ValOf(rs.value(invAmt));
            r.isVoid = IsVoid(rs.value(delMark));
        });
    return [invoices, next = size_t(0)](RangeInvoice& r) mutable {
        if (next == invoices->size()) return false;
        r = (*invoices)[next++];
        return true;
    };
}

// ---------------------------------------------------------------- three-part split

InvSplit SplitInvAmt(double amount, const QVariant& bNo) {
    if (!IsThreePart(bNo)) return {amount, 0};
    const double net = basBase::RoundHalfEven(amount / 1.05);
    return {net, basBase::SumAmt(amount, -net)};
}

// ---------------------------------------------------------------- seller block

const SellerStyle kSellerRange{
    QStringLiteral("<1200|<2400;"),
    {QStringLiteral("統一編號|"), QStringLiteral("營業人|"), QStringLiteral("稅籍編號|")}};
const SellerStyle kSellerBillMonth{
    QStringLiteral("<1200|<2400;"),
    {QStringLiteral("統一編號|"), QStringLiteral("營業人名稱|"), QStringLiteral("稅籍編號|")}};
const SellerStyle kSellerFiling{
    QStringLiteral("<1500#<2500;"),
    {QStringLiteral("  統一編號#"), QStringLiteral("營業人名稱#"), QStringLiteral("  稅籍編號#")}};
const SellerStyle kSellerRegisterSum{
    QStringLiteral(">1500#<2800;"),
    {QStringLiteral("  統一編號#"), QStringLiteral("營業人名稱#"), QStringLiteral("  稅籍編號#")}};

QString SellerValue(const QString& raw, bool dropDot) {
    QString v = raw;
    if (dropDot && v.startsWith('.')) v.remove(0, 1);
    return v.trimmed();
}

SellerBlock GetSellerBlock() {
    auto param = [](const char* id, bool dropDot) {
        QString v;
        if (!basADODB::getParamValue(QString::fromLatin1(id), v)) v.clear();
        return SellerValue(v, dropDot);
    };
    SellerBlock b;
    b.number = param("InvHead1", true);
    b.name = param("InvHead0", true);
    b.taxNo = param("InvTaxNo", false);
    return b;
}

QStringList SellerBodies(const SellerBlock& seller, const SellerStyle& style, const QString& seps) {
    const QString end = seps.mid(1, 1);
    const QString values[3] = {seller.number, seller.name, seller.taxNo};
    QStringList out;
    for (int i = 0; i < 3; ++i) out << style.captions[i] + CellText(values[i], seps) + end;
    return out;
}

void PrintSellerBlock(PrintControl& vsp, const SellerBlock& seller, const SellerStyle& style) {
    for (const QString& body : SellerBodies(seller, style, vsp.tableSeparator()))
        vsp.addTable(style.format, QString(), body);
}

// ---------------------------------------------------------------- bill printer

std::unique_ptr<frmVSPBlank> SelectBillPrinter() {
    auto form = std::make_unique<frmVSPBlank>();
    if (!form->UseBillPrinter()) return nullptr;
    return form;
}

// ---------------------------------------------------------------- rows and blocks

namespace {

const QString kRowFormat = QStringLiteral("^600|^1000|>1100|>750;");
// The side margins of the tax-return list on A4.
constexpr double kTaxReturnSide = 300;
const QString kSummaryFormat = QStringLiteral("^800|^700|>1100|>850;");
const QString kLineFormat = QStringLiteral("^3450;");

// The cells of a row joined by the column separator, ended by the row separator.
QString rowText(const QStringList& cells, const QString& seps) {
    return cells.join(seps[0]) + seps[1];
}

QString lastThree(const RangeInvoice& r, const QString& seps) {
    return CellText(r.invNo.right(3), seps);
}

}  // namespace

QString DetailRow(const RangeInvoice& r, const QString& seps) {
    const QString no = lastThree(r, seps), buyer = CellText(r.bNo, seps);
    if (r.isVoid) return rowText({no, buyer, FormatNum(r.amount, kGrouped), QStringLiteral("作廢")}, seps);
    const InvSplit s = SplitInvAmt(r.amount, r.bNo);
    return rowText({no, buyer, FormatNum(s.net, kGrouped), PlainNumber(s.tax)}, seps);
}

QString OldFormatRow(const RangeInvoice& r, const QString& seps) {
    const QString no = lastThree(r, seps);
    if (r.isVoid) return rowText({no, QString(), QString(), QStringLiteral("作廢")}, seps);
    const QString buyer = CellText(r.bNo, seps);
    if (r.bNo.isEmpty())
        return rowText({no, buyer, FormatNum(r.amount, kGrouped), QStringLiteral("0")}, seps);
    const InvSplit s = SplitInvAmt(r.amount, r.bNo);
    return rowText({no, buyer, FormatNum(s.net, kGrouped), PlainNumber(s.tax)}, seps);
}

void ForEachBlock(const InvoiceSource& next, const std::function<void(const RangeInvoice&)>& row,
                  const std::function<void(bool more)>& close) {
    RangeInvoice current, following;
    if (!next(current)) return;
    int rows = 0;
    for (;;) {
        row(current);
        ++rows;
        const bool more = next(following);
        if (rows == 50 || !more) {
            close(more);
            rows = 0;
        }
        if (!more) return;
        std::swap(current, following);
    }
}

void BlockFigures::add(const RangeInvoice& r) {
    if (r.isVoid) {
        ++voids;
    } else if (r.bNo.isEmpty()) {
        ++twoCount;
        basBase::AddAmt(twoSales, r.amount);
    } else {
        const InvSplit s = SplitInvAmt(r.amount, r.bNo);
        ++threeCount;
        basBase::AddAmt(threeSales, s.net);
        basBase::AddAmt(threeTax, s.tax);
    }
}

BlockFigures& BlockFigures::operator+=(const BlockFigures& o) {
    threeCount += o.threeCount;
    twoCount += o.twoCount;
    voids += o.voids;
    basBase::AddAmt(threeSales, o.threeSales);
    basBase::AddAmt(threeTax, o.threeTax);
    basBase::AddAmt(twoSales, o.twoSales);
    basBase::AddAmt(twoTax, o.twoTax);
    return *this;
}

// ---------------------------------------------------------------- the lists

namespace {

void font(PrintControl& vsp, double size, bool bold) {
    vsp.setFontSize(size);
    vsp.setFontBold(bold);
}

// The page set-up of the bill-printer lists: margins, document, separators "|;".
void billPage(PrintControl& vsp) {
    rollMargins(vsp, 350);
    vsp.setMarginTop(700);
    vsp.startDoc();
    vsp.setTableSeparator(QStringLiteral("|;"));
}

QString headingText(const QString& amountCaption) {
    return QStringLiteral("號碼|統編|") + amountCaption + QStringLiteral("|稅額;");
}

void headingRow(PrintControl& vsp, const QString& format, const QString& amountCaption) {
    vsp.addTable(format, QString(), headingText(amountCaption));
}

// The invoices of a list, read to the end before it is laid out, and the format of its rows: an
// amount or a tax that would not read in its column takes the room that the number's last three
// digits and the buyer's number leave, in every row of the list. Each row's text is built once,
// for the format and for the layout.
struct ListRows {
    std::vector<RangeInvoice> invoices;
    std::vector<QString> texts;  // the row of each invoice, in order
    QString format = kRowFormat;
    // The invoices again, in order, while this lives.
    InvoiceSource source() const {
        return [this, i = size_t(0)](RangeInvoice& r) mutable {
            if (i == invoices.size()) return false;
            r = invoices[i++];
            return true;
        };
    }
    // The format for the rows of the invoices (row gives each) and the rows of more, in the current
    // font, under the heading with amountCaption.
    void fit(PrintControl& vsp, QString (*row)(const RangeInvoice&, const QString&),
             const QString& amountCaption, const QString& more = QString()) {
        const QString seps = vsp.tableSeparator();
        texts.clear();
        texts.reserve(invoices.size());
        qsizetype length = more.size();
        for (const RangeInvoice& r : invoices) {
            texts.push_back(row(r, seps));
            length += texts.back().size();
        }
        QString body;
        body.reserve(length);
        for (const QString& t : texts) body += t;
        body += more;
        format = vsp.figureRoom(kRowFormat, body, {0, 1}, headingText(amountCaption));
    }
};
ListRows readRows(const InvoiceSource& next) {
    ListRows l;
    RangeInvoice r;
    while (next(r)) l.invoices.push_back(r);
    return l;
}

void rangeParagraphs(PrintControl& vsp, const RangeHead& head) {
    vsp.paragraph(QStringLiteral("號碼起: ") + head.start);
    vsp.paragraph(QStringLiteral("號碼迄: ") + head.end);
}

// The range table of the old-format head: the first seven characters of each bound, one over
// the other.
void rangeTable(PrintControl& vsp, const RangeHead& head) {
    const QString seps = vsp.tableSeparator();
    vsp.addTable(QStringLiteral("<1200|<2400;"), QString(),
                 QStringLiteral("統計號碼|起:") + CellText(head.start.left(7), seps) +
                     QStringLiteral("\r\n迄:") + CellText(head.end.left(7), seps) + QStringLiteral(";"));
}

// The seller block, an empty paragraph and the range table: the head of every old-format block.
void oldFormatHead(PrintControl& vsp, const RangeHead& head) {
    PrintSellerBlock(vsp, head.seller, kSellerRange);
    vsp.paragraph(QString());
    rangeTable(vsp, head);
}

QString count(int n) {
    return QString::number(n);
}

// A row of a summary table: captions or figures.
struct SummaryRow {
    QString text;
    bool captions = false;
};

// A summary table's rows in one format: a figure that would not read in its column takes the room
// the counts and the captions leave.
void summaryRows(PrintControl& vsp, const std::vector<SummaryRow>& rows) {
    QString captions, figures;
    for (const SummaryRow& r : rows)
        (r.captions ? captions : figures) += r.text.endsWith(';') ? r.text : r.text + ';';
    const QString format = vsp.figureRoom(kSummaryFormat, figures, {1, 0}, captions);
    for (const SummaryRow& r : rows) vsp.addTable(format, QString(), r.text);
}

// The summary of one block: three-part and two-part captions and figures, the void count.
void blockSummary(PrintControl& vsp, const BlockFigures& b) {
    summaryRows(vsp, {{QStringLiteral("三聯式|張數|銷售額|稅 額"), true},
                      {"|" + count(b.threeCount) + "|" + FormatNum(b.threeSales, kGrouped) + "|" +
                       FormatNum(b.threeTax, kGrouped) + ";"},
                      {QStringLiteral("二聯式|張數|銷售額|稅 額"), true},
                      {"|" + count(b.twoCount) + "|" + FormatNum(b.twoSales, kGrouped) + "|" +
                       FormatNum(b.twoTax, kGrouped) + ";"}});
    vsp.addTable(kLineFormat, QString(), QStringLiteral("  作廢: ") + count(b.voids) + QStringLiteral("張;"));
}

void grandTotals(PrintControl& vsp, const BlockFigures& g) {
    summaryRows(vsp, {{QStringLiteral("總   計|張數|銷售額 |稅 額"), true},
                      {QStringLiteral("三聯式|") + count(g.threeCount) + "|" +
                       FormatNum(g.threeSales, kGrouped) + "|" + FormatNum(g.threeTax, kGrouped) + ";"},
                      {QStringLiteral("二聯式|") + count(g.twoCount) + "|" + FormatNum(g.twoSales, kGrouped) +
                       "|" + FormatNum(g.twoTax, kGrouped) + ";"}});
    vsp.addTable(kLineFormat, QString(), QStringLiteral("  作廢: ") + count(g.voids) + QStringLiteral("張;"));
}

// Seven borderless rows of one "." that feed the roll past the cutter.
void feedRows(PrintControl& vsp) {
    vsp.setTableBorderCode(platform::kBorderNone);
    for (int i = 0; i < 7; ++i) vsp.addTable(QStringLiteral("<3450;"), QString(), QStringLiteral("."));
    vsp.setTableBorderCode(platform::kBorderAll);
}

}  // namespace

void LayOutDetailList(PrintControl& vsp, const RangeHead& head, const InvoiceSource& next) {
    billPage(vsp);
    font(vsp, 12, true);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    vsp.paragraph(QStringLiteral("三聯式發票明細表"));
    down(vsp, 100);
    vsp.paragraph(QStringLiteral("店名: ") + head.storeName);
    down(vsp, 50);
    font(vsp, 11, false);
    PrintSellerBlock(vsp, head.seller, kSellerRange);
    down(vsp, 100);
    rangeParagraphs(vsp, head);
    down(vsp, 100);
    vsp.setFontSize(10);
    const QString caption = QStringLiteral("發票淨額");
    ListRows rows = readRows(next);
    double total = 0;
    int voids = 0;
    for (const RangeInvoice& r : rows.invoices) {
        if (r.isVoid)
            ++voids;
        else
            basBase::AddAmt(total, r.amount);
    }
    const QString totalRow = QStringLiteral("|總計|") + PlainNumber(total) + QStringLiteral("|;");
    rows.fit(vsp, DetailRow, caption, totalRow);
    headingRow(vsp, rows.format, caption);
    for (const QString& text : rows.texts) vsp.addTable(rows.format, QString(), text);
    const int invoices = static_cast<int>(rows.invoices.size());
    vsp.addTable(rows.format, QString(), totalRow);
    down(vsp, 100);
    vsp.paragraph(QStringLiteral("總張數: ") + count(invoices));
    down(vsp, 100);
    vsp.paragraph(QStringLiteral("作廢張數: ") + count(voids));
    vsp.endDoc();
}

void LayOutFiftyRowList(PrintControl& vsp, const RangeHead& head, const InvoiceSource& next) {
    billPage(vsp);
    font(vsp, 12, true);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    vsp.paragraph(QStringLiteral("三聯式發票明細表"));
    down(vsp, 200);
    rangeParagraphs(vsp, head);
    down(vsp, 200);
    font(vsp, 10, false);
    const QString amountCaption = QStringLiteral("發票淨額");
    ListRows rows = readRows(next);
    rows.fit(vsp, DetailRow, amountCaption);
    headingRow(vsp, rows.format, amountCaption);

    double pageTotal = 0;
    int pageVoids = 0;
    size_t i = 0;
    ForEachBlock(
        rows.source(),
        [&](const RangeInvoice& r) {
            vsp.addTable(rows.format, QString(), rows.texts[i++]);
            if (r.isVoid) ++pageVoids;
            basBase::AddAmt(pageTotal, r.amount);
        },
        [&](bool more) {
            vsp.addTable(kLineFormat, QString(),
                         QStringLiteral("總計: ") + PlainNumber(pageTotal) + QStringLiteral("  作廢: ") +
                             count(pageVoids) + QStringLiteral("張;"));
            down(vsp, 200);
            if (more) {
                vsp.newPage();
                headingRow(vsp, rows.format, amountCaption);
            }
            pageTotal = 0;
            pageVoids = 0;
        });
    vsp.endDoc();
}

namespace {

// The old-format body that the roll and the tax return share, from the first head's seller
// block to the last block's close: the rows in blocks of 50, each block closed by its summary
// and then by closeBlock(more); when another invoice follows, nextPage starts its page down to
// the heading row in the rows' format. Gives the grand totals.
BlockFigures oldFormatBody(PrintControl& vsp, const RangeHead& head, const InvoiceSource& next,
                           const std::function<void(bool more)>& closeBlock,
                           const std::function<void(const QString& rowFormat)>& nextPage) {
    font(vsp, 11, false);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    oldFormatHead(vsp, head);
    down(vsp, 100);
    font(vsp, 10, false);
    const QString caption = QStringLiteral("銷售額");
    ListRows rows = readRows(next);
    rows.fit(vsp, OldFormatRow, caption);
    headingRow(vsp, rows.format, caption);

    BlockFigures block, grand;
    size_t i = 0;
    ForEachBlock(
        rows.source(),
        [&](const RangeInvoice& r) {
            vsp.addTable(rows.format, QString(), rows.texts[i++]);
            block.add(r);
        },
        [&](bool more) {
            blockSummary(vsp, block);
            closeBlock(more);
            grand += block;
            block = BlockFigures();
            down(vsp, 200);
            if (more) nextPage(rows.format);
        });
    return grand;
}

}  // namespace

void LayOutOldFormatList(PrintControl& vsp, const RangeHead& head, const InvoiceSource& next) {
    billPage(vsp);
    down(vsp, 100);
    vsp.paragraph(QStringLiteral("店名: ") + head.storeName);
    down(vsp, 50);
    const BlockFigures grand = oldFormatBody(
        vsp, head, next, [&](bool) { feedRows(vsp); },
        [&](const QString& rowFormat) {
            vsp.newPage();
            vsp.setAlignmentCode(platform::kAlignCenterBaseline);
            oldFormatHead(vsp, head);
            headingRow(vsp, rowFormat, QStringLiteral("銷售額"));
        });
    grandTotals(vsp, grand);
    feedRows(vsp);
    vsp.endDoc();
}

QString TaxReturnPeriod(const QDate& d) {
    return QStringLiteral("中華民國") + QString::number(d.year() - 1911) + QStringLiteral("年") +
           QString::number(d.month()) + QStringLiteral("月份");
}

namespace {

// The title of a tax-return page, in one column across the page; below it the page's text flows
// in two columns from the raised top margin.
void taxReturnTitle(PrintControl& vsp, const QString& period) {
    vsp.setTextColumns(1);
    vsp.setFontSize(12);
    vsp.setAlignmentCode(platform::kAlignCenterBaseline);
    vsp.paragraph(QStringLiteral("營業人使用三聯式收銀機發票明細表"));
    vsp.paragraph(period);
    vsp.setMarginTop(vsp.currentY());
    vsp.setTextColumns(2);
    down(vsp, 50);
}

// The filing block, at the top of the second column when the list has not reached it: filing
// unit with room for the seal, filing date, the tax office's page number, the sheet count.
void filingBlock(PrintControl& vsp) {
    if (vsp.currentColumn() == 1) vsp.setCurrentColumn(2);
    vsp.setAlignmentCode(platform::kAlignLeftBaseline);
    down(vsp, 300);
    vsp.paragraph(QStringLiteral("申報單位"));
    down(vsp, 1000);
    vsp.paragraph(QStringLiteral("(請蓋用統一發票專用章)"));
    vsp.paragraph(QStringLiteral("申報日期:     年     月     日"));
    down(vsp, 300);
    vsp.paragraph(QStringLiteral("稽徵機關編號頁次:"));
    down(vsp, 100);
    vsp.paragraph(QStringLiteral("本表為本期(月)三聯式發票明細表共       張之第       張"));
}

}  // namespace

void LayOutTaxReturnList(PrintControl& vsp, const RangeHead& head, const QDate& startDate,
                         const InvoiceSource& next) {
    const QString period = TaxReturnPeriod(startDate);
    vsp.setMarginBottom(500);
    vsp.setMarginTop(400);
    // side margins that give the second column the room of the filing block's longest line
    vsp.setMarginLeft(kTaxReturnSide);
    vsp.setMarginRight(kTaxReturnSide);
    vsp.startDoc();
    taxReturnTitle(vsp, period);
    const BlockFigures grand = oldFormatBody(
        vsp, head, next,
        [&](bool more) {
            if (more) filingBlock(vsp);
        },
        [&](const QString& rowFormat) {
            vsp.newPage();
            vsp.setMarginTop(400);
            vsp.setCurrentY(vsp.marginTop());
            taxReturnTitle(vsp, period);
            font(vsp, 11, false);
            vsp.setAlignmentCode(platform::kAlignCenterBaseline);
            oldFormatHead(vsp, head);
            down(vsp, 100);
            headingRow(vsp, rowFormat, QStringLiteral("銷售額"));  // at 11 points, as the head
            vsp.setFontSize(10);
        });
    grandTotals(vsp, grand);
    filingBlock(vsp);
    vsp.endDoc();
}

}  // namespace invoice_reports
