/*
 * Builds the report preview window in four variants and drives its print control, vsp. The
 * constructor lays out an optional toolbar, the print control and, for frmPrint and frmVSPBlank, a
 * hidden grid that mirrors the printed table rows so they can be saved as a comma file. Form_Load
 * and ResetPage set vsp's defaults. A report then lays out pages on vsp, and for the variants
 * connected to EndDocEvent, vsp_EndDoc overlays a heading, a footer and a logo on every page. The
 * buttons page through the preview, print, and save the mirror, and Show runs a local event loop
 * when the window must be modal.
 */
#include "dialogs/PreviewForm.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/Guard.h"
#include "base/basBase.h"
#include "platform/FontMap.h"
#include "platform/Grid.h"
#include "platform/PrintControl.h"
#include "platform/RoomText.h"
#include "platform/SaveDialog.h"
#include "platform/SettingsStore.h"
#include "platform/SharedText.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

using platform::twipsToPx;

namespace {

// Pairs of a description and a pattern separated by pipes, passed as they stand to the save
// dialog.
const char* kFilter = "csv檔案(*.csv)|*.csv|所有檔案|*.*|";

// The company in the page foot keeps this far from the program and the page number beside it,
// and at the top as far from the logo, whose left edge stands at kLogoX.
constexpr double kFootGap = 200;
// These are twips, as are all vsp coordinates here. The logo's right edge is kLogoX plus its pixel
// width converted with kTwipsPerPixel.
constexpr double kLogoX = 800;

// The built-in 32×32 icon that stands for the logo until a logo file replaces it.
QImage builtInLogo() {
    // The icon is drawn in pixels on a transparent background. vsp_EndDoc converts its 32 pixels
    // to twips, both for the room it leaves and for the picture's box.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 0, 128));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(9, 8, 9, 24);
    p.drawLine(23, 8, 23, 24);
    p.drawLine(9, 16, 23, 16);
    return img;
}

QString programBaseName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString generalDateTime() {
    // The local time from platform::ui(), stamped on every page as the print time.
    return basBase::FormatDate(platform::ui().now(), "YYYY/MM/DD HH:NN:SS");
}

}  // namespace

