#include "platform/Actions.h"

namespace platform {
namespace {
// Each thread counts its own: the actions that matter are the user-interface thread's.
thread_local quint64 t_action = 0;  // the last action begun
thread_local int t_depth = 0;       // scopes open: 0 outside any action
}  // namespace

quint64 CurrentAction() {
    return t_depth > 0 ? t_action : 0;
}

ActionScope::ActionScope() {
    if (t_depth++ == 0) ++t_action;
}

ActionScope::~ActionScope() {
    --t_depth;
}

bool Application::notify(QObject* receiver, QEvent* event) {
    const ActionScope action;
    return QApplication::notify(receiver, event);
}

}  // namespace platform
