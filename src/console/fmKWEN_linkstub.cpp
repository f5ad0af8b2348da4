// TEMPORARY: trivial bodies of the store link's procedures and globals until the link lands.
// Delete this file (and the stand-in basSOCKET.h) when fmKWEN_link.cpp and basSOCKET.cpp are
// merged.
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/Ui.h"

namespace basSOCKET {
QString gvETX;
bool gbReplyDone = false;
int giTimeout = 0;
QString gsRecvBuf;
QString gsReplyBody;
QString gsReplyStatus;
qint32 glReplyNo = 0;
QString gsReplyCmd;

namespace {
bool g_held = false;
int g_acting = 0;
QString g_holder;
}  // namespace

void ResetLink() {}
// A second hold made while another is held leaves m_held false, so its release and destructor
// leave the first owner's state alone.
LinkHold::LinkHold(const QString& who) {
    if (g_held) return;
    g_held = m_held = true;
    g_holder = who;
}
LinkHold::~LinkHold() {
    release();
}
void LinkHold::release() {
    if (!m_held) return;
    m_held = g_held = false;
    g_holder.clear();
}
// While f runs, g_acting is above 0, so RefuseUserStart lets a start go ahead from inside the
// holder's own work.
void LinkHold::act(const std::function<void()>& f) {
    ++g_acting;
    f();
    --g_acting;
}
bool LinkBusy() {
    return g_held;
}
QString LinkHolderName() {
    return g_holder;
}
QString LinkBusyText() {
    return QStringLiteral("連線作業中，請稍候..");
}
// Refuses only when the link is held and no act() is running.
bool RefuseUserStart() {
    return g_held && g_acting == 0;
}
}  // namespace basSOCKET

void fmKWEN::InitLink() {}
void fmKWEN::Winsock1_Close() {
    cmdClose_Click();
}
// Waits at most limit rounds of up to 100 ms each, stopping once gsReplyStatus is set (limit 5
// gives at most 0.5 s); the result is shpGo's visibility, not the reply.
bool fmKWEN::WaitLogin(int limit) {
    for (int n = 0; n < limit && basSOCKET::gsReplyStatus.isEmpty(); ++n)
        platform::ui().runEventsFor(100, [] { return !basSOCKET::gsReplyStatus.isEmpty(); });
    return !shpGo->isHidden();
}
bool fmKWEN::ConnectAndWaitLogin(const QVariant&, int limit) {
    return WaitLogin(limit);
}
void fmKWEN::cmdConnect_Click() {
    if (basSOCKET::RefuseUserStart()) return;
    const int r = fgIP->Row();
    // Row 0 is the header, so a store must be chosen first.
    if (r < 1) return;
    fvHostIP = fgIP->TextMatrix(r, 1);
    fvStoreName = fgIP->TextMatrix(r, 0);
    ShowLinkState(LinkState::Login);
}
void fmKWEN::cmdCancel_Click() {}
void fmKWEN::Winsock1_Connect() {}
void fmKWEN::Winsock1_DataArrival(qint64) {}
void fmKWEN::Winsock1_Error(int, const QString&) {}
bool fmKWEN::ConnectTCP(const QString&, const QString&) {
    return false;
}
QVariant fmKWEN::ProcessMsg(const QString&, int) {
    return false;
}
bool fmKWEN::DataDisp(const QString&, platform::Grid*) {
    return false;
}
