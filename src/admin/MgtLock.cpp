// The management lock of the set-up page and the change of the common connection password: the
// password is stored scrambled in the settings file and, on request, sent to every store of the
// store picker after a test of their logins; every completed change ends the program, so the next
// start works with the new password.
#include <QStringList>

#include "admin/StoreAdmin.h"
#include "base/Guard.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmSure.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"

using platform::ui;

namespace admin {

namespace {

const QString kSection = QStringLiteral("PARAM");
const QString kPwdKey = QStringLiteral("TCP_VNC_PWD");
const QString kTitle = QStringLiteral("變更密碼");
// Steps of 0.1 second a store has for its login answer and for its answer to the change.
constexpr int kLoginSteps = 70;
constexpr int kChangeSteps = 70;
// The new common password has at most this many characters.
constexpr int kMaxCommonPwd = 8;

void warn(const QString& text) {
    basBase::gvMsg = text;
    ui().msgBox(text, platform::vbOKOnly | platform::vbExclamation, basBase::gsAppTitle);
}

// The stored common password in the clear; nothing when it cannot be read back (no key, or a
// value that does not descramble), with the reason already shown.
std::optional<QString> readCommonPassword() {
    const QString stored = basBase::ReadINI(basBase::gsIniFile, kSection, kPwdKey);
    if (stored.isEmpty()) return QString();
    if (!basBase::ScrambleKeyReady()) {
        warn(basBase::ScrambleKeyMessage());
        return std::nullopt;
    }
    std::optional<QString> plain = basBase::Encrypt(stored, basBase::gsScrambleKey);
    if (!plain) warn(QStringLiteral("設定檔的連線密碼無法解密, 請重新設定 TCP_VNC_PWD"));
    return plain;
}

// Ends the program at once after the timed message: no exit question, no further events.
void endProgram(const QString& text, const QVariant& seconds = QVariant()) {
    dialogs::frmMsg::instance().SHOWMSG(text, seconds);
    ui().quit(0);
}

// The result list of a pass: the heading line, then one line per store of the picker.
struct PassResult {
    QStringList lines{QStringLiteral("分店\t連線狀態")};
    int successes = 0;
    int failures = 0;
    void add(const QString& store, const QString& result, bool ok) {
        lines << store + '\t' + result;
        ++(ok ? successes : failures);
    }
};

// Shows a pass's list in the confirm window's list (emptied first).
void fillList(const QStringList& lines) {
    dialogs::frmSure& sure = dialogs::frmSure::instance();
    sure.fgList->setRows(0);
    for (const QString& l : lines) sure.AddLine(l);
    sure.SetList(0, 1, 12);
}

}  // namespace

void StoreAdmin::cmdSet_Click(const LockView& v) {
    basBase::Guard(QStringLiteral("fmHX60KW_cmdSet_Click"), [&] {
        const std::optional<QString> pwd = readCommonPassword();
        if (!pwd) return;  // cannot be compared: the management stays as it is
        QString entry;
        if (!dialogs::frmANumKey::instance().EnterPWD(entry)) {
            v.mgtSet(QStringLiteral("LOCK"));
            return;
        }
        if (entry != *pwd) {
            endProgram(QStringLiteral("輸入密碼錯誤. 程式將強制結束!!"), 20);
            return;
        }
        v.mgtSet(QStringLiteral("OPEN"));
    });
}

void StoreAdmin::cmdSetPWD_Click(const LockView& v) {
    // The passes need the link to themselves: held from here to the procedure's end, also when
    // it ends by an error.
    basSOCKET::LinkHold hold(QStringLiteral("cmdSetPWD_Click"));
    if (!hold) {
        v.link.show(basSOCKET::LinkBusyText());
        return;
    }
    basBase::Guard(QStringLiteral("fmHX60KW_cmdSetPWD_Click"), [&] {
        // Without the key no new password can be stored: nothing is written, no store contacted.
        if (!basBase::ScrambleKeyReady()) {
            warn(basBase::ScrambleKeyMessage());
            return;
        }
        // The old common password.
        const std::optional<QString> oldPwd = readCommonPassword();
        if (!oldPwd) return;

        // The new one.
        QString newPwd;
        if (!dialogs::frmANumKey::instance().EnterPWD(newPwd)) return;
        if (newPwd.size() > kMaxCommonPwd) {
            dialogs::frmMsg::instance().SHOWMSG(QStringLiteral("連線密碼不能超過8碼"), 20);
            return;
        }
        // It goes to every store in the login and the change frames: one they cannot carry or no
        // one can type at a store (a control character, a character CP950 lacks) would lock the
        // console out of every store once written, so it is refused before anything is written
        // or sent.
        const KeptPassword kept = ScramblePassword(newPwd);
        if (!kept.ok) {
            dialogs::frmMsg::instance().SHOWMSG(kept.refusal, 20);
            return;
        }

        // The local password first. A password the settings file did not take is no change at
        // all: a store told of it would refuse the console at its next start.
        if (QString why; !basBase::WriteINI(basBase::gsIniFile, kSection, kPwdKey, kept.value, &why)) {
            warn(UnwrittenPasswordText(basBase::gsIniFile, why));
            return;
        }

        // The stores too?
        dialogs::frmSure& sure = dialogs::frmSure::instance();
        sure.ClearMsgFrom();  // no list under the question
        const bool toStores = sure.SHOWMSG(QStringLiteral("本機連線密碼(也是管理密碼)已更新") +
                                               QStringLiteral("要直接修改各分店的連線密碼嗎?"),
                                           kTitle, QStringLiteral("Y"), nullptr, QStringLiteral("是"),
                                           QStringLiteral("不要"), false);
        if (toStores) {
            // No store: the program goes on with the new password.
            platform::Grid* picker = v.fgStore;
            if (picker->Rows() <= 1) return;

            // The login of picker row k: the old common password, or else the store's own.
            // failure receives the store's text of a login that failed, which has its ERR record.
            QString failure;
            auto login = [&](int k) {
                return v.visits.login(picker->TextMatrix(k, 1),
                                      oldPwd->isEmpty() ? picker->TextMatrix(k, 2) : *oldPwd, kLoginSteps,
                                      nullptr, &failure);
            };

            // Test pass.
            PassResult test;
            for (int k = 1; k < picker->Rows(); ++k) {
                const bool in = login(k);
                test.add(picker->TextMatrix(k, 0), in ? QStringLiteral("連線成功") : failure, in);
            }

            // After a failure: go on?
            bool change = true;
            if (test.failures > 0) {
                fillList(test.lines);
                change = sure.SHOWMSG(QStringLiteral("連線測試結果：\r\n成功連線：%1\r\n連線失敗：%2\r\n"
                                                     "要進行修改各分店的密碼嗎?")
                                          .arg(test.successes)
                                          .arg(test.failures),
                                      kTitle, QStringLiteral("Y"), nullptr, QStringLiteral("確定"),
                                      QStringLiteral("取消"), false);
            }

            if (change) {
                // Change pass.
                PassResult pass;
                for (int k = 1; k < picker->Rows(); ++k) {
                    const QString store = picker->TextMatrix(k, 0);
                    if (!login(k)) {
                        pass.add(store, failure, false);
                        continue;
                    }
                    const basSOCKET::Reply reply = basSOCKET::Request(
                        v.link.socket, QStringLiteral("HX60"), QStringLiteral("UPDPWD"), QStringLiteral("00"),
                        QStringLiteral(" UpdatePwd ") + newPwd, kChangeSteps);
                    // A link the user or the store closed meanwhile is said as the cycle says it,
                    // never as a time-out.
                    if (reply.ok())
                        pass.add(store, QStringLiteral("變更密碼成功"), true);
                    else
                        pass.add(store,
                                 basSOCKET::RequestFailure(
                                     reply, reply.body.isEmpty() ? QStringLiteral("作業失敗") : reply.body,
                                     QStringLiteral("作業逾時"), QStringLiteral("fmHX60KW_cmdSetPWD_Click")),
                                 false);
                }

                // The outcome, with only its OK button.
                fillList(pass.lines);
                sure.SHOWMSG(QStringLiteral("變更密碼結果：\r\n成功：%1\r\n失敗：%2\r\n")
                                 .arg(pass.successes)
                                 .arg(pass.failures),
                             kTitle, QStringLiteral("N"), nullptr, QStringLiteral("確定"),
                             QStringLiteral("取消"), false);
            }
        }
        endProgram(QStringLiteral("作業完成, 程式將自動結束, 請重新進入."));
    });
}

}  // namespace admin
