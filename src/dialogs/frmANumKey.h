#pragma once
// The alphanumeric on-screen keypad: capital letters, a few signs and a digit block, for a short
// text such as an invoice number or a password.
#include <vector>

#include "dialogs/KeypadForm.h"

class QFrame;
class QPushButton;

namespace dialogs {

class frmANumKey : public KeypadForm {
    Q_OBJECT
  public:
    static frmANumKey& instance();

    QFrame* vsElastic1;
    std::vector<QPushButton*> cmdAlpha;
    // The button of a key caption ("A", "%", "7", "00").
    QPushButton* key(const QString& caption) const;

  protected:
    keypad::Mode mode(keypad::Op op, const QString& header) const override;
    void showEvent(QShowEvent* e) override;

  private:
    frmANumKey();
    void typeKey(const QString& caption);
    void cmdBack_Click();
};

}  // namespace dialogs
