#pragma once
// The numeric on-screen keypad: digits, "00" and a decimal point, for a number or a numeric
// password; same calling contract as the alphanumeric keypad.
#include <QVariant>
#include <vector>

#include "dialogs/KeypadCore.h"
#include "dialogs/ModalForm.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dialogs {

class frmNumKey : public ModalForm {
    Q_OBJECT
  public:
    static frmNumKey& instance();

    bool ShowInput(QString& pvInputText, const QVariant& pvDefault = QVariant());
    bool ShowInput2(QString& pvInputText, const QString& pvHead, const QVariant& pvDefault = QVariant());
    bool EnterPWD(QString& pvInputText, const QVariant& pvDefault = QVariant());

    QLineEdit* txtDisp;
    std::vector<QPushButton*> cmdNum;  // "0" to "9", "00"
    QPushButton* cmdDot;
    QPushButton* cmdBack;
    QPushButton* cmdDel;
    QPushButton* cmdExit;
    QPushButton* cmdEnter;
    QFrame* elaSBar;
    QLabel* elaMsg;
    QPushButton* key(const QString& caption) const;

  protected:
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_KeyPress(int& keyAscii) override;

  private:
    frmNumKey();
    bool run(keypad::Op op, QString& pvInputText, const QString& header, const QVariant& pvDefault,
             const QString& logName);
    void cmdEnter_Click();
    bool fvConfirmed = false;
};

}  // namespace dialogs
