/*
 * Runs a test's own store link through login. The constructor wires the socket's signals so that
 * connecting sends the TCPCNT request with the program id and password, and arriving data is split
 * into frames for TakeFrame. login resets the reply state, connects and waits for the login steps.
 * A login answer sets the dialect and dbTypeExt and marks the link logged in. The closer and
 * status callbacks set up here are cleared again in the destructor.
 */
#include "support/TestLink.h"

#include <vector>

#include "console/basSOCKET.h"
#include "platform/StatusPanel.h"
#include "platform/StoreSocket.h"

using namespace basSOCKET;

namespace testsupport {

TestLink::TestLink(platform::StatusPanel* panel) : socket(new platform::StoreSocket(this)), m_panel(panel) {
    connect(socket, &platform::StoreSocket::ConnectEvent, this, [this] {
        ResetLink();
        gsReplyCmd = QStringLiteral("TCPCNT");
        if (const auto frame =
                RequestFrame(programId.toString(), gsReplyCmd, QStringLiteral("00"), m_password)) {
            SetRequestPending(true, gsReplyCmd);
            socket->SendData(*frame);
        }
    });
    connect(socket, &platform::StoreSocket::DataArrival, this, [this] { arrival(); });
    connect(socket, &platform::StoreSocket::CloseEvent, this, [this] { close(); });
    // Socket errors close the link only while not logged in.
    connect(socket, &platform::StoreSocket::Error, this, [this] {
        if (!m_loggedIn) close();
    });
    SetLinkCloser([this] { close(); });
    SetLinkStatus([this](const QString& text) {
        if (m_panel) m_panel->setCaption(text);
    });
}

TestLink::~TestLink() {
    SetLinkCloser({});
    SetLinkStatus({});
    ResetLink();
}

bool TestLink::login(const QString& host, quint16 port, const QString& password, int limit) {
    close();
    m_password = password;
    gsReplyStatus.clear();
    gsReplyBody.clear();
    socket->RemoteHost = host;
    socket->RemotePort = port;
    ResetLink();
    socket->Connect();
    const bool answered = WaitLoginSteps(socket, limit);
    // An unanswered login leaves an open socket behind, so it is closed here.
    if (!m_loggedIn && !answered && LinkOpen(socket)) close();
    if (!answered) SetRequestPending(false);
    return m_loggedIn;
}

void TestLink::close() {
    m_loggedIn = false;
    ResetLink();
    if (socket->State() != platform::StoreSocket::sckClosed) socket->Close();
}

bool TestLink::loggedIn() const {
    return m_loggedIn && LinkOpen(socket);
}

void TestLink::arrival() {
    std::vector<QByteArray> frames;
    // A failed feed closes the link, yet any frames already gathered still go through TakeFrame.
    if (!Assembler().feed(socket->GetData(), frames)) CloseLink(socket);
    for (const QByteArray& frame : frames) {
        if (TakeFrame(socket, m_panel, frame, false, QStringLiteral("TestLink")) != FrameTaken::Login)
            continue;
        const LoginAnswer a = ParseLoginAnswer(gsReplyBody);
        SetDialect(a.dbType);
        dbTypeExt = a.dbTypeExt;
        m_loggedIn = true;
    }
}

}  // namespace testsupport
