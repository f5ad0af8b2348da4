#include "dialogs/frmPickF2.h"

#include <QPushButton>

#include "base/basADOFG.h"
#include "base/basBase.h"
#include "dialogs/PickLoad.h"
#include "dialogs/frmSelect.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/VbKeys.h"

namespace dialogs {

frmPickF2& frmPickF2::instance() {
    static frmPickF2* form = new frmPickF2();
    return *form;
}

frmPickF2::frmPickF2() {
    setObjectName("frmPickF2");
    setWindowTitle(QStringLiteral("輔助輸入視窗"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(formFont(QStringLiteral("新細明體"), 12));
    setGeometry(platform::twipsToPx(7320), platform::twipsToPx(1860), platform::twipsToPx(4725),
                platform::twipsToPx(6450 - 405));
    fgCode = new platform::Grid(this);
    fgCode->setObjectName("fgCode");
    fgCode->setFont(formFont("Times New Roman", 14.25));
    fgCode->setGeometry(0, platform::twipsToPx(30), platform::twipsToPx(4695), platform::twipsToPx(5775));
    designPickGrid(*fgCode);
    cmdCancel = makeButton(this, "cmdCancel", QStringLiteral("取消"));
    cmdCancel->setFont(formFont(QStringLiteral("細明體"), 12));
    cmdCancel->setStyleSheet(QStringLiteral("QPushButton { background: rgb(192,192,192); }"));
    cmdCancel->setGeometry(platform::twipsToPx(3630), platform::twipsToPx(5820 - 375),
                           platform::twipsToPx(1020), platform::twipsToPx(600));
    setKeyPreview(true);

    connect(cmdCancel, &QPushButton::clicked, this, [this] { hide(); });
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
                pick();  // as a click: only a data row is a pick
            }
        } catch (...) {
            basBase::LogErr("fgCode_KeyDown");
        }
    });
}

void frmPickF2::showEvent(QShowEvent* e) {
    ModalForm::showEvent(e);
    fgCode->setFocus();  // the list takes the keys
}

void frmPickF2::ensureLoaded() {
    if (!m_loaded) Form_Load();
}

void frmPickF2::Form_Load() {
    m_loaded = true;
    try {
        setWindowTitle(QStringLiteral("代碼輸入輔助視窗"));
        fgCode->setTextMatrix(0, 0, QStringLiteral("代碼"));
        fgCode->setTextMatrix(0, 1, QStringLiteral("說明"));
    } catch (...) {
        basBase::LogErr(QStringLiteral("載入代碼輸入輔助視窗"));
    }
}

void frmPickF2::Form_TitleBarClose() {
    m_loaded = false;
    designPickGrid(*fgCode);
}

void frmPickF2::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        cmdCancel->click();
    }
}

bool frmPickF2::onDataRow() const {
    const int row = fgCode->Row();
    return row > 0 && row >= fgCode->FixedRows() && row < fgCode->Rows();
}

void frmPickF2::pick() {
    if (!onDataRow()) return;
    fvCancelPick = false;
    hide();
}

void frmPickF2::takeCurrentRow() {
    const int row = fgCode->Row();
    if (row < 0 || row >= fgCode->Rows()) return;
    PickCode = fgCode->Cols() > 0 ? fgCode->TextMatrix(row, 0) : QString();
    PickDscp = fgCode->Cols() > 1 ? fgCode->TextMatrix(row, 1) : QString();
}

bool frmPickF2::PickList(const std::optional<QString>& pvColHead1, const std::optional<QString>& pvColHead2) {
    if (isShowing()) return false;
    try {
        PickCode.clear();
        PickDscp.clear();
        ensureLoaded();
        basBase::PlaceBottomRight(this);
        fvCancelPick = true;
        fgCode->AutoSize(0, 1);
        if (pvColHead1) fgCode->setTextMatrix(0, 0, *pvColHead1);
        if (pvColHead2) fgCode->setTextMatrix(0, 1, *pvColHead2);
        showModal();
        if (fvCancelPick) return false;
        takeCurrentRow();
        return true;
    } catch (...) {
        basBase::LogErr("frmPickF2_PickList");
        return false;
    }
}

bool frmPickF2::PickRST(QSqlQuery& pRST, const std::optional<QString>& pvColHead1,
                        const std::optional<QString>& pvColHead2) {
    if (isShowing()) return false;
    try {
        PickCode.clear();
        PickDscp.clear();
        ensureLoaded();
        basBase::PlaceBottomRight(this);
        fvCancelPick = true;
        // An empty result shows an empty list, never the rows of an earlier pick.
        if (!basADOFG::FGLoadRST(*fgCode, pRST)) fgCode->setRows(1);
        if (fgCode->Cols() < 2) fgCode->setCols(2);
        fgCode->setTextMatrix(0, 0, QStringLiteral("代碼"));
        fgCode->setTextMatrix(0, 1, QStringLiteral("說明"));
        if (pvColHead1) fgCode->setTextMatrix(0, 0, *pvColHead1);
        if (pvColHead2) fgCode->setTextMatrix(0, 1, *pvColHead2);
        fgCode->AutoSize(0, 1);
        platform::ui().doEvents();
        showModal();
        if (fvCancelPick) return false;
        takeCurrentRow();
        return true;
    } catch (...) {
        basBase::LogErr("frmPickF2_PickRST");
        return false;
    }
}

bool frmPickF2::ShowPick(const QString& pvSQL, QObject* ptxt1, QObject* ptxt2,
                         const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2) {
    if (isShowing()) return false;
    try {
        fvCancelPick = true;
        ensureLoaded();
        if (fgCode->Cols() < 2) fgCode->setCols(2);
        FGLoad_NoRedraw(*fgCode, pvSQL);
        fgCode->AutoSize(0, 1);
        if (pvLabel1) fgCode->setTextMatrix(0, 0, *pvLabel1);
        if (pvLabel2) fgCode->setTextMatrix(0, 1, *pvLabel2);
        showModal();
        if (fvCancelPick) return false;
        const int row = fgCode->Row();
        setControlText(ptxt1, fgCode->TextMatrix(row, 0));
        if (ptxt2) setControlText(ptxt2, fgCode->TextMatrix(row, 1));
        return true;
    } catch (...) {
        basBase::LogErr("ShowPick");
        return false;
    }
}

bool frmPickF2::FGLoad_NoRedraw(platform::Grid& pFG, const QString& pvSQL, long* pvRecCount) {
    return dialogs::FGLoad_NoRedraw(pFG, pvSQL, pvRecCount);
}

}  // namespace dialogs
