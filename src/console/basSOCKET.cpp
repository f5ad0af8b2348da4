#include "console/basSOCKET.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QRegularExpression>

#include "base/Guard.h"
#include "base/NumText.h"
#include "base/UserText.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "console/StoreStatements.h"
#include "platform/AnsiCodec.h"
#include "platform/ErrInfo.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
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
std::function<void(const QString&)> g_status;
QString g_lost;                      // why the last request lost its link
long g_lostNumber = 0;               // the error number of that loss in the ERR file
bool g_failureRecorded = false;      // the failure of this connection has its ERR record
bool g_closedByUser = false;         // the user's 斷線 closed this connection
qint64 g_slowestAnswerMs = 0;        // the longest a request of this connection waited for its answer
std::optional<qint64> g_lastSentMs;  // when the last request of this connection went out (monotonic)
QString g_peer;                      // the store of the link, as a failure names it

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

void setLost(long number, const QString& why) {
    g_lostNumber = number;
    g_lost = why;
}

void setLostClosed() {
    const LinkLoss loss = ClosedLinkLoss();
    setLost(loss.number, loss.text);
}

}  // namespace

// ---- frames

std::optional<QByteArray> RequestFrame(const QString& prefix, const QString& cmd, const QString& code,
                                       const QString& data) {
    const QString text = prefix + cmd + code + data;
    if (!basBase::TextUsable(text, basBase::TextUse::Frame)) return std::nullopt;
    QByteArray frame = platform::AnsiCodec::encode(text);
    frame.append(kETX);
    return frame;
}

QString EndMarkText() {
    return QStringLiteral("傳送資料含有無法傳送的字元(結束字元 Chr(3)、NUL 或 Big5 沒有的字), 未送出");
}

TcpReply ParseReply(const QString& frame) {
    TcpReply r;
    r.head = frame.mid(0, 4);
    r.cmd = frame.mid(4, 6);
    r.status = frame.mid(10, 2);
    r.no = roundToInt32(basBase::Val(frame.mid(12, 6)));
    r.body = frame.size() > 18 ? frame.mid(18) : QString();
    return r;
}

bool ReplyAssembler::feed(const QByteArray& bytes, std::vector<QByteArray>& frames) {
    m_fed += static_cast<quint64>(bytes.size());
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = bytes.indexOf(kETX, from);
        if (end < 0) break;
        // The bound holds for the whole frame, however many arrivals brought it.
        if (m_partial.size() + (end - from) > m_limit) return overflow();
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
        if (m_partial.size() + (bytes.size() - from) > m_limit) return overflow();
        m_partial.append(bytes.constData() + from, bytes.size() - from);
    }
    return true;
}

bool ReplyAssembler::overflow() {
    m_partial.clear();
    m_partial.squeeze();
    return false;
}

ReplyAssembler& Assembler() {
    static ReplyAssembler a;
    return a;
}

