#include "dialogs/frmNumKey.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/basBase.h"
#include "dialogs/frmANumKey.h"
#include "platform/VbKeys.h"

namespace dialogs {

namespace {
QPushButton* keyButton(QWidget* parent, const QString& name, const QString& caption, double points) {
    QPushButton* b = makeButton(parent, name, caption);
    b->setFont(formFont("Times New Roman", points, true));
    b->setStyleSheet(
        QStringLiteral("QPushButton { background: rgb(224,224,224); border: 1px solid gray; }"
                       "QPushButton:pressed { background: rgb(160,160,160); }"
                       "QPushButton:focus { border: 2px solid black; }"));
    return b;
}
}  // namespace

frmNumKey& frmNumKey::instance() {
    static frmNumKey* form = new frmNumKey();
    return *form;
}

frmNumKey::frmNumKey() {
    setObjectName("frmNumKey");
    setWindowTitle(QStringLiteral("數字輸入視窗"));
    setClientSizeTwips(4935, 6015);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    txtDisp = new QLineEdit(this);
    txtDisp->setObjectName("txtDisp");
    txtDisp->setReadOnly(true);  // changes only through the keys
    txtDisp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDisp->setFont(formFont("Times New Roman", 36, true));
    txtDisp->setStyleSheet(
        QStringLiteral("QLineEdit { background: rgb(255,255,128); lineedit-password-character: 42; }"));
    placeTwips(txtDisp, 30, 150, 4875, 765);

    const QStringList digits = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00"};
    const int lefts[] = {180, 1350, 2520}, tops[] = {1050, 2100, 3150, 4200};
    for (int i = 0; i < digits.size(); ++i) {
        const QString cap = digits[i];
        QPushButton* b = keyButton(this, "cmdNum", cap, 24);
        placeTwips(b, lefts[i % 3], tops[i / 3], 1000, 1000);
        connect(b, &QPushButton::clicked, this, [this, cap] {
            txtDisp->setText(keypad::appendKey(txtDisp->text(), cap));
            cmdEnter->setFocus();  // a following Enter or Space confirms
        });
        cmdNum.push_back(b);
    }
    cmdDot = keyButton(this, "cmdDot", ".", 24);
    placeTwips(cmdDot, 2520, 4200, 1000, 1000);
    cmdBack = keyButton(this, "cmdBack", QStringLiteral("←"), 18);
    placeTwips(cmdBack, 3780, 1080, 1000, 795);
    cmdDel = keyButton(this, "cmdDel", QStringLiteral("清除"), 18);
    placeTwips(cmdDel, 3780, 1950, 1000, 795);
    cmdExit = keyButton(this, "cmdExit", QStringLiteral("離開"), 18);
    placeTwips(cmdExit, 3780, 2820, 1000, 795);
    cmdEnter = keyButton(this, "cmdEnter", QStringLiteral("確定"), 18);
    placeTwips(cmdEnter, 3750, 3690, 1035, 1515);

    elaSBar = new QFrame(this);
    elaSBar->setObjectName("elaSBar");
    elaSBar->setFrameShape(QFrame::Panel);
    elaSBar->setFrameShadow(QFrame::Sunken);
    placeTwips(elaSBar, 0, 5370, 4935, 645);
    elaMsg = makeLabel(elaSBar, "elaMsg", QString());
    elaMsg->setFont(formFont(QStringLiteral("新細明體"), 12));
    placeTwips(elaMsg, 300, 120, 4290, 420);

    connect(cmdDot, &QPushButton::clicked, this,
            [this] { txtDisp->setText(keypad::appendKey(txtDisp->text(), QStringLiteral("."))); });
    connect(cmdBack, &QPushButton::clicked, this, [this] {
        try {
            txtDisp->setText(keypad::backKey(txtDisp->text()));
        } catch (...) {
            basBase::LogErr("frmNumKey_cmdBack_Click");
        }
    });
    connect(cmdDel, &QPushButton::clicked, this, [this] { txtDisp->clear(); });
    connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { hide(); });
    setKeyPreview(true);
}

QPushButton* frmNumKey::key(const QString& caption) const {
    for (QPushButton* b : cmdNum)
        if (b->text() == caption) return b;
    return caption == "." ? cmdDot : nullptr;
}

bool frmNumKey::ShowInput(QString& pvInputText, const QVariant& pvDefault) {
    return run(keypad::Op::ShowInput, pvInputText, QString(), pvDefault, "frmNumKey_ShowInput");
}
bool frmNumKey::ShowInput2(QString& pvInputText, const QString& pvHead, const QVariant& pvDefault) {
    return run(keypad::Op::ShowInput2, pvInputText, pvHead, pvDefault, "frmNumKey_ShowInput2");
}
bool frmNumKey::EnterPWD(QString& pvInputText, const QVariant& pvDefault) {
    return run(keypad::Op::EnterPWD, pvInputText, QString(), pvDefault, "frmNumKey_EnterPWD");
}

bool frmNumKey::run(keypad::Op op, QString& pvInputText, const QString& header, const QVariant& pvDefault,
                    const QString& logName) {
    if (isShowing()) return false;
    try {
        const keypad::Mode m = keypad::numericMode(op, header);
        setWindowTitle(m.caption);
        elaMsg->setText(m.status);
        setMasked(txtDisp, m.masked);
        txtDisp->setText(defaultText(pvDefault));
        fvConfirmed = false;
        basBase::PlaceBottomRight(this);
        showModal();
        const bool ok = fvConfirmed;
        if (ok) pvInputText = txtDisp->text();
        txtDisp->clear();  // a typed password does not stay in the hidden window
        return ok;
    } catch (...) {
        basBase::LogErr(logName);
        return false;
    }
}

void frmNumKey::cmdEnter_Click() {
    fvConfirmed = true;
    hide();
}

void frmNumKey::Form_KeyDown(int& keyCode, int) {
    try {
        switch (keyCode) {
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
    } catch (...) {
        basBase::LogErr("frmNumKey_Form_KeyDown");
    }
}

void frmNumKey::Form_KeyPress(int& keyAscii) {
    try {
        const QChar c(keyAscii);
        if (keyAscii == 13) {
            keyAscii = 0;
            cmdEnter_Click();
        } else if (keypad::numericTakes(c)) {
            keyAscii = 0;
            txtDisp->setText(keypad::numericTyped(txtDisp->text(), c));
        }
    } catch (...) {
        basBase::LogErr("frmNumKey_Form_KeyPress");
    }
}

}  // namespace dialogs
