#pragma once
// The printers the print control can use: their names, the default one, the paper of each, the
// printer and page set-up dialogs, and sending a laid-out document to one of them.
//
// The paper of a printer is a setting (application "PrintControl", section "Paper", key the
// printer's name, value "width,height" in twips, portrait), so a roll bill printer gets its
// narrow page; without the setting the printer's own default paper is taken, A4 when unknown.
//
// QtPrinterCatalog works on the system's printers (CUPS through QPrinterInfo and QPrinter); the
// tests' fixed list is platform/doubles/ListPrinterCatalog.h.
#include <QSizeF>
#include <QString>
#include <QStringList>

#include "platform/ErrInfo.h"
#include "platform/WholeFile.h"

class QWidget;

namespace platform {

struct PrintDoc;

// A4 portrait in twips.
constexpr double kA4WidthTwips = 11906.0;
constexpr double kA4HeightTwips = 16838.0;
// The edge of the paper that the documents leave blank on every side (twips): the printable
// area lies inside it. The slips of the receipt-printer forms draw from 90 twips of the roll's
// edge (the left origin the stores calibrate their printers to), the nearest any document comes.
constexpr double kPrintableInset = 90.0;

class PrinterCatalog {
  public:
    virtual ~PrinterCatalog() = default;
    virtual QStringList printerNames() = 0;
    virtual QString defaultPrinter() = 0;
    // The paper of a printer (portrait, twips): the setting when one is stored, else the
    // printer's own default paper.
    QSizeF paperOf(const QString& printer);
    // Pages from..to (1-based, inclusive) of doc to the printer as one job. A printer that is not
    // in the list, or that does not take the job, raises printerError with the reason; no part of
    // the job is left in its queue then.
    virtual void print(const PrintDoc& doc, const QString& printer, int from, int to) = 0;
    // The printer dialog: may change the printer and the page range; true when confirmed.
    virtual bool printerDialog(QWidget* parent, QString& printer, int& from, int& to, int pageCount) = 0;
    // The page set-up dialog: may change the orientation (0 portrait, 1 landscape) and the
    // margins (twips); true when confirmed.
    virtual bool pageSetupDialog(QWidget* parent, const QString& printer, int& orientation,
                                 double margins[4]) = 0;

    // The paper setting of one printer (an empty size removes it); the save's outcome, with the
    // reason when it could not be stored.
    static QSizeF paperSetting(const QString& printer);
    static FileWrite savePaperSetting(const QString& printer, const QSizeF& paperTwips);

    // The run-time error of a printer that cannot be used (482 "Printer error"), naming the
    // printer and, when known, the reason.
    static RunError printerError(const QString& printer, const QString& reason = QString());

  protected:
    virtual QSizeF defaultPaper(const QString& printer) = 0;
};

PrinterCatalog& printerCatalog();
// Installs a catalog (tests install a ListPrinterCatalog); nullptr goes back to the system's.
// Not owned.
void setPrinterCatalog(PrinterCatalog* c);

class QtPrinterCatalog : public PrinterCatalog {
  public:
    QStringList printerNames() override;
    QString defaultPrinter() override;
    void print(const PrintDoc& doc, const QString& printer, int from, int to) override;
    bool printerDialog(QWidget* parent, QString& printer, int& from, int& to, int pageCount) override;
    bool pageSetupDialog(QWidget* parent, const QString& printer, int& orientation,
                         double margins[4]) override;

  protected:
    QSizeF defaultPaper(const QString& printer) override;
};

}  // namespace platform
