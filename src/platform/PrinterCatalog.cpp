#include "platform/PrinterCatalog.h"

#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

#include "platform/PrintDoc.h"
#include "platform/PrintRender.h"
#include "platform/SettingsStore.h"

namespace platform {
namespace {
PrinterCatalog* g_catalog = nullptr;
const char* kApp = "PrintControl";
const char* kSection = "Paper";

// Printer names may hold characters that the settings file treats as separators.
QString keyOf(const QString& printer) {
    return QString::fromLatin1(QUrl::toPercentEncoding(printer));
}
}  // namespace

PrinterCatalog& printerCatalog() {
    if (g_catalog) return *g_catalog;
    static QtPrinterCatalog qt;
    return qt;
}
void setPrinterCatalog(PrinterCatalog* c) {
    g_catalog = c;
}

QSizeF PrinterCatalog::paperSetting(const QString& printer) {
    const QStringList parts = SettingsStore::get(kApp, kSection, keyOf(printer)).split(',');
    if (parts.size() != 2) return {};
    bool ok1 = false, ok2 = false;
    const double w = parts[0].trimmed().toDouble(&ok1), h = parts[1].trimmed().toDouble(&ok2);
    if (!ok1 || !ok2 || w <= 0 || h <= 0) return {};
    return {w, h};
}

void PrinterCatalog::savePaperSetting(const QString& printer, const QSizeF& paper) {
    if (paper.isEmpty()) {
        SettingsStore::remove(kApp, kSection, keyOf(printer));
        return;
    }
    SettingsStore::save(kApp, kSection, keyOf(printer),
                        QString::number(paper.width()) + "," + QString::number(paper.height()));
}

QSizeF PrinterCatalog::paperOf(const QString& printer) {
    QSizeF s = paperSetting(printer);
    if (s.isEmpty()) s = defaultPaper(printer);
    if (s.isEmpty()) s = QSizeF(kA4WidthTwips, kA4HeightTwips);
    return s;
}

// ---- the system's printers

QStringList QtPrinterCatalog::printerNames() {
    return QPrinterInfo::availablePrinterNames();
}

QString QtPrinterCatalog::defaultPrinter() {
    return QPrinterInfo::defaultPrinterName();
}

QSizeF QtPrinterCatalog::defaultPaper(const QString& printer) {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull()) return {};
    const QPageSize ps = info.defaultPageSize();
    if (!ps.isValid()) return {};
    const QSizeF pt = ps.size(QPageSize::Point);
    return {pt.width() * 20.0, pt.height() * 20.0};
}

bool QtPrinterCatalog::print(const PrintDoc& doc, const QString& printer, int from, int to) {
    if (!printerNames().contains(printer)) return false;
    QPrinter p(QPrinter::HighResolution);
    p.setPrinterName(printer);
    return renderToPrinter(doc, p, from, to);
}

bool QtPrinterCatalog::printerDialog(QWidget* parent, QString& printer, int& from, int& to, int pageCount) {
    QPrinter p(QPrinter::HighResolution);
    if (!printer.isEmpty()) p.setPrinterName(printer);
    p.setFromTo(from, to);
    QPrintDialog dlg(&p, parent);
    dlg.setMinMax(1, std::max(1, pageCount));
    dlg.setOption(QAbstractPrintDialog::PrintPageRange, true);
    if (dlg.exec() != QDialog::Accepted) return false;
    printer = p.printerName();
    if (p.printRange() == QPrinter::PageRange) {
        from = p.fromPage();
        to = p.toPage();
    } else {
        from = 1;
        to = std::max(1, pageCount);
    }
    return true;
}

bool QtPrinterCatalog::pageSetupDialog(QWidget* parent, const QString& printer, int& orientation,
                                       double margins[4]) {
    QPrinter p(QPrinter::HighResolution);
    if (!printer.isEmpty()) p.setPrinterName(printer);
    p.setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    p.setPageMargins(QMarginsF(margins[0] / 20.0, margins[1] / 20.0, margins[2] / 20.0, margins[3] / 20.0),
                     QPageLayout::Point);
    QPageSetupDialog dlg(&p, parent);
    if (dlg.exec() != QDialog::Accepted) return false;
    const QPageLayout layout = p.pageLayout();
    orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    const QMarginsF m = layout.margins(QPageLayout::Point);
    margins[0] = m.left() * 20.0;
    margins[1] = m.top() * 20.0;
    margins[2] = m.right() * 20.0;
    margins[3] = m.bottom() * 20.0;
    return true;
}

}  // namespace platform
