// fmKWEN: the live-monitoring page's timers: the start delay, the pass timer and the clock.
#include "console/fmKWEN.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"

void fmKWEN::TimerStart_Timer() {
    ++fvStartTicks;
    if (fvStartTicks < 10) return;
    fvStartTicks = 0;
    Timer2->start();
    TimerStart->stop();
    elaMsg->setCaption(QString());
}

void fmKWEN::Timer2_Timer() {
    ++fvPassTicks;
    if (fvPassTicks < 2) return;
    GetDataFromStore();
    Timer2->stop();
    fvPassTicks = 0;
}

void fmKWEN::Timer3_Timer() {
    elaTime->setCaption(platform::ui().now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

// The pass over the five watched stores comes with the live monitoring itself.
void fmKWEN::GetDataFromStore() {}
