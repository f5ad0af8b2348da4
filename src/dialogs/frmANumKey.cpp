#include "dialogs/frmANumKey.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/basBase.h"
#include "platform/ErrInfo.h"

namespace dialogs {

namespace {
const char* kKeyFace =
    "QPushButton { background: rgb(224,224,224); border: 1px solid gray; }"
    "QPushButton:pressed { background: rgb(160,160,160); }";

QPushButton* keyButton(QWidget* parent, const QString& name, const QString& caption, double points) {
    QPushButton* b = makeButton(parent, name, caption);
    b->setFont(formFont("Times New Roman", points, true));
    b->setStyleSheet(QString::fromLatin1(kKeyFace));
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
}  // namespace

QString defaultText(const QVariant& pvDefault) {
    if (!pvDefault.isValid() || pvDefault.isNull()) return QString();
    if (!pvDefault.canConvert<QString>()) throw RunError(13, QStringLiteral("Type mismatch"));
    return pvDefault.toString();
}

void setMasked(QLineEdit* box, bool masked) {
    box->setEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
}

frmANumKey& frmANumKey::instance() {
    static frmANumKey* form = new frmANumKey();
    return *form;
}

frmANumKey::frmANumKey() {
    setObjectName("frmANumKey");
    setWindowTitle(QStringLiteral("英文數字輸入視窗"));
    setClientSizeTwips(10530, 6015);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(pal);

    txtDisp = new QLineEdit(this);
    txtDisp->setObjectName("txtDisp");
    txtDisp->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    txtDisp->setFont(formFont("Times New Roman", 24, true));
    txtDisp->setStyleSheet(
        QStringLiteral("QLineEdit { background: rgb(255,255,128); lineedit-password-character: 42; }"));
    placeTwips(txtDisp, 4440, 240, 5955, 675);

    vsElastic1 = new QFrame(this);
    vsElastic1->setObjectName("vsElastic1");
    vsElastic1->setFrameShape(QFrame::Panel);
    vsElastic1->setFrameShadow(QFrame::Raised);
    placeTwips(vsElastic1, 60, 1080, 5775, 4185);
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
            QPushButton* b = keyButton(vsElastic1, "cmdAlpha", cap, 21.75);
            placeTwips(b, 120 + c * 936, tops[r], 885, 735);
            connect(b, &QPushButton::clicked, this, [this, cap] { typeKey(cap); });
            cmdAlpha.push_back(b);
        }

    const QStringList digits = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0", "00"};
    const int lefts[] = {5970, 7140, 8310}, dtops[] = {1080, 2130, 3180, 4230};
    for (int i = 0; i < digits.size(); ++i) {
        const QString cap = digits[i];
        QPushButton* b = keyButton(this, "cmdNum", cap, 24);
        placeTwips(b, lefts[i % 3], dtops[i / 3], 1000, 1000);
        connect(b, &QPushButton::clicked, this, [this, cap] { typeKey(cap); });
        cmdNum.push_back(b);
    }

    cmdBack = keyButton(this, "cmdBack", QStringLiteral("←"), 24);
    cmdBack->setToolTip(QStringLiteral("Back"));
    placeTwips(cmdBack, 9450, 1080, 1000, 1000);
    cmdExit = keyButton(this, "cmdExit", QStringLiteral("離開"), 18);
    placeTwips(cmdExit, 9450, 2130, 1000, 1000);
    cmdEnter = keyButton(this, "cmdEnter", QStringLiteral("確定"), 18);
    placeTwips(cmdEnter, 9420, 3180, 1035, 2055);
    cmdDel = keyButton(this, "cmdDel", QStringLiteral("清除"), 18);
    placeTwips(cmdDel, 8310, 4230, 1000, 1000);

    elaSBar = new QFrame(this);
    elaSBar->setObjectName("elaSBar");
    elaSBar->setFrameShape(QFrame::Panel);
    elaSBar->setFrameShadow(QFrame::Sunken);
    placeTwips(elaSBar, 0, 5370, 10530, 645);
    elaMsg = makeLabel(elaSBar, "elaMsg", QString());
    elaMsg->setFont(formFont(QStringLiteral("新細明體"), 12));
    placeTwips(elaMsg, 180, 120, 10155, 420);

    connect(cmdBack, &QPushButton::clicked, this, [this] { cmdBack_Click(); });
    connect(cmdDel, &QPushButton::clicked, this, [this] {
        txtDisp->clear();
        txtDisp->setFocus();
    });
    connect(cmdEnter, &QPushButton::clicked, this, [this] { cmdEnter_Click(); });
    connect(cmdExit, &QPushButton::clicked, this, [this] { hide(); });
    setKeyPreview(true);
}

QPushButton* frmANumKey::key(const QString& caption) const {
    for (QPushButton* b : cmdAlpha)
        if (b->text() == caption) return b;
    for (QPushButton* b : cmdNum)
        if (b->text() == caption) return b;
    return nullptr;
}

bool frmANumKey::ShowInput(QString& pvInputText, const QVariant& pvDefault) {
    return run(keypad::Op::ShowInput, pvInputText, QString(), pvDefault, "frmANumKey_ShowInput");
}
bool frmANumKey::ShowInput2(QString& pvInputText, const QString& pvHeader, const QVariant& pvDefault) {
    return run(keypad::Op::ShowInput2, pvInputText, pvHeader, pvDefault, "frmANumKey_ShowInput2");
}
bool frmANumKey::EnterPWD(QString& pvInputText, const QVariant& pvDefault) {
    return run(keypad::Op::EnterPWD, pvInputText, QString(), pvDefault, "frmANumKey_EnterPWD");
}

bool frmANumKey::run(keypad::Op op, QString& pvInputText, const QString& header, const QVariant& pvDefault,
                     const QString& logName) {
    if (isShowing()) return false;
    try {
        const keypad::Mode m = keypad::alphaMode(op, header);
        setWindowTitle(m.caption);
        elaMsg->setText(m.status);
        setMasked(txtDisp, m.masked);
        if (m.textSize24) txtDisp->setFont(formFont("Times New Roman", 24, true));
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

void frmANumKey::typeKey(const QString& caption) {
    txtDisp->setText(keypad::appendKey(txtDisp->text(), caption));
    txtDisp->end(false);
    txtDisp->setFocus();
}

void frmANumKey::cmdBack_Click() {
    try {
        txtDisp->setText(keypad::backKey(txtDisp->text()));
    } catch (...) {
        basBase::LogErr("frmANumKey_cmdBack_Click");
    }
    txtDisp->end(false);
    txtDisp->setFocus();
}

void frmANumKey::cmdEnter_Click() {
    fvConfirmed = true;
    hide();
}

void frmANumKey::Form_KeyPress(int& keyAscii) {
    if (keyAscii == 13) {  // Enter acts as the confirm key
        keyAscii = 0;
        cmdEnter_Click();
    }
}

void frmANumKey::showEvent(QShowEvent* e) {
    ModalForm::showEvent(e);
    txtDisp->setFocus();
}

}  // namespace dialogs
