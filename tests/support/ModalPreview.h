#pragma once
// Pressing a report button whose preview is shown modally: the preview is looked at while it is
// open (the modal loop runs a zero timer), then closed with its 離開 button, as a user would.
#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "dialogs/PreviewForm.h"
#include "support/PreviewTexts.h"

namespace testsupport {

// Clicks button; a plain preview it shows is checked to be modal, handed to check and closed.
// Returns whether one was shown.
inline bool PressForModalPreview(QAbstractButton* button,
                                 const std::function<void(frmVSPBlank&)>& check = {}) {
    bool shown = false;
    QTimer::singleShot(0, button, [&] {
        const QList<frmVSPBlank*> open = OpenPreviews<frmVSPBlank>();
        if (open.isEmpty()) return;
        shown = true;
        frmVSPBlank* f = open.last();
        QVERIFY(f->isModal());
        if (check) check(*f);
        f->cmdExit->click();
    });
    QTest::mouseClick(button, Qt::LeftButton);
    QCoreApplication::processEvents();  // the timer of a button that showed nothing
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return shown;
}

}  // namespace testsupport
