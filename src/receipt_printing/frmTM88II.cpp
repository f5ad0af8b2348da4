// frmTM88II: the window, its load and unload, the printers and the frame that every print-control
// document follows.
#include "receipt_printing/frmTM88II.h"
#include "receipt_printing/SlipLayout.h"

#include <QApplication>
#include <QFileInfo>
#include <QSqlQuery>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basADODB.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "dialogs/PreviewForm.h"
#include "platform/ErrInfo.h"
#include "platform/PrintControl.h"
#include "platform/SettingsStore.h"
#include "platform/StatusPanel.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

using basBase::gvMsg;
using basBase::gvSQL;

namespace {

// Every call reads the key afresh from section KP under HX6, so a setting changed between
// documents takes effect on the next one without a reload.
QString kpSetting(const QString& key) {
    return platform::SettingsStore::get(QStringLiteral("HX6"), QStringLiteral("KP"), key);
}

// A "Y" switch of the registry: "Y" exactly, else "".
QString kpSwitch(const QString& key) {
    return kpSetting(key) == QLatin1String("Y") ? QStringLiteral("Y") : QString();
}

// A switch of the store parameters: the value upper-cased, "N" when it is missing, empty or cannot
// be read.
QString storeSwitch(const QString& paramID) {
    QString value;
    // A false return from getParamValue (missing or unreadable) gives "N", and a stored "y" comes
    // back as "Y", so callers compare only with upper-case letters.
    return basADODB::getParamValue(paramID, value) ? value.toUpper() : QStringLiteral("N");
}

}  // namespace

// Only the window is set up here. The print control and status panels are created by Load, so vsp
// stays null until the first document or IsPrinterInstalled loads the form.
frmTM88II::frmTM88II(QWidget* parent) : dialogs::ModalForm(parent) {
    setObjectName(QStringLiteral("frmTM88II"));
    setWindowTitle(QStringLiteral("TM88列印預覽視窗"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));  // colour value &H00800000: blue 128
    setPalette(pal);
    setClientSizeTwips(6690, 8490);
    move(platform::twipsToPx(4395), platform::twipsToPx(480));
}

frmTM88II::~frmTM88II() = default;

void frmTM88II::buildControls() {
    vsp = new platform::PrintControl(this);
    vsp->setObjectName(QStringLiteral("vsp"));
    // The control spans the client width. The status bar starts at Y 8010 and ends at 8490, the
    // client height set in the constructor.
    placeTwips(vsp, 0, 0, 6690, 8025);
    elaSBar = new platform::StatusPanel(this);
    elaSBar->setObjectName(QStringLiteral("elaSBar"));
    QPalette face = elaSBar->palette();  // the panels' own face, not the form's blue
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::WindowText})
        face.setColor(role, QApplication::palette().color(role));
    elaSBar->setPalette(face);
    elaSBar->setAutoFillBackground(true);
    placeTwips(elaSBar, 0, 8010, 6690, 480);
    // elaMsg is a child of elaSBar and is placed in the bar's coordinates. Qt's parent ownership
    // deletes it with the bar in Unload.
    elaMsg = new platform::StatusPanel(elaSBar);
    elaMsg->setObjectName(QStringLiteral("elaMsg"));
    placeTwips(elaMsg, 540, 75, 5655, 345);
}

void frmTM88II::Load() {
    if (m_loaded) return;
    buildControls();
    // The form is marked loaded before Form_Load runs. A load whose settings step raises still
    // counts as loaded and keeps its controls, and a later Load does not rebuild them or retry the
    // reads.
    m_loaded = true;
    Form_Load();
}

void frmTM88II::Unload() {
    if (!m_loaded) return;
    hide();
    delete vsp;
    delete elaSBar;  // elaMsg with it
    // Null pointers mark the controls gone. The next Load creates a fresh control and reruns
    // Form_Load, which rereads every setting.
    vsp = nullptr;
    elaSBar = elaMsg = nullptr;
    m_loaded = false;
}

