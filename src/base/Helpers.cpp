/*
 * Helps forms and the system: it places a form on the primary screen with sizes worked in twips,
 * switches a form's controls between an edit look and a view look, clears inputs, turns keys into
 * Tab moves, waits, runs a program to its end, and checks paths and ports. SetEditMode picks
 * controls by their class and tab stop. SetViewMode and ClearInputs pick them by the first three
 * letters of their object name, so a control named without such a prefix is left as it is. Colours
 * go on the palette's Base role only.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <cmath>

#include "base/basBase.h"
#include "platform/PortSink.h"
#include "platform/ProcessRunner.h"
#include "platform/Twips.h"
#include "platform/Ui.h"

namespace basBase {
namespace {
const QColor kGrey(224, 224, 224);
const QColor kLightYellow(255, 255, 192);

QRect screenRect() {
    QScreen* s = QGuiApplication::primaryScreen();
    // With no primary screen, positions are worked against a 1024×768 area at the origin.
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

void setBase(QWidget* w, const QColor& c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

void setReadOnly(QWidget* w, bool ro) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setReadOnly(ro);
    else if (auto* t = qobject_cast<QTextEdit*>(w))
        t->setReadOnly(ro);
    else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
        pt->setReadOnly(ro);
}

bool isTextBox(QWidget* w) {
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

QList<QWidget*> controls(QWidget* form) {
    return form ? form->findChildren<QWidget*>() : QList<QWidget*>();
}
}  // namespace

void CenterForm(QWidget* form) {
    if (!form) return;
    const QRect s = screenRect();
    const double sw = platform::pxToTwips(s.width()), sh = platform::pxToTwips(s.height());
    const double fw = platform::pxToTwips(form->width()), fh = platform::pxToTwips(form->height());
    // The 375 twips come off the height before halving, so the form sits higher than true centre:
    // a 15360-twip screen and a 6000-twip form give a top of (15360−6000−375)/2 = 4492.5 twips.
    form->move(s.x() + platform::twipsToPx((sw - fw) / 2), s.y() + platform::twipsToPx((sh - fh - 375) / 2));
}

void PlaceBottomRight(QWidget* form) {
    if (!form) return;
    const QRect s = screenRect();
    const double sw = platform::pxToTwips(s.width()), sh = platform::pxToTwips(s.height());
    const double fw = platform::pxToTwips(form->width()), fh = platform::pxToTwips(form->height());
    // The right edge meets the screen's right edge, and 375 twips stay free below the form.
    form->move(s.x() + platform::twipsToPx(sw - fw), s.y() + platform::twipsToPx(sh - fh - 375));
}

void SetEditMode(QWidget* form) {
    for (QWidget* w : controls(form)) {
        if (isTextBox(w)) {
            // a box the Tab key passes over (click focus only, or none) is a box without a tab stop
            const bool noTabStop = !(w->focusPolicy() & Qt::TabFocus);
            setReadOnly(w, noTabStop);
            // Read-only boxes show grey and writable ones light yellow, so the colour tells which
            // boxes take typing.
            setBase(w, noTabStop ? kGrey : kLightYellow);
        } else if (qobject_cast<QComboBox*>(w)) {
            w->setEnabled(true);
            setBase(w, kLightYellow);
        } else if (qobject_cast<QRadioButton*>(w)) {
            w->setEnabled(true);
        }
    }
}

void SetViewMode(QWidget* form) {
    for (QWidget* w : controls(form)) {
        const QString p = w->objectName().left(3);
        if (p == "txt") {
            setReadOnly(w, true);
            setBase(w, kGrey);
        } else if (p == "cbo") {
            w->setEnabled(false);
            setBase(w, kGrey);
        } else if (p == "opt" || p == "chk") {
            w->setEnabled(false);
        }
    }
}

void ClearInputs(QWidget* form) {
    for (QWidget* w : controls(form)) {
        const QString p = w->objectName().left(3);
        if (p != "txt" && p != "cbo") continue;
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->clear();
        else if (auto* t = qobject_cast<QTextEdit*>(w))
            t->clear();
        else if (auto* pt = qobject_cast<QPlainTextEdit*>(w))
            pt->clear();
        else if (auto* c = qobject_cast<QComboBox*>(w)) {
            // An editable combo is emptied through its edit text; a fixed one through index -1,
            // which leaves nothing selected.
            if (c->isEditable())
                c->setEditText(QString());
            else
                c->setCurrentIndex(-1);
        }
    }
}

void SelAllText(QLineEdit* box) {
    if (box) box->setSelection(0, static_cast<int>(box->text().size()));
}

void KeyToTab(int keyCode) {
    QWidget* target = QApplication::focusWidget();
    if (!target) return;
    // Posted, not sent, so the Tab move happens after the current key handler returns: 13 and 40
    // step forward, 38 steps back.
    if (keyCode == 13 || keyCode == 40) {
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
    } else if (keyCode == 38) {
        QApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier));
    }
}

void Wait(float seconds) {
    // Whole milliseconds only, rounded down: 0.0005 s gives 0.5 ms, which floors to 0, so no
    // sleep; zero or negative waits are skipped too.
    const double ms = std::floor(static_cast<double>(seconds) * 1000.0 + 1e-6);
    if (ms > 0) platform::ui().sleepMs(static_cast<int>(ms));
}

int ShellWait(const QString& program, const QStringList& args, int /*windowStyle*/) {
    // The window style has no meaning for a program started here: it opens its own windows.
    const QString exe = platform::ProcessRunner::findProgram(program);
    // Start failures come back offset by kShellStartErrorBase (53 not found, 75 not started, 5
    // ended abnormally); a finished run returns the program's own exit code.
    if (exe.isEmpty()) return kShellStartErrorBase + 53;  // file not found
    platform::ProcessRunner::Result r = platform::ProcessRunner::runAndWait(exe, args);
    if (!r.started) return kShellStartErrorBase + 75;
    if (!r.finished) return kShellStartErrorBase + 5;  // ended abnormally: not a success
    return r.exitCode;
}

bool IsDirectory(const QString& path) {
    // An empty path is refused before QFileInfo sees it, so it never stands for the current
    // directory.
    return !path.isEmpty() && QFileInfo(path).isDir();
}

bool IsFile(const QString& path) {
    if (path.isEmpty()) return false;
    QFileInfo fi(path);
    return fi.exists() && !fi.isDir();
}

QString AddTrailingSep(const QString& text, const QString& sep) {
    // An empty text gets no separator, so it never turns into a bare root.
    if (text.isEmpty()) return text;
    if (text.right(1) == sep) return text;  // the last character is the separator itself
    return text + sep;
}

bool IsPortReady(const QString& portName) {
    return platform::PortSink::canOpen(portName);
}

}  // namespace basBase
