// fmKWEN: the live-monitoring page's timers: the start delay, the pass timer and the clock, and
// the pass over the five watched stores (the day's takings, the day's guests, the month's takings).
#include <QDate>
#include <optional>

#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/basBase.h"
#include "console/StoreStatements.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/StatusPanel.h"
#include "platform/StoreSocket.h"
#include "platform/Ui.h"

namespace {
using namespace console::storeSql;

// The login wait of one watched store: 5 steps of 0.1 second.
constexpr int kPassLoginSteps = 5;
const QString kPassLog = QStringLiteral("fmHX60KW_GetDataFromStore");

}  // namespace

void fmKWEN::TimerStart_Timer() {
    ++fvStartTicks;
    if (fvStartTicks < 10) return;
    fvStartTicks = 0;
    Timer2->start();
    TimerStart->stop();
    // The delay's end takes its own text away, never what another procedure said meanwhile.
    if (elaMsg->Caption() == StartDelayText()) elaMsg->setCaption(QString());
}

QString fmKWEN::StartDelayText() {
    return QStringLiteral("10秒後開始連線");
}

void fmKWEN::Timer2_Timer() {
    ++fvPassTicks;
    if (fvPassTicks < 2) return;
    // A pass already running, or another operation holding the link: the pass waits for the
    // next tick.
    if (fvInPass || basSOCKET::LinkBusy()) return;
    GetDataFromStore();
    Timer2->stop();
    fvPassTicks = 0;
}

void fmKWEN::Timer3_Timer() {
    elaTime->setCaption(platform::ui().now().toString(QStringLiteral("yyyy/MM/dd HH:mm:ss")));
}

void fmKWEN::GetDataFromStore() {
    if (fvInPass) return;
    basSOCKET::LinkHold hold(QStringLiteral("GetDataFromStore"));
    if (!hold) return;
    fvInPass = true;
    const bool done = basBase::Guard(kPassLog, [&] {
        // The pass timer stays off while the pass runs; the common connection password.
        Timer2->stop();
        basSOCKET::RefreshLinkPWD(fvLinkPWD);
        const QDate today =
            platform::ui().now().date().isValid() ? platform::ui().now().date() : QDate::currentDate();

        BeginVisits(QStringLiteral("線上監控"));
        // The watched stores in slot order.
        for (size_t i = 0; i < elaStoreName.size(); ++i) {
            const QString name = elaStoreName[i]->Caption();
            const QString ip = elaStoreName[i]->property("Tag").toString();
            txtSalesAmt[i]->setText(QStringLiteral("0"));
            txtCustTotal[i]->setText(QStringLiteral("0"));
            txtMonthAmt[i]->setText(QStringLiteral("0"));
            if (!name.isEmpty() && !ip.isEmpty()) {
                const QString linkPwd = fvLinkPWD.toString();
                fvLoginPWD = linkPwd.isEmpty() ? txtPWD[i]->text() : linkPwd;
                // A store that cannot be read shows why in its message box.
                QString failure;
                if (VisitLogin(ip, kPassLoginSteps, kPassLog, failure)) {
                    txtMessage[i]->hide();
                    fvVisitFailure.clear();
                    // An answer of the names alone gives its figure no value: the slot shows 0.
                    VisitFigures([&] {
                        const QDate opDate = AskBusinessDate(today);
                        if (const std::optional<double> takings = AskTakings())
                            txtSalesAmt[i]->setText(basBase::GroupedNumber(*takings));
                        if (const std::optional<double> guests = AskNumber(sqlGuests()))
                            txtCustTotal[i]->setText(basBase::PlainNumber(*guests));
                        if (const std::optional<double> month = AskNumber(sqlMonthTakings(opDate)))
                            txtMonthAmt[i]->setText(basBase::GroupedNumber(*month));
                    });
                    // A store that failed after its login (its link lost or out of step, a
                    // statement refused, a figure it cannot give) is shown as one that could
                    // not be read, never as a day of zeros, and without the figures it gave
                    // before: once the link is out of step, an earlier answer may have been
                    // another request's.
                    failure = VisitFailure(kPassLog);
                    if (!failure.isEmpty())
                        for (QLineEdit* box : {txtSalesAmt[i], txtCustTotal[i], txtMonthAmt[i]})
                            box->setText(QStringLiteral("0"));
                }
                if (!failure.isEmpty()) {
                    txtMessage[i]->setText(failure);
                    txtMessage[i]->show();
                }
            }
            cmdClose_Click();
        }
    });
    // The link never stays open after a store.
    if (!done && basSOCKET::LinkOpen(Winsock1)) cmdClose_Click();
    EndVisits();
    fvInPass = false;
    // The pass timer's handler stops it again right after the pass.
    Timer2->start();
}
