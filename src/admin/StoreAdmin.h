#pragma once
// The store administration of the main form: the management lock of the set-up page and the
// change of the common connection password at every store, the messages to one store or to all,
// and the operator groups and operators of the store the link is logged in to. Attach wires the
// handlers to the form's controls and hands the form the services it calls.
#include <QObject>
#include <QString>
#include <array>

#include "admin/AdminViews.h"
#include "console/fmKWEN_services.h"

class QPushButton;
class fmKWEN;

namespace admin {

class StoreAdmin : public QObject, public console::ManagementLock, public console::OperatorListing {
    Q_OBJECT
  public:
    // Connects the buttons of pages 0, 1, 2 and 9 and sets the form's management lock and
    // operator listing to this object (which must outlive the form's use of them).
    void Attach(fmKWEN& f);

    // Connects the operators page's group grid, group code box and buttons (查詢, 刪除, 修改,
    // 密碼, 新增) to their handlers on v, which must outlive this object's use of it.
    void AttachOperators(const OperatorsView& v, const std::array<QPushButton*, 5>& buttons);

    // ---- the form's services: each runs its handler below on the form's view
    void cmdSet_Click(fmKWEN& f) override;
    void cmdSetPWD_Click(fmKWEN& f) override;
    void cmdQryGroup_Click(fmKWEN& f) override;

    // ---- management lock and password change (set-up page)
    void cmdSet_Click(const LockView& v);
    void cmdSetPWD_Click(const LockView& v);

    // ---- messages (one-store page, all-stores page)
    void cmdEditMsg_Click(const MessageView& v);
    void cmdSendMsg_Click(const MessageView& v);
    void cmdEditMsg1_Click(const BroadcastView& v);
    void cmdSendMsg1_Click(const BroadcastView& v);

    // ---- operators page
    void cmdQryGroup_Click(const OperatorsView& v);
    void fgGroup_Click(const OperatorsView& v);
    void txtGrpID_DblClick(const OperatorsView& v);
    void cmdDeleteUser_Click(const OperatorsView& v);
    void cmdUpdateUser_Click(const OperatorsView& v);
    void cmdSetPassword_Click(const OperatorsView& v);
    void cmdUPDNV_User_Click(const OperatorsView& v);

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    OperatorsView m_operators;
    // The group box the filter watches, only compared: while the form is torn down its box still
    // sends events, and the form may no longer be read then.
    const QObject* m_grpIdBox = nullptr;
};

// ---- texts and request parts shared by the handlers (tests read them too)

// The store's text for a password that the scrambler cannot keep (it would not read back).
QString UnkeepablePasswordText();
// The message when the new common password could not be written to the settings file, with why:
// nothing has changed and no store is asked.
QString UnwrittenPasswordText(const QString& iniFile, const QString& why);
// A typed password's kept form (the common password's for the settings file, an operator's hex
// for the store), or a refusal: a password the stores cannot take (basBase::TextUse::Password: a
// control character, a character CP950 lacks), then, for a non-empty password, no scrambler key
// or a password that would not read back. An empty password needs no key and is kept as the empty
// text.
struct KeptPassword {
    bool ok = false;
    QString value;    // the scrambled (or hex) form
    QString refusal;  // the message when not ok
};
KeptPassword ScramblePassword(const QString& plain);
KeptPassword OperatorPasswordHex(const QString& plain);

// The payload of the message request: the text without any end mark.
QString MessagePayload(const QString& text);
// The refusal of a message text a frame cannot carry (basBase::TextUse::Frame: a NUL, the end mark
// Chr(3), a character CP950 lacks). Empty when the text can be sent.
QString UnsendableMessageText(const QString& text);
// The text of a message box with CR LF line ends, whatever line ends it holds.
QString WithCrLf(const QString& text);

// The statements on the operator tables, sent with code "04".
namespace operatorSql {
QString Groups();
QString Operators(const QString& grpID);
QString Remove(const QString& grpID, const QString& userID);
QString Rename(const QString& grpID, const QString& oldUserID, const QString& newUserID,
               const QString& newUserName);
QString Password(const QString& grpID, const QString& userID, const QString& encodedPwd);
QString Add(const QString& grpID, const QString& userID, const QString& userName, const QString& encodedPwd);
}  // namespace operatorSql

}  // namespace admin
