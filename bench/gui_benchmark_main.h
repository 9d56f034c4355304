#pragma once

// The main of benchmarks that draw: a GUI application on the offscreen platform (unless the
// user chose one), then the benchmarks. Include it in exactly one file of a benchmark.

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include "platform/app/command_line_tool.h"

int main(int argc, char** argv) {
  quenda::app::UseOffscreenPlatformUnlessSet();
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
