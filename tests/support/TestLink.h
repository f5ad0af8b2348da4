#pragma once
// A store link of a test's own, for a page or the administration built without the main form:
// its socket, the program id "HX60" and the status panel of the page it serves. It logs in to a
// store as the console does (the login request on connect, each frame taken by the link's own
// TakeFrame) and, while it lives, is the link the request waits close and report to: a request
// that times out closes the socket, and what the link has to say goes to the panel.
#include <QObject>
#include <QString>
#include <QVariant>

#include "console/StoreLink.h"

namespace platform {
class StatusPanel;
class StoreSocket;
}  // namespace platform

namespace testsupport {

class TestLink : public QObject {
  public:
    explicit TestLink(platform::StatusPanel* panel);
    ~TestLink() override;

    console::StoreLink link() { return {socket, &programId, m_panel}; }
    // The panel the link's lines and the emptying at each answer go to.
    void setPanel(platform::StatusPanel* panel) { m_panel = panel; }
    // Connects to host at port and waits up to limit steps for the login with password; true
    // when the store accepted it.
    bool login(const QString& host, quint16 port, const QString& password, int limit = 70);
    // Closes the link (nothing pending survives it).
    void close();
    // Logged in, and the connection still up.
    bool loggedIn() const;

    platform::StoreSocket* socket;
    QVariant programId = QStringLiteral("HX60");
    QVariant dbTypeExt;  // the extension of the last login answer

  private:
    void arrival();
    platform::StatusPanel* m_panel;
    QString m_password;
    bool m_loggedIn = false;
};

}  // namespace testsupport
