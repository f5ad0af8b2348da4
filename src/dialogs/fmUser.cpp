/*
 * Builds and runs the operator dialog as one shared instance. ShowInput takes the layout, lock and
 * prefill from userMode, shows the form modally, and copies the three boxes out only when the 確認
 * button has set fvConfirmed. It clears the password box after every show. The overrides answer
 * ModalForm's hooks: checksOnLeave names the code and name boxes, ValidateBox checks one of them
 * against the length and store-field rules, controlKeyPress turns Enter, Down and Up into Tab
 * moves, and controlFocusIn selects a box's text when it gets focus.
 */
#include "dialogs/fmUser.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "base/Guard.h"
#include "base/UserText.h"
#include "base/basBase.h"
#include "platform/Ui.h"
#include "platform/VbKeys.h"

namespace dialogs {

// The braced values fill caption, passwordOnly, locked, fillCode and fillName in that order. For
// example, "U" shows the code and name rows unlocked and prefilled. The last return catches every
// other text, the empty one included, as a locked view with both boxes filled.
UserMode userMode(const QString& pvType) {
    if (pvType == "P") return {QStringLiteral("設定密碼"), true, false, true, false};
    if (pvType == "A") return {QStringLiteral("新增作業人員"), false, false, false, false};
    if (pvType == "U") return {QStringLiteral("修改作業人員"), false, false, true, true};
    return {QStringLiteral("刪除作業人員"), false, true, true, true};
}

// A text of only spaces passes at any length. toUcs4 counts code points, so a character stored as
// a surrogate pair counts once: 20 CJK characters pass and 21 fail.
bool fitsUserText(const QString& text) {
    return text.trimmed().isEmpty() || text.toUcs4().size() <= 20;
}

bool sendableUserText(const QString& text) {
    return basBase::TextUsable(text, basBase::TextUse::StoreField);
}

QString unsendableUserMessage(const QString& field, const QString& text) {
    return basBase::TextRefusal(field, text, basBase::TextUse::StoreField);
}

// Made on the first call and never destroyed here, so every caller shares the same widgets and
// state.
fmUser& fmUser::instance() {
    static fmUser* form = new fmUser();
    return *form;
}

fmUser::fmUser() {
    setObjectName("fmUser");
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(formFont(QStringLiteral("新細明體"), 12));
    // The 300 twips taken off the height are also taken off the buttons' top. With a height of
    // 2430 and buttons at 1770, the buttons end at 2265 and leave a 165-twip margin at the foot.
    setClientSizeTwips(4725, 2730 - 300);

    // Right alignment makes the captions of different widths end at the same edge. Both 300+1515
    // and 60+1755 end at 1815, just left of the boxes at 2040.
    auto label = [this](const char* name, const QString& caption, int l, int t, int w, int h) {
        QLabel* lb = makeLabel(this, name, caption);
        lb->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lb->setAttribute(Qt::WA_TranslucentBackground);
        placeTwips(lb, l, t, w, h);
        return lb;
    };
    auto box = [this](const char* name, int l, int t, int w, int h) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        placeTwips(e, l, t, w, h);
        return e;
    };
    lblUserID = label("lblUserID", QStringLiteral("作業人員代碼"), 300, 375, 1515, 285);
    txtUserID = box("txtUserID", 2040, 300, 2535, 435);
    lblPWD = label("lblPWD", QStringLiteral("作業人員的密碼"), 60, 825, 1755, 285);
    txtPWD = box("txtPWD", 2040, 750, 2535, 435);
    txtPWD->setEchoMode(QLineEdit::Password);
    lblUserName = label("lblUserName", QStringLiteral("作業人員姓名"), 300, 1215, 1515, 285);
    txtUserName = box("txtUserName", 2040, 1140, 2535, 435);
    cmdOK = makeButton(this, "cmdOK", QStringLiteral("確認"));
    placeTwips(cmdOK, 1470, 2070 - 300, 1425, 495);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("取消"));
    placeTwips(cmdCancel, 3150, 2070 - 300, 1425, 495);
    // This sets the character each typed character is shown as in password echo mode, which only
    // txtPWD uses.
    for (QLineEdit* e : {txtUserID, txtPWD, txtUserName})
        e->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    setTabOrder(txtUserID, txtPWD);
    setTabOrder(txtPWD, txtUserName);
    setTabOrder(txtUserName, cmdOK);
    setTabOrder(cmdOK, cmdCancel);

    // fvConfirmed is set before hide, so ShowInput sees it once showModal returns. Cancel only
    // hides, which leaves the false that ShowInput set.
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        fvConfirmed = true;
        hide();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { hide(); });
}

