#pragma once
// The common ground of the two on-screen keypads: the text box, the digit block, the status bar
// and the three ways of asking (ShowInput, ShowInput2, EnterPWD); each keypad brings its own keys
// and the captions of its operations.
#include <QVariant>
#include <functional>
#include <initializer_list>
#include <vector>

#include "dialogs/KeypadCore.h"
#include "dialogs/ModalForm.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dialogs {

class KeypadForm : public ModalForm {
    Q_OBJECT
  public:
    // True when confirmed: pvInputText then holds the typed text; otherwise it is untouched.
    bool ShowInput(QString& pvInputText, const QVariant& pvDefault = QVariant());
    bool ShowInput2(QString& pvInputText, const QString& pvHeader, const QVariant& pvDefault = QVariant());
    bool EnterPWD(QString& pvInputText, const QVariant& pvDefault = QVariant());

    QLineEdit* txtDisp;
    std::vector<QPushButton*> cmdNum;  // "7" … "0", "00"
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdEnter = nullptr;
    QPushButton* cmdDel = nullptr;
    QFrame* elaSBar = nullptr;
    QLabel* elaMsg = nullptr;

  protected:
    // A grey keypad form of the given width (its height is the same for both keypads), with the
    // yellow text box.
    KeypadForm(const QString& name, const QString& caption, int widthTwips);
    // The caption, status and masking of an operation on this keypad.
    virtual keypad::Mode mode(keypad::Op op, const QString& header) const = 0;

    // One key of a keypad's own keys: the member it goes to, its control name, caption (UTF-8),
    // type size and place in twips.
    struct KeyPlace {
        QPushButton** button;
        const char* name;
        const char* caption;
        double points;
        int left, top, width, height;
    };
    // Makes the keys of a keypad's table, in the table's order (the order of the focus chain).
    void placeKeys(std::initializer_list<KeyPlace> keys, const QString& face);
    // The digit block in three columns and four rows; a click hands the key's caption to onKey.
    void addDigitKeys(const int lefts[3], const int tops[4], const QString& face,
                      const std::function<void(const QString&)>& onKey);
    // The status bar along the bottom, as wide as the form; the message at msgLeft, msgWidth.
    void addStatusBar(int msgLeft, int msgWidth);
    // 確定 confirms and 離開 dismisses.
    void connectExitEnter();

    // Enter acts as the confirm key.
    void Form_KeyPress(int& keyAscii) override;
    void cmdEnter_Click();

  private:
    bool run(keypad::Op op, QString& pvInputText, const QString& header, const QVariant& pvDefault,
             const char* procName);
    int m_widthTwips;
    bool fvConfirmed = false;
};

// A keypad's key button: bold Times New Roman at the given size, in the keypad's face.
QPushButton* keypadButton(QWidget* parent, const QString& name, const QString& caption, double points,
                          const QString& face);
// The text of an optional default: the empty text when it is left out; a run-time error when it
// cannot be turned into text.
QString defaultText(const QVariant& pvDefault);
// Shows every character of a box as "*" or in the clear.
void setMasked(QLineEdit* box, bool masked);

}  // namespace dialogs
