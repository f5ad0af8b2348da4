// The wiring of the store administration to the main form, the password forms it stores and
// sends, the message payload and the statements on the operator tables.
#include "admin/StoreAdmin.h"

#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

#include "base/basBase.h"
#include "console/fmKWEN.h"
#include "platform/Grid.h"

namespace admin {

void StoreAdmin::Attach(fmKWEN& f) {
    m_form = &f;
    f.setManagementLock(this);
    f.setOperatorListing(this);
    auto on = [this, &f](QPushButton* b, void (StoreAdmin::*handler)(fmKWEN&)) {
        connect(b, &QPushButton::clicked, this, [this, &f, handler] { (this->*handler)(f); });
    };
    on(f.cmdEditMsg, &StoreAdmin::cmdEditMsg_Click);
    on(f.cmdSendMsg, &StoreAdmin::cmdSendMsg_Click);
    on(f.cmdEditMsg1, &StoreAdmin::cmdEditMsg1_Click);
    on(f.cmdSendMsg1, &StoreAdmin::cmdSendMsg1_Click);
    on(f.cmdQryGroup, &StoreAdmin::cmdQryGroup_Click);
    on(f.cmdDeleteUser, &StoreAdmin::cmdDeleteUser_Click);
    on(f.cmdUpdateUser, &StoreAdmin::cmdUpdateUser_Click);
    on(f.cmdSetPassword, &StoreAdmin::cmdSetPassword_Click);
    on(f.cmdUPDNV_User, &StoreAdmin::cmdUPDNV_User_Click);
    connect(f.fgGroup, &platform::Grid::Click, this, [this, &f] { fgGroup_Click(f); });
    m_grpIdBox = f.txtGrpID;
    f.txtGrpID->installEventFilter(this);
}

bool StoreAdmin::eventFilter(QObject* o, QEvent* e) {
    if (o == m_grpIdBox && e->type() == QEvent::MouseButtonDblClick && m_form) {
        txtGrpID_DblClick(*m_form);
        return true;
    }
    return QObject::eventFilter(o, e);
}

// ---- passwords

QString UnkeepablePasswordText() {
    return QStringLiteral("密碼含有無法加密保存的字元, 請改用其他字元");
}

QString UnwrittenPasswordText(const QString& iniFile) {
    return QStringLiteral("新的連線密碼無法寫入設定檔 %1\r\n密碼未變更, 也未通知任何分店")
        .arg(QDir::toNativeSeparators(iniFile));
}

namespace {
// Scrambles a non-empty password with form(), refusing it without the key or when it would not
// read back.
template <class Form>
KeptPassword keep(const QString& plain, Form form) {
    KeptPassword k;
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

KeptPassword ScramblePassword(const QString& plain) {
    return keep(plain, [](const QString& p) { return basBase::Encrypt(p, basBase::gsScrambleKey); });
}

KeptPassword OperatorPasswordHex(const QString& plain) {
    return keep(plain, [](const QString& p) { return basBase::EncryptHex(p); });
}

// ---- messages

QString MessagePayload(const QString& text) {
    QString t = text;
    t.remove(QChar(3));
    return t;
}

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
QString operatorRow(const QString& grpID, const QString& userID) {
    return QStringLiteral(" WHERE GrpID = ") + lit(grpID) + QStringLiteral(" AND UserID = ") + lit(userID);
}
}  // namespace

QString Groups() {
    return QStringLiteral("SELECT GrpID, GrpName FROM NV_GRP ORDER BY GrpID");
}

QString Operators(const QString& grpID) {
    return QStringLiteral("SELECT RNo, GrpID, UserID, UserName, UserPwd FROM NV_User WHERE GrpID = ") +
           lit(grpID) + QStringLiteral(" ORDER BY UserID");
}

QString Remove(const QString& grpID, const QString& userID) {
    return QStringLiteral("DELETE FROM nv_user") + operatorRow(grpID, userID);
}

QString Rename(const QString& grpID, const QString& oldUserID, const QString& newUserID,
               const QString& newUserName) {
    return QStringLiteral("UPDATE nv_user SET UserID = ") + lit(newUserID) + QStringLiteral(", UserName = ") +
           lit(newUserName) + QStringLiteral(", UpdDate = ") + basBase::gsNowFunc + operatorRow(grpID, oldUserID);
}

QString Password(const QString& grpID, const QString& userID, const QString& encodedPwd) {
    return QStringLiteral("UPDATE nv_user SET UserPwd = ") + basBase::QuotStr(encodedPwd) +
           QStringLiteral(", PwdUpdDate = ") + basBase::gsNowFunc + operatorRow(grpID, userID);
}

QString Add(const QString& grpID, const QString& userID, const QString& userName, const QString& encodedPwd) {
    return QStringLiteral("INSERT INTO nv_user (GrpID, UserID, UserName, UserPWD, FileDate) VALUES (") +
           lit(grpID) + QStringLiteral(", ") + lit(userID) + QStringLiteral(", ") + lit(userName) +
           QStringLiteral(", ") + lit(encodedPwd) + QStringLiteral(", ") + basBase::gsNowFunc + QStringLiteral(")");
}

}  // namespace operatorSql

}  // namespace admin