bool fmUser::ShowInput(const QString& pvType, QString& pvUserID, QString& pvUserName, QString& pvPWD) {
    // A call made while the form is already open returns false at once and leaves all three
    // outputs as they were.
    if (isShowing()) return false;
    return basBase::GuardValue("fmUser_ShowInput", false, [&] {
        basBase::SetEditMode(this);
        basBase::ClearInputs(this);
        basBase::CenterForm(this);
        // Reset on each show, so a confirmation from an earlier use does not carry over.
        fvConfirmed = false;
        const UserMode m = userMode(pvType);
        // The password row and the code and name rows are never visible together. In the other
        // modes txtPWD stays hidden and empty, so a confirm there returns an empty pvPWD.
        lblPWD->setVisible(m.passwordOnly);
        txtPWD->setVisible(m.passwordOnly);
        for (QWidget* w : {static_cast<QWidget*>(lblUserID), static_cast<QWidget*>(txtUserID),
                           static_cast<QWidget*>(lblUserName), static_cast<QWidget*>(txtUserName)})
            w->setVisible(!m.passwordOnly);
        setWindowTitle(m.caption);
        // The view lock is applied after SetEditMode, so the delete view ends up read-only. The
        // prefill that follows fills boxes that ClearInputs has just emptied.
        if (m.locked) basBase::SetViewMode(this);
        if (m.fillCode) txtUserID->setText(pvUserID);
        if (m.fillName) txtUserName->setText(pvUserName);
        (m.passwordOnly ? txtPWD : txtUserID)->setFocus();
        showModal();
        if (fvConfirmed) {
            pvUserID = txtUserID->text();
            pvUserName = txtUserName->text();
            pvPWD = txtPWD->text();
        } else {
            pvUserID.clear();
            pvUserName.clear();
            pvPWD.clear();
        }
        txtPWD->clear();  // the password does not stay in the hidden window
        return fvConfirmed;
    });
}

bool fmUser::checksOnLeave(QWidget* box) const {
    return box == txtUserID || box == txtUserName;
}

// The length rule is checked first, then the store-field rule. A 21-character code gets the fixed
// length message for the code. A short name holding ";" gets the refusal text for the name field.
// After the box shows, the whole text is selected and false is returned.
bool fmUser::ValidateBox(QWidget* box) {
    const bool code = box == txtUserID;
    return basBase::GuardValue(code ? "txtUserID_Validate" : "txtUserName_Validate", true, [&] {
        // The cast takes box to be a line edit, as both boxes named by checksOnLeave are.
        auto* e = static_cast<QLineEdit*>(box);
        const bool fits = fitsUserText(e->text());
        if (fits && sendableUserText(e->text())) return true;
        const QString message =
            !fits ? (code ? QStringLiteral("作業人員代碼不可超過20個字")
                          : QStringLiteral("作業人員姓名不可超過20個字"))
                  : unsendableUserMessage(code ? kUserCodeField : kUserNameField, e->text());
        platform::ui().msgBox(message, platform::vbCritical | platform::vbOKOnly, basBase::gsAppTitle);
        basBase::SelAllText(e);
        return false;
    });
}

// Returning true consumes the key. Other keys, and keys in any other control, go on to normal
// handling.
bool fmUser::controlKeyPress(QWidget* control, QKeyEvent* e) {
    if (control != txtUserID && control != txtPWD && control != txtUserName) return false;
    const int code = platform::vbKeyCode(e->key());
    if (code == platform::vbKeyReturn || code == platform::vbKeyDown || code == platform::vbKeyUp) {
        basBase::KeyToTab(code);
        return true;  // Enter makes no character and no beep
    }
    return false;
}

// The zero-delay timer selects the text after the focus event has been handled, so the click that
// gave focus does not undo the selection.
void fmUser::controlFocusIn(QWidget* control) {
    if (auto* e = qobject_cast<QLineEdit*>(control); e && (e == txtUserID || e == txtPWD || e == txtUserName))
        QTimer::singleShot(0, e, [e] { basBase::SelAllText(e); });
}

}  // namespace dialogs
