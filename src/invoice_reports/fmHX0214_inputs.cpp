// fmHX0214: the input boxes and options — the three date boxes (calendar, keys, the check before
// the focus leaves them), the month list, the four invoice-number boxes filled from the keypad,
// and the four option boxes kept under HX6\IP.
#include <QDate>
#include <QKeyEvent>
#include <QTimer>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "dialogs/frmANumKey.h"
#include "dialogs/frmFgDate.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/StatusPanel.h"
#include "platform/Ui.h"
#include "platform/VbKeys.h"

namespace invoice_reports {

void fmHX0214::InitInputs() {
    for (QLineEdit* box : {txtOpDate, txtDateB, txtDateE, txtInvNoB, txtInvNoE, txtUnUseNoB, txtUnUseNoE})
        box->installEventFilter(this);
    connect(cboMonth, &QComboBox::activated, this, [this] { cboMonth_Click(); });
    connect(chkInv3Lmonth, &QCheckBox::clicked, this, [this] { chkInv3Lmonth_Click(); });
    connect(chkWithCheckNo, &QCheckBox::clicked, this, [this] { chkWithCheckNo_Click(); });
    connect(chkNoPageBreak, &QCheckBox::clicked, this, [this] { chkNoPageBreak_Click(); });
    connect(chkNoPageNo, &QCheckBox::clicked, this, [this] { chkNoPageNo_Click(); });
}

bool fmHX0214::isDateBox(QWidget* w) const {
    return w == txtOpDate || w == txtDateB || w == txtDateE;
}

// The date boxes: select all on focus, Enter and the arrows move, Enter makes no sound, a
// double-click opens the calendar. The invoice-number boxes: a double-click opens the keypad.
bool fmHX0214::eventFilter(QObject* o, QEvent* e) {
    auto* box = qobject_cast<QLineEdit*>(o);
    if (!box) return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (box == txtOpDate) txtOpDate_DblClick();
        if (box == txtDateB) txtDateB_DblClick();
        if (box == txtDateE) txtDateE_DblClick();
        if (box == txtInvNoB) txtInvNoB_DblClick();
        if (box == txtInvNoE) txtInvNoE_DblClick();
        if (box == txtUnUseNoB) txtUnUseNoB_DblClick();
        if (box == txtUnUseNoE) txtUnUseNoE_DblClick();
        return true;
    }
    if (!isDateBox(box)) return QWidget::eventFilter(o, e);
    if (e->type() == QEvent::FocusIn) {
        // After the box has placed its own cursor (a click places it once the focus is in).
        QTimer::singleShot(0, box, [box] { basBase::SelAllText(box); });
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        basBase::KeyToTab(enter ? platform::vbKeyReturn : platform::vbKeyCode(k->key()));
        if (enter) return true;
    }
    return QWidget::eventFilter(o, e);
}

// ---------------------------------------------------------------- date boxes

void fmHX0214::pickDateInto(QLineEdit* box, const char* logName) {
    basBase::GuardSilent(logName, [&] {
        dialogs::frmFgDate& cal = dialogs::frmFgDate::instance();
        if (cal.PickDate()) box->setText(basBase::DBDateDisp(cal.DATEPICKED));
    });
}

void fmHX0214::txtOpDate_DblClick() {
    pickDateInto(txtOpDate, "fmHX0214_txtOpDate_DblClick");
}
void fmHX0214::txtDateB_DblClick() {
    pickDateInto(txtDateB, "fmHX0214_txtDateB_DblClick");
}
void fmHX0214::txtDateE_DblClick() {
    pickDateInto(txtDateE, "fmHX0214_txtDateE_DblClick");
}

namespace {
// The check of one date box: an empty text passes; any other gets its separators put in and must
// then make a date, else the box's message of "ErrorDate" shows and the entry is refused. A
// run-time error inside accepts the entry.
template <class MsgFn>
bool dateEntryAccepted(QLineEdit* box, platform::StatusPanel* panel, MsgFn message, const char* logName) {
    bool accepted = true;
    basBase::Guard(logName, [&] {
        if (box->text().trimmed().isEmpty()) return;
        box->setText(basBase::dateAddSep(box->text()));
        if (!basBase::DBDateSave(box->text()).isEmpty()) return;
        basBase::gvMsg = message(QStringLiteral("ErrorDate"));
        basADOFG::DispElaMsg(panel, basBase::gvMsg);
        accepted = false;
    });
    return accepted;
}
}  // namespace

