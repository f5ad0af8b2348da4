#pragma once
// A program folder of its own for a test: a temporary folder holding the settings file, the LOG
// and ERR files, the scripted Ui installed, and the application base's settings read from it.
#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include "base/basADODB.h"
#include "base/basBase.h"
#include "platform/AnsiCodec.h"
#include "platform/SettingsStore.h"
#include "platform/doubles/ScriptedUi.h"
#include "support/LocalDb.h"

namespace testsupport {

struct ProgramFolder {
    QTemporaryDir dir;
    platform::ScriptedUi ui;

    ProgramFolder() {
        platform::setUi(&ui);
        platform::SettingsStore::setRoot(dir.filePath("settings"));
    }
    ~ProgramFolder() { platform::SettingsStore::setRoot(QString()); }

    QString path(const QString& name) const { return dir.filePath(name); }
    void writeFile(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    QByteArray readFile(const QString& name) const {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The records of the ERR file, decoded.
    QString errText() const { return platform::AnsiCodec::decode(readFile("HX60KW.ERR")); }
    // Writes HX60KW.INI (CP950 bytes as given), runs the start-up's settings step on it and opens
    // the local database as the start-up does once its window is shown (in the ODBC run it is
    // then reached through ODBC).
    void init(const QByteArray& ini = QByteArray()) {
        if (!ini.isNull()) writeFile("HX60KW.INI", ini);
        basBase::InitGlobal("HX60KW.INI", dir.path());
        basADODB::OpenLocalDB();
        ReopenThroughOdbc(dir.path());
    }
    // For a console against the store simulator: the settings file with a scrambler key, the
    // simulator's port and a one-second request wait, then the settings step; and the store list
    // ip.txt, one store per name with its address and password.
    void initStores(quint16 port, const QStringList& names, const QStringList& addresses,
                    const QStringList& passwords) {
        const QString ini = path("HX60KW.INI");
        basBase::WriteINI(ini, "PARAM", "ScrambleKey", "k3Y#9z");
        basBase::WriteINI(ini, "PARAM", "PORTNO", QString::number(port));
        basBase::WriteINI(ini, "PARAM", "ConnectTimeOut", "1");
        init();
        QString ip = "店名,IP,密碼,a,b,c\r\n";
        for (qsizetype i = 0; i < names.size(); ++i)
            ip += QString("%1,%2,%3,,,\r\n").arg(names[i], addresses.value(i), passwords.value(i));
        writeFile("ip.txt", platform::AnsiCodec::encode(ip));
    }
};

}  // namespace testsupport
