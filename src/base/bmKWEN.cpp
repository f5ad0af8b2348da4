#include "base/bmKWEN.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/SingleInstance.h"
#include "platform/Ui.h"

namespace bmKWEN {

int Main(const std::function<QWidget*()>& createMainForm, const AfterShown& afterShown,
         const AfterShown& loadShown) {
    const QString program = QCoreApplication::applicationFilePath();
    platform::SingleInstance instance(program);
    if (!instance.acquire()) return 0;  // another copy runs: end at once, silently
    if (!StartUp(program, createMainForm, afterShown, loadShown)) return 1;
    return QApplication::exec();
}

bool StartUp(const QString& program, const std::function<QWidget*()>& createMainForm,
             const AfterShown& afterShown, const AfterShown& loadShown) {
    basBase::Guard("sub_Main", [&] {
        const QFileInfo file(program);
        const QString folder = file.absolutePath();
        QDir::setCurrent(folder);
        const QString name = file.completeBaseName();
        basBase::gsAppTitle = name;
        basBase::InitGlobal(name + ".INI", folder);
        fdHX6::settings().gsOPDate = platform::ui().now().toString(QStringLiteral("yyyy/MM/dd"));
        basBase::gfrmMain = createMainForm();
        basBase::gfrmMain->show();
    });
    QWidget* form = basBase::gfrmMain;
    if (!form || !form->isVisible()) return false;
    // With its load held, the window goes on the screen now rather than when the event loop next
    // waits, after the load.
    if (loadShown) QGuiApplication::sync();
    // Queued after the show, so that the form's load (which runs events once) cannot run it
    // before the window is up; dropped with the form. A load held until the window is on the
    // screen runs first. The local database and the message
    // database ([PARAM] LocalDB, MsgDB): when they cannot be opened the lookups take their
    // failure paths and the console goes on.
    QMetaObject::invokeMethod(
        form,
        [form, afterShown, loadShown] {
            if (loadShown) loadShown(form);
            basADODB::OpenLocalDB();
            if (afterShown) basBase::Guard("sub_Main", [&] { afterShown(form); });
        },
        Qt::QueuedConnection);
    return true;
}

}  // namespace bmKWEN
