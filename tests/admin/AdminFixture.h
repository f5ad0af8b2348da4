#pragma once
// The ground of the store administration's tests: a program folder with its settings and store
// list, the simulated stores, the operators page alone with the administration attached (the
// main form's: AdminConsole.h), and a script of answers for the modal dialogs the handlers open (each step
// acts on the dialog it expects and must close it; a dialog nobody expected is closed and recorded).
#include <QtTest>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <deque>
#include <functional>
#include <memory>

#include "admin/StoreAdmin.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "dialogs/fmMsgEdit.h"
#include "dialogs/fmUser.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmMsg.h"
#include "dialogs/frmSure.h"
#include "pages/StorePageLoads.h"
#include "platform/AnsiCodec.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/StoreSocket.h"
#include "support/BaseFixture.h"
#include "support/Shots.h"
#include "support/StorePages.h"
#include "support/StoreSim.h"
#include "support/TestLink.h"

namespace admintest {

const QString kKey = QStringLiteral("abc123");

// Answers for the modal dialogs, in the order they are expected to show.
class DialogScript : public QObject {
  public:
    DialogScript() {
        m_known = {&dialogs::frmANumKey::instance(), &dialogs::frmSure::instance(),
                   &dialogs::frmMsg::instance(), &dialogs::fmUser::instance(),
                   &dialogs::fmMsgEdit::instance()};
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }
    void expect(QWidget* dialog, std::function<void()> act) { m_steps.push_back({dialog, std::move(act)}); }
    bool done() const { return m_steps.empty(); }
    QStringList unexpected;
    void reset() {
        m_steps.clear();
        unexpected.clear();
    }

    // ---- the usual answers
    void keypad(const QString& entry) {
        auto& k = dialogs::frmANumKey::instance();
        expect(&k, [&k, entry] {
            k.txtDisp->setText(entry);
            k.cmdEnter->click();
        });
    }
    void keypadCancel() {
        auto& k = dialogs::frmANumKey::instance();
        expect(&k, [&k] { k.cmdExit->click(); });
    }
    // The confirm window: records its message, title, list and buttons, then answers.
    struct Sure {
        QString msg, title, ok, cancel;
        bool cancelShown = false;
        QStringList list;  // the list's rows, cells joined by Tab
        int fixedRows = -1;
        QString shot;  // not empty: the window's picture is saved under this name (HX_SHOTS)
    };
    void sure(bool ok, Sure* seen = nullptr) {
        auto& s = dialogs::frmSure::instance();
        expect(&s, [&s, ok, seen] {
            if (seen) {
                seen->msg = s.elaMsg->text();
                seen->title = s.windowTitle();
                seen->ok = s.cmdOK->text();
                seen->cancel = s.cmdCancel->text();
                seen->cancelShown = s.cmdCancel->isVisible();
                seen->fixedRows = s.fgList->FixedRows();
                seen->list.clear();
                for (int r = 0; r < s.fgList->Rows(); ++r) seen->list << s.fgList->rowCells(r).join('\t');
                if (!seen->shot.isEmpty()) testsupport::SaveShot(&s, seen->shot);
            }
            (ok ? s.cmdOK : s.cmdCancel)->click();
        });
    }
    // The timed message: records its text and seconds and lets its clock run out (it must stay
    // up to its last second).
    struct Timed {
        QString text;
        int seconds = -1;
        bool upToLastSecond = false;
    };
    void timed(Timed* seen = nullptr) {
        auto& m = dialogs::frmMsg::instance();
        expect(&m, [&m, seen] {
            const int secs = m.countdown.seconds;
            if (seen) {
                seen->text = m.txtMsg->toPlainText();
                seen->seconds = secs;
            }
            for (int t = 1; t < secs; ++t) m.Timer1_Timer();
            if (seen) seen->upToLastSecond = m.isVisible();
            m.Timer1_Timer();
        });
    }
    // The operator dialog: the boxes as it shows them, then new texts typed (null: left) and
    // 確認, or 取消.
    void user(bool ok, const QString& code = QString(), const QString& name = QString(),
              const QString& pwd = QString(), QString* caption = nullptr) {
        auto& u = dialogs::fmUser::instance();
        expect(&u, [&u, ok, code, name, pwd, caption] {
            if (caption) *caption = u.windowTitle() + '|' + u.txtUserID->text() + '|' + u.txtUserName->text();
            if (!code.isNull()) u.txtUserID->setText(code);
            if (!name.isNull()) u.txtUserName->setText(name);
            if (!pwd.isNull()) u.txtPWD->setText(pwd);
            (ok ? u.cmdOK : u.cmdCancel)->click();
        });
    }
    void msgEdit(bool ok, const QString& text) {
        auto& e = dialogs::fmMsgEdit::instance();
        expect(&e, [&e, ok, text] {
            e.setText(text);
            (ok ? e.cmdOK : e.cmdCancel)->click();
        });
    }

