// The day and month revenue reports, read back as laid-out items with the fixed-advance measurer
// (10 pt: narrow 100, wide 200, line 240 twips) on A4 paper from a printer list, and put through
// the paper check laid out with the installed fonts.
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <map>
#include <memory>

#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "pages/DayReport.h"
#include "pages/MonthReport.h"
#include "pages/PageQueries.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "support/BaseFixture.h"
#include "support/PaperCheck.h"
#include "support/StorePages.h"

using namespace platform;

namespace {

constexpr double kPad = 70;  // the previews' cell padding

// The texts of one laid-out line: the text items of a page at one height, left to right.
struct Line {
    int page = 0;
    double y = 0;
    QStringList texts;
    bool bold = false;
};

// Every line of the document that holds a text item, page by page, top to bottom.
std::vector<Line> lines(const PrintControl& vsp) {
    std::vector<Line> out;
    const PrintDoc& d = vsp.document();
    for (int p = 0; p < d.pageCount(); ++p) {
        std::map<double, std::vector<const PrintItem*>> byY;
        for (const PrintItem& it : d.pages[static_cast<size_t>(p)].items)
            if (it.kind == PrintItem::Text) byY[it.y].push_back(&it);
        for (auto& [y, items] : byY) {
            std::sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->x < b->x; });
            Line l{p + 1, y, {}, false};
            for (const PrintItem* it : items) {
                l.texts << it->text;
                l.bold = l.bold || d.fonts[static_cast<size_t>(it->font)].bold;
            }
            out.push_back(l);
        }
    }
    return out;
}

// The first line that begins with text.
Line lineOf(const PrintControl& vsp, const QString& first) {
    for (const Line& l : lines(vsp))
        if (!l.texts.isEmpty() && l.texts.front() == first) return l;
    return {};
}

int fills(const PrintControl& vsp) {
    int n = 0;
    for (const PrintPage& p : vsp.document().pages)
        for (const PrintItem& it : p.items) n += it.kind == PrintItem::Fill;
    return n;
}

// fg1 with checks of 21 cells: number, time, guests, order, service, tax, discount, settled,
// cash, pay type in columns 3 to 12.
std::unique_ptr<Grid> checks(const std::vector<QStringList>& rows) {
    auto g = std::make_unique<Grid>();
    g->setCols(21);
    for (const QStringList& r : rows) {
        QStringList cells(21);
        for (int i = 0; i < r.size(); ++i) cells[3 + i] = r[i];
        g->AddItemCells(cells);
    }
    return g;
}

// fg3 with closings of 17 cells: date, guests, net, register total, cash, pay types 1 to 3,
// other, remark in columns 1, 3, 4, 8 to 14.
std::unique_ptr<Grid> closings(const std::vector<QStringList>& rows) {
    static const int cols[] = {1, 3, 4, 8, 9, 10, 11, 12, 13, 14};
    auto g = std::make_unique<Grid>();
    g->setCols(17);
    for (const QStringList& r : rows) {
        QStringList cells(17);
        for (int i = 0; i < r.size(); ++i) cells[cols[i]] = r[i];
        g->AddItemCells(cells);
    }
    return g;
}

}  // namespace

class tst_Reports : public QObject {
    Q_OBJECT
    FixedAdvanceMeasurer m_measurer;
    ListPrinterCatalog m_catalog;
    std::unique_ptr<testsupport::ProgramFolder> m_pf;

    std::unique_ptr<frmPrint> dayReport(
        const Grid& fg1, const console::PayTypeCaptions& caps = console::DefaultPayTypeCaptions()) {
        auto p = std::make_unique<frmPrint>();
        pages::LayDayReport(*p->vsp, pages::BuildDayReport(fg1), "2025/03/09", "10:00:00", caps);
        return p;
    }
    std::unique_ptr<frmPrint> monthReport(const Grid& fg3, const QString& store) {
        auto p = std::make_unique<frmPrint>();
        p->ResetPage(15);
        pages::LayMonthReport(*p, pages::BuildMonthReport(fg3), store);
        return p;
    }
    static QStringList mirrorRow(const PreviewForm& p, int r) {
        QStringList cells;
        for (int c = 0; c < p.fgList->Cols(); ++c) cells << p.fgList->TextMatrix(r, c);
        return cells;
    }

