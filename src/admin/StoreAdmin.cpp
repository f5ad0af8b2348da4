// The wiring of the store administration to the main form, the password forms it stores and
// sends, the message payload and the statements on the operator tables.
#include "admin/StoreAdmin.h"

#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "base/UserText.h"
#include "base/basBase.h"
#include "console/fmKWEN.h"
#include "platform/Grid.h"

namespace admin {

namespace {

// ---- the administration's views of the form

// The visits of a procedure whose failures go to the ERR file under logName; cancellable: 中止查詢
// ends them (the broadcast's), and a store cut short by it has no record.
StoreVisits visitsOf(fmKWEN& f, const QString& logName, bool cancellable) {
    // Builds the two visit functions of one procedure; the login captures the form by reference
    // and logName and cancellable by its own copies, so a view can outlive this call only while
    // the form lives.
    return {.login =
                [&f, logName, cancellable](const QVariant& host, const QVariant& password, int limit,
                                           int* used, QString* failure) {
                    // VisitLogin takes no password argument, so each login first puts its password
                    // into the form's fvLoginPWD.
                    f.fvLoginPWD = password;
                    QString why;
                    const bool in = f.VisitLogin(host, limit, logName, why, used, cancellable);
                    // The failure text is handed back only when the caller asks for it; the
                    // password change passes &failure and no step count.
                    if (failure) *failure = why;
                    return in;
                },
            .close = [&f] { f.cmdClose_Click(); }};
}

// A fresh view on each click; its visits cannot be cut short by 中止查詢 and log under the same name
// the change pass gives RequestFailure, so both passes' failures sit under one procedure.
LockView lockOf(fmKWEN& f) {
    return {f.storeLink(), f.fgStore, visitsOf(f, QStringLiteral("fmHX60KW_cmdSetPWD_Click"), false),
            [&f](const QString& mode) { f.MgtSet(mode); }};
}

// busy, cancel and sendMsg point at the form's own fields, so the broadcast and the query cycle
// see each other's flags; its visits are the cancellable ones.
BroadcastView broadcastOf(fmKWEN& f) {
    return {.link = f.storeLink(),
            .fgStore = f.fgStore,
            .fgList = f.fgList,
            .chkSelectStore = f.chkSelectStore,
            .cmdCancel = f.cmdCancel,
            .cmdQry = f.cmdQry,
            .cmdSendMsg1 = f.cmdSendMsg1,
            .txtQryTime = f.txtQryTime,
            .txtDisconnectCnt = f.txtDisconnectCnt,
            .busy = &f.fvBusy,
            .cancel = &f.fvCancel,
            .sendMsg = &f.fvSendMsg,
            .visits = visitsOf(f, QStringLiteral("fmHX60KW_cmdSendMsg1_Click"), true),
            .saveTrySec = [&f](const QString& logName) { return f.SaveTrySec(logName); },
            .listStoresToVisit = [&f](bool onlySelected) { f.ListStoresToVisit(onlySelected); }};
}

// The window is the form itself, which Working disables; dbTypeExt is a pointer so fgGroup_Click
// reads the value current at each click.
OperatorsView operatorsOf(fmKWEN& f) {
    return {.link = f.storeLink(),
            .window = &f,
            .fgGroup = f.fgGroup,
            .fgUser = f.fgUser,
            .txtGrpID = f.txtGrpID,
            .txtUserID = f.txtUserID,
            .txtUserName = f.txtUserName,
            .txtPassword = f.txtPassword,
            .dbTypeExt = &f.fvDBTypeExt};
}

}  // namespace

// The message and broadcast views are captured by value once, here; the operator view is kept in
// m_operators for the buttons, the grid click and the double-click filter.
void StoreAdmin::Attach(fmKWEN& f) {
    f.setManagementLock(this);
    f.setOperatorListing(this);
    const MessageView message{f.storeLink(), f.txtSendMsg};
    const BroadcastView broadcast = broadcastOf(f);
    // With this as the context object, Qt drops each connection when the StoreAdmin is destroyed.
    auto on = [this](QPushButton* b, auto handler) { connect(b, &QPushButton::clicked, this, handler); };
    on(f.cmdEditMsg, [this, message] { cmdEditMsg_Click(message); });
    on(f.cmdSendMsg, [this, message] { cmdSendMsg_Click(message); });
    on(f.cmdEditMsg1, [this, broadcast] { cmdEditMsg1_Click(broadcast); });
    on(f.cmdSendMsg1, [this, broadcast] { cmdSendMsg1_Click(broadcast); });
    AttachOperators(operatorsOf(f),
                    {f.cmdQryGroup, f.cmdDeleteUser, f.cmdUpdateUser, f.cmdSetPassword, f.cmdUPDNV_User});
}

// Button i is wired to handler i, so the buttons must come in this order: query, remove, rename,
// password, add.
void StoreAdmin::AttachOperators(const OperatorsView& v, const std::array<QPushButton*, 5>& buttons) {
    m_operators = v;
    const std::array<void (StoreAdmin::*)(const OperatorsView&), 5> handlers = {
        &StoreAdmin::cmdQryGroup_Click, &StoreAdmin::cmdDeleteUser_Click, &StoreAdmin::cmdUpdateUser_Click,
        &StoreAdmin::cmdSetPassword_Click, &StoreAdmin::cmdUPDNV_User_Click};
    for (size_t i = 0; i < buttons.size(); ++i)
        connect(buttons[i], &QPushButton::clicked, this,
                [this, h = handlers[i]] { (this->*h)(m_operators); });
    connect(v.fgGroup, &platform::Grid::Click, this, [this] { fgGroup_Click(m_operators); });
    // QLineEdit has no double-click signal, so the group box's double click is caught by
    // eventFilter below.
    m_grpIdBox = v.txtGrpID;
    v.txtGrpID->installEventFilter(this);
}

void StoreAdmin::cmdSet_Click(fmKWEN& f) {
    cmdSet_Click(lockOf(f));
}

void StoreAdmin::cmdSetPWD_Click(fmKWEN& f) {
    cmdSetPWD_Click(lockOf(f));
}

void StoreAdmin::cmdQryGroup_Click(fmKWEN& f) {
    cmdQryGroup_Click(operatorsOf(f));
}

bool StoreAdmin::eventFilter(QObject* o, QEvent* e) {
    // Consuming the double click keeps the box from handling it as well; every other event goes on
    // as usual.
    if (o == m_grpIdBox && e->type() == QEvent::MouseButtonDblClick) {
        txtGrpID_DblClick(m_operators);
        return true;
    }
    return QObject::eventFilter(o, e);
}

// ---- passwords

QString UnkeepablePasswordText() {
    return QStringLiteral("密碼含有無法加密保存的字元, 請改用其他字元");
}

QString UnwrittenPasswordText(const QString& iniFile, const QString& why) {
    return QStringLiteral("新的連線密碼無法寫入設定檔 %1\r\n%2\r\n密碼未變更, 也未通知任何分店")
        .arg(QDir::toNativeSeparators(iniFile), why);
}

namespace {
// Scrambles a non-empty password with form(), refusing first one that the stores cannot take
// (the rule of every password typed, the refusal naming field), then one without the key or
// that would not read back.
template <class Form>
KeptPassword keep(const QString& field, const QString& plain, Form form) {
    // The checks run in order: the text rule, then an empty password, then the key, then the form;
    // k.value stays empty unless all pass.
    KeptPassword k;
    k.refusal = basBase::TextRefusal(field, plain, basBase::TextUse::Password);
    if (!k.refusal.isEmpty()) return k;
    // An empty password accepted by the text rule comes back ok with an empty value even when no
    // key is set.
    if (plain.isEmpty()) {
        k.ok = true;  // no password: nothing to scramble, no key needed
        return k;
    }
    if (!basBase::ScrambleKeyReady()) {
        k.refusal = basBase::ScrambleKeyMessage();
        return k;
    }
    const std::optional<QString> v = form(plain);
    if (!v) {
        k.refusal = UnkeepablePasswordText();
        return k;
    }
    k.ok = true;
    k.value = *v;
    return k;
}
}  // namespace

// The same Encrypt call with the same key gives the clear text back, as readCommonPassword does
// with the stored TCP_VNC_PWD.
KeptPassword ScramblePassword(const QString& plain) {
    return keep(QStringLiteral("連線密碼"), plain,
                [](const QString& p) { return basBase::Encrypt(p, basBase::gsScrambleKey); });
}

// EncryptHex takes no key, but keep still refuses when the scramble key is not ready.
KeptPassword OperatorPasswordHex(const QString& plain) {
    return keep(QStringLiteral("作業人員的密碼"), plain,
                [](const QString& p) { return basBase::EncryptHex(p); });
}

// ---- messages

QString MessagePayload(const QString& text) {
    QString t = text;
    t.remove(QChar(3));
    return t;
}

QString UnsendableMessageText(const QString& text) {
    // An empty result means the text may go into a frame, as keep treats an empty refusal.
    return basBase::TextRefusal(QStringLiteral("訊息"), text, basBase::TextUse::Frame);
}

// CR LF becomes LF first so that a pair is not turned into two line ends; e.g. "a\r\nb\rc" gives
// "a\nb\nc" and then "a\r\nb\r\nc".
QString WithCrLf(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QChar('\r'), QChar('\n'));
    t.replace(QChar(0x2029), QChar('\n'));  // a paragraph end of the text box
    t.replace(QChar('\n'), QStringLiteral("\r\n"));
    return t;
}

