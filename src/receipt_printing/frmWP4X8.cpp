// frmWP4X8: the window, its load and unload, the printers and the empty members.
#include "receipt_printing/frmWP4X8.h"
#include "receipt_printing/SlipLayout.h"

#include <QApplication>

#include "base/Guard.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "dialogs/PreviewForm.h"
#include "platform/PrintControl.h"
#include "platform/StatusPanel.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

// Sets only the window's look and place; no control exists until Load calls buildControls, so vsp
// and elaMsg stay null until then.
frmWP4X8::frmWP4X8(QWidget* parent) : dialogs::ModalForm(parent) {
    setObjectName(QStringLiteral("frmWP4X8"));
    setWindowTitle(QStringLiteral("4X8單據列印視窗"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));  // dark blue
    setPalette(pal);
    // The client height is the two panels stacked: elaMain's 7665 twips plus elaSBar's 480 gives
    // 8145.
    setClientSizeTwips(6705, 8145);
    move(platform::twipsToPx(3045), platform::twipsToPx(930));
}

frmWP4X8::~frmWP4X8() = default;

// Each control hangs under elaMain or elaSBar, so deleting those two in Unload removes all four.
// Load calls this only while m_loaded is false, so each load builds them once.
void frmWP4X8::buildControls() {
    elaMain = new QWidget(this);
    elaMain->setObjectName(QStringLiteral("elaMain"));
    placeTwips(elaMain, 0, 0, 6705, 7665);
    vsp = new platform::PrintControl(elaMain);
    vsp->setObjectName(QStringLiteral("vsp"));
    placeTwips(vsp, 240, 135, 6315, 7380);
    connect(vsp, &platform::PrintControl::NewPageEvent, this, &frmWP4X8::vsp_NewPage);
    elaSBar = new platform::StatusPanel(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    QPalette face = elaSBar->palette();  // the status bar's own face, not the form's blue
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
        face.setColor(role, QApplication::palette().color(role));
    elaSBar->setPalette(face);
    elaSBar->setAutoFillBackground(true);
    placeTwips(elaSBar, 0, 7665, 6705, 480);
    elaMsg = new platform::StatusPanel(elaSBar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    placeTwips(elaMsg, 540, 75, 5670, 345);
}

// Form_Load sets up vsp and elaMsg, so the controls are built before it runs. It runs again on
// every reload, restoring the margins and rereading PrintCheckSkip.
void frmWP4X8::Load() {
    if (m_loaded) return;
    buildControls();
    m_loaded = true;
    Form_Load();
}

// Only the controls go; the fv* values, m_rowsTop and m_footClear stay, and the pointers are
// nulled so nothing reaches a deleted control.
void frmWP4X8::Unload() {
    if (!m_loaded) return;
    hide();
    delete elaMain;  // vsp with it
    delete elaSBar;  // elaMsg with it
    elaMain = nullptr;
    vsp = nullptr;
    elaSBar = elaMsg = nullptr;
    m_loaded = false;
}

// The load; a run-time error skips the steps after it.
void frmWP4X8::Form_Load() {
    basBase::Guard(QStringLiteral("Form_Load"), [&] {
        fvLeftX = 650;
        fvTopY = 900;
        fvLineWidth = 4250;
        fvPageHeight = 9500;

        vsp->setOrientation(0);
        vsp->setSettingsSwitch(true);
        vsp->setTableBorderCode(platform::kBorderBelowHeading);
        // With these numbers the right margin comes to 5760 − 650 − 4250 = 860 twips.
        vsp->setMarginLeft(fvLeftX);
        // tables fill exactly the line width between the margins of a 4-inch page
        vsp->setMarginRight(kPageWidth - vsp->marginLeft() - fvLineWidth);
        vsp->setMarginTop(fvTopY);
        vsp->setMarginBottom(fvTopY);
        vsp->setFontName(QStringLiteral("標楷體"));

        // as stored: only "Y" turns the check's skip rules on
        QString skip;
        // When getParamValue reports no such parameter, the text N is kept, which leaves the skip
        // rules off.
        fvPrintCheckSkip =
            basADODB::getParamValue(QStringLiteral("PrintCheckSkip"), skip) ? skip : QStringLiteral("N");
        elaMsg->setCaption(QString());
    });
}

void frmWP4X8::vsp_NewPage() {
    basBase::Guard(QStringLiteral("vsp_NewPage"), [] {});
}

// Ignores its argument and returns an invalid QVariant; it touches no control, so it also works on
// an unloaded form.
QVariant frmWP4X8::CheckPrn(const QVariant&) {
    return QVariant();
}

// Reads vsp, so each caller loads the form first.
bool frmWP4X8::Installed(const QString& printer) const {
    return PreviewForm::IsPrinterInstalledOn(*vsp, printer);
}

// A preview whose modal show returns true unloads the form. Load then rebuilds it, and does
// nothing if it is still loaded, so the noted device can be put back on a live vsp.
void frmWP4X8::Finish(const QString& notedDevice) {
    if (vsp->preview() && showModal()) Unload();
    platform::ui().doEvents();
    Load();  // a preview closed by the user unloaded the form
    vsp->setDevice(notedDevice);
}

// With Form_Load's values the foot spans X 700 to 4850, which is the frame's 650 to 4900 with 50
// kept inside each side.
void frmWP4X8::PageFoot() {
    vsp->setFontBold(false);
    vsp->setAlignmentCode(platform::kAlignLeftTop);
    vsp->setFontName(QStringLiteral("標楷體"));
    vsp->setFontSize(10);
    receipt::WriteFoot(*vsp, FootLayout(), fvLeftX + kFootInside, fvLeftX + fvLineWidth - kFootInside);
}

// When more is true, the row's height also counts the continuation row's height less one cell
// padding. BreaksPage weighs that sum against kRowBreakY and the foot's top.
bool frmWP4X8::RowGoesOn(const QString& format, const QString& body, const QString& continued, bool more,
                         double footTop) {
    // the last row has the rule under the rows drawn at its bottom; a continuation row only its text
    const double height = vsp->tableHeight(format, body) +
                          (more ? vsp->tableHeight(format, continued) - vsp->cellPadding() : 0);
    return receipt::BreaksPage(*vsp, height, kRowBreakY, footTop);
}

// With Form_Load's values the foot is 4250 − 100 = 4150 wide and its last line stands at 900 +
// 9500 − 250 = 10150. m_rowsTop and m_footClear come from the head drawn last, so a head must run
// first.
receipt::Foot frmWP4X8::FootLayout() {
    return receipt::PageFoot(*vsp, fdHX6::settings().gsSlipFooter, 10, fvLineWidth - 2 * kFootInside,
                             fvTopY + fvPageHeight - kFootAbove, m_rowsTop, m_footClear);
}

double frmWP4X8::FootTop() {
    return FootLayout().top;
}

QString frmWP4X8::Cell(const QString& text) const {
    return basBase::CellText(text, vsp->tableSeparator());
}

// The text stays in the shared gvMsg after the box closes.
void frmWP4X8::Box(const QString& text, int style) {
    basBase::gvMsg = text;
    platform::ui().msgBox(basBase::gvMsg, style, basBase::gsAppTitle);
}
