#pragma once
// Module basSOCKET: the store link's shared state, its request frames, the reply assembler and
// parser, the login answer and the SQL dialect it selects, the waits, the three request
// procedures, the loader of a SELECT answer, and the rule that one operation at a time holds the
// link.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "platform/ErrInfo.h"

namespace platform {
class Grid;
class StatusPanel;
class StoreSocket;
}  // namespace platform

namespace basSOCKET {

// ---- link globals
extern QString gvETX;          // the end mark of a frame, Chr(3)
extern bool gbReplyDone;       // a complete reply has been taken as the answer of the request
extern int giTimeout;          // seconds a request waits for its answer
extern QString gsRecvBuf;      // the parser's work text: the last assembled frame
extern QString gsReplyBody;    // payload of the last reply
extern QString gsReplyStatus;  // status of the last reply ("00" = success)
extern qint32 glReplyNo;       // number field of the last reply
extern QString gsReplyCmd;     // command word of the last reply

constexpr char kETX = '\x03';
// Bytes a reply may take before its end mark; a store that sends more is out of step.
constexpr qsizetype kMaxFrameBytes = 8 * 1024 * 1024;

// ---- frames
// One request frame: prefix (4), command word (6), code (2), payload, end mark; CP950 bytes. None
// when its text is one a frame cannot carry (basBase::TextUse::Frame): the end mark (the store
// would end the frame there and read the rest as a request of its own), a NUL, or a character
// CP950 lacks (it would arrive as "?": a password that can never match, a changed statement).
std::optional<QByteArray> RequestFrame(const QString& prefix, const QString& cmd, const QString& code,
                                       const QString& data);
// The status line of a request that was not sent because a frame cannot carry its text.
QString EndMarkText();

// The fields of one reply frame (its text without the end mark), by character position.
struct TcpReply {
    QString head;    // 1-4
    QString cmd;     // 5-10
    QString status;  // 11-12
    qint32 no = 0;   // 13-18, numeric value rounded
    QString body;    // 19 to the end
};
TcpReply ParseReply(const QString& frame);

// Collects the bytes of the link and cuts them into frames at each end mark before any text is
// decoded (a Big5 trail byte is never taken for the mark, and no frame is decoded in pieces).
// Bytes after an end mark stay and begin the next frame.
class ReplyAssembler {
  public:
    // Appends bytes and moves every completed frame (without its end mark) to frames, in order.
    // Returns false, emptying itself, when a frame, finished or not, grows beyond the limit; the
    // frames moved before it stay in frames.
    bool feed(const QByteArray& bytes, std::vector<QByteArray>& frames);
    void reset() { m_partial.clear(); }
    qsizetype pendingBytes() const { return m_partial.size(); }
    // Every byte fed so far: a wait tells by it that something arrived.
    quint64 fedBytes() const { return m_fed; }
    void setLimit(qsizetype bytes) { m_limit = bytes; }

