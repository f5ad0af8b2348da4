/*
 * Shows the centred, resizable pick list. All widgets sit on vsElastic1, and resizeEvent stretches
 * that panel over the form, then lays out the list and buttons from the current size. PickRST
 * loads a result and PickList shows rows added with AddLine. Both start with beginPick, which
 * clears the answer, centres the form and marks it cancelled. After the modal loop both return
 * !fvCancelPick. 確定, Enter or Space run cmdOK_Click, which needs a data row; 取消 clears the answer
 * and hides.
 */
#include "dialogs/frmSelect.h"

#include <QFrame>
#include <QPushButton>
#include <QResizeEvent>

#include "base/Guard.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

namespace dialogs {

frmSelect& frmSelect::instance() {
    static frmSelect* form = new frmSelect();
    return *form;
}

frmSelect::frmSelect() : PickForm("frmSelect", Qt::WindowMinMaxButtonsHint, 1260, 930, 7725, 6450 - 405) {
    vsElastic1 = new QFrame(this);
    vsElastic1->setObjectName("vsElastic1");
    makeList(vsElastic1, 14.25);
    cmdOK = pickButton(vsElastic1, "cmdOK", QStringLiteral("確定"));
    cmdCancel = pickButton(vsElastic1, "cmdCancel", QStringLiteral("取消"));
    setKeyPreview(true);

    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    // fvCancelPick is still true from beginPick, so the waiting call returns false.
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        PickCode.clear();
        PickDscp.clear();
        hide();
    });
    pickOnEnterOrSpace([this] { cmdOK_Click(); });
}

void frmSelect::resizeEvent(QResizeEvent* e) {
    ModalForm::resizeEvent(e);
    // The panel fills the form; the list takes what the button row leaves.
    const int w = width(), h = height();
    vsElastic1->setGeometry(0, 0, w, h);
    // The buttons are 600 twips tall and end 90 twips above the bottom edge. The list starts 240
    // twips down and ends 315 twips above the buttons. std::max keeps sizes from going negative on
    // a very small form.
    const int btnH = platform::twipsToPx(600), btnTop = h - btnH - platform::twipsToPx(90);
    fgCode->setGeometry(platform::twipsToPx(120), platform::twipsToPx(240),
                        std::max(0, w - platform::twipsToPx(375)),
                        std::max(0, btnTop - platform::twipsToPx(315)));
    // The buttons sit around the centre: 確定 ends 533 twips (2078 − 1545) left of it, and 取消 starts
    // 562 twips right of it.
    cmdOK->setGeometry(w / 2 - platform::twipsToPx(2078), btnTop, platform::twipsToPx(1545), btnH);
    cmdCancel->setGeometry(w / 2 + platform::twipsToPx(562), btnTop, platform::twipsToPx(1545), btnH);
}

void frmSelect::beginPick() {
    PickCode.clear();
    PickDscp.clear();
    ensureLoaded();
    basBase::CenterForm(this);
    fvCancelPick = true;
}

void frmSelect::cmdOK_Click() {
    basBase::Guard("frmSelect_cmdOK_Click", [&] {
        if (onDataRow()) {
            const int row = fgCode->Row();
            fvCancelPick = false;
            PickCode = fgCode->TextMatrix(row, 0);
            // A one-column list gives an empty PickDscp.
            PickDscp = fgCode->Cols() > 1 ? fgCode->TextMatrix(row, 1) : QString();
            hide();
        } else {
            // Without a data row the form stays open after the message.
            platform::ui().msgBox(QStringLiteral("請選擇一筆資料"), platform::vbOKOnly, basBase::gsAppTitle);
        }
    });
}

bool frmSelect::PickRST(QSqlQuery& pRST, const std::optional<QString>& pvHead,
                        const std::optional<QString>& pvTitle, bool pbSingleButton) {
    if (isShowing()) return false;
    return basBase::GuardValue("frmSelect_PickRST", false, [&] {
        beginPick();
        // When the loader reports nothing to list, the call returns false before showing. The
        // answer is still cleared and the form is centred.
        if (!basADOFG::FGLoadRST(*fgCode, pRST)) return false;
        if (pvHead) fgCode->setFormatString(*pvHead);
        setWindowTitle(pvTitle ? *pvTitle : QStringLiteral("輔助輸入視窗"));
        // AutoSize needs at least one column; with none, the sizing is skipped.
        if (fgCode->Cols() > 0) fgCode->AutoSize(0, fgCode->Cols() - 1);
        // Hides 確定 for a single-button call; the next call shows it again. Enter and Space are
        // wired straight to cmdOK_Click in the constructor.
        cmdOK->setVisible(!pbSingleButton);
        platform::ui().doEvents();
        showModal();
        return !fvCancelPick;
    });
}

bool frmSelect::PickList(const std::optional<QString>& pvHead) {
    if (isShowing()) return false;
    return basBase::GuardValue("frmSelect_PickList", false, [&] {
        beginPick();
        if (!pvHead) {
            // The default headings need a heading row and two columns to exist.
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
    });
}

void frmSelect::AddLine(const QString& pvLine) {
    basBase::Guard("frmSelect_AddLine", [&] {
        ensureLoaded();
        // Tabs split the line into fields, so "A\tB\tC" sets 3 columns and an empty line sets 0.
        // Each call resets the count, so the last line added decides the column count.
        fgCode->setCols(pvLine.isEmpty() ? 0 : static_cast<int>(pvLine.count('\t')) + 1);
        fgCode->AddItem(pvLine);
        if (fgCode->Cols() > 0) fgCode->AutoSize(0, fgCode->Cols() - 1);
    });
}

}  // namespace dialogs
