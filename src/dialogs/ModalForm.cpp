/*
 * Base of the dialog forms. showModal runs a local event loop that ends when the form is really
 * hidden (hideEvent) or destroyed. An application-wide event filter hands key presses and focus
 * changes of the form's own widgets to virtual hooks, with key preview deciding whether the form
 * sees keys first. The FocusValidation helper made in the constructor calls back into
 * checksOnLeave, causesValidation and ValidateBox, and a title-bar close reaches
 * Form_TitleBarClose before the window hides.
 */
#include "dialogs/ModalForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "platform/FocusValidation.h"
#include "platform/FontMap.h"
#include "platform/Twips.h"
#include "platform/VbKeys.h"

namespace dialogs {

ModalForm::ModalForm(QWidget* parent) : QWidget(parent, Qt::Dialog) {
    // Hiding or closing a form never ends the application.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The filter sees events for every object of the application; eventFilter narrows them to this
    // window's widgets.
    qApp->installEventFilter(this);
    auto* validation = new platform::FocusValidation(this);
    validation->checksOnLeave = [this](QWidget* box) { return checksOnLeave(box); };
    validation->causesValidation = [this](QWidget* control) { return causesValidation(control); };
    validation->validate = [this](QWidget* box) { return ValidateBox(box); };
}

ModalForm::~ModalForm() {
    if (m_loop) m_loop->exit();
}

bool ModalForm::showModal() {
    if (isShowing()) return false;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_loop = &loop;
    show();
    raise();
    activateWindow();
    // Form_Activate may already hide the form; the second check skips the wait then, since no
    // later hideEvent would end it.
    if (isVisible()) Form_Activate();
    if (isVisible()) loop.exec(QEventLoop::DialogExec);
    // Cleared so isShowing turns false and the form can be shown again.
    m_loop = nullptr;
    setWindowModality(Qt::NonModal);
    return true;
}

void ModalForm::setClientSizeTwips(int width, int height) {
    setFixedSize(platform::twipsToPx(width), platform::twipsToPx(height));
}

void ModalForm::placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(platform::twipsToPx(left), platform::twipsToPx(top), platform::twipsToPx(width),
                   platform::twipsToPx(height));
}

void ModalForm::Form_KeyDown(int&, int) {}
void ModalForm::Form_KeyPress(int&) {}
bool ModalForm::ValidateBox(QWidget*) {
    return true;
}
bool ModalForm::checksOnLeave(QWidget*) const {
    return false;
}
bool ModalForm::causesValidation(QWidget*) const {
    return true;
}

void ModalForm::closeEvent(QCloseEvent* e) {
    Form_TitleBarClose();
    e->accept();
}

void ModalForm::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // A spontaneous hide such as minimizing leaves isVisible true and does not end the wait.
    if (m_loop && !isVisible()) m_loop->exit();
}

bool ModalForm::ownsReceiver(QObject* o) const {
    auto* w = qobject_cast<QWidget*>(o);
    // Any widget whose top-level window is this form, the form itself included.
    return w && w->window() == this;
}

bool ModalForm::eventFilter(QObject* o, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t != QEvent::KeyPress && t != QEvent::FocusIn) return false;
    if (!isVisible() || !ownsReceiver(o)) return false;

    if (t == QEvent::FocusIn) {
        // Focus changes are reported to the hook but always delivered.
        controlFocusIn(static_cast<QWidget*>(o));
        return false;
    }

    // Key press: only where the key arrives first (the focused control, or the form itself).
    QWidget* target = focusWidget();
    if (!target) target = this;
    // An unhandled key also travels up to parent widgets; comparing with the focus widget previews
    // each key only once, where it first arrives.
    if (o != target) return false;
    auto* ke = static_cast<QKeyEvent*>(e);
    if (m_keyPreview) {
        int code = platform::vbKeyCode(ke->key());
        if (code) {
            Form_KeyDown(code, platform::vbShiftState(ke->modifiers()));
            // A KeyDown hook that zeroes the code swallows the key: no KeyPress hook and no
            // delivery to the control.
            if (code == 0) return true;
        }
        if (!ke->text().isEmpty()) {
            // The first character of the key's text, e.g. 13 for Enter, which KeypadForm treats as
            // confirm.
            int ascii = ke->text().at(0).unicode();
            Form_KeyPress(ascii);
            if (ascii == 0) return true;
        }
    }
    // The form itself never reaches controlKeyPress; a control's key goes there whether key
    // preview is on or not.
    return o != this && controlKeyPress(static_cast<QWidget*>(o), ke);
}

bool ModalForm::controlKeyPress(QWidget*, QKeyEvent*) {
    return false;
}
void ModalForm::controlFocusIn(QWidget*) {}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(true);
    return b;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption) {
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

QFont formFont(const QString& family, double points, bool bold) {
    return platform::FontMap::font(family, points, bold);
}

}  // namespace dialogs
