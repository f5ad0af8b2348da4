/*
 * Sets up console tests against the store simulator: a program folder listing its stores, a shown
 * form whose timers stay idle, an end-of-test check for writes, and a scoped raise of the request
 * wait.
 */
#include "support/SimConsole.h"

#include <QTest>
#include <QTimer>

#include "console/basSOCKET.h"
#include "console/fmKWEN.h"

namespace testsupport {

std::unique_ptr<ProgramFolder> SimProgramFolder(const storesim::StoreSimulator& sim, const QStringList& names,
                                                const std::function<QString(int store)>& passwordOf,
                                                platform::ScriptedUi* ui) {
    auto folder = std::make_unique<ProgramFolder>();
    // A given ui is installed for the whole program and its clock is followed; otherwise the
    // folder's own ui is followed.
    if (ui) platform::setUi(ui);
    sim.followClock(ui ? *ui : folder->ui);
    basSOCKET::SetStepMs(20);
    QStringList addresses, passwords;
    // Store i is paired with passwordOf(i), in the simulator's order, so the caller's names must
    // follow that order too.
    for (int i = 0; i < sim.storeCount(); ++i) {
        addresses << sim.address(i);
        passwords << passwordOf(i);
    }
    folder->initStores(sim.port(), names, addresses, passwords);
    return folder;
}

void ShowWithTimersParked(fmKWEN& form, const QSize& size) {
    // An hour-long interval keeps the timers from firing during a test.
    for (QTimer* t : {form.TimerStart, form.Timer2, form.Timer3}) t->setInterval(3600 * 1000);
    form.resize(size);
    form.show();
}

void VerifyNothingWritten(const storesim::StoreSimulator& sim) {
    for (int i = 0; i < sim.storeCount(); ++i)
        for (const QByteArray& fr : sim.received(i)) QVERIFY(!fr.startsWith("HX60SERVER"));
    QVERIFY(!basSOCKET::LinkBusy());
}

// The previous wait is kept and restored by the destructor, so nested objects unwind in reverse
// order.
LongerRequestWait::LongerRequestWait(int steps) : m_kept(basSOCKET::giTimeout) {
    basSOCKET::giTimeout = steps;
}

LongerRequestWait::~LongerRequestWait() {
    basSOCKET::giTimeout = m_kept;
}

}  // namespace testsupport
