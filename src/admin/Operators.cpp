// The operators page: the operator groups and operators of the store the link is logged in to,
// listed into fgGroup and fgUser, and the changes of one operator (remove, new code and name, new
// password) and the add from the edit frame, all as statements with code "04" over the link.
// fgUser's Tag is the group whose operators the grid shows; the changes take the group from there.
#include <QLineEdit>

#include "admin/StoreAdmin.h"
#include "base/Guard.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "dialogs/fmUser.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/StoreSocket.h"
#include "platform/Ui.h"

using platform::Grid;
using platform::ui;

namespace admin {

namespace {

const QString kCode = QStringLiteral("04");
constexpr int kMaxOperatorPwd = 10;

// Columns of fgUser.
enum UserCol { kUserID = 2, kUserName = 3 };

void status(const OperatorsView& v, const QString& text) {
    v.link.show(text);
}

// The working state of a handler that sends: the form disabled and the hourglass while it works;
// both put back when the handler ends, also after an error.
class Working {
  public:
    explicit Working(const OperatorsView& v) : m_window(v.window) {}
    ~Working() {
        if (m_disabled) m_window->setEnabled(true);
        ui().setWaitCursor(false);
    }
    void disable() {
        m_window->setEnabled(false);
        m_disabled = true;
    }
    static void hourglass() { ui().setWaitCursor(true); }

  private:
    QWidget* m_window;
    bool m_disabled = false;
};

// A request the user starts has the link to itself until its answer; while another operation
// holds the link it is refused. A link that is not open is not held, so the request reports the
// closed link as its error.
class Request {
  public:
    Request(const OperatorsView& v, const QString& who) : m_hold(who) {
        m_refused = !m_hold && basSOCKET::RefuseUserStart();
        if (m_refused) status(v, basSOCKET::LinkBusyText());
        if (!basSOCKET::LinkOpen(v.link.socket)) m_hold.release();
    }
    bool refused() const { return m_refused; }

