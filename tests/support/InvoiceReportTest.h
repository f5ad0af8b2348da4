#pragma once
// Common ground of the invoice report tests: the test printers, the fixed-advance measurer and the
// scripted save dialog put in place for a test case; the invoice form on a local invoice database,
// both made on a test's first use (the readers of laid-out texts and open previews are in
// PreviewTexts.h).
//
//   testsupport::ReportDevices m_devices{22, {{"A4"}, {"Roll 80", QSizeF(4536, 30000)}}};
//   void initTestCase() { m_devices.install(); }
//   void cleanupTestCase() { m_devices.uninstall(); }
#include <QApplication>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "invoice_reports/PeriodCore.h"
#include "invoice_reports/fmHX0214.h"
#include "platform/PrintControl.h"
#include "platform/SaveDialog.h"
#include "platform/doubles/ListPrinterCatalog.h"
#include "platform/doubles/ScriptedSaveDialog.h"
#include "support/InvoiceFixture.h"
#include "support/PreviewTexts.h"

namespace testsupport {

// The printers (the first the default), the fixed-advance measurer (advance twips a point for a
// narrow character, 10 unless told, lineHeight twips a point a line) and the scripted save dialog of a test
// case.
struct ReportDevices {
    ReportDevices(double lineHeight, std::vector<platform::ListPrinterCatalog::Printer> printers,
                  double advance = 10);
    platform::FixedAdvanceMeasurer measurer;
    platform::ListPrinterCatalog catalog;
    platform::ScriptedSaveDialog saveDialog;

    void install();
    void uninstall();
    // Lays out with the fonts' own metrics until measureFixed() (for pictures to look at).
    void measureReal() { platform::setDefaultMeasurer(nullptr); }
    void measureFixed() { platform::setDefaultMeasurer(&measurer); }
};

// A day group of the period reports: one register's invoices first to last of one operating day.
inline invoice_reports::DayGroup DayGroupOf(const QString& posID, const QString& day, const QString& first,
                                            const QString& last, double gross, double sCharge = 0) {
    invoice_reports::DayGroup g;
    g.posID = posID;
    g.opDate = day;
    g.minNo = first;
    g.maxNo = last;
    g.gross = gross;
    g.sCharge = sCharge;
    return g;
}

// The invoice database and the invoice form of one test, each made on first use and dropped by
// reset() (in cleanup). prepareDb and prepareForm run once on the new fixture and form.
template <class Form = invoice_reports::fmHX0214>
class InvoiceFormCase {
  public:
    explicit InvoiceFormCase(std::function<void(InvoiceFixture&)> prepareDb = {},
                             std::function<void(Form&)> prepareForm = {})
        : m_prepareDb(std::move(prepareDb)), m_prepareForm(std::move(prepareForm)) {}

    InvoiceFixture& db() {
        if (!m_db) {
            m_db = std::make_unique<InvoiceFixture>();
            if (m_prepareDb) m_prepareDb(*m_db);
        }
        return *m_db;
    }
    // The form, loaded, on the database.
    Form& form() {
        db();
        if (!m_form) {
            m_form = std::make_unique<Form>();
            m_form->Form_Load();
            if (m_prepareForm) m_prepareForm(*m_form);
        }
        return *m_form;
    }
    platform::ScriptedUi& ui() { return db().folder.ui; }
    QString errText() { return db().folder.errText(); }
    void reset() {
        m_form.reset();
        m_db.reset();
    }

  private:
    std::function<void(InvoiceFixture&)> m_prepareDb;
    std::function<void(Form&)> m_prepareForm;
    std::unique_ptr<InvoiceFixture> m_db;
    std::unique_ptr<Form> m_form;
};

}  // namespace testsupport
