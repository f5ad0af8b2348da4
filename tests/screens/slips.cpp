// screens: the receipt-printer form's documents as PDF on an 80 mm roll with the installed fonts,
// and the form's modal preview window: a two-page framed order slip and a kitchen ticket; a roll
// order slip of joined tables listing every batch, a grouped reprint, a number slip, a pack slip
// with its customer block and a kitchen table list.
#include "screens/slips.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTextStream>

#include "base/fdHX6.h"
#include "receipt_printing/SlipTest.h"

using namespace sliptest;

namespace {

// A step that made no picture is named on the error output.
bool made(bool ok, const QString& name) {
    if (!ok) QTextStream(stderr) << "screens: no picture of " << name << "\n";
    return ok;
}

// The document the form has just laid out (printed: the print method's answer), as name.pdf.
bool pdf(bool printed, frmTM88II& form, const QDir& out, const QString& name) {
    return made(printed && form.vsp->saveToPdf(out.filePath(name + ".pdf")), name);
}

bool framedSlips(const QDir& out) {
    Env env(true);
    for (auto& p : env.catalog.printers) p.paper = QSizeF(4536, 8400);  // an 80 mm roll, one framed page
    fdHX6::settings().gsSlipFooter = "謝謝光臨 歡迎再度蒞臨";
    FramedOrder(env);
    env.db->msg("PrintKB_OK", "出菜單列印完成");
    frmTM88II form;
    bool ok = pdf(form.PrintOrder("A12-2", "18:42:10", false) && form.vsp->pageCount() == 2, form, out,
                  "order_slip");
    ok &= pdf(form.PrintKB("A12-2", "18:42:10", "PK", false), form, out, "kitchen_ticket");
    bool grabbed = false;
    whenShown(form, [&] {
        QCoreApplication::processEvents();
        grabbed = form.grab().save(out.filePath("frmTM88II.png"));
    });
    ok &= made(form.PrintKB("A12-2", "18:42:10", "PB", true) && grabbed, "frmTM88II");
    return ok;
}

bool rollSlips(const QDir& out) {
    Env env(true);
    RollOrder(env);
    frmTM88II form;
    bool ok = pdf(form.PrintOrderS1("A12-1", "18:42:10", false), form, out, "roll_slip");
    ok &= pdf(form.RePrintOrder("A12-1", "2025/03/10"), form, out, "reprint");
    ok &= pdf(form.PrintToGo("外帶", 27, "18:45:30", false), form, out, "number_slip");

    PackOrder(env);
    ok &= pdf(form.PrintPack("林小姐", 1, "18:50:00", false), form, out, "pack_slip");
    ok &= pdf(form.PrintTblList("OrderPrinter", "紅燒牛肉麵",
                                "A12-1|2|K01|18:20;B02-1|1|K01|18:31;外帶-27|3|K02|18:45;"),
              form, out, "table_list");
    return ok;
}

}  // namespace

bool ShowSlips(const QDir& out) {
    const bool framed = framedSlips(out);
    const bool roll = rollSlips(out);
    return framed && roll;
}
