#pragma once
// STAND-IN until module basSOCKET of the store link lands: the link globals that the main form's
// set-up gives their start values, and the one-holder rule as the page switch uses it. The
// declarations match the link's module; replace this file with it at merge.
#include <QString>
#include <functional>

namespace basSOCKET {
extern QString gvETX;
extern bool gbReplyDone;
extern int giTimeout;
extern QString gsRecvBuf;
extern QString gsReplyBody;
extern QString gsReplyStatus;
extern qint32 glReplyNo;
extern QString gsReplyCmd;

void ResetLink();

class LinkHold {
  public:
    explicit LinkHold(const QString& who);
    ~LinkHold();
    LinkHold(const LinkHold&) = delete;
    LinkHold& operator=(const LinkHold&) = delete;
    bool held() const { return m_held; }
    explicit operator bool() const { return m_held; }
    void release();
    void act(const std::function<void()>& f);

  private:
    bool m_held = false;
};
bool LinkBusy();
QString LinkHolderName();
QString LinkBusyText();
bool RefuseUserStart();
}  // namespace basSOCKET
