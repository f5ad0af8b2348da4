// fmKWEN: the set-up page's own handlers: editing and saving the store list, Enter in the list,
// the address test with the ping program, the remote viewer and the query-date pick.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStringDecoder>
#include <QVBoxLayout>

#include "base/Guard.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/StoreListFile.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "dialogs/frmFgDate.h"
#include "platform/ErrInfo.h"
#include "platform/ProcessRunner.h"
#include "platform/StatusPanel.h"
#include "platform/StoreSocket.h"
#include "platform/Ui.h"

using platform::ProcessRunner;
using platform::ui;

namespace {

// INI [PARAM] keys of the installation read here.
constexpr const char* kDefaultStorePWDKey = "DefaultStorePWD";  // password of a new store row
constexpr const char* kViewerKey = "VNCViewer";                 // the remote-viewer program
constexpr const char* kViewerArgsKey = "VNCViewerArgs";         // its arguments, {IP} and {PORT}
constexpr const char* kViewerPromptKey = "VNCPromptTitle";      // title of its password prompt

// The TigerVNC viewer of the distribution (package tigervnc-viewer): "host::port" reaches a port
// (one colon would mean a display number); its windows carry its process id, so the password
// prompt can be found among the windows of the process that was started, by its title ("VNC
// authentication", some versions adding the kind of security after it).
const QString kDefaultViewer = QStringLiteral("xtigervncviewer");
const QString kDefaultViewerArgs = QStringLiteral("{IP}::{PORT}");
const QString kDefaultViewerPrompt = QStringLiteral("VNC authentication");

// The viewer has this long to bring up its password prompt, looked for every kPromptPollMs.
constexpr int kPromptWaitMs = 2000;
constexpr int kPromptPollMs = 250;
// The store's viewer port has this long to answer the console's look before the viewer starts,
// in steps of kProbeStepMs.
constexpr int kProbeMs = 1500;
constexpr int kProbeStepMs = 100;

// Ping: four echo requests, each answer waited for at most 3 seconds.
const QStringList kPingOptions = {QStringLiteral("-c"), QStringLiteral("4"), QStringLiteral("-W"),
                                  QStringLiteral("3")};

constexpr int kNameCol = 0;
constexpr int kIPCol = 1;

void showMsg(fmKWEN* f, const QString& text) {
    basBase::gvMsg = text;
    basADOFG::DispElaMsg(f->elaMsg, basBase::gvMsg);
}

// What the user has to do at the viewer the console started: it stands in the status line until
// another text replaces it, whatever clears the line meanwhile (the end of the live page's start
// delay, the replies of its pass).
void showViewerHint(fmKWEN* f, const QString& text) {
    showMsg(f, text);
    f->elaMsg->setStandingCaption(text);
}

// A value that goes to another program as (part of) an argument: it must not read as an option
// and must stay one word.
bool isPlainWord(const QString& s) {
    if (s.isEmpty() || s.startsWith('-')) return false;
    for (QChar c : s)
        if (c.isSpace() || c.category() == QChar::Other_Control) return false;
    return true;
}

// The password a new store row starts with: INI [PARAM] DefaultStorePWD, kept in the protected
// form of the store list file (a plain value is taken as it stands); empty when not set.
QString defaultStorePWD() {
    const QString stored = basBase::ReadINI(basBase::gsIniFile, "PARAM", kDefaultStorePWDKey);
    if (stored.isEmpty()) return QString();
    std::optional<QString> plain = StoreListFile::UnprotectPWD(stored);
    return plain ? *plain : QString();
}

QString iniOr(const char* key, const QString& fallback) {
    const QString v = basBase::ReadINI(basBase::gsIniFile, "PARAM", key).trimmed();
    return v.isEmpty() ? fallback : v;
}

// The viewer's arguments: the configured form split into words (double quotes group), then the
// address and the port put in place of {IP} and {PORT} inside each word, so neither can add a word.
QStringList viewerArgs(const QString& form, const QString& ip, const QString& port) {
    QStringList args = QProcess::splitCommand(form);
    for (QString& a : args) {
        a.replace(QLatin1String("{IP}"), ip, Qt::CaseInsensitive);
        a.replace(QLatin1String("{PORT}"), port, Qt::CaseInsensitive);
    }
    return args;
}

// Runs xdotool with args and returns its output; nullopt when it did not run to a clean end.
std::optional<QByteArray> xdotool(const QString& exe, const QStringList& args) {
    QByteArray out;
    ProcessRunner::Result r = ProcessRunner::runAndWait(exe, args, [&out](const QByteArray& b) { out += b; });
    if (!r.started || !r.finished || r.exitCode != 0) return std::nullopt;
    return out;
}

// The numbers on the lines of xdotool's output (window ids).
QStringList windowIds(const QByteArray& out) {
    QStringList ids;
    for (const QByteArray& line : out.split('\n')) {
        const QByteArray id = line.trimmed();
        bool ok = false;
        id.toULongLong(&ok);
        if (ok) ids << QString::fromLatin1(id);
    }
    return ids;
}

// The first number on a line of xdotool's output (a window id), or empty.
QString firstWindow(const QByteArray& out) {
    return windowIds(out).value(0);
}

// The visible windows whose title begins with title (letter case aside), of the process pid only
// when pid is given.
QStringList titledWindows(const QString& exe, const QString& title, qint64 pid = 0) {
    // xdotool matches the title as an extended regular expression: every character of the
    // configured title is taken literally.
    QString pattern = QStringLiteral("^");
    for (QChar c : title) {
        if (QStringLiteral("\\^$.|?*+()[]{}").contains(c)) pattern += '\\';
        pattern += c;
    }
    QStringList args = {QStringLiteral("search"), QStringLiteral("--all"), QStringLiteral("--onlyvisible")};
    if (pid > 0) args << QStringLiteral("--pid") << QString::number(pid);
    const std::optional<QByteArray> found = xdotool(exe, args << QStringLiteral("--name") << pattern);
    return found ? windowIds(*found) : QStringList();
}

// The visible window of process pid whose title begins with title (letter case aside), or empty.
QString promptWindow(const QString& exe, qint64 pid, const QString& title) {
    return titledWindows(exe, title, pid).value(0);
}

// The keys of a text, one a character, as keysym names ("U" and its code point in hex).
QStringList textKeys(const QString& text) {
    QStringList keys;
    for (char32_t c : text.toUcs4())
        keys << QStringLiteral("U%1").arg(uint(c), 4, 16, QLatin1Char('0')).toUpper();
    return keys;
}

// Sends keys (keysym names) to window through xdotool, each pressed and released before the
// next. The press goes to the window (through the display's keyboard while the window has the
// focus); the release follows at once through the display's keyboard, which takes it only for a
// key its press left down, and so reaches the window, or the one that has the focus after a press
// that closed it; then the window is given the release itself (for a press sent to it while it
// had not the focus). A window that closed on a press ends the run there: no later key goes
// anywhere, and no key of the console stays down, whatever the window did.
void sendKeys(const QString& exe, const QString& window, const QStringList& keys) {
    QStringList args;
    for (const QString& k : keys)
        args << QStringLiteral("keydown") << QStringLiteral("--window") << window << k
             << QStringLiteral("keyup") << k << QStringLiteral("keyup") << QStringLiteral("--window")
             << window << k;
    xdotool(exe, args);
}

// Types text and Enter into the viewer's password prompt (xdotool exe): a window of the process
// pid titled as the prompt, waited for up to kPromptWaitMs and given the keyboard focus first;
// never into another window, such as the viewer's question whether to connect again. False when
// no prompt came up in time or it could not be given the focus.
bool typeIntoPrompt(const QString& exe, qint64 pid, const QString& title, const QString& text) {
    if (pid <= 0 || title.isEmpty()) return false;
    QString window;
    for (int waited = 0; (window = promptWindow(exe, pid, title)).isEmpty(); waited += kPromptPollMs) {
        if (waited >= kPromptWaitMs) return false;
        basBase::Wait(kPromptPollMs / 1000.0f);
    }
    xdotool(exe, {QStringLiteral("windowfocus"), window});
    const std::optional<QByteArray> focused = xdotool(exe, {QStringLiteral("getwindowfocus")});
    if (!focused || firstWindow(*focused) != window) return false;
    // Enter closes the prompt on its press.
    sendKeys(exe, window, textKeys(text) << QStringLiteral("Return"));
    return true;
}

// True when a visible window of another process than pid carries the prompt's title: the
// password prompt of a viewer started before, still waiting for its answer.
bool otherPromptUp(const QString& exe, qint64 pid, const QString& title) {
    const QStringList own = titledWindows(exe, title, pid);
    for (const QString& id : titledWindows(exe, title))
        if (!own.contains(id)) return true;
    return false;
}

// What answers at the store's viewer port. The remote-desktop protocol's server speaks first: its
// version ("RFB 003.008\n"); after the viewer's version it offers its kinds of security (from
// version 3.7 a count and the kinds, before it one kind in four bytes): 1 none, 2 a password.
enum class ViewerPort { Silent, NoPassword, Password, Unknown };

// Looks at the port before the viewer is started (never while the viewer is connected: a store's
// server may take one viewer at a time): up to the kinds of security, then the connection is
// closed. Silent when nothing takes the connection in kProbeMs; Unknown for a port that takes it
// but answers otherwise.
ViewerPort probeViewerPort(const QString& host, const QString& portText) {
    bool portOk = false;
    const int port = portText.toInt(&portOk);
    if (!portOk || port <= 0 || port > 65535) return ViewerPort::Unknown;
    platform::StoreSocket s;
    s.RemoteHost = host;
    s.RemotePort = port;
    bool connected = false, ended = false;
    QByteArray in;
    QObject::connect(&s, &platform::StoreSocket::ConnectEvent, [&] { connected = true; });
    QObject::connect(&s, &platform::StoreSocket::DataArrival, [&] { in += s.GetData(); });
    QObject::connect(&s, &platform::StoreSocket::CloseEvent, [&] { ended = true; });
    QObject::connect(&s, &platform::StoreSocket::Error, [&] { ended = true; });
    int minor = -1;  // the server's version, once the viewer's has been sent
    std::optional<ViewerPort> answer;
    const auto look = [&] {
        if (answer) return true;
        if (minor < 0 && in.size() >= 12) {
            bool majorOk = false, minorOk = false;
            const int major = in.mid(4, 3).toInt(&majorOk);
            minor = in.mid(8, 3).toInt(&minorOk);
            if (!in.startsWith("RFB ") || !majorOk || !minorOk || major < 3) {
                answer = ViewerPort::Unknown;
                return true;
            }
            if (major > 3) minor = 8;
            // The highest version both sides know: 3.8, 3.7, else 3.3.
            const QByteArray version = minor >= 8   ? "RFB 003.008\n"
                                       : minor == 7 ? "RFB 003.007\n"
                                                    : "RFB 003.003\n";
            s.SendData(version);
        }
        if (minor >= 7 && in.size() >= 13 && in.size() >= 13 + static_cast<uchar>(in[12])) {
            const QByteArray kinds = in.mid(13, static_cast<uchar>(in[12]));
            answer = kinds.contains(char(2))   ? ViewerPort::Password
                     : kinds.contains(char(1)) ? ViewerPort::NoPassword
                                               : ViewerPort::Unknown;
        } else if (minor >= 0 && minor < 7 && in.size() >= 16) {
            const int kind = static_cast<uchar>(in[15]) | (static_cast<uchar>(in[14]) << 8) |
                             (static_cast<uchar>(in[13]) << 16) | (static_cast<uchar>(in[12]) << 24);
            answer = kind == 2   ? ViewerPort::Password
                     : kind == 1 ? ViewerPort::NoPassword
                                 : ViewerPort::Unknown;
        } else if (ended) {
            answer = connected ? ViewerPort::Unknown : ViewerPort::Silent;
        }
        return answer.has_value();
    };
    s.Connect();
    for (int waited = 0; waited < kProbeMs && !look(); waited += kProbeStepMs)
        ui().runEventsFor(kProbeStepMs, look);
    s.Close();
    return answer.value_or(connected ? ViewerPort::Unknown : ViewerPort::Silent);
}

// Why no password went into the viewer's prompt, for the status line, the first cause found: a
// prompt of a viewer started before is up; nothing answered at the store's port; the store asks
// no password; else no prompt came (the text to type is named).
QString untypedText(const QString& exe, qint64 pid, const QString& title, ViewerPort store,
                    const QString& address, const QString& port) {
    if (otherPromptUp(exe, pid, title))
        return QStringLiteral("已有另一個遠端監控的密碼視窗開著, 請先輸入密碼或關閉它");
    if (store == ViewerPort::Silent)
        return QStringLiteral("分店 %1:%2 沒有回應, 請確認分店的遠端監控已啟動").arg(address, port);
    if (store == ViewerPort::NoPassword)
        return QStringLiteral("分店 %1 的遠端監控不需要密碼, 未輸入密碼").arg(address);
    return QStringLiteral("未出現密碼視窗, 請在遠端監控視窗輸入 ") + port + QStringLiteral(" 後按 Enter");
}

// Double clicks on a box reach the given handler.
class DblClickFilter : public QObject {
  public:
    DblClickFilter(QObject* box, std::function<void()> fn) : QObject(box), m_fn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::MouseButtonDblClick) m_fn();
        return false;
    }

  private:
    std::function<void()> m_fn;
};

}  // namespace