// The load step; a run-time error skips the steps after it.
void frmTM88II::Form_Load() {
    basBase::Guard(QStringLiteral("Form_Load"), [&] {
        // These fixed twip values come first, so they are set even when a later read raises and
        // the guard skips the rest.
        m_load.fvTopY = 100;
        m_load.fvLineWidth = 3680;
        m_load.fvPageHeight = 8000;

        m_load.fvTaxCap = kpSetting(QStringLiteral("TaxCap"));
        if (m_load.fvTaxCap.isEmpty()) m_load.fvTaxCap = QStringLiteral("代小加計");

        m_load.fvPrintVIPName = kpSwitch(QStringLiteral("chkPrintVIPName"));
        m_load.fvCheckInvNo = kpSwitch(QStringLiteral("chkCheckInvNo"));
        m_load.fvPrintOrderListAll = kpSwitch(QStringLiteral("chkPrintOrderListAll"));

        m_load.fvPackSumKPTYPE = storeSwitch(QStringLiteral("PackSumKPTYPE"));
        m_load.fvTakeOutNS = storeSwitch(QStringLiteral("TakeOutNS"));

        QString leftX = platform::SettingsStore::get(QStringLiteral("HX6"), QStringLiteral("TM"),
                                                     QStringLiteral("TMXLT"));
        if (leftX.isEmpty()) leftX = QStringLiteral("90");
        m_load.fvLeftX = basBase::FigureVal(leftX);
        // A missing TMXLT gives "90". A value such as 350 or -5 falls outside 0..300 and is also
        // replaced by 90, so no document starts more than 300 twips from the paper's left edge.
        if (m_load.fvLeftX > 300 || m_load.fvLeftX < 0) m_load.fvLeftX = 90;

        vsp->setSettingsSwitch(true);
        vsp->setOrientation(0);
        vsp->setTableBorderCode(platform::kBorderBelowHeading);
        // Only the left margin is non-zero (fvLeftX), which makes fvLeftX the X origin of every
        // document laid out on this control.
        vsp->setMarginLeft(m_load.fvLeftX);
        vsp->setFontName(QStringLiteral("細明體"));
        vsp->setPreview(false);
        vsp->setSecondSwitch(false);
        vsp->setSettingsSwitch(false);
        vsp->setMarginRight(0);
        vsp->setMarginTop(0);
        vsp->setMarginBottom(0);

        m_load.fvPrintCheckSkip = storeSwitch(QStringLiteral("PrintCheckSkip"));
        m_load.fvHideTimeMark = storeSwitch(QStringLiteral("HideTimeMark"));
        m_load.fvPrintCheckEnterTime = storeSwitch(QStringLiteral("PrintCheckEnterTime"));
    });
}

namespace {
// This function-local static is shared by every frmTM88II object. It holds an empty std::function
// until SetRunningProgramName puts a source in.
std::function<QString()>& programNameSource() {
    static std::function<QString()> source;
    return source;
}
}  // namespace

