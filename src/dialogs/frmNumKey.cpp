/*
 * Builds the numeric keypad on KeypadForm. The constructor places the display, the digit keys and
 * the other keys, then wires each key to a text operation from keypad. Digit keys append their
 * caption and move focus to 確定, the dot appends ".", ← drops a character through backKey, and 清除
 * empties the display. From the keyboard, Escape hides the form, Delete clears, Return runs
 * cmdEnter_Click, and characters accepted by numericTakes are applied through numericTyped. mode
 * hands numeric modes to keypad::numericMode.
 */
#include "dialogs/frmNumKey.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/VbKeys.h"

namespace dialogs {

namespace {
const QString kKeyFace = QStringLiteral(
    "QPushButton { background: rgb(224,224,224); border: 1px solid gray; }"
    "QPushButton:pressed { background: rgb(160,160,160); }"
    "QPushButton:focus { border: 2px solid black; }");
}  // namespace

frmNumKey& frmNumKey::instance() {
    static frmNumKey* form = new frmNumKey();
    return *form;
}

frmNumKey::frmNumKey() : KeypadForm("frmNumKey", QStringLiteral("數字輸入視窗"), 4935) {
    txtDisp->setReadOnly(true);  // changes only through the keys
    txtDisp->setFont(formFont("Times New Roman", 36, true));
    placeTwips(txtDisp, 30, 150, 4875, 765);

    // Three column lefts and four row tops in twips give the grid of positions handed to
    // addDigitKeys.
    const int lefts[] = {180, 1350, 2520}, tops[] = {1050, 2100, 3150, 4200};
    addDigitKeys(lefts, tops, kKeyFace, [this](const QString& cap) {
        txtDisp->setText(keypad::appendKey(txtDisp->text(), cap));
        cmdEnter->setFocus();  // a following Enter or Space confirms
    });
    // The last four numbers of each entry are left, top, width and height in twips. The dot takes
    // the third column of the bottom row of the digit grid, and the remaining keys stack in a
    // fourth column.
    placeKeys({{&cmdDot, "cmdDot", ".", 24, 2520, 4200, 1000, 1000},
               {&cmdBack, "cmdBack", "←", 18, 3780, 1080, 1000, 795},
               {&cmdDel, "cmdDel", "清除", 18, 3780, 1950, 1000, 795},
               {&cmdExit, "cmdExit", "離開", 18, 3780, 2820, 1000, 795},
               {&cmdEnter, "cmdEnter", "確定", 18, 3750, 3690, 1035, 1515}},
              kKeyFace);

    addStatusBar(300, 4290);

    // Unlike a digit key, the dot leaves focus where it is.
    connect(cmdDot, &QPushButton::clicked, this,
            [this] { txtDisp->setText(keypad::appendKey(txtDisp->text(), QStringLiteral("."))); });
    connect(cmdBack, &QPushButton::clicked, this, [this] {
        basBase::Guard("frmNumKey_cmdBack_Click",
                       [&] { txtDisp->setText(keypad::backKey(txtDisp->text())); });
    });
    connect(cmdDel, &QPushButton::clicked, this, [this] { txtDisp->clear(); });
    connectExitEnter();
    setKeyPreview(true);
}

// Checks the digit keys by exact caption first and then the dot; any other caption, such as "←",
// gives null.
QPushButton* frmNumKey::key(const QString& caption) const {
    for (QPushButton* b : cmdNum)
        if (b->text() == caption) return b;
    return caption == "." ? cmdDot : nullptr;
}

keypad::Mode frmNumKey::mode(keypad::Op op, const QString& header) const {
    return keypad::numericMode(op, header);
}

// The shift state is ignored. Each handled key is zeroed so no later handler sees it.
void frmNumKey::Form_KeyDown(int& keyCode, int) {
    basBase::Guard("frmNumKey_Form_KeyDown", [&] {
        switch (keyCode) {
            // Escape hides the keypad without running the confirm path.
            case platform::vbKeyEscape:
                keyCode = 0;
                hide();
                break;
            case platform::vbKeyDelete:
                keyCode = 0;
                txtDisp->clear();
                break;
            case platform::vbKeyReturn:
                keyCode = 0;
                cmdEnter_Click();
                break;
            default:
                break;
        }
    });
}

void frmNumKey::Form_KeyPress(int& keyAscii) {
    basBase::Guard("frmNumKey_Form_KeyPress", [&] {
        const QChar c(keyAscii);
        // Carriage return goes to the base class handling. A character that numericTakes refuses
        // keeps its value and is left to the default handling.
        if (keyAscii == 13) {
            KeypadForm::Form_KeyPress(keyAscii);
        } else if (keypad::numericTakes(c)) {
            keyAscii = 0;
            txtDisp->setText(keypad::numericTyped(txtDisp->text(), c));
        }
    });
}

}  // namespace dialogs
