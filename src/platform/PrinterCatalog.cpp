#include "platform/PrinterCatalog.h"

#include <QLibrary>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>
#include <type_traits>

#include <cups/cups.h>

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

// The few CUPS calls made here, found in the CUPS library on first use: the console starts
// without loading it and the dozen libraries it loads in turn; the first print loads it anyway
// (the toolkit's printing does), and then these calls share its state, its last error included.
struct CupsCalls {
    decltype(&::cupsGetNamedDest) getNamedDest = nullptr;
    decltype(&::cupsGetOption) getOption = nullptr;
    decltype(&::cupsFreeDests) freeDests = nullptr;
    decltype(&::cupsLastError) lastError = nullptr;
    decltype(&::cupsLastErrorString) lastErrorString = nullptr;
    bool loaded() const { return getNamedDest && getOption && freeDests && lastError && lastErrorString; }
};

const CupsCalls& cups() {
    static const CupsCalls calls = [] {
        CupsCalls c;
        QLibrary lib(QStringLiteral("cups"), 2);
        if (!lib.load()) return c;
        const auto find = [&lib](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(lib.resolve(name));
        };
        find(c.getNamedDest, "cupsGetNamedDest");
        find(c.getOption, "cupsGetOption");
        find(c.freeDests, "cupsFreeDests");
        find(c.lastError, "cupsLastError");
        find(c.lastErrorString, "cupsLastErrorString");
        return c;
    }();
    return calls;
}

QString cupsErrorText() {
    return QString::fromUtf8(cups().lastErrorString());
}

// Why the CUPS queue of a printer ("queue" or "queue/instance") cannot take a job now; empty when
// it can. A stopped queue would take the job and hold it until someone starts the queue again, so
// the job is refused here rather than reported as printed. The query also sets CUPS's last error
// of this thread, which the job handed over next replaces.
QString cupsRefusal(const QString& printer) {
    const QByteArray name = printer.section(QLatin1Char('/'), 0, 0).toLocal8Bit();
    const QByteArray instance = printer.section(QLatin1Char('/'), 1).toLocal8Bit();
    if (!cups().loaded()) return QStringLiteral("the CUPS library cannot be loaded");
    cups_dest_t* dest = cups().getNamedDest(CUPS_HTTP_DEFAULT, name.constData(),
                                            instance.isEmpty() ? nullptr : instance.constData());
    if (!dest) return cupsErrorText();
    QString why;
    const char* state = cups().getOption("printer-state", dest->num_options, dest->options);
    if (state && QByteArray(state) == QByteArray::number(IPP_PSTATE_STOPPED)) {
        why = QStringLiteral("the printer is stopped");
        const QByteArray reasons =
            cups().getOption("printer-state-reasons", dest->num_options, dest->options);
        if (!reasons.isEmpty() && reasons != "none")
            why += QStringLiteral(" (%1)").arg(QString::fromUtf8(reasons));
    }
    cups().freeDests(1, dest);
    return why;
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

FileWrite PrinterCatalog::savePaperSetting(const QString& printer, const QSizeF& paper) {
    if (paper.isEmpty()) return SettingsStore::remove(kApp, kSection, keyOf(printer));
    return SettingsStore::save(kApp, kSection, keyOf(printer),
                               QString::number(paper.width()) + "," + QString::number(paper.height()));
}

RunError PrinterCatalog::printerError(const QString& printer, const QString& reason) {
    QString text = QStringLiteral("Printer error: ") + printer;
    if (!reason.isEmpty()) text += QStringLiteral(" - ") + reason;
    return RunError(482, text);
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

void QtPrinterCatalog::print(const PrintDoc& doc, const QString& printer, int from, int to) {
    if (!printerNames().contains(printer)) throw printerError(printer, QStringLiteral("not installed"));
    const QString refusal = cupsRefusal(printer);
    if (!refusal.isEmpty()) throw printerError(printer, refusal);
    QPrinter p(QPrinter::HighResolution);
    p.setPrinterName(printer);
    if (!renderToPrinter(doc, p, from, to))
        throw printerError(printer, QStringLiteral("the print job could not be started"));
    // Qt hands the finished job to CUPS without reading the answer: a queue that does not take it
    // (not accepting jobs, removed meanwhile, the server gone) leaves that answer as the last
    // error, and CUPS has then queued nothing of the job.
    if (cups().lastError() > IPP_STATUS_OK_EVENTS_COMPLETE) throw printerError(printer, cupsErrorText());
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
