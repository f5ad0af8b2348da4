#pragma once
// The report preview windows. One class carries the four forms; each form is a subclass that
// picks its variant:
//   frmPrint     decorated preview: toolbar, comma-file mirror, full page decoration with logo
//   frmVSPBlank  plain preview: toolbar, comma-file mirror, no decoration; IsPrinterInstalled,
//                PrintFile
//   fm0301Blank  plain preview with the page decoration but no logo and no mirror
//   frmVSP7      small window without toolbar, reduced page decoration
// A report lays its document out on `vsp`, the form's print control, and shows the form.
//
// Lifetime: a preview made for one report deletes itself when it is closed (離開 or the close
// box). The shared frmVSPBlank instance (frmVSPBlank::defaultInstance) is only hidden, and its
// print control keeps its settings from run to run. A preview a report makes but never shows
// is the report's to delete.
#include <QImage>
#include <QVariant>
#include <QWidget>
#include <optional>

class QPushButton;
class QToolButton;
class QFrame;

namespace platform {
class PrintControl;
class Grid;
}  // namespace platform

class PreviewForm : public QWidget {
    Q_OBJECT
  public:
    enum class Variant { Print, VSPBlank, Blank0301, VSP7 };

    // ---- public interface
    QVariant fvHeader;
    QVariant fvProgID;

    // Restores the print settings and empties the mirror: pvFGCols columns and the save button
    // shown, or 100 columns and the button hidden.
    void ResetPage(std::optional<int> pvFGCols = std::nullopt);
    // One row of the mirror, cells split at the print control's current column separator.
    QVariant AddFGLine(const QString& pvLine);
    // One row of the mirror of the cells a list has split already (as AddFGLine splits a line).
    void AddFGCells(QStringList cells);
    // Saves the mirror as pvPath/<name>.CSV when pvPath is an existing folder.
    QVariant SaveCSV(const QString& pvPath, const std::optional<QString>& pvFileName = std::nullopt);
    // Whether a printer of exactly that name is installed.
    bool IsPrinterInstalled(const QString& pvPrinter);
    // The same walk over the printers of any print control (the receipt-printer form's too):
    // true when one is named exactly pvPrinter; an error is reported as "IsPrinterInstalled".
    static bool IsPrinterInstalledOn(const platform::PrintControl& control, const QString& pvPrinter);
    // Prints a text box's text (QLineEdit, QTextEdit, QPlainTextEdit) / a file; "Landscape"
    // (exactly) for landscape paper.
    void PrintTXT(const QWidget* pTxtCtrl, const QString& pvPaperType = QString());
    void PrintFile(const QString& pvFileName, const QString& pvPaperType = QString());
    void cmdPrint_Click();
    // Shows the preview; modal: returns only after the user has closed it.
    void Show(bool modal = false);

    // ---- controls
    platform::PrintControl* vsp = nullptr;
    platform::Grid* fgList = nullptr;  // the comma-file mirror (frmPrint, frmVSPBlank)
    QFrame* vsFrame = nullptr;
    QWidget* elaMin = nullptr;
    QPushButton* cmdSetupPrinter = nullptr;
    QToolButton *cmdFirst = nullptr, *cmdPrevious = nullptr, *cmdNext = nullptr, *cmdLast = nullptr;
    QPushButton* cmdSaveDoc = nullptr;
    QPushButton* cmdPrintPage = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;
    QImage imgLogo;  // the logo drawn by the decoration

    Variant variant() const { return m_variant; }
    bool isShared() const { return m_shared; }

    // Button and panel actions (the buttons call them).
    void cmdFirst_Click();
    void cmdPrevious_Click();
    void cmdNext_Click();
    void cmdLast_Click();
    void cmdPrintPage_Click();
    void cmdSetupPrinter_Click();
    void cmdSetupPage_Click();
    void cmdSaveDoc_Click();
    void cmdExit_Click();
    void vsFrame_Click();

  protected:
    PreviewForm(Variant v, bool shared, QWidget* parent);
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

  private:
    void Form_Load();
    void vsp_EndDoc();
    QString logName(const char* proc) const;
    void addFGCells(QStringList cells);
    void printText(const QString& text, const QString& paperType);

    Variant m_variant;
    bool m_shared;
};

class frmPrint : public PreviewForm {
    Q_OBJECT
  public:
    explicit frmPrint(QWidget* parent = nullptr) : PreviewForm(Variant::Print, false, parent) {}
};

class frmVSPBlank : public PreviewForm {
    Q_OBJECT
  public:
    explicit frmVSPBlank(QWidget* parent = nullptr) : PreviewForm(Variant::VSPBlank, false, parent) {}
    // The form's one shared instance: created on first use, only hidden when closed.
    static frmVSPBlank* defaultInstance();
    // The bill printer of the store (HX6\KP\CPrinter): when it is installed it becomes the print
    // control's printer and the result is true; otherwise "帳單印表機未安裝:" and the name are
    // shown in an information box and the result is false.
    bool UseBillPrinter();

  private:
    struct SharedTag {};
    explicit frmVSPBlank(SharedTag) : PreviewForm(Variant::VSPBlank, true, nullptr) {}
};

class fm0301Blank : public PreviewForm {
    Q_OBJECT
  public:
    explicit fm0301Blank(QWidget* parent = nullptr) : PreviewForm(Variant::Blank0301, false, parent) {}
};

class frmVSP7 : public PreviewForm {
    Q_OBJECT
  public:
    explicit frmVSP7(QWidget* parent = nullptr) : PreviewForm(Variant::VSP7, false, parent) {}
};
