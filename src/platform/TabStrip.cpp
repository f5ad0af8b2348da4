/*
 * Implements the strip as a TabStripBar row over a QStackedWidget, laid out with no margins or
 * spacing. Clicks and the arrow, Home and End keys on the bar all go through TabStrip::setCurrTab,
 * which emits Switch and moves bar and stack together only when no handler sets cancel. Whenever
 * the strip changes the bar itself it blocks the bar's signals, so m_current alone decides the
 * page shown. While addPage adds a tab, the bar measures each caption once and caches the result.
 */
#include "platform/TabStrip.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace platform {

TabStripBar::TabStripBar(TabStrip* strip) : QTabBar(strip), m_strip(strip) {
    setFocusPolicy(Qt::StrongFocus);
    setExpanding(false);
    setDrawBase(true);
}

// While tabs are added, hints are cached by caption text, so two tabs captioned "A" share one
// measurement. Outside adding, every call measures afresh.
QSize TabStripBar::tabSizeHint(int index) const {
    if (!m_adding) return QTabBar::tabSizeHint(index);
    const QString caption = tabText(index);
    if (const auto it = m_addedHints.constFind(caption); it != m_addedHints.constEnd()) return *it;
    const QSize hint = QTabBar::tabSizeHint(index);
    m_addedHints.insert(caption, hint);
    return hint;
}

void TabStripBar::changeEvent(QEvent* e) {
    // A font, style or direction change makes the cached sizes wrong, so the next add measures
    // again.
    if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange ||
        e->type() == QEvent::LayoutDirectionChange)
        m_addedHints.clear();
    QTabBar::changeEvent(e);
}

void TabStripBar::mousePressEvent(QMouseEvent* e) {
    // The base handler is never called, so QTabBar cannot change the current tab by itself.
    if (e->button() != Qt::LeftButton) return;
    const int index = tabAt(e->position().toPoint());
    // A press on the current tab, or outside every tab (index -1), raises no Switch.
    if (index >= 0 && index != m_strip->CurrTab()) m_strip->setCurrTab(index);
}

// Dragging and releasing must not move tabs or change the current one behind the switch's back.
void TabStripBar::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
}
void TabStripBar::mouseMoveEvent(QMouseEvent* e) {
    e->accept();
}

void TabStripBar::keyPressEvent(QKeyEvent* e) {
    int step = 0;
    switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            step = -1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            step = 1;
            break;
        case Qt::Key_Home: {
            const int to = m_strip->nextAvailable(-1, 1);
            if (to >= 0) m_strip->setCurrTab(to);
            return;
        }
        case Qt::Key_End: {
            const int to = m_strip->nextAvailable(m_strip->count(), -1);
            if (to >= 0) m_strip->setCurrTab(to);
            return;
        }
        default:
            // Other keys skip QTabBar's own key handling, so they cannot move the tab either.
            QWidget::keyPressEvent(e);
            return;
    }
    // No wrap-around: Right on the last available tab finds -1 and nothing happens.
    const int to = m_strip->nextAvailable(m_strip->CurrTab(), step);
    if (to >= 0) m_strip->setCurrTab(to);
}

void TabStripBar::wheelEvent(QWheelEvent* e) {
    // The wheel is ignored, so it passes to the parent instead of changing tabs.
    e->ignore();
}

TabStrip::TabStrip(QWidget* parent) : QWidget(parent) {
    m_bar = new TabStripBar(this);
    m_stack = new QStackedWidget(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_bar);
    lay->addWidget(m_stack, 1);
}

int TabStrip::addPage(QWidget* page, const QString& caption) {
    m_pages.push_back(page);
    m_stack->addWidget(page);
    // addTab can move QTabBar's current tab and emit its signal; blocking keeps that from reaching
    // anyone, and the index is restored below.
    const QSignalBlocker block(m_bar);
    m_bar->setAddingTabs(true);
    m_bar->addTab(caption);
    m_bar->setAddingTabs(false);
    if (m_current < 0) {
        m_current = 0;
        m_bar->setCurrentIndex(0);
        m_stack->setCurrentIndex(0);
    } else {
        m_bar->setCurrentIndex(m_current);
    }
    return count() - 1;
}

QWidget* TabStrip::page(int index) const {
    return index >= 0 && index < count() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

bool TabStrip::setCurrTab(int index) {
    if (index < 0 || index >= count() || !TabEnabled(index)) return false;
    // A handler that runs events may delete the strip; after that, no member may be touched.
    QPointer<TabStrip> self(this);
    int cancel = 0;
    // The handler may run events (a login wait) and choose other pages meanwhile; the page it was
    // asked for is the one shown when it agrees.
    emit Switch(m_current, index, cancel);
    if (!self) return false;
    if (cancel != 0) return false;
    m_current = index;
    const QSignalBlocker block(m_bar);
    m_bar->setCurrentIndex(index);
    m_stack->setCurrentIndex(index);
    return true;
}

bool TabStrip::TabEnabled(int index) const {
    return index >= 0 && index < count() && m_bar->isTabEnabled(index);
}

void TabStrip::setTabEnabled(int index, bool on) {
    if (index < 0 || index >= count()) return;
    const QSignalBlocker block(m_bar);
    m_bar->setTabEnabled(index, on);
    // QTabBar moves its current tab away from a disabled one; the strip keeps its own.
    m_bar->setCurrentIndex(m_current);
}

QString TabStrip::TabCaption(int index) const {
    return m_bar->tabText(index);
}

void TabStrip::setTabCaption(int index, const QString& caption) {
    m_bar->setTabText(index, caption);
}

QString TabStrip::Caption() const {
    QStringList parts;
    for (int i = 0; i < count(); ++i) parts << m_bar->tabText(i);
    return parts.join('|');
}

void TabStrip::setCaption(const QString& caption) {
    const QStringList parts = caption.split('|');
    const QSignalBlocker block(m_bar);
    // Tabs are removed from the end. With 3 tabs and "a|b", pop_back leaves count() at 2, which is
    // the index of the last tab, and that tab is removed. The removed page is deleted, even one
    // handed to addPage.
    while (count() > parts.size()) {
        QWidget* last = m_pages.back();
        m_pages.pop_back();
        m_bar->removeTab(count());
        m_stack->removeWidget(last);
        delete last;
    }
    while (count() < parts.size()) {
        auto* page = new QWidget;
        m_pages.push_back(page);
        m_stack->addWidget(page);
        m_bar->addTab(QString());
    }
    for (int i = 0; i < count(); ++i) m_bar->setTabText(i, parts[i]);
    // split always gives at least one part, so index 0 exists here.
    if (m_current < 0 || m_current >= count()) m_current = 0;
    m_bar->setCurrentIndex(m_current);
    m_stack->setCurrentIndex(m_current);
}

int TabStrip::nextAvailable(int from, int step) const {
    // The search starts one step past from, so from itself is never returned, and it stops at
    // either end.
    for (int i = from + step; i >= 0 && i < count(); i += step)
        if (TabEnabled(i)) return i;
    return -1;
}

}  // namespace platform
