// The registry file in the Windows directory, and lookups in a loaded hive.
#include <algorithm>
#include <cstdio>

#include "platform/emu/kernel/atomic_file.h"
#include "platform/emu/kernel/private_files.h"
#include "platform/emu/kernel/registry.h"
#include "platform/emu/kernel/text.h"
#include "platform/emu/kernel/windows_directory.h"

namespace emu {

// The result is a view into the caller's text, so it lives no longer than that. Backslashes
// between names stay as they are, and a path of nothing but backslashes becomes empty, which means
// the root.
std::string_view NormalRegistryPath(std::string_view path) {
  while (!path.empty() && path.front() == '\\') path.remove_prefix(1);
  while (!path.empty() && path.back() == '\\') path.remove_suffix(1);
  return path;
}

// The reference points into the hive's vector: adding another key may move the elements and leave
// it dangling. A key that is found keeps the spelling it already has.
RegistryKey& SetRegistryKey(RegistryHive& hive, std::string_view path) {
  path = NormalRegistryPath(path);
  auto key = std::find_if(hive.begin(), hive.end(),
                          [&](const RegistryKey& k) { return EqualsIgnoreCase(k.path, path); });
  return key != hive.end() ? *key : hive.emplace_back(RegistryKey{std::string(path), {}});
}

// A value of the same name is replaced whole, its type and the spelling of its name included, but
// keeps its place in the order; a new one goes last.
void SetRegistryValue(RegistryHive& hive, std::string_view path, RegistryValue value) {
  RegistryKey& key = SetRegistryKey(hive, path);
  auto old = std::find_if(key.values.begin(), key.values.end(),
                          [&](const RegistryValue& v) { return EqualsIgnoreCase(v.name, value.name); });
  if (old != key.values.end())
    *old = std::move(value);
  else
    key.values.push_back(std::move(value));
}

std::string RegistryFilePath() {
  std::string folder = WindowsDirectory();
  return folder.empty() ? std::string() : folder + "/registry.reg";
}

std::optional<RegistryHive> LoadRegistry() {
  std::string path = RegistryFilePath();
  // Without a Windows directory there is no file to read, which counts as an empty registry and
  // not as an error.
  if (path.empty()) return RegistryHive{};
  PrivateFile read = ReadPrivateFile(path);
  // Checked before the read status, so that text from a distrusted file never reaches the parser.
  if (!read.distrust.empty()) {
    std::fprintf(stderr, "quellix: the registry file %s is not used: %s\n", path.c_str(),
                 read.distrust.c_str());
    return std::nullopt;
  }
  if (read.file.status == ReadStatus::Failed) {
    std::fprintf(stderr, "quellix: the registry file %s cannot be read\n", path.c_str());
    return std::nullopt;
  }
  return read.file.status == ReadStatus::Ok ? ParseRegistry(read.file.text) : RegistryHive{};
}

// Wants the exact key, unlike RegistryKeyExists: a mere parent of a stored key gives null. The
// pointer is good only while the hive is unchanged.
const RegistryKey* FindRegistryKey(const RegistryHive& hive, std::string_view path) {
  path = NormalRegistryPath(path);
  for (const RegistryKey& key : hive)
    if (EqualsIgnoreCase(key.path, path)) return &key;
  return nullptr;
}

const RegistryValue* FindRegistryValue(const RegistryKey& key, std::string_view name) {
  for (const RegistryValue& value : key.values)
    if (EqualsIgnoreCase(value.name, name)) return &value;
  return nullptr;
}

bool RegistryKeyExists(const RegistryHive& hive, std::string_view path) {
  path = NormalRegistryPath(path);
  // The root exists even in an empty hive.
  if (path.empty()) return true;
  // The character after the prefix must be a backslash, so that only whole names match. With
  // "Control Panel\Desktop" stored, "Control Panel" is found because index 13 holds the backslash,
  // but "Control" is not, as index 7 holds a space.
  for (const RegistryKey& key : hive)
    if (EqualsIgnoreCase(key.path.substr(0, path.size()), path) &&
        (key.path.size() == path.size() || key.path[path.size()] == '\\'))
      return true;
  return false;
}

// A file that is there but cannot be read is left alone rather than replaced
// by one that has lost its other values.
bool WriteRegistryValue(std::string_view keyPath, std::string_view valueName, win::DWORD type,
                        std::span<const std::uint8_t> data) {
  if (!MakeWindowsDirectory()) return false;
  RegistryValue value{std::string(valueName), type, std::vector<std::uint8_t>(data.begin(), data.end())};
  // The edit is made on the text handed to the callback, not on a hive loaded earlier. The file is
  // then written anew from the parsed hive, so lines the parser skips, such as comments, are not
  // carried over.
  return ReplaceTextFile(RegistryFilePath(), [&](const std::optional<std::string>& current) {
    RegistryHive hive = current ? ParseRegistry(*current) : RegistryHive{};
    SetRegistryValue(hive, keyPath, value);
    return std::optional<std::string>(FormatRegistry(hive));
  });
}

// Stores the lowest byte first, the order FormatData expects: 0x12345678 becomes 78 56 34 12.
bool WriteRegistryDword(std::string_view keyPath, std::string_view valueName, win::DWORD value) {
  const std::uint8_t bytes[4] = {std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16),
                                 std::uint8_t(value >> 24)};
  return WriteRegistryValue(keyPath, valueName, win::REG_DWORD, bytes);
}

}  // namespace emu
