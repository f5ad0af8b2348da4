// A stand-in for the remote viewer in the console's tests, on a real X display: it shows the
// windows the console meets after starting the viewer and writes to a report file every key that
// reaches any of them.
//   viewer_standin --mode prompt|reconnect --report FILE HOST::PORT
//   viewer_standin --keys-down
// It shows its own window first and makes it the active one; then, with "prompt", its password
// prompt ("VNC authentication", not made active), or with "reconnect", its question whether to
// connect again. Once every window is on the screen it writes "ready <pid>". As the viewer does,
// the prompt closes on the press of Enter: it writes "prompt:<text>", its window is destroyed at
// once and the viewer's own window becomes the active one again ("active" in the report); the
// stand-in goes on writing the keys that reach it. It ends by itself after two minutes.
// With --keys-down it writes the key codes the display holds down, one a line, and ends.
#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#ifndef HX_STANDIN_NO_XCB
#include <xcb/xcb.h>
#endif

namespace {

QString g_report;

void report(const QString& line) {
    QFile f(g_report);
    if (f.open(QIODevice::Append)) f.write((line + '\n').toUtf8());
}

// Every key press that reaches a window, with the window's title; Enter by its name.
class KeyLog : public QObject {
  public:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && o->isWidgetType()) {
            auto* k = static_cast<QKeyEvent*>(e);
            const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            report(QStringLiteral("key:%1:%2")
                       .arg(static_cast<QWidget*>(o)->window()->windowTitle(),
                            enter ? QStringLiteral("Return") : k->text()));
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

// The key codes held down on the display, one a line; 1 when the display cannot be asked.
int keysDown() {
#ifdef HX_STANDIN_NO_XCB
    std::fputs("no XCB (libxcb1-dev) to ask the display\n", stderr);
    return 1;
#else
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) return 1;
    xcb_query_keymap_reply_t* r = xcb_query_keymap_reply(c, xcb_query_keymap(c), nullptr);
    if (!r) return 1;
    for (int code = 0; code < 256; ++code)
        if (r->keys[code / 8] & (1 << (code % 8))) std::printf("%d\n", code);
    std::free(r);
    xcb_disconnect(c);
    return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (QByteArray(argv[i]) == "--keys-down") return keysDown();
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
        // The press closes the prompt: its window is gone before the key's release can reach it.
        QObject::connect(edit, &QLineEdit::returnPressed, [=] {
            report(QStringLiteral("prompt:") + edit->text());
            second->hide();
            second->windowHandle()->destroy();
            main->activateWindow();
            mainEdit->setFocus();
        });
        QObject::connect(&app, &QApplication::focusWindowChanged, [=](QWindow* w) {
            if (w && w == main->windowHandle() && !second->isVisible()) report(QStringLiteral("active"));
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
