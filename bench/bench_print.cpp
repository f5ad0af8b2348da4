// The print control on a 10,000-row, 8-column table (about 200 A4 pages at the previews'
// settings): its layout with the Qt font metrics, and the PDF rendering of the laid-out pages.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "BenchPrinters.h"
#include "platform/PrintControl.h"
#include "platform/PrintRender.h"
#include "platform/PrinterCatalog.h"
#include "platform/doubles/ListPrinterCatalog.h"

namespace {

// Built once on first call: 10,000 rows of eight cells, with '#' between cells and ';' after each
// row; for i = 0 the row is "1#2024/01/01#可樂中杯#1#1,050#0#KTV-0#備註;".
const QString& body() {
    static const QString text = [] {
        QString b;
        for (int i = 0; i < 10000; ++i)
            b += QString("%1#2024/01/%2#可樂中杯#%3#1,050#%4#KTV-%5#備註;")
                     .arg(i + 1)
                     .arg(i % 28 + 1, 2, 10, QChar('0'))
                     .arg(i % 7 + 1)
                     .arg(i * 13 % 9999)
                     .arg(i % 40);
        return b;
    }();
    return text;
}

void layout(platform::PrintControl& vsp) {
    // The two characters are the ones body() writes between cells and after rows.
    vsp.setTableSeparator("#;");
    vsp.setMarginTop(1200);
    vsp.setMarginBottom(1000);
    vsp.setFontName("標楷體");
    vsp.setFontSize(10);
    vsp.setLayoutPair(120, 70);
    vsp.setTableBorderCode(platform::kBorderAll);
    vsp.startDoc();
    // The format and the header each give eight columns, as many as each body row has cells.
    vsp.addTable("^900#^1200#<1800#>600#>1000#>900#^1000#<1200;", "序號#日期#品名#數量#金額#單號#包廂#備註;",
                 body());
    vsp.endDoc();
}

void BM_LayoutTable10k(benchmark::State& state) {
    platform::setPrinterCatalog(&bench::a4Catalog());
    int pages = 0;
    // Each iteration lays the table out on a new control, so all of the layout is timed; the
    // counter keeps the last run's page count.
    for (auto _ : state) {
        platform::PrintControl vsp;
        layout(vsp);
        pages = vsp.pageCount();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_LayoutTable10k)->Unit(benchmark::kMillisecond);

void BM_PdfTable10k(benchmark::State& state) {
    platform::setPrinterCatalog(&bench::a4Catalog());
    // The layout runs once, outside the loop, so only the PDF rendering is timed; each iteration
    // writes over the same file, whose final size gives "MB".
    platform::PrintControl vsp;
    layout(vsp);
    QTemporaryDir dir;
    const QString path = dir.filePath("table.pdf");
    for (auto _ : state) {
        if (!platform::renderToPdf(vsp.document(), path)) state.SkipWithError("PDF not written");
    }
    state.counters["pages"] = vsp.pageCount();
    state.counters["MB"] = QFileInfo(path).size() / 1e6;
}
BENCHMARK(BM_PdfTable10k)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