void fmKWEN::InitSetupPage() {
    fgIP->setEditable(true);
    connect(cmdAddStore, &QPushButton::clicked, this, [this] { cmdAddStore_Click(); });
    connect(cmdDelStore, &QPushButton::clicked, this, [this] { cmdDelStore_Click(); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { cmdSave_Click(); });
    connect(cmdECHO, &QPushButton::clicked, this, [this] { cmdECHO_Click(); });
    connect(cmdVNC, &QPushButton::clicked, this, [this] { cmdVNC_Click(); });
    connect(fgIP, &platform::Grid::Click, this, [this] { fgIP_Click(); });
    connect(fgIP, &platform::Grid::KeyPress, this, [this](int& keyAscii) { fgIP_KeyPress(keyAscii); });
    txtOPDate->installEventFilter(new DblClickFilter(txtOPDate, [this] { txtOPDate_DblClick(); }));
}

// ---------------------------------------------------------------- store list

void fmKWEN::cmdAddStore_Click() {
    basBase::Guard("fmHXKW_cmdAddStore_Click", [&] {
        fgIP->AddItem(QString());
        const int r = fgIP->Rows() - 1;
        fgIP->setTextMatrix(r, StoreListFile::kPwdCol, defaultStorePWD());
        fgIP->setFocus();
        fgIP->setRow(r);
        fgIP->setCol(kNameCol);
    });
}

void fmKWEN::cmdDelStore_Click() {
    basBase::Guard("fmHXKW_cmdDelStore_Click", [&] {
        const int r = fgIP->Row();
        if (r >= fgIP->FixedRows() && r <= fgIP->Rows() - 1) fgIP->RemoveItem(r);
    });
}

// The list is written through a temporary file that replaces the old one only when complete, so
// a failed save keeps the old file; the store picker is reloaded only after a save that worked.
void fmKWEN::cmdSave_Click() {
    basBase::Guard("fmHXKW_cmdSave_Click", [&] {
        if (!StoreListFile::SaveStoreList(fgIP)) return;
        StoreListFile::LoadStoreList(fgStore);
        fgStore->AutoSize(0);
    });
}

// A click only moves the current row.
void fmKWEN::fgIP_Click() {}

// Enter moves on like Tab: the grid gets a Tab after the Enter.
void fmKWEN::fgIP_KeyPress(int& keyAscii) {
    if (keyAscii != 13) return;
    QWidget* target = fgIP->focusProxy() ? fgIP->focusProxy() : fgIP;
    QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
}

// ---------------------------------------------------------------- address test

void fmKWEN::cmdECHO_Click() {
    basBase::Guard("cmdECHO_Click", [&] {
        if (fgIP->Rows() <= 1) return showMsg(this, QStringLiteral("客戶列表內無客戶"));
        const int r = fgIP->Row();
        if (r <= 0 || r >= fgIP->Rows()) return showMsg(this, QStringLiteral("請選擇一個客戶"));
        const QString cell = fgIP->TextMatrix(r, kIPCol);
        if (cell.isEmpty()) return;
        const QString address = cell.trimmed();
        // Blanks only, or a text that would reach ping as an option or as several words.
        if (!isPlainWord(address)) return showMsg(this, QStringLiteral("沒有設定客戶的IP"));

        const QString ping = ProcessRunner::findProgram(QStringLiteral("ping"));
        if (ping.isEmpty()) throw RunError(53, QStringLiteral("File not found: ping"));

        if (!frmPingOutput) {
            frmPingOutput = new QWidget(this, Qt::Window);
            frmPingOutput->setObjectName("frmPingOutput");
            auto* v = new QVBoxLayout(frmPingOutput);
            txtPingOutput = new QPlainTextEdit(frmPingOutput);
            txtPingOutput->setObjectName("txtPingOutput");
            txtPingOutput->setReadOnly(true);
            v->addWidget(txtPingOutput);
            frmPingOutput->resize(640, 360);
        }
        frmPingOutput->setWindowTitle(QStringLiteral("Ping ") + address);
        txtPingOutput->clear();
        frmPingOutput->show();
        frmPingOutput->raise();

        // The button stays off while ping runs; events go on meanwhile.
        cmdECHO->setEnabled(false);
        struct Reenable {
            QPushButton* b;
            ~Reenable() { b->setEnabled(true); }
        } reenable{cmdECHO};
        QStringDecoder decode(QStringDecoder::System);
        QPlainTextEdit* out = txtPingOutput;
        const ProcessRunner::Result res = ProcessRunner::runAndWait(ping, kPingOptions + QStringList{address},
                                                                    [&](const QByteArray& bytes) {
                                                                        out->moveCursor(QTextCursor::End);
                                                                        out->insertPlainText(decode(bytes));
                                                                        out->moveCursor(QTextCursor::End);
                                                                    });
        if (!res.started) throw RunError(75, QStringLiteral("ping: ") + res.error);
    });
}

// ---------------------------------------------------------------- remote viewer

void fmKWEN::cmdVNC_Click() {
    basBase::Guard("fmHX60KW_cmdVNC_Click", [&] {
        basSOCKET::RefreshLinkPWD(fvLinkPWD);
        if (fgIP->Rows() <= 1) return showMsg(this, QStringLiteral("客戶列表內無客戶"));
        const int r = fgIP->Row();
        if (r <= 0 || r >= fgIP->Rows()) return showMsg(this, QStringLiteral("請選擇一個客戶"));
        const QString port = txtVNC_Port->text().trimmed();
        if (!isPlainWord(port)) return showMsg(this, QStringLiteral("請輸入連接埠號碼"));
        const QString address = fgIP->TextMatrix(r, kIPCol).trimmed();
        if (!isPlainWord(address)) return showMsg(this, QStringLiteral("沒有設定客戶的IP"));

        QApplication::clipboard()->setText(port);

        const QString viewer = iniOr(kViewerKey, kDefaultViewer);
        const QString exe = ProcessRunner::findProgram(viewer);
        if (exe.isEmpty()) throw RunError(53, QStringLiteral("File not found: ") + viewer);
        // The password is typed with xdotool; without it the user types it. With it, what answers
        // at the store's port is looked at before the viewer connects, so that a prompt that does
        // not come can be told why.
        QString xdo;
        ViewerPort store = ViewerPort::Unknown;
        if (!chkInputVNCPwd->isChecked()) {
            xdo = ProcessRunner::findProgram(QStringLiteral("xdotool"));
            if (xdo.isEmpty())
                showViewerHint(this, QStringLiteral("找不到 xdotool, 請在遠端監控視窗輸入 ") + port +
                                         QStringLiteral(" 後按 Enter"));
            else
                store = probeViewerPort(address, port);
        }
        qint64 pid = 0;
        if (!ProcessRunner::startDetached(
                exe, viewerArgs(iniOr(kViewerArgsKey, kDefaultViewerArgs), address, port), &pid))
            throw RunError(75, QStringLiteral("Path/File access error: ") + viewer);

        ui().doEvents();
        if (chkInputVNCPwd->isChecked()) {
            // The user answers the prompt; it needs a moment to come up.
            basBase::Wait(2);
            return;
        }
        if (xdo.isEmpty()) return;  // said above
        const QString title = iniOr(kViewerPromptKey, kDefaultViewerPrompt);
        if (!typeIntoPrompt(xdo, pid, title, port))
            showViewerHint(this, untypedText(xdo, pid, title, store, address, port));
    });
}

// ---------------------------------------------------------------- query date

void fmKWEN::txtOPDate_DblClick() {
    dialogs::frmFgDate& cal = dialogs::frmFgDate::instance();
    if (cal.PickDate()) txtOPDate->setText(basBase::DBDateDisp(cal.DATEPICKED));
    ui().doEvents();
}
