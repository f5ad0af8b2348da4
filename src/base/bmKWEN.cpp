#include "base/bmKWEN.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "base/Guard.h"
#include "base/basADODB.h"
#include "base/basBase.h"
#include "base/fdHX6.h"
#include "platform/SessionBus.h"
#include "platform/SingleInstance.h"
#include "platform/Ui.h"

namespace bmKWEN {

namespace {

// A window that is never drawn (one kept off the screen) runs the work this long after its show.
constexpr int kUndrawnMs = 1000;

// Runs work at the turn of the event loop after the first paint of a window, so that the window's
// first picture, drawn and put on the screen in one pass, does not wait for it. Dropped with the
// window.
class AfterFirstPaint : public QObject {
  public:
    AfterFirstPaint(QWidget* window, std::function<void()> work)
        : QObject(window), m_window(window), m_work(std::move(work)) {
        qApp->installEventFilter(this);
        QTimer::singleShot(kUndrawnMs, this, [this] { run(); });
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == m_window) {
            qApp->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this, [this] { run(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    void run() {
        if (m_ran) return;
        m_ran = true;
        qApp->removeEventFilter(this);
        m_work();
        deleteLater();
    }

    QPointer<QWidget> m_window;
    std::function<void()> m_work;
    bool m_ran = false;
};

}  // namespace

int Main(const std::function<QWidget*()>& createMainForm, const AfterShown& afterShown) {
    const QString program = QCoreApplication::applicationFilePath();
    platform::SingleInstance instance(program);
    if (!instance.acquire()) return 0;  // another copy runs: end at once, silently
    platform::AskSessionBusAhead();
    if (!StartUp(program, createMainForm, afterShown)) return 1;
    return QApplication::exec();
}

bool StartUp(const QString& program, const std::function<QWidget*()>& createMainForm,
             const AfterShown& afterShown) {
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
    // The local database and the message database ([PARAM] LocalDB, MsgDB), then the work left
    // for the shown form, once the window's first picture is on the screen. When the databases
    // cannot be opened the lookups take their failure paths and the console goes on.
    new AfterFirstPaint(form, [form, afterShown] {
        // A long first open (the default file's indexes made again over many rows) is said on
        // the main form's status line before it holds the window, and cleared after.
        QPointer<QObject> status = form->findChild<QObject*>(QStringLiteral("elaMsg"));
        auto said = std::make_shared<QString>();
        basADODB::OpenLocalDB([status, said](const QString& text) {
            if (!status) return;
            // the note is cleared only while the status line still shows it
            if (!text.isEmpty() || status->property("Caption").toString() == *said)
                status->setProperty("Caption", text);
            *said = text;
            if (auto* w = qobject_cast<QWidget*>(status.data())) w->repaint();
        });
        if (afterShown) basBase::Guard("sub_Main", [&] { afterShown(form); });
    });
    return true;
}

}  // namespace bmKWEN
