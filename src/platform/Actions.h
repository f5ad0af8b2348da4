#pragma once
// The program's actions. An action is what one event the event loop hands out runs: a user's
// click or key, a timer's tick, a socket's news, from the start of its handler to its return,
// with every event that a wait, a message box or a modal form inside the handler lets run (they
// run inside it, as the system's event handlers run inside one another through its waits). The
// next event the loop hands out is the next action.
//
// Work that must not repeat a slow failure within one action (an open of the local database that
// waits for another program's lock) keeps the action it failed in and tries again in a later one.
#include <QApplication>
#include <QtGlobal>

namespace platform {

// The action running now, numbered from 1 on; 0 outside any (before the event loop runs, or a
// call a test makes itself).
quint64 CurrentAction();

// Runs its scope as one action: a new one unless an action runs already, in which case the scope
// belongs to that one.
class ActionScope {
  public:
    ActionScope();
    ~ActionScope();
    ActionScope(const ActionScope&) = delete;
    ActionScope& operator=(const ActionScope&) = delete;
};

// The program's application: every event it delivers is handled inside an action.
class Application : public QApplication {
  public:
    Application(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace platform
