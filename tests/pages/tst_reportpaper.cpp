// The pages' reports on paper with the installed fonts, printed from their buttons as the user
// prints them: the day report of the checks page and the month report of the month page, from the
// fixture stores' busiest days and their months loaded through the store simulator, from a busy
// store (eleven-digit check numbers, every sum of a day and of a month at 99,999,999), and over a
// sweep of generated grids: a leap-year February adding to exactly 100,000,000 with closings of
// -9,999,999 and -1234567.50, the ends of the domain, every amount at the domain's lowest, seeded
// random spreads. Each document goes through the paper check: no figure split, nothing past the
// printable area or over a line, no figure under the paper's floor; at the fixture stores and the
// busy store no figure drawn under 7 points.
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtTest>
#include <memory>

#include "PageRequests.h"
#include "console/basSOCKET.h"
#include "dialogs/PreviewForm.h"
#include "pages/StorePageLoads.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "support/BaseFixture.h"
#include "support/BusyStore.h"
#include "support/PaperCheck.h"
#include "support/SimConsole.h"
#include "support/StorePages.h"
#include "support/StoreSim.h"
#include "support/TestLink.h"

using platform::Grid;

namespace {

const char* const kPwd = "1234";
const QStringList kStoreNames = {"栗霧小館 汐鈴店", "嵐音歡唱 禾嵐館", "拾栗食堂 青汐店"};

// The largest sum of a day or a month a store's figures reach, and the most guests of a day.
constexpr qint64 kMaxSum = 99999999;
constexpr qint64 kMaxGuests = 999999;

// Part i of n parts of total: equal parts, the last taking what is left.
QString part(qint64 total, int n, int i) {
    const qint64 each = total / n;
    return QString::number(i + 1 < n ? each : total - each * (n - 1));
}

// A page grid of cols columns, its heading row included, with rows put at the given columns.
void fill(Grid& g, int cols, const std::vector<int>& at, const std::vector<QStringList>& rows) {
    g.setRows(1);
    g.setCols(cols);
    for (const QStringList& r : rows) {
        QStringList cells(cols);
        for (size_t i = 0; i < at.size() && i < static_cast<size_t>(r.size()); ++i)
            cells[at[i]] = r[static_cast<qsizetype>(i)];
        g.AddItemCells(cells);
    }
}

// A busy store's day: n checks numbered as the stores number them (eleven digits), whose guests
// add up to kMaxGuests and whose order amounts, service charges, taxes, discounts and settled
// amounts each add up to kMaxSum; every fourth check paid in part by pay types 1 to 4.
std::vector<QStringList> busyDay(int n) {
    std::vector<QStringList> rows;
    for (int i = 0; i < n; ++i) {
        const QString settled = part(kMaxSum, n, i);
        const QString payType = i % 4 ? QString() : QString::number(1 + i / 4 % 4);
        rows.push_back({QString::number(25030910001LL + i), QTime(10, 0).addSecs(i * 37).toString("hh:mm:ss"),
                        part(kMaxGuests, n, i), part(kMaxSum, n, i), part(kMaxSum, n, i), part(kMaxSum, n, i),
                        part(kMaxSum, n, i), settled, payType.isEmpty() ? settled : "100", payType});
    }
    return rows;
}

// A busy store's month: 31 closings whose guests and amounts each add up to kMaxSum, dated as
// the store sends its dates.
std::vector<QStringList> busyMonth() {
    std::vector<QStringList> rows;
    for (int d = 0; d < 31; ++d) {
        QStringList r{QString("2025/03/%1 00:00:00").arg(d + 1, 2, 10, QChar('0'))};
        for (int k = 0; k < 8; ++k) r << part(kMaxSum, 31, d);
        r << (d % 5 ? QString() : QStringLiteral("支出 1,200"));
        rows.push_back(r);
    }
    return rows;
}

// How a sweep fills a column of amounts.
enum class Fill { Even, Extremes, Spread, Lowest };

// An amount in cents as the store sends it: plain decimals, cents only where it has them.
QString plainCents(qint64 cents) {
    const QString sign = cents < 0 ? "-" : "";
    const qint64 a = std::abs(cents);
    return sign + QString::number(a / 100) +
           (a % 100 ? QString(".%1").arg(a % 100, 2, 10, QChar('0')) : QString());
}

// n amounts of a column. Even: adding up to exactly 100,000,000, two of them -9,999,999 and
// -1234567.50 and the others with cents; Extremes: the ends of the domain in turn; Spread: seeded
// from -999,999,999.99 to 999,999,999.99, half of them whole; Lowest: every one -999,999,999.99, so
// that the sums take their columns' room and more.
QStringList amounts(Fill fill, int n, QRandomGenerator& rng) {
    QStringList out;
    if (fill == Fill::Even) {
        const qint64 fixed[] = {Q_INT64_C(-999999900), Q_INT64_C(-123456750)};
        const qint64 rest = Q_INT64_C(10000000000) - fixed[0] - fixed[1];
        const qint64 each = rest / (n - 2) + 37;  // with cents
        for (int i = 0; i < n - 3; ++i) out << plainCents(each);
        out << plainCents(fixed[0]) << plainCents(fixed[1]) << plainCents(rest - each * (n - 3));
        return out;
    }
    for (int i = 0; i < n; ++i) {
        if (fill == Fill::Lowest) {
            out << plainCents(-Q_INT64_C(99999999999));
            continue;
        }
        if (fill == Fill::Extremes) {
            out << plainCents(
                testsupport::busy::kEndCents[static_cast<size_t>(i) % testsupport::busy::kEndCents.size()]);
            continue;
        }
        qint64 c = rng.bounded(Q_INT64_C(199999999999)) - Q_INT64_C(99999999999);
        if (rng.bounded(2)) c = c / 100 * 100;
        out << plainCents(c);
    }
    return out;
}

}  // namespace

