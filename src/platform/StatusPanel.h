#pragma once
// The layout panel used as a status line: a caption and a fill gauge drawn behind it. Callers
// reach both through the properties Caption and FloodPercent, so any object that has them can
// stand in for a panel.
#include <QFrame>
#include <QString>

namespace platform {

class StatusPanel : public QFrame {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption NOTIFY CaptionChanged)
    Q_PROPERTY(int FloodPercent READ FloodPercent WRITE setFloodPercent NOTIFY FloodPercentChanged)
  public:
    explicit StatusPanel(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    // An empty text clears the panel, except a standing caption, which only another text replaces.
    // The caption is the panel's tooltip too, for a text longer than the panel.
    void setCaption(const QString& text);
    // A caption that stands until another text replaces it: a hint the user still has to act on
    // outlasts the clears of timers and replies that come meanwhile. An empty text clears the
    // panel, a standing caption too (the user's own clear).
    void setStandingCaption(const QString& text);
    bool CaptionStands() const { return m_standing; }
    // 0 (empty) to 100 (full); values outside are held to that range.
    int FloodPercent() const { return m_flood; }
    void setFloodPercent(int percent);

    QSize sizeHint() const override;

  signals:
    void CaptionChanged(const QString& text);
    void FloodPercentChanged(int percent);
    void Click();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

  private:
    QString m_caption;
    bool m_standing = false;
    int m_flood = 0;
};

}  // namespace platform
