#pragma once
// The program's actions. An action is what one event the event loop hands out runs: a user's
// click or key, a timer's tick, a socket's news, from the start of its handler to its return,
// with every event that a wait, a message box or a modal form inside the handler lets run (they
// run inside it, as the system's event handlers run inside one another through its waits). The
// next event the loop hands out is the next action. A user's own press of a key or a mouse
// button is always an action of its own, also one that a wait or a modal form inside another
// action lets run (a click in a box the action shows); when it returns, the action it ran inside
// goes on.
//
// Work that must not repeat a slow failure within one action (an open of the local database, or a
// statement on it, that waits for another program's lock) keeps the action it failed in and tries
// again in a later one (FailedInThisAction).
#include <QApplication>
#include <QtGlobal>

namespace platform {

// The action running now; 0 outside any (before the event loop runs, or a call a test makes
// itself). Actions are numbered from 1 on in the order they begin, so an action that began inside
// the one running now has a higher number than it.
quint64 CurrentAction();

// True when work that failed in action failedIn (CurrentAction() as it failed) is not to be tried
// again now: an action runs, and the failure came in it or in an action that began inside it (a
// box or a modal form it shows). In a later action, and outside any, false.
bool FailedInThisAction(quint64 failedIn);

// Runs its scope as one action: a new one unless an action runs already and own is false, in
// which case the scope belongs to that one. With own, the scope is an action of its own even
// inside another; at its end that other is the one running again.
class ActionScope {
  public:
    explicit ActionScope(bool own = false);
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;

  private:
    quint64 m_outer;
};

// True for a user's own press or release of a key or a mouse button, as the window system
// delivers it.
bool IsUsersAct(const QEvent* event);

// The program's application: every event it delivers is handled inside an action.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
