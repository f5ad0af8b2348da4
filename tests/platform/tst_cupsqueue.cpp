// Printing through a real CUPS queue: a cupsd of the test's own with CUPS-PDF queues, the printers
// taken from the system's list (QtPrinterCatalog) as a user gets them. The PDF each queue writes
// is read back against the laid-out document: its page count and its paper (pdfinfo), its pages
// drawn the same as those of the document the queue was given, and that document's text
// (pdftotext) holding every text of the laid-out pages. The day revenue report goes from its
// preview's 列印 to the default queue (A4), a roll order slip to a queue whose paper setting is
// the 80 mm roll. A queue that does not take a job gives the printer error in a box and keeps
// nothing of the job; the document stays whole. A server that cannot start fails the test with
// the reason.
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "base/basBase.h"
#include "base/fdHX6.h"
#include "console/PayTypes.h"
#include "dialogs/PreviewForm.h"
#include "pages/DayReport.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "receipt_printing/frmTM88II.h"
#include "support/BaseFixture.h"
#include "support/OrderFixture.h"
#include "support/PrivateCups.h"
#include "support/Shots.h"
#include "support/StoreSettingsScope.h"

using namespace platform;

namespace {

constexpr int kJobMs = 60000;          // a job normally ends within two seconds
constexpr double kPaperSlackPt = 1.5;  // CUPS whole-point custom sizes
const QSizeF kRollPaper(4536, 11000);  // 80 mm wide, in twips

QString runTool(const QString& tool, const QStringList& args) {
    QProcess p;
    p.start(tool, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString squeezed(QString s) {
    s.remove(QRegularExpression(QStringLiteral("\\s")));
    return s;
}

struct PdfPages {
    QString info;  // pdfinfo's answer
    int count = 0;
    std::vector<QSizeF> sizes;  // points
};

PdfPages pagesOf(const QString& pdf) {
    PdfPages out;
    out.info = runTool("pdfinfo", {"-f", "1", "-l", "9999", pdf});
    out.count = QRegularExpression("^Pages:\\s+(\\d+)", QRegularExpression::MultilineOption)
                    .match(out.info)
                    .captured(1)
                    .toInt();
    QRegularExpressionMatchIterator it =
        QRegularExpression("^Page\\s+\\d+ size:\\s+([\\d.]+) x ([\\d.]+) pts",
                           QRegularExpression::MultilineOption)
            .globalMatch(out.info);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.sizes.emplace_back(m.captured(1).toDouble(), m.captured(2).toDouble());
    }
    return out;
}

// Page p of a PDF as a grey picture of 60 dots an inch.
QImage pagePicture(const QString& pdf, int p) {
    const QString base = pdf + QStringLiteral(".page");
    runTool("pdftoppm", {"-r", "60", "-gray", "-singlefile", "-f", QString::number(p), "-l",
                         QString::number(p), pdf, base});
    QImage img(base + QStringLiteral(".pgm"));
    QFile::remove(base + QStringLiteral(".pgm"));
    return img.convertToFormat(QImage::Format_Grayscale8);
}

// How many dark dots of a have no dark dot of b within one dot, and how many dark dots a has.
// The dot of slack takes up the shift of at most a dot that rounding a paper to whole points
// gives; a text missing from b leaves its dots unmatched.
std::pair<qint64, qint64> unmatchedDots(const QImage& a, const QImage& b) {
    qint64 unmatched = 0, dark = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            if (a.constScanLine(y)[x] >= 128) continue;
            ++dark;
            bool found = false;
            for (int yy = std::max(0, y - 1); !found && yy <= std::min(b.height() - 1, y + 1); ++yy)
                for (int xx = std::max(0, x - 1); !found && xx <= std::min(b.width() - 1, x + 1); ++xx)
                    found = b.constScanLine(yy)[xx] < 192;
            unmatched += !found;
        }
    return {unmatched, dark};
}

// Empty when the two pictures of a page show the same, else how they differ.
QString samePicture(const QImage& printed, const QImage& sent) {
    const auto [lost, dark] = unmatchedDots(sent, printed);
    const auto [added, printedDark] = unmatchedDots(printed, sent);
    if (dark > 0 && lost * 1000 <= dark && added * 1000 <= printedDark) return {};
    return QStringLiteral("%1 of %2 dark dots not printed, %3 of %4 printed dots not in the job")
        .arg(lost)
        .arg(dark)
        .arg(added)
        .arg(printedDark);
}

// What a queue printed against the document laid out: the printed PDF has the document's pages,
// each on the document's paper, and shows what the queue was given; that has the document's
// texts on their pages. Empty when they agree, else what differs. The summary (pages, paper, a
// line of text) goes to the test's output.
QString comparePrinted(const QString& printed, const QString& sent, const PrintDoc& doc) {
    const PdfPages out = pagesOf(printed);
    if (out.count != doc.pageCount())
        return QStringLiteral("%1 pages printed, %2 laid out\n%3")
            .arg(out.count)
            .arg(doc.pageCount())
            .arg(out.info);
    const QSizeF paperPt = doc.pageSize / 20.0;
    QString firstLine;
    for (int p = 1; p <= out.count; ++p) {
        if (static_cast<size_t>(p) > out.sizes.size())
            return QStringLiteral("no size of page %1\n%2").arg(p).arg(out.info);
        const QSizeF got = out.sizes[static_cast<size_t>(p - 1)];
        if (std::abs(got.width() - paperPt.width()) > kPaperSlackPt ||
            std::abs(got.height() - paperPt.height()) > kPaperSlackPt)
            return QStringLiteral("page %1 is %2 x %3 pt, laid out on %4 x %5 pt")
                .arg(p)
                .arg(got.width())
                .arg(got.height())
                .arg(paperPt.width())
                .arg(paperPt.height());
        const QString picture = samePicture(pagePicture(printed, p), pagePicture(sent, p));
        if (!picture.isEmpty())
            return QStringLiteral("page %1 printed does not show what the queue was given: %2")
                .arg(p)
                .arg(picture);
        const QString text =
            runTool("pdftotext", {"-layout", "-f", QString::number(p), "-l", QString::number(p), sent, "-"});
        if (firstLine.isEmpty())
            for (const QString& line : text.split('\n'))
                if (!line.trimmed().isEmpty()) {
                    firstLine = line.simplified();
                    break;
                }
        const QString squeezedText = squeezed(text);
        for (const PrintItem& it : doc.pages[static_cast<size_t>(p - 1)].items)
            if (it.kind == PrintItem::Text && !squeezedText.contains(squeezed(it.text)))
                return QStringLiteral("page %1 lacks \"%2\"; it reads:\n%3").arg(p).arg(it.text, text);
    }
    qInfo().noquote() << QStringLiteral("%1: %2 page(s) of %3 x %4 pt; first line: %5")
                             .arg(QFileInfo(printed).fileName())
                             .arg(out.count)
                             .arg(out.sizes[0].width())
                             .arg(out.sizes[0].height())
                             .arg(firstLine);
    return {};
}

// fg1 of the checks page with n checks (check number, time, guests, order, service, tax,
// discount, settled, cash, pay type in columns 3 to 12).
std::unique_ptr<Grid> checks(int n) {
    auto g = std::make_unique<Grid>();
    g->setCols(21);
    for (int i = 1; i <= n; ++i) {
        QStringList cells(21);
        const QStringList values = {QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')),
                                    QStringLiteral("12:%1:00").arg(i % 60, 2, 10, QLatin1Char('0')),
                                    QString::number(1 + i % 4),
                                    QString::number(1000 + 10 * i),
                                    "100",
                                    "0",
                                    "0",
                                    QString::number(1100 + 10 * i),
                                    i % 3 ? "1100" : "300",
                                    i % 3 ? "" : "1"};
        for (int c = 0; c < values.size(); ++c) cells[3 + c] = values[c];
        g->AddItemCells(cells);
    }
    return g;
}

}  // namespace

