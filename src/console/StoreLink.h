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
    // The store whose figures the one-store pages show, as a failure of the link names it (its
    // name and address): the store of the last page load. Null: none.
    const QString* store = nullptr;

    QString apid() const { return programId ? programId->toString() : QString(); }
    QString storeName() const { return store ? *store : QString(); }
    // Shows text in the status panel (with its gauge and beeps); gvMsg holds it too.
    void show(const QString& text) const;
};

}  // namespace console
