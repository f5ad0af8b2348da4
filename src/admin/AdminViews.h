#pragma once
// What the store administration reaches of the main form: the store link, the controls of the
// pages it serves and the form's store visits (the login of one store at a time and the close of
// the link). StoreAdmin::Attach fills them from the form; a test may fill them from its own.
#include <QString>
#include <QVariant>
#include <functional>

#include "console/StoreLink.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
namespace platform {
class Grid;
}

namespace admin {

// The form's visits of the stores one after the other, each failure recorded as the visits of the
// query cycle record theirs, under the log name of the procedure that makes them.
struct StoreVisits {
    // Connects to host and waits up to limit steps for the login with password; true when the
    // store accepted it. used (when given) receives the steps the wait took; failure (when given)
    // the store's row text of a login that failed (the store's answer, "連線失敗" or the user's
    // close), whose ERR record is written.
    std::function<bool(const QVariant& host, const QVariant& password, int limit, int* used,
                       QString* failure)>
        login;
    // Closes the link as 斷線 does.
    std::function<void()> close;
};

// The management lock and the common password of the set-up page: the store picker the password
// goes to and the form's management mode ("LOCK", "OPEN").
struct LockView {
    console::StoreLink link;
    platform::Grid* fgStore = nullptr;
    StoreVisits visits;
    std::function<void(const QString& mode)> mgtSet;
};

// The message box of the one-store page.
struct MessageView {
    console::StoreLink link;
    QPlainTextEdit* txtSendMsg = nullptr;
};

// The broadcast of the all-stores page: its list and controls, the form's busy and cancel flags
// shared with the query cycle, the edited message, and the seconds box's budget and the list of
// the stores to visit, both from the form.
struct BroadcastView {
    console::StoreLink link;
    platform::Grid* fgStore = nullptr;
    platform::Grid* fgList = nullptr;
    QCheckBox* chkSelectStore = nullptr;
    QPushButton *cmdCancel = nullptr, *cmdQry = nullptr, *cmdSendMsg1 = nullptr;
    QLineEdit *txtQryTime = nullptr, *txtDisconnectCnt = nullptr;
    bool* busy = nullptr;
    bool* cancel = nullptr;
    QString* sendMsg = nullptr;
    StoreVisits visits;
    std::function<int(const QString& logName)> saveTrySec;  // the caller's log name reports a failed save
    std::function<void(bool onlySelected)> listStoresToVisit;
};

// The operators page: its grids and boxes, the window a change disables while it works, and the
// extension of the store's login answer (read at each click).
struct OperatorsView {
    console::StoreLink link;
    QWidget* window = nullptr;
    platform::Grid *fgGroup = nullptr, *fgUser = nullptr;
    QLineEdit *txtGrpID = nullptr, *txtUserID = nullptr, *txtUserName = nullptr, *txtPassword = nullptr;
    const QVariant* dbTypeExt = nullptr;
};

}  // namespace admin
