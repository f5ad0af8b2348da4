// The main form's store link: connect, the login request, the reply parser, the socket error and
// the store's close, cancel, the login wait, and the form's procedures nothing calls.
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

#include "base/Guard.h"
#include "base/NumText.h"
#include "base/UserText.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/AnsiCodec.h"
#include "platform/ErrInfo.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/TabStrip.h"
#include "platform/Ui.h"

using namespace basSOCKET;

namespace {

// Shows gvMsg in the status panel, with its two beeps.
void dispMsg(fmKWEN& f) {
    basADOFG::DispElaMsg(f.elaMsg, basBase::gvMsg);
}

// The name of the first store of the store list at host, or empty.
QString storeNameAt(const fmKWEN& f, const QString& host) {
    if (!f.fgIP) return QString();
    for (int r = f.fgIP->FixedRows(); r < f.fgIP->Rows(); ++r)
        if (f.fgIP->TextMatrix(r, 1).trimmed() == host.trimmed()) return f.fgIP->TextMatrix(r, 0);
    return QString();
}

// Points the socket at a store and starts the connection in the login state. Whatever the
// previous connection left in the assembler is dropped. A failure of the link names the store
// (name, else the store list's name for host) and its address. A login password that the login
// frame cannot carry (it would arrive as "?" or cut the frame) is refused before anything is
// connected: the link shows closed, the status line names the store and why, and the text is
// returned; empty when the connection started.
QString startConnection(fmKWEN& f, const QVariant& host, const QString& name = QString()) {
    f.InitLink();
    f.Winsock1->RemoteHost = host.toString();
    f.Winsock1->RemotePort = f.fvPortNo.toString().trimmed().toInt();
    SetLinkPeer(name.isEmpty() ? storeNameAt(f, f.Winsock1->RemoteHost) : name,
                f.Winsock1->RemoteHost + QLatin1Char(':') + QString::number(f.Winsock1->RemotePort));
    if (const QString why = basBase::TextRefusal(QStringLiteral("連線密碼"), f.fvLoginPWD.toString(),
                                                 basBase::TextUse::Frame);
        !why.isEmpty()) {
        const QString text = LinkFailureText(why + QStringLiteral(", 未連線"));
        f.cmdClose_Click();
        ShowLinkStatus(text);
        return text;
    }
    f.ShowLinkState(fmKWEN::LinkState::Login);
    ResetLink();
    f.Winsock1->Connect();
    return QString();
}

}  // namespace

void fmKWEN::InitLink() {
    if (m_linkReady || !Winsock1) return;
    m_linkReady = true;
    connect(Winsock1, &platform::StoreSocket::ConnectEvent, this, &fmKWEN::Winsock1_Connect);
    connect(Winsock1, &platform::StoreSocket::DataArrival, this, &fmKWEN::Winsock1_DataArrival);
    connect(Winsock1, &platform::StoreSocket::Error, this, &fmKWEN::Winsock1_Error);
    connect(Winsock1, &platform::StoreSocket::CloseEvent, this, &fmKWEN::Winsock1_Close);
    // A request that times out, or a reply without end that overflows, closes the link as 斷線 does.
    basSOCKET::SetLinkCloser([form = QPointer<fmKWEN>(this)] {
        if (form) form->cmdClose_Click();
    });
    // What the link has to say (a request not sent, a link given up) goes to the status panel.
    basSOCKET::SetLinkStatus([form = QPointer<fmKWEN>(this)](const QString& text) {
        if (form && form->elaMsg) form->elaMsg->setCaption(text);
    });
}

bool fmKWEN::cmdConnect_Click() {
    bool started = false;
    basBase::Guard(QStringLiteral("fmHXKW_cmdConnect_Click"), [&] {
        m_keyNote.clear();
        if (RefuseUserStart()) {
            dispMsg(*this);
            return;
        }
        RefreshLinkPWD(fvLinkPWD);
        const int r = fgIP->Row();
        if (r < 1) {
            basBase::gvMsg = QStringLiteral("請先選取要連接的分店..");
            dispMsg(*this);
            return;
        }
        fvHostIP = fgIP->TextMatrix(r, 1);
        fvStoreName = fgIP->TextMatrix(r, 0);
        fvLoginPWD = fvLinkPWD.toString().isEmpty() ? QVariant(fgIP->TextMatrix(r, 2)) : fvLinkPWD;
        // Without the key a stored password (the common one, a store's own) reads as empty:
        // the store will refuse the login, and the status line says why before it does.
        if (StoredPasswordUnreadable(fvLoginPWD.toString())) {
            m_keyNote = StoredPasswordUnreadableText();
            basBase::gvMsg = m_keyNote;
            if (elaMsg) elaMsg->setCaption(m_keyNote);
        }
        m_connectError = startConnection(*this, fvHostIP, fvStoreName.toString());
        started = m_connectError.isEmpty();
    });
    return started;
}