PreviewForm::PreviewForm(Variant v, bool shared, QWidget* parent)
    : QWidget(parent, Qt::Window), m_variant(v), m_shared(shared) {
    // The object name also starts every name built by logName, so each variant's errors are logged
    // under its own form name.
    setObjectName(v == Variant::Print       ? "frmPrint"
                  : v == Variant::VSPBlank  ? "frmVSPBlank"
                  : v == Variant::Blank0301 ? "fm0301Blank"
                                            : "frmVSP7");
    // Only per-report previews delete themselves when closed. The shared instance must survive,
    // which is why closeEvent and cmdExit_Click only hide it.
    if (!shared) setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // frmVSP7 has no toolbar, so all its button pointers stay null; cmdPrint_Click checks
    // cmdPrint, and ResetPage reaches cmdSaveDoc only through fgList.
    const bool toolbar = v != Variant::VSP7;
    if (toolbar) {
        vsFrame = new QFrame(this);
        vsFrame->setObjectName("vsFrame");
        vsFrame->setFixedHeight(twipsToPx(600));
        vsFrame->setAutoFillBackground(true);
        QPalette fp = vsFrame->palette();
        fp.setColor(QPalette::Window, QColor(192, 192, 192));
        vsFrame->setPalette(fp);
        // Clicks on the grey frame reach eventFilter, which toggles the zoom mode.
        vsFrame->installEventFilter(this);
        auto* bar = new QHBoxLayout(vsFrame);
        bar->setContentsMargins(6, 4, 6, 4);
        const QFont captionFont = platform::FontMap::font("Times New Roman", 11.25, false);
        auto button = [&](const char* name, const QString& caption) {
            auto* b = new QPushButton(caption, vsFrame);
            b->setObjectName(name);
            b->setFont(captionFont);
            bar->addWidget(b);
            return b;
        };
        auto tool = [&](const char* name, QStyle::StandardPixmap icon, const QString& tip) {
            auto* b = new QToolButton(vsFrame);
            b->setObjectName(name);
            b->setIcon(style()->standardIcon(icon));
            b->setToolTip(tip);
            b->setIconSize(QSize(24, 24));
            bar->addWidget(b);
            return b;
        };
        cmdSetupPrinter = button("cmdSetupPrinter", "指定印表機");
        cmdFirst = tool("cmdFirst", QStyle::SP_MediaSkipBackward, "第一頁");
        cmdPrevious = tool("cmdPrevious", QStyle::SP_MediaSeekBackward, "上一頁");
        cmdNext = tool("cmdNext", QStyle::SP_MediaSeekForward, "下一頁");
        cmdLast = tool("cmdLast", QStyle::SP_MediaSkipForward, "最後一頁");
        if (v == Variant::Print || v == Variant::VSPBlank) {
            cmdSaveDoc = button("cmdSaveDoc", "存檔");
            // The button stays hidden until ResetPage gets a column count, so saving is offered
            // only for reports that fill the mirror.
            cmdSaveDoc->hide();
        }
        cmdPrintPage = button("cmdPrintPage", "列印本頁");
        cmdPrint = button("cmdPrint", "&P 列印");
        cmdExit = button("cmdExit", "離開");
        cmdExit->setFont(platform::FontMap::font("細明體", 12, false));
        // Escape runs cmdExit_Click, hiding or closing the window just as the button does.
        cmdExit->setShortcut(QKeySequence(Qt::Key_Escape));
        bar->addStretch(1);
        outer->addWidget(vsFrame);

        connect(cmdSetupPrinter, &QPushButton::clicked, this, [this] { cmdSetupPrinter_Click(); });
        connect(cmdFirst, &QToolButton::clicked, this, [this] { cmdFirst_Click(); });
        connect(cmdPrevious, &QToolButton::clicked, this, [this] { cmdPrevious_Click(); });
        connect(cmdNext, &QToolButton::clicked, this, [this] { cmdNext_Click(); });
        connect(cmdLast, &QToolButton::clicked, this, [this] { cmdLast_Click(); });
        if (cmdSaveDoc) connect(cmdSaveDoc, &QPushButton::clicked, this, [this] { cmdSaveDoc_Click(); });
        connect(cmdPrintPage, &QPushButton::clicked, this, [this] { cmdPrintPage_Click(); });
        connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
        connect(cmdExit, &QPushButton::clicked, this, [this] { cmdExit_Click(); });
    }
    elaMin = new QWidget(this);
    elaMin->setObjectName("elaMin");
    auto* pageLay = new QVBoxLayout(elaMin);
    pageLay->setContentsMargins(0, 0, 0, 0);
    vsp = new platform::PrintControl(elaMin);
    vsp->setObjectName("vsp");
    pageLay->addWidget(vsp);
    if (v == Variant::Print || v == Variant::VSPBlank) {
        // The mirror takes no part in the document and is never shown.
        fgList = new platform::Grid(elaMin);
        fgList->setObjectName("fgList");
        fgList->setGeometry(twipsToPx(270), twipsToPx(120), twipsToPx(3945), twipsToPx(4545));
        fgList->hide();
        // With no fixed rows and no rows, the first row a report adds is a data row, not a
        // heading.
        fgList->setFixedRows(0);
        fgList->setRows(0);
    }
    outer->addWidget(elaMin, 1);
    if (v == Variant::VSP7) {
        resize(twipsToPx(6990), twipsToPx(8115));
    } else {
        // The other variants open at 1024×768 pixels and are then maximized by Show; frmVSP7 keeps
        // its twip-sized window and is centred instead.
        resize(1024, 768);
    }
    // frmVSPBlank gets no EndDoc handler, so its documents carry no heading, footer or print time.
    if (v == Variant::Print || v == Variant::Blank0301 || v == Variant::VSP7)
        connect(vsp, &platform::PrintControl::EndDocEvent, this, [this] { vsp_EndDoc(); });
    // Form_Load runs last because it configures vsp, which must exist by then.
    Form_Load();
}

