// Messages to the stores: the one-store page sends the text of its box to the store its page
// switch logged in to; the all-stores page broadcasts the edited text to every store of the store
// picker (or the selected ones), one store at a time, and writes each store's outcome into fgList.
#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "admin/StoreAdmin.h"
#include "base/Guard.h"
#include "base/NumText.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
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

// The message request on the open link and its answer, waited for up to limit steps (-1: the
// request limit).
basSOCKET::Reply sendMessage(const console::StoreLink& link, const QString& text, int limit = -1) {
    return basSOCKET::Request(link.socket, link.apid(), QStringLiteral("RTMSGF"), QStringLiteral("00"),
                              MessagePayload(text), limit);
}

}  // namespace

void StoreAdmin::cmdEditMsg_Click(const MessageView& v) {
    basBase::Guard(QStringLiteral("fmHX60KW_cmdEditMsg_Click"), [&] {
        QString text;
        if (dialogs::fmMsgEdit::instance().ShowForm(text)) v.txtSendMsg->setPlainText(text);
    });
}

void StoreAdmin::cmdEditMsg1_Click(const BroadcastView& v) {
    basBase::Guard(QStringLiteral("fmHX60KW_cmdEditMsg1_Click"), [&] {
        QString text = *v.sendMsg;
        if (dialogs::fmMsgEdit::instance().ShowForm(text)) *v.sendMsg = text;
        v.cmdSendMsg1->setVisible(!v.sendMsg->isEmpty());
    });
}

void StoreAdmin::cmdSendMsg_Click(const MessageView& v) {
    const QString text = WithCrLf(v.txtSendMsg->toPlainText());
    if (text.isEmpty()) return;
    if (const QString refusal = UnsendableMessageText(text); !refusal.isEmpty()) {
        v.link.show(refusal);
        return;
    }
    // The request has the link to itself until its answer.
    basSOCKET::LinkHold hold(QStringLiteral("cmdSendMsg_Click"));
    if (!hold) {
        v.link.show(basSOCKET::LinkBusyText());
        return;
    }
    basBase::Guard(QStringLiteral("fmHX60KW_cmdSendMsg_Click"), [&] {
        const basSOCKET::Reply reply = sendMessage(v.link, text);
        if (!reply.sent)
            throw RunError(
                40006, QStringLiteral("Wrong protocol or connection state for the requested transaction or "
                                      "request"));
        if (!reply.answered) {
            // A link closed meanwhile (by the user, by the store) is said as such, never as a wait
            // too long.
            v.link.show(basSOCKET::UnansweredText(QStringLiteral("訊息傳送失敗-等待時間太長")));
            return;
        }
        v.link.show(reply.ok() ? QStringLiteral("訊息傳送成功") : QStringLiteral("訊息傳送失敗"));
    });
}

void StoreAdmin::cmdSendMsg1_Click(const BroadcastView& v) {
    // One operation on the link at a time: a running cycle or another broadcast refuses this one.
    // The hold lasts to the closing steps, also after 中止查詢 (which clears fvBusy).
    basSOCKET::LinkHold hold(QStringLiteral("cmdSendMsg1_Click"));
    if (*v.busy || !hold) {
        v.link.show(basSOCKET::LinkBusyText());
        return;
    }
    basBase::Guard(QStringLiteral("fmHX60KW_cmdSendMsg1_Click"), [&] {
        if (v.sendMsg->isEmpty()) {
            v.link.show(QStringLiteral("無要傳送的訊息"));
            return;
        }
        if (const QString refusal = UnsendableMessageText(*v.sendMsg); !refusal.isEmpty()) {
            v.link.show(refusal);
            return;
        }
        // One budget of steps per store for its login and its answer.
        const int limit = v.saveTrySec(QStringLiteral("fmHX60KW_cmdSendMsg1_Click"));

        *v.cancel = false;
        *v.busy = true;
        v.txtQryTime->clear();
        v.cmdCancel->show();
        v.cmdQry->hide();
        v.cmdSendMsg1->hide();
        v.txtDisconnectCnt->setText(QStringLiteral("0"));

        // The stores that take part.
        if (v.fgStore->Rows() <= 1) return;
        v.listStoresToVisit(v.chkSelectStore->checkState() == Qt::Checked);
        platform::Grid* list = v.fgList;

        // One store after the other; each store that failed has one ERR record naming it.
        const QString failed = QStringLiteral("訊息傳送失敗");
        int visited = 0;
        for (int i = 1; i < list->Rows(); ++i) {
            ++visited;
            int used = 0;
            QString failure;
            if (v.visits.login(list->TextMatrix(i, kIP), list->TextMatrix(i, kPWD), limit, &used, &failure)) {
                list->setTextMatrix(i, kState, QStringLiteral("連線成功"));
                // The answer has what the login left of the store's budget. A link the user or
                // the store closed meanwhile is said as the cycle says it; 中止查詢 leaves the
                // store failed without a record.
                const basSOCKET::Reply reply = sendMessage(v.link, *v.sendMsg, std::max(0, limit - used));
                list->setTextMatrix(
                    i, kState,
                    reply.ok()  ? QStringLiteral("訊息傳送成功")
                    : *v.cancel ? failed
                                : basSOCKET::RequestFailure(reply, failed, failed,
                                                            QStringLiteral("fmHX60KW_cmdSendMsg1_Click")));
            } else {
                list->setTextMatrix(i, kState, failure);
                v.txtDisconnectCnt->setText(
                    QString::number(static_cast<long long>(basBase::Val(v.txtDisconnectCnt->text())) + 1));
            }
            if (*v.cancel) return;
            // Only this store's row has changed since the list was fitted: widening to it fits
            // them all, at the cost of this row alone.
            list->WidenToFit(i, 0, list->Cols() - 1);
            v.visits.close();
        }

        // A completed broadcast that reached a store.
        if (visited > 0) {
            const QDateTime now = ui().now();
            v.txtQryTime->setText(basBase::DBDateDisp(now) + QStringLiteral("  ") +
                                  now.toString(QStringLiteral("HH:mm")));
        }
    });
    // Closing steps, after every outcome.
    basBase::GuardSilent(QStringLiteral("fmHX60KW_cmdSendMsg1_Click"), [&] {
        v.cmdCancel->hide();
        v.cmdQry->show();
        *v.busy = false;
        if (*v.cancel) {
            v.cmdSendMsg1->hide();
            v.sendMsg->clear();
        } else {
            v.cmdSendMsg1->show();
        }
    });
}

}  // namespace admin
