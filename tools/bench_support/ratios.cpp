/*
 * Runs the registered benchmarks under a console reporter that also remembers their item rates,
 * then prints the wanted ratios. The reporter files each rate under the benchmark's run name, and
 * the names in a Ratio are looked up among these afterwards, so they must match exactly. A pair in
 * which either rate is missing or zero, as when a filter left one out, gets no line.
 */
#include "tools/bench_support/ratios.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>

namespace bench {
namespace {

// Keeps every repetition's rate of every benchmark while printing as usual.
class RateReporter : public benchmark::ConsoleReporter {
 public:
  RateReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto rate = run.counters.find("items_per_second");
      if (run.error_occurred || rate == run.counters.end()) continue;
      // Repetitions share a run name, so their rates gather in one vector.
      if (run.run_type == Run::RT_Iteration) rates_[run.run_name.str()].push_back(rate->second.value);
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
        medians_[run.run_name.str()] = rate->second.value;
    }
  }

  // 0 when the benchmark did not run.
  double Median(const std::string& name) const {
    // When only aggregates are reported rates_ stays empty, so the library's own median is asked
    // first.
    if (auto median = medians_.find(name); median != medians_.end()) return median->second;
    auto found = rates_.find(name);
    if (found == rates_.end()) return 0;
    std::vector<double> rates = found->second;
    std::sort(rates.begin(), rates.end());
    // An even count takes the upper middle: of 4 sorted rates, index 2 is the third.
    return rates[rates.size() / 2];
  }

 private:
  std::map<std::string, std::vector<double>> rates_;  // every repetition
  std::map<std::string, double> medians_;             // when only aggregates are reported
};

void PrintRatio(const Ratio& ratio, double value) {
  std::printf("ratio %s: %.2fx", ratio.label.c_str(), value);
  if (ratio.target > 0)
    std::printf(" (target >= %.2fx) %s", ratio.target, value >= ratio.target ? "pass" : "FAIL");
  std::printf("\n");
}

}  // namespace

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  // Initialize has removed the flags it knows, so whatever is left is an error.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::cout << "\nRatios of this run (of items per second):" << std::endl;
  for (const Ratio& ratio : ratios) {
    const double measured = reporter.Median(ratio.measured), baseline = reporter.Median(ratio.baseline);
    if (measured > 0 && baseline > 0) PrintRatio(ratio, measured / baseline);
  }
  return 0;
}

}  // namespace bench
