#include "platform/doubles/ScriptedUi.h"

#include <QCoreApplication>
#include <QEventLoop>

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
    clock = clock.addMSecs(ms);
}

bool ScriptedUi::runEventsFor(int ms, const std::function<bool()>& done) {
    bool ok = runEventsReal(static_cast<int>(ms * realTimeScale), done);
    clock = clock.addMSecs(ms);
    return ok;
}

}  // namespace platform
