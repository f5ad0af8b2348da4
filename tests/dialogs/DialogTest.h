#pragma once
// Helpers for driving the modal dialogs in tests: an action queued before the dialog is shown runs
// inside its modal loop; clicks on grid cells go to the grid's table views.
#include <QAbstractItemView>
#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <functional>

#include "platform/Grid.h"

namespace dlgtest {

// Runs fn once the dialog is showing (inside its modal loop). A dialog that lets events run
// before it shows is waited for a few event rounds; one that never shows is left alone.
inline void whenShown(QWidget* dialog, std::function<void()> fn, int triesLeft = 20) {
    QTimer::singleShot(0, dialog, [dialog, fn, triesLeft] {
        if (!dialog->isVisible()) {
            if (triesLeft > 0) whenShown(dialog, fn, triesLeft - 1);
            return;
        }
        QCoreApplication::processEvents();
        if (!dialog->isActiveWindow()) QApplication::setActiveWindow(dialog);  // keys that move the focus
        fn();
        // An action that failed to end the showing must not hang the test: end it shortly.
        if (dialog->isVisible()) QTimer::singleShot(2000, dialog, [dialog] { dialog->hide(); });
    });
}

// Lets the event rounds run in which whenShown could still act.
inline void drain() {
    for (int i = 0; i < 30; ++i) QCoreApplication::processEvents();
}

inline QTableView* gridView(platform::Grid* g, bool heading) {
    for (QTableView* v : g->findChildren<QTableView*>())
        if ((v->focusPolicy() == Qt::NoFocus) == heading) return v;
    return nullptr;
}

// A mouse click on a cell of a shown grid (a heading cell when row < FixedRows).
inline void clickCell(platform::Grid* g, int row, int col) {
    QCoreApplication::processEvents();
    const bool heading = row < g->FixedRows();
    QTableView* v = gridView(g, heading);
    const QModelIndex idx = v->model()->index(heading ? row : row - g->FixedRows(), col);
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(idx).center());
}

// A key typed where the dialog's focus is.
inline void key(QWidget* dialog, Qt::Key k, const QString& text = QString()) {
    QWidget* target = dialog->focusWidget() ? dialog->focusWidget() : dialog;
    if (text.isEmpty())
        QTest::keyClick(target, k);
    else
        QTest::sendKeyEvent(QTest::Click, target, k, text, Qt::NoModifier);
}

}  // namespace dlgtest
