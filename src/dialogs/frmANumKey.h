#pragma once
// The alphanumeric on-screen keypad: capital letters, a few signs and a digit block, for a short
// text such as an invoice number or a password.
#include <QVariant>
#include <vector>

#include "dialogs/KeypadCore.h"
#include "dialogs/ModalForm.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dialogs {

class frmANumKey : public ModalForm {
    Q_OBJECT
  public:
    static frmANumKey& instance();

    // True when confirmed: pvInputText then holds the typed text; otherwise it is untouched.
    bool ShowInput(QString& pvInputText, const QVariant& pvDefault = QVariant());
    bool ShowInput2(QString& pvInputText, const QString& pvHeader, const QVariant& pvDefault = QVariant());
    bool EnterPWD(QString& pvInputText, const QVariant& pvDefault = QVariant());

    QLineEdit* txtDisp;
    QFrame* vsElastic1;
    std::vector<QPushButton*> cmdAlpha;
    std::vector<QPushButton*> cmdNum;
    QPushButton* cmdBack;
    QPushButton* cmdExit;
    QPushButton* cmdEnter;
    QPushButton* cmdDel;
    QFrame* elaSBar;
    QLabel* elaMsg;
    // The button of a key caption ("A", "%", "7", "00").
    QPushButton* key(const QString& caption) const;

  protected:
    void Form_KeyPress(int& keyAscii) override;
    void showEvent(QShowEvent* e) override;

  private:
    frmANumKey();
    bool run(keypad::Op op, QString& pvInputText, const QString& header, const QVariant& pvDefault,
             const QString& logName);
    void typeKey(const QString& caption);
    void cmdBack_Click();
    void cmdEnter_Click();
    bool fvConfirmed = false;
};

// The text of an optional default: the empty text when it is left out; a run-time error when it
// cannot be turned into text.
QString defaultText(const QVariant& pvDefault);
// Shows every character of a box as "*" or in the clear.
void setMasked(QLineEdit* box, bool masked);

}  // namespace dialogs
