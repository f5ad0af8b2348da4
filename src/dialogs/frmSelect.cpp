#include "dialogs/frmSelect.h"

#include <QFrame>
#include <QPushButton>
#include <QResizeEvent>

#include "base/basADOFG.h"
#include "base/basBase.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/VbKeys.h"

namespace dialogs {

void designPickGrid(platform::Grid& fg) {
    fg.setCols(3);
    fg.setRows(56);
    fg.setFixedRows(1);
    fg.setFixedCols(0);
    fg.Clear();
}

namespace {
QPushButton* pickButton(QWidget* parent, const char* name, const QString& caption) {
    QPushButton* b = makeButton(parent, name, caption);
    b->setFont(formFont(QStringLiteral("細明體"), 12));
    b->setStyleSheet(QStringLiteral("QPushButton { background: rgb(192,192,192); }"));
    return b;
}
}  // namespace

frmSelect& frmSelect::instance() {
    static frmSelect* form = new frmSelect();
    return *form;
}

frmSelect::frmSelect() {
    setObjectName("frmSelect");
    setWindowTitle(QStringLiteral("輔助輸入視窗"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);
    setFont(formFont(QStringLiteral("新細明體"), 12));
    setGeometry(platform::twipsToPx(1260), platform::twipsToPx(930), platform::twipsToPx(7725),
                platform::twipsToPx(6450 - 405));
    vsElastic1 = new QFrame(this);
    vsElastic1->setObjectName("vsElastic1");
    fgCode = new platform::Grid(vsElastic1);
    fgCode->setObjectName("fgCode");
    fgCode->setFont(formFont("Times New Roman", 14.25));
    designPickGrid(*fgCode);
    cmdOK = pickButton(vsElastic1, "cmdOK", QStringLiteral("確定"));
    cmdCancel = pickButton(vsElastic1, "cmdCancel", QStringLiteral("取消"));
    setKeyPreview(true);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        PickCode.clear();
        PickDscp.clear();
        hide();
    });
    connect(fgCode, &platform::Grid::KeyDown, this, [this](int& keyCode, int) {
        try {
            if (keyCode == platform::vbKeyReturn || keyCode == platform::vbKeySpace) {
                keyCode = 0;
                cmdOK_Click();
            }
        } catch (...) {
            basBase::LogErr("fgCode_KeyDown");
        }
    });
}

void frmSelect::resizeEvent(QResizeEvent* e) {
    ModalForm::resizeEvent(e);
    // The panel fills the form; the list takes what the button row leaves.
    const int w = width(), h = height();
    vsElastic1->setGeometry(0, 0, w, h);
    const int btnH = platform::twipsToPx(600), btnTop = h - btnH - platform::twipsToPx(90);
    fgCode->setGeometry(platform::twipsToPx(120), platform::twipsToPx(240),
                        std::max(0, w - platform::twipsToPx(375)),
                        std::max(0, btnTop - platform::twipsToPx(315)));
    cmdOK->setGeometry(w / 2 - platform::twipsToPx(2078), btnTop, platform::twipsToPx(1545), btnH);
    cmdCancel->setGeometry(w / 2 + platform::twipsToPx(562), btnTop, platform::twipsToPx(1545), btnH);
}

void frmSelect::showEvent(QShowEvent* e) {
    ModalForm::showEvent(e);
    fgCode->setFocus();  // the list takes the keys
}

void frmSelect::ensureLoaded() {
    if (!m_loaded) Form_Load();
}

void frmSelect::Form_Load() {
    m_loaded = true;
    try {
        setWindowTitle(QStringLiteral("代碼輸入輔助視窗"));
    } catch (...) {
        basBase::LogErr(QStringLiteral("載入代碼輸入輔助視窗"));
    }
}

void frmSelect::Form_TitleBarClose() {
    m_loaded = false;
    designPickGrid(*fgCode);  // unloaded: the list goes with the form
}

void frmSelect::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        hide();
    }
}

void frmSelect::cmdOK_Click() {
    try {
        const int row = fgCode->Row();
        if (row > 0 && row >= fgCode->FixedRows() && row < fgCode->Rows()) {
            fvCancelPick = false;
            PickCode = fgCode->TextMatrix(row, 0);
            PickDscp = fgCode->Cols() > 1 ? fgCode->TextMatrix(row, 1) : QString();
            hide();
        } else {
            platform::ui().msgBox(QStringLiteral("請選擇一筆資料"), platform::vbOKOnly, basBase::gsAppTitle);
        }
    } catch (...) {
        basBase::LogErr("frmSelect_cmdOK_Click");
    }
}

bool frmSelect::PickRST(QSqlQuery& pRST, const std::optional<QString>& pvHead,
                        const std::optional<QString>& pvTitle, bool pbSingleButton) {
    if (isShowing()) return false;
    try {
        PickCode.clear();
        PickDscp.clear();
        ensureLoaded();
        basBase::CenterForm(this);
        fvCancelPick = true;
        if (!basADOFG::FGLoadRST(*fgCode, pRST)) return false;
        if (pvHead) fgCode->setFormatString(*pvHead);
        setWindowTitle(pvTitle ? *pvTitle : QStringLiteral("輔助輸入視窗"));
        if (fgCode->Cols() > 0) fgCode->AutoSize(0, fgCode->Cols() - 1);
        cmdOK->setVisible(!pbSingleButton);
        platform::ui().doEvents();
        showModal();
        return !fvCancelPick;
    } catch (...) {
        basBase::LogErr("frmSelect_PickRST");
        return false;
    }
}

bool frmSelect::PickList(const std::optional<QString>& pvHead) {
    if (isShowing()) return false;
    try {
        PickCode.clear();
        PickDscp.clear();
        ensureLoaded();
        basBase::CenterForm(this);
        fvCancelPick = true;
        if (!pvHead) {
            if (fgCode->Rows() < 1) fgCode->setRows(1);
            if (fgCode->Cols() < 2) fgCode->setCols(2);
            fgCode->setTextMatrix(0, 0, QStringLiteral("代碼"));
            fgCode->setTextMatrix(0, 1, QStringLiteral("代碼說明"));
        } else {
            fgCode->setFormatString(*pvHead);
        }
        if (fgCode->Cols() > 0) fgCode->AutoSize(0, fgCode->Cols() - 1);
        showModal();
        return !fvCancelPick;
    } catch (...) {
        basBase::LogErr("frmSelect_PickList");
        return false;
    }
}

void frmSelect::AddLine(const QString& pvLine) {
    try {
        ensureLoaded();
        fgCode->setCols(pvLine.isEmpty() ? 0 : static_cast<int>(pvLine.count('\t')) + 1);
        fgCode->AddItem(pvLine);
        if (fgCode->Cols() > 0) fgCode->AutoSize(0, fgCode->Cols() - 1);
    } catch (...) {
        basBase::LogErr("frmSelect_AddLine");
    }
}

}  // namespace dialogs