  private:
    basSOCKET::LinkHold m_hold;
    bool m_refused = false;
};

// The statement (kept in gvSQL too) as a SELECT into grid, or as a change.
bool select(const OperatorsView& v, Grid* grid, const QString& sql) {
    basBase::gvSQL = sql;
    bool withHeader = false;
    return basSOCKET::SelectData(v.link.apid(), sql, grid, v.link.socket, withHeader, kCode);
}

bool update(const OperatorsView& v, const QString& sql) {
    basBase::gvSQL = sql;
    return basSOCKET::UpdateData(v.link.apid(), sql, v.fgUser, v.link.socket, kCode);
}

// A text the store cannot take as typed (see dialogs::sendableUserText) is refused with the message
// naming its field, the first such of the fields given in order; true then, and nothing is sent.
bool unsendable(const OperatorsView& v, std::initializer_list<std::pair<QString, QString>> fields) {
    for (const auto& [field, text] : fields)
        if (!dialogs::sendableUserText(text)) {
            status(v, dialogs::unsendableUserMessage(field, text));
            return true;
        }
    return false;
}

// The operator row the remove, rename and password work on, after the checks in their order;
// 0 (with the message shown) when one fails.
int chosenOperator(const OperatorsView& v) {
    if (v.fgGroup->Rows() <= 1) {
        status(v, QStringLiteral("請先查詢組別"));
        return 0;
    }
    if (v.fgUser->Tag.isEmpty()) {
        status(v, QStringLiteral("請先選定組別"));
        return 0;
    }
    if (v.fgUser->Rows() <= 1) {
        status(v, QStringLiteral("該組目前無作業人員"));
        return 0;
    }
    const int r = v.fgUser->Row();
    if (r < 1 || r >= v.fgUser->Rows()) {
        status(v, QStringLiteral("請選擇一位作業人員"));
        return 0;
    }
    return r;
}

// A change of the chosen operator: the checks, the dialog in its mode, then change(r, code,
// name, pwd) with the row and the dialog's answers, with the code and name as read before.
template <class Change>
void changeOperator(const OperatorsView& v, const QString& logName, const QString& mode, Change change) {
    Request req(v, logName);
    if (req.refused()) return;
    Working work(v);
    basBase::Guard(QStringLiteral("fmHX60KW_") + logName, [&] {
        work.disable();
        const int r = chosenOperator(v);
        if (r == 0) return;
        const QString code = v.fgUser->TextMatrix(r, kUserID);
        const QString name = v.fgUser->TextMatrix(r, kUserName);
        QString newCode = code, newName = name, pwd;
        if (!dialogs::fmUser::instance().ShowInput(mode, newCode, newName, pwd)) return;
        Working::hourglass();
        change(r, code, newCode, newName, pwd);
    });
}

}  // namespace

void StoreAdmin::cmdQryGroup_Click(const OperatorsView& v) {
    // Run by the page switch, which holds the link for the page's load.
    basSOCKET::LinkHold hold(QStringLiteral("cmdQryGroup_Click"));
    Working work(v);
    basBase::Guard(QStringLiteral("fmHX60KW_cmdQryGroup_Click"), [&] {
        status(v, QStringLiteral("查詢組別中..."));
        work.disable();
        Working::hourglass();
        select(v, v.fgGroup, operatorSql::Groups());
        v.fgGroup->AutoSize(0, v.fgGroup->Cols() - 1);
        v.fgGroup->setRow(0);
        v.fgUser->setRows(1);
        v.fgUser->Tag.clear();
        v.link.panel->setCaption(QString());
    });
}

void StoreAdmin::fgGroup_Click(const OperatorsView& v) {
    Request req(v, QStringLiteral("fgGroup_Click"));
    if (req.refused()) return;
    Working work(v);
    basBase::Guard(QStringLiteral("fmHX60KW_fgGroup_Click"), [&] {
        work.disable();
        Working::hourglass();
        if (v.dbTypeExt->toString().isEmpty() || v.fgGroup->Rows() <= 1) return;
        const int r = v.fgGroup->Row();
        if (r < 1 || r >= v.fgGroup->Rows()) {
            status(v, QStringLiteral("請選擇一個作業組別"));
            return;
        }
        const QString code = v.fgGroup->TextMatrix(r, 0);
        const QString name = v.fgGroup->TextMatrix(r, 1);
        if (v.txtGrpID->text().trimmed().isEmpty()) v.txtGrpID->setText(code);
        status(v, QStringLiteral("查詢") + name + QStringLiteral("的作業人員"));
        // The grid loses the rows of the group shown before the request, so rows and Tag always
        // belong to the same group, also when no answer comes.
        select(v, v.fgUser, operatorSql::Operators(code));
        v.fgUser->AutoSize(0, v.fgUser->Cols() - 1);
        v.fgUser->Tag = code;
        v.fgUser->setRow(0);
        v.link.panel->setCaption(QString());
    });
}

void StoreAdmin::txtGrpID_DblClick(const OperatorsView& v) {
    basBase::Guard(QStringLiteral("fmHX60KW_txtGrpID_DblClick"), [&] {
        const int r = v.fgGroup->Row();
        if (r >= 1 && r <= v.fgGroup->Rows() - 1) v.txtGrpID->setText(v.fgGroup->TextMatrix(r, 0));
    });
}

void StoreAdmin::cmdDeleteUser_Click(const OperatorsView& v) {
    changeOperator(v, QStringLiteral("cmdDeleteUser_Click"), QStringLiteral("D"),
                   [&](int r, const QString& code, const QString&, const QString&, const QString& pwd) {
                       basBase::gvTmp = pwd;
                       if (update(v, operatorSql::Remove(v.fgUser->Tag, code))) {
                           status(v, QStringLiteral("成功刪除作業人員"));
                           v.fgUser->RemoveItem(r);
                       } else {
                           status(v, QStringLiteral("刪除作業人員失敗"));
                       }
                   });
}

void StoreAdmin::cmdUpdateUser_Click(const OperatorsView& v) {
    changeOperator(
        v, QStringLiteral("cmdUpdateUser_Click"), QStringLiteral("U"),
        [&](int r, const QString& code, const QString& newCode, const QString& newName, const QString& pwd) {
            if (unsendable(v, {{dialogs::kUserCodeField, newCode}, {dialogs::kUserNameField, newName}}))
                return;
            basBase::gvTmp = pwd;
            if (update(v, operatorSql::Rename(v.fgUser->Tag, code, newCode, newName))) {
                status(v, QStringLiteral("成功修改作業人員"));
                v.fgUser->setTextMatrix(r, kUserID, newCode);
                v.fgUser->setTextMatrix(r, kUserName, newName);
            } else {
                status(v, QStringLiteral("修改作業人員失敗"));
            }
        });
}

void StoreAdmin::cmdSetPassword_Click(const OperatorsView& v) {
    changeOperator(v, QStringLiteral("cmdSetPassword_Click"), QStringLiteral("P"),
                   [&](int, const QString& code, const QString&, const QString&, const QString& pwd) {
                       if (pwd.size() > kMaxOperatorPwd) {
                           status(v, QStringLiteral("密碼長度不可超過10個字元"));
                           return;
                       }
                       // The password exactly as typed, blanks around it included.
                       const KeptPassword hex = OperatorPasswordHex(pwd);
                       if (!hex.ok) {
                           status(v, hex.refusal);
                           return;
                       }
                       if (update(v, operatorSql::Password(v.fgUser->Tag, code, hex.value))) {
                           status(v, QStringLiteral("成功設定密碼"));
                           v.txtPassword->setText(pwd);
                       } else {
                           status(v, QStringLiteral("無法設定密碼"));
                       }
                   });
}

void StoreAdmin::cmdUPDNV_User_Click(const OperatorsView& v) {
    Working work(v);
    basBase::Guard(QStringLiteral("fmHX60KW_cmdUPDNV_User_Click"), [&] {
        const QString grp = v.txtGrpID->text().trimmed();
        const QString code = v.txtUserID->text().trimmed();
        const QString name = v.txtUserName->text().trimmed();
        const QString pwd = v.txtPassword->text().trimmed();
        if (grp.isEmpty()) return status(v, QStringLiteral("沒有設定組別"));
        if (code.isEmpty()) return status(v, QStringLiteral("沒有設定使用者代號"));
        if (name.isEmpty()) return status(v, QStringLiteral("沒有設定使用者名稱"));
        if (unsendable(v, {{QStringLiteral("組別"), grp},
                           {dialogs::kUserCodeField, code},
                           {dialogs::kUserNameField, name}}))
            return;
        if (pwd.size() > kMaxOperatorPwd) return status(v, QStringLiteral("密碼長度不可超過10個字元"));
        const KeptPassword hex = OperatorPasswordHex(pwd);
        if (!hex.ok) return status(v, hex.refusal);
        Request req(v, QStringLiteral("cmdUPDNV_User_Click"));
        if (req.refused()) return;
        work.disable();
        Working::hourglass();
        status(v, update(v, operatorSql::Add(grp, code, name, hex.value))
                      ? QStringLiteral("成功新增作業人員")
                      : QStringLiteral("新增作業人員失敗"));
    });
}

}  // namespace admin
