#pragma once
// The ground of the console's tests against the store simulator (its stores added and started):
//   - SimProgramFolder: a program folder whose store list names the simulator's stores in order,
//     each logging in with the password passwordOf gives it; the Ui (the folder's own, or ui) put
//     in place, its clock followed by the simulator (StoreSimulator::followClock: each wait step
//     ends when the link is quiet, delays are on the clock); the link's step of 20 ms.
//   - ShowWithTimersParked: the main form's timers parked (the tests drive the ticks), the form
//     sized and shown.
//   - VerifyNothingWritten: after a test, no store received a frame that writes at it, and the
//     link is free.
//   - LongerRequestWait: the request wait raised while it lives; a large answer may outlast the
//     tests' short wait (ten steps) on a slow build (the sanitizers' on a busy machine).
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>

#include "support/BaseFixture.h"
#include "support/StoreSim.h"

class fmKWEN;

namespace testsupport {

std::unique_ptr<ProgramFolder> SimProgramFolder(const storesim::StoreSimulator& sim, const QStringList& names,
                                                const std::function<QString(int store)>& passwordOf,
                                                platform::ScriptedUi* ui = nullptr);
void ShowWithTimersParked(fmKWEN& form, const QSize& size);
void VerifyNothingWritten(const storesim::StoreSimulator& sim);

class LongerRequestWait {
  public:
    explicit LongerRequestWait(int steps = 30);
    ~LongerRequestWait();
    LongerRequestWait(const LongerRequestWait&) = delete;
    LongerRequestWait& operator=(const LongerRequestWait&) = delete;

  private:
    int m_kept;
};

}  // namespace testsupport
