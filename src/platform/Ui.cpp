#include "platform/Ui.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/FontMap.h"

namespace platform {
namespace {
QtUi& qtUi() {
    static QtUi u;
    return u;
}
Ui* g_ui = nullptr;
}  // namespace

Ui& ui() {
    return g_ui ? *g_ui : qtUi();
}
void setUi(Ui* u) {
    g_ui = u;
}

int QtUi::msgBox(const QString& text, int style, const QString& title) {
    QMessageBox box;
    // the boxes draw in the face of the forms (新細明體 as the face mapping has it), not in the
    // application's default font, whose Chinese falls back to whatever face has the glyphs
    box.setFont(FontMap::font(QStringLiteral("新細明體"), 12, false));
    box.setWindowTitle(title);
    box.setText(text);
    switch (style & 0x70) {
        case vbCritical:
            box.setIcon(QMessageBox::Critical);
            break;
        case vbQuestion:
            box.setIcon(QMessageBox::Question);
            break;
        case vbExclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case vbInformation:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
    }
    struct B {
        const char* text;
        int answer;
        QMessageBox::ButtonRole role;
    };
    std::vector<B> buttons;
    switch (style & 0x0F) {
        case vbOKCancel:
            buttons = {{"確定", vbOK, QMessageBox::AcceptRole}, {"取消", vbCancel, QMessageBox::RejectRole}};
            break;
        case vbAbortRetryIgnore:
            buttons = {{"中止", vbAbort, QMessageBox::RejectRole},
                       {"重試", vbRetry, QMessageBox::AcceptRole},
                       {"略過", vbIgnore, QMessageBox::AcceptRole}};
            break;
        case vbYesNoCancel:
            buttons = {{"是", vbYes, QMessageBox::YesRole},
                       {"否", vbNo, QMessageBox::NoRole},
                       {"取消", vbCancel, QMessageBox::RejectRole}};
            break;
        case vbYesNo:
            buttons = {{"是", vbYes, QMessageBox::YesRole}, {"否", vbNo, QMessageBox::NoRole}};
            break;
        case vbRetryCancel:
            buttons = {{"重試", vbRetry, QMessageBox::AcceptRole},
                       {"取消", vbCancel, QMessageBox::RejectRole}};
            break;
        default:
            buttons = {{"確定", vbOK, QMessageBox::AcceptRole}};
            break;
    }
    std::vector<QPushButton*> made;
    for (const B& b : buttons) made.push_back(box.addButton(QString::fromUtf8(b.text), b.role));
    int def = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (def < static_cast<int>(made.size())) box.setDefaultButton(made[def]);
    // Esc and the title bar's close give Cancel where the box has it, else the only button.
    int escape = -1;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i].answer == vbCancel) escape = static_cast<int>(i);
    if (escape < 0 && buttons.size() == 1) escape = 0;
    if (escape >= 0) box.setEscapeButton(made[escape]);
    box.exec();
    for (size_t i = 0; i < made.size(); ++i)
        if (box.clickedButton() == made[i]) return buttons[i].answer;
    return escape >= 0 ? buttons[escape].answer : buttons.front().answer;
}

void QtUi::beep() {
    QApplication::beep();
}

void QtUi::setWaitCursor(bool on) {
    if (on) {
        if (!QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    }
}

void QtUi::doEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtUi::sleepMs(int ms) {
    if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
}

bool runEventsReal(int ms, const std::function<bool()>& done) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (ms > 0) {
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.start(ms);
        while (!(done && done()) && deadline.isActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return done && done();
}

bool QtUi::runEventsFor(int ms, const std::function<bool()>& done) {
    return runEventsReal(ms, done);
}

QDateTime QtUi::now() {
    return QDateTime::currentDateTime();
}

qint64 QtUi::monotonicMs() {
    static const QElapsedTimer start = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return start.elapsed();
}

void QtUi::quit(int code) {
    // The program ends at once, also from inside a wait of a running cycle or pass: no window
    // gets another event and no other work runs. Every file the program writes is closed after
    // each write, so nothing is left to flush.
    std::fflush(nullptr);
    std::_Exit(code);
}

}  // namespace platform
