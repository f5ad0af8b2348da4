/*
 * Opens the session bus connection on a pool thread without waiting.
 */
#include "platform/SessionBus.h"

#include <QDBusConnection>
#include <QThreadPool>

namespace platform {

void AskSessionBusAhead() {
    QThreadPool::globalInstance()->start([] { QDBusConnection::sessionBus(); });
}

}  // namespace platform
