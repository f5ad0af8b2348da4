/*
 * Builds a fixed-size test form laid out in twips, with a framed video pane whose server, user and
 * password come from the INI file. A click starts live video; the single-shot Timer1 then stops it
 * after 5000 ms and restarts it after 3000 ms, with m_phase telling each timeout which step it
 * ends. Closing the window stops the timer and the video and returns to Idle, so a later click can
 * begin a new cycle.
 */
#include "dialogs/Form1.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "base/basBase.h"
#include "dialogs/ModalForm.h"
#include "platform/LiveVideo.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

namespace dialogs {

namespace {
void place(QWidget* w, int l, int t, int wd, int h) {
    w->setGeometry(platform::twipsToPx(l), platform::twipsToPx(t), platform::twipsToPx(wd),
                   platform::twipsToPx(h));
}

// The reverse of the hex form: four hex digits a character, low byte first.
QString fromHex(const QString& hex) {
    QString out;
    // A length that is not a multiple of four, or any pair that is not hex, gives the empty text;
    // "4100" gives lo 0x41, hi 0x00, the character 'A'.
    if (hex.size() % 4) return out;
    for (int i = 0; i < hex.size(); i += 4) {
        bool ok1 = false, ok2 = false;
        const int lo = hex.mid(i, 2).toInt(&ok1, 16), hi = hex.mid(i + 2, 2).toInt(&ok2, 16);
        if (!ok1 || !ok2) return QString();
        out += QChar(char16_t(lo | (hi << 8)));
    }
    return out;
}
}  // namespace

LiveVideoSettings LiveVideoSettings::fromIni(const QString& iniFile) {
    LiveVideoSettings s;
    s.server = basBase::ReadINI(iniFile, "PARAM", "LiveAVServer");
    s.user = basBase::ReadINI(iniFile, "PARAM", "LiveAVUser");
    const QString scrambled = basBase::ReadINI(iniFile, "PARAM", "LiveAVPwd");
    // The password stays empty when the entry is empty, when the key is not ready, or when Encrypt
    // yields no value.
    if (!scrambled.isEmpty() && basBase::ScrambleKeyReady())
        s.password = basBase::Encrypt(fromHex(scrambled), basBase::gsScrambleKey).value_or(QString());
    return s;
}

Form1::Form1(QWidget* parent) : QWidget(parent) {
    setObjectName("Form1");
    setWindowTitle(QStringLiteral("Form1"));
    setFixedSize(platform::twipsToPx(6525), platform::twipsToPx(8040));

    vsElastic1 = new QFrame(this);
    vsElastic1->setObjectName("vsElastic1");
    vsElastic1->setFrameShape(QFrame::Panel);
    place(vsElastic1, 1020, 1890, 4605, 3585);
    LiveAV1 = new platform::LiveVideo(vsElastic1);
    LiveAV1->setObjectName("LiveAV1");
    // Placed inside vsElastic1, so the offsets are from the frame's corner, not the form's.
    place(LiveAV1, 240, 150, 4095, 3255);
    const LiveVideoSettings s = LiveVideoSettings::fromIni(basBase::gsIniFile);
    LiveAV1->setServer(s.server);
    LiveAV1->setUser(s.user);
    LiveAV1->setPassword(s.password);

    Command2 = makeButton(this, "Command2", QStringLiteral("Command1"));
    place(Command2, 2490, 1050, 1545, 645);
    Label1 = makeLabel(this, "Label1", QStringLiteral("Label1"));
    place(Label1, 1920, 6840, 2595, 405);

    Timer1.setSingleShot(true);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
}

void Form1::Command2_Click() {
    if (cycling()) return;  // one cycle at a time
    startLive();
}

void Form1::startLive() {
    LiveAV1->Start();
    Label1->setText(QStringLiteral("LiveAV1.Start"));
    m_phase = Phase::Live;
    // Running events here can deliver the window's close, which sets Idle; the phase check then
    // keeps the timer from starting after the form closed.
    platform::ui().doEvents();
    if (m_phase == Phase::Live) Timer1.start(5000);
}

void Form1::Timer1_Timer() {
    if (m_phase == Phase::Live) {
        LiveAV1->Stop();
        m_phase = Phase::Stopped;
        // Re-arms the single-shot timer for the stopped pause; the next timeout takes the Stopped
        // branch.
        Timer1.start(3000);
    } else if (m_phase == Phase::Stopped) {
        // startLive arms the 5000 ms live pause again, so the cycle goes on until closeEvent makes
        // the phase Idle.
        startLive();
    }
}

void Form1::closeEvent(QCloseEvent* e) {
    // Stopping the timer first keeps a pending timeout from restarting the video after the window
    // closed.
    Timer1.stop();
    LiveAV1->Stop();
    m_phase = Phase::Idle;
    e->accept();
}

}  // namespace dialogs
