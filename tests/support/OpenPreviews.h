#pragma once
// The report previews of one kind (frmPrint, frmVSPBlank, ...) open on the screen, oldest first.
#include <QApplication>
#include <QList>
#include <QWidget>

namespace testsupport {

template <class Form>
QList<Form*> OpenPreviews() {
    QList<Form*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(w); f && f->isVisible()) out << f;
    return out;
}

}  // namespace testsupport