QString fmKWEN::StoredPasswordUnreadableText() {
    const QString why = basBase::ScrambleKeyMessage();
    return QStringLiteral(
               "存放的連線密碼須有密碼金鑰 (設定檔 [PARAM] 的 ScrambleKey) 才能讀取, 以空白密碼登入") +
           (why.isEmpty() ? QString() : QStringLiteral(": ") + why);
}

void fmKWEN::cmdConnect_Pressed() {
    LinkHold hold(QStringLiteral("cmdConnect_Click"));
    if (!hold) {
        cmdConnect_Click();  // refused: the status panel says the link is busy
        return;
    }
    bool started = false;
    m_connectError.clear();
    hold.act([&] { started = cmdConnect_Click(); });
    if (!started) return;
    // No event has run since the start: nothing of this login has been taken yet.
    gsReplyStatus.clear();
    gsReplyBody.clear();
    const int limit = LoginStepLimit(txtTrySec ? txtTrySec->text() : QString());
    int used = 0;
    if (WaitLogin(limit, &used)) return;
    // The login failed: the closed state, and in the status panel the store, its address and
    // why (a socket error has put its own line there already).
    const LoginLoss loss = LoginLossOf(LoginFailedText(m_keyNote), used, limit);
    if (!shpError || shpError->isHidden()) cmdClose_Click();
    if (loss.number == kClosedByUserNumber) {
        // The user's own act: said, and recorded nowhere.
        ShowLinkStatus(LinkFailureText(ClosedByUserText()));
        return;
    }
    // The LOG (where the socket error has not put its line already) and the ERR file get the
    // status line's text: the store, its address and why.
    QString text = m_connectError;
    if (text.isEmpty()) {
        text = LinkFailureText(loss.cause);
        basBase::WriteLog(text);
        ShowLinkStatus(text);
    }
    // One record for the failure, under the number of its cause as every visit records it: a
    // login answer given up as out of step or past the bound has written its own.
    RecordLinkFailure(QStringLiteral("fmHXKW_cmdConnect_Click"), loss.number, text);
}

fmKWEN::LoginLoss fmKWEN::LoginLossOf(const QString& refusal, int used, int limit) const {
    // The store's refusal (its status as the number), the status line of a socket error or of a
    // password the frame cannot carry, the user's 斷線, a host name whose look-up did not answer
    // in time, a connection the store ended before it answered (a wait that ended before its
    // limit found the link closed), or no answer in time.
    if (!gsReplyStatus.isEmpty()) return {static_cast<long>(basBase::Val(gsReplyStatus)), refusal};
    if (!m_connectError.isEmpty()) return {m_connectErrorNo, m_connectError};
    if (LoginClosedByUser()) return {kClosedByUserNumber, ClosedByUserText()};
    if (m_loginLookUp != platform::StoreSocket::LookUpWait::None)
        return {kLookUpNumber, LookUpText(m_loginLookUp == platform::StoreSocket::LookUpWait::Running)};
    if (used < limit) return {kDroppedNumber, DroppedText()};
    return {kTimedOutNumber, TimedOutText()};
}

void fmKWEN::Winsock1_Connect() {
    // A new connection: nothing of an earlier one may complete its frames.
    ResetLink();
    gsReplyCmd = QStringLiteral("TCPCNT");
    const std::optional<QByteArray> frame =
        RequestFrame(fvAPID.toString(), gsReplyCmd, QStringLiteral("00"), fvLoginPWD.toString());
    if (!frame) {
        // Nothing is sent; the login wait runs out as for a store that does not answer.
        ShowLinkStatus(EndMarkText());
        return;
    }
    SetRequestPending(true, gsReplyCmd);
    Winsock1->SendData(*frame);
}

void fmKWEN::Winsock1_DataArrival(qint64 /*bytesTotal*/) {
    // A failed parse drops what is queued; the flag and the queue are cleared before the error's
    // box lets a later arrival in.
    const auto dropQueue = [&] {
        m_parsing = false;
        m_frames.clear();
    };
    basBase::GuardUndo(QStringLiteral("fmHXKW_Winsock1_DataArrival"), dropQueue, [&] {
        std::vector<QByteArray> frames;
        if (!Assembler().feed(Winsock1->GetData(), frames)) {
            // A frame past the bound, finished or not: the store is out of step. The link is
            // closed, the error logged without a box, and nothing of this arrival is taken.
            TooLarge(Winsock1, QStringLiteral("fmHXKW_Winsock1_DataArrival"));
            frames.clear();
            m_frames.clear();
        }
        m_frames.insert(m_frames.end(), std::make_move_iterator(frames.begin()),
                        std::make_move_iterator(frames.end()));
        // A box below runs events; an arrival meanwhile only queues its frames, and this loop
        // takes them in order.
        if (m_parsing) return;
        m_parsing = true;
        while (!m_frames.empty()) {
            const QByteArray frame = std::move(m_frames.front());
            m_frames.pop_front();
            // A link closed out of step takes nothing more of what had arrived.
            if (!ParseFrame(frame)) m_frames.clear();
        }
        m_parsing = false;
    });
}

