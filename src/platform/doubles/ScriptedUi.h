#pragma once
// The scripted Ui of the tests, the store simulator and the benchmarks: message boxes answer from
// a queue (else with their first button) and every call is recorded; the clock is a value the
// test sets and the waits move on, so no test blocks on a modal box or sleeps for real.
// Never linked into the console.
#include <QDateTime>
#include <QString>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Ui.h"

namespace platform {

class ScriptedUi : public Ui {
  public:
    struct Box {
        QString text;
        int style;
        QString title;
    };
    ScriptedUi();
    ~ScriptedUi() override;  // puts the Qt Ui back when it was the installed one

    // Answers given to message boxes in order; when empty the box answers with its first button.
    std::deque<int> answers;
    std::vector<Box> boxes;
    int beeps = 0;
    int sleptMs = 0;
    bool waitCursor = false;
    int quitCode = -1;
    QDateTime clock;
    // The monotonic clock's reading (monotonicMs): the steps and sleeps move it on with clock, and
    // setting clock (a user's or the time service's step of the wall clock) leaves it as it is.
    qint64 monotonic = 0;
    // Real milliseconds run per requested millisecond in runEventsFor (0: events run once, and the
    // clock moves the whole step). With real waits the clock moves by the time the step really
    // took, scaled back, up to the step.
    double realTimeScale = 0.0;
    // Set by the tests whose waits face the store simulator (StoreSimulator::followClock): true
    // while nothing is on its way between the console and the simulator. A step of runEventsFor
    // then runs events until its done() holds or the link stays quiet, however long that takes
    // for real, and only then moves the clock on; realTimeScale is not used. A wait's outcome
    // depends on its steps alone, never on how fast or how busy the machine is.
    std::function<bool()> linkQuiet;
    // Told the monotonic clock's new reading each time a step or a sleep has moved the clock on.
    std::function<void(qint64 monotonicMs)> onClock;
    // Runs fn inside a later step or sleep, once the steps and sleeps have moved the clock ms on
    // from now (measured on the monotonic clock: a step of the wall clock does not bring it on).
    void after(int ms, std::function<void()> fn);

    int msgBox(const QString& text, int style, const QString& title) override;
    void beep() override { ++beeps; }
    void setWaitCursor(bool on) override { waitCursor = on; }
    void doEvents() override;
    void sleepMs(int ms) override;
    bool runEventsFor(int ms, const std::function<bool()>& done) override;
    QDateTime now() override { return clock; }
    qint64 monotonicMs() override { return monotonic; }
    void quit(int code) override { quitCode = code; }

  private:
    void moveClock(int ms);
    struct Later {
        qint64 at;  // on the monotonic clock
        std::function<void()> fn;
    };
    std::vector<Later> m_later;
};

}  // namespace platform
