// The operators page: the operator groups and operators of the store the link is logged in to,
// listed into fgGroup and fgUser, and the changes of one operator (remove, new code and name, new
// password) and the add from the edit frame, all as statements with code "04" over the link.
// fgUser's Tag is the group whose operators the grid shows; the changes take the group from there.
#include <QLineEdit>

#include "admin/StoreAdmin.h"
#include "base/Guard.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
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

void status(fmKWEN& f, const QString& text) {
    basBase::gvMsg = text;
    basADOFG::DispElaMsg(f.elaMsg, basBase::gvMsg);
}

// The working state of a handler that sends: the form disabled and the hourglass while it works;
// both put back when the handler ends, also after an error.
class Working {
  public:
    explicit Working(fmKWEN& f) : m_f(f) {}
    ~Working() {
        if (m_disabled) m_f.setEnabled(true);
        ui().setWaitCursor(false);
    }
    void disable() {
        m_f.setEnabled(false);
        m_disabled = true;
    }
    static void hourglass() { ui().setWaitCursor(true); }

  private:
    fmKWEN& m_f;
    bool m_disabled = false;
};

// A request the user starts has the link to itself until its answer; while another operation
// holds the link it is refused. A link that is not open is not held, so the request reports the
// closed link as its error.
class Request {
  public:
    Request(fmKWEN& f, const QString& who) : m_hold(who) {
        m_refused = !m_hold && basSOCKET::RefuseUserStart();
        if (m_refused) status(f, basSOCKET::LinkBusyText());
        if (!basSOCKET::LinkOpen(f.Winsock1)) m_hold.release();
    }
    bool refused() const { return m_refused; }

  private:
    basSOCKET::LinkHold m_hold;
    bool m_refused = false;
};

bool select(fmKWEN& f, Grid* grid) {
    bool withHeader = false;
    return basSOCKET::SelectData(f.fvAPID.toString(), basBase::gvSQL, grid, f.Winsock1, withHeader, kCode);
}

bool update(fmKWEN& f) {
    return basSOCKET::UpdateData(f.fvAPID.toString(), basBase::gvSQL, f.fgUser, f.Winsock1, kCode);
}

// A code or name that cannot go into a frame of the link is refused with its message; true then.
bool unsendable(fmKWEN& f, const QString& code, const QString& name) {
    if (!dialogs::sendableUserText(code))
        status(f, dialogs::unsendableUserMessage(true));
    else if (!dialogs::sendableUserText(name))
        status(f, dialogs::unsendableUserMessage(false));
    else
        return false;
    return true;
}

// The operator row the remove, rename and password work on, after the checks in their order;
// 0 (with the message shown) when one fails.
int chosenOperator(fmKWEN& f) {
    if (f.fgGroup->Rows() <= 1) {
        status(f, QStringLiteral("請先查詢組別"));
        return 0;
    }
    if (f.fgUser->Tag.isEmpty()) {
        status(f, QStringLiteral("請先選定組別"));
        return 0;
    }
    if (f.fgUser->Rows() <= 1) {
        status(f, QStringLiteral("該組目前無作業人員"));
        return 0;
    }
    const int r = f.fgUser->Row();
    if (r < 1 || r >= f.fgUser->Rows()) {
        status(f, QStringLiteral("請選擇一位作業人員"));
        return 0;
    }
    return r;
}

// A change of the chosen operator: the checks, the dialog in its mode, then change(r, code,
// name, pwd) with the row and the dialog's answers, with the code and name as read before.
template <class Change>
void changeOperator(fmKWEN& f, const QString& logName, const QString& mode, Change change) {
    Request req(f, logName);
    if (req.refused()) return;
    Working work(f);
    basBase::Guard(QStringLiteral("fmHX60KW_") + logName, [&] {
        work.disable();
        const int r = chosenOperator(f);
        if (r == 0) return;
        const QString code = f.fgUser->TextMatrix(r, kUserID);
        const QString name = f.fgUser->TextMatrix(r, kUserName);
        QString newCode = code, newName = name, pwd;
        if (!dialogs::fmUser::instance().ShowInput(mode, newCode, newName, pwd)) return;
        Working::hourglass();
        change(r, code, newCode, newName, pwd);
    });
}

}  // namespace

void StoreAdmin::cmdQryGroup_Click(fmKWEN& f) {
    // Run by the page switch, which holds the link for the page's load.
    basSOCKET::LinkHold hold(QStringLiteral("cmdQryGroup_Click"));
    Working work(f);
    basBase::Guard(QStringLiteral("fmHX60KW_cmdQryGroup_Click"), [&] {
        status(f, QStringLiteral("查詢組別中..."));
        work.disable();
        Working::hourglass();
        basBase::gvSQL = operatorSql::Groups();
        select(f, f.fgGroup);
        f.fgGroup->AutoSize(0, f.fgGroup->Cols() - 1);
        f.fgGroup->setRow(0);
        f.fgUser->setRows(1);
        f.fgUser->Tag.clear();
        f.elaMsg->setCaption(QString());
    });
}

