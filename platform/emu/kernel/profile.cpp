// The platform's profile-file calls over the files of the Windows directory.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/emu/kernel/atomic_file.h"
#include "platform/emu/kernel/profile_text.h"
#include "platform/emu/kernel/windows_directory.h"
#include "platform/win32.h"

namespace emu {
namespace {

struct Location {
  std::string path;
  bool inWindowsDirectory = false;
};

// A bare file name lies in the Windows directory; a name with a folder is
// taken as given.
std::optional<Location> Locate(const char* file) {
  if (file == nullptr || *file == '\0') return std::nullopt;
  if (std::strchr(file, '/') != nullptr) return Location{file, false};
  std::string folder = WindowsDirectory();
  if (folder.empty()) return std::nullopt;
  return Location{folder + "/" + file, true};
}

// The platform keeps what went wrong with a profile to itself, and the saver
// shows no message; on Linux the user is told on standard error, once for
// the same message in a run (the saver reads its settings at every start),
// and a file of endless bad values fills neither the terminal nor memory.
void SayOnce(const std::string& message) {
  constexpr std::size_t kMostSaid = 64;
  static std::set<std::string> said;
  if (said.size() < kMostSaid && said.insert(message).second)
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

// A file that cannot be read reads as an empty one.
std::string ReadProfile(const char* file) {
  std::optional<Location> location = Locate(file);
  if (!location) return "";
  TextFile profile = ReadTextFile(location->path);
  if (profile.status == ReadStatus::Failed)
    SayOnce("cannot read " + location->path + ": " + std::strerror(profile.error) +
            "; its settings read as their defaults");
  return profile.status == ReadStatus::Ok ? std::move(profile.text) : "";
}

// The platform drops one pair of matching quotes around a value.
std::string_view Unquoted(std::string_view value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// The platform reads a number from the value's first 29 characters only;
// what follows, digits too, does not count.
constexpr std::size_t kNumberWidth = 29;

// Blanks, one sign, then "0x" (hex), "0o" (octal), "0b" (binary) or decimal
// digits up to the first other character; larger numbers wrap to 32 bits.
// None without a digit (the platform reads that as 0).
std::optional<win::UINT> ParseNumber(std::string_view text) {
  text = text.substr(0, kNumberWidth);
  std::size_t at = text.find_first_not_of(" \t");
  if (at == std::string_view::npos) return std::nullopt;
  bool negative = text[at] == '-';
  if (text[at] == '-' || text[at] == '+') ++at;
  int base = 10;
  std::string_view prefix = text.substr(at, 2);
  if (prefix == "0x" || prefix == "0o" || prefix == "0b") {
    base = prefix[1] == 'x' ? 16 : prefix[1] == 'o' ? 8 : 2;
    at += 2;
  }
  win::UINT value = 0;
  std::size_t first = at;
  for (; at < text.size() && DigitValue(text[at]) < base; ++at) value = value * base + DigitValue(text[at]);
  if (at == first) return std::nullopt;
  return negative ? 0u - value : value;
}

// A value as a message may show it: short, and printable ASCII only, so that
// no byte of it moves a terminal's cursor or colours its text.
std::string Shown(std::string_view value) {
  constexpr std::size_t kShownWidth = 40;
  std::string shown(value.substr(0, kShownWidth));
  for (char& c : shown)
    if (c < 0x20 || c > 0x7E) c = '?';
  return value.size() > kShownWidth ? shown + "..." : shown;
}

// Copies a text, cut to fit with its terminator; the count copied.
win::DWORD CopyText(std::string_view text, char* buffer, win::DWORD capacity) {
  std::size_t length = std::min<std::size_t>(text.size(), capacity - 1);
  std::copy_n(text.begin(), length, buffer);
  buffer[length] = '\0';
  return static_cast<win::DWORD>(length);
}

// Names one after another, each terminated, and one more terminator at the
// end. When they do not fit, the last one is cut and followed by two
// terminators, and the count is the capacity minus two.
win::DWORD CopyNames(const std::vector<std::string_view>& names, char* buffer, win::DWORD capacity) {
  std::string list;
  for (std::string_view name : names) list.append(name).push_back('\0');
  if (list.size() < capacity) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<win::DWORD>(list.size());
  }
  if (capacity < 2) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, list.data(), capacity - 2);
  buffer[capacity - 2] = buffer[capacity - 1] = '\0';
  return capacity - 2;
}

void SayNotANumber(const char* file, const char* section, const char* key, std::string_view value) {
  std::optional<Location> location = Locate(file);
  SayOnce((location ? location->path : file) + ": " + key + "=" + Shown(value) + " in [" + section +
          "] is not a number; it reads as 0");
}

bool HasLineBreak(const char* text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; }

bool Exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A failed write is told with the file and errno's reason; the platform
// keeps it to its return value, which the saver's settings dialog does not read.
win::BOOL ReportedFailure(const std::string& path) {
  SayOnce("cannot save " + path + ": " + std::strerror(errno));
  return win::FALSE;
}

}  // namespace
}  // namespace emu

