#pragma once
// The user-interface services of the runtime behind one interface: message boxes, the beep, the
// wait cursor, letting pending events run, the blocking sleep, the clock and ending the program.
// QtUi shows real boxes; the tests' scripted Ui (platform/doubles/ScriptedUi.h) answers from a
// queue and records every call, so no test blocks on a modal box or sleeps for real.
#include <QDateTime>
#include <QString>
#include <functional>

class QWidget;

namespace platform {

// Message-box style flags and answers, as the system's forms pass and test them.
enum MsgStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};
enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

class Ui {
  public:
    virtual ~Ui() = default;
    // A modal message box; returns the answer (MsgAnswer).
    virtual int msgBox(const QString& text, int style, const QString& title) = 0;
    virtual void beep() = 0;
    virtual void setWaitCursor(bool on) = 0;
    // Lets pending window, timer and socket events run once.
    virtual void doEvents() = 0;
    // Blocks the thread for ms milliseconds; no event runs meanwhile.
    virtual void sleepMs(int ms) = 0;
    // Runs events for up to ms milliseconds, returning early once done() is true; returns done().
    // The waits on the store link use it for each of their steps.
    virtual bool runEventsFor(int ms, const std::function<bool()>& done) = 0;
    // The wall clock: the date and time the program shows and stamps.
    virtual QDateTime now() = 0;
    // Milliseconds on a clock that only runs forward, at the pace of real time, from a start of
    // its own: what a duration is measured on. The wall clock may be set, or stepped by the time
    // service, between two readings.
    virtual qint64 monotonicMs() = 0;
    // Ends the program at once (the scripted Ui only records the code).
    virtual void quit(int code) = 0;
};

Ui& ui();
// Installs a Ui (tests install a ScriptedUi); nullptr goes back to the Qt one. Not owned.
void setUi(Ui* u);

// Runs events until done() is true or ms real milliseconds have passed (at least once; sleeps
// while nothing happens); returns done(). The Qt Ui's runEventsFor.
bool runEventsReal(int ms, const std::function<bool()>& done);

class QtUi : public Ui {
  public:
    int msgBox(const QString& text, int style, const QString& title) override;
    void beep() override;
    void setWaitCursor(bool on) override;
    void doEvents() override;
    void sleepMs(int ms) override;
    bool runEventsFor(int ms, const std::function<bool()>& done) override;
    QDateTime now() override;
    qint64 monotonicMs() override;
    void quit(int code) override;
};

}  // namespace platform
