// Arbitrary bytes as control.ini: the settings store and the profile calls read
// them without a fault, and writing one setting changes that setting's line
// alone (or adds lines), reads back as written and leaves every other key as
// it read before.
//
// Input: one byte choosing the key, four bytes of the value, then the file.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/instance.h"
#include "platform/emu/kernel/components.h"
#include "platform/win32.h"
#include "settings/settings_store.h"
#include "tests/fuzz/fuzz_support.h"

using namespace win;

namespace {

const char* const kKeys[] = {"Vertices", "Change", "Speed",       "Type",
                             "Effect",   "Tweak",  "PWProtected", "Shifted"};
constexpr INT kMissing = 0x7EEEEEEE;

std::filesystem::path ProfilePath() { return FuzzHome() / "control.ini"; }

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

UINT ReadKey(const char* key) { return GetPrivateProfileIntA(profileSection, key, kMissing, profileFile); }

// The lists and texts with buffers too small and just large enough.
void ReadEverySort(const char* key) {
  char buffer[40];
  for (DWORD capacity : {1u, 2u, 3u, DWORD(sizeof buffer)}) {
    GetPrivateProfileStringA(nullptr, nullptr, "", buffer, capacity, profileFile);
    GetPrivateProfileStringA(profileSection, nullptr, "", buffer, capacity, profileFile);
    GetPrivateProfileStringA(profileSection, key, "default ", buffer, capacity, profileFile);
  }
  ReadSettings();
}

// What an edit took out of the old text and put in, between the longest
// common start and end.
struct Difference {
  std::string_view removed;
  std::string_view added;
};

Difference Compare(std::string_view before, std::string_view after) {
  std::size_t start = 0;
  while (start < before.size() && start < after.size() && before[start] == after[start]) ++start;
  std::size_t end = 0;
  while (end < before.size() - start && end < after.size() - start &&
         before[before.size() - 1 - end] == after[after.size() - 1 - end])
    ++end;
  return {before.substr(start, before.size() - start - end), after.substr(start, after.size() - start - end)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    FuzzHome();
    instanceHandle = emu::ProgramModule();
    LoadSettingStrings();
    return true;
  }();
  (void)ready;
  FuzzBytes bytes(data, size);
  const std::size_t written = bytes.Byte() % std::size(kKeys);
  const auto value = bytes.Take<std::int32_t>();
  const std::string before(bytes.Rest());
  WriteBytes(ProfilePath(), before);

  ReadEverySort(kKeys[written]);
  UINT others[std::size(kKeys)];
  for (std::size_t i = 0; i < std::size(kKeys); ++i) others[i] = ReadKey(kKeys[i]);

  WriteSetting(profileSection, kKeys[written], value);
  const std::string after = ReadBytes(ProfilePath());
  FUZZ_CHECK(ReadKey(kKeys[written]) == UINT(value), "the written value does not read back");
  for (std::size_t i = 0; i < std::size(kKeys); ++i)
    if (i != written) FUZZ_CHECK(ReadKey(kKeys[i]) == others[i], kKeys[i]);
  const Difference change = Compare(before, after);
  FUZZ_CHECK(change.removed.find('\n') == std::string_view::npos, "a line break of the old file went");
  FUZZ_CHECK(change.removed.empty() || change.added.find('\n') == std::string_view::npos,
             "a changed value took more than its line");
  FUZZ_CHECK(!std::filesystem::exists(FuzzHome() / ".control.ini.tmp"), "a temporary file was left");
  return 0;
}
