#include "platform/doubles/ScriptedUi.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <algorithm>
#include <cmath>

namespace platform {

ScriptedUi::ScriptedUi() : clock(QDate(2026, 12, 13), QTime(21, 5, 7)) {}

ScriptedUi::~ScriptedUi() {
    if (&ui() == this) setUi(nullptr);
}

int ScriptedUi::msgBox(const QString& text, int style, const QString& title) {
    boxes.push_back({text, style, title});
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    switch (style & 0x0F) {
        case vbOKCancel:
            return vbOK;
        case vbAbortRetryIgnore:
            return vbAbort;
        case vbYesNoCancel:
        case vbYesNo:
            return vbYes;
        case vbRetryCancel:
            return vbRetry;
        default:
            return vbOK;
    }
}

void ScriptedUi::doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void ScriptedUi::sleepMs(int ms) {
    sleptMs += ms;
    moveClock(ms);
}

void ScriptedUi::after(int ms, std::function<void()> fn) {
    m_later.push_back({monotonic + ms, std::move(fn)});
}

void ScriptedUi::moveClock(int ms) {
    clock = clock.addMSecs(ms);
    monotonic += ms;
    if (onClock) onClock(monotonic);
    // What is due runs in the order it was asked for; it may ask for more.
    std::vector<Later> due;
    for (auto it = m_later.begin(); it != m_later.end();) {
        if (it->at <= monotonic) {
            due.push_back(std::move(*it));
            it = m_later.erase(it);
        } else {
            ++it;
        }
    }
    for (Later& l : due) l.fn();
}

bool ScriptedUi::runEventsFor(int ms, const std::function<bool()>& done) {
    if (!linkQuiet) {
        if (realTimeScale <= 0) {
            const bool ok = runEventsReal(0, done);
            moveClock(ms);
            return ok;
        }
        // Real waits: the clock moves as far as the wait really went (scaled back), so a time
        // the program measures on it is the time the events took.
        QElapsedTimer real;
        real.start();
        const bool ok = runEventsReal(static_cast<int>(ms * realTimeScale), done);
        moveClock(static_cast<int>(std::min<qint64>(ms, std::llround(real.elapsed() / realTimeScale))));
        return ok;
    }
    // The step ends when done() holds, or when the link has been found quiet after three passes
    // of the events in a row (a socket's signal may start a write of this side that the next
    // pass sends). Each pass waits up to a real millisecond for events (a pass that does not wait
    // may leave a socket's arrival undispatched), a few while something is on its way. A link
    // that never settles gives up after a minute, so a fault cannot hang the run.
    constexpr int kQuietPasses = 3;
    constexpr qint64 kGiveUpMs = 60000;
    QElapsedTimer real;
    real.start();
    for (int calm = 0; calm < kQuietPasses && real.elapsed() < kGiveUpMs;) {
        runEventsReal(1, done);
        if (done && done()) break;
        if (linkQuiet()) {
            ++calm;
        } else {
            calm = 0;
            runEventsReal(5, done);
        }
    }
    const bool ok = done && done();
    moveClock(ms);
    return ok;
}

}  // namespace platform