void ResetLink() {
    Assembler().reset();
    g_pending = false;
    g_pendingCmd.clear();
    g_slowestAnswerMs = 0;
    g_lastSentMs.reset();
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

bool ForeignAnswer(const TcpReply& r) {
    return g_pending && !g_pendingCmd.isEmpty() && !StrayLoginAnswer(r) &&
           r.cmd.compare(g_pendingCmd, Qt::CaseInsensitive) != 0;
}

bool TakeReply(const TcpReply& r) {
    if (!g_pending || StrayLoginAnswer(r) || ForeignAnswer(r)) return false;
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
    // A common password that is gone or cannot be read is no common password: each store then
    // logs in with its own row's password, never with one kept from an earlier reading.
    std::optional<QString> clear;
    if (!stored.isEmpty() && basBase::ScrambleKeyReady())
        clear = basBase::Encrypt(stored, basBase::gsScrambleKey);
    linkPwd = clear ? *clear : QString();
}

// ---- waits

int StepMs() {
    return g_stepMs;
}
void SetStepMs(int ms) {
    g_stepMs = ms > 0 ? ms : 100;
}

int TimeoutFromIni(const QString& text) {
    const double v = std::nearbyint(basBase::Val(text.trimmed()));
    if (v < 1 || v > 3276) return 60;
    return static_cast<int>(v);
}

int ReplyStepLimit() {
    return (giTimeout >= 1 && giTimeout <= 3276 ? giTimeout : 60) * 10;
}

int LoginStepLimit(const QString& trySec) {
    double seconds = basBase::Val(trySec);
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
    if (gbReplyDone && g_lost.isEmpty()) return true;
    SetRequestPending(false);
    if (connected(sock)) {
        basBase::WriteLog(LinkFailureText(QStringLiteral("TCP reply timed out; link closed")));
        if (g_lost.isEmpty()) setLost(kTimedOutNumber, TimedOutText());
        CloseLink(sock);
        ShowLinkFailure(g_lost);
    } else if (g_lost.isEmpty()) {
        setLostClosed();
    }
    return false;
}

bool SendRequest(platform::StoreSocket* sock, const QString& prefix, const QString& cmd, const QString& code,
                 const QString& data) {
    setLost(0, QString());
    const std::optional<QByteArray> frame = RequestFrame(prefix, cmd, code, data);
    if (!frame) {
        // The payload is not written to the ERR file: it may hold a password.
        basBase::LogErrSilent(
            QStringLiteral("basSOCKET_SendRequest"),
            ErrInfo{5, QStringLiteral("The %1 request holds the end mark: not sent").arg(cmd)});
        ShowLinkStatus(EndMarkText());
        return false;
    }
    if (!connected(sock)) {
        if (g_held) {
            setLostClosed();
            return false;
        }
        throw RunError(
            40006,
            QStringLiteral("Wrong protocol or connection state for the requested transaction or request"));
    }
    SetRequestPending(true, cmd);
    if (!sock->SendData(*frame)) {
        SetRequestPending(false);
        setLostClosed();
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

// ---- the status line of the link

void SetLinkStatus(std::function<void(const QString&)> show) {
    g_status = std::move(show);
}

void ShowLinkStatus(const QString& text) {
    basBase::gvMsg = text;
    if (g_status) g_status(text);
}

void SetLinkPeer(const QString& name, const QString& address) {
    const QString n = name.trimmed();
    g_peer = n.isEmpty() ? address : n + QLatin1Char(' ') + address;
    g_failureRecorded = false;
    g_closedByUser = false;
}

QString LinkPeer() {
    return g_peer;
}

QString LinkFailureText(const QString& text) {
    if (g_peer.isEmpty()) return text;
    // A text that names the store already (a status line) is taken as it is.
    const QString named = g_peer + QStringLiteral("：");
    return text.startsWith(named) ? text : named + text;
}

void ShowLinkFailure(const QString& text) {
    ShowLinkStatus(LinkFailureText(text));
}

// ---- a link given up during a request

QString TimedOutText() {
    return QStringLiteral("分店回覆逾時, 已斷線");
}
QString DroppedText() {
    return QStringLiteral("分店已斷線");
}
QString OutOfStepText() {
    return QStringLiteral("分店回覆不符, 已斷線");
}
QString TooLargeText() {
    return QStringLiteral("分店回覆資料過大, 已斷線");
}
QString FigureOverflowText() {
    return QStringLiteral("分店回覆數值過大, 無法讀取");
}
QString RefusalText(const QString& body) {
    return body.trimmed().isEmpty() ? QStringLiteral("無資料") : body;
}

QString LinkLostText() {
    return g_lost;
}
long LinkLostNumber() {
    return g_lost.isEmpty() ? 0 : g_lostNumber;
}
QString UnansweredText(const QString& timedOut) {
    return g_lost.isEmpty() || g_lostNumber == kTimedOutNumber ? timedOut : g_lost;
}

void RecordLinkFailure(const QString& logName, long number, const QString& text) {
    if (g_failureRecorded || number == kClosedByUserNumber) return;
    g_failureRecorded = true;
    basBase::LogErrSilent(logName, ErrInfo{number, LinkFailureText(text)});
}

// ---- the user's own close

void NoteClosedByUser() {
    g_closedByUser = true;
}
QString ClosedByUserText() {
    return QStringLiteral("已按斷線, 連線中止");
}
bool LoginClosedByUser() {
    return g_closedByUser && gsReplyStatus.isEmpty();
}
QString LoginUnansweredText() {
    return LoginClosedByUser() ? ClosedByUserText() : console::storeSql::kLoginFailed;
}
LinkLoss ClosedLinkLoss() {
    return g_closedByUser ? LinkLoss{kClosedByUserNumber, ClosedByUserText()}
                          : LinkLoss{kDroppedNumber, DroppedText()};
}

int QuietWaitMs() {
    const qint64 since = g_lastSentMs ? platform::ui().monotonicMs() - *g_lastSentMs : 0;
    return static_cast<int>(
        std::clamp<qint64>(kQuietFactor * g_slowestAnswerMs - since, kQuietMinMs, kQuietMaxMs));
}

bool QuietBeforeClose(platform::StoreSocket* sock, const QString& logName) {
    if (!connected(sock)) return g_lost.isEmpty();
    const quint64 fed = Assembler().fedBytes();
    const auto arrived = [&] { return Assembler().fedBytes() != fed || !connected(sock); };
    // The wait, then one more run of the events for what its end brought in.
    platform::ui().runEventsFor(QuietWaitMs(), arrived);
    platform::ui().runEventsFor(0, arrived);
    // A whole frame has put the link out of step already (or past the bound); the start of one
    // says as much.
    if (g_lost.isEmpty() && connected(sock) && Assembler().pendingBytes() > 0)
        OutOfStep(sock, logName, QStringLiteral("part of a frame after the last answer"));
    return g_lost.isEmpty();
}

namespace {

// The link given up for a fault of the store: the error (its text naming the store) to the ERR
// file under logName, why in the request's lost text and the status line, no request pending, and
// the link closed.
void GiveUpLink(platform::StoreSocket* sock, const QString& logName, long number, const QString& error,
                const QString& why) {
    RecordLinkFailure(logName, number, error);
    setLost(number, why);
    SetRequestPending(false);
    CloseLink(sock);
    ShowLinkFailure(g_lost);
}

}  // namespace

void OutOfStep(platform::StoreSocket* sock, const QString& logName, const QString& detail) {
    GiveUpLink(sock, logName, kOutOfStepNumber, QStringLiteral("Answer out of step: ") + detail,
               OutOfStepText());
}

void TooLarge(platform::StoreSocket* sock, const QString& logName) {
    GiveUpLink(sock, logName, kTooLargeNumber,
               QStringLiteral("TCP reply exceeds %1 bytes: refused").arg(kMaxFrameBytes), TooLargeText());
}

FrameTaken TakeFrame(platform::StoreSocket* sock, platform::StatusPanel* panel, const QByteArray& frame,
                     bool quiet, const QString& logName) {
    gsRecvBuf = platform::AnsiCodec::decode(frame);
    const TcpReply r = ParseReply(gsRecvBuf);
    const bool ok = r.status == QLatin1String("00");
    // The box names the store that refused.
    const auto refusalBox = [&] {
        platform::ui().msgBox(LinkFailureText(RefusalText(r.body)),
                              platform::vbOKOnly | platform::vbInformation, basBase::gsAppTitle);
    };
    if (IsCloseNotice(r.cmd)) {
        // A notice, not an answer: the pending request keeps waiting for its own.
        if (ok) {
            basBase::gvMsg = QStringLiteral("遠端TCP通訊服務程式已關閉");
            platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly | platform::vbExclamation,
                                  basBase::gsAppTitle);
        } else if (!quiet) {
            refusalBox();
        }
        return FrameTaken::None;
    }
    if (StrayLoginAnswer(r)) {
        // A login answer while another request waits: it answers no such request.
        basBase::LogErrSilent(
            logName,
            ErrInfo{
                40006,
                QStringLiteral("Login answer while the %1 request waits: dropped").arg(PendingCommand())});
        return FrameTaken::None;
    }
    if (ForeignAnswer(r)) {
        // An answer to a request that was never sent on this link: the store is out of step.
        OutOfStep(sock, logName,
                  QStringLiteral("%1 answer while the %2 request waits").arg(r.cmd, PendingCommand()));
        return FrameTaken::OutOfStep;
    }
    if (!TakeReply(r)) {
        // Nothing was asked: a second answer to a request already answered, or the rest of an
        // answer that an end mark inside a value cut short. The frames carry no request number, so
        // the link cannot tell which answer was the request's own: the store is out of step.
        OutOfStep(sock, logName, QStringLiteral("%1 answer while no request waits").arg(r.cmd));
        return FrameTaken::OutOfStep;
    }
    if (panel) panel->setCaption(QString());
    if (!ok) {
        if (!quiet) refusalBox();
        return FrameTaken::Refusal;
    }
    return r.cmd.compare(QLatin1String("TCPCNT"), Qt::CaseInsensitive) == 0 ? FrameTaken::Login
                                                                            : FrameTaken::Answer;
}

namespace {

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == '_' || c == '$' || c == '#' || c == '@';
}

// One identifier without its brackets or quotes, or empty when text is not one.
QString identifier(const QString& text) {
    if (text.size() >= 2 &&
        ((text.front() == '[' && text.back() == ']') || (text.front() == '"' && text.back() == '"') ||
         (text.front() == '\'' && text.back() == '\''))) {
        const QString inner = text.mid(1, text.size() - 2);
        return inner.contains(text.front()) || inner.contains(text.back()) ? QString() : inner;
    }
    if (text.isEmpty() || text.front().isDigit()) return QString();
    for (QChar c : text)
        if (!isNameChar(c)) return QString();
    return text;
}

// The name the store gives one item of a select list (see StatementNames); none for "*".
std::optional<QString> itemName(const QString& item) {
    if (item == QLatin1String("*") || item.endsWith(QLatin1String(".*"))) return std::nullopt;
    static const QRegularExpression alias(
        QStringLiteral("^(.*\\S)\\s+as\\s+(\\S+)$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (const QRegularExpressionMatch m = alias.match(item); m.hasMatch()) return identifier(m.captured(2));
    // A plain column, with or without its table: the column's name.
    const QStringList parts = item.split('.');
    for (const QString& p : parts)
        if (identifier(p).isEmpty()) return QString();
    return identifier(parts.back());
}

bool wordAt(const QString& text, qsizetype at, QLatin1String word) {
    if (text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) != 0) return false;
    const qsizetype end = at + word.size();
    return (at == 0 || !isNameChar(text[at - 1])) && (end >= text.size() || !isNameChar(text[end]));
}

}  // namespace

std::optional<QStringList> StatementNames(const QString& sql) {
    const QString text = sql.trimmed();
    if (!wordAt(text, 0, QLatin1String("SELECT"))) return std::nullopt;
    qsizetype at = 6;
    auto skipBlanks = [&] {
        while (at < text.size() && text[at].isSpace()) ++at;
    };
    skipBlanks();
    for (QLatin1String w : {QLatin1String("DISTINCT"), QLatin1String("ALL")})
        if (wordAt(text, at, w)) {
            at += w.size();
            skipBlanks();
        }
    if (wordAt(text, at, QLatin1String("TOP"))) {
        at += 3;
        skipBlanks();
        while (at < text.size() && !text[at].isSpace()) ++at;
        skipBlanks();
    }
    // The select list: items split at commas outside brackets and quotes, up to FROM.
    QStringList items;
    QString item;
    QChar quote;
    int depth = 0;
    for (; at < text.size(); ++at) {
        const QChar c = text[at];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '[') {
            quote = QChar(']');
        } else if (c == '(') {
            ++depth;
        } else if (c == ')') {
            --depth;
        } else if (depth == 0 && c == ',') {
            items << item.trimmed();
            item.clear();
            continue;
        } else if (depth == 0 && wordAt(text, at, QLatin1String("FROM"))) {
            break;
        }
        item += c;
    }
    items << item.trimmed();
    QStringList names;
    for (const QString& i : items) {
        if (i.isEmpty()) return std::nullopt;
        const std::optional<QString> name = itemName(i);
        if (!name) return std::nullopt;
        names << *name;
    }
    return names;
}

bool NamesFit(const QString& namesRecord, const QStringList& asked) {
    if (namesRecord.startsWith(QLatin1String("DBType_"))) return true;
    const QStringList got = namesRecord.split('\t');
    if (got.size() != asked.size()) return false;
    for (qsizetype i = 0; i < got.size(); ++i) {
        if (asked[i].isEmpty()) continue;
        const QString name = got[i].trimmed();
        const QString bare = name.mid(name.lastIndexOf('.') + 1);
        if (name.compare(asked[i], Qt::CaseInsensitive) != 0 &&
            bare.compare(asked[i], Qt::CaseInsensitive) != 0)
            return false;
    }
    return true;
}

// ---- one request and its answer

Reply Request(platform::StoreSocket* sock, const QString& prefix, const QString& cmd, const QString& code,
              const QString& data, int limit) {
    Reply reply;
    gsReplyBody.clear();
    gsReplyStatus.clear();
    gbReplyDone = false;
    const qint64 sent = platform::ui().monotonicMs();
    g_lastSentMs = sent;
    reply.sent = SendRequest(sock, prefix, cmd, code, data);
    reply.answered = reply.sent && WaitReply(sock, limit);
    gbReplyDone = false;
    if (reply.answered) {
        g_slowestAnswerMs = std::max(g_slowestAnswerMs, platform::ui().monotonicMs() - sent);
        reply.status = gsReplyStatus;
        reply.body = gsReplyBody;
        reply.no = glReplyNo;
    }
    return reply;
}

namespace {
// A row's text with its cause beside it, once where they are the same.
QString beside(const QString& text, const QString& cause) {
    return cause.isEmpty() || text == cause ? text : text + QStringLiteral(" (") + cause + QLatin1Char(')');
}
}  // namespace

QString RequestFailure(const Reply& reply, const QString& refused, const QString& timedOut,
                       const QString& logName) {
    if (reply.answered) {
        RecordLinkFailure(logName, static_cast<long>(basBase::Val(reply.status)),
                          beside(refused, RefusalText(reply.body)));
        return refused;
    }
    const QString text = UnansweredText(timedOut);
    if (text == timedOut)
        RecordLinkFailure(logName, kTimedOutNumber, beside(timedOut, TimedOutText()));
    else
        RecordLinkFailure(logName, LinkLostNumber(), text);
    return text;
}

// ---- a socket error and a host-name look-up, in the user's words

QString SocketErrorText(int number, const QString& description, const QString& host) {
    // The failure's line names the store and its address before the cause (LinkFailureText), so
    // the cause does not repeat the address: it says what is wrong with it.
    const QString address = host.trimmed();
    QString cause;
    if (description == QLatin1String("Host not found")) {
        // A port after the address ("127.0.0.2:3501", "[::1]:3501", "name:3501"): an IPv6
        // address of its own is a number the socket takes, never a name that is not found.
        static const QRegularExpression withPort(QStringLiteral("^(\\[[^\\]]*\\]|[^:\\[\\]]+):\\d*$"));
        if (address.isEmpty())
            cause = QStringLiteral("分店沒有 IP 位址, 請在分店列表填入");
        else if (withPort.match(address).hasMatch())
            cause = QStringLiteral("位址不可含連接埠 (連接埠在設定檔 [PARAM] 的 PORTNO)");
        else
            cause = QStringLiteral("找不到這個主機名稱, 請檢查分店位址");
    } else {
        // The texts the store socket gives, each in the user's words.
        static const std::pair<QLatin1String, const char16_t*> causes[] = {
            {QLatin1String("Connection refused"), u"分店拒絕連線, 請確認分店的通訊服務程式已啟動"},
            {QLatin1String("Connection timed out"), u"連線逾時, 分店主機沒有回應"},
            {QLatin1String("Host unreachable"), u"無法連到分店主機, 網路不通"},
            {QLatin1String("Network unreachable"), u"網路不通, 無法連到分店"},
            {QLatin1String("Address in use"), u"本機位址使用中, 無法連線"},
            {QLatin1String("The address is not available"), u"本機沒有可用的位址, 無法連線"},
            {QLatin1String("Permission denied"), u"系統不允許這個連線"},
            {QLatin1String("Out of resources"), u"系統資源不足, 無法連線"},
            {QLatin1String("The protocol type is not supported"), u"系統不支援這種位址"},
        };
        cause = QStringLiteral("連線發生錯誤");
        for (const auto& [text, words] : causes)
            if (description == text) cause = QString::fromUtf16(words);
    }
    return cause + QStringLiteral("; WinsockERROR: ") + description + QStringLiteral(", (") +
           QString::number(static_cast<qint16>(number)) + QLatin1Char(')');
}

QString LookUpText(bool running) {
    if (running) return QStringLiteral("主機名稱查詢逾時, 名稱伺服器沒有回應");
    return QStringLiteral("主機名稱未能查詢, 已有 %1 個主機名稱的查詢沒有回應")
        .arg(platform::StoreSocket::kMaxLookUpThreads);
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
        const Reply reply = Request(sock, prefix, QStringLiteral("SELECT"), code, sql);
        if (reply.body.isEmpty() || !reply.ok()) return false;
        // An answer whose names are not the statement's belongs to another request.
        const QString names = reply.body.left(reply.body.indexOf(';'));
        if (const std::optional<QStringList> asked = StatementNames(sql); asked && !NamesFit(names, *asked)) {
            OutOfStep(
                sock, QStringLiteral("basSOCKET_SelectData"),
                QStringLiteral("names %1 for a statement that asks for %2").arg(names, asked->join('\t')));
            return false;
        }
        return LoadSelectResult(reply.body, grid, withHeader);
    });
}

bool SEND_TCPCMD(const QString& prefix, const QString& command, const QString& param, QString& reply,
                 platform::StoreSocket* sock) {
    return basBase::GuardValue(QStringLiteral("basSOCKET_SEND_TCPCMD"), false, [&] {
        const Reply r = Request(sock, prefix, command, QStringLiteral("00"), param);
        if (!r.ok()) return false;
        reply = r.body;
        return true;
    });
}

bool UpdateData(const QString& prefix, const QString& sql, platform::Grid* /*grid*/,
                platform::StoreSocket* sock, const QString& code) {
    return basBase::GuardValue(QStringLiteral("basSOCKET_UpdateData"), false, [&] {
        return Request(sock, prefix, QStringLiteral("SERVER"), code, sql).ok();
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
