#pragma once
// The numeric on-screen keypad: digits, "00" and a decimal point, for a number or a numeric
// password; same calling contract as the alphanumeric keypad.
#include "dialogs/KeypadForm.h"

class QPushButton;

namespace dialogs {

class frmNumKey : public KeypadForm {
    Q_OBJECT
  public:
    static frmNumKey& instance();

    QPushButton* cmdDot;
    QPushButton* key(const QString& caption) const;

  protected:
    keypad::Mode mode(keypad::Op op, const QString& header) const override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_KeyPress(int& keyAscii) override;

  private:
    frmNumKey();
};

}  // namespace dialogs
