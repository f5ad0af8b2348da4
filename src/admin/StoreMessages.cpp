// Messages to the stores: the one-store page sends the text of its box to the store its page
// switch logged in to; the all-stores page broadcasts the edited text to every store of the store
// picker (or the selected ones), one store at a time, and writes each store's outcome into fgList.
#include <QDate>
#include <QPlainTextEdit>

#include "admin/StoreAdmin.h"
#include "base/Guard.h"
#include "base/NumText.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/StoreStatements.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "dialogs/fmMsgEdit.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/StoreSocket.h"
#include "platform/Ui.h"

using platform::ui;

namespace admin {

namespace {

// Columns of fgList that the broadcast fills.
enum ListCol { kIP = 1, kPWD = 2, kState = 8 };

void status(fmKWEN& f, const QString& text) {
    basBase::gvMsg = text;
    basADOFG::DispElaMsg(f.elaMsg, basBase::gvMsg);
}

// Sends the message request on the open link; false when it could not be sent.
bool sendMessage(fmKWEN& f, const QString& text) {
    return basSOCKET::SendRequest(f.Winsock1, f.fvAPID.toString(), QStringLiteral("RTMSGF"), QStringLiteral("00"),
                                  MessagePayload(text));
}

}  // namespace

void StoreAdmin::cmdEditMsg_Click(fmKWEN& f) {
    basBase::Guard(QStringLiteral("fmHX60KW_cmdEditMsg_Click"), [&] {
        QString text;
        if (dialogs::fmMsgEdit::instance().ShowForm(text)) f.txtSendMsg->setPlainText(text);
    });
}

void StoreAdmin::cmdEditMsg1_Click(fmKWEN& f) {
    basBase::Guard(QStringLiteral("fmHX60KW_cmdEditMsg1_Click"), [&] {
        QString text = f.fvSendMsg;
        if (dialogs::fmMsgEdit::instance().ShowForm(text)) f.fvSendMsg = text;
        f.cmdSendMsg1->setVisible(!f.fvSendMsg.isEmpty());
    });
}

void StoreAdmin::cmdSendMsg_Click(fmKWEN& f) {
    const QString text = WithCrLf(f.txtSendMsg->toPlainText());
    if (text.isEmpty()) return;
    // The request has the link to itself until its answer.
    basSOCKET::LinkHold hold(QStringLiteral("cmdSendMsg_Click"));
    if (!hold) {
        status(f, basSOCKET::LinkBusyText());
        return;
    }
    basBase::Guard(QStringLiteral("fmHX60KW_cmdSendMsg_Click"), [&] {
        basSOCKET::gbReplyDone = false;
        if (!sendMessage(f, text))
            throw RunError(40006,
                           QStringLiteral("Wrong protocol or connection state for the requested transaction or "
                                          "request"));
        if (!basSOCKET::WaitReply(f.Winsock1)) {
            status(f, QStringLiteral("訊息傳送失敗-等待時間太長"));
            return;
        }
        basSOCKET::gbReplyDone = false;
        status(f, basSOCKET::gsReplyStatus == QLatin1String("00") ? QStringLiteral("訊息傳送成功")
                                                                   : QStringLiteral("訊息傳送失敗"));
    });
}

void StoreAdmin::cmdSendMsg1_Click(fmKWEN& f) {
    // One operation on the link at a time: a running cycle or another broadcast refuses this one.
    // The hold lasts to the closing steps, also after 中止查詢 (which clears fvBusy).
    basSOCKET::LinkHold hold(QStringLiteral("cmdSendMsg1_Click"));
    if (f.fvBusy || !hold) {
        status(f, basSOCKET::LinkBusyText());
        return;
    }
    basBase::Guard(QStringLiteral("fmHX60KW_cmdSendMsg1_Click"), [&] {
        if (f.fvSendMsg.isEmpty()) {
            status(f, QStringLiteral("無要傳送的訊息"));
            return;
        }
        // One budget of steps per store for its login and its answer.
        const int limit = f.SaveTrySec();

        f.fvCancel = false;
        f.fvBusy = true;
        f.txtQryTime->clear();
        f.cmdCancel->show();
        f.cmdQry->hide();
        f.cmdSendMsg1->hide();
        f.txtDisconnectCnt->setText(QStringLiteral("0"));

        // The stores that take part.
        if (f.fgStore->Rows() <= 1) return;
        f.ListStoresToVisit(f.chkSelectStore->checkState() == Qt::Checked);
        platform::Grid* list = f.fgList;

        // One store after the other.
        int visited = 0;
        for (int i = 1; i < list->Rows(); ++i) {
            ++visited;
            f.fvLoginPWD = list->TextMatrix(i, kPWD);
            int used = 0;
            if (f.ConnectAndWaitLogin(list->TextMatrix(i, kIP), limit, &used)) {
                list->setTextMatrix(i, kState, QStringLiteral("連線成功"));
                basSOCKET::gsReplyStatus.clear();
                basSOCKET::gbReplyDone = false;
                // The answer has what the login left of the store's budget.
                const bool answered =
                    sendMessage(f, f.fvSendMsg) && basSOCKET::WaitReply(f.Winsock1, std::max(0, limit - used));
                basSOCKET::gbReplyDone = false;
                list->setTextMatrix(i, kState,
                                    answered && basSOCKET::gsReplyStatus == QLatin1String("00")
                                        ? QStringLiteral("訊息傳送成功")
                                        : QStringLiteral("訊息傳送失敗"));
            } else {
                list->setTextMatrix(i, kState,
                                    basSOCKET::gsReplyBody.isEmpty() ? console::storeSql::kLoginFailed
                                                                     : basSOCKET::gsReplyBody);
                f.txtDisconnectCnt->setText(
                    QString::number(static_cast<long long>(basBase::Val(f.txtDisconnectCnt->text())) + 1));
            }
            if (f.fvCancel) return;
            list->AutoSize(0, list->Cols() - 1);
            f.cmdClose_Click();
        }

        // A completed broadcast that reached a store.
        if (visited > 0) {
            const QDateTime now = ui().now();
            f.txtQryTime->setText(basBase::DBDateDisp(now) + QStringLiteral("  ") +
                                  now.toString(QStringLiteral("HH:mm")));
        }
    });
    // Closing steps, after every outcome.
    basBase::GuardSilent(QStringLiteral("fmHX60KW_cmdSendMsg1_Click"), [&] {
        f.cmdCancel->hide();
        f.cmdQry->show();
        f.fvBusy = false;
        if (f.fvCancel) {
            f.cmdSendMsg1->hide();
            f.fvSendMsg.clear();
        } else {
            f.cmdSendMsg1->show();
        }
    });
}

}  // namespace admin
