// The report previews: page decoration, comma-file mirror, buttons, printers and the modal show.
// Layout is read back as items with the fixed-advance measurer (10 pt: narrow 100, wide 200,
// line 240 twips); printers come from a list; dialogs and boxes are scripted.
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/PrinterCatalog.h"
#include "platform/SaveDialog.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedSaveDialog.h"
#include "platform/doubles/ScriptedUi.h"

using namespace platform;

namespace {
// Position of a text item in twips, with its page numbered from 1.
struct Hit {
    int page;
    double x, y;
};
// Collects every text item exactly equal to text, in page order and then item order within a page.
QList<Hit> find(const PrintControl* vsp, const QString& text) {
    QList<Hit> out;
    const PrintDoc& d = vsp->document();
    for (int p = 0; p < d.pageCount(); ++p)
        for (const PrintItem& it : d.pages[static_cast<size_t>(p)].items)
            if (it.kind == PrintItem::Text && it.text == text) out << Hit{p + 1, it.x, it.y};
    return out;
}
// Counts items of one kind over all pages; each match adds the bool as 0 or 1.
int count(const PrintControl* vsp, PrintItem::Kind kind) {
    int n = 0;
    for (const PrintPage& p : vsp->document().pages)
        for (const PrintItem& it : p.items) n += it.kind == kind;
    return n;
}
// The font of the first text item that reads text, as "face size" with " bold" when bold.
QString fontOf(const PrintControl* vsp, const QString& text) {
    const PrintDoc& d = vsp->document();
    for (const PrintPage& p : d.pages)
        for (const PrintItem& it : p.items)
            if (it.kind == PrintItem::Text && it.text == text) {
                // it.font indexes the document's font table.
                const PrintFont& f = d.fonts[static_cast<size_t>(it.font)];
                // A whole size such as 15.0 formats as "15", so the expected strings carry no
                // decimals.
                return QString("%1 %2%3").arg(f.name).arg(f.size).arg(f.bold ? " bold" : "");
            }
    return {};
}
// Two pages with one paragraph each. The decoration checks below read the document after endDoc.
void twoPages(PrintControl* vsp) {
    vsp->startDoc();
    vsp->paragraph("第一頁");
    vsp->newPage();
    vsp->paragraph("第二頁");
    vsp->endDoc();
}
}  // namespace

