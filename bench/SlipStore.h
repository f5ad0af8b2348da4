#pragma once
// The store of the slip and check benchmarks: an SQLite store database in a temporary folder,
// filled once by the benchmark and then opened as the program opens it (every draw of a number
// written through); the settings store in the same folder; listed test printers, the first the
// default; the slip footer set.
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "base/basADODB.h"
#include "base/fdHX6.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "support/OrderFixture.h"

struct SlipStore {
    QTemporaryDir dir;
    platform::ListPrinterCatalog catalog;

    // fill puts the rows in and sets what else the documents read (settings, switches).
    SlipStore(std::vector<platform::ListPrinterCatalog::Printer> printers,
              const std::function<void(testsupport::OrderFixture&)>& fill) {
        platform::SettingsStore::setRoot(dir.filePath("settings"));
        catalog.printers = std::move(printers);
        catalog.defaultName = catalog.printers.front().name;
        platform::setPrinterCatalog(&catalog);
        fdHX6::settings().gsSlipFooter = "謝謝光臨";
        {
            testsupport::OrderFixture db(dir.path());
            fill(db);
        }
        basADODB::OpenLocalDB(QString(), QString(), dir.path());
    }
    ~SlipStore() {
        basADODB::CloseLocalDB();
        platform::setPrinterCatalog(nullptr);
    }
    SlipStore(const SlipStore&) = delete;
    SlipStore& operator=(const SlipStore&) = delete;
};
