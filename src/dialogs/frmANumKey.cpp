/*
 * Builds the alphanumeric keypad as one shared instance on KeypadForm. It lays out a raised panel
 * of letter and sign keys, the digit block from addDigitKeys, and the back, exit, enter and clear
 * keys. Each letter and digit key goes through typeKey, where keypad::appendKey forms the new
 * display text, and the back key uses keypad::backKey. mode hands the op and header to
 * keypad::alphaMode. After each edit the cursor goes to the end and focus goes back to txtDisp.
 */
#include "dialogs/frmANumKey.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Guard.h"
#include "base/basBase.h"

namespace dialogs {

namespace {
// One face for every key: light grey, turning darker grey while pressed.
const QString kKeyFace = QStringLiteral(
    "QPushButton { background: rgb(224,224,224); border: 1px solid gray; }"
    "QPushButton:pressed { background: rgb(160,160,160); }");

QPushButton* alphaKey(QWidget* parent, const QString& name, const QString& caption, double points) {
    QPushButton* b = keypadButton(parent, name, caption, points, kKeyFace);
    // With TabFocus a mouse click on a key does not take focus from the display box.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
}  // namespace

frmANumKey& frmANumKey::instance() {
    static frmANumKey* form = new frmANumKey();
    return *form;
}

frmANumKey::frmANumKey() : KeypadForm("frmANumKey", QStringLiteral("英文數字輸入視窗"), 10530) {
    txtDisp->setFont(formFont("Times New Roman", 24, true));
    placeTwips(txtDisp, 4440, 240, 5955, 675);

    vsElastic1 = new QFrame(this);
    vsElastic1->setObjectName("vsElastic1");
    vsElastic1->setFrameShape(QFrame::Panel);
    vsElastic1->setFrameShadow(QFrame::Raised);
    placeTwips(vsElastic1, 60, 1080, 5775, 4185);
    // Five rows of six captions. The empty caption leaves a gap, so cmdAlpha gets 29 keys, stored
    // row by row.
    const QStringList rows[] = {{"A", "B", "C", "D", "E", "F"},
                                {"G", "H", "I", "J", "K", "L"},
                                {"M", "N", "O", "P", "Q", "R"},
                                {"S", "T", "U", "V", "W", "X"},
                                {"Y", "Z", "%", "", ".", "-"}};
    const int tops[] = {105, 900, 1725, 2535, 3360};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 6; ++c) {
            const QString cap = rows[r][c];
            if (cap.isEmpty()) continue;
            QPushButton* b = alphaKey(vsElastic1, "cmdAlpha", cap, 21.75);
            // Columns step by 936 twips. Column 5 starts at 4800 and, at width 885, ends at 5685,
            // inside the 5775-wide panel.
            placeTwips(b, 120 + c * 936, tops[r], 885, 735);
            // cap is captured by value, so each key types its own caption.
            connect(b, &QPushButton::clicked, this, [this, cap] { typeKey(cap); });
            // All letter keys share the object name "cmdAlpha". key() finds a single key by its
            // caption instead.
            cmdAlpha.push_back(b);
        }

    const int lefts[] = {5970, 7140, 8310}, dtops[] = {1080, 2130, 3180, 4230};
    addDigitKeys(lefts, dtops, kKeyFace, [this](const QString& cap) { typeKey(cap); });
    for (QPushButton* b : cmdNum) b->setFocusPolicy(Qt::TabFocus);

    // The enter key is 2055 twips tall and covers two key rows.
    placeKeys({{&cmdBack, "cmdBack", "←", 24, 9450, 1080, 1000, 1000},
               {&cmdExit, "cmdExit", "離開", 18, 9450, 2130, 1000, 1000},
               {&cmdEnter, "cmdEnter", "確定", 18, 9420, 3180, 1035, 2055},
               {&cmdDel, "cmdDel", "清除", 18, 8310, 4230, 1000, 1000}},
              kKeyFace);
    for (QPushButton* b : {cmdBack, cmdExit, cmdEnter, cmdDel}) b->setFocusPolicy(Qt::TabFocus);
    cmdBack->setToolTip(QStringLiteral("Back"));

    addStatusBar(180, 10155);

    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] {
        txtDisp->clear();
        txtDisp->setFocus();
    });
    connectExitEnter();
    setKeyPreview(true);
}

// Searches the letter keys first, then the digit keys. It returns the first button whose caption
// matches, or nullptr when none does.
QPushButton* frmANumKey::key(const QString& caption) const {
    for (QPushButton* b : cmdAlpha)
        if (b->text() == caption) return b;
    for (QPushButton* b : cmdNum)
        if (b->text() == caption) return b;
    return nullptr;
}

keypad::Mode frmANumKey::mode(keypad::Op op, const QString& header) const {
    return keypad::alphaMode(op, header);
}

void frmANumKey::typeKey(const QString& caption) {
    txtDisp->setText(keypad::appendKey(txtDisp->text(), caption));
    txtDisp->end(false);
    txtDisp->setFocus();
}

void frmANumKey::cmdBack_Click() {
    // Only the text change runs under the guard. The cursor move and refocus come after it.
    basBase::Guard("frmANumKey_cmdBack_Click", [&] { txtDisp->setText(keypad::backKey(txtDisp->text())); });
    txtDisp->end(false);
    txtDisp->setFocus();
}

void frmANumKey::showEvent(QShowEvent* e) {
    ModalForm::showEvent(e);
    txtDisp->setFocus();
}

}  // namespace dialogs
