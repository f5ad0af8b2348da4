#include "base/bmKWEN.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/Memory.h"
#include "platform/SingleInstance.h"
#include "platform/Ui.h"

namespace bmKWEN {

int Main(const std::function<QWidget*()>& createMainForm) {
    const QString program = QCoreApplication::applicationFilePath();
    platform::SingleInstance instance(program);
    if (!instance.acquire()) return 0;  // another copy runs: end at once, silently
    platform::KeepFreedMemoryForReuse();

    try {
        const QString folder = QCoreApplication::applicationDirPath();
        QDir::setCurrent(folder);
        const QString name = QFileInfo(program).completeBaseName();
        basBase::gsAppTitle = name;
        basBase::InitGlobal(name + ".INI", folder);
        fdHX6::gsOPDate = platform::ui().now().toString(QStringLiteral("yyyy/MM/dd"));
        basBase::gfrmMain = createMainForm();
        basBase::gfrmMain->show();
    } catch (...) {
        basBase::LogErr("sub_Main");
        if (!basBase::gfrmMain || !basBase::gfrmMain->isVisible()) return 1;
    }
    return QApplication::exec();
}

}  // namespace bmKWEN
