#pragma once
// The store of the port benchmarks: an SQLite store database in a temporary folder, filled once by
// the benchmark and then opened as the program opens it; the settings store in the same folder;
// the check's items grouped, the slip footer set and the business day fixed; port COM1 written to a
// plain file (the device of the port), with the scripted Ui so that the half-second pause after
// initialise is not slept.
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "base/basADODB.h"
#include "base/fdHX6.h"
#include "platform/PortSink.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/OrderFixture.h"

struct PortStore {
    QTemporaryDir dir;
    platform::ScriptedUi ui;
    QString device;

    explicit PortStore(const std::function<void(testsupport::OrderFixture&)>& fill) {
        platform::setUi(&ui);
        platform::SettingsStore::setRoot(dir.filePath("settings"));
        fdHX6::settings().gvGroupCheckItems = "Y";
        fdHX6::settings().gsSlipFooter = "謝謝光臨";
        fdHX6::settings().gsOPDate = "2026/12/13";
        {
            testsupport::OrderFixture db(dir.path());
            fill(db);
        }
        basADODB::OpenLocalDB(QString(), QString(), dir.path());
        device = dir.filePath("COM1.out");
        QFile(device).open(QIODevice::WriteOnly);
        platform::PortSink::setDevice("COM1", device);
    }
    ~PortStore() {
        basADODB::CloseLocalDB();
        platform::PortSink::clearDevices();
    }
    PortStore(const PortStore&) = delete;
    PortStore& operator=(const PortStore&) = delete;
};