// ---- statements on the operator tables: every value a quoted text literal; the changes name the
// table in lower case and the insert its password column UserPWD, as the stores expect.

namespace operatorSql {
namespace {
QString lit(const QString& v) {
    return basBase::QuotStrVar(v).toString();
}
// The row of one operator: the group from fgUser's Tag and the operator's code.
QString operatorRow(const QString& grpID, const QString& userID) {
    return QStringLiteral(" WHERE GrpID = ") + lit(grpID) + QStringLiteral(" AND UserID = ") + lit(userID);
}
}  // namespace

QString Groups() {
    return QStringLiteral("SELECT GrpID, GrpName FROM NV_GRP ORDER BY GrpID");
}

// The column order puts UserID in column 2 and UserName in column 3, the columns the operators
// page reads and writes.
QString Operators(const QString& grpID) {
    return QStringLiteral("SELECT RNo, GrpID, UserID, UserName, UserPwd FROM NV_User WHERE GrpID = ") +
           lit(grpID) + QStringLiteral(" ORDER BY UserID");
}

QString Remove(const QString& grpID, const QString& userID) {
    return QStringLiteral("DELETE FROM nv_user") + operatorRow(grpID, userID);
}

QString Rename(const QString& grpID, const QString& oldUserID, const QString& newUserID,
               const QString& newUserName) {
    // Matched by the old code, so the code itself can change; gsNowFunc goes in unquoted, as text
    // of the statement.
    return QStringLiteral("UPDATE nv_user SET UserID = ") + lit(newUserID) + QStringLiteral(", UserName = ") +
           lit(newUserName) + QStringLiteral(", UpdDate = ") + basBase::gsNowFunc +
           operatorRow(grpID, oldUserID);
}

QString Password(const QString& grpID, const QString& userID, const QString& encodedPwd) {
    return QStringLiteral("UPDATE nv_user SET UserPwd = ") + basBase::QuotStr(encodedPwd) +
           QStringLiteral(", PwdUpdDate = ") + basBase::gsNowFunc + operatorRow(grpID, userID);
}

// The values follow the column list in order; FileDate takes gsNowFunc unquoted.
QString Add(const QString& grpID, const QString& userID, const QString& userName, const QString& encodedPwd) {
    return QStringLiteral("INSERT INTO nv_user (GrpID, UserID, UserName, UserPWD, FileDate) VALUES (") +
           lit(grpID) + QStringLiteral(", ") + lit(userID) + QStringLiteral(", ") + lit(userName) +
           QStringLiteral(", ") + lit(encodedPwd) + QStringLiteral(", ") + basBase::gsNowFunc +
           QStringLiteral(")");
}

}  // namespace operatorSql

}  // namespace admin