void fmHX0214::txtOpDate_Validate(bool& Cancel) {
    Cancel = !dateEntryAccepted(
        txtOpDate, elaMsg, [](const QString& id) { return basADODB::NVMSG(id); }, "txtOpDate_Validate");
}
void fmHX0214::txtDateB_Validate(bool& Cancel) {
    Cancel = !dateEntryAccepted(
        txtDateB, elaMsg, [](const QString& id) { return basADODB::LocalMsg(id); }, "txtDateB_Validate");
}
void fmHX0214::txtDateE_Validate(bool& Cancel) {
    Cancel = !dateEntryAccepted(
        txtDateE, elaMsg, [](const QString& id) { return basADODB::LocalMsg(id); }, "txtDateE_Validate");
}

bool fmHX0214::validateDateBox(QWidget* box) {
    bool cancel = false;
    if (box == txtOpDate) txtOpDate_Validate(cancel);
    if (box == txtDateB) txtDateB_Validate(cancel);
    if (box == txtDateE) txtDateE_Validate(cancel);
    return !cancel;
}

// ---------------------------------------------------------------- month list

void fmHX0214::cboMonth_Click() {
    basBase::Guard("fmHX0214_cboMonth_Click", [&] {
        const int i = cboMonth->currentIndex();
        if (i < 0 || i > 11) return;
        const QDate first(platform::ui().now().date().year(), i + 1, 1);
        txtDateB->setText(first.toString(QStringLiteral("yyyy/MM/dd")));
        txtDateE->setText(first.addMonths(1).addDays(-1).toString(QStringLiteral("yyyy/MM/dd")));
        txtInvNoB->clear();
        txtInvNoE->clear();
    });
}

// ---------------------------------------------------------------- invoice-number boxes

void fmHX0214::keypadInto(QLineEdit* box, const char* logName) {
    basBase::Guard(logName, [&] {
        QString typed;
        if (dialogs::frmANumKey::instance().ShowInput(typed, QString())) box->setText(typed.left(10));
    });
}

void fmHX0214::txtInvNoB_DblClick() {
    keypadInto(txtInvNoB, "fmHX0214_txtInvNoB_DblClick");
}
void fmHX0214::txtInvNoE_DblClick() {
    keypadInto(txtInvNoE, "fmHX0214_txtInvNoE_DblClick");
}
void fmHX0214::txtUnUseNoB_DblClick() {
    keypadInto(txtUnUseNoB, "fmHX0214_txtUnUseNoB_DblClick");
}
void fmHX0214::txtUnUseNoE_DblClick() {
    keypadInto(txtUnUseNoE, "fmHX0214_txtUnUseNoE_DblClick");
}

// ---------------------------------------------------------------- option boxes

// The box's tick is kept under HX6\IP by the box's name: "Y" ticked, "" not. A tick that cannot
// be kept is reported, so that it is never shown as kept when the next start would not find it.
void fmHX0214::saveOption(QCheckBox* box) {
    basBase::Guard(QStringLiteral("fmHX0214_") + box->objectName() + QStringLiteral("_Click"), [&] {
        basBase::SaveSetting("HX6", "IP", box->objectName(),
                             box->isChecked() ? QStringLiteral("Y") : QString());
    });
}

void fmHX0214::chkInv3Lmonth_Click() {
    saveOption(chkInv3Lmonth);
}
void fmHX0214::chkWithCheckNo_Click() {
    saveOption(chkWithCheckNo);
}
void fmHX0214::chkNoPageBreak_Click() {
    saveOption(chkNoPageBreak);
}
void fmHX0214::chkNoPageNo_Click() {
    saveOption(chkNoPageNo);
}

}  // namespace invoice_reports