QString PreviewForm::logName(const char* proc) const {
    // For example, an frmVSPBlank asking for "SaveCSV" gets "frmVSPBlank_SaveCSV".
    return objectName() + "_" + proc;
}

void PreviewForm::Form_Load() {
    const bool print = m_variant == Variant::Print;
    basBase::Guard(
        print ? "frmPrint_Form_Load" : "Form_Load",
        [&] {
            setWindowTitle("報表預覽畫面");
            // Only frmPrint loads a logo and sets the full table and page settings. The other
            // branches set the preview page and, for the plain variants, the zoom.
            if (print) {
                // The logo file when it holds a picture, else the built-in icon.
                imgLogo = builtInLogo();
                if (basBase::IsFile(basBase::gsLogoFile)) {
                    QImage logo(basBase::gsLogoFile);
                    if (!logo.isNull()) imgLogo = logo;
                }
                vsp->setSettingsSwitch(false);
                vsp->setPreview(true);
                vsp->setPreviewPage(1);
                vsp->setTableSeparator("#;");
                vsp->setLayoutPair(120, 70);
                vsp->setTableBorderCode(platform::kBorderAll);
                vsp->setMarginTop(1200);
                vsp->setMarginBottom(1000);
                vsp->setFontName("標楷體");
                vsp->setFontSize(10);
                vsp->setZoom(80);
                vsp->setRealSetting(6000);
                vsp->setZoomMode(3);
            } else if (m_variant == Variant::VSP7) {
                vsp->setPreview(true);
                vsp->setPreviewPage(1);
            } else {
                vsp->setPreview(true);
                vsp->setPreviewPage(1);
                vsp->setZoom(80);
                vsp->setRealSetting(6000);
                vsp->setZoomMode(3);
            }
        },
        print ? basBase::ErrReport::Box : basBase::ErrReport::Ask);
}

// ---- mirror

void PreviewForm::ResetPage(std::optional<int> pvFGCols) {
    basBase::GuardSilent(logName("ResetPage"), [&] {
        // Every variant except frmPrint gets the "|;" separator and the plain face. frmPrint gets
        // "#;" and the same face as in Form_Load.
        const bool plain = m_variant != Variant::Print;
        vsp->setSettingsSwitch(false);
        vsp->setPreview(true);
        vsp->setPreviewPage(1);
        vsp->setTableSeparator(plain ? "|;" : "#;");
        vsp->setLayoutPair(120, 70);
        vsp->setTableBorderCode(platform::kBorderAll);
        vsp->setMarginTop(1200);
        vsp->setMarginBottom(1000);
        vsp->setFontName(plain ? "細明體" : "標楷體");
        vsp->setFontSize(10);
        vsp->setFontBold(false);
        vsp->setZoom(80);
        vsp->setRealSetting(6000);
        vsp->setZoomMode(3);
        vsp->setAlignmentCode(platform::kAlignLeftBaseline);
        // Variants without a mirror stop here, after the print settings are restored.
        if (!fgList) return;
        // The mirror splits text at the same separators as vsp. addFGCells sets this again, so a
        // later change is picked up.
        fgList->setClipSeparators(vsp->tableSeparator());
        if (pvFGCols) {
            // cmdSaveDoc is non-null whenever fgList is, because the constructor makes both only
            // for frmPrint and frmVSPBlank.
            fgList->setCols(*pvFGCols);
            cmdSaveDoc->show();
        } else {
            fgList->setCols(100);
            cmdSaveDoc->hide();
        }
        // Emptying the rows after the column change leaves the mirror ready for the report's first
        // row.
        fgList->setRows(0);
    });
}

// A row of the mirror is added for every row of a list: its log name is made only for an error.
QVariant PreviewForm::AddFGLine(const QString& pvLine) {
    basBase::Guard([this] { return logName("AddFGLine"); },
                   [&] {
                       if (!fgList) return;
                       const QString sep = vsp->tableSeparator();
                       QString line = pvLine;
                       // The separator's first character divides cells and its second ends a row.
                       // With "|;", the line "a|b|c;" loses its final ";" and splits into a, b and
                       // c. An empty line gives one empty cell.
                       if (!line.isEmpty() && line.endsWith(sep[1])) line.chop(1);
                       addFGCells(line.split(sep[0]));
                   });
    return {};
}