namespace win {

UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR file) {
  if (section == nullptr || key == nullptr) return static_cast<UINT>(defaultValue);
  std::string text = emu::ReadProfile(file);
  std::optional<std::string_view> value = emu::profile::FindValue(text, section, key);
  if (!value || emu::Unquoted(*value).empty()) return static_cast<UINT>(defaultValue);
  std::optional<UINT> number = emu::ParseNumber(emu::Unquoted(*value));
  if (!number) emu::SayNotANumber(file, section, key, *value);
  return number.value_or(0);
}

// A null section lists the section names, a null key the key names of the
// section; otherwise the key's value or the default, without trailing blanks.
DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultValue, LPSTR buffer,
                                      DWORD capacity, LPCSTR file) {
  if (buffer == nullptr || capacity == 0) return 0;
  std::string text = emu::ReadProfile(file);
  if (section == nullptr) return emu::CopyNames(emu::profile::SectionNames(text), buffer, capacity);
  if (key == nullptr) return emu::CopyNames(emu::profile::KeyNames(text, section), buffer, capacity);
  std::optional<std::string_view> value = emu::profile::FindValue(text, section, key);
  if (value) return emu::CopyText(emu::Unquoted(*value), buffer, capacity);
  std::string_view fallback = defaultValue == nullptr ? "" : defaultValue;
  return emu::CopyText(fallback.substr(0, fallback.find_last_not_of(" \t") + 1), buffer, capacity);
}

// A null text deletes the key, a null key the whole section. A line break in
// any name or text is refused: it would write keys or sections of its own.
BOOL WINAPI WritePrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR text, LPCSTR file) {
  if (section == nullptr) return key == nullptr && text == nullptr;  // the platform's "flush", a no-op here
  if (emu::HasLineBreak(section) || emu::HasLineBreak(key) || emu::HasLineBreak(text)) return FALSE;
  std::optional<emu::Location> location = emu::Locate(file);
  if (!location) return FALSE;
  bool deleting = key == nullptr || text == nullptr;
  if (deleting && !emu::Exists(location->path)) return TRUE;
  if (location->inWindowsDirectory && !emu::MakeWindowsDirectory())
    return emu::ReportedFailure(location->path);
  bool replaced = emu::ReplaceTextFile(location->path, [&](const std::optional<std::string>& current) {
    std::string_view old = current ? std::string_view(*current) : std::string_view();
    if (key == nullptr) return emu::profile::DeleteSection(old, section);
    if (text == nullptr) return emu::profile::DeleteKey(old, section, key);
    return emu::profile::SetValue(old, section, key, text);
  });
  return replaced ? TRUE : emu::ReportedFailure(location->path);
}

}  // namespace win
