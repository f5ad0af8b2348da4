#pragma once
// Module bmKWEN: the start-up procedure.
#include <QWidget>
#include <functional>

namespace bmKWEN {
// The entry point: one copy only, the program folder as working folder, the settings, the
// operating date, then the main form made by createMainForm is shown and events run until the
// program ends. Returns the program's exit code.
int Main(const std::function<QWidget*()>& createMainForm);
}  // namespace bmKWEN