  private slots:
    void initTestCase() {
        setDefaultMeasurer(&m_measurer);
        m_catalog.printers = {{"A4", QSizeF(kA4WidthTwips, kA4HeightTwips)}};
        m_catalog.defaultName = "A4";
        setPrinterCatalog(&m_catalog);
        m_pf = std::make_unique<testsupport::ProgramFolder>();
        m_pf->init();
        m_pf->ui.clock = QDateTime(QDate(2025, 3, 10), QTime(10, 0, 0));
    }
    void cleanupTestCase() {
        setPrinterCatalog(nullptr);
        setDefaultMeasurer(nullptr);
        m_pf.reset();
    }

    // ---- day report

    void dayReportWithoutChecks() {
        auto fg1 = checks({});
        auto p = dayReport(*fg1);
        const PrintControl& vsp = *p->vsp;
        QCOMPARE(lineOf(vsp, "  營業日期: 2025/03/09").page, 1);
        QCOMPARE(lineOf(vsp, "  統計時間: 10:00:00").page, 1);
        QCOMPARE(lineOf(vsp, "帳單號碼").texts,
                 QStringList({"帳單號碼", "結帳時間", "來客數", "消費金額 ", "服務費 ", "折扣額 ", "代小",
                              "結帳金額 ", "付款別"}));
        const Line totals = lineOf(vsp, "共0筆");
        QCOMPARE(totals.texts, QStringList({"共0筆", "總計:", "0", "0", "0", "0", "0", "0"}));
        QVERIFY(totals.bold);
        for (const char* label :
             {"  現金收入", "    信用卡", "      簽帳", "  公司招待", "  其他收款", "  營業總金額"})
            QCOMPARE(lineOf(vsp, label).texts, QStringList({label, "0"}));
        QCOMPARE(vsp.pageCount(), 1);
    }

    void dayReportRowsAndSums() {
        basBase::gsAmtFmt = "#,##0";
        auto fg1 = checks({
            {"A#01", "12:01:00", "3", "1000", "100", "0", "0", "1000", "300", "1"},  // card with cash
            {"A02", "12:30:00", "2", "500", "0", "0", "0", "500", "500", ""},        // cash only
            {"A03", "13:00:00", "4", "2000", "0", "50", "100", "1950", "0", "4"},    // pay type 4
            {"A04", "13:10:00", "", "800", "", "", "", "800", "200", "X"},           // several kinds
            {"A05", "14:00:00", "1", "1,234", "", "", "", "700", "600", ""},         // cash only, short
            {"A06", "14:30:00", "abc", "12abc", "", "", "", "-5", "0", "2"},
            {"A07", "15:00:00", "1", "100", "", "", "", "100", "0", " 1"},  // no code "1" with a blank
        });
        auto p = dayReport(*fg1);
        const PrintControl& vsp = *p->vsp;
        QCOMPARE(lineOf(vsp, "A＃01").texts,
                 QStringList({"A＃01", "12:01:00", "3", "1,000", "100", "0", "0", "1,000", "+C"}));
        // the ninth cell is each check's own
        QCOMPARE(lineOf(vsp, "A02").texts,
                 QStringList({"A02", "12:30:00", "2", "500", "0", "0", "0", "500"}));
        QCOMPARE(lineOf(vsp, "A04").texts.last(), QString("+C"));
        QCOMPARE(lineOf(vsp, "A05").texts, QStringList({"A05", "14:00:00", "1", "1", "0", "0", "0", "700"}));
        QCOMPARE(lineOf(vsp, "A06").texts, QStringList({"A06", "14:30:00", "0", "12", "0", "0", "0", "-5"}));
        // discount before tax (代小), as the heading has them
        QCOMPARE(lineOf(vsp, "A03").texts,
                 QStringList({"A03", "13:00:00", "4", "2,000", "0", "100", "50", "1,950"}));
        QCOMPARE(lineOf(vsp, "共7筆").texts,
                 QStringList({"共7筆", "總計:", "11", "4,413", "100", "100", "50", "5,045"}));
        QCOMPARE(lineOf(vsp, "  現金收入").texts, QStringList({"  現金收入", "1,600"}));
        QCOMPARE(lineOf(vsp, "    信用卡").texts, QStringList({"    信用卡", "700"}));
        QCOMPARE(lineOf(vsp, "      簽帳").texts, QStringList({"      簽帳", "-5"}));
        QCOMPARE(lineOf(vsp, "  公司招待").texts, QStringList({"  公司招待", "0"}));
        QCOMPARE(lineOf(vsp, "  其他收款").texts, QStringList({"  其他收款", "2,650"}));
        QCOMPARE(lineOf(vsp, "  營業總金額").texts, QStringList({"  營業總金額", "5,045"}));
        QVERIFY(!lineOf(vsp, "A02").bold);
    }