void StoreAdmin::fgGroup_Click(fmKWEN& f) {
    Request req(f, QStringLiteral("fgGroup_Click"));
    if (req.refused()) return;
    Working work(f);
    basBase::Guard(QStringLiteral("fmHX60KW_fgGroup_Click"), [&] {
        work.disable();
        Working::hourglass();
        if (f.fvDBTypeExt.toString().isEmpty() || f.fgGroup->Rows() <= 1) return;
        const int r = f.fgGroup->Row();
        if (r < 1 || r >= f.fgGroup->Rows()) {
            status(f, QStringLiteral("請選擇一個作業組別"));
            return;
        }
        const QString code = f.fgGroup->TextMatrix(r, 0);
        const QString name = f.fgGroup->TextMatrix(r, 1);
        if (f.txtGrpID->text().trimmed().isEmpty()) f.txtGrpID->setText(code);
        status(f, QStringLiteral("查詢") + name + QStringLiteral("的作業人員"));
        // The grid loses the rows of the group shown before the request, so rows and Tag always
        // belong to the same group, also when no answer comes.
        basBase::gvSQL = operatorSql::Operators(code);
        select(f, f.fgUser);
        f.fgUser->AutoSize(0, f.fgUser->Cols() - 1);
        f.fgUser->Tag = code;
        f.fgUser->setRow(0);
        f.elaMsg->setCaption(QString());
    });
}

void StoreAdmin::txtGrpID_DblClick(fmKWEN& f) {
    basBase::Guard(QStringLiteral("fmHX60KW_txtGrpID_DblClick"), [&] {
        const int r = f.fgGroup->Row();
        if (r >= 1 && r <= f.fgGroup->Rows() - 1) f.txtGrpID->setText(f.fgGroup->TextMatrix(r, 0));
    });
}

void StoreAdmin::cmdDeleteUser_Click(fmKWEN& f) {
    changeOperator(f, QStringLiteral("cmdDeleteUser_Click"), QStringLiteral("D"),
                   [&](int r, const QString& code, const QString&, const QString&, const QString& pwd) {
                       basBase::gvTmp = pwd;
                       basBase::gvSQL = operatorSql::Remove(f.fgUser->Tag, code);
                       if (update(f)) {
                           status(f, QStringLiteral("成功刪除作業人員"));
                           f.fgUser->RemoveItem(r);
                       } else {
                           status(f, QStringLiteral("刪除作業人員失敗"));
                       }
                   });
}

void StoreAdmin::cmdUpdateUser_Click(fmKWEN& f) {
    changeOperator(f, QStringLiteral("cmdUpdateUser_Click"), QStringLiteral("U"),
                   [&](int r, const QString& code, const QString& newCode, const QString& newName,
                       const QString& pwd) {
                       if (unsendable(f, newCode, newName)) return;
                       basBase::gvTmp = pwd;
                       basBase::gvSQL = operatorSql::Rename(f.fgUser->Tag, code, newCode, newName);
                       if (update(f)) {
                           status(f, QStringLiteral("成功修改作業人員"));
                           f.fgUser->setTextMatrix(r, kUserID, newCode);
                           f.fgUser->setTextMatrix(r, kUserName, newName);
                       } else {
                           status(f, QStringLiteral("修改作業人員失敗"));
                       }
                   });
}

void StoreAdmin::cmdSetPassword_Click(fmKWEN& f) {
    changeOperator(f, QStringLiteral("cmdSetPassword_Click"), QStringLiteral("P"),
                   [&](int, const QString& code, const QString&, const QString&, const QString& pwd) {
                       if (pwd.size() > kMaxOperatorPwd) {
                           status(f, QStringLiteral("密碼長度不可超過10個字元"));
                           return;
                       }
                       // The password exactly as typed, blanks around it included.
                       const KeptPassword hex = OperatorPasswordHex(pwd);
                       if (!hex.ok) {
                           status(f, hex.refusal);
                           return;
                       }
                       basBase::gvSQL = operatorSql::Password(f.fgUser->Tag, code, hex.value);
                       if (update(f)) {
                           status(f, QStringLiteral("成功設定密碼"));
                           f.txtPassword->setText(pwd);
                       } else {
                           status(f, QStringLiteral("無法設定密碼"));
                       }
                   });
}

void StoreAdmin::cmdUPDNV_User_Click(fmKWEN& f) {
    Working work(f);
    basBase::Guard(QStringLiteral("fmHX60KW_cmdUPDNV_User_Click"), [&] {
        const QString grp = f.txtGrpID->text().trimmed();
        const QString code = f.txtUserID->text().trimmed();
        const QString name = f.txtUserName->text().trimmed();
        const QString pwd = f.txtPassword->text().trimmed();
        if (grp.isEmpty()) return status(f, QStringLiteral("沒有設定組別"));
        if (code.isEmpty()) return status(f, QStringLiteral("沒有設定使用者代號"));
        if (name.isEmpty()) return status(f, QStringLiteral("沒有設定使用者名稱"));
        if (unsendable(f, code, name)) return;
        if (pwd.size() > kMaxOperatorPwd) return status(f, QStringLiteral("密碼長度不可超過10個字元"));
        const KeptPassword hex = OperatorPasswordHex(pwd);
        if (!hex.ok) return status(f, hex.refusal);
        Request req(f, QStringLiteral("cmdUPDNV_User_Click"));
        if (req.refused()) return;
        work.disable();
        Working::hourglass();
        basBase::gvSQL = operatorSql::Add(grp, code, name, hex.value);
        status(f, update(f) ? QStringLiteral("成功新增作業人員") : QStringLiteral("新增作業人員失敗"));
    });
}

}  // namespace admin
