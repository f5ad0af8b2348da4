#pragma once
// The live-video test form: one video pane preset to the video server of the settings, and a
// button that starts and stops its live video over and over (5 seconds on, 3 seconds off) until the
// window closes.
#include <QTimer>
#include <QWidget>

class QFrame;
class QLabel;
class QPushButton;
namespace platform {
class LiveVideo;
}

namespace dialogs {

// Settings of the video server, INI section PARAM: LiveAVServer, LiveAVUser and LiveAVPwd (the
// password in the scrambled hex form of the installation's key).
struct LiveVideoSettings {
    QString server, user, password;
    static LiveVideoSettings fromIni(const QString& iniFile);
};

class Form1 : public QWidget {
    Q_OBJECT
  public:
    explicit Form1(QWidget* parent = nullptr);

    QFrame* vsElastic1;
    platform::LiveVideo* LiveAV1;
    QPushButton* Command2;
    QLabel* Label1;
    QTimer Timer1;  // the cycle's pauses: 5000 ms with live video, 3000 ms stopped

    void Command2_Click();
    void Timer1_Timer();
    bool cycling() const { return m_phase != Phase::Idle; }

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    enum class Phase { Idle, Live, Stopped };
    void startLive();
    Phase m_phase = Phase::Idle;
};

}  // namespace dialogs