bool fmKWEN::ParseFrame(const QByteArray& frame) {
    const FrameTaken taken = TakeFrame(Winsock1, elaMsg, frame, fvBusy || m_quietLogin,
                                       QStringLiteral("fmHXKW_Winsock1_DataArrival"));
    if (taken == FrameTaken::Login) {
        const LoginAnswer a = ParseLoginAnswer(gsReplyBody);
        fvDBType = a.dbType;
        SetDialect(a.dbType);
        fvDBTypeExt = a.dbTypeExt;
        ShowLinkState(LinkState::LoggedIn);
    } else if (taken == FrameTaken::Answer) {
        ShowLinkState(LinkState::DataReceived);
    }
    return taken != FrameTaken::OutOfStep;
}

void fmKWEN::Winsock1_Error(int number, const QString& description) {
    // The line names the store and its address and says the cause in the user's words: the user
    // sees which store, or which address of the store list, to look at.
    basBase::gvMsg = LinkFailureText(SocketErrorText(number, description, Winsock1->RemoteHost));
    basBase::WriteLog(basBase::gvMsg);
    // While the connection is still being made (no store logged in), the error ends it: the
    // closed state as 斷線 shows it, the error text in the status panel, and a wait in
    // progress returns at once. An error on a logged-in link changes nothing else.
    if (shpGo && shpGo->isHidden()) {
        const QString text = basBase::gvMsg;
        m_connectError = text;
        m_connectErrorNo = number;
        cmdClose_Click();
        elaMsg->setCaption(text);
    }
}

void fmKWEN::Winsock1_Close() {
    // The store ended the connection: the link shows closed, nothing pending survives it, and
    // a wait in progress sees the closed link and stops; an operation that holds the link says
    // why itself.
    ResetLink();
    const bool idle = !LinkBusy();
    cmdClose_Click();
    if (!idle) return;
    // The user's link (連線, a page's store) at rest: the status line names the store and says it
    // closed the link, and the LOG and the ERR file have it once.
    const QString text = LinkFailureText(DroppedText());
    basBase::WriteLog(text);
    ShowLinkStatus(text);
    RecordLinkFailure(QStringLiteral("fmHXKW_Winsock1_Close"), kDroppedNumber, DroppedText());
}

void fmKWEN::cmdCancel_Click() {
    basBase::Guard(QStringLiteral("fmHX60KW_cmdCancel_Click"), [&] {
        fvCancel = true;
        cmdClose_Click();
        fvBusy = false;
        if (TimerAutoQuery) {
            TimerAutoQuery->stop();
            TimerAutoQuery->setInterval(0);
        }
        platform::ui().doEvents();
        basBase::Wait(0.5f);
    });
}

bool fmKWEN::WaitLogin(int limit, int* used) {
    const bool answered = WaitLoginSteps(Winsock1, limit, used);
    // A wait that ran out on the host name's look-up: the close below gives the look-up up.
    m_loginLookUp = answered ? platform::StoreSocket::LookUpWait::None : Winsock1->lookUpWait();
    // A store that accepted the login and closed the connection in the same moment is logged in
    // all the same: what fails is the step after it, however the two events were taken.
    const bool ok = (shpGo && !shpGo->isHidden()) || (answered && m_loginAccepted);
    // A login left unanswered: the store is out of step; a late answer must not be taken for
    // the next request.
    if (!ok && !answered && LinkOpen(Winsock1)) cmdClose_Click();
    if (!answered) SetRequestPending(false);
    return ok;
}

bool fmKWEN::ConnectAndWaitLogin(const QVariant& host, int limit, int* used) {
    gsReplyStatus.clear();
    gsReplyBody.clear();
    m_loginLookUp = platform::StoreSocket::LookUpWait::None;
    // A login password the frame cannot carry ends the visit before any connection.
    m_connectError = startConnection(*this, host);
    m_connectErrorNo = m_connectError.isEmpty() ? 0 : kOutOfStepNumber;  // the protocol's error
    if (!m_connectError.isEmpty()) {
        if (used) *used = 0;
        return false;
    }
    return WaitLogin(limit, used);
}

bool fmKWEN::StoredPasswordUnreadable(const QString& pwd) {
    return !basBase::ScrambleKeyReady() && pwd.isEmpty();
}

