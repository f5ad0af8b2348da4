#pragma once
// The check of a text box before the focus leaves it, as the forms runtime runs it. When the focus
// is about to move from a box that checks on leave to another control of the same window that
// causes validation (by Tab, Shift+Tab or a mouse click), the box's check runs first; a refusal
// puts the focus back into the box and the click does not reach the control. A mouse press sent
// in code moves no focus: the same check runs before the press reaches its control. A control
// that does not cause validation (an exit button, as a rule) takes the focus and the click
// without any check.
#include <QObject>
#include <functional>

class QWidget;

namespace platform {

class FocusValidation : public QObject {
  public:
    // Watches the controls of window (owned by it), while the window is visible.
    explicit FocusValidation(QWidget* window);

    // Whether a box runs a check when the focus leaves it (none unless set).
    std::function<bool(QWidget* box)> checksOnLeave;
    // Whether moving the focus to (or clicking) a control runs the check (all unless set).
    std::function<bool(QWidget* control)> causesValidation;
    // The check; false refuses: the focus stays in the box (accepts unless set).
    std::function<bool(QWidget* box)> validate;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool leaves(QWidget* box) const;
    bool causes(QWidget* control) const;
    bool check(QWidget* box);
    QWidget* m_window;
    bool m_validating = false;
    bool m_eatPress = false;
};

}  // namespace platform
