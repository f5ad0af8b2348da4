// fmKWEN: the page switch of tabPage. Every change of page stops the seating refresh and the live
// clock; page 10 starts the live start delay; page 2 closes the link and, with AutoQuery "Y",
// runs a query cycle; the one-store pages make sure the chosen store is logged in before their
// load runs.
#include <algorithm>
#include <cmath>

#include "base/Guard.h"
#include "base/NumText.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "console/fmKWEN_services.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"

using platform::ui;

void fmKWEN::tabPage_Switch(int /*oldTab*/, int newTab, int& cancel) {
    basBase::Guard("tabPage_Switch", [&] {
        Timer1->stop();
        Timer1->setInterval(0);
        Timer3->stop();
        const int limit = basSOCKET::LoginStepLimit(txtTrySec->text());

        if (newTab == kSettingsPage) {
            // nothing more
        } else if (newTab == kLiveMonitorPage) {
            if (!Timer2->isActive()) {
                TimerStart->start();
                Timer3->start();
                elaMsg->setCaption(StartDelayText());
            }
        } else if (fvBusy) {
            cancel = 1;
        } else {
            const QString opDate = txtOPDate->text();
            if (newTab == kBranchStatusPage) {
                // A link that another operation holds is not this page's to close.
                if (!shpGo->isHidden() && !basSOCKET::LinkBusy()) cmdClose_Click();
                if (fvAutoQuery == QLatin1String("Y")) cmdQry_Click();
            } else {
                const int r = fgIP->Row();
                if (r < 1) {
                    basBase::gvMsg = QStringLiteral("請先選擇一家分店..");
                    basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
                    cancel = 1;
                    return;
                }
                // The page holds the link from its login to the end of its load.
                basSOCKET::LinkHold hold(QStringLiteral("tabPage_Switch"));
                if (!hold) {
                    basBase::gvMsg = basSOCKET::LinkBusyText();
                    basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
                    cancel = 1;
                    return;
                }
                if (!shpGo->isHidden() && fvHostIP.toString() != fgIP->TextMatrix(r, 1)) {
                    cmdClose_Click();
                    basBase::Wait(1);
                }
                if (shpGo->isHidden()) {
                    hold.act([this] { cmdConnect_Click(); });
                    basSOCKET::gsReplyStatus.clear();
                    if (!WaitLogin(limit)) {
                        cancel = 1;
                        return;
                    }
                }
                basBase::gvMsg = QStringLiteral("分店連線查詢作業中, 請稍候..");
                basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
                ui().setWaitCursor(true);
                fvShownStore = basSOCKET::LinkPeer();
                const bool goOn = m_pageLoads ? m_pageLoads->LoadPage(*this, newTab, opDate) : true;
                if (goOn) elaMsg->setCaption(QString());
            }
        }
    });
    ui().setWaitCursor(false);
}
