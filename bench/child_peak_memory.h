#pragma once

// Peak memory measured in a fresh process: the benchmark program, started again with
// kMeasurePeak and one argument, does the work and prints its peak resident size in KiB. A
// forked child would inherit the benchmark's own heap and hide the work's growth.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QString>
#include <cstdio>
#include <cstring>

namespace quenda::bench {

constexpr const char* kMeasurePeak = "--measure-peak";

// Whether this run of the program is the measuring one; its argument is argv[2].
inline bool IsMeasuringRun(int argc, char** argv) {
  return argc == 3 && std::strcmp(argv[1], kMeasurePeak) == 0;
}

// In the measuring run, once the work is done: prints the peak and answers the exit status.
inline int ReportPeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%ld\n", usage.ru_maxrss);
  return 0;
}

// Runs the program again with kMeasurePeak and `argument` for each iteration and keeps its peak
// in the benchmark's counter "peak_rss_kb".
inline void MeasurePeakInFreshProcess(benchmark::State& state, const QString& argument) {
  long peakKb = 0;
  for (auto _ : state) {
    const QByteArray command = QStringLiteral("/proc/%1/exe %2 '%3'")
                                   .arg(getpid())
                                   .arg(kMeasurePeak, argument)
                                   .toLocal8Bit();
    FILE* child = popen(command.constData(), "r");
    if (child == nullptr || std::fscanf(child, "%ld", &peakKb) != 1) {
      state.SkipWithError("the measuring process did not report");
    }
    if (child != nullptr) {
      pclose(child);
    }
  }
  state.counters["peak_rss_kb"] = static_cast<double>(peakKb);
}

}  // namespace quenda::bench
