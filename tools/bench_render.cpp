// How many virtual seconds of saver quellix-render turns out per wall second
// at 640 x 480: with the state record and the last picture, and with a GIF,
// a WebM or an MP4 of every frame (with the file's size). Each iteration is one whole run of the program,
// start-up included, with default settings (an empty QUELLIX_HOME).
//
//   bench_render [Google Benchmark options]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

extern char** environ;

namespace {

constexpr int kVirtualSeconds = 60;

std::filesystem::path Scratch() {
  static const std::filesystem::path folder = [] {
    const std::string pattern = MakeTempFolder("bench");
    if (pattern.empty()) std::abort();
    setenv("QUELLIX_HOME", (pattern + "/home").c_str(), 1);
    return std::filesystem::path(pattern);
  }();
  return folder;
}

// The renderer's exit code; its output goes nowhere.
int RunRenderer(std::vector<std::string> args) {
  args.insert(args.begin(), QUELLIX_RENDER);
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int status = -1;
  if (posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ) == 0) waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&quiet);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void Render(benchmark::State& state, const std::vector<std::string>& outputs) {
  std::vector<std::string> args{"--size", "640x480", "--seconds", std::to_string(kVirtualSeconds)};
  args.insert(args.end(), outputs.begin(), outputs.end());
  for (auto _ : state)
    if (RunRenderer(args) != 0) state.SkipWithError("quellix-render failed");
  state.counters["virtual_s_per_wall_s"] =
      benchmark::Counter(double(kVirtualSeconds) * double(state.iterations()), benchmark::Counter::kIsRate);
}

// A run to one animation, and how large it is.
void RenderAnimation(benchmark::State& state, const char* option, const char* name) {
  std::filesystem::path file = Scratch() / name;
  Render(state, {option, file});
  std::error_code missing;
  std::uintmax_t bytes = std::filesystem::file_size(file, missing);
  state.counters["MB"] = missing ? 0 : double(bytes) / 1e6;
}

void BM_MinuteToStateAndPng(benchmark::State& state) {
  Render(state, {"--dump-state", Scratch() / "state.json", "--png", Scratch() / "last.png"});
}
BENCHMARK(BM_MinuteToStateAndPng)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MinuteToGif(benchmark::State& state) { RenderAnimation(state, "--gif", "run.gif"); }
BENCHMARK(BM_MinuteToGif)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MinuteToWebm(benchmark::State& state) { RenderAnimation(state, "--video", "run.webm"); }
BENCHMARK(BM_MinuteToWebm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MinuteToMp4(benchmark::State& state) { RenderAnimation(state, "--video", "run.mp4"); }
BENCHMARK(BM_MinuteToMp4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Scratch());
  return 0;
}
