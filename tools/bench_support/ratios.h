// Speed ratios between benchmarks of one run, printed after it. A target
// set as the ratio of two rates measured side by side holds on any machine.
#pragma once

#include <string>
#include <vector>

namespace bench {

// How many times as fast `measured` is as `baseline`, by their
// items_per_second (the median when the run has repetitions).
struct Ratio {
  std::string label;
  std::string measured;  // benchmark names, as the run prints them
  std::string baseline;
  double target = 0;  // at least this; 0: reported without a target
};

// Runs the benchmarks chosen on the command line, then prints a line for
// every ratio whose two benchmarks ran:
//   ratio <label>: <r>x
//   ratio <label>: <r>x (target >= <t>x) pass|FAIL
// Returns the process's exit code: a missed target is reported, not an error.
int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace bench
