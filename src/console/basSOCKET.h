#pragma once
// STAND-IN until module basSOCKET of the store link lands: only the link globals that the main
// form's set-up gives their start values and the page switch reads. Replace at merge.
#include <QString>

namespace basSOCKET {
extern QString gvETX;
extern bool gbReplyDone;
extern int giTimeout;
extern QString gsRecvBuf;
extern QString gsReplyBody;
extern QString gsReplyStatus;
extern long glReplyNo;
extern QString gsReplyCmd;
}  // namespace basSOCKET
