#pragma once
// Module bmKWEN: the start-up procedure.
#include <QString>
#include <QWidget>
#include <functional>

namespace bmKWEN {
// Work that waits until the main form is on the screen: it runs, with the form, at the first
// turn of the event loop after the form's first picture.
using AfterShown = std::function<void(QWidget*)>;

// The entry point: one copy only, the program folder as working folder, the settings, the
// operating date, then the main form made by createMainForm is shown and events run until the
// program ends. Returns the program's exit code.
int Main(const std::function<QWidget*()>& createMainForm, const AfterShown& afterShown = {});

// The start-up's steps after the one-copy check, for the program file program: its folder
// becomes the working folder, the settings file named after it is read, the operating date is
// today as "YYYY/MM/DD", and the main form is created and shown (a form loads as it is shown,
// before its window is on the screen). False when no main form is shown.
// The local database is opened, and afterShown runs, at the turn of the event loop after the
// window's first picture: the picture waits for neither.
bool StartUp(const QString& program, const std::function<QWidget*()>& createMainForm,
             const AfterShown& afterShown = {});
}  // namespace bmKWEN
