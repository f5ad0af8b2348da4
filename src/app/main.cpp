// The console's executable: wires the folders together and starts.
#include <QApplication>

#include "admin/StoreAdmin.h"
#include "base/bmKWEN.h"
#include "console/fmKWEN.h"
#include "pages/OrderItems.h"
#include "pages/StorePageLoads.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(true);
    QApplication::setApplicationVersion(QStringLiteral("1.0.0"));
    admin::StoreAdmin storeAdmin;
    return bmKWEN::Main([&] {
        auto* form = new fmKWEN;
        storeAdmin.Attach(*form);
        auto* orderWindow = new pages::fmOrderI(form);
        form->setOrderWindow(orderWindow);
        pages::InstallStorePageLoads(*form, orderWindow);
        return form;
    });
}
