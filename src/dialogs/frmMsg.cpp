/*
 * Runs the timed message box as one shared window. SHOWMSG shows it modally and returns when it
 * closes, while ShowGo shows it above other windows and returns at once. Both refuse while the box
 * is already showing, run Form_Load when needed, and arm Timer1 through prepare. Every second
 * Timer1_Timer advances the countdown until the box unloads itself, and a key press or a mouse
 * press on the message unloads it sooner. Form_Unload clears m_loaded, so the next message loads
 * the customer name and display name again.
 */
#include "dialogs/frmMsg.h"

#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <cmath>

#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/WholeNumber.h"

namespace dialogs {

int messageSeconds(const QVariant& pvSeconds) {
    if (!pvSeconds.isValid() || pvSeconds.isNull()) return 3;
    bool ok = false;
    const double v = pvSeconds.toDouble(&ok);
    if (!ok) throw RunError(13, QStringLiteral("Type mismatch"));
    return WholeInRange<qint16>(std::nearbyint(v));
}

frmMsg& frmMsg::instance() {
    // Built on the first call and never deleted, so the timer, countdown and loaded flag carry
    // over from one message to the next.
    static frmMsg* form = new frmMsg();
    return *form;
}

frmMsg::frmMsg() {
    setObjectName("frmMsg");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setClientSizeTwips(7065, 4320);
    move(platform::twipsToPx(2775), platform::twipsToPx(2010));
    const QColor blue(0, 0, 0xC0);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, blue);
    setPalette(pal);

    Frame1 = new QFrame(this);
    Frame1->setObjectName("Frame1");
    // The frame covers the whole client area, which lets a press on it close the box through
    // eventFilter.
    Frame1->setGeometry(rect());
    lblCustName = makeLabel(Frame1, "lblCustName", QString());
    lblCustName->setFont(formFont("Arial", 14.25));
    lblCustName->setStyleSheet(QStringLiteral("color: rgb(128,255,255); background: transparent;"));
    placeTwips(lblCustName, 120, 120, 3600, 420);
    lblMsg = makeLabel(Frame1, "lblMsg", QString());
    lblMsg->setFont(formFont("Times New Roman", 18, true));
    lblMsg->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblMsg->setStyleSheet(QStringLiteral("color: rgb(128,255,255); background: transparent;"));
    placeTwips(lblMsg, 3720, 120, 3225, 480);
    imgLogo = makeLabel(Frame1, "imgLogo", QString());
    imgLogo->setScaledContents(true);
    placeTwips(imgLogo, 120, 840, 1560, 1560);
    txtMsg = new QPlainTextEdit(Frame1);
    txtMsg->setObjectName("txtMsg");
    txtMsg->setReadOnly(true);
    txtMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMsg->setFont(formFont("Times New Roman", 15.75, true));
    txtMsg->setStyleSheet(
        QStringLiteral("QPlainTextEdit { background: rgb(255,255,192); color: rgb(192,0,0); }"));
    placeTwips(txtMsg, 1800, 840, 5145, 3360);
    // The filter goes on the viewport because a QPlainTextEdit receives its mouse presses there,
    // not on the edit itself.
    txtMsg->viewport()->installEventFilter(this);
    Frame1->installEventFilter(this);

    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    setKeyPreview(true);
}

void frmMsg::Form_Load() {
    lblCustName->setText(basBase::gsCustName);
    lblMsg->setText(QGuiApplication::applicationDisplayName());
    txtMsg->clear();
    m_loaded = true;
}

void frmMsg::Form_Unload() {
    Timer1.stop();
    hide();
    m_loaded = false;
}

void frmMsg::prepare(const QString& pvMsg, const QVariant& pvSeconds) {
    // Setting ticks to zero makes each message count from the start. The first tick comes one
    // second after Timer1 starts.
    countdown.seconds = messageSeconds(pvSeconds);
    countdown.ticks = 0;
    Timer1.start(1000);
    txtMsg->setPlainText(pvMsg);
}

void frmMsg::SHOWMSG(const QString& pvMsg, const QVariant& pvSeconds) {
    if (isShowing()) return;  // a message already up: this one is dropped
    basBase::Guard("frmMsg_ShowMsg", [&] {
        if (!m_loaded) Form_Load();
        hide();
        prepare(pvMsg, pvSeconds);
        // Clears the stay-on-top flag that an earlier ShowGo may have left set.
        setWindowFlag(Qt::WindowStaysOnTopHint, false);
        showModal();
    });
}

void frmMsg::ShowGo(const QString& pvMsg, const QVariant& pvSeconds) {
    if (isShowing()) return;
    basBase::Guard("frmMsg_ShowGo", [&] {
        if (!m_loaded) Form_Load();
        prepare(pvMsg, pvSeconds);
        setWindowFlag(Qt::WindowStaysOnTopHint, true);
        show();
    });
}

void frmMsg::Timer1_Timer() {
    basBase::Guard("frmMsg_Timer1_Timer", [&] {
        // With 3 seconds, ticks 1 and 2 beep and tick 3 unloads, so the box stays up about three
        // seconds with two beeps.
        if (countdown.tick()) {
            Form_Unload();
            return;
        }
        platform::ui().beep();
        // Enables and activates the box again on each beep, so that a key press reaches
        // Form_KeyPress and closes it.
        setEnabled(true);
        activateWindow();
    });
}

void frmMsg::Form_KeyPress(int& keyAscii) {
    // Zeroing the key consumes it, and any key closes the box.
    keyAscii = 0;
    Form_Unload();
}

// The window closes itself from its title bar, so this only stops the countdown and marks the form
// unloaded; the next message then reloads it.
void frmMsg::Form_TitleBarClose() {
    Timer1.stop();
    m_loaded = false;
}

bool frmMsg::eventFilter(QObject* o, QEvent* e) {
    // Acts only while the box is visible. Returning true swallows the press, so it does not reach
    // the text area.
    if (e->type() == QEvent::MouseButtonPress && (o == Frame1 || o == txtMsg->viewport()) && isVisible()) {
        Form_Unload();
        return true;
    }
    return ModalForm::eventFilter(o, e);
}

}  // namespace dialogs
