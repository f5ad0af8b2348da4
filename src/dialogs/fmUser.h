#pragma once
// The operator dialog: one operator's code, name or password, by mode: "A" add, "U" change, "P"
// password, any other a deletion view.
#include <QString>

#include "dialogs/ModalForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace dialogs {

struct UserMode {
    QString caption;
    bool passwordOnly = false;  // only the password row shows
    bool locked = false;        // boxes cannot be edited
    bool fillCode = false;      // the caller's code goes into the code box
    bool fillName = false;      // the caller's name goes into the name box
};
// Modes compare exactly: "a" or "p" are deletion views like any other unknown mode.
UserMode userMode(const QString& pvType);
// The code and name boxes take at most 20 characters (characters, not bytes); a blank text passes.
bool fitsUserText(const QString& text);
// A code or name goes to the store inside a frame of the store link, and the store lists it back:
// the rule of basBase::TextUse::StoreField (no character CP950 lacks, no NUL, Chr(3), ";" or Tab).
bool sendableUserText(const QString& text);
// The refusal of text for the field named (作業人員代碼, 作業人員姓名, 組別), or empty.
QString unsendableUserMessage(const QString& field, const QString& text);
inline const QString kUserCodeField = QStringLiteral("作業人員代碼");
inline const QString kUserNameField = QStringLiteral("作業人員姓名");

class fmUser : public ModalForm {
    Q_OBJECT
  public:
    static fmUser& instance();

    // True after "確認": the three outputs get the code, name and password boxes' texts; otherwise
    // all three become the empty text.
    bool ShowInput(const QString& pvType, QString& pvUserID, QString& pvUserName, QString& pvPWD);

    QLabel* lblUserID;
    QLineEdit* txtUserID;
    QLabel* lblPWD;
    QLineEdit* txtPWD;
    QLabel* lblUserName;
    QLineEdit* txtUserName;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;

  protected:
    bool ValidateBox(QWidget* box) override;
    bool checksOnLeave(QWidget* box) const override;
    bool controlKeyPress(QWidget* control, QKeyEvent* e) override;
    void controlFocusIn(QWidget* control) override;

  private:
    fmUser();
    bool fvConfirmed = false;
};

}  // namespace dialogs