void PreviewForm::AddFGCells(QStringList cells) {
    // This is logged under the same name as AddFGLine, so both routes report errors alike.
    basBase::Guard([this] { return logName("AddFGLine"); },
                   [&] {
                       if (fgList) addFGCells(std::move(cells));
                   });
}

void PreviewForm::addFGCells(QStringList cells) {
    // The separators are set again on every row, since a report may change vsp's separator after
    // ResetPage.
    fgList->setClipSeparators(vsp->tableSeparator());
    // The cells share their texts with the printed rows' cells.
    for (QString& cell : cells) platform::ShareText(cell);
    fgList->AddItemCells(std::move(cells));
}

QVariant PreviewForm::SaveCSV(const QString& pvPath, const std::optional<QString>& pvFileName) {
    basBase::Guard(logName("SaveCSV"), [&] {
        // Nothing is written, and no error is raised, when the form has no mirror or the folder
        // does not exist.
        if (!fgList || !basBase::IsDirectory(pvPath)) return;
        // Without a name, the report's header is used. For example, path "C:/out" and header
        // "Sales" give "C:/out/Sales.CSV". An empty name writes nothing.
        const QString name = pvFileName ? *pvFileName : fvHeader.toString();
        if (name.isEmpty()) return;
        fgList->SaveGrid(basBase::AddTrailingSep(pvPath, "/") + name + ".CSV",
                         platform::Grid::flexFileCommaText);
    });
    return {};
}

void PreviewForm::cmdSaveDoc_Click() {
    basBase::Guard(logName("cmdSaveDoc_Click"), [&] {
        if (!fgList) return;
        QString proposed = fvHeader.toString();
        // Without a header, the proposed name is the program's base name followed by the fixed
        // suffix.
        if (proposed.isEmpty()) proposed = programBaseName() + "報表輸出";
        // The dialog's own result tells a cancel; the name is taken exactly as chosen.
        const std::optional<QString> chosen = platform::saveDialog().getSaveFileName(this, proposed, kFilter);
        if (!chosen || chosen->isEmpty()) return;
        const QString programFolder = QCoreApplication::applicationDirPath();
        // A relative name resolves against the program's folder, not the process's current folder;
        // an absolute name is used as it stands.
        const QString path = QDir(programFolder).absoluteFilePath(*chosen);
        fgList->SaveGrid(path, platform::Grid::flexFileCommaText);
        // Only for frmVSPBlank, the process's current folder is set back to the program folder
        // after the save.
        if (m_variant == Variant::VSPBlank) QDir::setCurrent(programFolder);
    });
}

// ---- printers and prints

bool PreviewForm::IsPrinterInstalled(const QString& pvPrinter) {
    // The check runs over this form's own print control.
    return IsPrinterInstalledOn(*vsp, pvPrinter);
}

bool PreviewForm::IsPrinterInstalledOn(const platform::PrintControl& control, const QString& pvPrinter) {
    bool found = false;
    basBase::Guard("IsPrinterInstalled", [&] {
        // Names are compared by exact, case-sensitive QString equality. An error inside the guard
        // leaves the result false unless a match was already found.
        const int n = control.deviceCount();
        for (int i = 0; i < n; ++i) {
            if (control.deviceName(i) == pvPrinter) {
                found = true;
                break;
            }
        }
    });
    return found;
}

bool frmVSPBlank::UseBillPrinter() {
    // The device is switched only after the installed check passes, so a failed check leaves vsp's
    // printer as it was.
    const QString name = platform::SettingsStore::get("HX6", "KP", "CPrinter");
    if (!IsPrinterInstalled(name)) {
        platform::ui().msgBox("帳單印表機未安裝:" + name, platform::vbInformation, basBase::gsAppTitle);
        return false;
    }
    vsp->setDevice(name);
    return true;
}