  private:
    struct Step {
        QWidget* dialog;
        std::function<void()> act;
    };
    void poll() {
        if (m_acting) return;
        for (QWidget* w : m_known) {
            if (!w->isVisible()) continue;
            m_acting = true;
            if (m_steps.empty() || m_steps.front().dialog != w) {
                unexpected << w->objectName();
                w->hide();
            } else {
                Step s = std::move(m_steps.front());
                m_steps.pop_front();
                s.act();
            }
            m_acting = false;
            return;
        }
    }
    std::vector<QWidget*> m_known;
    std::deque<Step> m_steps;
    QTimer m_timer;
    bool m_acting = false;
};

// The simulated stores of a test class, started once. Before each test every store answers
// normally again (the unreachable one, if any, stays unreachable) and forgets its scripts and the
// frames it received.
struct Stores {
    storesim::StoreSimulator sim;
    int unreachable = -1;
    bool start() {
        if (unreachable >= 0) {
            storesim::Faults refuse;
            refuse.refuse = true;
            sim.setFaults(unreachable, refuse);
        }
        return sim.start();
    }
    void reset() {
        for (int i = 0; i < sim.storeCount(); ++i) {
            if (i != unreachable) sim.setFaults(i, storesim::Faults());
            sim.clearScripts(i);
            sim.clearReceived(i);
        }
    }
};

// The texts of the message boxes shown so far.
inline QStringList BoxTexts(const platform::ScriptedUi& ui) {
    QStringList t;
    for (const auto& b : ui.boxes) t << b.text;
    return t;
}

// A program folder with the settings and the store list of the administration's tests. ini: the
// settings beside the port (ScrambleKey left out when key is empty); stores: name, address and own
// password of each row of the store list.
inline std::unique_ptr<testsupport::ProgramFolder> AdminFolder(const storesim::StoreSimulator& sim,
                                                               const QString& key,
                                                               const QString& commonPwdScrambled,
                                                               const QList<QStringList>& stores) {
    auto pf = std::make_unique<testsupport::ProgramFolder>();
    pf->ui.clock = QDateTime(QDate(2025, 3, 12), QTime(10, 0, 0));
    sim.followClock(pf->ui);  // each step ends when the link is quiet; delays are on the clock
    basSOCKET::SetStepMs(10);
    const QString ini = pf->path("HX60KW.INI");
    if (!key.isEmpty()) basBase::WriteINI(ini, "PARAM", "ScrambleKey", key);
    basBase::WriteINI(ini, "PARAM", "PORTNO", QString::number(sim.port()));
    basBase::WriteINI(ini, "PARAM", "ConnectTimeOut", "1");
    if (!commonPwdScrambled.isEmpty()) basBase::WriteINI(ini, "PARAM", "TCP_VNC_PWD", commonPwdScrambled);
    pf->init();
    QString ip = QStringLiteral("店名,IP,密碼,a,b,c\r\n");
    for (const QStringList& s : stores) ip += QString("%1,%2,%3,,,\r\n").arg(s[0], s[1], s[2]);
    pf->writeFile("ip.txt", platform::AnsiCodec::encode(ip));
    basSOCKET::giTimeout = 1;
    return pf;
}

// The operators page alone: the folder (AdminFolder), the store pages on a link of their own, and
// the administration attached to the operators page, its listing being the page load's.
struct OperatorsConsole {
    std::unique_ptr<testsupport::ProgramFolder> pf;
    platform::ScriptedUi* ui = nullptr;
    std::unique_ptr<testsupport::TestLink> link;
    std::unique_ptr<testsupport::StorePages> pages;
    std::unique_ptr<admin::StoreAdmin> admin;

    void start(const storesim::StoreSimulator& sim, const QString& key, const QString& commonPwdScrambled,
               const QList<QStringList>& stores) {
        pf = AdminFolder(sim, key, commonPwdScrambled, stores);
        ui = &pf->ui;
        link = std::make_unique<testsupport::TestLink>(nullptr);
        pages = std::make_unique<testsupport::StorePages>(link->socket, &link->dbTypeExt);
        link->setPanel(pages->elaMsg);
        admin = std::make_unique<admin::StoreAdmin>();
        testsupport::OperatorsPage* p = pages->operators;
        admin->AttachOperators(p->adminView, {p->cmdQryGroup, p->cmdDeleteUser, p->cmdUpdateUser,
                                              p->cmdSetPassword, p->cmdUPDNV_User});
        p->listGroups = [this] { admin->cmdQryGroup_Click(pages->operators->adminView); };
        pages->resize(1400, 800);
        pages->show();
    }
    // Logs in to the store at address and runs the operators page's load with the link held, as
    // the page switch does; true when the store accepted the login.
    bool openPage(const QString& address, const QString& password) {
        if (!link->login(address, storePort, password)) return false;
        basSOCKET::LinkHold hold(QStringLiteral("tabPage_Switch"));
        pages::LoadOperators(pages->operators->view, QString());
        return true;
    }
    void stop() {
        admin.reset();
        pages.reset();
        link.reset();
        pf.reset();
    }
    quint16 storePort = 0;
    QStringList boxTexts() const { return BoxTexts(*ui); }
};

}  // namespace admintest
