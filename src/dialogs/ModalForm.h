#pragma once
// The common ground of the dialog forms: a top-level window that is shown modally and hidden,
// never destroyed, between uses; the form sees keys before its controls when key preview is on;
// a text box's check runs before the focus leaves it; the title bar's close box is reported to
// the form, which as a rule treats it as cancel.
#include <QPointer>
#include <QString>
#include <QWidget>

class QEventLoop;
class QPushButton;
class QLabel;
class QKeyEvent;

namespace dialogs {

class ModalForm : public QWidget {
    Q_OBJECT
  public:
    explicit ModalForm(QWidget* parent = nullptr);
    ~ModalForm() override;

    // True while a showing of the form runs (modal or not).
    bool isShowing() const { return isVisible() || m_loop != nullptr; }

  protected:
    // Shows the form modally and returns once it is hidden. A form already showing is not shown a
    // second time inside itself (a wait that runs events can bring a second request): the call
    // returns false at once and the running showing goes on. True after a showing that ran.
    bool showModal();
    // The client area, in twips.
    void setClientSizeTwips(int width, int height);
    // Places a control at left, top, width, height given in twips inside its parent.
    static void placeTwips(QWidget* w, int left, int top, int width, int height);

    void setKeyPreview(bool on) { m_keyPreview = on; }
    bool keyPreview() const { return m_keyPreview; }
    // Keys seen by the form before the control that has the focus: setting keyCode or keyAscii to
    // 0 swallows the key.
    virtual void Form_KeyDown(int& keyCode, int shift);
    virtual void Form_KeyPress(int& keyAscii);
    // The close box of the title bar was used; the form is hidden after this returns.
    virtual void Form_TitleBarClose() {}
    // The form has been shown modally and made the active window; its modal wait starts after.
    virtual void Form_Activate() {}
    // The check of a text box before the focus leaves it (by Tab, Enter moves or a click on another
    // control that causes validation; platform::FocusValidation runs it); false keeps the focus in
    // the box and stops the move.
    virtual bool ValidateBox(QWidget* box);
    virtual bool checksOnLeave(QWidget* box) const;
    // Whether a click on this control runs the check of the box that has the focus.
    virtual bool causesValidation(QWidget* control) const;

    // A key arriving at a control of the form (after the form's own preview); true swallows it.
    virtual bool controlKeyPress(QWidget* control, QKeyEvent* e);
    // A control of the form received the focus.
    virtual void controlFocusIn(QWidget* control);

    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    bool ownsReceiver(QObject* o) const;
    QEventLoop* m_loop = nullptr;
    bool m_keyPreview = false;
};

// A push button as the forms use them: Enter or Space on a focused button presses it.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption);
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption);
// A font at a point size, bold or not, for the face the form names: the installed face the
// documents draw it in (platform::FontMap), so forms and paper share one mapping.
QFont formFont(const QString& family, double points, bool bold = false);

}  // namespace dialogs
