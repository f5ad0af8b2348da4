#pragma once
// The administration's tests on the main form: the folder, the form with the administration
// attached, and what every such test class holds.
#include "AdminFixture.h"
#include "console/fmKWEN.h"

namespace admintest {

// A program folder with the settings, the simulated stores and the main form.
struct Console {
    std::unique_ptr<testsupport::ProgramFolder> pf;
    platform::ScriptedUi* ui = nullptr;
    std::unique_ptr<fmKWEN> f;
    admin::StoreAdmin admin;

    // The folder (AdminFolder), then the form with the administration attached.
    void start(const storesim::StoreSimulator& sim, const QString& key, const QString& commonPwdScrambled,
               const QList<QStringList>& stores) {
        pf = AdminFolder(sim, key, commonPwdScrambled, stores);
        ui = &pf->ui;
        f = std::make_unique<fmKWEN>();
        admin.Attach(*f);
        // The live page's timers are driven by nobody here.
        for (QTimer* t : {f->TimerStart, f->Timer2, f->Timer3}) t->setInterval(3600 * 1000);
        f->resize(1400, 800);
        f->show();
        basSOCKET::giTimeout = 1;
    }
    void stop() {
        f.reset();
        pf.reset();
    }
    QByteArray logAndErr() const { return pf->readFile("HX60KW.LOG") + pf->readFile("HX60KW.ERR"); }
    // The ERR file's records that name the store at address (its name, the address and the port).
    QStringList recordsOf(const QString& name, const QString& address, int port) const {
        const QString named = QString("%1 %2:%3：").arg(name, address).arg(port);
        QStringList out;
        for (const QString& r : pf->errText().split("**記錄時間", Qt::SkipEmptyParts))
            if (r.contains(named)) out << r;
        return out;
    }
    QStringList boxTexts() const { return BoxTexts(*ui); }
};

// What every test class of the administration holds: its stores, the console and the dialogs'
// script.
struct Ground {
    Stores m_stores;
    storesim::StoreSimulator& m_sim = m_stores.sim;
    Console c;
    DialogScript m_script;
    DialogScript* ds = &m_script;
};

}  // namespace admintest
