#include "dialogs/frmCode.h"

#include "base/basBase.h"
#include "dialogs/PickLoad.h"
#include "dialogs/frmSelect.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/VbKeys.h"

namespace dialogs {

frmCode& frmCode::instance() {
    static frmCode* form = new frmCode();
    return *form;
}

frmCode::frmCode() {
    setObjectName("frmCode");
    setWindowTitle(QStringLiteral("輔助輸入視窗"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(formFont(QStringLiteral("新細明體"), 12));
    setGeometry(platform::twipsToPx(2010), platform::twipsToPx(2040), platform::twipsToPx(4320),
                platform::twipsToPx(5145 - 405));
    fgCode = new platform::Grid(this);
    fgCode->setObjectName("fgCode");
    fgCode->setFont(formFont("Times New Roman", 12));
    fgCode->setGeometry(0, 0, platform::twipsToPx(4275), platform::twipsToPx(5115 - 405));
    designPickGrid(*fgCode);
    setKeyPreview(true);

    connect(fgCode, &platform::Grid::Click, this, [this] {
        try {
            if (fgCode->MouseRow() >= fgCode->FixedRows()) pick();
        } catch (...) {
            basBase::LogErr("fgCode_Click");
        }
    });
    connect(fgCode, &platform::Grid::KeyDown, this, [this](int& keyCode, int) {
        try {
            if (keyCode == platform::vbKeyReturn || keyCode == platform::vbKeySpace) {
                keyCode = 0;
                pick();
            }
        } catch (...) {
            basBase::LogErr("fgCode_KeyDown");
        }
    });
}

void frmCode::showEvent(QShowEvent* e) {
    ModalForm::showEvent(e);
    fgCode->setFocus();  // the list takes the keys
}

void frmCode::ensureLoaded() {
    if (!m_loaded) Form_Load();
}

void frmCode::Form_Load() {
    m_loaded = true;
    try {
        setWindowTitle(QStringLiteral("代碼輸入輔助視窗"));
        fgCode->setTextMatrix(0, 0, QStringLiteral("代碼"));
        fgCode->setTextMatrix(0, 1, QStringLiteral("說明"));
    } catch (...) {
        basBase::LogErr(QStringLiteral("載入代碼輸入輔助視窗"));
    }
}

void frmCode::Form_TitleBarClose() {
    m_loaded = false;
    fvSQL.clear();
    designPickGrid(*fgCode);
}

void frmCode::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        hide();
    }
}

void frmCode::pick() {
    const int row = fgCode->Row();
    if (row <= 0 || row < fgCode->FixedRows() || row >= fgCode->Rows()) return;
    fvCode = fgCode->TextMatrix(row, 0);
    setControlText(fvTxt1, fvCode);
    if (fvTxt2) setControlText(fvTxt2, fgCode->Cols() > 1 ? fgCode->TextMatrix(row, 1) : QString());
    hide();
}

bool frmCode::ShowPick(const QString& pvSQL, QObject* ptxt1, QObject* ptxt2,
                       const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2) {
    if (isShowing()) return false;
    try {
        fvCode.clear();
        ensureLoaded();
        fgCode->setRows(1);
        FGLoad_NoRedraw(*fgCode, pvSQL);
        fgCode->AutoSize(0, 1);
        fvSQL = pvSQL;
        if (fgCode->Rows() <= 1) return false;
        fvTxt1 = ptxt1;
        fvTxt2 = ptxt2;
        if (pvLabel1) fgCode->setTextMatrix(0, 0, *pvLabel1);
        if (pvLabel2) fgCode->setTextMatrix(0, 1, *pvLabel2);
        showModal();
        return true;
    } catch (...) {
        basBase::LogErr("ShowPick");
        return false;
    }
}

bool frmCode::FGLoad_NoRedraw(platform::Grid& pFG, const QString& pvSQL, long* pvRecCount) {
    return dialogs::FGLoad_NoRedraw(pFG, pvSQL, pvRecCount);
}

}  // namespace dialogs
