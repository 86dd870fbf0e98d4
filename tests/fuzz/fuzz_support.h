// What the fuzz targets share: a private Windows directory for the whole run,
// a reader of the fuzzer's bytes, and a check that stops the run with a
// message (libFuzzer then keeps the input that did it).
#pragma once

#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/emu/kernel/fault_testing.h"
#include "platform/win32.h"
#include "tests/support/temp_folder.h"

// The run's Windows directory lies in a new folder in the temporary folder
// ($TMPDIR; tools/run-fuzzer.sh puts it in memory, where the writes' syncs
// cost nothing) and goes when the run ends normally.
inline const std::filesystem::path& FuzzHome() {
  // Kept on the heap, so that it outlives the handler that removes it at exit.
  static const std::filesystem::path* home = [] {
    const std::string pattern = MakeTempFolder("fuzz");
    if (pattern.empty()) {
      std::perror("quellix fuzz: cannot make a temporary folder");
      std::abort();
    }
    setenv("QUELLIX_HOME", pattern.c_str(), 1);
    std::atexit([] { std::filesystem::remove_all(FuzzHome()); });
    return new std::filesystem::path(pattern);
  }();
  return *home;
}

// The saver's fault guard turns a fatal signal into exit code 3; in a fuzz
// target the fault goes on to libFuzzer's own handler, which keeps the input.
inline struct sigaction fuzzerAbortAction;

[[noreturn]] inline void FuzzFailure(const char* what, const std::string& detail) {
  std::fprintf(stderr, "quellix fuzz: %s%s%s\n", what, detail.empty() ? "" : ": ", detail.c_str());
  win::SetFaultGuard(nullptr);
  std::abort();
}

// Call before the first HostEntry, while libFuzzer's handlers are in place.
inline void PassFaultsToTheFuzzer() {
  sigaction(SIGABRT, nullptr, &fuzzerAbortAction);
  emu::SetAfterFaultHook([] {
    static const char note[] = "quellix fuzz: the saver's fault guard caught a fatal signal here:\n";
    [[maybe_unused]] auto written = write(STDERR_FILENO, note, sizeof note - 1);
    __sanitizer_print_stack_trace();
    sigaction(SIGABRT, &fuzzerAbortAction, nullptr);
    sigset_t abort;
    sigemptyset(&abort);
    sigaddset(&abort, SIGABRT);
    sigprocmask(SIG_UNBLOCK, &abort, nullptr);
    raise(SIGABRT);
  });
}

#define FUZZ_CHECK(condition, detail)                  \
  do {                                                 \
    if (!(condition)) FuzzFailure(#condition, detail); \
  } while (0)

// The fuzzer's bytes taken from the front; past the end every read gives 0.
class FuzzBytes {
 public:
  FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool Empty() const { return at_ >= size_; }

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }

  template <typename T>
  T Take() {
    T value{};
    unsigned char bytes[sizeof(T)] = {};
    for (unsigned char& b : bytes) b = Byte();
    std::memcpy(&value, bytes, sizeof(T));
    return value;
  }

  // What is left, as it stands.
  std::string_view Rest() {
    std::string_view rest(reinterpret_cast<const char*>(data_) + at_, at_ < size_ ? size_ - at_ : 0);
    at_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};