frmVSPBlank* frmVSPBlank::defaultInstance() {
    static QPointer<frmVSPBlank> instance;
    // The QPointer turns null if the shared form is ever deleted, so the next call builds a fresh
    // one. The form has no parent.
    if (!instance) instance = new frmVSPBlank(SharedTag{});
    return instance;
}

void PreviewForm::printText(const QString& text, const QString& paperType) {
    // Only the exact string "Landscape" gives orientation 1; anything else, empty included, gives
    // 0.
    vsp->setOrientation(paperType == "Landscape" ? 1 : 0);
    if (m_variant == Variant::Print) {
        // frmPrint prints plain text smaller: zoom 45, side margins of 1200 twips and 9-point
        // type, keeping the current cell padding.
        vsp->setZoom(45);
        vsp->setMarginLeft(1200);
        vsp->setMarginRight(1200);
        vsp->setLayoutPair(54, vsp->cellPadding());
        vsp->setFontSize(9);
    } else {
        vsp->setFontName("標楷體");
        vsp->setFontSize(10);
    }
    // endDoc fires EndDocEvent, so variants with the handler get their page decoration before the
    // window is shown without waiting.
    vsp->startDoc();
    vsp->text(text);
    vsp->endDoc();
    Show(false);
}

void PreviewForm::PrintTXT(const QWidget* pTxtCtrl, const QString& pvPaperType) {
    basBase::Guard("PrintTXT", [&] {
        QString text;
        // The casts are tried in turn and the last match wins. A widget of none of these types
        // prints an empty text.
        if (auto* e = qobject_cast<const QLineEdit*>(pTxtCtrl)) text = e->text();
        if (auto* e = qobject_cast<const QPlainTextEdit*>(pTxtCtrl)) text = e->toPlainText();
        if (auto* e = qobject_cast<const QTextEdit*>(pTxtCtrl)) text = e->toPlainText();
        printText(text, pvPaperType);
    });
}

void PreviewForm::PrintFile(const QString& pvFileName, const QString& pvPaperType) {
    basBase::Guard("PrintFile", [&] {
        vsp->setOrientation(pvPaperType == "Landscape" ? 1 : 0);
        vsp->setFontName("標楷體");
        vsp->setFontSize(10);
        // The same orientation rule as printText applies, and the laid-out file is shown without
        // waiting.
        vsp->layoutFile(pvFileName);
        Show(false);
    });
}

// ---- page decoration

