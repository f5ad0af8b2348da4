#include "console/basSOCKET.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "console/NumText.h"
#include "platform/AnsiCodec.h"
#include "platform/ErrInfo.h"
#include "platform/Grid.h"
#include "platform/StoreSocket.h"
#include "platform/Ui.h"

namespace basSOCKET {

QString gvETX = QString(QChar(3));
bool gbReplyDone = false;
int giTimeout = 60;
QString gsRecvBuf;
QString gsReplyBody;
QString gsReplyStatus;
qint32 glReplyNo = 0;
QString gsReplyCmd;

namespace {

bool g_pending = false;
QString g_pendingCmd;  // the command word of the pending request
quint64 g_serial = 0;
int g_stepMs = 100;
std::function<void(platform::StoreSocket*)> g_closer;

bool g_held = false;
QString g_holder;
int g_acting = 0;

// Rounds half to even, as the system's whole-number conversions do, and clamps to 32 bits.
qint32 roundToInt32(double v) {
    const double r = std::nearbyint(v);
    if (r > std::numeric_limits<qint32>::max()) return std::numeric_limits<qint32>::max();
    if (r < std::numeric_limits<qint32>::min()) return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(r);
}

bool connected(platform::StoreSocket* sock) {
    return sock && sock->State() == platform::StoreSocket::sckConnected;
}

}  // namespace

// ---- frames

QByteArray RequestFrame(const QString& prefix, const QString& cmd, const QString& code, const QString& data) {
    QByteArray frame = platform::AnsiCodec::encode(prefix + cmd + code + data);
    frame.append(kETX);
    return frame;
}

TcpReply ParseReply(const QString& frame) {
    TcpReply r;
    r.head = frame.mid(0, 4);
    r.cmd = frame.mid(4, 6);
    r.status = frame.mid(10, 2);
    r.no = roundToInt32(console::Val(frame.mid(12, 6)));
    r.body = frame.size() > 18 ? frame.mid(18) : QString();
    return r;
}

bool ReplyAssembler::feed(const QByteArray& bytes, std::vector<QByteArray>& frames) {
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf(kETX, from);
        if (end < 0) break;
        if (m_partial.isEmpty()) {
            frames.push_back(bytes.mid(from, end - from));
        } else {
            m_partial.append(bytes.constData() + from, end - from);
            frames.push_back(std::move(m_partial));
            m_partial = QByteArray();
        }
        from = end + 1;
    }
    if (from < bytes.size()) {
        if (m_partial.size() + (bytes.size() - from) > m_limit) {
            m_partial.clear();
            m_partial.squeeze();
            return false;
        }
        m_partial.append(bytes.constData() + from, bytes.size() - from);
    }
    return true;
}

ReplyAssembler& Assembler() {
    static ReplyAssembler a;
    return a;
}

void ResetLink() {
    Assembler().reset();
    g_pending = false;
    g_pendingCmd.clear();
}

// ---- requests pending and replies taken

bool RequestPending() {
    return g_pending;
}
void SetRequestPending(bool on, const QString& cmd) {
    g_pending = on;
    g_pendingCmd = on ? cmd : QString();
}
QString PendingCommand() {
    return g_pending ? g_pendingCmd : QString();
}
quint64 ReplySerial() {
    return g_serial;
}

bool StrayLoginAnswer(const TcpReply& r) {
    const QLatin1String login("TCPCNT");
    return g_pending && r.cmd.compare(login, Qt::CaseInsensitive) == 0 &&
           g_pendingCmd.compare(login, Qt::CaseInsensitive) != 0;
}

bool TakeReply(const TcpReply& r) {
    if (!g_pending || StrayLoginAnswer(r)) return false;
    g_pending = false;
    g_pendingCmd.clear();
    gsReplyBody = r.body;
    gsReplyStatus = r.status;
    glReplyNo = r.no;
    gsReplyCmd = r.cmd;
    gbReplyDone = true;
    ++g_serial;
    return true;
}

bool IsCloseNotice(const QString& cmd) {
    return cmd.compare(QLatin1String("TCPCLS"), Qt::CaseInsensitive) == 0;
}

