#pragma once

// The main() of a benchmark that draws: fonts and pictures need a GUI application, which runs
// on the offscreen platform unless the caller chose another, with the runtime folder the program
// itself would have.

#include "platform/RuntimeDir.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#define KELVARA_GUI_BENCHMARK_MAIN()                                                              \
  int main(int argc, char **argv) {                                                               \
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))                                           \
      qputenv("QT_QPA_PLATFORM", "offscreen");                                                    \
    kelvara::SetRuntimeDirWhenUnset();                                                            \
    QGuiApplication app(argc, argv);                                                              \
    benchmark::Initialize(&argc, argv);                                                           \
    if (benchmark::ReportUnrecognizedArguments(argc, argv))                                       \
      return 1;                                                                                   \
    benchmark::RunSpecifiedBenchmarks();                                                          \
    benchmark::Shutdown();                                                                        \
    return 0;                                                                                     \
  }
