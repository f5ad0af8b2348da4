// The console's executable: wires the folders together and starts.
#include <QApplication>

#include "admin/StoreAdmin.h"
#include "base/bmKWEN.h"
#include "console/fmKWEN.h"
#include "invoice_reports/DetailedListService.h"
#include "pages/OrderItems.h"
#include "pages/StorePageLoads.h"
#include "platform/Memory.h"

int main(int argc, char** argv) {
    platform::SetUpHeap();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    admin::StoreAdmin storeAdmin;
    invoice_reports::DetailedListService invoiceList;
    return bmKWEN::Main([&] {
        auto* form = new fmKWEN;
        storeAdmin.Attach(*form);
        auto* orderWindow = new pages::fmOrderI(form);
        form->setOrderWindow(orderWindow);
        pages::InstallStorePageLoads(*form, orderWindow);
        form->setDetailedInvoiceList(&invoiceList);
        return form;
    });
}
