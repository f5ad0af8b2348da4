#pragma once
// The store link as the pages and the administration use it: the socket, the program id that
// heads every request, and the status panel its lines go to. The main form hands it out.
#include <QString>
#include <QVariant>

namespace platform {
class StatusPanel;
class StoreSocket;
}  // namespace platform

namespace console {

struct StoreLink {
    platform::StoreSocket* socket = nullptr;
    // The form's program id, read at each request: the form's load sets it from the settings.
    const QVariant* programId = nullptr;
    platform::StatusPanel* panel = nullptr;

    QString apid() const { return programId ? programId->toString() : QString(); }
    // Shows text in the status panel (with its gauge and beeps); gvMsg holds it too.
    void show(const QString& text) const;
};

}  // namespace console