class tst_ReportPaper : public QObject {
    Q_OBJECT
    storesim::StoreSimulator m_sim;
    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    std::unique_ptr<testsupport::TestLink> m_link;
    std::unique_ptr<testsupport::StorePages> m_pages;
    platform::ListPrinterCatalog m_catalog;

    // Prints with button and checks the preview it opens on paper under the name. (The month
    // report prints a closing's date as the store sends it, with its time 00:00:00, which its
    // date column has no room for on the same line: the date and the time go on two lines, each
    // whole.)
    void printAndCheck(QPushButton* button, const QString& name, double minFigure = 7) {
        const qsizetype before = m_pages->findChildren<frmPrint*>().size();
        button->click();
        const QList<frmPrint*> previews = m_pages->findChildren<frmPrint*>();
        QCOMPARE(previews.size(), before + 1);
        std::unique_ptr<frmPrint> preview(previews.last());
        QVERIFY(preview->vsp->pageCount() > 0);
        QVERIFY(testsupport::SavePaperShot(*preview->vsp, name));
        QStringList faults = testsupport::PaperFaults(preview->vsp->document());
        faults << testsupport::SmallFigures(preview->vsp->document(), minFigure)
               << testsupport::FigureFloorFaults(preview->vsp->document());
        QVERIFY2(faults.isEmpty(), qPrintable(name + ": " + testsupport::PaperFaultText(faults)));
    }