  private:
    bool overflow();
    QByteArray m_partial;
    qsizetype m_limit = kMaxFrameBytes;
    quint64 m_fed = 0;
};

// The link's own assembler, and its reset for a connection that starts or ends (the unfinished
// frame of one connection never completes a frame of the next; no request is left pending).
ReplyAssembler& Assembler();
void ResetLink();

// ---- requests pending and replies taken
// True from the sending of a request (the login included) until its answer is taken.
bool RequestPending();
// Marks a request with this command word pending (on), or none.
void SetRequestPending(bool on, const QString& cmd = QString());
// Counts the replies taken as answers; a wait compares it with its value at the start.
quint64 ReplySerial();
// Takes a reply as the answer of the pending request: the reply globals, gbReplyDone. False
// (nothing changed) when no request is pending, for a stray login answer (dropped, the wait goes
// on) and for a foreign answer.
bool TakeReply(const TcpReply& r);
// A login answer (TCPCNT) while another request waits: it answers only a login.
bool StrayLoginAnswer(const TcpReply& r);
// An answer with another command word than the pending request's (compared without regard to
// case; a login answer aside): it answers no request of this link, so the store is out of step.
// The frames carry no request number: an answer with the right command word that belongs to an
// earlier request is told by its content (SelectData compares the names record).
bool ForeignAnswer(const TcpReply& r);
// The command word of the request pending, or empty.
QString PendingCommand();
// True for the command word of the store's notice that its link service has closed.
bool IsCloseNotice(const QString& cmd);

// What one frame of the link came to.
enum class FrameTaken {
    None,       // no answer: a close notice or a stray login answer
    OutOfStep,  // an answer to no request of the link: the link is closed (OutOfStep)
    Login,      // the accepted login; the reply globals hold it
    Answer,     // the accepted answer of another request
    Refusal,    // a reply with another status than "00", taken as the answer
};
// Takes one frame of the link (its bytes without the end mark) into gsRecvBuf and, when it
// answers the pending request, into the reply globals and empties panel (when given). The store's notice that
// its link service closed shows a box (its refusal form only when not quiet); a stray login answer is logged
// and dropped; a foreign answer, and any answer while no request is pending (a second answer to one request,
// the rest of an answer cut by an end mark inside a value), puts the link out of step (OutOfStep under
// logName); a refusal shows its text (or "無資料") in a box when not quiet.
FrameTaken TakeFrame(platform::StoreSocket* sock, platform::StatusPanel* panel, const QByteArray& frame,
                     bool quiet, const QString& logName);

// ---- login answer and dialect
struct LoginAnswer {
    QString dbType;     // characters 1-3
    QString dbTypeExt;  // the text after the first "_", or empty
};
LoginAnswer ParseLoginAnswer(const QString& payload);
// gsNowFunc, gsDateQuote and gsLikeChar of the store's database type ("JET" or anything else).
void SetDialect(const QString& dbType);
// Re-reads the common connection password (INI TCP_VNC_PWD, scrambled) into linkPwd; an empty
// value, or one that cannot be descrambled (no valid key), makes linkPwd empty.
void RefreshLinkPWD(QVariant& linkPwd);

// ---- waits
// Length of one wait step in milliseconds (100; tests shorten it).
int StepMs();
void SetStepMs(int ms);
// Seconds a request waits, from the INI text of ConnectTimeOut: rounded; 0, missing, not a
// number or outside 1-3276 gives 60.
int TimeoutFromIni(const QString& text);
// Steps of a request wait: giTimeout times 10, giTimeout outside 1-3276 counting as 60.
int ReplyStepLimit();
// Steps of a login wait from the seconds box txtTrySec: its number times 10, a partial step
// counting as one; 0 or no number counts as 7 seconds (70 steps); a negative number allows one step.
int LoginStepLimit(const QString& trySec);
// True while the socket is connecting or connected.
bool LinkOpen(platform::StoreSocket* sock);
// Runs events in steps until a reply to the login was taken or gsReplyStatus is set, the
// link has ended, or limit steps have passed. True when an answer came. used (when given)
// receives the steps begun, a step in which the answer came included.
bool WaitLoginSteps(platform::StoreSocket* sock, int limit, int* used = nullptr);
// Runs events in steps until gbReplyDone, the link has ended, or limit steps (-1: the request
// limit) have passed. A request that times out closes the link: the store is out of step. True
// only for an answer that kept the link in step: one followed by another answer ends false.
bool WaitReply(platform::StoreSocket* sock, int limit = -1);

// Sends one request frame and marks the request pending. A request whose text holds the end mark
// is not sent: the status line says so and the call gives false. Throws RunError when the link
// is not open, except while an operation holds the link: that holder sees its closed link and
// stops, and the send just gives false.
bool SendRequest(platform::StoreSocket* sock, const QString& prefix, const QString& cmd, const QString& code,
                 const QString& data);
// What closes the link after a time-out or an overflow: the main form installs its close so the
// lamps show it; without one the socket is closed.
void SetLinkCloser(std::function<void()> closer);
void CloseLink(platform::StoreSocket* sock);

// ---- the status line of the link
// What shows a line of the link in the main form's status panel: the form installs it. The line
// always goes to gvMsg.
void SetLinkStatus(std::function<void(const QString&)> show);
void ShowLinkStatus(const QString& text);
// The store the link is connecting or connected to, as a failure names it: its name (when the
// store list has one) and its address with the port. Set at each start of a connection.
void SetLinkPeer(const QString& name, const QString& address);
QString LinkPeer();
// A failure of the link as the status line, the LOG and the ERR file give it: the store and its
// address, then text (a text that starts so already is given as it is).
QString LinkFailureText(const QString& text);
void ShowLinkFailure(const QString& text);

// ---- a link given up during a request
// Error numbers of a failure in the ERR file: the socket control's for a time-out and for a
// connection the store ended, the protocol's for an answer out of step, out of memory for a frame
// past the bound, Overflow for a figure beyond a double's range.
constexpr long kTimedOutNumber = 10060;
constexpr long kDroppedNumber = 10054;
constexpr long kOutOfStepNumber = 40006;
constexpr long kTooLargeNumber = 7;
constexpr long kOverflowNumber = kErrOverflow;
// Texts of a request that lost its link: the store gave no answer in time, the store closed or
// reset the connection (or it was closed before the request), the store's answer is out of step.
QString TimedOutText();
QString DroppedText();
QString OutOfStepText();
// A frame past kMaxFrameBytes: refused, the link closed.
QString TooLargeText();
// A figure of the store's answer that is a number beyond a double's range (FigureVal's Overflow),
// or one worked out of the store's figures that leaves the range.
QString FigureOverflowText();
// The text of a refusal (a reply whose status is not "00") as the console shows it: the store's
// payload, or "無資料" when it is empty or only blanks.
QString RefusalText(const QString& body);
// Why the last request sent lost its link (one of the texts above, or ClosedByUserText()), or
// empty: it got its answer, a refusal included. Each request starts it empty. LinkLostNumber is
// the error number of its ERR record (0 when none).
QString LinkLostText();
long LinkLostNumber();
// Why the last request sent got no answer, as the user reads it: the link's text of the loss (the
// user's 斷線, the store's close or reset, an answer out of step or past the bound), or timedOut,
// the caller's word, when no answer came in time; one rule for every request that waits.
QString UnansweredText(const QString& timedOut);
// The failure of the store being visited, as its row or slot shows it: one ERR record under
// logName naming the store and its address (LinkFailureText) with text. A connection has at most
// one: a link given up (OutOfStep, TooLarge) has written its own, and a later call adds nothing.
// Each start of a connection (SetLinkPeer) allows one again. The user's own close
// (kClosedByUserNumber) is no failure of the store: it has no record.
void RecordLinkFailure(const QString& logName, long number, const QString& text);

// ---- a socket error and a host-name look-up, in the user's words
// A socket error (the Error event's number and description) as the status line, the LOG and the
// ERR file give it after the store and its address (LinkFailureText): its cause in the user's
// words, saying what is wrong with the address where the address (host) is the cause (empty, with
// a port, a name that does not resolve), then the socket's own text as the link's log has always
// given it ("WinsockERROR: description, (number)").
QString SocketErrorText(int number, const QString& description, const QString& host);
// A login wait that ran out while the host name was still being looked up (running), or while
// its look-up waited for a thread because the look-ups that hang hold them all: the name server
// is the cause, not the store. The ERR record's number is the socket control's for a name server
// that did not answer.
constexpr long kLookUpNumber = 11002;
QString LookUpText(bool running);

// The store is out of step: the link is closed as after a time-out, the status line says so, and
// detail goes to the ERR file under logName.
void OutOfStep(platform::StoreSocket* sock, const QString& logName, const QString& detail);
// The store sent a frame past the bound: the link is closed as for an answer out of step, with
// TooLargeText().
void TooLarge(platform::StoreSocket* sock, const QString& logName);

// ---- the user's own close
// 斷線 pressed while a connection is being made or used: what it cuts short (the login wait or a
// request of 連線, a page, a store's visit in the query cycle, the live pass, the broadcast or the
// password change) says ClosedByUserText() and records nothing; it is the user's act, not the
// store's. Each start of a connection forgets it.
constexpr long kClosedByUserNumber = -1;  // the number of that loss: never an ERR record's
void NoteClosedByUser();
QString ClosedByUserText();
// The login wait of the connection got no answer because the user closed the link.
bool LoginClosedByUser();
// What a store's row or slot says of a login that got no answer: that the user closed the link
// (ClosedByUserText), else "連線失敗".
QString LoginUnansweredText();
// What a link found closed during a request lost: the user's own close, else the store's.
struct LinkLoss {
    long number;
    QString text;
};
LinkLoss ClosedLinkLoss();

// ---- the quiet wait before a visit closes the link
// The frames carry no request number: a copy of an answer that comes after the next request went
// out is taken for that request's answer, each later request takes the one before its own, and
// the last real answer comes after the last request was answered. A visit that closes the link
// after its last answer therefore first waits a short while for anything more: nothing may come.
// The last real answer comes about one answer's time after the last request went out: the wait
// lasts until kQuietFactor times the slowest answer of the connection's requests has passed since
// then (the margin covers a last statement slower than the others), so after an answer as slow as
// the others it is about one answer's time. Both are measured on the Ui's monotonic clock: a step
// of the wall clock meanwhile changes neither. It is at least kQuietMinMs
// (twice the clock's resolution; an answer on loopback takes under a millisecond) and at most
// kQuietMaxMs (a store over a slow line; the login wait of the live pass is 500 ms in all).
constexpr int kQuietFactor = 2;
constexpr int kQuietMinMs = 2;
constexpr int kQuietMaxMs = 500;
// The quiet wait from now, in milliseconds.
int QuietWaitMs();
// Runs events for QuietWaitMs(), ending early at any arrival or when the link ends. False when the
// link was given up meanwhile (a frame or the start of one arrived: out of step, under logName;
// LinkLostText() says why) or had been lost before; true when nothing came (a store that closed
// the connection after its last answer included).
bool QuietBeforeClose(platform::StoreSocket* sock, const QString& logName);

// The names of the columns a SELECT statement asks for, in order: a column's alias after AS, else
// a plain column's name without its table ("t.Tblno" gives "Tblno"), brackets and quotes taken
// off; an empty name where the store names the column (an expression without alias). None when
// the statement's columns cannot be told from its text ("*", no select list).
std::optional<QStringList> StatementNames(const QString& sql);
// True when a SELECT answer's names record fits the names a statement asks for: as many names,
// each equal without regard to case (a table before a name's dot aside), an empty name fitting any.
// A names record that is a "DBType_" record carries no names and fits.
bool NamesFit(const QString& namesRecord, const QStringList& asked);

// ---- one request and its answer
// What one request came back with. answered: a reply was taken as its answer (a refusal
// included); status, body and no are that reply's fields, empty when none came.
struct Reply {
    bool sent = false;
    bool answered = false;
    QString status;
    QString body;
    qint32 no = 0;
    // The store answered and did what was asked.
    bool ok() const { return answered && status == QLatin1String("00"); }
};
// The one exchange of the link: clears the reply flags and the last reply's status and body,
// sends one request (SendRequest, which may throw), waits up to limit steps (-1: the request
// limit) and returns what came. Only this module and the main form write the link's globals;
// the callers read the reply from the result.
Reply Request(platform::StoreSocket* sock, const QString& prefix, const QString& cmd, const QString& code,
              const QString& data, int limit = -1);

// Why a request of a store's visit (the broadcast's message, the change of the password) did not do
// what was asked, as the store's row says it, with one ERR record of it under logName naming the
// store (RecordLinkFailure): refused (refused is the row's text; the record has the store's status
// as its number and the store's text beside); its link lost: by the user's 斷線 (ClosedByUserText,
// no record), by the store's close or reset (DroppedText), by an answer out of step or past the
// bound (their texts; the link has recorded them); no answer in time (timedOut, the caller's word
// for it, with TimedOutText beside it in the record).
QString RequestFailure(const Reply& reply, const QString& refused, const QString& timedOut,
                       const QString& logName);

// ---- the request procedures
// SelectData takes an answer only when its names record fits the statement's (StatementNames);
// one that does not belongs to another request: the store is out of step (OutOfStep) and the grid
// keeps only its fixed rows.
bool SelectData(const QString& prefix, const QString& sql, platform::Grid* grid, platform::StoreSocket* sock,
                bool& withHeader, const QString& code);
bool SEND_TCPCMD(const QString& prefix, const QString& command, const QString& param, QString& reply,
                 platform::StoreSocket* sock);
bool UpdateData(const QString& prefix, const QString& sql, platform::Grid* grid, platform::StoreSocket* sock,
                const QString& code);
// Loads the payload of a SELECT answer into grid: cut to its fixed rows, the column count from
// the names record, one row per record ("DBType_" records and a last "RECORD_" record left
// out; the names record too unless withHeader). False, with only the fixed rows, for an empty
// payload.
bool LoadSelectResult(const QString& payload, platform::Grid* grid, bool withHeader);

// ---- one holder of the link at a time
// An operation that spans waits holds the link from its connect (or first request) to its close
// or last answer. While it is held, any other operation the user starts is refused with
// LinkBusyText() in the status line, and a timer-driven one waits for its next tick.
class LinkHold {
  public:
    explicit LinkHold(const QString& who);
    ~LinkHold();
    LinkHold(const LinkHold&) = delete;
    LinkHold& operator=(const LinkHold&) = delete;
    bool held() const { return m_held; }
    explicit operator bool() const { return m_held; }
    void release();
    // Runs f as the holder's own step: a procedure that refuses user starts (連線) lets it through.
    void act(const std::function<void()>& f);

  private:
    bool m_held = false;
};
bool LinkBusy();
QString LinkHolderName();
QString LinkBusyText();
// For a procedure the user starts: true (gvMsg then holds LinkBusyText()) when another operation
// holds the link and is not itself running the procedure.
bool RefuseUserStart();

}  // namespace basSOCKET
