// The one main of the benchmarks: the heap set up as the console does at its start, a Qt
// application on the offscreen platform (unless another is chosen), then the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "platform/Memory.h"

int main(int argc, char** argv) {
    platform::SetUpHeap();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
