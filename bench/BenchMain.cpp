// The one main of the benchmarks: a Qt application on the offscreen platform (unless another is
// chosen), freed memory kept for reuse as the console does at its start, then the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/Memory.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::KeepFreedMemoryForReuse();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