class tst_cupsqueue : public QObject {
    Q_OBJECT
    testsupport::PrivateCups m_cups;
    testsupport::StoreSettingsScope m_store;  // the slips' settings go back with the test object
    std::unique_ptr<testsupport::ProgramFolder> m_pf;
    std::unique_ptr<testsupport::OrderFixture> m_db;
    QTemporaryDir m_out;
    QString m_a4, m_roll, m_spare;

    // Where a printed PDF is kept: the HX_SHOTS folder when set (to look at), else the test's.
    QString keep(const QString& name) const {
        return testsupport::ShotsWanted() ? testsupport::ShotFile("cups_" + name) : m_out.filePath(name);
    }

    // The day report of n checks on a new preview, whose printer is the system's default.
    std::unique_ptr<frmPrint> dayReport(int n) {
        auto p = std::make_unique<frmPrint>();
        p->fvHeader = QStringLiteral("當日營收統計");
        p->fvProgID = QStringLiteral("HX60KW");
        p->vsp->setJobName(m_cups.token() + "dayreport");
        pages::LayDayReport(*p->vsp, pages::BuildDayReport(*checks(n)), "2025/03/09", "10:00:00",
                            console::DefaultPayTypeCaptions());
        p->Show();
        return p;
    }
    static void press(PreviewForm& p) {
        auto* b = p.findChild<QPushButton*>("cmdPrint");
        QVERIFY(b);
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QStringList boxes() const {
        QStringList out;
        for (const auto& b : m_pf->ui.boxes) out << b.text;
        return out;
    }

  private slots:
    void initTestCase() {
        // The server first: Qt reads CUPS_SERVER when it first asks for printers.
        const QString why = m_cups.start();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_a4 = m_cups.token() + "a4";
        m_roll = m_cups.token() + "roll";
        m_spare = m_cups.token() + "spare";
        for (const QString& q : {m_a4, m_roll, m_spare}) {
            const QString added = m_cups.addPdfQueue(q, q == m_a4);
            QVERIFY2(added.isEmpty(), qPrintable(added));
        }
        m_pf = std::make_unique<testsupport::ProgramFolder>();
        m_db = std::make_unique<testsupport::OrderFixture>(m_pf->dir.path());
        m_pf->init();
        m_db->open();
        m_pf->ui.clock = QDateTime(QDate(2025, 3, 10), QTime(12, 45, 0));
        basBase::gsAppTitle = "HX60KW";
        basBase::gsAmtFmt = "#,##0";
        fdHX6::settings().gvNoBy = "A";
        fdHX6::settings().gsSlipFooter = "謝謝光臨";
        fdHX6::settings().gsOPDate = "2025/03/10";
        PrinterCatalog::savePaperSetting(m_roll, kRollPaper);
        m_db->header("A1-1", {{"CustTotal", 3}})
            .item("A1-1", "12:30:05", "紅燒牛肉麵", {{"Qty", 2}, {"Amt", 360}, {"OrderUserID", "王小明"}})
            .item("A1-1", "12:30:05", "宮保雞丁", {{"PriceCap", "大"}, {"Amt", 280}, {"Remark", "少辣"}})
            .item("A1-1", "12:30:05", "酸梅湯", {{"DelMark", "F"}, {"Amt", 0}});
    }
    void cleanupTestCase() {
        m_db.reset();
        m_pf.reset();
        m_cups.stop();
    }
    void init() { m_pf->ui.boxes.clear(); }

    // The printers are the server's queues, the default one among them, with the queue's A4 paper
    // or the roll's paper setting.
    void systemList() {
        PrinterCatalog& c = printerCatalog();
        QVERIFY(c.printerNames().contains(m_a4));
        QVERIFY(c.printerNames().contains(m_roll));
        QCOMPARE(c.defaultPrinter(), m_a4);
        const QSizeF a4 = c.paperOf(m_a4);
        QVERIFY2(std::abs(a4.width() - kA4WidthTwips) < 20 && std::abs(a4.height() - kA4HeightTwips) < 20,
                 qPrintable(QStringLiteral("%1 x %2").arg(a4.width()).arg(a4.height())));
        QCOMPARE(c.paperOf(m_roll), kRollPaper);
    }

    // Pages of checks on A4, with the preview's page header and footer.
    void dayReportOnA4() {
        auto p = dayReport(60);
        QCOMPARE(p->vsp->device(), m_a4);
        QVERIFY(p->vsp->pageCount() >= 2);
        press(*p);
        QCOMPARE(boxes(), QStringList());
        const QString pdf = keep("dayreport.pdf"), sent = keep("dayreport_sent.pdf");
        const QString why = m_cups.waitForPdf(m_a4, m_cups.token() + "dayreport", pdf, sent, kJobMs);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QString diff = comparePrinted(pdf, sent, p->vsp->document());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // The order slip printed straight to the order-slip printer, on its 80 mm roll.
    void rollSlipOn80mm() {
        platform::SettingsStore::save("HX6", "KP", "OPrinter", m_roll);
        frmTM88II form;
        form.Load();
        form.vsp->setJobName(m_cups.token() + "rollslip");
        QVERIFY(form.PrintOrderS1("A1-1", "12:30:05", false));
        QCOMPARE(boxes(), QStringList());
        QCOMPARE(form.vsp->pageWidth(), kRollPaper.width());
        const QString pdf = keep("rollslip.pdf"), sent = keep("rollslip_sent.pdf");
        const QString why = m_cups.waitForPdf(m_roll, m_cups.token() + "rollslip", pdf, sent, kJobMs);
        QVERIFY2(why.isEmpty(), qPrintable(why));
        const QString diff = comparePrinted(pdf, sent, form.vsp->document());
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    // A queue that does not take the job: the printer error in 列印's box, nothing of the job in
    // the queue, the button and the cursor back, the document whole for another try.
    void refusedFromPreview_data() {
        QTest::addColumn<QStringList>("refuse");  // tool and arguments; %1 is the queue
        QTest::addColumn<QStringList>("restore");
        QTest::addColumn<QString>("reason");
        QTest::newRow("stopped") << QStringList{"cupsdisable", "-r", "paper jam", "%1"}
                                 << QStringList{"cupsenable", "%1"} << "the printer is stopped";
        QTest::newRow("not accepting jobs") << QStringList{"cupsreject", "-r", "closed", "%1"}
                                            << QStringList{"cupsaccept", "%1"} << "is not accepting jobs";
        QTest::newRow("removed after it was chosen")
            << QStringList{"lpadmin", "-x", "%1"} << QStringList() << "not installed";
    }
    void refusedFromPreview() {
        QFETCH(QStringList, refuse);
        QFETCH(QStringList, restore);
        QFETCH(QString, reason);
        auto p = dayReport(3);
        p->vsp->setDevice(m_spare);
        const int pages = p->vsp->pageCount();
        const int jobs = m_cups.jobCount(m_spare, false);
        auto withQueue = [this](QStringList args) {
            args.replaceInStrings("%1", m_spare);
            return args;
        };
        const QString refused = m_cups.run(refuse[0], withQueue(refuse.mid(1)));
        QVERIFY2(refused.isEmpty(), qPrintable(refused));

        press(*p);
        const QStringList shown = boxes();
        if (!restore.isEmpty()) QCOMPARE(m_cups.run(restore[0], withQueue(restore.mid(1))), QString());
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("Printer error: " + m_spare + " - ") && shown[0].contains(reason),
                 qPrintable(shown[0]));
        QVERIFY2(shown[0].contains("cmdPrint_Click"), qPrintable(shown[0]));
        QCOMPARE(m_cups.jobCount(m_spare, false), jobs);
        QVERIFY(p->cmdPrint->isEnabled());
        QVERIFY(!m_pf->ui.waitCursor);
        QCOMPARE(p->vsp->pageCount(), pages);
        if (restore.isEmpty()) QCOMPARE(m_cups.addPdfQueue(m_spare), QString());
    }

    // The slip on a stopped roll printer reports the printer error and fails; on a name the
    // system does not know it shows the missing printer; no queue gets a job.
    void refusedSlip() {
        platform::SettingsStore::save("HX6", "KP", "OPrinter", m_roll);
        const int jobs = m_cups.jobCount(m_roll, false);
        QCOMPARE(m_cups.run("cupsdisable", {m_roll}), QString());
        {
            frmTM88II form;
            const bool printed = form.PrintOrderS1("A1-1", "12:30:05", false);
            QCOMPARE(m_cups.run("cupsenable", {m_roll}), QString());
            QVERIFY(!printed);
        }
        QCOMPARE(boxes().size(), 1);
        QVERIFY2(boxes()[0].contains("Printer error: " + m_roll + " - the printer is stopped"),
                 qPrintable(boxes()[0]));
        QCOMPARE(m_cups.jobCount(m_roll, false), jobs);

        m_pf->ui.boxes.clear();
        const QString unknown = m_cups.token() + "nosuch";
        platform::SettingsStore::save("HX6", "KP", "OPrinter", unknown);
        frmTM88II form;
        QVERIFY(!form.PrintOrderS1("A1-1", "12:30:05", false));
        QCOMPARE(boxes(), QStringList{"沒有安裝印表機:" + unknown});
        QCOMPARE(m_cups.jobCount(m_roll, false), jobs);
    }
};

QTEST_MAIN(tst_cupsqueue)
#include "tst_cupsqueue.moc"
