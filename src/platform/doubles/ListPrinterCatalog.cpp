/*
 * A test printer catalog that reads names and paper sizes from its printers list and records print
 * jobs instead of printing. Both dialogs answer from one shared answers queue, so the queue must
 * hold the answers in the order the dialogs are opened.
 */
#include "platform/doubles/ListPrinterCatalog.h"

#include "platform/PrintDoc.h"

namespace platform {

QStringList ListPrinterCatalog::printerNames() {
    QStringList out;
    for (const Printer& p : printers) out << p.name;
    return out;
}

QSizeF ListPrinterCatalog::defaultPaper(const QString& printer) {
    for (const Printer& p : printers)
        if (p.name == printer) return p.paper;
    // A printer that is not listed gets an empty size.
    return {};
}

void ListPrinterCatalog::print(const PrintDoc& doc, const QString& printer, int from, int to) {
    // A job for an unlisted printer throws and is not recorded.
    if (!printerNames().contains(printer)) throw printerError(printer, QStringLiteral("not installed"));
    jobs.push_back(Job{printer, doc.jobName, from, to, doc.pageCount()});
}

bool ListPrinterCatalog::printerDialog(QWidget*, QString& printer, int& from, int& to, int) {
    ++printerDialogs;
    // The dialog count goes up even when the dialog is cancelled.
    if (answers.empty()) return false;
    DialogAnswer a = answers.front();
    answers.pop_front();
    if (!a.confirm) return false;
    if (!a.printer.isEmpty()) printer = a.printer;
    // An answer of 0 leaves the caller's range as it was.
    if (a.from > 0) from = a.from;
    if (a.to > 0) to = a.to;
    return true;
}

bool ListPrinterCatalog::pageSetupDialog(QWidget*, const QString&, int& orientation, double[4]) {
    ++pageSetupDialogs;
    if (answers.empty()) return false;
    DialogAnswer a = answers.front();
    answers.pop_front();
    if (!a.confirm) return false;
    if (a.orientation >= 0) orientation = a.orientation;
    return true;
}

}  // namespace platform
