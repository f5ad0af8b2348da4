#pragma once
// The live-video pane: where a video server's live picture would play. The video component is not
// available on this platform, so the pane keeps the server settings, starts and stops, and shows
// its state text in place of the picture.
#include <QString>
#include <QWidget>

namespace platform {

class LiveVideo : public QWidget {
    Q_OBJECT
  public:
    explicit LiveVideo(QWidget* parent = nullptr);

    void setServer(const QString& address) { m_server = address; }
    QString server() const { return m_server; }
    void setUser(const QString& user) { m_user = user; }
    QString user() const { return m_user; }
    // Kept for the connection only; never shown.
    void setPassword(const QString& password) { m_password = password; }
    bool hasPassword() const { return !m_password.isEmpty(); }

    // The state texts the pane shows.
    void setNoVideoText(const QString& t) {
        m_noVideo = t;
        update();
    }
    void setConnectingText(const QString& t) {
        m_connecting = t;
        update();
    }
    void setIdleText(const QString& t) {
        m_idle = t;
        update();
    }

    void Start();
    void Stop();
    bool isRunning() const { return m_running; }
    QString statusText() const { return m_running ? m_noVideo : m_idle; }

  signals:
    void started();
    void stopped();

  protected:
    void paintEvent(QPaintEvent* e) override;

  private:
    QString m_server, m_user, m_password;
    QString m_noVideo = QStringLiteral("No Video");
    QString m_connecting = QStringLiteral("Connecting...");
    QString m_idle = QStringLiteral("Idle");
    bool m_running = false;
};

}  // namespace platform
