// A stand-in for the remote viewer in the console's tests, on a real X display: it shows the
// windows the console meets after starting the viewer and writes to a report file every key that
// reaches any of them.
//   viewer_standin --mode prompt|reconnect --report FILE HOST::PORT
// It shows its own window first and makes it the active one; then, with "prompt", its password
// prompt ("VNC authentication", not made active), or with "reconnect", its question whether to
// connect again. Once every window is on the screen it writes "ready <pid>"; Enter in the prompt
// writes "prompt:<text>" and ends it. It ends by itself after two minutes.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace {

QString g_report;

void report(const QString& line) {
    QFile f(g_report);
    if (f.open(QIODevice::Append)) f.write((line + '\n').toUtf8());
}

// Every key press that reaches a window, with the window's title.
class KeyLog : public QObject {
  public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
            auto* k = static_cast<QKeyEvent*>(e);
            report(QStringLiteral("key:%1:%2")
                       .arg(static_cast<QWidget*>(o)->window()->windowTitle(), k->text()));
        }
        return false;
    }
};

QWidget* window(const QString& title, QLineEdit** edit) {
    auto* w = new QWidget;
    w->setWindowTitle(title);
    auto* v = new QVBoxLayout(w);
    v->addWidget(new QLabel(title, w));
    *edit = new QLineEdit(w);
    v->addWidget(*edit);
    w->resize(320, 120);
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(args.indexOf("--mode") + 1);
    g_report = args.value(args.indexOf("--report") + 1);
    if (g_report.isEmpty() || (mode != "prompt" && mode != "reconnect")) return 2;
    KeyLog log;

    QLineEdit* mainEdit = nullptr;
    QWidget* main = window(args.last() + QStringLiteral(" - viewer"), &mainEdit);
    main->show();
    main->activateWindow();
    mainEdit->setFocus();

    QLineEdit* edit = nullptr;
    QWidget* second = nullptr;
    if (mode == "prompt") {
        second = window(QStringLiteral("VNC authentication [VncAuth]"), &edit);
        edit->setEchoMode(QLineEdit::Password);
        QObject::connect(edit, &QLineEdit::returnPressed, [edit] {
            report(QStringLiteral("prompt:") + edit->text());
            QApplication::quit();
        });
    } else {
        second = window(QStringLiteral("Connection failed"), &edit);
        edit->setText(QStringLiteral("Attempt to reconnect?"));
    }
    second->setAttribute(Qt::WA_ShowWithoutActivating);
    second->move(360, 0);
    second->show();
    for (QWidget* w : {main, second}) {
        w->installEventFilter(&log);
        const QList<QObject*> children = w->findChildren<QObject*>();
        for (QObject* o : children) o->installEventFilter(&log);
    }

    // Ready once both windows are on the screen.
    auto* poll = new QTimer(&app);
    QObject::connect(poll, &QTimer::timeout, [=] {
        if (!main->windowHandle()->isExposed() || !second->windowHandle()->isExposed()) return;
        poll->stop();
        report(QStringLiteral("ready %1").arg(QCoreApplication::applicationPid()));
    });
    poll->start(20);
    QTimer::singleShot(120000, &app, &QApplication::quit);
    return app.exec();
}
