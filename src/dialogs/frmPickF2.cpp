/*
 * Shows the narrow bottom-right pick list as one shared instance on PickForm. PickList shows rows
 * the caller already put in fgCode, PickRST loads a query result, and ShowPick loads a statement
 * and writes the pick into the caller's controls. Each refuses while the form is showing, sets
 * fvCancelPick to true and shows modally. pick clears that flag only on a data row, so 取消, Escape
 * or a title-bar close leave the call cancelled. After a pick, the answer is read from fgCode's
 * current row.
 */
#include "dialogs/frmPickF2.h"

#include <QPushButton>

#include "base/Guard.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "dialogs/PickLoad.h"
#include "platform/Grid.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/VbKeys.h"

namespace dialogs {

frmPickF2& frmPickF2::instance() {
    static frmPickF2* form = new frmPickF2();
    return *form;
}

frmPickF2::frmPickF2() : PickForm("frmPickF2", {}, 7320, 1860, 4725, 6450 - 405) {
    makeList(this, 14.25);
    // The button row sits 375 twips higher than designed (the title bar takes its part of the
    // form's height); the list ends above it as designed, so no row hides under 取消.
    fgCode->setGeometry(0, platform::twipsToPx(30), platform::twipsToPx(4695),
                        platform::twipsToPx(5775 - 375));
    m_codeHeadings = true;
    cmdCancel = pickButton(this, "cmdCancel", QStringLiteral("取消"));
    cmdCancel->setGeometry(platform::twipsToPx(3630), platform::twipsToPx(5820 - 375),
                           platform::twipsToPx(1020), platform::twipsToPx(600));
    setKeyPreview(true);

    connect(cmdCancel, &QPushButton::clicked, this, [this] { hide(); });
    pickOnClick([this] { pick(); });
    pickOnEnterOrSpace([this] { pick(); });  // as a click: only a data row is a pick
}

void frmPickF2::Form_KeyDown(int& keyCode, int) {
    if (keyCode == platform::vbKeyEscape) {
        keyCode = 0;
        // Escape goes the same way as 取消: the form hides with fvCancelPick still true.
        cmdCancel->click();
    }
}

void frmPickF2::pick() {
    // On the heading row, or with no current row, the list stays open.
    if (!onDataRow()) return;
    fvCancelPick = false;
    hide();
}

void frmPickF2::takeCurrentRow() {
    const int row = fgCode->Row();
    // With no usable current row, for example -1, PickCode and PickDscp stay as beginPick cleared
    // them.
    if (row < 0 || row >= fgCode->Rows()) return;
    // A one-column list gives an empty description.
    PickCode = fgCode->Cols() > 0 ? fgCode->TextMatrix(row, 0) : QString();
    PickDscp = fgCode->Cols() > 1 ? fgCode->TextMatrix(row, 1) : QString();
}

void frmPickF2::beginPick() {
    PickCode.clear();
    PickDscp.clear();
    ensureLoaded();
    basBase::PlaceBottomRight(this);
    // Cancelled is the default, and only pick clears it.
    fvCancelPick = true;
}

bool frmPickF2::showAndTake() {
    showModal();
    // Tested before reading the row, so a cancelled call leaves PickCode and PickDscp empty.
    if (fvCancelPick) return false;
    takeCurrentRow();
    return true;
}

bool frmPickF2::PickList(const std::optional<QString>& pvColHead1, const std::optional<QString>& pvColHead2) {
    if (isShowing()) return false;
    return basBase::GuardValue("frmPickF2_PickList", false, [&] {
        beginPick();
        fgCode->AutoSize(0, 1);
        setHeadings(pvColHead1, pvColHead2);
        return showAndTake();
    });
}

bool frmPickF2::PickRST(QSqlQuery& pRST, const std::optional<QString>& pvColHead1,
                        const std::optional<QString>& pvColHead2) {
    if (isShowing()) return false;
    return basBase::GuardValue("frmPickF2_PickRST", false, [&] {
        beginPick();
        // An empty result shows an empty list, never the rows of an earlier pick.
        if (!basADOFG::FGLoadRST(*fgCode, pRST)) fgCode->setRows(1);
        // Makes sure two columns exist so the default headings can go into row 0. setHeadings then
        // overrides any heading the caller gave.
        if (fgCode->Cols() < 2) fgCode->setCols(2);
        fgCode->setTextMatrix(0, 0, QStringLiteral("代碼"));
        fgCode->setTextMatrix(0, 1, QStringLiteral("說明"));
        setHeadings(pvColHead1, pvColHead2);
        fgCode->AutoSize(0, 1);
        platform::ui().doEvents();
        return showAndTake();
    });
}

bool frmPickF2::ShowPick(const QString& pvSQL, QObject* ptxt1, QObject* ptxt2,
                         const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2) {
    if (isShowing()) return false;
    return basBase::GuardValue("ShowPick", false, [&] {
        // ShowPick does not clear PickCode and PickDscp and does not move the form. Its answer
        // goes only to the caller's controls.
        fvCancelPick = true;
        ensureLoaded();
        if (fgCode->Cols() < 2) fgCode->setCols(2);
        FGLoad_NoRedraw(*fgCode, pvSQL);
        fgCode->AutoSize(0, 1);
        setHeadings(pvLabel1, pvLabel2);
        showModal();
        if (fvCancelPick) return false;
        const int row = fgCode->Row();
        // The second control is written only when one was given.
        setControlText(ptxt1, fgCode->TextMatrix(row, 0));
        if (ptxt2) setControlText(ptxt2, fgCode->TextMatrix(row, 1));
        return true;
    });
}

// A static forwarder to the namespace-level loader, callable without the instance.
bool frmPickF2::FGLoad_NoRedraw(platform::Grid& pFG, const QString& pvSQL, long* pvRecCount) {
    return dialogs::FGLoad_NoRedraw(pFG, pvSQL, pvRecCount);
}

}  // namespace dialogs
