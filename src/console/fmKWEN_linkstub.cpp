// TEMPORARY: trivial bodies of the store link's procedures and globals until the link lands.
// Delete this file (and the stand-in basSOCKET.h) when fmKWEN_link.cpp is merged.
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"

namespace basSOCKET {
QString gvETX;
bool gbReplyDone = false;
int giTimeout = 0;
QString gsRecvBuf;
QString gsReplyBody;
QString gsReplyStatus;
long glReplyNo = 0;
QString gsReplyCmd;
}  // namespace basSOCKET

void fmKWEN::cmdConnect_Click() {
    const int r = fgIP->Row();
    if (r < 1) return;
    fvHostIP = fgIP->TextMatrix(r, 1);
    fvStoreName = fgIP->TextMatrix(r, 0);
    ShowLinkState(LinkState::Login);
}
void fmKWEN::cmdCancel_Click() {}
void fmKWEN::Winsock1_Connect() {}
void fmKWEN::Winsock1_DataArrival(qint64) {}
void fmKWEN::Winsock1_Error(int, const QString&) {}
bool fmKWEN::ConnectTCP(const QString&, const QString&) { return false; }
QVariant fmKWEN::ProcessMsg(const QString&, int) { return false; }
bool fmKWEN::DataDisp(const QString&, platform::Grid*) { return false; }
