/*
 * Builds the test devices of a report test and points the platform's measurer, printer catalog and
 * save dialog at them. The object must therefore outlive the span between install() and
 * uninstall().
 */
#include "support/InvoiceReportTest.h"

namespace testsupport {

ReportDevices::ReportDevices(double lineHeight, std::vector<platform::ListPrinterCatalog::Printer> printers,
                             double advance)
    : measurer(advance, lineHeight) {
    catalog.printers = std::move(printers);
    // With an empty list, the catalog's default name is left as the catalog has it.
    if (!catalog.printers.empty()) catalog.defaultName = catalog.printers.front().name;
}

void ReportDevices::install() {
    platform::setDefaultMeasurer(&measurer);
    platform::setPrinterCatalog(&catalog);
    platform::setSaveDialog(&saveDialog);
}

void ReportDevices::uninstall() {
    platform::setSaveDialog(nullptr);
    platform::setPrinterCatalog(nullptr);
    platform::setDefaultMeasurer(nullptr);
}

}  // namespace testsupport
