#pragma once
// The ground of the benchmarks over a large generated store: settings, LOG and ERR in a folder of
// their own, the scripted Ui, a fixed list of printers (the first is the default) and a store
// written by tests/fixtures/make_store.py --sqlite with the given options, open as gCNT while the
// ground lives.
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/PrinterCatalog.h"
#include "platform/SettingsStore.h"
#include "platform/Ui.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedUi.h"

class GeneratedStore {
  public:
    GeneratedStore(const std::vector<platform::ListPrinterCatalog::Printer>& printers,
                   const QStringList& makeStoreOptions) {
        platform::SettingsStore::setRoot(m_dir.filePath("settings"));
        basBase::gsIniFile = m_dir.filePath("HX60KW.INI");
        basBase::gsLogFile = m_dir.filePath("HX60KW.LOG");
        basBase::gsErrFile = m_dir.filePath("HX60KW.ERR");
        platform::setUi(&m_ui);
        m_catalog.printers = printers;
        m_catalog.defaultName = printers.empty() ? QString() : printers.front().name;
        platform::setPrinterCatalog(&m_catalog);

        const QString db = m_dir.filePath("store.db");
        const int rc = QProcess::execute(
            "python3", QStringList{HX_FIXTURES_DIR "/make_store.py", "--sqlite", db} + makeStoreOptions);
        if (rc != 0 || !basADODB::OpenLocalDB(db, QString(), m_dir.path())) qFatal("no generated store");
    }
    ~GeneratedStore() {
        basADODB::CloseLocalDB();
        platform::setPrinterCatalog(nullptr);
        platform::SettingsStore::setRoot(QString());
    }
    GeneratedStore(const GeneratedStore&) = delete;
    GeneratedStore& operator=(const GeneratedStore&) = delete;

  private:
    QTemporaryDir m_dir;
    platform::ScriptedUi m_ui;
    platform::ListPrinterCatalog m_catalog;
};
