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

// Runs fn once the dialog is showing (inside its modal loop); does nothing when it never shows.
inline void whenShown(QWidget* dialog, std::function<void()> fn, int delayMs = 0) {
    QTimer::singleShot(delayMs, dialog, [dialog, fn] {
        if (dialog->isVisible()) {
            QCoreApplication::processEvents();
            if (!dialog->isActiveWindow()) {  // keys that move the focus need the active window
                QApplication::setActiveWindow(dialog);
            }
            fn();
            // An action that failed to end the showing must not hang the test: end it shortly.
            if (dialog->isVisible()) QTimer::singleShot(2000, dialog, [dialog] { dialog->hide(); });
        }
    });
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