void PreviewForm::vsp_EndDoc() {
    const char* log = m_variant == Variant::Print  ? "frmPrint_vsp_EndDoc"
                      : m_variant == Variant::VSP7 ? "frmVSP7_vsp_EndDoc"
                                                   : "vsp_EndDoc";
    // If the decoration fails, the guard closes any overlay left open before the error is
    // reported.
    const auto endOverlay = [&] { vsp->endOverlay(); };
    basBase::GuardUndo(log, endOverlay, [&] {
        const int count = vsp->pageCount();
        const QString printed = "列印時間: " + generalDateTime();
        // Only frmPrint draws a logo. Elsewhere imgLogo is null with width 0, so logoRight falls
        // back to kLogoX.
        const bool logo = m_variant == Variant::Print && !imgLogo.isNull();
        const double logoRight = kLogoX + imgLogo.width() * platform::kTwipsPerPixel;
        for (int i = 1; i <= count; ++i) {
            vsp->startOverlay(i);
            const QString pageNo = QString("頁次:%1/%2").arg(i).arg(count);
            // The footer baseline sits 150 twips below the bottom margin line.
            const double footY = vsp->pageHeight() - vsp->marginBottom() + 150;
            // The heading: the company centred at Y 400, the report's title centred at Y 700.
            vsp->setFontName("標楷體");
            vsp->setFontSize(12);
            vsp->setFontBold(false);
            vsp->setAlignmentCode(platform::kAlignCenterTop);
            vsp->setCurrentY(400);
            if (logo) {
                // centred clear of the logo at the top left: smaller, or ended with "…"
                const double centre = (vsp->marginLeft() + vsp->pageWidth() - vsp->marginRight()) / 2;
                const platform::RoomText company =
                    platform::FitToLine(*vsp, basBase::gsCustName, 2 * (centre - logoRight - kFootGap));
                // FitToLine may lower the size, so the fitted size is set before the fitted text
                // is printed.
                vsp->setFontSize(company.size);
                vsp->text(company.text);
            } else {
                vsp->text(basBase::gsCustName);
            }
            vsp->setFontSize(15);
            vsp->setFontBold(true);
            vsp->setAlignmentCode(platform::kAlignCenterBaseline);
            vsp->setCurrentY(700);
            vsp->setCurrentX(vsp->marginLeft());
            vsp->text(fvHeader.toString());
            // Type is 8 points from here on, for the print time, the program number and the page
            // number.
            vsp->setFontSize(8);
            if (m_variant == Variant::VSP7) {
                // The print time in plain type at the right of the company line; the page
                // number alone in the footer.
                vsp->setFontBold(false);
                vsp->setAlignmentCode(platform::kAlignRightTop);
                vsp->setCurrentY(400);
                vsp->text(printed);
                vsp->setAlignmentCode(platform::kAlignRightBaseline);
                vsp->setCurrentX(vsp->marginLeft());
                vsp->setCurrentY(footY);
                vsp->text(pageNo);
            } else {
                // The print time above the top margin; the footer: program, company, page
                // number; the logo at the top left.
                vsp->setAlignmentCode(platform::kAlignRightTop);
                // The print time sits 300 twips above the top margin, right-aligned.
                vsp->setCurrentY(vsp->marginTop() - 300);
                vsp->text(printed);
                vsp->setAlignmentCode(platform::kAlignLeftBaseline);
                vsp->setCurrentX(vsp->marginLeft());
                vsp->setCurrentY(footY);
                const QString progID = "程式編號:" + fvProgID.toString();
                vsp->text(progID);
                // the company centred between the program and the page number, in the room they
                // leave it: smaller, or ended with "…", never over either
                const double left = vsp->marginLeft(), right = vsp->pageWidth() - vsp->marginRight();
                // textWidth measures at the current 8 points, the size both side texts are drawn
                // in. For example, a 9000-twip line with a program text of 1500 and a page number
                // of 1000 gives min(3000, 3500) − 200 = 2800, so the company gets 5600 twips.
                const double half = std::min((right - left) / 2 - vsp->textWidth(progID),
                                             (right - left) / 2 - vsp->textWidth(pageNo)) -
                                    kFootGap;
                const platform::RoomText company = platform::FitToLine(*vsp, basBase::gsCustName, 2 * half);
                vsp->setAlignmentCode(platform::kAlignCenterBaseline);
                vsp->setFontSize(company.size);
                vsp->text(company.text);
                // The size goes back to 8 points, because FitToLine's size was meant only for the
                // company.
                vsp->setFontSize(8);
                vsp->setAlignmentCode(platform::kAlignRightBaseline);
                vsp->text(pageNo);
                if (logo) {
                    const double h = imgLogo.height() * platform::kTwipsPerPixel;
                    // The picture keeps its pixel size converted to twips, with its left edge at
                    // kLogoX and its top at Y 500.
                    vsp->drawPicture(imgLogo, kLogoX, 500, logoRight, 500 + h);
                }
            }
            // Each page's overlay is closed before the next one opens.
            vsp->endOverlay();
        }
    });
}

// ---- buttons

void PreviewForm::cmdFirst_Click() {
    basBase::Guard(
        "cmdFirst_Click", [&] { vsp->setPreviewPage(1); }, basBase::ErrReport::Ask);
}

void PreviewForm::cmdLast_Click() {
    basBase::Guard(
        "cmdLast_Click", [&] { vsp->setPreviewPage(vsp->pageCount()); }, basBase::ErrReport::Ask);
}

void PreviewForm::cmdNext_Click() {
    basBase::Guard(
        "cmdNext_Click",
        [&] {
            // The page stays within 1 to pageCount; clicks at either end do nothing.
            if (vsp->previewPage() >= vsp->pageCount()) return;
            vsp->setPreviewPage(vsp->previewPage() + 1);
        },
        basBase::ErrReport::Ask);
}