// ---- login answer and dialect

LoginAnswer ParseLoginAnswer(const QString& payload) {
    LoginAnswer a;
    a.dbType = payload.left(3);
    const qsizetype u = payload.indexOf('_');
    if (u >= 0) a.dbTypeExt = payload.mid(u + 1);
    return a;
}

void SetDialect(const QString& dbType) {
    if (dbType == QLatin1String("JET")) {
        basBase::gsNowFunc = QStringLiteral("now()");
        basBase::gsDateQuote = QStringLiteral("#");
    } else {
        basBase::gsNowFunc = QStringLiteral("getDate()");
        basBase::gsDateQuote = QStringLiteral("'");
    }
    basADODB::gsLikeChar = QStringLiteral("%");
}

void RefreshLinkPWD(QVariant& linkPwd) {
    const QString stored =
        basBase::ReadINI(basBase::gsIniFile, QStringLiteral("PARAM"), QStringLiteral("TCP_VNC_PWD"));
    basBase::gvTmp = stored;
    if (stored.isEmpty() || !basBase::ScrambleKeyReady()) return;
    if (std::optional<QString> clear = basBase::Encrypt(stored, basBase::gsScrambleKey)) linkPwd = *clear;
}

// ---- waits

int StepMs() {
    return g_stepMs;
}
void SetStepMs(int ms) {
    g_stepMs = ms > 0 ? ms : 100;
}

int TimeoutFromIni(const QString& text) {
    const double v = std::nearbyint(console::Val(text.trimmed()));
    if (v < 1 || v > 3276) return 60;
    return static_cast<int>(v);
}

int ReplyStepLimit() {
    return (giTimeout >= 1 && giTimeout <= 3276 ? giTimeout : 60) * 10;
}

int LoginStepLimit(const QString& trySec) {
    double seconds = console::Val(trySec);
    if (seconds == 0 || !std::isfinite(seconds)) seconds = 7;  // 0 or no number: 7 s
    // Whole steps of 0.1 second; a partial step counts as one. A negative number ends the wait
    // after its first step.
    return static_cast<int>(std::clamp(std::ceil(seconds * 10.0 - 1e-9), 1.0, 32767.0));
}

bool LinkOpen(platform::StoreSocket* sock) {
    if (!sock) return false;
    const int s = sock->State();
    return s == platform::StoreSocket::sckConnecting || s == platform::StoreSocket::sckConnected;
}

bool WaitLoginSteps(platform::StoreSocket* sock, int limit, int* used) {
    const quint64 start = g_serial;
    auto answered = [&] { return g_serial != start || !gsReplyStatus.isEmpty(); };
    auto done = [&] { return answered() || !LinkOpen(sock); };
    int n = 0;
    for (; !done() && n < limit; ++n) platform::ui().runEventsFor(g_stepMs, done);
    if (used) *used = n;
    return answered();
}

bool WaitReply(platform::StoreSocket* sock, int limit) {
    if (limit < 0) limit = ReplyStepLimit();
    auto done = [&] { return gbReplyDone || !connected(sock); };
    platform::ui().doEvents();
    for (int n = 0; !done() && n < limit; ++n) platform::ui().runEventsFor(g_stepMs, done);
    if (gbReplyDone) return true;
    SetRequestPending(false);
    if (connected(sock)) {
        basBase::WriteLog(QStringLiteral("TCP reply timed out; link closed"));
        CloseLink(sock);
    }
    return false;
}

bool SendRequest(platform::StoreSocket* sock, const QString& prefix, const QString& cmd, const QString& code,
                 const QString& data) {
    if (!connected(sock)) {
        if (g_held) return false;
        throw RunError(
            40006,
            QStringLiteral("Wrong protocol or connection state for the requested transaction or request"));
    }
    SetRequestPending(true, cmd);
    if (!sock->SendData(RequestFrame(prefix, cmd, code, data))) {
        SetRequestPending(false);
        if (g_held) return false;
        throw RunError(
            40006,
            QStringLiteral("Wrong protocol or connection state for the requested transaction or request"));
    }
    return true;
}

