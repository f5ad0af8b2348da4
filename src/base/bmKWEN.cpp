#include "base/bmKWEN.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "base/Guard.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/SingleInstance.h"
#include "platform/Ui.h"

namespace bmKWEN {

int Main(const std::function<QWidget*()>& createMainForm) {
    const QString program = QCoreApplication::applicationFilePath();
    platform::SingleInstance instance(program);
    if (!instance.acquire()) return 0;  // another copy runs: end at once, silently
    if (!StartUp(program, createMainForm)) return 1;
    return QApplication::exec();
}

bool StartUp(const QString& program, const std::function<QWidget*()>& createMainForm) {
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
    return basBase::gfrmMain && basBase::gfrmMain->isVisible();
}

}  // namespace bmKWEN
