#pragma once
// A fixed list of printers for the tests and the benchmarks: it records the jobs sent to it and
// answers the printer and page set-up dialogs from a queue, so no test opens a dialog or needs a
// printer. Never linked into the console.
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "platform/PrinterCatalog.h"

namespace platform {

class ListPrinterCatalog : public PrinterCatalog {
  public:
    struct Printer {
        QString name;
        QSizeF paper{kA4WidthTwips, kA4HeightTwips};
    };
    struct Job {
        QString printer;
        QString jobName;
        int from = 0, to = 0;
        int pageCount = 0;  // pages of the document at the time
    };
    struct DialogAnswer {
        bool confirm = false;
        QString printer;       // printer dialog: the printer chosen (empty: unchanged)
        int from = 0, to = 0;  // printer dialog: the range chosen (0: unchanged)
        int orientation = -1;  // page set-up: the orientation chosen (-1: unchanged)
    };
    std::vector<Printer> printers;
    QString defaultName;
    std::vector<Job> jobs;
    std::deque<DialogAnswer> answers;  // when empty, a dialog is cancelled
    int printerDialogs = 0, pageSetupDialogs = 0;

    QStringList printerNames() override;
    QString defaultPrinter() override { return defaultName; }
    void print(const PrintDoc& doc, const QString& printer, int from, int to) override;
    bool printerDialog(QWidget* parent, QString& printer, int& from, int& to, int pageCount) override;
    bool pageSetupDialog(QWidget* parent, const QString& printer, int& orientation,
                         double margins[4]) override;

  protected:
    QSizeF defaultPaper(const QString& printer) override;
};

}  // namespace platform