QString frmTM88II::RunningProgramName() {
    if (programNameSource()) return programNameSource()();
    // completeBaseName drops only the last suffix, so "HX0001.exe" gives "HX0001", the name
    // FramePreview compares against.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

void frmTM88II::SetRunningProgramName(std::function<QString()> source) {
    // Passing an empty function makes RunningProgramName fall back to the executable's name.
    programNameSource() = std::move(source);
}

bool frmTM88II::KpOn(const char* key) {
    return kpSetting(QString::fromLatin1(key)) == QLatin1String("Y");
}

bool frmTM88II::IsPrinterInstalled(const QString& pvPrinter) {
    // The form loads first because the test goes through the print control, which exists only
    // while the form is loaded.
    Load();
    return PreviewForm::IsPrinterInstalledOn(*vsp, pvPrinter);
}

void frmTM88II::OpenDrawer(const QVariant&) {
    // Nothing is sent: this form drives no cash drawer.
}

// ---- the document frame

const std::vector<frmTM88II::DocRule>& frmTM88II::DocRules() {
    using C = PrinterCheck;
    using P = PreviewRule;
    using S = StatusKind;
    using basBase::ErrReport;
    constexpr int info = platform::vbOKOnly | platform::vbInformation;
    constexpr int warn = platform::vbOKOnly | platform::vbExclamation;
    // The table is built once. Rule returns the first matching row, so Rule("PrintKB") without a
    // printer key yields the bar (BPrinter) row; the kitchen row is reached only with "KPrinter".
    static const std::vector<DocRule> rules = {
        {"PrintOrder", "OPrinter", C::NotEmpty, "未設定點單印表機, 無法列印", info, P::BothWays, true,
         S::Text, "印表完成..", true, ErrReport::Box},
        {"PrintOrderS1", "OPrinter", C::Installed, "沒有安裝印表機:", warn, P::BothWays, false, S::Text,
         "點菜單印表完成..", false, ErrReport::Box},
        {"PrintKB", "BPrinter", C::NotEmpty, "未設定吧檯印表機, 無法列印", info, P::BothWays, true,
         S::MessageKey, "PrintKB_OK", true, ErrReport::Box},
        {"PrintKB", "KPrinter", C::NotEmpty, "未設定廚房印表機, 無法列印", info, P::BothWays, true,
         S::MessageKey, "PrintKB_OK", true, ErrReport::Box},
        {"RePrintOrder", "OPrinter", C::Installed, "沒有安裝印表機:", warn, P::Off, false, S::None, "", false,
         ErrReport::Box},
        {"PrintToGo", "ToGoPrinter", C::None, "", 0, P::BothWays, false, S::None, "", false,
         ErrReport::Silent},
        {"PrintPack", "PackPrinter", C::None, "", 0, P::InHX0001, false, S::None, "", false,
         ErrReport::Silent},
        {"PrintTblList", "", C::Installed, "沒有安裝印表機:", warn, P::Off, false, S::None, "", false,
         ErrReport::Box},
        {"PrintCheck", "", C::Installed, "沒有安裝結帳單印表機:", warn, P::BothWays, false, S::Text,
         "結帳單印表完成..", true, ErrReport::Box},
        {"PrintCheckS1", "", C::Installed, "沒有安裝印表機:", warn, P::BothWays, false, S::Text,
         "結帳單印表完成..", false, ErrReport::Box},
    };
    return rules;
}

const frmTM88II::DocRule& frmTM88II::Rule(const QString& method, const QString& printerKey) {
    const std::vector<DocRule>& rules = DocRules();
    // This is a linear search in table order. An empty printerKey matches any row of the method,
    // and a given key must equal the row's key exactly.
    for (const DocRule& r : rules)
        if (method == QLatin1String(r.method) &&
            (printerKey.isEmpty() || printerKey == QLatin1String(r.printerKey)))
            return r;
    // A method missing from the table raises std::logic_error, not the run-time error the guards
    // report.
    throw std::logic_error("no frame rule for " + method.toStdString());
}

QString frmTM88II::LogName(const DocRule& rule) const {
    return QStringLiteral("frmTM88II_") + QLatin1String(rule.method);
}

bool frmTM88II::FrameRun(const DocRule& rule, bool pvPreview, const QString& callerPrinter,
                         const std::function<bool()>& body) {
    bool result = false;
    basADODB::GuardLocal(
        LogName(rule),
        [&] {
            QString noted;
            // Evaluation short-circuits. body does not run when the begin step refused the
            // printer. When body returns false, FrameFinish is skipped, so neither the preview nor
            // the device reset happens, and the result stays false.
            if (!FrameBegin(rule, pvPreview, callerPrinter, noted) || !body()) return;
            FrameFinish(rule, noted);
            result = true;
        },
        rule.report);
    return result;
}

bool frmTM88II::FrameBegin(const DocRule& rule, bool pvPreview, const QString& callerPrinter,
                           QString& notedDevice) {
    Load();
    // The device is noted before the frame changes anything, so FrameSetBack can restore what the
    // caller had.
    notedDevice = vsp->device();
    // With previewFirst, the preview is set even when the printer check then refuses; otherwise
    // the preview is set only after the device.
    if (rule.previewFirst) FramePreview(rule, pvPreview);
    const QString printer = FramePrinter(rule, callerPrinter);
    if (!FrameCheck(rule, printer)) return false;
    FrameDevice(rule, printer);
    if (!rule.previewFirst) FramePreview(rule, pvPreview);
    return true;
}

void frmTM88II::FrameFinish(const DocRule& rule, const QString& notedDevice) {
    FrameShow(rule);
    FrameSetBack(rule, notedDevice);
}

QString frmTM88II::FramePrinter(const DocRule& rule, const QString& callerPrinter) const {
    // `*rule.printerKey` tests for an empty C string. PrintOrder reads OPrinter from the registry,
    // while PrintCheck, whose key is "", uses the printer name its caller passed.
    return *rule.printerKey ? kpSetting(QString::fromUtf8(rule.printerKey)) : callerPrinter;
}

bool frmTM88II::FrameCheck(const DocRule& rule, const QString& printer) {
    bool ok = true;
    if (rule.check == PrinterCheck::NotEmpty) ok = !printer.isEmpty();
    // PrinterCheck::None leaves ok true, so such documents reach FrameDevice unchecked.
    if (rule.check == PrinterCheck::Installed) ok = IsPrinterInstalled(printer);
    if (ok) return true;
    gvMsg = QString::fromUtf8(rule.refusal);
    // For Installed, the printer name follows the refusal text, so the box names the printer that
    // was not found.
    if (rule.check == PrinterCheck::Installed) gvMsg += printer;
    platform::ui().msgBox(gvMsg, rule.refusalStyle, basBase::gsAppTitle);
    return false;
}

void frmTM88II::FrameDevice(const DocRule& rule, const QString& printer) {
    Load();
    // The control takes "" for the system's default printer; a document with no check of its own
    // must not print on it by accident.
    if (printer.isEmpty() && rule.check == PrinterCheck::None)
        throw RunError(482, QStringLiteral("Printer error: no printer is set"));
    vsp->setDevice(printer);
}

void frmTM88II::FramePreview(const DocRule& rule, bool pvPreview) {
    Load();
    switch (rule.preview) {
        case PreviewRule::BothWays:
            vsp->setPreview(pvPreview);
            break;
        case PreviewRule::Off:
            vsp->setPreview(false);
            break;
        case PreviewRule::InHX0001:
            // The pack slip previews only when the running program is HX0001. Elsewhere it always
            // prints, whatever pvPreview says.
            vsp->setPreview(pvPreview && RunningProgramName() == QLatin1String("HX0001"));
            break;
    }
}

void frmTM88II::FrameShow(const DocRule& rule) {
    Load();
    // Without a preview, the document has already gone to the printer. No status text is shown and
    // the form is not displayed.
    if (!vsp->preview()) return;
    if (rule.statusKind != StatusKind::None) {
        gvMsg = rule.statusKind == StatusKind::Text ? QString::fromUtf8(rule.status)
                                                    : basADODB::LocalMsg(QString::fromUtf8(rule.status));
        basADOFG::DispElaMsg(elaMsg, gvMsg, 2);
    }
    // Pending events run so the status panel can paint its text before the modal loop starts.
    platform::ui().doEvents();
    ShowModal();
}

void frmTM88II::FrameSetBack(const DocRule& rule, const QString& notedDevice) {
    if (!rule.setBackDevice) return;
    Load();  // a preview closed by the user unloaded the form
    vsp->setDevice(notedDevice);
}

void frmTM88II::ShowModal() {
    if (showModal()) Unload();
}

std::vector<QSqlRecord> frmTM88II::Rows(const QString& sql) {
    return receipt::Rows(sql);
}

std::optional<receipt::OrderHRecord> frmTM88II::OpenOrderHead(const QString& orderPID, bool withServID) {
    const std::optional<QSqlRecord> head = receipt::OpenOrderRow(orderPID);
    if (!head) {
        CriticalBox(basADODB::NVMSG(QStringLiteral("ErrorGetOrderH")));
        return std::nullopt;
    }
    return receipt::ReadOrderH(*head, withServID);
}

void frmTM88II::CriticalBox(const QString& text) {
    gvMsg = text;
    platform::ui().msgBox(gvMsg, platform::vbOKOnly | platform::vbCritical, basBase::gsAppTitle);
}

void frmTM88II::FramedDocument(const QString& orderTime, const std::vector<QSqlRecord>& rows,
                               const std::function<void()>& head, const std::function<void()>& rowSettings,
                               const std::function<std::vector<SlipTable>(const QSqlRecord&)>& rowTables,
                               double ruleLength) {
    vsp->startDoc();
    // Only the first five characters are kept, so "12:34:56" is noted as "12:34".
    m_obj.fvOrderTime = orderTime.left(5);
    head();
    // This is measured after the first head. PageFoot uses it as the rows' top when it works out
    // how far a long foot may grow upwards.
    m_rowsTop = vsp->currentY();
    std::optional<double> footTop;  // in the rows' settings, the same for every row and page
    for (const QSqlRecord& row : rows) {
        std::vector<SlipTable> tables = rowTables(row);
        rowSettings();
        // rowSettings runs before figureRoom and OrderFootTop so both measure in the rows' font.
        // The foot's top is worked out once, on the first row, and reused for every later row and
        // page.
        for (SlipTable& t : tables) t.format = vsp->figureRoom(t.format, t.body, t.donors);
        if (!footTop) footTop = OrderFootTop();
        double height = 0;
        for (const SlipTable& t : tables) height += vsp->tableHeight(t.format, t.body);
        // For example, at Y 7000 with tables 600 high and a foot top of 7500, the end at 7600
        // passes the foot and the item moves to a new page. Any start below 7400 also breaks.
        if (receipt::BreaksPage(*vsp, height, 7400, *footTop)) {
            Order_Tail();
            vsp->newPage();
            head();
            // The head changes the font, so the rows' settings are applied again before the
            // tables, whose formats were fitted under those same settings.
            rowSettings();
        }
        for (const SlipTable& t : tables) vsp->addTable(t.format, QString(), t.body);
    }
    // With no rows, this rule is drawn directly under the head, followed by the foot; OrderFootTop
    // is then never called from the loop.
    vsp->drawLine(m_load.fvLeftX, vsp->currentY(), m_load.fvLeftX + ruleLength, vsp->currentY());
    Order_Tail();
    vsp->endDoc();
}

void frmTM88II::TitleLine(double ruleLength) {
    vsp->setAlignmentCode(platform::kAlignLeftTop);
    vsp->setFontSize(14);
    vsp->setCurrentY(m_load.fvTopY + 100);
    // The trailing "\r\n" ends the line, so currentY moves below the title and the rule is drawn
    // under it.
    vsp->text(QStringLiteral("     ") + m_obj.fvSlipTitle.toString() + QStringLiteral("\r\n"));
    vsp->drawLine(m_load.fvLeftX, vsp->currentY(), m_load.fvLeftX + ruleLength, vsp->currentY());
}

QString frmTM88II::Cell(const QString& text) const {
    return basBase::CellText(text, vsp->tableSeparator());
}
