/*
 * Paints a sunken frame with a highlight gauge filled to the flood percent and the caption over
 * it. It signals caption and percent changes, and a left-button release inside the panel.
 */
#include "platform/StatusPanel.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace platform {

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

void StatusPanel::setCaption(const QString& text) {
    // While a caption stands, an empty text is ignored; any non-empty text ends the standing
    // state.
    if (m_standing && text.isEmpty()) return;
    m_standing = false;
    if (text == m_caption) return;
    m_caption = text;
    // A line longer than the panel is cut where the panel ends: the whole of it shows on hover.
    setToolTip(text);
    update();
    emit CaptionChanged(m_caption);
}

void StatusPanel::setStandingCaption(const QString& text) {
    // Standing is cleared first so that an empty text still reaches setCaption and clears the
    // panel.
    m_standing = false;
    setCaption(text);
    m_standing = !text.isEmpty();
}

void StatusPanel::setFloodPercent(int percent) {
    percent = std::clamp(percent, 0, 100);
    if (percent == m_flood) return;
    m_flood = percent;
    update();
    emit FloodPercentChanged(m_flood);
}

QSize StatusPanel::sizeHint() const {
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(m_caption) + 12, fm.height() + 8};
}

void StatusPanel::paintEvent(QPaintEvent* e) {
    QFrame::paintEvent(e);
    QPainter p(this);
    const QRect inner = contentsRect();
    if (m_flood > 0) {
        QRect gauge = inner;
        // Integer arithmetic: a 200-pixel-wide area at 37 percent fills 74 pixels.
        gauge.setWidth(inner.width() * m_flood / 100);
        p.fillRect(gauge, palette().color(QPalette::Highlight));
    }
    // At 100 the gauge covers the whole text area, so the highlighted-text colour keeps the
    // caption readable.
    p.setPen(palette().color(m_flood >= 100 ? QPalette::HighlightedText : QPalette::WindowText));
    p.drawText(inner.adjusted(4, 0, -4, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
}

void StatusPanel::mouseReleaseEvent(QMouseEvent* e) {
    QFrame::mouseReleaseEvent(e);
    // Releasing outside the panel after pressing inside emits no Click.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit Click();
}

}  // namespace platform
