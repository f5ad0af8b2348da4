#pragma once
// Tests whose events run as the program's actions (platform/Actions.h): their main makes the
// program's application in place of QTEST_MAIN's, so that a key or a click QTest sends, and each
// event the loop hands out, is one action as in the program.
#include <QCoreApplication>
#include <QtTest>
#include <functional>

#include "platform/Actions.h"

#define HX_TEST_MAIN(TestObject) \
    QTEST_MAIN_WRAPPER(TestObject, QTEST_QAPP_SETUP(platform::Application) QTEST_DISABLE_KEYPAD_NAVIGATION)

namespace testsupport {

// Runs work as one action: an event the application hands out, as a timer's tick is.
inline void AsAction(std::function<void()> work) {
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
}

}  // namespace testsupport
