/*
 * Shared machinery of the on-screen keypads. The constructor sizes and colours the form and makes
 * txtDisp; a subclass then adds its keys with placeKeys and addDigitKeys, the status bar with
 * addStatusBar, and connects confirm and exit. The three public asks all go through run, which
 * applies the subclass's Mode, shows the form modally and copies the text out only when
 * cmdEnter_Click set fvConfirmed before the form hid. Exit, Escape-free title-bar close and every
 * other hide leave the caller's text untouched.
 */
#include "dialogs/KeypadForm.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/ErrInfo.h"

namespace dialogs {

QString defaultText(const QVariant& pvDefault) {
    // A left-out default (an invalid QVariant) and a null one both give the empty text.
    if (!pvDefault.isValid() || pvDefault.isNull()) return QString();
    // Thrown inside run's guarded block, after the mode has been applied but before the form
    // shows.
    if (!pvDefault.canConvert<QString>()) throw RunError(13, QStringLiteral("Type mismatch"));
    return pvDefault.toString();
}

void setMasked(QLineEdit* box, bool masked) {
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

KeypadForm::KeypadForm(const QString& name, const QString& caption, int widthTwips)
    : m_widthTwips(widthTwips) {
    setObjectName(name);
    setWindowTitle(caption);
    setClientSizeTwips(widthTwips, 6015);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    txtDisp = new QLineEdit(this);
    txtDisp->setObjectName("txtDisp");
    txtDisp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Character 42 is '*', the mask used when setMasked switches the box to Password echo mode.
    txtDisp->setStyleSheet(
        QStringLiteral("QLineEdit { background: rgb(255,255,128); lineedit-password-character: 42; }"));
}

QPushButton* keypadButton(QWidget* parent, const QString& name, const QString& caption, double points,
                          const QString& face) {
    QPushButton* b = makeButton(parent, name, caption);
    b->setFont(formFont("Times New Roman", points, true));
    b->setStyleSheet(face);
    return b;
}

void KeypadForm::placeKeys(std::initializer_list<KeyPlace> keys, const QString& face) {
    for (const KeyPlace& k : keys) {
        *k.button =
            keypadButton(this, QString::fromLatin1(k.name), QString::fromUtf8(k.caption), k.points, face);
        placeTwips(*k.button, k.left, k.top, k.width, k.height);
    }
}

void KeypadForm::addDigitKeys(const int lefts[3], const int tops[4], const QString& face,
                              const std::function<void(const QString&)>& onKey) {
    // Laid out row by row: index % 3 picks the column and index / 3 the row, so "0" lands in
    // column 0 and "00" in column 1 of the fourth row, leaving that row's third place empty.
    const QStringList digits = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00"};
    for (int i = 0; i < digits.size(); ++i) {
        const QString cap = digits[i];
        // Every digit button carries the object name "cmdNum"; they are told apart only through
        // the cmdNum vector.
        QPushButton* b = keypadButton(this, "cmdNum", cap, 24, face);
        placeTwips(b, lefts[i % 3], tops[i / 3], 1000, 1000);
        // cap is captured by value, so each button hands over its own caption.
        connect(b, &QPushButton::clicked, this, [onKey, cap] { onKey(cap); });
        cmdNum.push_back(b);
    }
}

void KeypadForm::addStatusBar(int msgLeft, int msgWidth) {
    elaSBar = new QFrame(this);
    elaSBar->setObjectName("elaSBar");
    elaSBar->setFrameShape(QFrame::Panel);
    elaSBar->setFrameShadow(QFrame::Sunken);
    // The bar runs from top 5370 with height 645 to 6015, the bottom of the client area the
    // constructor set.
    placeTwips(elaSBar, 0, 5370, m_widthTwips, 645);
    elaMsg = makeLabel(elaSBar, "elaMsg", QString());
    elaMsg->setFont(formFont(QStringLiteral("新細明體"), 12));
    placeTwips(elaMsg, msgLeft, 120, msgWidth, 420);
}

void KeypadForm::connectExitEnter() {
    connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { hide(); });
}

bool KeypadForm::ShowInput(QString& pvInputText, const QVariant& pvDefault) {
    return run(keypad::Op::ShowInput, pvInputText, QString(), pvDefault, "_ShowInput");
}
bool KeypadForm::ShowInput2(QString& pvInputText, const QString& pvHeader, const QVariant& pvDefault) {
    return run(keypad::Op::ShowInput2, pvInputText, pvHeader, pvDefault, "_ShowInput2");
}
bool KeypadForm::EnterPWD(QString& pvInputText, const QVariant& pvDefault) {
    return run(keypad::Op::EnterPWD, pvInputText, QString(), pvDefault, "_EnterPWD");
}

bool KeypadForm::run(keypad::Op op, QString& pvInputText, const QString& header, const QVariant& pvDefault,
                     const char* procName) {
    // A second ask while one is showing returns false at once and leaves pvInputText untouched.
    if (isShowing()) return false;
    // The log name is the form's and the procedure's, e.g. "frmNumKey_ShowInput".
    return basBase::GuardValue(objectName() + QLatin1String(procName), false, [&] {
        const keypad::Mode m = mode(op, header);
        setWindowTitle(m.caption);
        elaMsg->setText(m.status);
        setMasked(txtDisp, m.masked);
        if (m.textSize24) txtDisp->setFont(formFont("Times New Roman", 24, true));
        txtDisp->setText(defaultText(pvDefault));
        // Reset before showing so a confirm from an earlier showing cannot count for this one.
        fvConfirmed = false;
        basBase::PlaceBottomRight(this);
        // Returns once the form hides; only cmdEnter_Click sets fvConfirmed, so exit and title-bar
        // close count as cancel.
        showModal();
        const bool ok = fvConfirmed;
        if (ok) pvInputText = txtDisp->text();
        txtDisp->clear();  // a typed password does not stay in the hidden window
        return ok;
    });
}

void KeypadForm::cmdEnter_Click() {
    fvConfirmed = true;
    hide();
}

void KeypadForm::Form_KeyPress(int& keyAscii) {
    if (keyAscii == 13) {
        // Setting keyAscii to 0 keeps Enter from reaching the focused control; ModalForm calls
        // this only while key preview is on.
        keyAscii = 0;
        cmdEnter_Click();
    }
}

}  // namespace dialogs
