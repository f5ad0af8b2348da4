#include "platform/Actions.h"

#include <QEvent>

namespace platform {
namespace {
// Each thread counts its own: the actions that matter are the user-interface thread's.
thread_local quint64 t_last = 0;     // the last action begun
thread_local quint64 t_current = 0;  // the action running now: 0 outside any
}  // namespace

quint64 CurrentAction() {
    return t_current;
}

bool FailedInThisAction(quint64 failedIn) {
    return t_current != 0 && failedIn >= t_current;
}

ActionScope::ActionScope(bool own) : m_outer(t_current) {
    if (t_current == 0 || own) t_current = ++t_last;
}

ActionScope::~ActionScope() {
    t_current = m_outer;
}

bool IsUsersAct(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // a key the program sends itself (a Tab that moves the focus) is part of the action
            // that sends it
            return event->spontaneous();
        default:
            return false;
    }
}

bool Application::notify(QObject* receiver, QEvent* event) {
    const ActionScope action(IsUsersAct(event));
    return QApplication::notify(receiver, event);
}

}  // namespace platform