QString fmKWEN::LoginFailedText(const QString& keyNote) {
    const QString text = gsReplyBody.trimmed().isEmpty() ? LoginUnansweredText() : gsReplyBody;
    return keyNote.isEmpty() ? text : text + QStringLiteral("; ") + keyNote;
}

// ---------------------------------------------------------------- the stores' visits

void fmKWEN::BeginVisits(const QString& by) {
    m_visitNotes = VisitNotes{};
    if (!LinkOpen(Winsock1)) return;
    m_visitNotes.linkClosed = by + QStringLiteral("已關閉與 ") + LinkPeer() + QStringLiteral(" 的連線");
    cmdClose_Click();
    ShowLinkStatus(m_visitNotes.linkClosed);
}

bool fmKWEN::VisitLogin(const QVariant& host, int limit, const QString& logName, QString& failure, int* used,
                        bool cancellable) {
    // Without the key the store is expected to refuse: no box for each store.
    const bool unreadable = StoredPasswordUnreadable(fvLoginPWD.toString());
    bool in = false;
    int steps = 0;
    {
        const QScopedValueRollback<bool> quiet(m_quietLogin, m_quietLogin || unreadable);
        in = ConnectAndWaitLogin(host, limit, &steps);
    }
    if (used) *used = steps;
    if (in) return true;
    const bool keyMissing = unreadable && !gsReplyStatus.isEmpty();
    failure = LoginFailedText(keyMissing ? QStringLiteral("無密碼金鑰") : QString());
    if (keyMissing) m_visitNotes.keyMissing = true;
    if (cancellable && fvCancel) return false;
    // The record says why (none for the user's close): the row's text with its cause beside it,
    // or the status line of a socket error, which names the store and says it all.
    const LoginLoss loss = LoginLossOf(failure, steps, limit);
    const QString why = !m_connectError.isEmpty() || loss.cause == failure
                            ? loss.cause
                            : failure + QStringLiteral(" (") + loss.cause + QStringLiteral(")");
    RecordLinkFailure(logName, loss.number, why);
    return false;
}

void fmKWEN::EndVisits() {
    QStringList notes;
    if (!m_visitNotes.linkClosed.isEmpty()) notes << m_visitNotes.linkClosed;
    // Short enough for the status line beside the other note: what the key's own message says.
    if (m_visitNotes.keyMissing) {
        const QString why = basBase::ScrambleKeyMessage();
        notes << QStringLiteral("無法讀取存放的連線密碼: ") +
                     (why.isEmpty() ? QStringLiteral("須有密碼金鑰 (設定檔 [PARAM] 的 ScrambleKey)") : why);
    }
    if (!notes.isEmpty()) ShowLinkStatus(notes.join(QStringLiteral("; ")));
}

bool fmKWEN::ConnectTCP(const QString& host, const QString& port) {
    return basBase::GuardValue(QStringLiteral("fmHXKW_ConnectTCP"), false, [&] {
        InitLink();
        Winsock1->RemoteHost = host;
        Winsock1->RemotePort = port.trimmed().toInt();
        ResetLink();
        Winsock1->Connect();
        platform::ui().doEvents();
        basBase::Wait(1.0f);
        return true;
    });
}

bool fmKWEN::DataDisp(const QString& text, platform::Grid* grid) {
    return basBase::GuardValue(QStringLiteral("fmHXKW_DataDisp"), false, [&] {
        const QStringList pieces = text.split(gvETX);
        grid->setRows(grid->FixedRows());
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) grid->AddItem(pieces[i]);
        return true;
    });
}

QVariant fmKWEN::ProcessMsg(const QString& text, int count) {
    return basBase::GuardValue(QStringLiteral("fmHXKW_ProcessMsg"), QVariant(), [&]() -> QVariant {
        const QString kind = fvQueryKind.toString();
        platform::Grid* grid = kind == QLatin1String("Q_OCHECK")    ? fg1
                               : kind == QLatin1String("Q_MCHECK")  ? fg3
                               : kind == QLatin1String("Q_INVOICE") ? fgINV
                               : kind == QLatin1String("Q_PRODRPT") ? fgProdRPT
                                                                    : nullptr;
        if (grid) {
            if (DataDisp(text, grid)) {
                grid->AutoSize(0, grid->Cols() - 1);
                if (grid->Rows() == count + 1) {
                    basBase::gvMsg = QStringLiteral("總筆數：") + QString::number(count);
                    dispMsg(*this);
                    return true;
                }
                basBase::gvMsg = QStringLiteral("筆數不對");
                dispMsg(*this);
                return false;
            }
            basBase::gvMsg = QStringLiteral("收到資料有誤");
            dispMsg(*this);
            grid->setRows(grid->FixedRows());
            return false;
        }
        if (kind == QLatin1String("QSTORE")) {
            txtMsg->setPlainText(text);
            return true;
        }
        tabPage->setCurrTab(kSettingsPage);
        return true;
    });
}
