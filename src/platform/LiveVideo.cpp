/*
 * Paints the pane black with its state text centred, and the server address in grey at the bottom
 * left when one is set; Start and Stop repaint and signal only when the running state actually
 * changes.
 */
#include "platform/LiveVideo.h"

#include <QPainter>

namespace platform {

LiveVideo::LiveVideo(QWidget* parent) : QWidget(parent) {
    // paintEvent fills the whole rectangle black before drawing, so nothing underneath needs
    // painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LiveVideo::Start() {
    if (m_running) return;
    m_running = true;
    update();
    emit started();
}

void LiveVideo::Stop() {
    if (!m_running) return;
    m_running = false;
    update();
    emit stopped();
}

void LiveVideo::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignCenter, statusText());
    if (!m_server.isEmpty()) {
        p.setPen(Qt::gray);
        p.drawText(rect().adjusted(4, 4, -4, -4), Qt::AlignLeft | Qt::AlignBottom, m_server);
    }
}

}  // namespace platform