void SetLinkCloser(std::function<void()> closer) {
    if (closer)
        g_closer = [closer](platform::StoreSocket*) { closer(); };
    else
        g_closer = nullptr;
}

void CloseLink(platform::StoreSocket* sock) {
    if (g_closer)
        g_closer(sock);
    else if (sock)
        sock->Close();
    ResetLink();
}

// ---- the request procedures

bool LoadSelectResult(const QString& payload, platform::Grid* grid, bool withHeader) {
    grid->setRows(grid->FixedRows());
    if (payload.isEmpty()) return false;
    const QStringList records = payload.split(';');
    grid->setCols(static_cast<int>(records.front().split('\t').size()));
    const bool redraw = grid->Redraw();
    grid->setRedraw(false);
    const qsizetype last = records.size() - 1;
    for (qsizetype i = withHeader ? 0 : 1; i <= last; ++i) {
        const QString& rec = records[i];
        if (rec.startsWith(QLatin1String("DBType_"))) continue;
        if (i == last && rec.startsWith(QLatin1String("RECORD_"))) continue;
        grid->AddItem(rec);
    }
    grid->setRedraw(redraw);
    return true;
}

bool SelectData(const QString& prefix, const QString& sql, platform::Grid* grid, platform::StoreSocket* sock,
                bool& withHeader, const QString& code) {
    return basBase::GuardValue(QStringLiteral("basSOCKET_SelectData"), false, [&] {
        if (!grid) throw RunError(91, QStringLiteral("Object variable or With block variable not set"));
        // The grid loses its data rows first, so a request left unanswered never leaves the
        // previous store's rows looking current.
        grid->setRows(grid->FixedRows());
        gsReplyBody.clear();
        gsReplyStatus.clear();
        gbReplyDone = false;
        if (!SendRequest(sock, prefix, QStringLiteral("SELECT"), code, sql)) return false;
        if (!WaitReply(sock)) return false;
        gbReplyDone = false;
        if (gsReplyBody.isEmpty() || gsReplyStatus != QLatin1String("00")) return false;
        return LoadSelectResult(gsReplyBody, grid, withHeader);
    });
}

bool SEND_TCPCMD(const QString& prefix, const QString& command, const QString& param, QString& reply,
                 platform::StoreSocket* sock) {
    return basBase::GuardValue(QStringLiteral("basSOCKET_SEND_TCPCMD"), false, [&] {
        gsReplyBody.clear();
        gbReplyDone = false;
        if (!SendRequest(sock, prefix, command, QStringLiteral("00"), param)) return false;
        if (!WaitReply(sock)) return false;
        gbReplyDone = false;
        if (gsReplyStatus != QLatin1String("00")) return false;
        reply = gsReplyBody;
        return true;
    });
}

bool UpdateData(const QString& prefix, const QString& sql, platform::Grid* /*grid*/,
                platform::StoreSocket* sock, const QString& code) {
    return basBase::GuardValue(QStringLiteral("basSOCKET_UpdateData"), false, [&] {
        gbReplyDone = false;
        gsReplyStatus.clear();
        if (!SendRequest(sock, prefix, QStringLiteral("SERVER"), code, sql)) return false;
        if (!WaitReply(sock)) return false;
        return gsReplyStatus == QLatin1String("00");
    });
}

// ---- one holder of the link at a time

LinkHold::LinkHold(const QString& who) {
    if (g_held) return;
    g_held = true;
    g_holder = who;
    m_held = true;
}

LinkHold::~LinkHold() {
    release();
}

void LinkHold::release() {
    if (!m_held) return;
    m_held = false;
    g_held = false;
    g_holder.clear();
}

void LinkHold::act(const std::function<void()>& f) {
    if (!m_held) {
        f();
        return;
    }
    // The count goes down again however f ends.
    struct Acting {
        Acting() { ++g_acting; }
        ~Acting() { --g_acting; }
    } acting;
    f();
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

bool RefuseUserStart() {
    if (!g_held || g_acting > 0) return false;
    basBase::gvMsg = LinkBusyText();
    return true;
}

}  // namespace basSOCKET