    // Captions right-aligned in 10 bytes, cut to 10; a separator in one stays in its cell.
    void dayReportCaptions_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("label");
        QTest::newRow("禮券") << "禮券"
                              << "      禮券";
        QTest::newRow("11 bytes") << "信用卡ABCDE"
                                  << "信用卡ABCD";
        QTest::newRow("half a character left over") << "A信用卡禮券"
                                                    << " A信用卡禮";
        QTest::newRow("separators") << "卡#1;2"
                                    << "  卡＃1；2";
        QTest::newRow("empty") << ""
                               << "          ";
    }
    void dayReportCaptions() {
        QFETCH(QString, caption);
        QFETCH(QString, label);
        auto fg1 = checks({{"A1", "", "1", "100", "", "", "", "100", "0", "3"}});
        console::PayTypeCaptions caps = console::DefaultPayTypeCaptions();
        caps[2] = caption;
        auto p = dayReport(*fg1, caps);
        QCOMPARE(lineOf(*p->vsp, label).texts, QStringList({label, "100"}));
    }

    // The summary starts 3000 twips above the bottom margin: on the table's page while the
    // table ends at least 4000 twips above the margin (900 twips of space included), else on
    // the next page.
    void dayReportSummaryPlace() {
        const double pageH = kA4HeightTwips, bottom = 1000;
        bool samePage = false, nextPage = false;
        for (int n = 10; n <= 40; ++n) {
            std::vector<QStringList> rows;
            for (int i = 0; i < n; ++i)
                rows.push_back({QString("C%1").arg(i), "", "1", "10", "", "", "", "10", "10", ""});
            auto fg1 = checks(rows);
            auto p = dayReport(*fg1);
            const PrintControl& vsp = *p->vsp;
            const Line totals = lineOf(vsp, QString("共%1筆").arg(n));
            const Line summary = lineOf(vsp, "  現金收入");
            const double tableEnd = totals.y - kPad + (2 * kPad + 240 * 1.2);
            const bool breaks = tableEnd + 900 > pageH - 4000 - bottom;
            QCOMPARE(summary.page, totals.page + (breaks ? 1 : 0));
            QCOMPARE(summary.y, pageH - bottom - 3000 + kPad);
            (breaks ? nextPage : samePage) = true;
        }
        QVERIFY(samePage && nextPage);
    }

    // ---- month report

    void monthReportWithoutClosings() {
        auto fg3 = closings({});
        auto p = monthReport(*fg3, "栗霧小館 汐鈴店");
        const PrintControl& vsp = *p->vsp;
        QCOMPARE(lineOf(vsp, "店別 : 栗霧小館 汐鈴店").page, 1);
        QCOMPARE(lineOf(vsp, "營業日期").texts,
                 QStringList({"營業日期", "客/單數", "營業淨額", "POS收支合計", "現金金額", "信用卡", "簽帳",
                              "禮券", "其它金額", "備註"}));
        QCOMPARE(fills(vsp), 10);  // the yellow heading
        QCOMPARE(lineOf(vsp, "合計").texts, QStringList({"合計", "0", "0", "0", "0", "0", "0", "0", "0"}));
        QCOMPARE(p->fgList->Rows(), 2);
        QCOMPARE(p->fgList->Cols(), 15);
        QCOMPARE(p->fgList->TextMatrix(0, 0), QString("店別 : 栗霧小館 汐鈴店"));
        QCOMPARE(p->fgList->TextMatrix(0, 1), QString());
        QCOMPARE(mirrorRow(*p, 1).mid(0, 10), lineOf(vsp, "營業日期").texts);
    }

    void monthReportRowsAndTotals() {
        auto fg3 = closings({
            {"2025/02/16", "1000", "12500", "13,000", "9000", "3000", "500", "", "1,000", "支出"},
            {"2025/02/17", "234", "abc", "7000.5", "7000", "", "", "0", "", "a|b;"},
        });
        auto p = monthReport(*fg3, "店|名");
        const PrintControl& vsp = *p->vsp;
        // day rows as the grid holds them, separators full-width
        QCOMPARE(lineOf(vsp, "2025/02/16").texts, QStringList({"2025/02/16", "1000", "12500", "13,000",
                                                               "9000", "3000", "500", "1,000", "支出"}));
        QCOMPARE(lineOf(vsp, "2025/02/17").texts.last(), QString("a｜b；"));
        // the guests sum plain, the amounts grouped, each cell read by its leading number
        QCOMPARE(lineOf(vsp, "合計").texts,
                 QStringList({"合計", "1234", "12,500", "7,014", "16,000", "3,000", "500", "0", "1"}));
        QVERIFY(fills(vsp) >= 10);

        QCOMPARE(p->fgList->Rows(), 4);  // store line, heading, two days; no totals
        QCOMPARE(p->fgList->TextMatrix(0, 0), QString("店別 : 店｜名"));
        const QStringList day2 = mirrorRow(*p, 3);
        QCOMPARE(day2.size(), 15);
        QCOMPARE(day2.mid(0, 10),
                 QStringList({"2025/02/17", "234", "abc", "7000.5", "7000", "", "", "0", "", "a｜b；"}));
        QCOMPARE(day2.mid(10), QStringList(5));
    }

    void monthReportWithoutStore() {
        auto fg3 = closings({});
        auto p = monthReport(*fg3, "");
        QCOMPARE(lineOf(*p->vsp, "店別 : ").page, 1);
    }

    // A store that answered fewer fields than the page's headings: the missing cells read empty.
    void reportsFromShortAnswers() {
        Grid fg1;
        fg1.setCols(5);
        fg1.AddItem("a\tb\tc\tK1\t12:00:00");
        auto day = dayReport(fg1);
        QCOMPARE(lineOf(*day->vsp, "K1").texts,
                 QStringList({"K1", "12:00:00", "0", "0", "0", "0", "0", "0"}));
        QCOMPARE(lineOf(*day->vsp, "共1筆").texts.size(), 8);
        Grid fg3;
        fg3.setCols(3);
        fg3.AddItem("1\t2025/02/16\tU1");
        auto month = monthReport(fg3, "A");
        QCOMPARE(lineOf(*month->vsp, "2025/02/16").texts, QStringList({"2025/02/16"}));
        QCOMPARE(lineOf(*month->vsp, "合計").texts.size(), 9);
        QCOMPARE(m_pf->errText(), QString());
    }

    // ---- on paper

    // A busy day and a month of a large store laid out with the installed fonts on A4: every
    // check number, time and amount whole, nothing past the printable area or over a line.
    void paper() {
        setDefaultMeasurer(nullptr);
        const auto fixed = qScopeGuard([&] { setDefaultMeasurer(&m_measurer); });
        std::vector<QStringList> checkRows;
        for (int i = 0; i < 80; ++i) {
            const int order = 1800 + i * 537, service = order / 10, settled = order + service;
            checkRows.push_back({QString("K%1").arg(20250001 + i),
                                 QString("2%1:%2:00").arg(i % 4).arg(i % 60, 2, 10, QChar('0')),
                                 QString::number(1 + i % 12), QString::number(order),
                                 QString::number(service), "0", QString::number(i % 7 * 100),
                                 QString::number(settled), QString::number(i % 3 ? settled : 0),
                                 i % 3 ? "" : QString::number(1 + i % 4)});
        }
        auto fg1 = checks(checkRows);
        auto day = dayReport(*fg1);
        VERIFY_PAPER(*day->vsp, "day_report");
        std::vector<QStringList> closingRows;
        for (int d = 1; d <= 31; ++d) {
            const int net = 40000 + d * 977;
            closingRows.push_back(
                {QString("2025/03/%1").arg(d, 2, 10, QChar('0')), QString::number(300 + d * 7),
                 QString::number(net), QString::number(net + 48000), QString::number(net / 2),
                 QString::number(net / 4), QString::number(net / 8), QString::number(net / 16),
                 QString::number(3200), d % 5 ? "" : "支出:冷氣維修"});
        }
        auto fg3 = closings(closingRows);
        auto month = monthReport(*fg3, "栗霧小館 汐鈴店");
        VERIFY_PAPER(*month->vsp, "month_report");
    }

    // ---- figures past a double's range

    // A figure of the page past a double's range (beyond it, or the text of an infinite value),
    // or a sum of them past it, is the error Overflow: the report's box and ERR record name the
    // store and the figure (the cell by its row and column, or the sum), and no preview opens.
    // No sum is ever 0 nor leaves a row out.
    void reportsPastTheRange_data() {
        QTest::addColumn<bool>("day");
        QTest::addColumn<QStringList>("rows");  // Tab-separated rows of fg1 or fg3
        QTest::addColumn<QString>("figure");
        const QString max = "1.7976931348623157e308";
        // fg1: check number, time, guests, order, service, tax, discount, settled, cash, pay type
        const auto bill = [](const QString& no, const QString& guests, const QString& settled,
                             const QString& cash, const QString& payType) {
            return "\t\t\t" + no + "\t21:00:00\t" + guests + "\t100\t0\t0\t0\t" + settled + "\t" + cash +
                   "\t" + payType;
        };
        // fg3: day, guests, net in columns 1, 3 and 4, the register total and the kinds of payment
        const auto day = [](const QString& date, const QString& net) {
            return "1\t" + date + "\tU01\t12\t" + net + "\t0\t0\t0\t20000\t15000\t5000\t0\t0\t0\t";
        };
        QTest::newRow("a check's amount past the range")
            << true << QStringList{bill("K0001", "4", "100", "0", ""), bill("K0002", "2", "1e999", "0", "")}
            << "帳單號碼 K0002 結帳金額";
        QTest::newRow("a check's guests infinite")
            << true << QStringList{bill("K0001", "inf", "100", "0", "")} << "帳單號碼 K0001 客數";
        QTest::newRow("the settled amounts' sum")
            << true << QStringList{bill("K0001", "4", max, "0", ""), bill("K0002", "2", max, "0", "")}
            << "總計 結帳金額";
        QTest::newRow("the guests' sum")
            << true << QStringList{bill("K0001", max, "100", "0", ""), bill("K0002", max, "100", "0", "")}
            << "總計 客數";
        QTest::newRow("a check's part not paid in cash")
            << true << QStringList{bill("K0001", "4", max, "-" + max, "1")} << "帳單號碼 K0001 結帳金額";
        QTest::newRow("a pay type's sum")
            << true
            << QStringList{bill("K0001", "4", max, "0", "2"), bill("K0002", "4", "-" + max, "-" + max, "2"),
                           bill("K0003", "4", max, "0", "2")}
            << "付款別 2";
        QTest::newRow("a day's net past the range")
            << false << QStringList{day("2025/05/05", "20000"), day("2025/05/06", "-1e999")}
            << "營業日期 2025/05/06 營業淨額";
        QTest::newRow("the month's net")
            << false << QStringList{day("2025/05/05", max), day("2025/05/06", "1"), day("2025/05/07", max)}
            << "合計 營業淨額";
    }
    void reportsPastTheRange() {
        QFETCH(bool, day);
        QFETCH(QStringList, rows);
        QFETCH(QString, figure);
        testsupport::StorePages window;
        window.shownStore = "嵐音歡唱 禾嵐館 127.0.0.3:3501";
        window.show();
        Grid* g = day ? window.checks->fg1 : window.month->fg3;
        g->setFormatString(day ? pages::kChecksHeadings : pages::kMonthHeadings);
        for (const QString& r : rows) g->AddItem(r);
        m_pf->ui.boxes.clear();
        QFile::remove(m_pf->path("HX60KW.ERR"));
        (day ? window.checks->cmdPrint : window.month->cmdPrintDD)->click();
        QVERIFY(window.findChildren<frmPrint*>().isEmpty());
        QCOMPARE(m_pf->ui.boxes.size(), size_t(1));
        const QString named = "嵐音歡唱 禾嵐館 127.0.0.3:3501：" + figure + "：Overflow";
        QVERIFY2(m_pf->ui.boxes[0].text.contains(named), qPrintable(m_pf->ui.boxes[0].text));
        QVERIFY(m_pf->errText().contains(named));
        QVERIFY(!m_pf->ui.waitCursor);
        m_pf->ui.boxes.clear();
        QFile::remove(m_pf->path("HX60KW.ERR"));
    }

    // ---- both reports from their buttons: a new preview each time, shown, rendered to PDF

    void printButtons() {
        testsupport::StorePages window;
        testsupport::ChecksPage* day = window.checks;
        testsupport::MonthPage* month = window.month;
        window.show();
        month->storeName = "嵐音歡唱 禾嵐館";
        window.txtProcDate->setText("2025/05/05");
        day->fg1->setFormatString("h|h|h|h|h|h|h|h|h|h|h|h|h|h|h|h|h|h|h|h|h");
        day->fg1->AddItem("\t\t\tK0001\t21:00:00\t4\t1800\t880\t0\t0\t2680\t2680\t");
        month->fg3->setFormatString("h|h|h|h|h|h|h|h|h|h|h|h|h|h|h|h|h");
        month->fg3->AddItem("1\t2025/05/05 00:00:00\tU01\t12\t20000\t0\t0\t0\t20000\t15000\t5000\t0\t0\t0\t");

        QTemporaryDir dir;
        int n = 0;
        for (QPushButton* b : {day->cmdPrint, month->cmdPrintDD, day->cmdPrint}) {
            b->click();
            const QList<frmPrint*> previews = window.findChildren<frmPrint*>();
            QCOMPARE(previews.size(), ++n);
            frmPrint* p = previews.last();
            QVERIFY(p->isVisible());
            QVERIFY(!m_pf->ui.waitCursor);
            const QString pdf = dir.filePath(QString("report%1.pdf").arg(n));
            QVERIFY(p->vsp->saveToPdf(pdf));
            QVERIFY(QFileInfo(pdf).size() > 1000);
            const bool isDay = b == day->cmdPrint;
            QCOMPARE(p->fvHeader.toString(), isDay ? QString("當日營收統計") : QString("月營收金額報表"));
            QVERIFY(!p->fvProgID.toString().isEmpty());
            if (isDay) {
                // no pay types asked: the default captions; the processing date of the page
                QCOMPARE(lineOf(*p->vsp, "    信用卡").texts.size(), 2);
                QCOMPARE(lineOf(*p->vsp, "  營業日期: 2025/05/05").page, 1);
                QCOMPARE(lineOf(*p->vsp, "K0001").texts.size(), 8);
            } else {
                QCOMPARE(lineOf(*p->vsp, "店別 : 嵐音歡唱 禾嵐館").page, 1);
                QCOMPARE(p->fgList->Rows(), 3);
            }
            if (testsupport::ShotsWanted())
                QFile::copy(pdf, testsupport::ShotFile(QFileInfo(pdf).fileName()));
        }
        QCOMPARE(m_pf->errText(), QString());
        // a processing date that is no date prints empty
        day->txtProcDate->setText("Text1");
        day->cmdPrint->click();
        QCOMPARE(lineOf(*window.findChildren<frmPrint*>().last()->vsp, "  營業日期: ").page, 1);
    }
};

QTEST_MAIN(tst_Reports)
#include "tst_reports.moc"
