// The checks page's operations on fg1: the click naming the check, the jump to the last check and
// the two sums, on the page alone (its grid, status panel and buttons) with a small grid of checks.
#include <QPushButton>
#include <QTableView>
#include <QtTest>
#include <limits>
#include <memory>
#include <optional>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basBase.h"
#include "pages/DayReport.h"
#include "pages/PageQueries.h"
#include "pages/ResultTools.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"
#include "support/BaseFixture.h"
#include "support/Overflows.h"
#include "support/StorePages.h"

using platform::Grid;

namespace {
// A check row of 21 cells: check number, settled amount (column 10) and cash (column 11).
QString check(const QString& no, const QString& settled, const QString& cash) {
    QStringList cells(21);
    cells[3] = no;
    cells[10] = settled;
    cells[11] = cash;
    return cells.join('\t');
}
}  // namespace

class tst_ChecksPage : public QObject {
    Q_OBJECT
    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    std::unique_ptr<testsupport::StorePages> m_pages;
    testsupport::ChecksPage* f = nullptr;

    QString panel() const { return f->elaMsg->Caption(); }
    QTableView* body() const { return f->fg1->findChildren<QTableView*>().at(1); }
    void clickRow(int row, Qt::KeyboardModifiers mods = {}) {
        const QRect r = body()->visualRect(body()->model()->index(row - 1, 3));
        QTest::mouseClick(body()->viewport(), Qt::LeftButton, mods, r.center());
    }
    // Shows these checks on the page, as the page's load leaves them.
    void showChecks(const QStringList& rows) {
        f->fg1->setRows(1);
        f->fg1->setCols(21);
        for (const QString& r : rows) f->fg1->AddItem(r);
        QVERIFY(QTest::qWaitForWindowExposed(m_pages.get()));
        QCoreApplication::processEvents();
        f->elaMsg->setCaption("before");
        m_pf->ui.beeps = 0;
    }

  private slots:
    void init() {
        m_pf = std::make_unique<testsupport::ProgramFolder>();
        m_pf->init();
        m_pages = std::make_unique<testsupport::StorePages>();
        f = m_pages->checks;
        pages::ResultView(*f->fg1);  // as the page's load leaves it
        m_pages->resize(1200, 700);
        m_pages->show();
    }
    void cleanup() {
        m_pages.reset();
        m_pf.reset();
    }

    void clickNamesTheCheck() {
        showChecks({});
        emit f->fg1->Click();  // a click on the heading of a grid without checks
        QCOMPARE(panel(), QString("before"));

        showChecks({check("A001", "100", "100"), check("A#02", "200", "0")});
        clickRow(2);
        QCOMPARE(f->fg1->Row(), 2);
        QCOMPARE(panel(), QString("帳單號碼:A#02"));
        QCOMPARE(m_pf->ui.beeps, 0);  // set directly, no beep
    }

    void bottomMovesToTheLastCheck() {
        showChecks({});
        f->cmdBottom->click();  // nothing to move to, no error
        QCOMPARE(f->fg1->Row(), -1);
        QCOMPARE(m_pf->errText(), QString());

        QStringList rows;
        for (int i = 1; i <= 80; ++i) rows << check(QString("C%1").arg(i), "10", "10");
        showChecks(rows);
        f->cmdBottom->click();
        QCOMPARE(f->fg1->Row(), 80);
        const int top = f->fg1->TopRow();
        QVERIFY(top > 40 && top <= 80);  // scrolled as far as the grid goes
        QVERIFY(
            body()->viewport()->rect().contains(body()->visualRect(body()->model()->index(79, 3)).center()));
    }

