// The console's executable: wires the folders together and starts.
#include <QApplication>

#include "admin/StoreAdmin.h"
#include "base/bmKWEN.h"
#include "console/fmKWEN.h"
#include "invoice_reports/DetailedListService.h"
#include "pages/OrderItems.h"
#include "pages/StorePageLoads.h"
#include "platform/Actions.h"
#include "platform/FontMap.h"
#include "platform/Memory.h"

int main(int argc, char** argv) {
    platform::SetUpHeap();
    platform::FontMap::prepare();
    // Each event the loop hands out runs as one action of the program (platform/Actions.h).
    platform::Application app(argc, argv);
    // Dialogs without a face of their own draw their Chinese in the forms' face.
    platform::FontMap::setApplicationFace(QStringLiteral("新細明體"));
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    admin::StoreAdmin storeAdmin;
    invoice_reports::DetailedListService invoiceList;
    return bmKWEN::Main(
        [&] {
            auto* form = new fmKWEN(nullptr, fmKWEN::PageBuild::SeenFirst);
            form->setDetailedInvoiceList(&invoiceList);
            return form;
        },
        // The pages that cannot be chosen before a store is logged in to, the administration on
        // them, the order-item window and the loads of the store result pages are built once the
        // window's first picture is on the screen; the order-item window is loaded hidden as the
        // set-up would have loaded it.
        [&](QWidget* shown) {
            auto* form = static_cast<fmKWEN*>(shown);
            form->BuildLaterPages();
            storeAdmin.Attach(*form);
            auto* orderWindow = new pages::fmOrderI(form);
            form->setOrderWindow(orderWindow);
            pages::InstallStorePageLoads(*form, orderWindow);
            orderWindow->Load();
        });
}