  private slots:
    void initTestCase() {
        platform::setDefaultMeasurer(nullptr);  // the installed fonts
        m_catalog.printers = {{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)}};
        m_catalog.defaultName = "A4";
        platform::setPrinterCatalog(&m_catalog);
        QVERIFY2(pagetest::StartPageStores(m_sim, kPwd), qPrintable(m_sim.lastError()));
        m_pf = pagetest::PageStoresFolder(m_sim, kPwd);
        basSOCKET::giTimeout = 5;
        m_link = std::make_unique<testsupport::TestLink>(nullptr);
        m_pages = std::make_unique<testsupport::StorePages>(m_link->socket, &m_link->dbTypeExt);
        m_link->setPanel(m_pages->elaMsg);
        m_pages->show();
    }
    void cleanupTestCase() {
        m_pages.reset();
        m_link.reset();
        m_sim.stop();
        m_pf.reset();
        platform::setPrinterCatalog(nullptr);
    }

    // Each fixture store's busiest day and that day's month, as their pages load them.
    void fixtureStores_data() {
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::newRow("store1") << 0 << "2025/03/01"
                                << "2025/02/16";
        QTest::newRow("store2") << 1 << "2025/05/03"
                                << "2025/04/19";
        QTest::newRow("store3") << 2 << "2025/01/04"
                                << "2024/12/20";
    }
    void fixtureStores() {
        QFETCH(int, store);
        QFETCH(QString, day);
        QFETCH(QString, month);
        m_link->close();
        QVERIFY(m_link->login(m_sim.address(store), m_sim.port(), kPwd, 500));  // 10 s
        testsupport::StorePages& p = *m_pages;
        p.month->storeName = kStoreNames[store];
        // each report printed after its own page's load, as the processing date box is shared
        auto load = [&](auto loader, auto& view, const QString& date) {
            basSOCKET::LinkHold hold("tabPage_Switch");
            return loader(view, date);
        };
        QVERIFY(load(pages::LoadChecks, p.checks->view, day));
        QVERIFY(p.checks->fg1->Rows() > 10);
        // the stores number their checks with eleven digits
        QCOMPARE(p.checks->fg1->TextMatrix(1, 3).size(), 11);
        printAndCheck(p.checks->cmdPrint, QString("day_report_%1").arg(QTest::currentDataTag()));
        QVERIFY(load(pages::LoadMonthClosings, p.month->view, month));
        QVERIFY(p.month->fg3->Rows() > 5);
        printAndCheck(p.month->cmdPrintDD, QString("month_report_%1").arg(QTest::currentDataTag()));
        m_link->close();
        QCOMPARE(m_pf->errText(), QString());
    }

    // A busy store's day (a few checks and a full day of them) and month: the totals at their
    // largest stay whole in their columns.
    void busyStore_data() {
        QTest::addColumn<int>("checks");
        QTest::newRow("three checks") << 3;
        QTest::newRow("a full day") << 400;
    }
    void busyStore() {
        QFETCH(int, checks);
        testsupport::StorePages& p = *m_pages;
        p.txtProcDate->setText("2025/03/09");
        fill(*p.checks->fg1, 21, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, busyDay(checks));
        printAndCheck(p.checks->cmdPrint, QString("day_report_busy_%1").arg(checks));
        p.month->storeName = kStoreNames[0];
        fill(*p.month->fg3, 17, {1, 3, 4, 8, 9, 10, 11, 12, 13, 14}, busyMonth());
        printAndCheck(p.month->cmdPrintDD, "month_report_busy");
        QCOMPARE(m_pf->errText(), QString());
    }

    // The sweep: a day of 40 checks and the month of a leap-year February, every figure column
    // filled as the row says; check numbers of 9 to 14 digits, a day's guests up to 999,999.
    // Figures drawn smaller than 7 points are no fault here.
    void sweep_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("February of 100,000,000") << int(Fill::Even) << 1u;
        QTest::newRow("ends of the domain") << int(Fill::Extremes) << 1u;
        QTest::newRow("spread, seed 50") << int(Fill::Spread) << 50u;
        QTest::newRow("spread, seed 51") << int(Fill::Spread) << 51u;
        // a day's sums of -39,999,999,999.60 in bold and a month's guests of -28999999999.71 read
        // only with room from the text columns
        QTest::newRow("lowest of the domain") << int(Fill::Lowest) << 1u;
    }
    void sweep() {
        QFETCH(int, mode);
        QFETCH(quint32, seed);
        const Fill how = Fill(mode);
        QRandomGenerator rng(seed);
        QString tag = QTest::currentDataTag();
        tag.replace(QRegularExpression("[^A-Za-z0-9]+"), "_");
        testsupport::StorePages& p = *m_pages;

        constexpr int kChecks = 40;
        std::vector<QStringList> columns;  // order, service, tax, discount, settled, cash
        for (int k = 0; k < 6; ++k) columns.push_back(amounts(how, kChecks, rng));
        std::vector<QStringList> day;
        for (int i = 0; i < kChecks; ++i) {
            const int digits = how == Fill::Spread ? 9 + rng.bounded(6) : (i % 2 ? 14 : 9);
            const QString check = QString("240229%1").arg(i, digits - 6, 10, QChar('0'));
            const QString guests = how == Fill::Spread ? QString::number(rng.bounded(1000000)) : "999999";
            const QString payType = QStringList{"", "1", "2", "3", "4", "X"}[i % 6];
            day.push_back({check, QTime(23, 59, 59).addSecs(-i * 61).toString("hh:mm:ss"), guests,
                           columns[0][i], columns[1][i], columns[2][i], columns[3][i], columns[4][i],
                           columns[5][i], payType});
        }
        p.txtProcDate->setText("2024/02/29");
        fill(*p.checks->fg1, 21, {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, day);
        printAndCheck(p.checks->cmdPrint, "day_report_sweep_" + tag, 0);

        constexpr int kDays = 29;  // February 2024
        columns.clear();
        for (int k = 0; k < 8; ++k) columns.push_back(amounts(how, kDays, rng));
        std::vector<QStringList> month;
        for (int d = 0; d < kDays; ++d) {
            QStringList r{QString("2024/02/%1 00:00:00").arg(d + 1, 2, 10, QChar('0'))};
            for (int k = 0; k < 8; ++k) r << columns[static_cast<size_t>(k)][d];
            r << (d % 5 ? QString() : QStringLiteral("支出 1,200"));
            month.push_back(r);
        }
        p.month->storeName = QStringLiteral("嵐音歡唱股份有限公司汐鈴旗艦店二館三樓東");  // twenty characters
        fill(*p.month->fg3, 17, {1, 3, 4, 8, 9, 10, 11, 12, 13, 14}, month);
        printAndCheck(p.month->cmdPrintDD, "month_report_sweep_" + tag, 0);
        QCOMPARE(m_pf->errText(), QString());
    }
};

QTEST_MAIN(tst_ReportPaper)
#include "tst_reportpaper.moc"