    // The range sum counts whole number texts only; the selection sum reads each cell's leading
    // number. Row 1 holds the text in both amount columns, row 2 a settled 1000 and cash 0.
    void sumReaders_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("rangeSum");
        QTest::addColumn<QString>("selectionSums");
        QTest::newRow("12abc") << "12abc"
                               << "目前結帳總金額:1,000"
                               << "總金額:1,012, 現收:12";
        QTest::newRow("1,234") << "1,234"
                               << "目前結帳總金額:2,234"
                               << "總金額:1,001, 現收:1";
        QTest::newRow("empty") << ""
                               << "目前結帳總金額:1,000"
                               << "總金額:1,000, 現收:0";
        QTest::newRow("-5") << "-5"
                            << "目前結帳總金額:995"
                            << "總金額:995, 現收:-5";
        QTest::newRow("99.5") << "99.5"
                              << "目前結帳總金額:1,100"
                              << "總金額:1,100, 現收:99.5";
        QTest::newRow("abc") << "abc"
                             << "目前結帳總金額:1,000"
                             << "總金額:1,000, 現收:0";
    }
    void sumReaders() {
        QFETCH(QString, text);
        QFETCH(QString, rangeSum);
        QFETCH(QString, selectionSums);
        showChecks({check("A1", text, text), check("A2", "1000", "0")});
        clickRow(1);
        QTest::mouseClick(f->cmdCalc, Qt::LeftButton);
        QCOMPARE(panel(), rangeSum);
        clickRow(2, Qt::ControlModifier);
        QCOMPARE(f->fg1->SelectedRows(), (std::vector<int>{1, 2}));
        QTest::mouseClick(f->cmdCalcChecks, Qt::LeftButton);
        QCOMPARE(panel(), selectionSums);
    }

    // Every reader of a figure reads its forms one way: exponent forms are numbers, past a
    // double's range is Overflow, and so are the texts of infinity and of no number (an older
    // runtime's "1.#INF" and its kin too, never 1). The readers: the grid's numeric cell and its
    // column sum, a store's figure (its text, a value of its database), the range sum, the
    // selection sum and the day report, over a check holding the text (settled and cash) and a
    // second check's settled amount.
    void figureFormsReadAlikeByEveryReader_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("second");
        QTest::addColumn<bool>("overflow");  // the text alone
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("sumOverflow");
        const double max = std::numeric_limits<double>::max();
        QTest::newRow("1.05E+06") << "1.05E+06"
                                  << "1000" << false << 1050000.0 << false;
        QTest::newRow("1e3") << "1e3"
                             << "1000" << false << 1000.0 << false;
        QTest::newRow("-4.2e+02") << "-4.2e+02"
                                  << "1000" << false << -420.0 << false;
        QTest::newRow("2.5E-1") << "2.5E-1"
                                << "1000" << false << 0.25 << false;
        QTest::newRow("1e400 and 1000") << "1e400"
                                        << "1000" << true << 0.0 << true;
        QTest::newRow("-1e400") << "-1e400"
                                << "1000" << true << 0.0 << true;
        QTest::newRow("the largest double and 1e292") << "1.7976931348623157e308"
                                                      << "1e292" << false << max << true;
        QTest::newRow("the largest double and 0") << "1.7976931348623157e308"
                                                  << "0" << false << max << false;
        for (const char* t :
             {"1.#INF", "-1.#INF", "-1.#IND", "1.#QNAN", "1.#SNAN", "1.#INF00", "inf", "-Inf", "NaN"})
            QTest::newRow(t) << t << "1000" << true << 0.0 << true;
    }
    void figureFormsReadAlikeByEveryReader() {
        QFETCH(QString, text);
        QFETCH(QString, second);
        QFETCH(bool, overflow);
        QFETCH(double, value);
        QFETCH(bool, sumOverflow);
        using testsupport::ReadOrOverflow;
        const std::optional<double> want = overflow ? std::nullopt : std::optional<double>(value);
        QCOMPARE(ReadOrOverflow([&] { return *Grid::CellNumber(text); }), want);
        QCOMPARE(ReadOrOverflow([&] { return basBase::FigureVal(text); }), want);
        QCOMPARE(ReadOrOverflow([&] { return basBase::ValOf(QVariant(text)); }), want);
        QCOMPARE(basBase::LeadingNumber(text), want);

        m_pages->shownStore = "栗霧小館 汐鈴店 127.0.0.2:3501";
        f->fg1->setFormatString(pages::kChecksHeadings);
        showChecks({check("A1", text, text), check("A2", second, "0")});
        const double v2 = basBase::FigureVal(second);
        const std::optional<double> sum =
            sumOverflow ? std::nullopt : std::optional<double>(basBase::SumAmt(value, v2));
        QCOMPARE(ReadOrOverflow([&] { return f->fg1->ColSum(10, 1, 2, basBase::SumAmt); }), sum);
        const auto report = ReadOrOverflow([&] { return pages::BuildDayReport(*f->fg1).settled; });
        QCOMPARE(report, sum);

        // The range sum from A1 and the selection sum of A1 and A2: their texts, or a box naming
        // the store and A1's amount (the text alone past the range) or the sum.
        clickRow(1);
        QTest::mouseClick(f->cmdCalc, Qt::LeftButton);
        const QString rangeText = panel();
        clickRow(2, Qt::ControlModifier);
        QTest::mouseClick(f->cmdCalcChecks, Qt::LeftButton);
        const QString selectionText = panel();
        if (!sumOverflow) {
            QCOMPARE(rangeText, "目前結帳總金額:" + basBase::FormatAmt(*sum));
            QCOMPARE(selectionText,
                     "總金額:" + basBase::FormatAmt(*sum) + ", 現收:" + basBase::PlainNumber(value));
            QVERIFY(m_pf->ui.boxes.empty());
            return;
        }
        QCOMPARE(m_pf->ui.boxes.size(), size_t(2));
        const QString store = "栗霧小館 汐鈴店 127.0.0.2:3501：";
        const QStringList named = overflow ? QStringList{"帳單號碼 A1 結帳金額", "帳單號碼 A1 結帳金額"}
                                           : QStringList{"目前結帳總金額", "總金額"};
        for (int i : {0, 1})
            QVERIFY2(m_pf->ui.boxes[static_cast<size_t>(i)].text.contains(store + named[i] + "：Overflow"),
                     qPrintable(m_pf->ui.boxes[static_cast<size_t>(i)].text));
    }

    void rangeSumFromTheCurrentRow() {
        showChecks({});
        QTest::mouseClick(f->cmdCalc, Qt::LeftButton);  // no check current
        QCOMPARE(panel(), QString("before"));

        showChecks({check("A1", "500", "0"), check("A2", "1500", "0"), check("A3", "2,000", "0")});
        clickRow(3);
        QTest::mouseClick(f->cmdCalc, Qt::LeftButton);  // the last row alone
        QCOMPARE(panel(), QString("目前結帳總金額:2,000"));
        clickRow(2);
        QTest::mouseClick(f->cmdCalc, Qt::LeftButton);
        QCOMPARE(panel(), QString("目前結帳總金額:3,500"));
        QCOMPARE(m_pf->ui.beeps, 4);  // two for each text
    }

    // A check's amount past a double's range (beyond it, or the text of an infinite value), or
    // a sum of amounts past it, is the error Overflow: its box and ERR record name the store and
    // the check's cell or the sum, and the status panel keeps its text. No sum shows 0 or leaves
    // a check out.
    void sumsPastTheRange_data() {
        QTest::addColumn<QStringList>("settled");      // of checks A1 to A3
        QTest::addColumn<QString>("rangeFigure");      // what 計算 from A1 names
        QTest::addColumn<QString>("selectionFigure");  // what 合計 of the three names
        const QString largest = "17976931348623157" + QString(292, '0');
        QTest::newRow("an amount past the range")
            << QStringList{"100", "1" + QString(400, '0'), "200"} << "帳單號碼 A2 結帳金額"
            << "帳單號碼 A2 結帳金額";
        QTest::newRow("an infinite amount") << QStringList{"100", "-Inf", "200"} << "帳單號碼 A2 結帳金額"
                                            << "帳單號碼 A2 結帳金額";
        QTest::newRow("a sum past the range") << QStringList{largest, "1", largest} << "目前結帳總金額"
                                              << "總金額";
    }
    void sumsPastTheRange() {
        QFETCH(QStringList, settled);
        QFETCH(QString, rangeFigure);
        QFETCH(QString, selectionFigure);
        m_pages->shownStore = "栗霧小館 汐鈴店 127.0.0.2:3501";
        f->fg1->setFormatString(pages::kChecksHeadings);
        showChecks(
            {check("A1", settled[0], "0"), check("A2", settled[1], "0"), check("A3", settled[2], "0")});
        clickRow(1);
        QTest::mouseClick(f->cmdCalc, Qt::LeftButton);
        for (int r : {2, 3}) clickRow(r, Qt::ControlModifier);
        QTest::mouseClick(f->cmdCalcChecks, Qt::LeftButton);
        QCOMPARE(panel(), QString("帳單號碼:A3"));  // the last click's text, no sum
        QCOMPARE(m_pf->ui.boxes.size(), size_t(2));
        const QStringList figures{rangeFigure, selectionFigure};
        const QStringList logNames{"fmHX0220_cmdCalc_Click", "fmHX0220_cmdCalcChecks_Click"};
        for (int i : {0, 1}) {
            const QString box = m_pf->ui.boxes[static_cast<size_t>(i)].text;
            QVERIFY2(box.contains("(" + logNames[i] + ")") &&
                         box.contains("栗霧小館 汐鈴店 127.0.0.2:3501：" + figures[i] + "：Overflow"),
                     qPrintable(box));
            QVERIFY(m_pf->errText().contains("127.0.0.2:3501：" + figures[i] + "：Overflow"));
        }
    }

    void selectionSums() {
        basBase::gsAmtFmt = "#,##0.00";
        showChecks({check("A1", "1234.5", "12.25"), check("A2", "", "0.5"), check("A3", "800", "")});
        clickRow(2);
        QTest::mouseClick(f->cmdCalcChecks, Qt::LeftButton);  // one selected row: no text
        QCOMPARE(panel(), QString("帳單號碼:A2"));
        QCOMPARE(m_pf->ui.beeps, 0);
        clickRow(1, Qt::ControlModifier);
        clickRow(3, Qt::ControlModifier);
        QTest::mouseClick(f->cmdCalcChecks, Qt::LeftButton);
        // the total in the amount format, the cash as a plain number with its fraction
        QCOMPARE(panel(), QString("總金額:2,034.50, 現收:12.75"));
        basBase::gsAmtFmt = "#,##0";
    }
};

QTEST_MAIN(tst_ChecksPage)
#include "tst_checkspage.moc"