void PreviewForm::cmdPrevious_Click() {
    basBase::Guard(
        "cmdPrevious_Click",
        [&] {
            if (vsp->previewPage() <= 1) return;
            vsp->setPreviewPage(vsp->previewPage() - 1);
        },
        basBase::ErrReport::Ask);
}

void PreviewForm::cmdPrint_Click() {
    // The button and the cursor come back also when the print fails, before its error shows.
    const auto restore = [this] {
        if (cmdPrint) cmdPrint->setEnabled(true);
        platform::ui().setWaitCursor(false);
    };
    basBase::GuardUndo(
        "cmdPrint_Click", restore,
        [&] {
            if (cmdPrint) cmdPrint->setEnabled(false);
            platform::ui().setWaitCursor(true);
            vsp->printDoc();
            // restore is also called on success, so the button and cursor come back either way.
            restore();
        },
        basBase::ErrReport::Ask);
}

void PreviewForm::cmdPrintPage_Click() {
    basBase::Guard("cmdPrintPage_Click",
                   [&] { vsp->printDoc(false, vsp->previewPage(), vsp->previewPage()); });
}

void PreviewForm::cmdSetupPrinter_Click() {
    basBase::Guard("cmdSetupPrinter_Click", [&] {
        // An empty document opens no dialog. When the printer dialog is confirmed, the whole
        // document is printed at once.
        if (vsp->pageCount() == 0) return;
        if (vsp->printDialog(2)) vsp->printDoc();
    });
}

void PreviewForm::cmdSetupPage_Click() {
    // Only the page setup dialog is shown; nothing is printed again.
    basBase::Guard(
        "cmdSetupPage_Click", [&] { vsp->printDialog(1); }, basBase::ErrReport::Ask);
}

void PreviewForm::cmdExit_Click() {
    // Closing a per-report form deletes it through WA_DeleteOnClose; the shared form is only
    // hidden.
    if (m_shared)
        hide();
    else
        close();
}

void PreviewForm::vsFrame_Click() {
    // Toggles between modes 0 and 3; any mode other than 0 goes to 0.
    vsp->setZoomMode(vsp->zoomMode() == 0 ? 3 : 0);
}

bool PreviewForm::eventFilter(QObject* o, QEvent* e) {
    if (o == vsFrame && e->type() == QEvent::MouseButtonRelease) vsFrame_Click();
    // The click is passed on, so the frame still handles its event.
    return QWidget::eventFilter(o, e);
}

void PreviewForm::closeEvent(QCloseEvent* e) {
    if (m_shared) {  // the shared instance is kept for the next report
        e->ignore();
        hide();
        return;
    }
    QWidget::closeEvent(e);
}

// ---- showing

void PreviewForm::Show(bool modal) {
    // Qt applies a modality change on a visible window only after it is shown again, so the
    // modality is set only before the first show.
    if (modal && !isVisible()) setWindowModality(Qt::ApplicationModal);
    if (m_variant == Variant::VSP7) {
        show();
        // Centres the small window on the screen it is on.
        if (QScreen* s = screen()) move(s->availableGeometry().center() - rect().center());
    } else {
        showMaximized();
    }
    if (!modal) return;
    // The QPointer notes whether the form is deleted while the loop runs, since per-report forms
    // delete themselves after closing.
    QPointer<PreviewForm> self(this);
    QEventLoop loop;
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // The loop ends when the window is hidden (離開 on the shared form) or closed (deleted later).
    struct HideWatch : QObject {
        QEventLoop* loop;
        explicit HideWatch(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* e) override {
            // Returning false lets the form handle the hide or close as usual.
            if (e->type() == QEvent::Hide || e->type() == QEvent::Close) loop->quit();
            return false;
        }
    } watch(&loop);
    installEventFilter(&watch);
    loop.exec();
    // A deleted form must not be touched again. Only a living form removes the filter and drops
    // its modality before the next Show.
    if (!self) return;
    removeEventFilter(&watch);
    setWindowModality(Qt::NonModal);
}