class tst_Preview : public QObject {
    Q_OBJECT
    FixedAdvanceMeasurer m_measurer;
    // Lists two printers, and records print jobs, queued dialog answers and how many printer
    // dialogs were opened.
    ListPrinterCatalog m_catalog;
    ScriptedSaveDialog m_save;
    // Recreated in init for each test, so the boxes start empty and the clock is fixed.
    std::unique_ptr<ScriptedUi> m_ui;
    QTemporaryDir m_dir;

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Settings saved by the tests, such as the bill printer name, go under the temporary
        // directory.
        SettingsStore::setRoot(m_dir.path());
        setDefaultMeasurer(&m_measurer);
        // Bill's width of 4536 twips is the page width checked in
        // missingBillPrinterShowsMessageNoWindow.
        m_catalog.printers = {{"A4", QSizeF(kA4WidthTwips, kA4HeightTwips)}, {"Bill", QSizeF(4536, 30000)}};
        m_catalog.defaultName = "A4";
        setPrinterCatalog(&m_catalog);
        setSaveDialog(&m_save);
    }
    void cleanupTestCase() {
        setPrinterCatalog(nullptr);
        setDefaultMeasurer(nullptr);
        setSaveDialog(nullptr);
    }
    void init() {
        m_ui = std::make_unique<ScriptedUi>();
        // Fixes the print time at "2024/01/05 13:04:05" for every test.
        m_ui->clock = QDateTime(QDate(2024, 1, 5), QTime(13, 4, 5));
        setUi(m_ui.get());
        m_catalog.jobs.clear();
        m_catalog.answers.clear();
        m_catalog.printerDialogs = 0;
        m_save.answers.clear();
        m_save.calls.clear();
        // The company name is drawn in the decoration. Clearing the logo file selects the built-in
        // icon.
        basBase::gsCustName = "好運來餐廳";
        basBase::gsLogoFile.clear();
    }
    void cleanup() { m_ui.reset(); }

    void decorationOnEveryPage() {
        auto* f = new frmPrint;
        f->fvHeader = "營業日報表";
        f->fvProgID = "HX0204";
        twoPages(f->vsp);
        PrintControl* vsp = f->vsp;
        QCOMPARE(vsp->pageCount(), 2);  // the decoration adds no page
        // Every footer item shares this Y: the A4 height minus 1000, plus 150.
        const double foot = kA4HeightTwips - 1000 + 150;
        for (int page = 1; page <= 2; ++page) {
            const QString no = QString("頁次:%1/2").arg(page);
            QCOMPARE(find(vsp, no).size(), 1);
            QCOMPARE(find(vsp, no)[0].page, page);
            QCOMPARE(find(vsp, no)[0].y, foot);
        }
        const auto time = find(vsp, "列印時間: 2024/01/05 13:04:05");
        QCOMPARE(time.size(), 2);
        QCOMPARE(time[0].y, 900.0);  // top margin 1200 − 300
        const auto code = find(vsp, "程式編號:HX0204");
        QCOMPARE(code[1].x, vsp->marginLeft());
        QCOMPARE(code[1].y, foot);
        QCOMPARE(find(vsp, "營業日報表")[0].y, 700.0);
        const auto names = find(vsp, "好運來餐廳");
        QCOMPARE(names.size(), 4);  // the header line and the middle of the footer, on each page
        QCOMPARE(names[0].y, 400.0);
        QCOMPARE(names[1].y, foot);
        // Each item in its own size and weight.
        QCOMPARE(fontOf(vsp, "好運來餐廳"), QString("標楷體 12"));
        QCOMPARE(fontOf(vsp, "營業日報表"), QString("標楷體 15 bold"));
        QCOMPARE(fontOf(vsp, "列印時間: 2024/01/05 13:04:05"), QString("標楷體 8 bold"));
        QCOMPARE(fontOf(vsp, "程式編號:HX0204"), QString("標楷體 8 bold"));
        QCOMPARE(fontOf(vsp, "頁次:2/2"), QString("標楷體 8 bold"));
        // The built-in 32×32 icon at (800, 500) in its own size when no logo file is set.
        QCOMPARE(count(vsp, PrintItem::Picture), 2);
        const PrintItem& logo = vsp->document().pages[0].items.back();
        // 480 twips is 32 pixels at 15 twips per pixel.
        QCOMPARE(QRectF(logo.x, logo.y, logo.w, logo.h), QRectF(800, 500, 480, 480));
        delete f;
    }

    void decorationWithEmptySettings() {
        basBase::gsCustName.clear();
        basBase::gsLogoFile = m_dir.filePath("missing.png");
        frmPrint f;
        twoPages(f.vsp);
        // The program-code label is printed on both pages even with an empty program ID.
        QCOMPARE(find(f.vsp, "程式編號:").size(), 2);
        QCOMPARE(count(f.vsp, PrintItem::Picture), 2);  // the icon stands in for the missing file
        // An empty company name adds no empty text item.
        QVERIFY(find(f.vsp, "").isEmpty());
    }

    void emptyDocumentHasNoDecorationNoDialog() {
        frmPrint f;
        f.vsp->startDoc();
        f.vsp->endDoc();
        QCOMPARE(f.vsp->pageCount(), 0);
        // With no pages, printer setup opens no dialog and printing creates no job.
        f.cmdSetupPrinter_Click();
        QCOMPARE(m_catalog.printerDialogs, 0);
        f.cmdPrint_Click();
        QVERIFY(m_catalog.jobs.empty());
    }

    void reducedDecorationOfVsp7() {
        basBase::gsCustName.clear();
        frmVSP7 f;
        f.fvHeader = "清單";
        twoPages(f.vsp);
        // The print time follows the (empty) company line at Y 400, right-aligned.
        const auto time = find(f.vsp, "列印時間: 2024/01/05 13:04:05");
        QCOMPARE(time.size(), 2);
        QCOMPARE(time[0].y, 400.0);
        // At 8 pt the four wide characters take 160 each and the 21 narrow ones 80 each: 640 +
        // 1680 = 2320 = 29 × 80. That places the text's right end at the right margin.
        QCOMPARE(time[0].x + 29 * 80, f.vsp->pageWidth() - f.vsp->marginRight());
        QCOMPARE(find(f.vsp, "頁次:2/2")[0].page, 2);
        // The reduced decoration draws the time and page number in regular weight.
        QCOMPARE(fontOf(f.vsp, "列印時間: 2024/01/05 13:04:05"), QString("標楷體 8"));
        QCOMPARE(fontOf(f.vsp, "清單"), QString("標楷體 15 bold"));
        QCOMPARE(fontOf(f.vsp, "頁次:2/2"), QString("標楷體 8"));
        QVERIFY(find(f.vsp, "程式編號:").isEmpty());
        QCOMPARE(count(f.vsp, PrintItem::Picture), 0);
    }

    void decorationOf0301HasNoLogo() {
        fm0301Blank f;
        twoPages(f.vsp);
        QCOMPARE(find(f.vsp, "程式編號:").size(), 2);
        QCOMPARE(count(f.vsp, PrintItem::Picture), 0);
        // This preview has neither the comma-file grid nor the save button.
        QVERIFY(!f.fgList && !f.cmdSaveDoc);
    }

    void plainPreviewSettings() {
        frmVSPBlank f;
        QCOMPARE(f.vsp->fontName(), QString("Tahoma"));  // the control's designed font
        QCOMPARE(f.vsp->fontSize(), 11.25);
        QCOMPARE(f.vsp->zoom(), 80.0);
        QCOMPARE(f.vsp->zoomMode(), 3);
        f.vsp->setAlignmentCode(2);
        // ResetPage replaces the separator, the font and the alignment (2 becomes 6), and sets a
        // top margin of 1200.
        f.ResetPage();
        QCOMPARE(f.vsp->tableSeparator(), QString("|;"));
        QCOMPARE(f.vsp->fontName(), QString("細明體"));
        QCOMPARE(f.vsp->alignmentCode(), 6);
        QCOMPARE(f.vsp->marginTop(), 1200.0);
        twoPages(f.vsp);
        QCOMPARE(count(f.vsp, PrintItem::Picture), 0);
        // The plain preview draws no page numbers and no logo.
        QCOMPARE(find(f.vsp, "頁次:1/2").size(), 0);  // no decoration
        frmPrint p;
        // The full preview separates cells with "#" instead of "|".
        QCOMPARE(p.vsp->tableSeparator(), QString("#;"));
        QCOMPARE(p.vsp->fontName(), QString("標楷體"));
        QCOMPARE(p.vsp->tableBorderCode(), 7);
    }

    void mirrorLines_data() {
        // The separator's first character splits cells; its last character is removed once from
        // the end of the line.
        QTest::addColumn<QString>("sep");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("row separator cut") << "#;"
                                           << "a#b;" << QStringList{"a", "b", ""};
        // Only one trailing ";" is removed, so the second stays in the cell.
        QTest::newRow("only the last of two") << "#;"
                                              << "a#b;;" << QStringList{"a", "b;", ""};
        QTest::newRow("empty line, empty row") << "#;"
                                               << "" << QStringList{"", "", ""};
        QTest::newRow("other last character kept") << "#;"
                                                   << "a#b." << QStringList{"a", "b.", ""};
        QTest::newRow("follows the report's separator")
            << "|;"
            << "營業日期|客/單數" << QStringList{"營業日期", "客/單數", ""};
        // Under "|;", "#" is ordinary text.
        QTest::newRow("a # under | is text") << "|;"
                                             << "a#b|c;" << QStringList{"a#b", "c", ""};
    }
    void mirrorLines() {
        QFETCH(QString, sep);
        QFETCH(QString, line);
        QFETCH(QStringList, cells);
        frmPrint f;
        // ResetPage(3) gives the mirror grid three columns and no rows.
        f.ResetPage(3);
        f.vsp->setTableSeparator(sep);
        f.AddFGLine(line);
        QCOMPARE(f.fgList->Rows(), 1);
        QCOMPARE(f.fgList->rowCells(0), cells);
    }

    void resetPageColumnsAndSaveButton() {
        frmVSPBlank f;
        // The save button is hidden until ResetPage is given a column count.
        QVERIFY(f.cmdSaveDoc->isHidden());
        f.AddFGLine("x");
        f.ResetPage();
        // Without a count, the grid gets 100 columns, the rows are cleared and the button stays
        // hidden.
        QCOMPARE(f.fgList->Cols(), 100);
        QCOMPARE(f.fgList->Rows(), 0);
        QVERIFY(f.cmdSaveDoc->isHidden());
        f.ResetPage(9);
        QCOMPARE(f.fgList->Cols(), 9);
        QVERIFY(!f.cmdSaveDoc->isHidden());
    }

    void saveButton() {
        frmPrint f;
        f.ResetPage(2);
        f.AddFGLine("品名#金額;");
        f.AddFGLine("可樂#1,050;");
        // A cell containing quotes checks that the comma file escapes them.
        f.AddFGLine("\"特\"#5;");
        // Cancelled: nothing written; the proposal is the program's name and 報表輸出.
        f.cmdSaveDoc_Click();
        QCOMPARE(m_save.calls.size(), size_t(1));
        // With fvHeader empty, the proposed name ends with 報表輸出.
        QVERIFY(m_save.calls[0].proposed.endsWith("報表輸出"));
        QCOMPARE(m_save.calls[0].filter, QString("csv檔案(*.csv)|*.csv|所有檔案|*.*|"));
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files).filter("out").size(), 0);
        // A chosen name is saved exactly as typed, as comma text in CP950.
        f.fvHeader = "月報";
        // No .csv extension is added to a typed name.
        const QString path = m_dir.filePath("out");
        m_save.answers.push_back(path);
        f.cmdSaveDoc_Click();
        QCOMPARE(m_save.calls[1].proposed, QString("月報"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A cell with a comma is quoted, and quotes are doubled inside a quoted cell, so "特" in
        // quotes becomes """特""". Lines end with CRLF and the trailing ";" is dropped.
        QCOMPARE(AnsiCodec::decode(file.readAll()),
                 QString("品名,金額\r\n可樂,\"1,050\"\r\n\"\"\"特\"\"\",5\r\n"));
    }

    void saveCsv() {
        frmVSPBlank f;
        f.ResetPage(1);
        f.AddFGLine("a;");
        f.fvHeader = "報表";
        // A folder that does not exist and an explicitly empty name both write nothing.
        f.SaveCSV(m_dir.filePath("nofolder"));
        f.SaveCSV(m_dir.path(), QString());
        QVERIFY(!QFile::exists(m_dir.filePath("報表.CSV")));
        QVERIFY(!QFile::exists(m_dir.filePath(".CSV")));
        f.SaveCSV(m_dir.path());
        // The default file name is fvHeader with ".CSV" appended.
        QVERIFY(QFile::exists(m_dir.filePath("報表.CSV")));
        f.SaveCSV(m_dir.path(), QString("其他"));
        QVERIFY(QFile::exists(m_dir.filePath("其他.CSV")));
    }

    void navigation() {
        frmPrint f;
        f.vsp->startDoc();
        // startDoc's page plus two new pages gives three.
        for (int i = 0; i < 2; ++i) f.vsp->newPage();
        f.vsp->endDoc();
        // Previous on page 1 stays on 1, and Next past the last page stays on 3.
        f.cmdPrevious_Click();
        QCOMPARE(f.vsp->previewPage(), 1);
        f.cmdNext_Click();
        f.cmdNext_Click();
        f.cmdNext_Click();
        QCOMPARE(f.vsp->previewPage(), 3);
        f.cmdFirst_Click();
        QCOMPARE(f.vsp->previewPage(), 1);
        f.cmdLast_Click();
        QCOMPARE(f.vsp->previewPage(), 3);
        // Each frame click switches the zoom mode between 3 and 0.
        f.vsFrame_Click();
        QCOMPARE(f.vsp->zoomMode(), 0);
        f.vsFrame_Click();
        QCOMPARE(f.vsp->zoomMode(), 3);
    }

    void printButtons() {
        frmPrint f;
        twoPages(f.vsp);
        // Moving to page 2 makes the page print cover only 2 to 2.
        f.cmdNext_Click();
        f.cmdPrintPage_Click();
        QCOMPARE(m_catalog.jobs.back().from, 2);
        QCOMPARE(m_catalog.jobs.back().to, 2);
        f.cmdPrint_Click();
        QCOMPARE(m_catalog.jobs.back().to, 2);
        QCOMPARE(m_catalog.jobs.back().from, 1);
        QVERIFY(f.cmdPrint->isEnabled());
        // This queued answer accepts the dialog with Bill chosen. The setup click then prints the
        // whole document there as a third job.
        m_catalog.answers.push_back({true, "Bill", 0, 0, -1});
        f.cmdSetupPrinter_Click();
        QCOMPARE(m_catalog.jobs.size(), size_t(3));
        QCOMPARE(m_catalog.jobs.back().printer, QString("Bill"));
        // With the answer queue empty, the dialog is cancelled.
        f.cmdSetupPrinter_Click();  // cancelled: nothing printed
        QCOMPARE(m_catalog.jobs.size(), size_t(3));
    }

    void isPrinterInstalled_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("installed");
        QTest::newRow("exact") << "Bill" << true;
        // Names are matched with case, and an empty name is never installed.
        QTest::newRow("other case") << "bill" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("unknown") << "Kitchen" << false;
    }
    void isPrinterInstalled() {
        QFETCH(QString, name);
        QFETCH(bool, installed);
        fm0301Blank f;
        QCOMPARE(f.IsPrinterInstalled(name), installed);
        // With an empty catalog, no name is installed.
        ListPrinterCatalog none;
        setPrinterCatalog(&none);
        QVERIFY(!f.IsPrinterInstalled(name));
        setPrinterCatalog(&m_catalog);
    }

    void missingBillPrinterShowsMessageNoWindow() {
        // Names the bill printer as POS-80, which the catalog does not list.
        SettingsStore::save("HX6", "KP", "CPrinter", "POS-80");
        auto* f = new frmVSPBlank;
        // The missing printer gives one information box, a false result and no shown window.
        QVERIFY(!f->UseBillPrinter());
        QCOMPARE(m_ui->boxes.size(), size_t(1));
        QCOMPARE(m_ui->boxes[0].text, QString("帳單印表機未安裝:POS-80"));
        QCOMPARE(m_ui->boxes[0].style, int(vbInformation));
        QVERIFY(!f->isVisible());
        delete f;
        SettingsStore::save("HX6", "KP", "CPrinter", "Bill");
        frmVSPBlank g;
        QVERIFY(g.UseBillPrinter());
        QCOMPARE(g.vsp->device(), QString("Bill"));
        // The page width is taken from Bill's paper size.
        QCOMPARE(g.vsp->pageWidth(), 4536.0);
    }

    void modalShowReturnsAfterClose() {
        // QPointer turns null once the form is deleted, which is how deletion is detected.
        QPointer<frmVSPBlank> f = new frmVSPBlank;
        bool closedBeforeReturn = false;
        // The zero timer fires inside Show's modal wait, while the form is open.
        QTimer::singleShot(0, this, [&] {
            QVERIFY(f && f->isVisible());
            closedBeforeReturn = true;
            f->cmdExit->click();
        });
        f->Show(true);
        QVERIFY(closedBeforeReturn);
        // Runs the pending deleteLater so that deletion can be checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f.isNull());  // a report's own preview goes when it is closed
    }

    void sharedInstanceKeepsSettings() {
        // The shared instance survives closing and keeps its font size and text columns for the
        // next use.
        frmVSPBlank* f = frmVSPBlank::defaultInstance();
        f->vsp->setFontSize(9);
        f->vsp->setTextColumns(2);
        QTimer::singleShot(0, this, [&] { f->close(); });
        f->Show(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(frmVSPBlank::defaultInstance(), f);
        QVERIFY(!f->isVisible());
        QCOMPARE(f->vsp->fontSize(), 9.0);
        QCOMPARE(f->vsp->textColumns(), 2);
    }

    void printTxtOrientation_data() {
        QTest::addColumn<QString>("paper");
        QTest::addColumn<int>("orientation");
        QTest::newRow("Landscape") << "Landscape" << 1;
        // Only the exact text "Landscape" gives orientation 1.
        QTest::newRow("lower case is portrait") << "landscape" << 0;
        QTest::newRow("none") << "" << 0;
    }
    void printTxtOrientation() {
        QFETCH(QString, paper);
        QFETCH(int, orientation);
        auto* f = new frmVSPBlank;
        // The text's CRLF lines become separate items, so "第二行" is found once.
        QLineEdit box("第一行\r\n第二行");
        f->PrintTXT(&box, paper);
        QCOMPARE(f->vsp->orientation(), orientation);
        QCOMPARE(f->vsp->fontName(), QString("標楷體"));
        QCOMPARE(find(f->vsp, "第二行").size(), 1);
        // PrintTXT shows the preview, which is closed right after.
        QVERIFY(f->isVisible());
        f->close();
    }

    void printFile() {
        const QString path = m_dir.filePath("msg.txt");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written through AnsiCodec, the same codec the save test decodes with.
        file.write(AnsiCodec::encode("訊息一\r\n訊息二\r\n"));
        file.close();
        auto* f = new frmVSP7;
        f->PrintFile(path);
        QCOMPARE(find(f->vsp, "訊息二").size(), 1);
        // frmVSP7 numbers pages even for a one-page file.
        QCOMPARE(find(f->vsp, "頁次:1/1").size(), 1);
        f->close();
        auto* g = new fm0301Blank;
        g->PrintFile(m_dir.filePath("none.txt"));  // logged, nothing shown
        QVERIFY(!g->isVisible());
        delete g;
    }
};

QTEST_MAIN(tst_Preview)
#include "tst_preview.moc"
