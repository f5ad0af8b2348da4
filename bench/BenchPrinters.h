#pragma once
// The printer list of the report benchmarks: one A4 printer, the default.
#include "platform/doubles/ListPrinterCatalog.h"

namespace bench {

inline platform::ListPrinterCatalog& a4Catalog() {
    static platform::ListPrinterCatalog c = [] {
        platform::ListPrinterCatalog l;
        l.printers = {{"A4", QSizeF(platform::kA4WidthTwips, platform::kA4HeightTwips)}};
        l.defaultName = "A4";
        return l;
    }();
    return c;
}

}  // namespace bench
