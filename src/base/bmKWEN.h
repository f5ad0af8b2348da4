#pragma once
// Module bmKWEN: the start-up procedure.
#include <QString>
#include <QWidget>
#include <functional>

namespace bmKWEN {
// The entry point: one copy only, the program folder as working folder, the settings, the
// operating date, then the main form made by createMainForm is shown and events run until the
// program ends. Returns the program's exit code.
int Main(const std::function<QWidget*()>& createMainForm);

// The start-up's steps after the one-copy check, for the program file program: its folder
// becomes the working folder, the settings file named after it is read, the operating date is
// today as "YYYY/MM/DD", and the main form is created and shown. False when no main form is shown.
bool StartUp(const QString& program, const std::function<QWidget*()>& createMainForm);
}  // namespace bmKWEN
