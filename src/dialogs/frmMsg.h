#pragma once
// The timed message box: one message in large red letters, a beep a second, closed by itself after
// the given seconds or at once by a key or a click on the message.
#include <QTimer>
#include <QVariant>

#include "dialogs/ModalForm.h"

class QFrame;
class QLabel;
class QPlainTextEdit;

namespace dialogs {

// The countdown of the box: one tick a second; it closes at the tick that reaches the seconds
// (at the first tick for 0 or less), every earlier tick beeps.
struct Countdown {
    int seconds = 3;
    int ticks = 0;
    // Counts a tick; true when the box closes now, false when it beeps and goes on.
    bool tick() { return ++ticks >= seconds; }
};
// The seconds argument as a 16-bit whole number (halves to even); 3 when left out. A run-time
// error (overflow, type mismatch) for a value that is no such number.
int messageSeconds(const QVariant& pvSeconds);

class frmMsg : public ModalForm {
    Q_OBJECT
  public:
    static frmMsg& instance();

    // Shows the message and returns when the box has closed.
    void SHOWMSG(const QString& pvMsg, const QVariant& pvSeconds = QVariant());
    // Shows the message above all other windows and returns at once.
    void ShowGo(const QString& pvMsg, const QVariant& pvSeconds = QVariant());

    QFrame* Frame1;
    QLabel* lblCustName;
    QLabel* lblMsg;
    QLabel* imgLogo;
    QPlainTextEdit* txtMsg;
    QTimer Timer1;
    Countdown countdown;

    // One tick of the countdown (Timer1 runs it every second).
    void Timer1_Timer();
    bool isLoaded() const { return m_loaded; }

  protected:
    void Form_KeyPress(int& keyAscii) override;
    void Form_TitleBarClose() override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    frmMsg();
    void Form_Load();
    void Form_Unload();
    void prepare(const QString& pvMsg, const QVariant& pvSeconds);
    bool m_loaded = false;
};

}  // namespace dialogs
