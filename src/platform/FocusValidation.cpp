#include "platform/FocusValidation.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace platform {

FocusValidation::FocusValidation(QWidget* window) : QObject(window), m_window(window) {
    qApp->installEventFilter(this);
}

bool FocusValidation::leaves(QWidget* box) const {
    return checksOnLeave && checksOnLeave(box);
}

bool FocusValidation::causes(QWidget* control) const {
    return !causesValidation || causesValidation(control);
}

bool FocusValidation::check(QWidget* box) {
    m_validating = true;
    const bool ok = !validate || validate(box);
    m_validating = false;
    return ok;
}

bool FocusValidation::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t != QEvent::FocusOut && t != QEvent::MouseButtonPress) return false;
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->window() != m_window || !m_window->isVisible()) return false;

    if (t == QEvent::FocusOut) {
        QWidget* box = w;
        const auto reason = static_cast<QFocusEvent*>(e)->reason();
        QWidget* next = QApplication::focusWidget();
        if (m_validating || !leaves(box) || !next || next->window() != m_window) return false;
        // A box that is being hidden (its page left in code) gives up the focus unchecked.
        if (!box->isVisible()) return false;
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason &&
            reason != Qt::MouseFocusReason)
            return false;
        if (!causes(next)) return false;
        if (!check(box)) {
            box->setFocus(Qt::OtherFocusReason);
            // The press that moved the focus follows this event: it must not reach its control.
            if (reason == Qt::MouseFocusReason) m_eatPress = true;
        }
        return false;
    }

    // Mouse press.
    if (m_eatPress) {
        m_eatPress = false;
        return true;
    }
    // A press made in code gives no focus of its own: run the check here.
    QWidget* box = m_window->focusWidget();
    if (e->spontaneous() || m_validating || !box || box == w || box->isAncestorOf(w) || !leaves(box))
        return false;
    QWidget* control = w;
    while (control && control != m_window && !(control->focusPolicy() & Qt::ClickFocus))
        control = control->parentWidget();
    if (!control || control == m_window || !causes(control)) return false;
    return !check(box);
}

}  // namespace platform
