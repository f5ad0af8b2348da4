/*
 * Runs a shared code-pick list on PickForm. ShowPick loads the statement's rows into fgCode and
 * shows the form modally only when there is at least one row below the heading. pick runs on a
 * click, Enter or Space: it copies column 0, and column 1 when the grid has one, into the caller's
 * boxes, records fvCode and hides the form.
 */
#include "dialogs/frmCode.h"

#include "base/Guard.h"
#include "base/basBase.h"
#include "dialogs/PickLoad.h"
#include "platform/Grid.h"
#include "platform/Twips.h"

namespace dialogs {

frmCode& frmCode::instance() {
    static frmCode* form = new frmCode();
    return *form;
}

frmCode::frmCode() : PickForm("frmCode", {}, 2010, 2040, 4320, 5145 - 405) {
    makeList(this, 12);
    fgCode->setGeometry(0, 0, platform::twipsToPx(4275), platform::twipsToPx(5115 - 405));
    m_codeHeadings = true;
    setKeyPreview(true);

    pickOnClick([this] { pick(); });
    pickOnEnterOrSpace([this] { pick(); });
}

void frmCode::Form_TitleBarClose() {
    PickForm::Form_TitleBarClose();
    fvSQL.clear();
}

void frmCode::pick() {
    // Clicks that land on no data row, such as the heading, pick nothing.
    if (!onDataRow()) return;
    const int row = fgCode->Row();
    fvCode = fgCode->TextMatrix(row, 0);
    setControlText(fvTxt1, fvCode);
    // fvTxt2 is a QPointer. It is null when no second box was given or that box has been
    // destroyed, and then the description is not written.
    if (fvTxt2) setControlText(fvTxt2, fgCode->Cols() > 1 ? fgCode->TextMatrix(row, 1) : QString());
    hide();
}

bool frmCode::ShowPick(const QString& pvSQL, QObject* ptxt1, QObject* ptxt2,
                       const std::optional<QString>& pvLabel1, const std::optional<QString>& pvLabel2) {
    if (isShowing()) return false;
    return basBase::GuardValue("ShowPick", false, [&] {
        // Cleared first, so a dismissal leaves fvCode empty.
        fvCode.clear();
        ensureLoaded();
        fgCode->setRows(1);
        FGLoad_NoRedraw(*fgCode, pvSQL);
        fgCode->AutoSize(0, 1);
        fvSQL = pvSQL;
        // Only the heading row remains, so nothing is shown. fvTxt1 and fvTxt2 keep the boxes from
        // the previous call.
        if (fgCode->Rows() <= 1) return false;
        fvTxt1 = ptxt1;
        fvTxt2 = ptxt2;
        setHeadings(pvLabel1, pvLabel2);
        showModal();
        return true;
    });
}

bool frmCode::FGLoad_NoRedraw(platform::Grid& pFG, const QString& pvSQL, long* pvRecCount) {
    return dialogs::FGLoad_NoRedraw(pFG, pvSQL, pvRecCount);
}

}  // namespace dialogs
